// Showing a file in the desktop's file manager, against a stand-in that owns the file manager's name on a private
// session bus.
#include "platform/os/DBusHandles.h"
#include "platform/os/Environment.h"
#include "platform/os/FileManager.h"
#include "tests/support/SessionBus.h"

#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

namespace Kelm::Testing {
namespace {

/// Owns org.freedesktop.FileManager1 and notes the URIs of each ShowItems call.
class TFakeFileManager
{
public:
    // Has the name by the time it returns, so a test may call the file manager right after the
    // construction.
    explicit TFakeFileManager(const std::string& AAddress)
    {
        DBus::TError error;
        // A private connection is shared with no other user of libdbus in this process, so the
        // thread below takes no messages that are meant for the code under test.
        FConnection.reset(dbus_connection_open_private(AAddress.c_str(), &error));
        EXPECT_TRUE(FConnection) << error.Text();
        EXPECT_TRUE(dbus_bus_register(FConnection.get(), &error)) << error.Text();
        // Without the queue a name that is already taken fails the expectation at once; otherwise
        // the request would wait for its turn.
        EXPECT_EQ(dbus_bus_request_name(FConnection.get(), "org.freedesktop.FileManager1", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                        &error),
                  DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
            << error.Text();
        // Started last, as the thread uses the connection from its first step.
        FThread = std::thread([this] { Serve(); });
    }

    ~TFakeFileManager()
    {
        // Serve looks at the flag after each wait of at most 20 ms. The join has to come before
        // the members go, since the thread still uses them.
        FStop = true;
        FThread.join();
    }

    // Returns a copy made under the lock, as the thread may be adding to the list.
    std::vector<std::string> Uris() const
    {
        const std::lock_guard lock(FMutex);
        return FUris;
    }

private:
    void Serve()
    {
        // The read waits up to 20 ms and returns false once the connection is lost, which ends the
        // thread too. One read can bring several messages, so the inner loop empties the queue;
        // other messages are dropped without an answer.
        while (!FStop && dbus_connection_read_write(FConnection.get(), 20))
            while (const DBus::TMessage message{dbus_connection_pop_message(FConnection.get())})
                if (dbus_message_is_method_call(message.get(), "org.freedesktop.FileManager1", "ShowItems"))
                    Answer(message.get());
    }

    void Answer(DBusMessage* ACall)
    {
        DBusMessageIter arguments;
        DBusMessageIter uris;
        if (dbus_message_iter_init(ACall, &arguments) &&
            dbus_message_iter_get_arg_type(&arguments) == DBUS_TYPE_ARRAY) {
            dbus_message_iter_recurse(&arguments, &uris);
            for (; dbus_message_iter_get_arg_type(&uris) == DBUS_TYPE_STRING; dbus_message_iter_next(&uris)) {
                // The pointer leads into the message's own memory, so the text is copied into the
                // list while the message is alive.
                const char* uri = nullptr;
                dbus_message_iter_get_basic(&uris, &uri);
                const std::lock_guard lock(FMutex);
                FUris.emplace_back(uri);
            }
        }
        // Answered after the URIs are noted, so a caller that waits for the reply finds them
        // complete in Uris().
        const DBus::TMessage reply{dbus_message_new_method_return(ACall)};
        dbus_connection_send(FConnection.get(), reply.get(), nullptr);
        // Sending merely queues the reply; the flush writes it out before the thread waits again.
        dbus_connection_flush(FConnection.get());
    }

    DBus::TConnectionPtr FConnection;
    mutable std::mutex FMutex;
    std::vector<std::string> FUris;
    std::atomic<bool> FStop = false;
    std::thread FThread;
};

TEST(FileManager, ShowsAFileThroughTheFileManagerOnTheSessionBus)
{
    const TScratchFolder folder;
    const auto file = folder.Write("with blank/ä.txt", "x");
    {
        const TScopedEnvironmentVariable noBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
        EXPECT_FALSE(ShowItemInFileManager(file));
    }
    const TSessionBus bus;
    const TScopedEnvironmentVariable address("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    EXPECT_FALSE(ShowItemInFileManager(file)) << "nobody owns the name yet";

    const TFakeFileManager manager(bus.Address());
    EXPECT_TRUE(ShowItemInFileManager(file));
    // The blank becomes %20 and ä its two UTF-8 bytes, %C3%A4, while the slashes stay as they are.
    EXPECT_THAT(manager.Uris(), ::testing::ElementsAre("file://" + folder.Path() + "/with%20blank/%C3%A4.txt"));
}

TEST(SessionBus, LeavesNoSocketBehind)
{
    std::string socket;
    {
        const TSessionBus bus;
        // Cuts the socket's path out of the address: "unix:path=/tmp/bus,guid=12" gives
        // "/tmp/bus,guid=12" and then "/tmp/bus". Without a comma the whole rest is kept.
        socket = bus.Address().substr(bus.Address().find('=') + 1);
        socket = socket.substr(0, socket.find(','));
        EXPECT_TRUE(std::filesystem::exists(socket)) << bus.Address();
    }
    EXPECT_FALSE(std::filesystem::exists(socket));
}

} // namespace
} // namespace Kelm::Testing
