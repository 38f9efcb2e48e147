// A text field with an image button at either end. Main thread only.
#pragma once

#include "platform/ui/Edits.h"

#include <memory>

namespace Kelm {

class TButtonedEdit;
class TImageList;
class TPopupMenu;

/// Hidden until Visible is set; it shows its picture of the edit's Images.
class TEditButton : public TPersistent
{
public:
    KELM_PUBLISHED
    explicit TEditButton(TButtonedEdit& AEdit) : FEdit(AEdit) {}
    void PropertyWritten() override;

    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu* AMenu);

    int DisabledImageIndex = -1;
    bool Enabled = true;
    std::string Hint;
    int HotImageIndex = -1;
    int ImageIndex = -1;
    int PressedImageIndex = -1;
    bool Visible = false;

private:
    TButtonedEdit& FEdit;
    TComponentRef<TPopupMenu> FDropDownMenu;
};

class TButtonedEdit : public TEdit
{
public:
    KELM_PUBLISHED
    explicit TButtonedEdit(TComponent* AOwner = nullptr);
    ~TButtonedEdit() override;

    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* AImages);
    TEditButton& LeftButton() { return FLeftButton; }
    TEditButton& RightButton() { return FRightButton; }
    /// Shows the buttons as their properties say.
    void RefreshButtons();

    TNotifyEvent OnLeftButtonClick;
    TNotifyEvent OnRightButtonClick;

private:
    struct TShown;

    TEditButton FLeftButton{*this};
    TEditButton FRightButton{*this};
    TComponentRef<TImageList> FImages;
    std::unique_ptr<TShown> FShown;
};

} // namespace Kelm
