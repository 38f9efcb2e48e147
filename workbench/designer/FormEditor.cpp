/*
 * Keeps one form loaded as live components in design state and carries out the designer's commands
 * on it. A document is read into a component tree, the root gets this editor as its design hook,
 * and saving turns the tree back into text. Creating and deleting run inside a design change, tell
 * the notifiers and end in Modified, which sets the flag and emits OnChanged. The notifiers also
 * answer for the unit's code, such as whether a method or a field exists. Selection and deletion
 * hold component references that become null when a component is destroyed, so they are tested
 * before use.
 */
#include "workbench/designer/FormEditor.h"

#include "platform/ide/IdeServices.h"
#include "platform/ide/Messages.h"
#include "platform/os/Files.h"
#include "platform/pascal/ReservedWords.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Identifier.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/Errors.h"
#include "platform/ui/core/EventTypes.h"
#include "platform/ui/core/FormStreaming.h"
#include "platform/ui/core/UnknownClasses.h"
#include "workbench/core/Texts.h"
#include "workbench/designer/NewComponentPlace.h"
#include "workbench/designer/ProjectForms.h"
#include "workbench/modules/IdeModule.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Workbench {
namespace {

/// A form that has no menu bar takes the first main menu put on it, as its menu bar.
void AdoptMainMenu(TComponent& AMade, TComponent& ARoot)
{
    auto* menu = dynamic_cast<TMainMenu*>(&AMade);
    if (auto* form = dynamic_cast<TForm*>(&ARoot); menu && form && !form->Menu())
        form->SetMenu(menu);
}

/// The class group of the library that the root's class comes from.
TClassGroup GroupOf(const TComponent& ARoot)
{
    // Climbs from the root's class through its ancestors and takes the first group that is not the
    // common one. A chain of common classes alone counts as cgVcl.
    for (const auto* info = &ARoot.ClassInfo(); info; info = info->Parent)
        if (info->Group != cgCommon)
            return info->Group;
    return cgVcl;
}

// The handle that callers outside the designer get for a component. It can outlive the component:
// the reference is null then, the type name is empty, and Select and Delete return false.
class TDesignComponent : public TInterfacedObject<IOTAComponent>
{
public:
    TDesignComponent(TFormEditor& AEditor, TComponent& AComponent) : FEditor(&AEditor), FComponent(&AComponent) {}

