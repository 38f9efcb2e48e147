/*
 * Loads the external modules, each an SBOM file with a ".meta.json" file beside it that lists the
 * module's files, and writes such side files. A broken file never stops the loading: a bad SBOM is
 * noted in the module's Error, and a bad side file is logged and read as empty.
 * LoadExternalModules goes to the disk on each call, so a change shows at the next one.
 */
#include "sbom/engine/detection/imports/Tools.ExternalModules.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/document/Tools.global.FileNames.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/document/Tools.global.Records.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

namespace Kelm::Sbom {
namespace {

/// Null for a side file that is missing or unusable.
TJson LoadMetaFile(const std::string& AMetaFile)
{
    try {
        if (FileExists(AMetaFile))
            return LoadJsonObject(AMetaFile).value_or(TJson());
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::ExternalModulesMetaParseError.English, AMetaFile, error.what()), llError);
    }
    // Reached for a missing file and after a parse error alike, but only the error is logged.
    return {};
}

TExternalModule LoadExternalModule(const std::string& AFile)
{
    TExternalModule module{.CdxFile = AFile, .MetaFile = MetaFileNameFor(AFile)};
    TSBOMComponentCore core;
    try {
        if (const auto sbom = LoadJsonObject(AFile)) {
            core = ReadComponentCore(*sbom);
            module.IsExternal = SameText((*sbom)["metadata"]["component"]["isExternal"].Text(), "true");
        } else {
            module.Error = Format(LogLines::ContainsNoJsonObject.English, AFile);
        }
    } catch (const std::exception& error) {
        // The module is kept with its error, so that matching can still tell which libraries it
        // claims and why they were not assigned.
        module.Error = error.what();
    }
    // Stands outside the try block on purpose: a module with an unreadable SBOM still gets a name
    // from its file name and its file list from the side file.
    module.Name = core.NameOrFileName(AFile);
    module.Version = core.Version;
    module.Purl = core.Purl;
    module.Files = ReadMetaFiles(module.MetaFile);
    // Either file can mark the module as external, and a false in one does not undo a true in the
    // other.
    module.IsExternal = module.IsExternal || ReadMetaIsExternal(module.MetaFile);
    return module;
}

} // namespace

std::string MetaFileNameFor(const std::string& ASbomFile)
{
    return ResolvePathCase(SiblingFileName(ASbomFile, ".meta.json"));
}

TStringArray ReadMetaFiles(const std::string& AMetaFile)
{
    const auto meta = LoadMetaFile(AMetaFile);
    TStringArray files;
    // Other kinds of entries, such as objects or null, name no file and are skipped.
    for (const auto& file : meta["files"].Items())
        if (file.IsString() || file.IsNumber())
            files.push_back(file.Text());
    return files;
}

bool ReadMetaIsExternal(const std::string& AMetaFile)
{
    return LoadMetaFile(AMetaFile)["isExternal"].AsBool();
}

std::vector<TExternalModule> LoadExternalModules()
{
    std::vector<TExternalModule> modules;
    for (const auto& file : ListFiles(GetExternalModulesDir(), "*.cdx.json"))
        modules.push_back(LoadExternalModule(file));
    return modules;
}

void SaveExternalModuleMeta(const std::string& AMetaFile, const std::string& AModule, const TStringArray& AFiles,
                            bool AIsExternal)
{
    ForceDirectories(ExtractFileDir(AMetaFile));
    // "files" and "isExternal" are the keys that the readers above look for. Only these three keys
    // are written, so anything else from an earlier side file is not carried over.
    WriteJsonFileAtomic(
        AMetaFile,
        TJson::Object({{"module", AModule}, {"files", TJson::ArrayOf(AFiles)}, {"isExternal", AIsExternal}}));
}

} // namespace Kelm::Sbom
