/*
 * Shows a source editor's text as a control and carries out edit actions on its view. EditState()
 * tells which actions are available and Edit() performs one; both ask the view each time, so no
 * undo or selection state is kept here.
 */
#include "workbench/editor/EditControl.h"

#include "platform/runtime/Encoding.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/qt/Bridge.h"
#include "workbench/editor/TextWidget.h"
#include "workbench/modules/Editing.h"

namespace Kelm::Workbench {

namespace {

TPeerSetup NewPeer(TSourceEditor& AEditor)
{
    auto* widget = new TTextWidget(AEditor);
    return {widget, widget->viewport()};
}

} // namespace

TEditControl::TEditControl(TComponent* AOwner, TSourceEditor& AEditor)
    : TWinControl(AOwner, NewPeer(AEditor)), FView(AEditor.View())
{
    SetName("Editor");
}

TEditControl::~TEditControl() = default;

TEditState TEditControl::EditState()
{
    // Paste is offered whatever the clipboard holds; Edit() ignores an empty one.
    TEditState state{eaPaste, eaSelectAll};
    state.Include(eaUndo, FView->Buffer().CanUndo());
    state.Include(eaRedo, FView->Buffer().CanRedo());
    state.Include(eaCut, FView->HasSelection());
    state.Include(eaCopy, FView->HasSelection());
    return state;
}

void TEditControl::Edit(TEditAction AAction)
{
    switch (AAction) {
    case eaUndo:
        return Undo(*FView);
    case eaRedo:
        return Redo(*FView);
    case eaSelectAll:
        return SelectAll(*FView);
    case eaCopy:
        return SetClipboardText(Decode(FView->SelectedText(), encUtf8));
    case eaCut:
        // The copy must come first, as pasting empty text then removes the selection.
        Edit(eaCopy);
        return PasteText(*FView, {});
    case eaPaste:
        // Pasting empty text would delete the selection, as it does for eaCut.
        if (const auto text = ClipboardText(); !text.empty())
            PasteText(*FView, text);
    }
}

} // namespace Kelm::Workbench
