// A named object that owns other components. Main thread only.
//
// A component with an owner is freed by it, youngest first; deleting it earlier is fine. One without an owner belongs
// to whoever made it: a local variable, a member or a unique_ptr.
#pragma once

#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/EnumSet.h"
#include "platform/ui/core/Events.h"
#include "platform/ui/core/Persistent.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Kelm {

/// csDesigning: on a form in the designer. csAncestor: comes from the ancestor of an inherited form. csInline: an
/// embedded frame. csLoading: being read from a stored form. csDestroying: being freed.
enum TComponentStateFlag { csLoading, csDesigning, csAncestor, csInline, csDestroying };
using TComponentState = TEnumSet<TComponentStateFlag>;
TTypeInfo TypeInfoOf(TComponentState);

class TComponent;

/// A designer's ear on the form it designs, set on the form's root: it hears of what code changes through the
/// components themselves.
struct TDesignHook
{
    virtual ~TDesignHook() = default;
    /// Before a component takes a name that the class library allows: a designer refuses one that its unit cannot
    /// declare by raising EComponentError.
    virtual void CheckName(const TComponent& /*AComponent*/, const std::string& /*AName*/) {}
    /// Not for the first name that a new component is given.
    virtual void ComponentRenamed(TComponent& AComponent, const std::string& AOldName) = 0;
    /// An empty method name unbinds.
    virtual void EventBound(TComponent& AComponent, const std::string& AEvent, const std::string& AMethod) = 0;
    /// The root stands where the designer shows it, so what its form file says of a property that IsHeldBack names
    /// is kept by the designer, and the root's published property reads and writes that. Nothing, and false, where
    /// the designer keeps no such value.
    virtual std::optional<TValue> HeldValue(const TPropertyInfo& /*AProperty*/) const { return std::nullopt; }
    virtual bool Hold(const TPropertyInfo& /*AProperty*/, const TValue& /*AValue*/) { return false; }
    /// Around a change that a person or a tool makes (see TDesignChange); calls nest.
    virtual void ChangeBegins() {}
    virtual void ChangeEnds() {}
};

/// A change that a person or a tool makes to a form in a designer, from here to the end of the scope: the places
/// and sizes that it moves, of its own component or of others along with it, are the ones that a save writes anew.
/// Nothing where the component is on no form in a designer.
class TDesignChange
{
public:
    explicit TDesignChange(const TComponent& AComponent);
    ~TDesignChange();
    TDesignChange(const TDesignChange&) = delete;
    TDesignChange& operator=(const TDesignChange&) = delete;

private:
    TDesignHook* FHook;
};

/// The properties of a root that a designer shows elsewhere than its form file puts it: Left, Top and Visible.
bool IsHeldBack(std::string_view APropertyName);
/// The designer's hook where AObject is the root of a form in a designer, else null.
TDesignHook* DesignedRootHook(const TPersistent& AObject);

