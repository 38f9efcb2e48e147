/*
 * Turns the two button descriptions into actions on the Qt line edit. Setting the image list, or a
 * button's PropertyWritten, ends in RefreshButtons, which deletes the old actions and builds new
 * ones. Plain fields such as Visible, when assigned from code, show only after that call.
 */
#include "platform/ui/ButtonedEdit.h"

#include "platform/ui/Images.h"
#include "platform/ui/Menus.h"
#include "platform/ui/qt/Peer.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>

namespace Kelm {

/// The actions that the line edit shows for the buttons now.
struct TButtonedEdit::TShown
{
    // The line edit owns its actions and may delete them first; the pointer is then null, and
    // deleting it does nothing.
    std::vector<QPointer<QAction>> Actions;
};

void TEditButton::PropertyWritten()
{
    FEdit.RefreshButtons();
}

void TEditButton::SetDropDownMenu(TPopupMenu* AMenu)
{
    FDropDownMenu = AMenu;
}

TButtonedEdit::TButtonedEdit(TComponent* AOwner) : TEdit(AOwner), FShown(std::make_unique<TShown>()) {}

TButtonedEdit::~TButtonedEdit() = default;

void TButtonedEdit::SetImages(TImageList* AImages)
{
    FImages = AImages;
    RefreshButtons();
}

void TButtonedEdit::RefreshButtons()
{
    auto& edit = WidgetAs<QLineEdit>(*this);
    for (auto& action : FShown->Actions)
        delete action.data();
    FShown->Actions.clear();
    const auto show = [&](TEditButton& AButton, QLineEdit::ActionPosition APosition, TNotifyEvent& AEvent) {
        if (!AButton.Visible)
            return;
        const auto picture = FImages ? FImages->GetBitmap(AButton.ImageIndex) : TBitmap();
        auto* action = edit.addAction(QIcon(QPixmap::fromImage(ToQt(picture))), APosition);
        action->setToolTip(ToQt(AButton.Hint));
        action->setEnabled(AButton.Enabled);
        // Holds the event by reference, so a handler assigned after the refresh still fires.
        Peer().On(*action, &QAction::triggered, [&AEvent] { Fire(AEvent); });
        FShown->Actions.emplace_back(action);
    };
    show(FLeftButton, QLineEdit::LeadingPosition, OnLeftButtonClick);
    show(FRightButton, QLineEdit::TrailingPosition, OnRightButtonClick);
}

} // namespace Kelm
