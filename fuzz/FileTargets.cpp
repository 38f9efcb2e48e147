// The readers that open a file themselves.
#include "fuzz/Targets.h"
#include "platform/os/ElfFile.h"
#include "platform/os/Path.h"
#include "platform/os/PeFile.h"
#include "platform/os/TempFolder.h"
#include "platform/os/VersionResource.h"
#include "sbom/engine/detection/imports/DLLInfo.h"
#include "sbom/engine/detection/imports/ImportReaders.h"
#include "sbom/engine/detection/paths/ProjectDocument.h"
#include "sbom/engine/detection/units/MapFile.h"
#include "sbom/engine/settings/SettingsPackage.h"
#include "workbench/configurations/Condition.h"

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

void Map(std::string_view AInput)
{
    const auto file = AsFile("input.map", AInput);
    for (const auto form : {mfDelphi, mfIlink})
        ReadMapFile(file, form);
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
    Workbench::EvaluateCondition(AInput, {.Expand = [](std::string_view AText) { return std::string(AText); }});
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

} // namespace

TTargets FileTargets()
{
    return {{"map", Map},          {"pe", Pe}, {"elf", Elf}, {"project", Project}, {"condition", Condition},
            {"settings", Settings}};
}

} // namespace Kelm::Fuzz
