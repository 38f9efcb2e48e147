/*
 * Turns changes of the form into text edits of its unit. The edits are worked out from the
 * buffer's present text and the form class's name and applied at once, so that the next step reads
 * the text as changed. Saving first removes empty handlers, then adds units to the uses clause,
 * then asks about components and bindings that have no counterpart in the class. What the form
 * itself must change is handed back to the caller, not done here.
 */
#include "workbench/designer/UnitFollower.h"

#include "platform/pascal/UnitScanner.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "workbench/core/Texts.h"
#include "workbench/text/TextBuffer.h"

#include <algorithm>

namespace Kelm::Workbench {

namespace {

// Compares without regard to case, as Pascal does with identifiers.
bool NamesHave(const std::vector<std::string>& ANames, std::string_view AName)
{
    return std::ranges::any_of(ANames, [&](const auto& AOther) { return SameText(AOther, AName); });
}

} // namespace

TUnitFollower::TUnitFollower(TTextBuffer& AUnit, std::string AFormClass, bool AInherited)
    : FUnit(AUnit), FFormClass(std::move(AFormClass)), FInherited(AInherited)
{}

void TUnitFollower::Apply(const TTextEdits& AEdits)
{
    if (!AEdits.empty())
        FUnit.Apply(AEdits);
}

void TUnitFollower::ComponentAdded(const std::string& AName, const std::string& ATypeName)
{
    // Only the name is compared: a field that is already there stays as it is, even with another
    // type.
    if (!Pascal::HasField(FUnit.Bytes(), FFormClass, AName))
        Apply(Pascal::AddField(FUnit.Bytes(), FFormClass, AName, ATypeName));
}

void TUnitFollower::ComponentRenamed(const std::string& AOldName, const std::string& ANewName)
{
    Apply(Pascal::RenameField(FUnit.Bytes(), FFormClass, AOldName, ANewName));
}

void TUnitFollower::FormRenamed(const Pascal::TFormNames& AOld, const Pascal::TFormNames& ANew)
{
    Apply(Pascal::RenameForm(FUnit.Bytes(), AOld, ANew));
    // Later edits look the class up by this name; with the old one they would find no class in the
    // renamed unit.
    FFormClass = ANew.Class;
}

void TUnitFollower::ComponentDeleted(const std::string& AName)
{
    Apply(Pascal::RemoveField(FUnit.Bytes(), FFormClass, AName));
}

void TUnitFollower::MethodCreated(const std::string& AName, const std::string& ADeclaration,
                                  const std::string& AImplementation)
{
    Apply(Pascal::AddMethod(FUnit.Bytes(), FFormClass, {AName, ADeclaration, AImplementation, FInherited}));
}

bool TUnitFollower::MethodExists(const std::string& AName) const
{
    return Pascal::HasMethod(FUnit.Bytes(), FFormClass, AName);
}

bool TUnitFollower::MemberDeclared(const std::string& AName) const
{
    return Pascal::HasField(FUnit.Bytes(), FFormClass, AName) || MethodExists(AName);
}

std::vector<Pascal::TMethodSignature> TUnitFollower::MethodSignatures(const std::string& AName) const
{
    return Pascal::FindMethodSignatures(FUnit.Bytes(), FFormClass, AName);
}

std::vector<std::string> TUnitFollower::EmptyHandlers() const
{
    const Pascal::TUnitScanner scanner(FUnit.Bytes());
    const auto declaration = scanner.FindClass(FFormClass);
    std::vector<std::string> empty;
    // Only methods of the class's first section count as handlers; one declared in a later section
    // stays, even with an empty body.
    if (declaration && !declaration->Sections.empty())
        for (const auto& method : declaration->Sections.front().Methods)
            if (Pascal::IsEmptyMethod(FUnit.Bytes(), FFormClass, method.Name))
                empty.push_back(method.Name);
    return empty;
}

TSaveChanges TUnitFollower::PrepareSave(const TDesignedForm& AForm, const TAskUser& AAsk)
{
    TSaveChanges changes;
    // Kept to the end, as the steps below must know which methods went. If Button1Click is empty
    // and bound to Button1's OnClick, the method is removed, the binding goes to Unbind, its
    // event's unit is not added, and nothing is asked. Without the list, the last loop would find
    // the method missing and ask about it.
    auto empty = EmptyHandlers();
    // Has to come before the first removal: a handler dropped from the list here keeps its
    // declaration and body, and its bindings are treated like those of a handler with code.
    std::erase_if(empty, [&](const std::string& AName) { return NamesHave(AForm.NamedByText, AName); });
    for (const auto& name : empty)
        Apply(Pascal::RemoveMethod(FUnit.Bytes(), FFormClass, name));
    for (const auto& binding : AForm.Bindings)
        if (NamesHave(empty, binding.Method))
            changes.Unbind.push_back(binding);

    // An inherited component's class is the ancestor unit's concern; only the form's own fields need a unit here, and
    // a component that the class declares no field for is asked about below, whatever the answer.
    std::vector<std::string> units;
    for (const auto& component : AForm.Components)
        if (!component.Inherited && Pascal::HasField(FUnit.Bytes(), FFormClass, component.Name))
            units.push_back(component.UnitName);
    for (const auto& binding : AForm.Bindings)
        if (!binding.UnitName.empty() && !NamesHave(empty, binding.Method))
            units.push_back(binding.UnitName);
    Apply(Pascal::AddUses(FUnit.Bytes(), units));

    // Yes is only noted in Delete, for the caller to carry out; No keeps the component, and the
    // next save asks again if the field is still missing.
    for (const auto& component : AForm.Components)
        if (!component.Inherited && !Pascal::HasField(FUnit.Bytes(), FFormClass, component.Name) &&
            AAsk(TrFormat("The component %s has no field in the declaration of %s. Remove the component from the "
                          "form?",
                          "Die Komponente %s hat kein Feld in der Deklaration von %s. Die Komponente aus dem "
                          "Formular entfernen?",
                          component.Name, FFormClass)))
            changes.Delete.push_back(component.Name);
    // Asks once for each binding, not for each method: two events that name the same missing
    // method bring two questions.
    for (const auto& binding : AForm.Bindings)
        if (!NamesHave(empty, binding.Method) && !MethodExists(binding.Method) &&
            AAsk(TrFormat("%s of %s refers to the method %s, which %s does not have. Remove the reference?",
                          "%s von %s verweist auf die Methode %s, die %s nicht hat. Den Verweis entfernen?",
                          binding.Event, binding.Component, binding.Method, FFormClass)))
            changes.Unbind.push_back(binding);
    return changes;
}

void TUnitFollower::RemoveOrphanFields(
    const std::function<bool(const std::string& AName, const std::string& AType)>& AIsOrphan, const TAskUser& AAsk)
{
    // The names are gathered before anything is asked or removed, as each removal changes the text
    // that the scanner was made from.
    std::vector<std::string> orphans;
    {
        const Pascal::TUnitScanner scanner(FUnit.Bytes());
        const auto declaration = scanner.FindClass(FFormClass);
        // Nothing is asked when the class is not found or when its first section opens with a
        // visibility word.
        if (!declaration || declaration->Sections.empty() || !declaration->Sections.front().Visibility.empty())
            return;
        for (const auto& field : declaration->Sections.front().Fields)
            if (AIsOrphan(field.Name, field.TypeName))
                orphans.push_back(field.Name);
    }
    for (const auto& name : orphans)
        if (AAsk(TrFormat("The field %s.%s has no component in the form. Remove the declaration?",
                          "Das Feld %s.%s hat keine Komponente im Formular. Die Deklaration entfernen?", FFormClass,
                          name)))
            Apply(Pascal::RemoveField(FUnit.Bytes(), FFormClass, name));
}

} // namespace Kelm::Workbench
