// Forms and frames. Main thread only.
//
//   class TfrmRename : public TForm
//   {
//   public:
//       TfrmRename()
//       {
//           SetCaption("Rename");
//           btnOk.MakeDefault(mrOk);
//           btnCancel.MakeCancel();
//           SetLayout(Column({Fields({edtName}), Row({Stretch(), btnOk, btnCancel})}));
//       }
//       TEdit& edtName = Labeled<TEdit>(*this, {"lblName", "Name:"}, "edtName");
//       TButton& btnOk = Make<TButton>("btnOk", "OK");
//       TButton& btnCancel = Make<TButton>("btnCancel", "Cancel");
//   };
//
// The members are the form's table of controls, one row each (LabeledControl.h for a field with its caption), and
// SetLayout arranges them once; see docs/ui.md.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/ModalResult.h"

namespace Kelm {

class TMainMenu;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
/// The last four are the IDE's other placements: the window manager places (and sizes) a window of the first three,
/// and poDesktopCenter centres it as poScreenCenter does.
enum TPosition {
    poDesigned,
    poScreenCenter,
    poMainFormCenter,
    poOwnerFormCenter,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poDesktopCenter
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree };
TTypeInfo TypeInfoOf(TFormBorderStyle);
TTypeInfo TypeInfoOf(TPosition);
TTypeInfo TypeInfoOf(TWindowState);

/// Starts hidden. Unless given a size it takes the one its layout asks for, and it is never smaller than its content
/// needs. With a parent it is a docked form.
class TForm : public TWinControl
{
public:
    KELM_PUBLISHED
    bool AcceptsControls() const override { return true; }
    explicit TForm(TComponent* AOwner = nullptr);
    ~TForm() override;

    void SetText(const std::string& AText) override;
    /// Showing also brings it to the front.
    void SetVisible(bool AValue) override;
    /// Returns when ModalResult is set and OnCloseQuery agrees; with mrCancel when the application terminates.
    TModalResult ShowModal();
    bool IsModal() const { return FModal; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult AValue);
    /// As its close button does. Closing the main form terminates the application.
    void Close();
    virtual bool CloseQuery();
    /// Hides the form and frees it once the running handlers have returned. It must have been made with new.
    void Release();

    /// 0 leaves that direction to the layout.
    void SetClientSize(int AWidth, int AHeight);
    /// With the frame that the window manager puts around it, once it has told; BoundsRect until then.
    TRect FrameRect() const;
    /// Gives a form that is shown already the size that its layout asks for now.
    void FitToContent();
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle AValue);
    TWindowState WindowState() const;
    void SetWindowState(TWindowState AValue);
    void SetIcon(const TBitmap& AIcon);
    TMainMenu* Menu() const;
    void SetMenu(TMainMenu* AMenu);
    /// Lets Tab visit the controls in the order of their places, as showing the form does. Controls made after the
    /// form was shown come last otherwise.
    void OrderTabStops();
    TWinControl* ActiveControl() const;
    void SetActiveControl(TWinControl* AControl);
    bool Active() const;
    /// The form that it stays above and is centred on while that one is shown. Unless set, the active modal form,
    /// else the form of its owner, else the main form.
    void SetPopupParent(TForm* AForm) { FPopupParent = AForm; }

    TPosition Position = poOwnerFormCenter;
    /// The form's key events see every key before the focused control does.
    bool KeyPreview = false;
    /// A window in its own right, with a task-bar button, instead of one that stays above the main form.
    bool Standalone = false;

    /// What the form's unit runs once the form is made and before it is freed. A designed form holds the handlers'
    /// names; a form written in C++ does that work in its constructor and destructor.
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    std::function<void(bool& ACanClose)> OnCloseQuery;
    std::function<void(TCloseAction& AAction)> OnClose;

protected:
    TForm(TComponent* AOwner, const TPeerSetup& ASetup);
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& AAction);
    void Describe(TWindowInfo& AInfo) const override;

private:
    TForm* OwnerForm() const;
    void PrepareWindow();
    void PlaceWindow();
    bool MayEndModal();

    TComponentRef<TComponent> FMenu;
    TComponentRef<TForm> FAbove;
    TComponentRef<TForm> FPopupParent;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FPlaced = false;
    TSize FWantedSize;
};

/// A piece of a form that owns its controls. The host gives it a parent, or puts it into a layout.
class TFrame : public TWinControl
{
public:
    KELM_PUBLISHED
    bool AcceptsControls() const override { return true; }
    explicit TFrame(TComponent* AOwner = nullptr);
};

} // namespace Kelm
