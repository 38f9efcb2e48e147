#include "workbench/projects/FormFile.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Path.h"
#include "platform/pascal/Lexer.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/Component.h"

namespace Kelm::Workbench {

std::optional<std::string> FormFileOf(std::string_view AUnit)
{
    for (const auto* extension : {".dfm", ".fmx"})
        if (auto found = LocateFile(ChangeFileExt(AUnit, extension)))
            return found;
    return std::nullopt;
}

std::optional<TFormRoot> ReadFormRoot(std::string_view AText)
{
    if (AText.starts_with("\xEF\xBB\xBF"))
        AText.remove_prefix(3);
    const auto text = TrimView(AText);
    auto state = Pascal::TLexState::lsCode;
    const auto tokens = Pascal::ScanPascal(text.substr(0, text.find_first_of("\r\n")), state);
    if (tokens.size() < 4 || !MatchText(tokens[0].Text, {"object", "inherited", "inline"}) || tokens[2].Text != ":")
        return std::nullopt;
    for (const auto index : {1, 3})
        if (tokens[index].Kind != Pascal::TTokenKind::tkIdentifier)
            return std::nullopt;
    return TFormRoot{LowerCase(tokens[0].Text), std::string(tokens[1].Text), std::string(tokens[3].Text)};
}

namespace {

class TRootComponent : public TInterfacedObject<IOTAComponent>
{
public:
    explicit TRootComponent(const TFormRoot& ARoot) : FClassName(ARoot.ClassName) { FComponent.SetName(ARoot.Name); }

    std::string GetComponentType() const override { return FClassName; }
    TComponent* GetComponentHandle() const override { return &FComponent; }
    bool Select(bool) override { return false; }

private:
    std::string FClassName;
    mutable TComponent FComponent;
};

} // namespace

class TFormFileEditor : public TInterfacedObject<IOTAFormEditor>
{
public:
    TFormFileEditor(TIdeModule& AModule, const std::string& APath) : FModule(&AModule), FFile(APath)
    {
        if (const auto root = ReadFormRoot(FFile.Read()))
            FRoot = MakeRef<TRootComponent>(*root);
    }

    const TDiskFile& File() const { return FFile; }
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
    TIdeModule* FModule;
    TDiskFile FFile;
    TRef<IOTAComponent> FRoot;
};

TFormUnitModule::TFormUnitModule(TModuleList& AList, const std::string& AUnit, const std::string& AFormFile)
    : TIdeModule(AList, AUnit), FFormEditor(MakeRef<TFormFileEditor>(*this, AFormFile))
{}

TFormUnitModule::~TFormUnitModule()
{
    FFormEditor->LeaveModule();
}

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
