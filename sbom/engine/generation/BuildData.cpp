/*
 * Saves what a scan found about a build as a JSON data file: product metadata, packages, modules
 * and libraries. SaveDataFile has the whole document built in memory, takes the URLs out and then
 * writes it in one step. Failures end in the log, so the caller carries on without knowing whether
 * the file exists.
 */
#include "sbom/engine/generation/BuildData.h"

#include "platform/os/Path.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/document/Tools.global.Urls.h"
#include "sbom/engine/generation/ScannedBuild.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

namespace Kelm::Sbom {
namespace {

// The version of this file's layout, written as "version"; the product's own is "projectVersion"
// in the metadata.
constexpr int FormatVersion = 1;

TJson ModuleToJson(const TModuleInfo& AModule)
{
    auto json =
        TJson::Object({{"moduleName", AModule.ModuleName}, {"filePath", AModule.FilePath}, {"found", AModule.Found()}});
    // The archive keys are written only for archives and the package keys only for modules with a
    // package, so a reader must accept that they are absent.
    if (AModule.IsArchive()) {
        json.Add("isArchive", true);
        json.Add("memberCount", AModule.Members.size());
        json.Add("members", TJson::ArrayOf(AModule.Members));
    }
    if (AModule.Package) {
        json.Add("packageName", AModule.Package->PackageName);
        // Stored as the enumerator's number, so reordering the enumeration would change the
        // meaning of files already written.
        json.Add("packageType", static_cast<int>(AModule.Package->PackageType));
    }
    return json;
}

TJson BuildDataOf(const TScannedBuild& ABuild)
{
    const auto& product = ABuild.Metadata;
    auto data = TJson::Object({{"version", FormatVersion},
                               {"timestamp", product.Timestamp},
                               {"sbomEnabled", ABuild.SBOMEnabled},
                               {"outputFile", product.OutputFile},
                               {"sbomFile", ExpandFileName(ABuild.SBOMFile)},
                               {"metadata", TJson::Object({{"projectName", product.ProjectName},
                                                           {"projectVersion", product.ProjectVersion},
                                                           {"companyName", product.CompanyName},
                                                           {"copyright", product.Copyright}})}});
    data.Add("packages", TJson::ArrayOf(ABuild.Packages.Packages(), &TPackage::ToJson));
    data.Add("modules", TJson::ArrayOf(ABuild.Modules.Modules, ModuleToJson));
    data.Add("dlls", TJson::ArrayOf(ABuild.Libraries.Items(), &TDLLInfo::ToJson));
    return data;
}

} // namespace

void SaveDataFile(const TScannedBuild& ABuild)
{
    try {
        auto data = BuildDataOf(ABuild);
        // Has to come before the write, as it changes the document in place and the file receives
        // what is left.
        StripAndLogUrls(data, "Data file: ");
        WriteJsonFileAtomic(ABuild.DataFile(), data);
        LOG.Log(Format(LogLines::DataFileWritten.English, ABuild.DataFile()));
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::DataFileNOTWritten.English, error.what()), llError);
    }
}

} // namespace Kelm::Sbom
