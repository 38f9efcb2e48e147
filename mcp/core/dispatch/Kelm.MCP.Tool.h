// What nearly every tool's source file needs. docs/adding-a-tool.md walks through an example.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.TextArgs.h"

#include <fmt/format.h>
