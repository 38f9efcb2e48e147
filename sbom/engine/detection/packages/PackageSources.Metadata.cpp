/*
 * Fills a package from metadata files, licence files and the layout of its folder. Each
 * TryClassify routine first looks for its marker, a file or a folder name, and returns false
 * before it has changed anything; once the marker fits, it sets type, kind, name and version. The
 * reading of "tmsbuild.yaml" is shared: TryClassifySmartSetup uses it to identify a package,
 * CompleteFromTmsBuildYaml to fill gaps in one that is already identified. ReadLicenseFiles works
 * on any package with a base path and overwrites the licence only when it reaches a clear result.
 */
#include "sbom/engine/detection/packages/PackageSources.h"

#include "common/yaml/uKvYaml.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/paths/PathList.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/licenses/KelmSBom.Licenses.Detection.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

/// The section "application" of a "tmsbuild.yaml".
struct TTmsApplication
{
    std::string Id;
    std::string Description;
    std::string Copyright;
    std::string License;
    std::string Url;
    std::string Docs;
    std::string VersionFile;
};

std::optional<std::string> FindInPackage(const TPackage& APackage, std::string_view AName)
{
    return LocateFile(CombinePath(APackage.BasePath, AName));
}

void Report(const TPackage& APackage, const std::string& AText, TLogLevel ALevel = llInfo)
{
    LOG.Log(Format(LogLines::Package.English, APackage.PackageName, AText), ALevel);
}

// Unlike ReadTmsBuildYaml, this turns an exception into a warning and no result, so a broken file
// does not claim the folder and the next classifier gets its turn.
std::optional<TJson> LoadPackageInfo(const std::string& AFile)
{
    try {
        return LoadJsonObject(AFile);
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::PackageinfoJsonIgnored.English, error.what()), llWarning);
        return std::nullopt;
    }
}

// A missing "application" section or a missing key gives empty texts, not an error. Exceptions
// from reading or parsing go through to the caller.
TTmsApplication ReadTmsBuildYaml(const std::string& AFile)
{
    const Yaml::TkvYamlMap root(ReadTextFile(AFile));
    const auto application = root.GetChild("application");
    if (!application.Exists())
        return {};
    const auto text = [&](std::string_view AName) {
        return application.GetByPath(AName).TryGet<std::string>().value_or("");
    };
    return {text("id"),  text("description"), text("copyright"),   text("license"),
            text("url"), text("docs"),        text("version file")};
}

/// Fills the gaps of the package and names what was taken.
TStringArray CompleteFrom(TPackage& APackage, const TTmsApplication& AApplication)
{
    TStringArray taken;
    // Writes only into an empty field and returns whether it did, which the licence step below
    // relies on.
    const auto fill = [&](std::string& AField, const std::string& AValue, const Loc::TWording& AName) {
        if (!AField.empty() || AValue.empty())
            return false;
        AField = AValue;
        taken.emplace_back(AName.English);
        return true;
    };
    // The type of the reference is the name that the log gives it.
    const auto addExternalRefOnce = [&](const Loc::TWording& AType, const std::string& AUrl) {
        // One reference per type is enough: if the package already has one of this type, compared
        // without regard to case, the new address is dropped even when it differs.
        auto& refs = APackage.ExternalRefs;
        if (AUrl.empty() ||
            std::ranges::any_of(refs, [&](const auto& ref) { return SameText(ref.RefType, AType.English); }))
            return;
        refs.push_back({std::string(AType.English), AUrl});
        taken.emplace_back(AType.English);
    };

    fill(APackage.Description, AApplication.Description, LogLines::FieldDescription);
    fill(APackage.Copyright, AApplication.Copyright, LogLines::FieldCopyright);
    // The file names no publisher; the holder of the copyright stands in.
    fill(APackage.Publisher, AApplication.Copyright, LogLines::FieldPublisher);
    // A license array taken from an SBOM outranks the single name, so it is tested first and stops
    // the fill. The declared flag is set only when the name really came from this file; a licence
    // that was there before keeps its own flag.
    if (APackage.Licenses.IsNull() && fill(APackage.License, AApplication.License, LogLines::FieldLicense))
        APackage.LicenseDeclared = true;
    addExternalRefOnce(LogLines::FieldWebsite, AApplication.Url);
    addExternalRefOnce(LogLines::FieldDocumentation, AApplication.Docs);
    return taken;
}

/// The first line reads "1.2" or "Some name: 1.2".
std::string ReadVersionFile(const TPackage& APackage, const std::string& AName)
{
    const auto file = ResolveWrittenPath(AName, APackage.BasePath);
    // Otherwise a package could have the first line of any file on the build server published.
    if (!IsRealPathInside(file, APackage.BasePath)) {
        Report(APackage, Format(LogLines::VersionFileOutside.English, AName), llWarning);
        return {};
    }
    const auto lines = FileExists(file) ? ReadTextLines(file) : TStringArray();
    // Without a colon, find returns npos, and npos + 1 wraps round to 0, so "1.2" is taken whole.
    // For "Some name: 1.2" the colon is at 9, the text from 10 on is " 1.2", and Trim leaves
    // "1.2". A missing or empty file gives an empty version.
    return lines.empty() ? "" : Trim(lines.front().substr(lines.front().find(':') + 1));
}

} // namespace

