#include "mcp/tools/ide/Kelm.MCP.Ide.MenuCall.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "platform/runtime/Text.h"

namespace Kelm::Mcp {

TArg<std::string> MenuControlArg()
{
    return {"control", "Context menu: name of the control from the DFM, or its path (owner names joined by \".\", see "
                       "ide_get_controls); without it the form of the window."};
}

TArg<std::string> MenuItemArg()
{
    return {"item", "Context menu: the entry of the control to select first, as a right-click does - a tree node as "
                    "its path (\"|\" between the levels, e.g. \"MyGroup|MyApp.exe\"), or the text or index of a list "
                    "entry, as for ide_control_action select_item. Without it the menu of the current selection."};
}

bool IsContextMenuCall(std::string_view AControl, const TWindowSelectArgs& AWindow)
{
    return !Trim(AControl).empty() || HasArg(AWindow.Hwnd) || !Trim(ArgString(AWindow.Form)).empty() ||
           !Trim(ArgString(AWindow.Caption)).empty() || !Trim(ArgString(AWindow.Target)).empty();
}

} // namespace Kelm::Mcp
