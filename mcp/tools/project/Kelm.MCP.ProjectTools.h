// The tools for projects, their options and their builds.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"

namespace Kelm::Mcp {

/// All of the following, in their order.
void RegisterProjectTools(TToolRegistry& ARegistry);

void RegisterWorkspaceTools(TToolRegistry& ARegistry);
void RegisterRemoveFromGroupTool(TToolRegistry& ARegistry);
void RegisterConfigTools(TToolRegistry& ARegistry);
void RegisterGetOptionsTool(TToolRegistry& ARegistry);
void RegisterSetOptionsTool(TToolRegistry& ARegistry);
void RegisterIdePathTools(TToolRegistry& ARegistry);
void RegisterCompileTool(TToolRegistry& ARegistry);
void RegisterBuildResultTools(TToolRegistry& ARegistry);
void RegisterCleanTool(TToolRegistry& ARegistry);
void RegisterAddFileTool(TToolRegistry& ARegistry);
void RegisterRemoveFileTool(TToolRegistry& ARegistry);
void RegisterFileListTools(TToolRegistry& ARegistry);
void RegisterRenameFileTool(TToolRegistry& ARegistry);
void RegisterCreateTool(TToolRegistry& ARegistry);
void RegisterPackageTools(TToolRegistry& ARegistry);

/// The argument "project" with its usual description, for a member: `TArg<std::string> Project = OpenProjectArg();`.
TArg<std::string> OpenProjectArg();

} // namespace Kelm::Mcp
