// Keeps the unit of a designed form in step with the form, in the unit's editor buffer: each change is an undo step
// of its own. A component has a field, a handler a declaration and a body; before the form is saved, empty handlers
// go with their bindings, the units that declare its own components' classes join the interface's uses clause, and what
// the unit and the form disagree on is asked. Main thread only.
#pragma once

#include "platform/pascal/MethodSignature.h"
#include "platform/pascal/UnitEdits.h"

#include <functional>
#include <string>
#include <vector>

namespace Kelm::Workbench {

class TTextBuffer;

struct TDesignedComponent
{
    std::string Name;
    std::string TypeName;
    /// The unit that declares the class, "Vcl.StdCtrls".
    std::string UnitName;
    /// From an ancestor form, whose unit declares its field.
    bool Inherited = false;
};

struct TBoundEvent
{
    std::string Component;
    std::string Event;
    std::string Method;
    /// The unit that declares the event's type, which the handler's parameter types need while it stays.
    std::string UnitName;

    bool operator==(const TBoundEvent&) const = default;
};

/// What the form holds when it is saved.
struct TDesignedForm
{
    std::vector<TDesignedComponent> Components;
    std::vector<TBoundEvent> Bindings;
    /// What the form's text gives as values where nothing here reads the property, such as the events of a component
    /// of a class that is not installed: a handler that one of them names stays, as nothing here can unbind it.
    std::vector<std::string> NamedByText;
};

/// What the designer must change in the form before it writes it.
struct TSaveChanges
{
    std::vector<TBoundEvent> Unbind;
    std::vector<std::string> Delete;
};

/// Asks a person; true for Yes.
using TAskUser = std::function<bool(const std::string& AQuestion)>;

class TUnitFollower
{
public:
    /// AInherited: the form inherits another form of the project, so new handlers call the ancestor's.
    TUnitFollower(TTextBuffer& AUnit, std::string AFormClass, bool AInherited);

    void ComponentAdded(const std::string& AName, const std::string& ATypeName);
    void ComponentRenamed(const std::string& AOldName, const std::string& ANewName);
    /// The form itself was renamed, and its class with it.
    void FormRenamed(const Pascal::TFormNames& AOld, const Pascal::TFormNames& ANew);
    void ComponentDeleted(const std::string& AName);
    /// ADeclaration without class and `;` ("procedure Button1Click(Sender: TObject)"), AImplementation with the
    /// class. Nothing when the method exists.
    void MethodCreated(const std::string& AName, const std::string& ADeclaration, const std::string& AImplementation);
    bool MethodExists(const std::string& AName) const;
    /// Whether the form class declares a field or a method of that name, as the unit reads now.
    bool MemberDeclared(const std::string& AName) const;
    const std::string& FormClass() const { return FFormClass; }
    /// What each overload of the method takes and gives as the unit declares it; empty when the class has no such
    /// method.
    std::vector<Pascal::TMethodSignature> MethodSignatures(const std::string& AName) const;

    TSaveChanges PrepareSave(const TDesignedForm& AForm, const TAskUser& AAsk);
    /// Asks, for each field of the class's first section that AIsOrphan says has no component in the form, whether
    /// to remove its declaration, and removes it where the answer is Yes. A unit saved before its form and never the
    /// form after it declares such a field.
    void RemoveOrphanFields(const std::function<bool(const std::string& AName, const std::string& AType)>& AIsOrphan,
                            const TAskUser& AAsk);

private:
    void Apply(const TTextEdits& AEdits);
    std::vector<std::string> EmptyHandlers() const;

    TTextBuffer& FUnit;
    std::string FFormClass;
    bool FInherited;
};

} // namespace Kelm::Workbench