    std::string GetComponentType() const override { return FComponent ? FComponent->ClassName() : ""; }
    TComponent* GetComponentHandle() const override { return FComponent.Get(); }
    bool Select(bool AAddToSelection) override
    {
        if (!FComponent)
            return false;
        // Toggling a component that is already selected would take it out of the selection, so
        // that case changes nothing and returns true.
        if (AAddToSelection && !FEditor->IsSelected(*FComponent))
            FEditor->ToggleSelected(*FComponent);
        else if (!AAddToSelection)
            FEditor->SelectComponent(FComponent);
        return FEditor->IsSelected(*FComponent);
    }
    bool Delete() override
    {
        if (!FComponent || !FEditor->CanDelete(*FComponent))
            return false;
        // DeleteSelection works on the selection alone, so the component has to become the whole
        // selection first. Whether the reference went null afterwards tells if the component is
        // gone.
        FEditor->SelectComponent(FComponent);
        FEditor->DeleteSelection(true);
        return !FComponent;
    }

private:
    TRef<TFormEditor> FEditor;
    TComponentRef<TComponent> FComponent;
};

// Follows ownership down the tree, so the handlers bound inside embedded frames are gathered too.
// A method bound to several events is held once.
void CollectMethods(const TComponent& AComponent, std::set<std::string, TTextLess>& AMethods)
{
    for (const auto& binding : AComponent.EventBindings())
        AMethods.insert(binding.Method);
    for (const auto* owned : AComponent.Components())
        CollectMethods(*owned, AMethods);
}

/// The answer of the first notifier that knows the form's unit.
std::optional<bool> AskUnit(const TNotifierList<IOTAFormNotifier>& ANotifiers,
                            const std::function<std::optional<bool>(IOTAFormNotifier&)>& AQuestion)
{
    // Notify goes on through the list after an answer, so the test keeps later notifiers from
    // being asked. An empty result means that none knew, and the caller picks the default:
    // IsDeclaredInUnit takes false, CreateMethod takes a fit, MethodExists looks in FMethods.
    std::optional<bool> answer;
    ANotifiers.Notify([&](IOTAFormNotifier& ANotifier) {
        if (!answer)
            answer = AQuestion(ANotifier);
    });
    return answer;
}

/// A control that leaves its parent leaves no gap in its siblings' tab order, which the class library keeps unbroken.
void CloseTabOrderGap(const TControl& AControl)
{
    // Has to run while the control still has its parent and its own TabOrder. With siblings at 0,
    // 1, 2 and 3 and the one at 1 leaving, 2 and 3 become 1 and 2, and 0 stays.
    const auto* leaving = dynamic_cast<const TWinControl*>(&AControl);
    if (!leaving || !leaving->InTabOrder() || !AControl.Parent())
        return;
    for (auto* sibling : AControl.Parent()->Controls())
        if (auto* windowed = dynamic_cast<TWinControl*>(sibling);
            windowed && windowed != leaving && windowed->InTabOrder() && windowed->TabOrder > leaving->TabOrder)
            --windowed->TabOrder;
}

/// A component of a frame embedded in the form, or in a frame embedded there, by its own name.
TComponent* FindInFrames(const TComponent& AOwner, const std::string& AName)
{
    // A frame's own components are searched before the frames nested in it, and the first match
    // ends the search.
    for (auto* owned : AOwner.Components())
        if (owned->ComponentState().Has(csInline))
            if (auto* found = owned->FindComponent(AName); found || (found = FindInFrames(*owned, AName)))
                return found;
    return nullptr;
}

/// What goes with a deleted component: what it nests in the stored form, the deepest first.
void CollectNested(TComponent& AComponent, const TComponent& ARoot, const TStoredChildren& AChildren,
                   std::vector<TComponent*>& AOut)
{
    // An embedded frame is asked for its children with itself in the place of the root. As the
    // component is added after its children, a panel that holds an edit gives the edit, then the
    // panel.
    for (auto* child : AChildren.Of(AComponent, AComponent.ComponentState().Has(csInline) ? AComponent : ARoot))
        CollectNested(*child, ARoot, AChildren, AOut);
    AOut.push_back(&AComponent);
}

/// A kind of what a form names that nothing here knows, each reported with the form's path and the names.
struct TUnknownKind
{
    // Points to a member, so one table serves whichever form is being reported. The two places in
    // each text take the path and the names joined by commas.
    std::vector<std::string> TLoadedForm::*Names;
    TPatternFor<std::string, std::string> English;
    TPatternFor<std::string, std::string> German;
};

constexpr TUnknownKind UnknownKinds[] = {
    {&TLoadedForm::UnknownClasses,
     "%s: classes not installed here: %s. The designer shows their components as placeholders and keeps them as "
     "written",
     "%s: hier nicht installierte Klassen: %s. Der Designer zeigt ihre Komponenten als Platzhalter und behält sie, "
     "wie sie geschrieben sind"},
    {&TLoadedForm::MissingFromAncestors,
     "%s: no stored form at hand declares the inherited %s, whose ancestor's or frame's form file is missing or lacks "
     "them. The designer shows what this form's text holds of them and keeps it as written",
     "%s: kein vorhandenes gespeichertes Formular deklariert die geerbten %s; die Formulardatei ihres Vorfahren oder "
     "Frames fehlt oder enthält sie nicht. Der Designer zeigt, was der Text dieses Formulars von ihnen enthält, und "
     "behält es, wie es geschrieben ist"},
    {&TLoadedForm::DeclaredAgain,
     "%s: the text declares %s again, which an ancestor or an embedded frame declares already. The designer reads "
     "them as those and keeps them as written",
     "%s: der Text deklariert %s erneut, die ein Vorfahr oder ein eingebetteter Frame bereits deklariert. Der "
     "Designer liest sie als diese und behält sie, wie sie geschrieben sind"},
};

/// What the form holds that nothing here knows, kept as it is written, in the message view.
void ReportWhatIsUnknown(const TLoadedForm& AForm, const std::string& APath)
{
    // Without a message service the report is dropped and loading goes on.
    const auto messages = IdeService<IOTAMessageServices>();
    if (!messages)
        return;
    for (const auto& [names, english, german] : UnknownKinds)
        if (!(AForm.*names).empty())
            messages->AddTitleMessage(TrFormat(english, german, APath, Join(AForm.*names, ", ")));
    for (const auto& unknown : AForm.UnknownValues)
        messages->AddTitleMessage(TrFormat("%s: %s.%s = %s is a value that the designer does not know; the form keeps "
                                           "it as written",
                                           "%s: %s.%s = %s ist ein Wert, den der Designer nicht kennt; das Formular "
                                           "behält ihn, wie er geschrieben ist",
                                           APath, unknown.Component, unknown.Property, unknown.Value));
}

} // namespace

