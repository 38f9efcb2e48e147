// The plug-in's one database session, shared by all clients. Any thread; callers take turns.
// Its lock is taken before that of the connection store, never after it.
#pragma once

#include "mcp/tools/database/Kelm.MCP.Db.Connector.h"
#include "mcp/tools/database/Kelm.MCP.Db.SqlClassifier.h"

#include <mutex>

namespace Kelm::Mcp {

enum TDbAccessMode { damReadOnly, damReadWrite, damFull };

std::string_view AccessModeName(TDbAccessMode AMode);
/// The empty text is `damReadOnly`.
std::optional<TDbAccessMode> TryParseAccessMode(std::string_view AText);
TSqlCategory MaxCategoryForMode(TDbAccessMode AMode);

struct TDbSessionInfo
{
    std::string ConnectionName;
    /// Empty when connected without one.
    std::string Database;
    std::string DriverId;
    std::string ServerVersion;
    TDbAccessMode AccessMode = damReadOnly;
};

/// The session, borrowed. Nobody else uses or replaces it while this exists.
struct TDbSessionLease
{
    std::unique_lock<std::mutex> Lock;
    TFDConnection& Connection;
    const TDbSessionInfo& Info;
};

/// Replaces the session. Throws EDatabaseError when it cannot connect, and then there is none.
TDbSessionInfo OpenDbSession(const TDbConnection& AConn, std::string_view ADatabase, TDbAccessMode AMode);
/// For shutting down, which must not wait for a statement that hangs: a borrowed session is left alone.
void CloseDbSession();

/// Throws `EToolRefusal` when there is no session. One whose stored connection is disabled or gone ends here.
TDbSessionLease AcquireDbSession();

} // namespace Kelm::Mcp
