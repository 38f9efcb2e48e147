// What the tools that change a project's files share. Any thread.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/windows/Kelm.MCP.Window.Dialogs.h"

#include <string>
#include <string_view>

namespace Kelm::Mcp {

/// "Error: <tool> (<subject>) is waiting for an IDE dialog it raised: ..." with the dialog's class, title, question,
/// buttons and handle, and what goes on (AWork: "add", "creation") and how to check it afterwards.
std::string DialogWaitingText(std::string_view ATool, std::string_view ASubject, const TDialogInfo& ADialog,
                              std::string_view AWork, std::string_view ACheck);

/// The main-thread work of project_rename_file, which project_create runs too. Main thread only.
TMcpToolResult RenameProjectFile(const std::string& AOldPath, const std::string& ANewPath, const std::string& AProject);

} // namespace Kelm::Mcp