TFormEditor::TFormEditor(TIdeModule& AModule, const std::string& APath, TSourceFinder AFindSources)
    : TFormEditor(AModule, APath, ReadForm(TDiskFile(APath).Read()), std::move(AFindSources))
{}

TFormEditor::TFormEditor(TIdeModule& AModule, const std::string& APath, const TFormDocument& ADocument,
                         TSourceFinder AFindSources)
    : FModule(&AModule), FFindSources(std::move(AFindSources)), FFile(APath)
{
    {
        // The group is in force just for this block, while the form is loaded. It comes from the
        // path because there is no root yet whose class could tell it; later GetActiveClassGroup
        // asks the root.
        const TScopedClassGroup group(IsFmxFormFile(APath) ? cgFmx : cgVcl);
        FForm = LoadForm(ADocument, FFindSources(), true);
    }
    ReportWhatIsUnknown(*FForm, APath);
    // The hook is set after loading, so the components read from the document do not call back
    // into a half-built editor.
    Attach();
    if (const auto stored = TryReadFileBytes(APath))
        FFile.Accept(*stored);
}

TFormEditor::~TFormEditor()
{
    // The notifiers hear of the end while the form is still whole. The hook goes next, because
    // FForm is destroyed after this body and its components must not call an editor that is
    // already being torn down.
    FNotifiers.Notify(&IOTAFormNotifier::Destroyed);
    if (FForm && FForm->Root)
        FForm->Root->SetDesignHook(nullptr);
}

void TFormEditor::Attach()
{
    // Starts the list of known methods with those the form binds, so MethodExists has an answer
    // even when no notifier knows the unit.
    CollectMethods(Root(), FMethods);
    Root().SetDesignHook(this);
}

TFormDocument TFormEditor::Document() const
{
    return SaveForm(*FForm);
}

std::string TFormEditor::GetFormResource() const
{
    return WriteForm(Document());
}

std::string TFormEditor::GetComponentResource(const TComponent& AComponent) const
{
    return WriteForm({FForm->Format, SaveObject(*FForm, AComponent), FForm->Layout});
}

void TFormEditor::Write()
{
    // The text is made after this call, so what a notifier changes in the form here is still
    // saved. The flag is cleared after the write: if writing throws, the form stays modified.
    FNotifiers.Notify(&IOTAFormNotifier::BeforeSave);
    FFile.Write(GetFormResource());
    FModified = false;
    FNotifiers.Notify(&IOTAFormNotifier::AfterSave);
    OnChanged.Emit();
}

void TFormEditor::WriteAs(const std::string& APath)
{
    // Writes through a new file object and takes it over only once the write has succeeded. If it
    // throws, the editor keeps its former file and its modified flag.
    TDiskFile file(APath);
    file.Write(GetFormResource());
    FFile = std::move(file);
    FModified = false;
    OnChanged.Emit();
}

