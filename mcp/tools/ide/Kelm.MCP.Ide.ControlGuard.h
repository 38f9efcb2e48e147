// Some windows and commands of the IDE are not a tool's to operate, unless a person has switched their class on and
// the call names it too. Any thread.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.ArgDecl.h"
#include "mcp/core/windows/Kelm.MCP.Window.Dialogs.h"

#include <set>

namespace Kelm::Mcp {

enum TIdeControlClass {
    iccOther,
    iccDebuggerException,
    iccIdeFault,
    iccWorkWindow,
    iccEditorDesigner,
    iccSessionCommands,
    iccBuildCommands,
    iccVcsCommands,
    iccProjectCommands
};

using TIdeControlClasses = std::set<TIdeControlClass>;

inline constexpr TIdeControlClass GuardedClasses[] = {iccIdeFault,        iccWorkWindow,    iccEditorDesigner,
                                                      iccSessionCommands, iccBuildCommands, iccVcsCommands,
                                                      iccProjectCommands};

/// Its name in the configuration and in "allow".
std::string IdeControlClassName(TIdeControlClass AClass);
std::optional<TIdeControlClass> TryParseIdeControlClass(std::string_view AName);

/// The "allow" argument of the tools that operate windows; AMore is said after the common text.
TArg<TStringArray> AllowArg(std::string_view AMore = {});
/// The classes that the current call's "allow" argument names. Throws `EToolRefusal` for an unknown name.
TIdeControlClasses ReadAllowArgument(const TArg<TStringArray>& AAllow);
/// Nothing if the operation may go ahead; else which of the two permissions is missing.
[[nodiscard]] std::optional<std::string> CheckIdeControl(TIdeControlClass AClass, const TIdeControlClasses& AAllowed);

TIdeControlClass ClassifyIdeDialog(const TDialogInfo& ADialog);
/// Whether the window is, or lies in, the code editor or a form in the designer.
bool IsEditorOrDesignerWindow(TWindowHandle AWindow);

} // namespace Kelm::Mcp
