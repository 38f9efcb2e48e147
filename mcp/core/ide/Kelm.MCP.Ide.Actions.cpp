/*
 * Finds the IDE's actions by name and runs them, which the to-do refresh uses to open its window
 * before it updates the list.
 */
#include "mcp/core/ide/Kelm.MCP.Ide.Actions.h"

#include "mcp/core/ide/Kelm.MCP.Ide.Trees.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Services.h"
#include "platform/ide/ToDo.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

namespace Kelm::Mcp {

TCustomAction* FindIdeAction(std::string_view AName)
{
    const auto services = IdeService<INTAServices>();
    const TActionList* actions = services ? services->GetActionList() : nullptr;
    return actions ? actions->Find(AName) : nullptr;
}

bool ExecuteIdeAction(std::string_view AName)
{
    TCustomAction* action = FindIdeAction(AName);
    // True means only that the action was found; what Execute did is not reported.
    if (action)
        action->Execute();
    return action != nullptr;
}

void RefreshIdeToDoList(IOTAToDoServices& AToDoServices)
{
    // The IDE keeps its to-do window while the pane is closed, so a hidden one counts as not shown.
    const TForm* window = FindFormByClassName("TToDoListWindow");
    if (!window || !window->Showing()) {
        // Noted before the command runs, because showing the window can take the focus, which is
        // then given back.
        const TComponentRef<TForm> focused = Screen::ActiveForm();
        ExecuteIdeAction("ViewToDoListCommand");
        if (focused && focused->CanFocus())
            focused->SetFocus();
    }
    AToDoServices.UpdateList();
}

} // namespace Kelm::Mcp
