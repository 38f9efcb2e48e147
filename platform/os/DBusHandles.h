// Owning handles of the D-Bus library, for the platform's units that talk to the session bus. A private header: it
// includes the library's own. Any thread, one handle per thread at a time.
#pragma once

#include <dbus/dbus.h>

#include <memory>
#include <string>

namespace Kelm::DBus {

struct TMessageDeleter
{
    void operator()(DBusMessage* AMessage) const { dbus_message_unref(AMessage); }
};
using TMessage = std::unique_ptr<DBusMessage, TMessageDeleter>;

/// For private connections, which their owner closes.
struct TConnectionDeleter
{
    void operator()(DBusConnection* AConnection) const
    {
        dbus_connection_close(AConnection);
        dbus_connection_unref(AConnection);
    }
};
using TConnectionPtr = std::unique_ptr<DBusConnection, TConnectionDeleter>;

class TError
{
public:
    TError() { dbus_error_init(&FError); }
    ~TError() { dbus_error_free(&FError); }
    TError(const TError&) = delete;
    TError& operator=(const TError&) = delete;
    DBusError* operator&() { return &FError; }
    std::string Text() const { return FError.message ? FError.message : "unknown error"; }

private:
    DBusError FError;
};

} // namespace Kelm::DBus
