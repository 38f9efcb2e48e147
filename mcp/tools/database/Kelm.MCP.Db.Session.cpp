/*
 * Keeps a single database connection and lends it to one caller at a time. OpenDbSession replaces
 * it, AcquireDbSession hands it out together with the held lock, and CloseDbSession drops it
 * unless it is on loan. Session.Lock guards both Connection and Info, and a null Connection means
 * that there is no session.
 */
#include "mcp/tools/database/Kelm.MCP.Db.Session.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/tools/database/Kelm.MCP.Db.Store.h"
#include "mcp/tools/database/Kelm.MCP.Db.Wordings.h"
#include "platform/runtime/EnumNames.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

constexpr TEnumName<TDbAccessMode> AccessModeNames[] = {
    {damReadOnly, "readonly"}, {damReadWrite, "readwrite"}, {damFull, "full"}};

struct TSessionState
{
    std::mutex Lock;
    std::unique_ptr<TFDConnection> Connection;
    TDbSessionInfo Info;
};

TSessionState Session;

// The caller must hold Session.Lock. Info is left as it is, so the name can still be logged after
// the connection has gone.
void Disconnect()
{
    if (!Session.Connection)
        return;
    Session.Connection.reset();
    PluginLogInfo(Loc::FormatBoth("DbLog.Disconnected", "DB disconnected: %s", Session.Info.ConnectionName));
}

// The caller must hold Session.Lock. The lookup goes by name, so a connection renamed in the store
// counts as gone.
void EndIfNoLongerEnabled()
{
    const std::string& name = Session.Info.ConnectionName;
    if (const auto stored = TDbStore::FindByName(name); stored && stored->Enabled)
        return;
    PluginLogWarning(Loc::FormatBoth(
        "DbLog.NoLongerEnabled",
        R"(DB session for "%s" ended: the connection is no longer enabled in the DB-Connections tab.)", name));
    Disconnect();
}

} // namespace

std::string_view AccessModeName(TDbAccessMode AMode)
{
    return EnumName(AccessModeNames, AMode);
}

std::optional<TDbAccessMode> TryParseAccessMode(std::string_view AText)
{
    const std::string_view text = TrimView(AText);
    return text.empty() ? damReadOnly : EnumFromName(AccessModeNames, text);
}

TSqlCategory MaxCategoryForMode(TDbAccessMode AMode)
{
    // Indexed by the mode, so the order must match TDbAccessMode. The ceiling of damFull ranks
    // above DDL and so includes it.
    constexpr TSqlCategory ceilings[] = {scRead, scWrite, scDangerous};
    return ceilings[AMode];
}

TDbSessionInfo OpenDbSession(const TDbConnection& AConn, std::string_view ADatabase, TDbAccessMode AMode)
{
    const auto info = [&] {
        const std::lock_guard lock(Session.Lock);
        // The old connection goes first, so a failure in any later step leaves no session instead
        // of the previous one.
        Session.Connection.reset();
        auto connection =
            OpenDbConnection(AConn, ADatabase, AMode == damReadOnly ? TDbAccess::ReadOnly : TDbAccess::ReadWrite);
        Session.Info = {AConn.Name, Trim(ADatabase), AConn.DriverId, QueryServerVersion(*connection), AMode};
        // Stored only after the version query has worked, so Info and Connection change together.
        Session.Connection = std::move(connection);
        return Session.Info;
    }();
    // Once the lock is free, so that a slow log holds up no other database call.
    PluginLogInfo(Loc::FormatBoth(
        "DbLog.Connected", "DB connected: %s (%s), database=%s, mode=%s", info.ConnectionName, info.DriverId,
        info.Database.empty() ? Loc::FormatBoth("DbLog.NoDatabase", "<none>") : Loc::Untranslated(info.Database),
        AccessModeName(AMode)));
    return info;
}

void CloseDbSession()
{
    if (const std::unique_lock lock(Session.Lock, std::try_to_lock); lock)
        Disconnect();
}

TDbSessionLease AcquireDbSession()
{
    std::unique_lock lock(Session.Lock);
    if (Session.Connection && Session.Connection->Connected())
        EndIfNoLongerEnabled();
    else
        Disconnect();
    // Both branches above can have ended the session, so this test has to follow them.
    if (!Session.Connection)
        throw EToolRefusal(std::string(DbWordings::NoSession.English));
    // Moving the lock into the lease keeps the mutex held until the lease ends; the two references
    // must not be used after that.
    return {std::move(lock), *Session.Connection, Session.Info};
}

} // namespace Kelm::Mcp
