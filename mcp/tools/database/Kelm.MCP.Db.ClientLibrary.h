// Consent to load a client library that a connection beside a project or group names. Such a file may have come
// with a download or a colleague's checkout, and loading a library runs its code inside the IDE; so the person is
// asked, by the IDE, whose question no tool can answer. The user's own connections need no consent. Any thread.
#pragma once

#include "mcp/tools/database/Kelm.MCP.Db.Connection.h"

namespace Kelm::Mcp {

/// Throws EDatabaseError, saying why, unless the library that the connection names may be loaded: its client library,
/// or one that the client library loads for it. Waits for the answer.
void RequireClientLibraryConsent(const TDbConnection& AConn, const std::string& ALibrary);

} // namespace Kelm::Mcp
