// Who may talk to the server: programs on this machine, and of web pages only those that it serves. Any thread.
#pragma once

#include "mcp/transport/Kelm.MCP.DLL.Log.h"
#include "platform/mcp/HttpRequest.h"

namespace Kelm::Mcp {

bool IsLoopbackAddress(std::string_view AAddress);

/// A browser is a local peer too, so the Host and Origin headers must also name this machine: otherwise any web page
/// could drive the tools, directly or by rebinding its name to a loopback address. Logs each refusal.
bool CheckAccess(const TMcpHttpRequest& ARequest, const TTransportLog& ALog);

} // namespace Kelm::Mcp
