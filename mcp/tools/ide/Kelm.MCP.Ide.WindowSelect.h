// The four ways in which a call names one window of the IDE. For the worker thread of a call.
#pragma once

#include "mcp/tools/ide/Kelm.MCP.Ide.Windows.h"

namespace Kelm::Mcp {

/// Appends "hwnd", "form", "caption" and "target".
void AddWindowSelectParams(std::vector<TMCPToolParam>& AParams);

/// The window that the current call names. Throws `EToolRefusal` unless that is exactly one.
TIdeWindow SelectIdeWindow();

void AddWindowJson(TJson& AJson, const TIdeWindow& AWindow);
TMcpToolResult WindowErrorResult(std::string_view AMessage, const TIdeWindow& AWindow);

} // namespace Kelm::Mcp