void TFormEditor::MarkModified()
{
    // Set before anyone is told, so a listener that asks for the state already sees the form as
    // modified.
    FModified = true;
    FNotifiers.Notify(&IOTAFormNotifier::Modified);
    OnChanged.Emit();
}

void TFormEditor::Modified()
{
    MarkModified();
}

TRef<IOTAModule> TFormEditor::GetModule() const
{
    return FModule;
}

void TFormEditor::Show()
{
    if (FModule)
        FModule->Show();
    OnShowRequested.Emit();
}

TRef<IOTAComponent> TFormEditor::Wrap(TComponent* AComponent) const
{
    // Each call makes a new wrapper, so two results for one component are different objects;
    // compare their component handles instead.
    if (!AComponent)
        return nullptr;
    return MakeRef<TDesignComponent>(const_cast<TFormEditor&>(*this), *AComponent);
}

TRef<IOTAComponent> TFormEditor::GetRootComponent() const
{
    return Wrap(FForm->Root.get());
}

TRef<IOTAComponent> TFormEditor::FindComponent(const std::string& AName) const
{
    // A dotted name is resolved as a reference path. A plain one is looked for among the form's
    // own components first, so these win over a component of the same name in an embedded frame.
    if (AName.find('.') != AName.npos)
        return Wrap(FindReference(Root(), AName));
    auto* found = Root().FindComponent(AName);
    return Wrap(found ? found : FindInFrames(Root(), AName));
}

TRef<IOTAComponent> TFormEditor::GetSelComponent(int AIndex) const
{
    // The index counts living components. With three selected and the second destroyed since,
    // index 1 gives the third and index 2 gives null, as does a negative index.
    const auto selection = GetSelections();
    return AIndex >= 0 && AIndex < std::ssize(selection) ? Wrap(selection[static_cast<std::size_t>(AIndex)]) : nullptr;
}

std::vector<TComponent*> TFormEditor::GetSelections() const
{
    std::vector<TComponent*> selection;
    for (const auto& component : FSelection)
        if (component)
            selection.push_back(component);
    return selection;
}

bool TFormEditor::IsSelected(const TComponent& AComponent) const
{
    return std::ranges::any_of(FSelection, [&](const auto& ASelected) { return ASelected.Get() == &AComponent; });
}

TRef<IOTAComponent> TFormEditor::CreateComponent(const TRef<IOTAComponent>& AContainer, const std::string& ATypeName,
                                                 int AX, int AY, int AWidth, int AHeight)
{
    // The class name is looked up in the group of the form's library, which is in force only
    // inside this lambda.
    const auto* info = [&] {
        const TScopedClassGroup group(GetActiveClassGroup());
        return FindClass(ATypeName);
    }();
    // A registered class that has no way to create an instance is refused like an unknown one,
    // before a change is opened.
    if (!info || !info->Create)
        throw EComponentError(fmt::format("Class {} not found", ATypeName));
    auto* container = AContainer ? AContainer->GetComponentHandle() : nullptr;
    // Opened before the component is made and held until the return, so making, naming, parenting
    // and placing fall into one change.
    const TDesignChange change(Root());
    // The pointer owns the component until release below. If naming, parenting or placing throws,
    // the half-made component is destroyed and does not stay behind in the form.
    std::unique_ptr<TComponent> made(info->Create(&Root()));
    // As the class library makes it, not as a form built in code starts it.
    StartFromDefaults(*made);
    made->SetName(UniqueName(made->ClassName()));
    if (made->HasParent()) {
        try {
            // Without a container the root becomes the parent. A refusal by the root is swallowed
            // and the component stays without a parent; a refusal by a container that the caller
            // chose goes back to the caller.
            made->SetParentComponent(container ? container : &Root());
        } catch (const EComponentError&) {
            // A menu entry or an action made on the form waits for its menu or list.
            if (container && container != &Root())
                throw;
        }
    }
    PlaceNew(*made, Root(), {AX, AY}, {AWidth, AHeight});
    AdoptMainMenu(*made, Root());
    auto& component = *made.release();
    // The notifiers learn of the component before it is selected, as selecting emits OnChanged and
    // its listeners may ask about it.
    FNotifiers.Notify([&](IOTAFormNotifier& ANotifier) { ANotifier.ComponentAdded(component); });
    SelectComponent(&component);
    Modified();
    return Wrap(&component);
}

