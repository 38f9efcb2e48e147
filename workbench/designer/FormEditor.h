// The designed form of a unit: its live components in design state, what is selected, and the file it is stored
// in. It is the module's form editor and the form's designer at once. No widgets of its own; the Design tab shows
// the root. Main thread only.
//
// Notifiers (IOTAFormNotifier) hear of every component that is added, renamed or deleted and of every event that is
// bound, whoever did it: the designer's commands, the Design tab or a tool writing a component's Name.
#pragma once

#include "platform/ide/Designer.h"
#include "platform/ide/FormEditor.h"
#include "platform/pascal/UnitEdits.h"
#include "platform/ui/core/Component.h"
#include "platform/ui/core/FormStreaming.h"
#include "workbench/core/NotifierList.h"
#include "workbench/modules/DiskFile.h"

#include <set>

namespace Kelm::Workbench {

class TIdeModule;

/// Where a form finds the classes of its project: asked when the form is read, and again when it is renamed, since
/// its unit then declares its class under another name. Other forms keep what they found, so that one that embeds a
/// renamed frame is still written as it was read.
using TSourceFinder = std::function<TFormSources()>;

class TFormEditor : public TInterfacedObject<IOTAFormEditor, INTAFormEditor, IDesigner>, private TDesignHook
{
public:
    /// Reads the form file; throws when it cannot be read or does not read as a form.
    TFormEditor(TIdeModule& AModule, const std::string& APath, TSourceFinder AFindSources);
    /// From a stored form that is not yet on disk in this form, as after editing the form's text.
    TFormEditor(TIdeModule& AModule, const std::string& APath, const TFormDocument& ADocument,
                TSourceFinder AFindSources);
    ~TFormEditor() override;

    const TDiskFile& File() const { return FFile; }
    TComponent& Root() const { return *FForm->Root; }
    TFormFormat Format() const { return FForm->Format; }
    const TFormTextLayout& Layout() const { return FForm->Layout; }
    /// What the form keeps of its text where nothing here reads the property (a placeholder's events among it).
    const TFormResidue& Residue() const { return FForm->Residue; }
    /// The form as it would be saved, in its format.
    TFormDocument Document() const;
    void Write();
    void WriteAs(const std::string& APath);
    /// The module is gone, and with it the sources it found.
    void LeaveModule()
    {
        FModule = nullptr;
        FFindSources = nullptr;
    }
    TIdeModule* Module() const { return FModule; }
    bool IsSelected(const TComponent& AComponent) const;
    /// The Design tab is in front, which makes this the module's current editor.
    bool DesignShowing() const { return FDesignShowing; }
    void SetDesignShowing(bool AValue) { FDesignShowing = AValue; }

    /// The selection, a component or the form changed.
    TSignal<> OnChanged;
    /// The Design tab should come to the front.
    TSignal<> OnShowRequested;
    /// The root was renamed, and its class with it; the notifiers have heard of it.
    TSignal<const Pascal::TFormNames&, const Pascal::TFormNames&> OnFormRenamed;

    // IOTAEditor
    std::string GetFileName() const override { return FFile.Path(); }
    bool GetModified() const override { return FModified; }
    void MarkModified() override;
    TRef<IOTAModule> GetModule() const override;
    void Show() override;

    // IOTAFormEditor
    TRef<IOTAComponent> GetRootComponent() const override;
    TRef<IOTAComponent> FindComponent(const std::string& AName) const override;
    int GetSelCount() const override { return static_cast<int>(GetSelections().size()); }
    TRef<IOTAComponent> GetSelComponent(int AIndex) const override;
    TRef<IOTAComponent> CreateComponent(const TRef<IOTAComponent>& AContainer, const std::string& ATypeName, int AX,
                                        int AY, int AWidth, int AHeight) override;
    int AddNotifier(TRef<IOTAFormNotifier> ANotifier) override { return FNotifiers.Add(std::move(ANotifier)); }
    void RemoveNotifier(int AIndex) override { FNotifiers.Remove(AIndex); }

    // INTAFormEditor
    std::string GetFormResource() const override;
    std::string GetComponentResource(const TComponent& AComponent) const override;
    TRef<IDesigner> GetFormDesigner() const override;

    // IDesigner
    TComponent* GetRoot() const override { return FForm->Root.get(); }
    TClassGroup GetActiveClassGroup() const override;
    void Modified() override;
    TComponent* GetComponent(const std::string& AName) const override;
    std::string GetComponentName(const TComponent& AComponent) const override;
    void GetComponentNames(const TClassInfo& AClass, const TGetStrProc& AProc) const override;
    std::string UniqueName(const std::string& AClassName) const override;
    void SelectComponent(TComponent* AComponent) override;
    /// The selected components that still exist.
    std::vector<TComponent*> GetSelections() const override;
    void DeleteSelection(bool ADoAll) override;
    bool MethodExists(const std::string& AName) const override;
    std::string CreateMethod(const std::string& AName, const TEventSignature& ASignature) override;

    /// For the Design tab: adds to the selection or takes a component out of it.
    void ToggleSelected(TComponent& AComponent);
    /// Whether the designer may delete the component: not the root, nothing of an ancestor or an embedded frame.
    bool CanDelete(const TComponent& AComponent) const;

private:
    void Attach();
    TRef<IOTAComponent> Wrap(TComponent* AComponent) const;
    void BringForward(TComponent& AComponent);
    void Delete(TComponent& AComponent);
    void ForgetReferencesTo(const std::vector<std::string>& ANames);
    void CheckName(const TComponent& AComponent, const std::string& AName) override;
    /// The form's unit declares a field or method of that name in the form class.
    bool IsDeclaredInUnit(const std::string& AName) const;
    void ComponentRenamed(TComponent& AComponent, const std::string& AOldName) override;
    void EventBound(TComponent& AComponent, const std::string& AEvent, const std::string& AMethod) override;
    std::optional<TValue> HeldValue(const TPropertyInfo& AProperty) const override
    {
        return FForm->HeldValue(AProperty);
    }
    bool Hold(const TPropertyInfo& AProperty, const TValue& AValue) override { return FForm->Hold(AProperty, AValue); }
    void ChangeBegins() override { FForm->ChangeBegins(); }
    void ChangeEnds() override { FForm->ChangeEnds(); }

    TIdeModule* FModule;
    TSourceFinder FFindSources;
    TDiskFile FFile;
    std::unique_ptr<TLoadedForm> FForm;
    std::vector<TComponentRef<TComponent>> FSelection;
    /// Methods that the designer made or that bound events name, for when no notifier knows the unit.
    std::set<std::string, TTextLess> FMethods;
    TNotifierList<IOTAFormNotifier> FNotifiers;
    bool FModified = false;
    bool FDesignShowing = false;
};

/// The class name without the "T" that begins a type's name: "Button" for "TButton", which names new components
/// ("Button1") and marks their icons.
std::string_view BareClassName(std::string_view AClassName);

} // namespace Kelm::Workbench
