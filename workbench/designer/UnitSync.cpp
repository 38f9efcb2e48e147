#include "workbench/designer/UnitSync.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/EventTypes.h"
#include "workbench/designer/FormEditor.h"

#include <algorithm>

namespace Kelm::Workbench {

namespace {

bool AskPerson(const std::string& AQuestion)
{
    return MessageDlg(AQuestion, mtConfirmation, {mbYes, mbNo}) == mrYes;
}

bool IsInheritedForm(const TFormEditor& AForm)
{
    return AForm.Document().Root.Kind == okInherited;
}

/// What a person sees of the component in the unit: an ancestor's or a frame's parts have their fields elsewhere.
bool HasFieldHere(const TComponent& AComponent)
{
    const auto state = AComponent.ComponentState();
    return !AComponent.Name().empty() && !state.Has(csAncestor);
}

/// A type as the compiler matches it here: "System.TObject" is "TObject", whichever unit the handler names it by, and
/// "WideChar" is "Char", which has stood for it since strings are Unicode.
std::string_view BareTypeName(std::string_view AType)
{
    static constexpr std::pair<std::string_view, std::string_view> aliases[] = {
        {"WideChar", "Char"}, {"PWideChar", "PChar"}, {"UnicodeString", "string"}};
    const auto point = AType.rfind('.');
    const auto bare = point == AType.npos ? AType : AType.substr(point + 1);
    const auto alias = std::ranges::find_if(aliases, [&](const auto& AAlias) { return SameText(AAlias.first, bare); });
    return alias == std::end(aliases) ? bare : alias->second;
}

std::string_view ModifierOf(TParamFlags AFlags)
{
    return AFlags.Has(pfVar) ? "var" : AFlags.Has(pfConst) ? "const" : AFlags.Has(pfOut) ? "out" : "";
}

bool SameParameter(const Pascal::TParameter& AHas, const TEventParam& ANeeds)
{
    return AHas.Modifier == ModifierOf(ANeeds.Flags) &&
           SameText(BareTypeName(AHas.TypeName), BareTypeName(ANeeds.TypeName));
}

bool Fits(const Pascal::TMethodSignature& AMethod, const TEventSignature& AEvent)
{
    return std::ranges::equal(AMethod.Params, AEvent.Params, SameParameter) &&
           SameText(BareTypeName(AMethod.ResultType), BareTypeName(AEvent.ResultType));
}

} // namespace

TUnitSync::TUnitSync(TTextBuffer& AUnit, TFormEditor& AForm)
    : FForm(&AForm), FFollower(AUnit, AForm.Root().ClassInfo().Name, IsInheritedForm(AForm))
{}

std::string TUnitSync::FormClass() const
{
    return FForm ? FForm->Root().ClassInfo().Name : std::string();
}

void TUnitSync::ComponentAdded(TComponent& AComponent)
{
    if (HasFieldHere(AComponent))
        FFollower.ComponentAdded(AComponent.Name(), AComponent.ClassInfo().Name);
}

void TUnitSync::ComponentRenamed(TComponent& AComponent, const std::string& AOldName, const std::string& ANewName)
{
    if (!FForm)
        return;
    if (&AComponent == &FForm->Root())
        FFollower.FormRenamed({FFollower.FormClass(), AOldName}, {FormClass(), ANewName});
    else
        FFollower.ComponentRenamed(AOldName, ANewName);
}

void TUnitSync::ComponentDeleting(TComponent& AComponent)
{
    if (HasFieldHere(AComponent))
        FFollower.ComponentDeleted(AComponent.Name());
}

void TUnitSync::MethodCreated(const std::string& AMethodName, const std::string& AEventTypeName)
{
    if (const auto* signature = FindEventSignature(AEventTypeName))
        FFollower.MethodCreated(AMethodName, MethodHeading(*signature, AMethodName),
                                MethodHeading(*signature, FormClass() + "." + AMethodName));
}

std::optional<bool> TUnitSync::MethodExists(const std::string& AMethodName)
{
    return FFollower.MethodExists(AMethodName);
}

std::optional<bool> TUnitSync::MemberDeclared(const std::string& AName)
{
    return FFollower.MemberDeclared(AName);
}

std::optional<bool> TUnitSync::MethodFits(const std::string& AMethodName, const TEventSignature& ASignature)
{
    const auto overloads = FFollower.MethodSignatures(AMethodName);
    if (overloads.empty())
        return std::nullopt;
    return std::ranges::any_of(overloads, [&](const auto& AMethod) { return Fits(AMethod, ASignature); });
}

TDesignedForm DescribeDesignedForm(const TFormEditor& AForm)
{
    TDesignedForm form;
    // Only what this form binds names methods of its class; an ancestor's or a frame's own bindings name theirs. The
    // form binds the events of a frame's components too.
    const std::function<void(const TComponent&)> describe = [&](const TComponent& AComponent) {
        for (const auto& binding : AComponent.EventBindings()) {
            if (binding.Method.empty() || binding.Inherited)
                continue;
            // The handler's parameter types come from the unit that declares the event's type.
            const auto* property = AComponent.ClassInfo().FindProperty(binding.Event);
            const auto* signature = property ? FindEventSignature(property->Type.Name) : nullptr;
            form.Bindings.push_back({AForm.GetComponentName(AComponent), binding.Event, binding.Method,
                                     signature ? signature->UnitName : std::string()});
        }
        if (AComponent.ComponentState().Has(csInline))
            for (const auto* part : AComponent.Components())
                describe(*part);
    };
    describe(AForm.Root());
    for (auto* component : AForm.Root().Components()) {
        const auto& info = component->ClassInfo();
        // A component without a name has no field, in the class library too.
        if (!component->Name().empty())
            form.Components.push_back({component->Name(), info.Name, info.UnitName, !HasFieldHere(*component)});
        describe(*component);
    }
    form.NamedByText = AForm.Residue().KeptIdentifiers();
    return form;
}

void TUnitSync::PrepareSave()
{
    if (!FForm)
        return;
    const auto changes = FFollower.PrepareSave(DescribeDesignedForm(*FForm), AskPerson);
    for (const auto& binding : changes.Unbind)
        if (auto* component = FForm->GetComponent(binding.Component))
            component->SetEventMethod(binding.Event, "");
    for (const auto& name : changes.Delete)
        if (const auto component = FForm->FindComponent(name))
            component->Delete();
}

void TUnitSync::MendOrphanFields()
{
    if (!FForm)
        return;
    const auto& root = FForm->Root();
    FFollower.RemoveOrphanFields(
        [&](const std::string& AName, const std::string& AType) {
            // Only a field of a component class is one that the form must hold.
            const auto* type = FindClass(AType);
            return type && type->InheritsFrom("TComponent") && !root.FindComponent(AName);
        },
        AskPerson);
}

} // namespace Kelm::Workbench
