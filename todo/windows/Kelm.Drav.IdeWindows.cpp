/*
 * Passes the calls of IDravWindows on to the static methods of TfrmDrav and to the edit dialog,
 * after registering the list window on construction.
 */
#include "todo/windows/Kelm.Drav.IdeWindows.h"

#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "todo/dialogs/Kelm.Drav.Form.Edit.h"
#include "todo/windows/Kelm.Drav.DockForm.h"

namespace Kelm::Drav {

TDravIdeWindows::TDravIdeWindows() : FRegistration(TfrmDrav::Register(GetNTAServices())) {}

TStringArray TDravIdeWindows::GetSelectedTodoIds()
{
    return TfrmDrav::GetSelectedTodoIds();
}

void TDravIdeWindows::Show()
{
    TfrmDrav::Show();
}

void TDravIdeWindows::ShowAndSelect(const std::string& AId)
{
    TfrmDrav::ShowAndSelect(AId);
}

void TDravIdeWindows::ShowTodoEditDialog(const std::string& ATodoDir, const std::string& AId)
{
    // The namespace is needed: the bare name would find this method and recurse.
    Drav::ShowTodoEditDialog(ATodoDir, AId);
}

} // namespace Kelm::Drav
