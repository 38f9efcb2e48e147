// Push buttons, check boxes and radio buttons. Main thread only.
#pragma once

#include "platform/ui/Canvas.h"
#include "platform/ui/Control.h"
#include "platform/ui/Images.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/core/Strings.h"

namespace Kelm {

class TButtonControl : public TWinControl
{
public:
    KELM_PUBLISHED
    void SetText(const std::string& AText) override;
    /// What a person's click does: a check box toggles, a radio button is chosen, a push button clicks.
    virtual void Press() { Click(); }

protected:
    TButtonControl(TComponent* AOwner, const TPeerSetup& ASetup);
};

class TButton : public TButtonControl
{
public:
    KELM_PUBLISHED
    explicit TButton(TComponent* AOwner = nullptr);
    /// Sets the form's modal result, then fires OnClick, which may take it back.
    void Click() override;

    /// Answers Enter.
    bool Default() const { return FDefault; }
    void SetDefault(bool AValue);
    /// Answers Escape.
    bool Cancel() const { return FCancel; }
    void SetCancel(bool AValue);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult AValue);
    void MakeDefault(TModalResult AResult = mrOk);
    void MakeCancel(TModalResult AResult = mrCancel);
    void SetIcon(TStockIcon AIcon);
    /// A picture of the caller's own in place of a stock icon.
    void SetGlyph(const TBitmap& AGlyph);

protected:
    void Describe(TWindowInfo& AInfo) const override;
    void StyleChanged() override;

private:
    std::optional<TStockIcon> FIcon;
    std::optional<TBitmap> FGlyph;
    TModalResult FModalResult = mrNone;
    bool FDefault = false;
    bool FCancel = false;
};

/// OnClick fires whenever the state changes, from code too.
class TCheckBox : public TButtonControl
{
public:
    KELM_PUBLISHED
    explicit TCheckBox(TComponent* AOwner = nullptr);
    void Press() override;

    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool AValue) { SetState(AValue ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState AValue);
    bool AllowGrayed = false;

protected:
    void Describe(TWindowInfo& AInfo) const override;

private:
    TCheckBoxState FState = cbUnchecked;
};

/// Those of one parent form a group. OnClick fires on the one that becomes checked, from code too.
class TRadioButton : public TButtonControl
{
public:
    KELM_PUBLISHED
    explicit TRadioButton(TComponent* AOwner = nullptr);
    void Press() override { SetChecked(true); }

    bool Checked() const { return FChecked; }
    void SetChecked(bool AValue);

protected:
    void Describe(TWindowInfo& AInfo) const override;
    void KeyDown(TKeyEvent& AEvent) override;

private:
    std::vector<TRadioButton*> Group() const;

    bool FChecked = false;
};

/// A titled box with one radio button for each item. OnClick fires when another is chosen, from code too.
class TRadioGroup : public TWinControl
{
public:
    KELM_PUBLISHED
    explicit TRadioGroup(TComponent* AOwner = nullptr);
    void SetText(const std::string& AText) override;

    TStrings& Items() { return FItems; }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int AIndex);
    int Columns() const { return FColumns; }
    void SetColumns(int ACount);

private:
    void Rebuild();

    TStringList FItems;
    THook FItemsHook;
    std::vector<TRadioButton*> FButtons;
    int FItemIndex = -1;
    int FColumns = 1;
};

} // namespace Kelm