/// The method name that an event holds on a form in the designer, where no code runs.
struct TEventBinding
{
    std::string Event;
    std::string Method;
    /// As the stored form of an ancestor or of an embedded frame binds it: a method of that class.
    bool Inherited = false;
};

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
    /// Designing and Destroying, and the flags that a reader of stored forms sets.
    TComponentState ComponentState() const;
    /// csAncestor and csInline; csAncestor passes on to owned components as csDesigning does.
    void SetAncestor(bool AValue);
    void SetInline(bool AValue);
    virtual void SetLoading(bool AValue);
    /// Called by a reader of stored forms for each component it made or changed once the whole form has been read,
    /// its siblings and their references too, while csLoading still holds: for values that depend on others.
    virtual void Loaded() {}

    /// Whether a stored form nests the component under another one that does not own it: a control under its parent,
    /// a menu entry under its menu, an action under its list.
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    /// Raises EComponentError for a parent that cannot take the component.
    virtual void SetParentComponent(TComponent* AParent);
    /// The components that a stored form nests under this one, in their stored order. ARoot is the form that owns
    /// them; this one, under ARoot or an embedded frame, gives what it owns that has no parent.
    virtual void GetChildren(const std::function<void(TComponent&)>& AProc, const TComponent& ARoot) const;
    /// Moves a child to that place among those that GetChildren gives, as a stored form's "[1]" asks of an inherited
    /// form's own child among its ancestor's. Nothing for a component whose children keep no order.
    virtual void SetChildOrder(TComponent& /*AChild*/, int /*AOrder*/) {}

    /// Whether a stored form holds the property where it is not at its default: not where another component gives
    /// it, as an action gives the caption that a control shows of it.
    virtual bool StoresProperty(std::string_view /*AName*/) const { return true; }

    /// Where the designer shows a component without a place of its own: Left in the low 16 bits, Top in the high.
    std::int32_t DesignInfo = 0;
    /// DesignInfo's halves, read unsigned; each keeps the low 16 bits of what it is given.
    int DesignLeft() const { return static_cast<int>(static_cast<std::uint32_t>(DesignInfo) & 0xFFFFU); }
    int DesignTop() const { return static_cast<int>(static_cast<std::uint32_t>(DesignInfo) >> 16); }
    void SetDesignLeft(int AValue)
    {
        DesignInfo = static_cast<std::int32_t>((static_cast<std::uint32_t>(DesignInfo) & 0xFFFF0000U) |
                                               (static_cast<std::uint32_t>(AValue) & 0xFFFFU));
    }
    void SetDesignTop(int AValue)
    {
        DesignInfo = static_cast<std::int32_t>((static_cast<std::uint32_t>(DesignInfo) & 0x0000FFFFU) |
                                               (static_cast<std::uint32_t>(AValue) & 0xFFFFU) << 16);
    }

    /// At design time an event holds the name of a method of the form's class, in place of a handler.
    const std::vector<TEventBinding>& EventBindings() const { return FEventBindings; }
    /// Empty when the event is not bound.
    std::string EventMethod(std::string_view AEvent) const;
    /// An empty method name unbinds the event. The event is not checked: see SetMethodProp. AInherited: the binding
    /// comes from the stored form of an ancestor or an embedded frame.
    void SetEventMethod(std::string_view AEvent, const std::string& AMethod, bool AInherited = false);
    /// The hook of this component or of the nearest owner that has one; null without.
    TDesignHook* DesignHook() const;
    void SetDesignHook(TDesignHook* AHook) { FDesignHook = AHook; }

    /// Points to this component until it is freed, then to null; see TComponentRef.
    std::shared_ptr<TComponent* const> Lifeline() const;

    std::int64_t Tag = 0;
    /// Emitted once, when only the TComponent part is left. References to it still compare equal then.
    TSignal<> Freed;

protected:
    /// For SetParentComponent: AParent as the class that can take this component, or null for none. Another parent
    /// is refused: "<parent> cannot <ARole> <this>".
    template <class TParent>
    TParent* ParentOfClass(TComponent* AParent, std::string_view ARole = "be the parent of") const
    {
        auto* parent = dynamic_cast<TParent*>(AParent);
        if (AParent && !parent)
            RaiseWrongParent(*AParent, ARole);
        return parent;
    }
    [[noreturn]] void RaiseWrongParent(const TComponent& AParent, std::string_view ARole) const;
    /// For destructors that must be rid of the owned components while their own part is still whole.
    void DestroyComponents();
    void MarkDestroying();

private:
    std::string FName;
    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    /// The owned components that have a name, by their name in upper case: a large form is searched by name often.
    std::unordered_map<std::string, TComponent*> FNamed;
    std::vector<TEventBinding> FEventBindings;
    TDesignHook* FDesignHook = nullptr;
    mutable std::shared_ptr<TComponent*> FLifeline;
    bool FDesigning = false;
    bool FDestroying = false;
    bool FAncestor = false;
    bool FInline = false;
    bool FLoading = false;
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

    /// As a form's: the names of its unit's handlers, which a designed module holds.
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
};

} // namespace Kelm
