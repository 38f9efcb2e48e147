// The four ways in which a call names one window of the IDE. For the worker thread of a call.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.ArgDecl.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.Windows.h"

namespace Kelm::Mcp {

/// The members of a tool that names one window.
struct TWindowSelectArgs
{
    TArg<int64_t> Hwnd{"hwnd", "Window handle from ide_list_open_windows or ide_list_dialogs."};
    TArg<std::string> Form{"form", "Name of a VCL form (e.g. \"ProjectManagerForm\") or its window class (e.g. "
                                   "\"TProjectManagerForm\"), case-insensitive."};
    TArg<std::string> Caption{
        "caption", "Title of the window, case-insensitive; when no title matches exactly, a part of the title."};
    TArg<std::string> Target{"target",
                             R"("main" for the IDE main window, "dialog" for the dialog that blocks the IDE.)",
                             Optional,
                             {"main", "dialog"}};
};

/// The window that the call names. Throws `EToolRefusal` unless that is exactly one.
TIdeWindow SelectIdeWindow(const TWindowSelectArgs& AArgs);

/// A modal dialog runs above it: a person could not reach it now.
bool IsBelowModalDialog(const TIdeWindow& AWindow);

void AddWindowJson(TJson& AJson, const TIdeWindow& AWindow);
TMcpToolResult WindowErrorResult(std::string_view AMessage, const TIdeWindow& AWindow);

} // namespace Kelm::Mcp
