// A named object that owns other components. Main thread only.
//
// A component with an owner is freed by it, youngest first; deleting it earlier is fine. One without an owner belongs
// to whoever made it: a local variable, a member or a unique_ptr.
#pragma once

#include "platform/ui/core/Events.h"
#include "platform/ui/core/Persistent.h"

#include <cstdint>
#include <vector>

namespace Kelm {

class TComponent : public TPersistent
{
public:
    KELM_PUBLISHED
    explicit TComponent(TComponent* AOwner = nullptr);
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    ~TComponent() override;

    /// Makes a component that this one owns: `TButton& btnOk = Make<TButton>("btnOk", "OK");`
    template <class T>
    T& Make(const std::string& AName = {})
    {
        auto& component = *new T(this);
        component.SetName(AName);
        return component;
    }

    template <class T>
    T& Make(const std::string& AName, const std::string& ACaption)
    {
        auto& component = Make<T>(AName);
        component.SetCaption(ACaption);
        return component;
    }

    const std::string& Name() const { return FName; }
    /// Raises EComponentError for a name that is no identifier or that the owner has given already.
    virtual void SetName(const std::string& AName);

    TComponent* Owner() const { return FOwner; }
    /// Hands the component to another owner, or with null to the caller.
    void SetOwner(TComponent* AOwner);
    /// In the order of creation.
    const std::vector<TComponent*>& Components() const { return FComponents; }
    /// Among the owned components, ignoring case.
    TComponent* FindComponent(std::string_view AName) const;

    /// On a form in the designer: takes no input, and its timers stand still. Passes on to owned components.
    bool Designing() const { return FDesigning; }
    void SetDesigning(bool AValue);
    /// This component or an owner is being freed. Its events no longer fire.
    bool Destroying() const { return FDestroying; }

    /// Points to this component until it is freed, then to null; see TComponentRef.
    std::shared_ptr<TComponent* const> Lifeline() const;

    std::int64_t Tag = 0;
    /// Emitted once, when only the TComponent part is left. References to it still compare equal then.
    TSignal<> Freed;

protected:
    /// For destructors that must be rid of the owned components while their own part is still whole.
    void DestroyComponents();
    void MarkDestroying();

private:
    std::string FName;
    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    mutable std::shared_ptr<TComponent*> FLifeline;
    bool FDesigning = false;
    bool FDestroying = false;
};

/// A pointer to a component that becomes null when the component is freed.
template <class T>
class TComponentRef
{
public:
    TComponentRef() = default;
    TComponentRef(T* AComponent) : FLifeline(AComponent ? AComponent->Lifeline() : nullptr), FComponent(AComponent) {}

    T* Get() const { return FLifeline && *FLifeline ? FComponent : nullptr; }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }

private:
    std::shared_ptr<TComponent* const> FLifeline;
    T* FComponent = nullptr;
};

/// Holds components that show nothing.
class TDataModule : public TComponent
{
public:
    KELM_PUBLISHED
    using TComponent::TComponent;
};

} // namespace Kelm
