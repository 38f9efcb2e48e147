// What the tools that change a project's files share. Any thread.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"

#include <string>
#include <string_view>

namespace Kelm::Mcp {

/// A file that the project links or only lists, so it is no unit or form: .res, .dcp, .bpi, .obj, .lib, .dcu, .o.
bool IsBinaryProjectFile(std::string_view APath);

/// The main-thread work of project_rename_file, which project_create runs too. Main thread only.
TMcpToolResult RenameProjectFile(const std::string& AOldPath, const std::string& ANewPath, const std::string& AProject);

} // namespace Kelm::Mcp
