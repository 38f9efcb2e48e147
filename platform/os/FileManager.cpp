#include "platform/os/FileManager.h"

#include "platform/os/Environment.h"
#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/TimeLimits.h"

#include "platform/os/DBusHandles.h"

#include <memory>
#include <string>

namespace Kelm {
namespace {

using DBus::TConnectionPtr;
using DBus::TError;
using DBus::TMessage;

/// file:// and the path, each byte outside the unreserved set and "/" percent-encoded.
std::string FileUri(std::string_view APath)
{
    return "file://" + PercentEncode(ExpandFileName(APath), "/");
}

TMessage ShowItemsCall(const std::string& AUri)
{
    TMessage message(dbus_message_new_method_call("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                  "org.freedesktop.FileManager1", "ShowItems"));
    if (!message)
        return nullptr;
    DBusMessageIter arguments;
    DBusMessageIter uris;
    dbus_message_iter_init_append(message.get(), &arguments);
    const char* uri = AUri.c_str();
    const char* startup = "";
    if (!dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING_AS_STRING, &uris) ||
        !dbus_message_iter_append_basic(&uris, DBUS_TYPE_STRING, &uri) ||
        !dbus_message_iter_close_container(&arguments, &uris) ||
        !dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &startup))
        return nullptr;
    return message;
}

} // namespace

bool ShowItemInFileManager(std::string_view APath)
{
    // Without an address libdbus would launch a bus of its own, which nobody's file manager listens on.
    const auto address = GetEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.empty())
        return false;
    TError error;
    // A private connection, so that closing it touches no connection that a library of the process shares, to the
    // bus that the environment names now: libdbus's own session bus is the one it named at the first call.
    TConnectionPtr connection(dbus_connection_open_private(address.c_str(), &error));
    if (!connection || !dbus_bus_register(connection.get(), &error))
        return false;
    dbus_connection_set_exit_on_disconnect(connection.get(), false);
    const auto call = ShowItemsCall(FileUri(APath));
    if (!call)
        return false;
    const auto timeout = static_cast<int>(TimeLimits::Os::FileManager.Value().count());
    const TMessage reply(dbus_connection_send_with_reply_and_block(connection.get(), call.get(), timeout, &error));
    return reply != nullptr;
}

} // namespace Kelm
