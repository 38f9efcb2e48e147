// What the two menu tools read alike from a call: the control and its entry that a context menu belongs to, and
// whether the call names a context menu at all. For the worker thread of a call.
#pragma once

#include "mcp/tools/ide/Kelm.MCP.Ide.WindowSelect.h"

namespace Kelm::Mcp {

TArg<std::string> MenuControlArg();
TArg<std::string> MenuItemArg();

/// A context menu is meant when the call names a control or a window; otherwise the main menu.
bool IsContextMenuCall(std::string_view AControl, const TWindowSelectArgs& AWindow);

} // namespace Kelm::Mcp
