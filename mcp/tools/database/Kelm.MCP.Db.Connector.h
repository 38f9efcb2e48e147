// Turns a stored connection into an open one. Any thread.
#pragma once

#include "mcp/tools/database/Kelm.MCP.Db.Connection.h"
#include "platform/db/Connection.h"

namespace Kelm::Mcp {

TStringArray AvailableDriverIds();
bool IsDriverAvailable(std::string_view ADriverId);

/// The connection's fields as the driver's parameters; its extra parameters override them.
TConnectionParams ConnectionParamsOf(const TDbConnection& AConn, std::string_view ADatabase);

/// Throws EDatabaseError, whose message holds none of the connection's secrets. A client library that the connection
/// names stays in force for its driver.
std::unique_ptr<TFDConnection> OpenDbConnection(const TDbConnection& AConn, std::string_view ADatabase,
                                                TDbAccess AAccess = TDbAccess::ReadWrite);

/// Why the engine must not open or write the file: by its cleaned name, and as the engine resolves it, where a ".."
/// after a link leads above the link's target. Empty for an ordinary file.
std::string EngineFileRefusal(const std::string& AFile);

/// Throws EDatabaseError if the open database has its engine write a settings file that only a person changes, beside
/// the database itself: an embedded Firebird writes the files that the database names in this process. Asked again
/// before each statement, since the files beside the database may have changed meanwhile.
void RequireNoSettingsFileOfDatabase(TFDConnection& AConnection, std::string_view ADriverId,
                                     std::string_view ADatabase);

/// Empty for an engine without VERSION().
std::string QueryServerVersion(TFDConnection& AConnection);

struct TDbTestResult
{
    bool Success = false;
    std::string ServerInfo;
    std::string ErrorText;
};

/// Connects and disconnects. The connection is read-only, so that a test neither changes a database nor creates a
/// missing one, as SQLite would.
TDbTestResult TestDbConnection(const TDbConnection& AConn, std::string_view ADatabase);

} // namespace Kelm::Mcp