bool TryClassifyPackageInfo(TPackage& APackage)
{
    const auto file = FindInPackage(APackage, PackageInfoFile);
    const auto info = file ? LoadPackageInfo(*file) : std::nullopt;
    if (!info)
        return false;

    const auto text = [&](std::string_view AName) { return (*info)[AName].Text(); };
    // The "id" wins over the "name". With both empty, the package keeps the name it came with.
    if (const auto name = text("id").empty() ? text("name") : text("id"); !name.empty())
        APackage.PackageName = name;
    APackage.PackageType = ptGeneric;
    APackage.Kind = "generic";
    APackage.Version = text("version");
    APackage.License = text("license");
    APackage.LicenseDeclared = !APackage.License.empty();
    APackage.Publisher = text("publisher");
    APackage.Namespace = text("namespace");
    return true;
}

bool IsCatalogRepositoryPackage(std::string_view AFolder)
{
    // Two steps up from ".../CatalogRepository/Foo/1.0" lead to ".../CatalogRepository", whose
    // last part is compared without regard to case.
    return SameText(ExtractFileName(ExtractFileDir(ExtractFileDir(AFolder))), "CatalogRepository");
}

bool TryClassifyGetIt(TPackage& APackage)
{
    if (!IsCatalogRepositoryPackage(APackage.BasePath))
        return false;
    APackage.PackageType = ptGetIt;
    APackage.Kind = "getit";
    // In this layout the parent folder is the name and the folder itself the version:
    // ".../Foo/1.0" gives "Foo" and "1.0".
    APackage.PackageName = ExtractFileName(ExtractFileDir(APackage.BasePath));
    APackage.Version = ExtractFileName(APackage.BasePath);
    ReadLicenseFiles(APackage);
    return true;
}

bool TryClassifySmartSetup(TPackage& APackage)
{
    const auto file = FindInPackage(APackage, TmsBuildFile);
    if (!file)
        return false;
    const auto application = ReadTmsBuildYaml(*file);
    APackage.PackageType = ptSmartSetup;
    APackage.Kind = "smartsetup";
    if (!application.Id.empty())
        APackage.PackageName = application.Id;
    // Gaps are filled before the version is read. The returned list of names is only needed for a
    // log line, which this caller does not write.
    CompleteFrom(APackage, application);
    if (!application.VersionFile.empty())
        APackage.Version = ReadVersionFile(APackage, application.VersionFile);
    return true;
}

void CompleteFromTmsBuildYaml(TPackage& APackage)
{
    const auto file = FindInPackage(APackage, TmsBuildFile);
    if (!file)
        return;
    const auto taken = CompleteFrom(APackage, ReadTmsBuildYaml(*file));
    Report(APackage, taken.empty() ? Format(LogLines::TmsBuildAddsNothing.English, *file)
                                   : Format(LogLines::TmsBuildTaken.English, Join(taken, ", "), *file));
}

void ReadLicenseFiles(TPackage& APackage)
{
    TCaseBlindCache disk;
    std::string license;
    std::string source;
    for (const auto* name : {"LICENSE", "LICENSE.txt", "LICENSE.md", "LICENCE", "LICENCE.txt", "LICENCE.md", "COPYING",
                             "COPYING.txt", "COPYING.md"}) {
        const auto file = disk.LocateFile(CombinePath(APackage.BasePath, name));
        if (!file)
            continue;
        // One file that is not recognised ends the search at once, even if an earlier one was. The
        // package then keeps the licence values it had.
        const auto [id, reason] = DetectLicenseText(ReadTextFile(*file));
        if (id.empty())
            return Report(APackage, Format(LogLines::LicenceFileUnknown.English, reason, *file), llWarning);
        // The first recognised file sets the licence that the others are measured against. LICENSE
        // with "MIT" and COPYING with "MIT" agree; a COPYING with another id ends the routine with
        // a warning and no change.
        if (license.empty())
            std::tie(license, source) = std::tie(id, *file);
        else if (id != license)
            return Report(APackage, Format(LogLines::LicenceFilesDiffer.English, license, source, id, *file),
                          llWarning);
    }
    // No licence file at all is not worth a warning, and a licence from another source stays in
    // place.
    if (license.empty())
        return;
    APackage.License = license;
    APackage.LicenseDeclared = true;
    Report(APackage, fmt::format("licence {} from {}", license, source));
}

} // namespace Kelm::Sbom