TClassGroup TFormEditor::GetActiveClassGroup() const
{
    return GroupOf(Root());
}

TComponent* TFormEditor::GetComponent(const std::string& AName) const
{
    // Another module's component is one of an embedded frame: only those are linked here.
    return SameText(AName, Root().Name()) ? &Root() : FindReference(Root(), AName);
}

std::string TFormEditor::GetComponentName(const TComponent& AComponent) const
{
    return ReferenceName(AComponent, Root());
}

void TFormEditor::GetComponentNames(const TClassInfo& AClass, const TGetStrProc& AProc) const
{
    // The names are gathered first, sorted and without duplicates. AProc runs after the walk is
    // over, so it does not disturb a loop over the components.
    std::set<std::string, TTextLess> names;
    const auto visit = [&](const TComponent& AComponent) {
        if (!AComponent.Name().empty() && AComponent.ClassInfo().InheritsFrom(AClass.Name))
            names.insert(GetComponentName(AComponent));
    };
    visit(Root());
    for (const auto* owned : Root().Components()) {
        visit(*owned);
        if (owned->ComponentState().Has(csInline))
            for (const auto* inner : owned->Components())
                visit(*inner);
    }
    for (const auto& name : names)
        AProc(name);
}

std::string TFormEditor::UniqueName(const std::string& AClassName) const
{
    // For TButton the base is Button and counting starts at 1. If the form holds Button1 and the
    // unit declares Button2, the result is Button3. The root's own name is passed over as well.
    const std::string base(BareClassName(AClassName));
    for (int number = 1;; ++number) {
        auto name = base + std::to_string(number);
        if (!Root().FindComponent(name) && !SameText(name, Root().Name()) && !IsDeclaredInUnit(name))
            return name;
    }
}

bool TFormEditor::IsDeclaredInUnit(const std::string& AName) const
{
    return AskUnit(FNotifiers, [&](IOTAFormNotifier& ANotifier) { return ANotifier.MemberDeclared(AName); })
        .value_or(false);
}

void TFormEditor::SelectComponent(TComponent* AComponent)
{
    // Null clears the selection, and that too is announced. The pages are turned before OnChanged,
    // so listeners find the component already in sight.
    FSelection.clear();
    if (AComponent) {
        FSelection.emplace_back(AComponent);
        BringForward(*AComponent);
    }
    OnChanged.Emit();
}

void TFormEditor::ToggleSelected(TComponent& AComponent)
{
    if (IsSelected(AComponent))
        std::erase_if(FSelection, [&](const auto& ASelected) { return ASelected.Get() == &AComponent; });
    else
        FSelection.emplace_back(&AComponent);
    BringForward(AComponent);
    OnChanged.Emit();
}

// A control on a page behind another one comes into sight with its pages.
void TFormEditor::BringForward(TComponent& AComponent)
{
    // Goes up through all parents, so a control on nested page controls gets its page activated on
    // each level. A page that is already active is left alone.
    for (auto* control = dynamic_cast<TControl*>(&AComponent); control; control = control->Parent())
        if (auto* page = dynamic_cast<TTabSheet*>(control);
            page && page->PageControl() && page->PageControl()->ActivePage() != page)
            page->PageControl()->SetActivePage(page);
}

