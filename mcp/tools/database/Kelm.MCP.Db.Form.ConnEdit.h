// The dialog in which the user creates or changes a connection. It stores nothing itself. Main thread only.
#pragma once

namespace Kelm::Mcp {

struct TDbConnection;

/// AConn changes only if the user confirms. The scope can be chosen only for a new connection.
bool EditDbConnection(TDbConnection& AConn, bool AIsNew);

} // namespace Kelm::Mcp
