// Text fields. Main thread only. OnChange fires whenever the text changes, from code too. Positions count UTF-16 units.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/core/Strings.h"

namespace Kelm {

class TCustomEdit : public TWinControl
{
public:
    KELM_PUBLISHED
    void Clear() { SetText({}); }
    virtual bool ReadOnly() const = 0;
    virtual void SetReadOnly(bool AValue) = 0;
    virtual void SelectAll() = 0;

    TNotifyEvent OnChange;

protected:
    /// A text field has a colour of its own, as in the class library.
    TCustomEdit(TComponent* AOwner, const TPeerSetup& ASetup) : TWinControl(AOwner, ASetup) { SetParentColor(false); }
    virtual void Change();
    TPopupMenu* ContextMenuAt(TPoint APos) override;
    void Describe(TWindowInfo& AInfo) const override;
};

class TEdit : public TCustomEdit
{
public:
    KELM_PUBLISHED
    explicit TEdit(TComponent* AOwner = nullptr);

    std::string Text() const override;
    void SetText(const std::string& AText) override;
    bool ReadOnly() const override;
    void SetReadOnly(bool AValue) override;
    void SelectAll() override;
    void Select(int AStart, int ALength);
    int SelStart() const;
    std::string SelText() const;

    /// Shown in grey while the field is empty.
    std::string TextHint() const;
    void SetTextHint(const std::string& AText);
    /// Anything but 0 hides the text. A character of the class library is one UTF-16 code unit, as '●' often is.
    char16_t PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char16_t AValue);
    /// Limits typing only; 0 for no limit.
    int MaxLength = 0;
    bool NumbersOnly = false;

protected:
    void Describe(TWindowInfo& AInfo) const override;

private:
    char16_t FPasswordChar = 0;
};

/// Text() separates lines with CR LF; SetText takes any line break.
class TMemo : public TCustomEdit
{
public:
    KELM_PUBLISHED
    explicit TMemo(TComponent* AOwner = nullptr);
    ~TMemo() override;

    std::string Text() const override;
    void SetText(const std::string& AText) override;
    TStrings& Lines() { return *FLines; }
    bool ReadOnly() const override;
    void SetReadOnly(bool AValue) override;
    void SelectAll() override;
    /// Also scrolls there. A line break counts as one unit.
    void Select(int AStart, int ALength);
    int SelStart() const;
    std::string SelText() const;

    bool WordWrap() const;
    void SetWordWrap(bool AValue);
    /// Tab is typed instead of moving the focus.
    bool WantTabs() const;
    void SetWantTabs(bool AValue);
    std::string TextHint() const;
    void SetTextHint(const std::string& AText);
    /// The height it asks of a layout.
    void SetVisibleLines(int ACount);

protected:
    void Describe(TWindowInfo& AInfo) const override;

private:
    class TLines;
    void Edit(const std::function<void()>& AEdit);

    std::unique_ptr<TStrings> FLines;
    bool FEditing = false;
};

class TSpinEdit : public TCustomEdit
{
public:
    KELM_PUBLISHED
    explicit TSpinEdit(TComponent* AOwner = nullptr);

    std::string Text() const override;
    void SetText(const std::string& AText) override;
    bool ReadOnly() const override;
    void SetReadOnly(bool AValue) override;
    void SelectAll() override;

    int Value() const;
    void SetValue(int AValue);
    /// No limits apply unless MinValue is below MaxValue.
    int MinValue() const { return FMin; }
    int MaxValue() const { return FMax; }
    void SetRange(int AMin, int AMax);

private:
    int FMin = 0;
    int FMax = 0;
};

} // namespace Kelm
