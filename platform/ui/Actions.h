// Commands that menus, buttons and shortcuts share. Main thread only.
#pragma once

#include "platform/ui/Input.h"
#include "platform/ui/core/Component.h"

namespace Kelm {

class TActionList;
class TImageList;

/// What an action and a menu item have in common.
class TCommandComponent : public TComponent
{
public:
    KELM_PUBLISHED
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& AValue) { Store(FCaption, AValue); }
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& AValue) { Store(FHint, AValue); }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue) { Store(FEnabled, AValue); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue) { Store(FVisible, AValue); }
    bool Checked() const { return FChecked; }
    virtual void SetChecked(bool AValue) { Store(FChecked, AValue); }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue) { Store(FImageIndex, AValue); }
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut AValue) { Store(FShortCut, AValue); }

    /// Toggles Checked before each execution.
    bool AutoCheck = false;
    /// After one of the values above has changed.
    TSignal<> Changed;

protected:
    using TComponent::TComponent;

private:
    template <class T>
    void Store(T& AField, const T& AValue)
    {
        if (AField == AValue)
            return;
        AField = AValue;
        Changed.Emit();
    }

    std::string FCaption;
    std::string FHint;
    TShortCut FShortCut = 0;
    int FImageIndex = -1;
    bool FEnabled = true;
    bool FVisible = true;
    bool FChecked = false;
};

class TCustomAction : public TCommandComponent
{
public:
    KELM_PUBLISHED
    ~TCustomAction() override;

    TActionList* ActionList() const { return FList; }
    void SetActionList(TActionList* AList);
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* AParent) override;
    /// Updates the action, and fires OnExecute if it is enabled then. Returns whether it did.
    virtual bool Execute();
    virtual void Update();

    std::string Category;
    TNotifyEvent OnExecute;
    /// Before its menu opens, before it executes, and in idle moments while a control shows it.
    TNotifyEvent OnUpdate;

protected:
    using TCommandComponent::TCommandComponent;

private:
    TActionList* FList = nullptr;
};

class TAction : public TCustomAction
{
public:
    KELM_PUBLISHED
    explicit TAction(TComponent* AOwner = nullptr) : TCustomAction(AOwner) {}
};

/// The shortcuts of a list that a form or frame owns work while the focus is in there; the main form's work in every
/// form that is not modal.
class TActionList : public TComponent
{
public:
    KELM_PUBLISHED
    using TComponent::TComponent;
    ~TActionList() override;

    /// The action belongs to the list's owner, or to the list when that has none.
    TAction& Add(const std::string& AName, const std::string& ACaption, TNotifyEvent AOnExecute,
                 TShortCut AShortCut = 0);
    const std::vector<TCustomAction*>& Actions() const { return FActions; }
    /// Ignores case.
    TCustomAction* Find(std::string_view AName) const;
    /// Executes the first enabled action with that shortcut.
    bool ExecuteShortCut(TShortCut AShortCut);
    TImageList* Images() const;
    void SetImages(TImageList* AImages);
    void GetChildren(const std::function<void(TComponent&)>& AProc, const TComponent& ARoot) const override;

private:
    friend class TCustomAction;
    std::vector<TCustomAction*> FActions;
    TComponentRef<TComponent> FImages;
};

} // namespace Kelm
