/*
 * Finds the form file beside a unit and presents the two as one module. TFormUnitModule takes the
 * unit's side from TIdeModule and adds a form editor, which reads the form file once when it is
 * made and keeps the root component that the header names. The editor points back to its module
 * until the module's destructor clears that pointer.
 */
#include "workbench/projects/FormFile.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/ui/core/Component.h"

namespace Kelm::Workbench {

// For each extension the exact name is tried before other spellings, and .dfm is finished before
// .fmx starts. For Unit1.pas a file UNIT1.DFM therefore wins over Unit1.fmx.
std::optional<std::string> FormFileOf(std::string_view AUnit)
{
    // Most units have no form, and looking for a name in another spelling lists the folder: once for both here.
    TCaseBlindCache names;
    for (const auto* extension : {".dfm", ".fmx"}) {
        auto path = ChangeFileExt(AUnit, extension);
        if (FileExists(path))
            return path;
        if (auto found = names.LocateFile(path))
            return found;
    }
    return std::nullopt;
}

namespace {

class TRootComponent : public TInterfacedObject<IOTAComponent>
{
public:
    explicit TRootComponent(const Pascal::TFormFileRoot& ARoot) : FClassName(ARoot.ClassName)
    {
        FComponent.SetName(ARoot.Name);
    }

    std::string GetComponentType() const override { return FClassName; }
    TComponent* GetComponentHandle() const override { return &FComponent; }
    bool Select(bool) override { return false; }

private:
    std::string FClassName;
    // Mutable because the const GetComponentHandle hands out a pointer to it. That pointer is good
    // for as long as this object lives.
    mutable TComponent FComponent;
};

} // namespace

class TFormFileEditor : public TInterfacedObject<IOTAFormEditor>
{
public:
    TFormFileEditor(TIdeModule& AModule, const std::string& APath) : FModule(&AModule), FFile(APath)
    {
        // A header that cannot be parsed is no error: FRoot stays null, and GetRootComponent
        // returns null.
        if (const auto root = Pascal::ParseDfmHeader(FFile.Read()))
            FRoot = MakeRef<TRootComponent>(*root);
    }

    const TDiskFile& File() const { return FFile; }
    // Whoever holds a reference may keep the editor beyond its module. From this call on GetModule
    // returns null instead of a dangling pointer.
    void LeaveModule() { FModule = nullptr; }

    std::string GetFileName() const override { return FFile.Path(); }
    bool GetModified() const override { return false; }
    void MarkModified() override {}
    TRef<IOTAModule> GetModule() const override { return FModule; }
    void Show() override {}
    TRef<IOTAComponent> GetRootComponent() const override { return FRoot; }
    TRef<IOTAComponent> FindComponent(const std::string&) const override { return nullptr; }
    int GetSelCount() const override { return 0; }
    TRef<IOTAComponent> GetSelComponent(int) const override { return nullptr; }

private:
    // A plain pointer, since the module holds a counted reference to the editor. A counted one
    // back would keep both alive for good.
    TIdeModule* FModule;
    TDiskFile FFile;
    TRef<IOTAComponent> FRoot;
};

// The editor receives the module while that is still being constructed, so its constructor may
// store the pointer but must not call the module.
TFormUnitModule::TFormUnitModule(TModuleList& AList, const std::string& AUnit, const std::string& AFormFile)
    : TIdeModule(AList, AUnit), FFormEditor(MakeRef<TFormFileEditor>(*this, AFormFile))
{}

TFormUnitModule::~TFormUnitModule()
{
    FFormEditor->LeaveModule();
}

// The added pointer leads into the form editor and is valid while the module lives.
std::vector<const TDiskFile*> TFormUnitModule::Files() const
{
    auto files = TIdeModule::Files();
    files.push_back(&FFormEditor->File());
    return files;
}

TRef<IOTAEditor> TFormUnitModule::GetModuleFileEditor(int AIndex) const
{
    return AIndex == 1 ? FFormEditor : TIdeModule::GetModuleFileEditor(AIndex);
}

} // namespace Kelm::Workbench
