// The readers that open a file themselves.
#include "fuzz/Targets.h"
#include "platform/os/ElfFile.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/PeFile.h"
#include "platform/os/TempFolder.h"
#include "platform/os/VersionResource.h"
#include "sbom/engine/detection/imports/DLLInfo.h"
#include "sbom/engine/detection/imports/ImportReaders.h"
#include "sbom/engine/detection/paths/ProjectDocument.h"
#include "sbom/engine/detection/units/MapFile.h"
#include "sbom/engine/detection/units/ModuleInfo.h"
#include "sbom/engine/settings/SettingsBundle.h"
#include "sbom/engine/settings/SettingsPackage.h"
#include "todo/kanban/Kelm.DravKanban.Data.h"
#include "todo/service/Kelm.Drav.Manager.h"

#include <fstream>

namespace Kelm::Fuzz {
namespace {

using namespace Sbom;

std::string AsFile(std::string_view AName, std::string_view AInput)
{
    static const TTempFolder folder("kelm-fuzz");
    auto path = folder / AName;
    Require((std::ofstream(path, std::ios::binary) << AInput).good(), "the input cannot be written");
    return path;
}

/// Read, and then looked up on disk as the SBOM engine does: units in the search path and the project source.
void Map(std::string_view AInput)
{
    const auto file = AsFile("input.map", AInput);
    for (const auto form : {mfDelphi, mfIlink})
        ReadMapFile(file, form);
    AsFile("System.pas", "unit System;");
    TModuleList modules{.SearchPaths = {ExtractFileDir(file)},
                        .ProjectSource =
                            AsFile("Invoice.dpr", "program Invoice;\nuses Model in 'Model.pas';\nbegin end.")};
    for (const auto kind : {pkDelphi, pkCpp})
        modules.LoadFromMap(file, kind);
}

void Pe(std::string_view AInput)
{
    const auto file = AsFile("input.exe", AInput);
    TDLLList imports;
    ReadPEImportsMemMap(file, imports);
    ReadVersionResource(file);
    TPeFile(file).Directory(TPeDirectory::Certificates);
}

void Elf(std::string_view AInput)
{
    const auto file = AsFile("input.so", AInput);
    TDLLList imports;
    ReadElfImports(file, imports);
    ReadVersionResource(file);
    const TElfFile elf(file);
    elf.IsComplete();
    elf.Exports();
}

void Project(std::string_view AInput)
{
    const TProjectDocument project(AsFile("input.dproj", AInput));
    project.ReadEffectiveProperty("Win64", "Debug", "DCC_ExeOutput");
    project.ReadAccumulatedList("Win64", "Debug", "DCC_UnitSearchPath", TProjectDocument::lrPrepend);
    project.ReadCppProperty("IncludePath", "Win64", project.GetConfigKey("Release"));
}

void Condition(std::string_view AInput)
{
    ParseConditionKey(AInput);
    EvaluateConditionAsTheWorkbench(AInput);
}

/// An archive, or else its manifest: the archive's checksums would stop most changes to that.
void Settings(std::string_view AInput)
{
    if (AInput.starts_with("PK")) {
        TSettingsPackage::Read(AsFile("input.zip", AInput));
        return;
    }
    AsFile("config.json", "{}");
    TSettingsPackage::Read(ExtractFileDir(AsFile("manifest.json", AInput)));
}

/// Two sound packages, taken over by a data folder: the first replacing, the second merged into what that left. Of a
/// path that the input names twice, the first package has the first file and the second the last. Sound, since the
/// checksums of an archive would let few changes through to the import.
void SettingsImport(std::string_view AInput)
{
    TSettingsPackage ours{.Parts = AllSettingsParts()}, theirs = ours;
    for (auto& [path, bytes] : SplitFiles(AInput)) {
        ours.Files.emplace(path, bytes);
        theirs.Files[path] = std::move(bytes);
    }
    const TTempFolder folder("kelm-fuzz");
    TSettingsBundle data(folder / "data");
    for (const auto& [package, mode] : {std::pair{&ours, simReplace}, {&theirs, simMerge}}) {
        const auto archive = folder / "package.zip";
        package->Write(archive);
        data.ImportFrom(archive, {}, mode, false);
    }
}

/// As the board reads the folder. Its settings, once written, read back as they were.
void ShowOnBoard(const std::string& ATodoDir)
{
    Drav::LoadTodosFromDir(ATodoDir);
    const auto settings = Drav::LoadKanbanSettings(ATodoDir);
    if (!settings.Problem.empty() || !DirectoryExists(ATodoDir))
        return;
    const auto file = CombinePath(ATodoDir, "_kanban.json");
    Drav::SaveKanbanSettings(ATodoDir, settings);
    const auto written = ReadFileBytes(file);
    Drav::SaveKanbanSettings(ATodoDir, Drav::LoadKanbanSettings(ATodoDir));
    Require(ReadFileBytes(file) == written, "the board's settings read back differently");
}

/// The input's files in a project's to-do folder, shown on the board, asked about in every way and then changed.
void TodoFiles(std::string_view AInput)
{
    const TTempFolder project("kelm-fuzz");
    for (const auto& [path, bytes] : SplitFiles(AInput))
        project.Write(".todo/" + path, bytes);
    ShowOnBoard(project / ".todo");
    const auto ignore = [](const Loc::TBilingual&) {};
    const auto service = MakeRef<Drav::TDravikManager>(
        Drav::TDravEnvironment{[&] { return project / "Shop.dproj"; }, [](const auto&) {}, ignore, ignore});

    TStringArray ids;
    const auto list = service->ListTodos("", "");
    for (const auto& item : list["items"].Items())
        ids.push_back(item["id"].Text());
    for (const auto& id : ids) {
        service->GetTodo(id);
        service->GetRelations(id);
        service->GetIncomingRelations(id);
        service->GetLinks(id, true);
        service->GetCriteria(id);
    }
    for (const auto* view : {"", "ready", "blocked", "needs_review", "recently_changed", "next", "unverified"})
        service->QueryTodos({}, {}, {}, "", "", "a", "", "", "", view, "", 0, 0, true);
    service->GetWorkflow();
    service->GetTimestamps();
    service->CheckModified();
    if (ids.size() >= 2)
        service->MoveTodo(ids.back(), ids.front(), "");
    for (const auto& id : ids)
        service->UpdateTodo(id, "", "", "done", "", "", "", Drav::dcsMcp, false);
    service->RebalanceOrder();
    service->ClearDone();
}

} // namespace

TTargets FileTargets()
{
    return {{"map", Map},
            {"pe", Pe},
            {"elf", Elf},
            {"project", Project},
            {"condition", Condition},
            {"settings", Settings},
            {"import", SettingsImport},
            {"todo", TodoFiles}};
}

} // namespace Kelm::Fuzz