bool TFormEditor::CanDelete(const TComponent& AComponent) const
{
    // Fixed are the root, what an ancestor brings in, and what belongs to an embedded frame. The
    // frame itself can go, since the test looks at the owner and not at the component.
    if (&AComponent == &Root() || AComponent.ComponentState().Has(csAncestor))
        return false;
    return !AComponent.Owner() || !AComponent.Owner()->ComponentState().Has(csInline);
}

void TFormEditor::DeleteSelection(bool ADoAll)
{
    auto selection = GetSelections();
    // Without ADoAll just the component selected first is deleted.
    if (!ADoAll && selection.size() > 1)
        selection.resize(1);
    // Held by reference, because deleting one may destroy another: with a panel and its button
    // selected, the button goes with the panel and its entry is null when its turn comes.
    std::vector<TComponentRef<TComponent>> doomed;
    for (auto* component : selection)
        if (CanDelete(*component))
            doomed.emplace_back(component);
    // When nothing may be deleted, the selection stays and the form is not marked as modified.
    if (doomed.empty())
        return;
    FSelection.clear();
    const TDesignChange change(Root());
    for (const auto& component : doomed)
        if (component)
            Delete(*component);
    Modified();
}

void TFormEditor::Delete(TComponent& AComponent)
{
    std::vector<TComponent*> nested;
    CollectNested(AComponent, Root(), TStoredChildren(Root()), nested);
    std::vector<TComponentRef<TComponent>> going(nested.begin(), nested.end());
    // All components are announced before the first one is destroyed, so a notifier still sees the
    // whole group. The references are tested again in the next loop, in case one went in between.
    for (const auto& component : going)
        if (component)
            FNotifiers.Notify([&](IOTAFormNotifier& ANotifier) { ANotifier.ComponentDeleting(*component); });
    std::vector<std::string> names;
    for (const auto& component : going)
        if (auto* alive = component.Get()) {
            // The order matters: the name, the residue entry and the tab order are read from the
            // living component, so they come before the delete. Children go before their parents,
            // as CollectNested lists them.
            names.push_back(ReferenceName(*alive, Root()));
            FForm->Residue.Forget(*alive);
            if (const auto* control = dynamic_cast<const TControl*>(alive))
                CloseTabOrderGap(*control);
            delete alive;
        }
    ForgetReferencesTo(names);
}

void TFormEditor::ForgetReferencesTo(const std::vector<std::string>& ANames)
{
    // The live references went with the components; what is kept as text of the others names them still.
    for (const auto& name : ANames) {
        // Kept text lives in two places, the form's residue and the placeholders of unknown
        // classes, and both have to drop the name.
        FForm->Residue.ForgetReferencesTo(name);
        for (auto* component : Root().Components())
            if (auto* unknown = AsUnknown(*component))
                unknown->ForgetReferencesTo(name);
    }
}

bool TFormEditor::MethodExists(const std::string& AName) const
{
    // The unit's answer wins, even when it is no: a handler removed from the code counts as
    // missing although FMethods still holds its name.
    const auto known = AskUnit(FNotifiers, [&](IOTAFormNotifier& ANotifier) { return ANotifier.MethodExists(AName); });
    return known ? *known : FMethods.contains(AName);
}

std::string TFormEditor::CreateMethod(const std::string& AName, const TEventSignature& ASignature)
{
    // An empty name stands for no handler and comes back empty, without a check or a notification.
    if (AName.empty())
        return {};
    if (!IsIdentifier(AName) || Pascal::IsReservedWord(AName))
        throw TrError<EComponentError>("'%s' is not a valid method name", "'%s' ist kein gültiger Methodenname", AName);
    // A new name is recorded and announced with its event type. A known one is shared, as when two
    // buttons use one handler, provided that its declaration fits; if no notifier can tell, it
    // passes.
    if (!MethodExists(AName)) {
        FMethods.insert(AName);
        FNotifiers.Notify([&](IOTAFormNotifier& ANotifier) { ANotifier.MethodCreated(AName, ASignature.Name); });
    } else if (!AskUnit(FNotifiers, [&](IOTAFormNotifier& ANotifier) {
                    return ANotifier.MethodFits(AName, ASignature);
                }).value_or(true)) {
        throw EComponentError(fmt::format("The method {} does not fit the event type {}, which needs {} - choose "
                                          "another handler name, or declare the method that way",
                                          AName, ASignature.Name, MethodHeading(ASignature, AName)));
    }
    return AName;
}

