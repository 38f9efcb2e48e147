#include "workbench/projects/Project.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "workbench/configurations/ProjectOptions.h"
#include "workbench/core/Texts.h"
#include "workbench/modules/DiskFile.h"
#include "workbench/modules/ModuleList.h"
#include "workbench/projects/ProgramSource.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace Kelm::Workbench {

bool IsProjectFileName(std::string_view APath)
{
    return MatchText(ExtractFileExt(APath), {".dproj", ".dpr", ".dpk"});
}

std::string ProjectFileOf(std::string_view APath)
{
    return ResolvePathCase(HasExtension(APath, ".dproj") ? std::string(APath) : ChangeFileExt(APath, ".dproj"));
}

TProject::TProject(TModuleList& AList, const std::string& APath)
    : TXmlModule(AList, ProjectFileOf(APath), !HasExtension(APath, ".dproj") && !FileExists(ProjectFileOf(APath))),
      FOptions(std::make_unique<TProjectOptions>(*this))
{
    // A program source that was asked for and is not there is what is missing, not its project file.
    if (!HasExtension(APath, ".dproj") && !FileExists(APath))
        RaiseFileNotFound(APath);
    if (!XmlFile().IsKnown()) {
        Xml().Child("PropertyGroup").AddChild("MainSource").SetText(ExtractFileName(APath));
        AddStandardConfigurations(Xml());
    }
    LoadEditor(FindProgramSource());

    ForgetFiles();
    const auto forgetFiles = [this](const auto&...) { ForgetFiles(); };
    FSourceChanged = Editor()->Buffer().OnChange.Connect(forgetFiles);
    FXmlReloaded = OnReloaded.Connect(forgetFiles);
}

TProject::~TProject() = default;

std::string TProject::FindProgramSource() const
{
    const auto named = FirstProperty("MainSource");
    auto path = Resolve(named.empty() ? ChangeFileExt(GetFileName(), ".dpr") : named);
    if (!FileExists(path))
        throw TrError<Exception>("%s cannot be opened: its program source %s is missing.",
                                 "%s kann nicht geöffnet werden: Der Programmquelltext %s fehlt.", GetFileName(), path);
    return path;
}

const std::vector<TOTAModuleInfo>& TProject::Units() const
{
    if (!FUnits)
        FUnits = ReadUnits();
    return *FUnits;
}

std::vector<TOTAModuleInfo> TProject::ReadUnits() const
{
    auto listed = ReadUnitEntries(Editor()->Buffer().Bytes());
    for (const auto& item : Items("DCCReference"))
        if (const auto file = item.Attribute("Include"); HasExtension(file, ".pas"))
            listed.push_back({ExtractFileStem(file), file, FormOfItem(item)});

    // A unit of the clause is mostly an item too, stored alike, and each stored path is resolved once.
    std::vector<TOTAModuleInfo> units;
    std::set<std::string> seen;
    std::unordered_map<std::string, std::string> resolved; // By the stored path.
    TCaseBlindCache names;
    for (auto& unit : listed) {
        auto known = resolved.find(unit.FileName);
        if (known == resolved.end())
            known = resolved.emplace(unit.FileName, Resolve(unit.FileName, names)).first;
        unit.FileName = known->second;
        if (seen.insert(unit.FileName).second)
            units.push_back(std::move(unit));
    }
    return units;
}

bool TProject::HasUnit(std::string_view APath) const
{
    return std::ranges::find(Units(), APath, &TOTAModuleInfo::FileName) != Units().end();
}

TModuleRefs TProject::OpenUnits() const
{
    TModuleRefs open;
    for (const auto& module : List().All())
        if (module != this && HasUnit(module->GetFileName()))
            open.push_back(module);
    return open;
}

// A unit that another open project uses too stays open.
TModuleRefs TProject::Dependents() const
{
    auto units = OpenUnits();
    for (const auto& module : List().All())
        if (const auto* other = dynamic_cast<const TProject*>(module.Get()); other && other != this)
            std::erase_if(units, [other](const auto& AUnit) { return other->HasUnit(AUnit->GetFileName()); });
    return units;
}

TStringArray TProject::OwnFiles() const
{
    TStringArray files{GetFileName(), Editor()->File().Path()};
    // The IDE keeps a project's icon and version in this file, which `{$R *.res}` links; no item names it.
    if (const auto resource = ChangeFileExt(GetFileName(), ".res");
        FileExists(resource) || ContainsText(Editor()->Buffer().Bytes(), "{$R *.res}"))
        files.push_back(ResolvePathCase(resource));
    return files;
}

TStringArray TProject::GetCompleteFileList() const
{
    TStringArray files;
    std::unordered_set<std::string> present;
    const auto add = [&](const std::string& AFile) {
        if (present.insert(AFile).second)
            files.push_back(AFile);
    };
    for (const auto& file : OwnFiles())
        add(file);
    for (const auto& file : ListedFiles())
        add(file.FileName);
    return files;
}

std::vector<TProject::TListedFile> TProject::ListedFiles() const
{
    // A key asks the disk about each folder of the path, so each file's key is taken once; the units are mostly
    // listed as items too, under the same full path.
    std::vector<TListedFile> items;
    std::map<std::string, std::string> parents;            // By the file's key.
    std::unordered_map<std::string, std::string> itemKeys; // By the file's full path.
    TPathLookups lookups;
    for (const auto* kind : {"DCCReference", "RcCompile", "RcItem", "None"})
        for (const auto& item : Items(kind)) {
            const auto parent = Trim(item.Child("DependentOn").Text());
            auto file = Resolve(item.Attribute("Include"), lookups.Names);
            auto key = TDiskFile::KeyOf(file, lookups);
            itemKeys.emplace(file, key);
            items.push_back(
                {std::move(file), parent.empty() ? parent : Resolve(parent, lookups.Names), std::move(key)});
            parents.emplace(items.back().Key, items.back().Parent);
        }
    const auto keyOf = [&itemKeys, &lookups](const std::string& AFile) {
        const auto known = itemKeys.find(AFile);
        return known != itemKeys.end() ? known->second : TDiskFile::KeyOf(AFile, lookups);
    };
    std::vector<TListedFile> files;
    std::set<std::string> seen;
    const auto add = [&](const std::string& AFile, std::string AKey) {
        if (seen.insert(AKey).second) {
            const auto parent = parents.find(AKey);
            files.push_back({AFile, parent != parents.end() ? parent->second : std::string(), std::move(AKey)});
        }
    };
    for (const auto& unit : Units())
        add(unit.FileName, keyOf(unit.FileName));
    for (auto& item : items)
        add(item.FileName, std::move(item.Key));
    return files;
}

void TProject::ForgetFiles()
{
    // Numbered across all projects, so that one opened where a closed one lay in memory has a number of its own.
    static std::uint64_t lastVersion = 0;
    FFilesVersion = ++lastVersion;
    FUnits.reset();
}

void TProject::MarkModified()
{
    ForgetFiles();
    TXmlModule::MarkModified();
}

TGuid TProject::GetProjectGUID() const
{
    return TGuid::Parse(FirstProperty("ProjectGuid")).value_or(TGuid());
}

void TProject::WriteAs(const std::string&)
{
    throw TrError<EInvalidOpException>("A project cannot be saved under another name.",
                                       "Ein Projekt kann nicht unter einem anderen Namen gespeichert werden.");
}

} // namespace Kelm::Workbench
