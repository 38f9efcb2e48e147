// ide_capture_window: an image of one window of the IDE, also while a modal dialog blocks it. Changes nothing.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"

namespace Kelm::Mcp {

void RegisterCaptureWindowTool(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