TRef<IDesigner> TFormEditor::GetFormDesigner() const
{
    return const_cast<TFormEditor*>(this);
}

// The unit declares a field of that name, which a reserved word cannot be.
void TFormEditor::CheckName(const TComponent& AComponent, const std::string& AName)
{
    // Refuses by throwing while the component still has its old name, which the comparisons below
    // rely on.
    if (Pascal::IsReservedWord(AName))
        throw EComponentError(fmt::format("'{}' is not a valid component name", AName));
    // The ancestor's or the frame's own form names it, and a new name would make a second component of it.
    if (AComponent.ComponentState().Has(csAncestor) && !SameText(AName, AComponent.Name()))
        throw EComponentError(
            fmt::format("\"{}\" ({}) is introduced in an ancestor form or an embedded frame - rename it there",
                        AComponent.Name(), AComponent.ClassName()));
    // The form and its components share one name space: the designer and stored references find either by name.
    const bool taken = &AComponent == &Root() ? Root().FindComponent(AName) != nullptr : SameText(AName, Root().Name());
    // Both directions count: a form cannot take the name Button1 while it has a Button1, and a
    // button cannot take the name of its form.
    if (taken)
        throw EComponentError(fmt::format("A component named {} already exists", AName));
    // The unit would declare the name twice, or keep a field of another type for the component.
    if (&AComponent != &Root() && !SameText(AName, AComponent.Name()) && IsDeclaredInUnit(AName))
        throw EComponentError(
            fmt::format("The form class {} already declares {} - choose another name", Root().ClassInfo().Name, AName));
}

void TFormEditor::ComponentRenamed(TComponent& AComponent, const std::string& AOldName)
{
    const bool isRoot = &AComponent == &Root();
    // Taken before the class is renamed below, as the old class name cannot be read afterwards.
    // When Form1 becomes MainForm, this holds TForm1 and Form1, and OnFormRenamed later gets
    // TMainForm and MainForm beside them.
    const Pascal::TFormNames old{Root().ClassInfo().Name, AOldName};
    // A form's class is always named after it, as the unit and the project name both.
    if (isRoot)
        FForm->Classes.Rename(Root().ClassInfo(), "T" + Root().Name());
    // Comes after the class got its new name and before the sources are fetched again, so the
    // notifiers see both new names and can bring the unit in line first.
    FNotifiers.Notify(
        [&](IOTAFormNotifier& ANotifier) { ANotifier.ComponentRenamed(AComponent, AOldName, AComponent.Name()); });
    if (isRoot) {
        // The unit declares the class under its new name now; the ancestor is found through it.
        if (FFindSources)
            FForm->Sources = FFindSources();
        OnFormRenamed.Emit(old, {Root().ClassInfo().Name, Root().Name()});
    }
    OnChanged.Emit();
}

void TFormEditor::EventBound(TComponent& AComponent, const std::string& AEvent, const std::string& AMethod)
{
    // An empty method means that the event was unbound; there is nothing to record then, but the
    // notifiers are still told.
    if (!AMethod.empty())
        FMethods.insert(AMethod);
    FNotifiers.Notify([&](IOTAFormNotifier& ANotifier) { ANotifier.EventBound(AComponent, AEvent, AMethod); });
}

std::string_view BareClassName(std::string_view AClassName)
{
    // TButton gives Button, while a lone T and a name that starts with another letter stay whole.
    // The result points into the argument's text, so a caller that keeps it has to copy it, as
    // UniqueName does.
    return AClassName.size() > 1 && UpperCase(AClassName.front()) == 'T' ? AClassName.substr(1) : AClassName;
}

} // namespace Kelm::Workbench
