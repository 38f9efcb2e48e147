// The designed form of a module: one of its file editors, found with `Supports<IOTAFormEditor>(editor)`. While the
// form shows as text, its module has no form editor. Main thread only.
#pragma once

#include "platform/ide/Designer.h"
#include "platform/ide/Editor.h"
#include "platform/ide/Notifier.h"

#include <optional>
#include <vector>

namespace Kelm {

class TComponent;

struct IOTAComponent : virtual IInterface
{
    /// The name of the component's class.
    virtual std::string GetComponentType() const = 0;
    /// The live object, owned by the designer; null once it has been deleted.
    virtual TComponent* GetComponentHandle() const = 0;
    /// False for a component that is no longer on the form.
    virtual bool Select(bool AAddToSelection) = 0;
    /// Deletes the component with what it owns or holds; false when the designer refuses (the root, an inherited one).
    virtual bool Delete() { return false; }
};

/// Hears what happens to the designed form, so that the unit can follow: a field for each component, a method for
/// each bound event. Calls come after the change; the form editor ignores what the notifier throws.
struct IOTAFormNotifier : virtual IOTANotifier
{
    /// A component was created on the form, by a person or a tool; its name is final.
    virtual void ComponentAdded(TComponent& /*AComponent*/) {}
    virtual void ComponentRenamed(TComponent& /*AComponent*/, const std::string& /*AOldName*/,
                                  const std::string& /*ANewName*/)
    {}
    /// Before the component is freed; it is still whole then.
    virtual void ComponentDeleting(TComponent& /*AComponent*/) {}
    /// The designer made a method of the form class for an event (see IDesigner::CreateMethod).
    virtual void MethodCreated(const std::string& /*AMethodName*/, const std::string& /*AEventTypeName*/) {}
    /// An event was bound to a method, or unbound with an empty method name.
    virtual void EventBound(TComponent& /*AComponent*/, const std::string& /*AEvent*/, const std::string& /*AMethod*/)
    {}
    /// Whether the form class declares the method; nothing when the notifier does not know the unit.
    virtual std::optional<bool> MethodExists(const std::string& /*AMethodName*/) { return std::nullopt; }
    /// Whether the form class declares a field or a method of that name; nothing when the notifier does not know the
    /// unit.
    virtual std::optional<bool> MemberDeclared(const std::string& /*AName*/) { return std::nullopt; }
    /// Whether the form class's method takes the parameters of the event type and gives its result; nothing when the
    /// notifier does not know the unit or the method.
    virtual std::optional<bool> MethodFits(const std::string& /*AMethodName*/, const TEventSignature& /*ASignature*/)
    {
        return std::nullopt;
    }
};

struct IOTAFormEditor : virtual IOTAEditor
{
    static constexpr TGuid Iid{"{F17A7BD2-E07D-11D1-AB0B-00C04FB16FB3}"};

    virtual TRef<IOTAComponent> GetRootComponent() const = 0;
    /// Searches the components that the root owns, not the root itself, then those of the frames embedded in the form
    /// ("Edit1"), which a name such as "Frame1.Edit1" reaches directly.
    virtual TRef<IOTAComponent> FindComponent(const std::string& AName) const = 0;
    virtual int GetSelCount() const = 0;
    virtual TRef<IOTAComponent> GetSelComponent(int AIndex) const = 0;
    /// Makes a component of a class of the active class group, named as the designer names new ones ("Button1"),
    /// owned by the root. AContainer is its parent, or null for the form; a size of 0 takes the class's own. A place
    /// and size of all 0 leave the place to the designer, which keeps new components from covering each other.
    /// Raises EComponentError when the class is unknown or the container cannot take it.
    virtual TRef<IOTAComponent> CreateComponent(const TRef<IOTAComponent>& /*AContainer*/,
                                                const std::string& /*ATypeName*/, int /*AX*/, int /*AY*/,
                                                int /*AWidth*/, int /*AHeight*/)
    {
        return nullptr;
    }
    virtual int AddNotifier(TRef<IOTAFormNotifier> /*ANotifier*/) { return -1; }
    virtual void RemoveNotifier(int /*AIndex*/) {}
};

/// Offered by form editors.
struct INTAFormEditor : virtual IInterface
{
    /// The form as it would be saved: form text, or the binary form that begins with "TPF0".
    virtual std::string GetFormResource() const = 0;
    /// The object of the root or of a component that it owns as GetFormResource holds it, in the same format but
    /// without the objects inside it: what a tool shows of one component without writing a large form whole.
    virtual std::string GetComponentResource(const TComponent& AComponent) const = 0;
    /// The designer of the form; empty while none works on it.
    virtual TRef<IDesigner> GetFormDesigner() const { return nullptr; }
};

} // namespace Kelm
