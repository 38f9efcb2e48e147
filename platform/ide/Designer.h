// The form designer behind a form editor: what the Object Inspector and the designer's own commands do. Main thread
// only. Component names are plain on this form and module-qualified ("DataModule1.ImageList1") in a linked one.
#pragma once

#include "platform/runtime/Interface.h"
#include "platform/ui/core/ClassInfo.h"

#include <functional>
#include <string>
#include <vector>

namespace Kelm {

class TComponent;
struct TEventSignature;

/// Takes one text after another, such as the names a designer lists.
using TGetStrProc = std::function<void(const std::string&)>;

struct IDesigner : virtual IInterface
{
    static constexpr TGuid Iid{"{93F3FCBC-968E-45A9-9641-609E8FB3AC60}"};

    /// The designed form, frame or data module.
    virtual TComponent* GetRoot() const = 0;
    /// The class group that the form's library belongs to.
    virtual TClassGroup GetActiveClassGroup() const = 0;
    /// The form has changed: marks it modified and redraws it.
    virtual void Modified() = 0;

    /// A component of this form or of a linked module by name; null when none has it.
    virtual TComponent* GetComponent(const std::string& AName) const = 0;
    virtual std::string GetComponentName(const TComponent& AComponent) const = 0;
    /// The names of the components that a property of that class may refer to: this form and the linked modules,
    /// sorted, each once.
    virtual void GetComponentNames(const TClassInfo& AClass, const TGetStrProc& AProc) const = 0;
    /// "Button1": the class name without its "T", and the lowest number that no component of the form has.
    virtual std::string UniqueName(const std::string& AClassName) const = 0;

    virtual void SelectComponent(TComponent* AComponent) = 0;
    virtual std::vector<TComponent*> GetSelections() const = 0;
    /// Deletes the selected components with what they own or hold. Not the root, nor inherited components.
    virtual void DeleteSelection(bool ADoAll) = 0;

    /// Whether the form class has a method of that name.
    virtual bool MethodExists(const std::string& AName) const = 0;
    /// Gives the method of that name, declaring it for the event type when it does not exist; returns its name, or
    /// empty for an empty name. A name that is no identifier is refused with an exception, and so is an existing
    /// method whose parameters or result do not fit the event type: bound, it would not compile.
    virtual std::string CreateMethod(const std::string& AName, const TEventSignature& ASignature) = 0;
};

} // namespace Kelm
