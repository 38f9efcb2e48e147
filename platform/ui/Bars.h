// Tool bars and the status bar. Main thread only.
#pragma once

#include "platform/ui/CustomControl.h"
#include "platform/ui/Images.h"
#include "platform/ui/core/Collection.h"

namespace Kelm {

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider, tbsTextButton, tbsWholeDropDown };
TTypeInfo TypeInfoOf(TToolButtonStyle);

/// A flat button, in a tool bar or on its own. Without an image it shows its caption.
class TToolButton : public TWinControl
{
public:
    KELM_PUBLISHED
    explicit TToolButton(TComponent* AOwner = nullptr);
    void SetText(const std::string& AText) override;
    void Click() override;

    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle AValue);
    /// Into the images of its tool bar, or of its action's list.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AIndex);
    void SetIcon(TStockIcon AIcon);
    bool Down() const { return FDown; }
    void SetDown(bool AValue);
    /// Opens by the arrow of a tbsDropDown button, and by any click on a button of another style.
    TPopupMenu* DropdownMenu() const;
    void SetDropdownMenu(TPopupMenu* AMenu);

protected:
    void StyleChanged() override;
    void MouseDown(TMouseEvent& AEvent) override;

private:
    friend class TToolBar;
    TBitmap Picture() const;
    void Refresh();
    void OpenMenu();

    TComponentRef<TComponent> FMenu;
    THook FHintHook;
    std::optional<TStockIcon> FIcon;
    TToolButtonStyle FStyle = tbsButton;
    int FImageIndex = -1;
    bool FDown = false;
};

/// Lines its children up from the left, whatever they are.
class TToolBar : public TWinControl
{
public:
    KELM_PUBLISHED
    bool AcceptsControls() const override { return true; }
    explicit TToolBar(TComponent* AOwner = nullptr);

    /// The button belongs to the tool bar's owner.
    TToolButton& AddButton(const std::string& AName, const std::string& ACaption, TNotifyEvent AOnClick = {});
    TToolButton& AddButton(TCustomAction& AAction);
    void AddSeparator();
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* AImages);
    /// Beside the images.
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool AValue);
    /// The width at which none of its buttons, also one hidden for now, gives way and cuts its caption: what a window
    /// whose bar must show whole needs for it. A narrower bar squeezes its buttons, then cuts off its end.
    int WidthForButtons() const;
    /// The size that the bar gives a button put on it; those already there keep theirs.
    int ButtonWidth = 23;
    int ButtonHeight = 22;

protected:
    void InsertControl(TControl& AChild) override;

private:
    void RefreshButtons();

    TComponentRef<TImageList> FImages;
    bool FShowCaptions = false;
};

class TStatusPanel : public TCollectionItem
{
public:
    KELM_PUBLISHED
    std::string Text() const { return FText; }
    void SetText(const std::string& AValue) { Store(FText, AValue); }
    /// The last panel takes the rest.
    int Width() const { return FWidth; }
    void SetWidth(int AValue) { Store(FWidth, AValue); }

private:
    std::string FText;
    int FWidth = 50;
};

/// Shows its panels, or without any its own text. It sits at the bottom of its parent unless told otherwise.
class TStatusBar : public TCustomControl
{
public:
    KELM_PUBLISHED
    explicit TStatusBar(TComponent* AOwner = nullptr);
    TCollectionOf<TStatusPanel>& Panels() { return FPanels; }
    TStatusPanel& AddPanel(int AWidth);

protected:
    void Paint(TCanvas& ACanvas) override;

private:
    TCollectionOf<TStatusPanel> FPanels;
    THook FPanelsHook;
};

} // namespace Kelm
