#include "sbom/engine/detection/packages/SBOM.PackageMap.h"

#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/JsonMembers.h"
#include "platform/runtime/Regex.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/document/Tools.global.Purls.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"
#include "sbom/engine/licenses/KelmSBom.Licenses.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/newfile/OptionalMembers.h"

#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

struct TPackageMap
{
    std::string Signature;
    std::vector<TComponentEntry> Components;
    std::vector<TPackageMapEntry> Packages;
};

std::string GitRemoteIdentity(std::string_view AUrl)
{
    const auto address = ParseRepoUrl(AUrl);
    if (!address)
        return {};
    const auto owner = address->Owner.empty() ? "" : address->Owner + "/";
    return LowerCase(address->Host + "/" + owner + address->Repository);
}

/// The text is known to be no proper address, so anything before an "@" or after a "?" may be a secret.
std::string WithoutCredentials(std::string AText)
{
    const auto scheme = AText.find("://");
    const auto start = scheme == std::string::npos ? 0 : scheme + 3;
    if (const auto at = AText.rfind('@'); at != std::string::npos) {
        const auto from = at < start ? 0 : start;
        AText.erase(from, at + 1 - from);
    }
    return AText.substr(0, AText.find('?'));
}

TPackageOrigin ReadOrigin(const TJson& AEntry)
{
    return {Trim(AEntry["license"].Text()), TSBOMSupplier::FromJson(AEntry["manufacturer"]),
            TSBOMSupplier::FromJson(AEntry["supplier"])};
}

TComponentEntry ReadComponentEntry(const TJson& AEntry, const std::string& AFile, TComponentLayer ALayer)
{
    const auto& version = AEntry["version"];
    return {ReadOrigin(AEntry),
            Trim(AEntry["root"].Text()),
            Trim(AEntry["name"].Text()),
            Trim(AEntry["purl"].Text()),
            Trim(version.Text()),
            Trim(version["file"].Text()),
            version["pattern"].Text(),
            version["format"].Text(),
            AFile,
            ALayer};
}

template <typename... TArguments>
void WarnOfEntry(const Loc::TWording& AWarning, const TArguments&... AArguments)
{
    LOG.Log(Format(RuntimePattern(AWarning.English), AArguments...), llWarning);
}

std::optional<TPackageMapEntry> ReadPackageEntry(const TJson& AEntry, size_t AIndex, const std::string& AFile)
{
    const auto remote = Trim(AEntry["gitRemote"].Text());
    TPackageMapEntry entry{ReadOrigin(AEntry), Trim(AEntry["name"].Text()), GitRemoteIdentity(remote), AFile};
    if (!remote.empty() && entry.GitRemote.empty()) {
        WarnOfEntry(LogLines::PackageMapNoRemoteUrl, AIndex, WithoutCredentials(remote), AFile);
        return std::nullopt;
    }
    if (entry.Name.empty() && remote.empty()) {
        WarnOfEntry(LogLines::PackageMapNameless, AIndex, AFile);
        return std::nullopt;
    }
    if (!entry.License.empty() && !IsValidLicenseExpression(entry.License))
        WarnOfEntry(LogLines::PackageMapLicenceAsName, AIndex, entry.License, AFile);
    return entry;
}

std::optional<TJson> LoadEntries(const std::string& AFile)
{
    try {
        const auto document = LoadJsonObject(AFile).value_or(TJson());
        if (document["packages"].IsArray())
            return document["packages"];
        LOG.Log(Format(LogLines::PackageMapFileIgnoredNoPackages.English, AFile), llWarning);
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::PackageMapFileIgnored.English, error.what()), llWarning);
    }
    return std::nullopt;
}

void ReadPackageMapFile(TPackageMap& AMap, const std::string& AFile, TComponentLayer ALayer)
{
    const auto entries = FileExists(AFile) ? LoadEntries(AFile) : std::nullopt;
    if (!entries)
        return;
    const auto packagesBefore = AMap.Packages.size();
    const auto componentsBefore = AMap.Components.size();
    for (size_t index = 0; index < entries->Count(); ++index) {
        const auto& entry = (*entries)[index];
        if (!entry.IsObject())
            WarnOfEntry(LogLines::PackageMapNoObjectEntry, index, AFile);
        else if (entry.Has("root"))
            AMap.Components.push_back(ReadComponentEntry(entry, AFile, ALayer));
        else if (auto package = ReadPackageEntry(entry, index, AFile))
            AMap.Packages.push_back(std::move(*package));
    }
    const auto packages = AMap.Packages.size() - packagesBefore;
    const auto components = AMap.Components.size() - componentsBefore;
    LOG.Log(Format(LogLines::PackageMapEntriesFromByName.English, packages + components, AFile, packages, components));
}

const TPackageMap& ReloadPackageMap()
{
    static TPackageMap map;

    const auto files = PackageMapFiles();
    std::string signature;
    for (const auto& file : files) {
        const auto facts = GetFileFacts(file).value_or(TFileFacts());
        signature += fmt::format("{}|{}|{}|{}\n", file, facts.Identity.Inode, facts.Size,
                                 facts.Modified.time_since_epoch().count());
    }
    if (map.Signature != signature) {
        map = {signature};
        for (const auto layer : {clShipped, clDataDir})
            ReadPackageMapFile(map, files[layer], layer);
    }
    return map;
}

std::string RootProblem(std::string_view ARoot)
{
    const auto placeholder = FindText(ARoot, VersionPlaceholder);
    const auto rest = placeholder == std::string::npos ? "" : ARoot.substr(placeholder + VersionPlaceholder.size());
    if (ContainsText(rest, VersionPlaceholder))
        return std::string(LogLines::RootVersionTwice.English);
    if (rest.find_first_of("\\/") != std::string::npos)
        return std::string(LogLines::RootVersionNotLast.English);
    return {};
}

std::string VersionSourceProblem(const TComponentEntry& AEntry)
{
    if (AEntry.VersionPattern.empty())
        return AEntry.VersionFile.empty() ? "" : std::string(LogLines::VersionFileWithoutPattern.English);
    try {
        const TRegex compiled(AEntry.VersionPattern);
        return {};
    } catch (const ERegularExpressionError& error) {
        return Format(LogLines::VersionPatternInvalid.English, error.what());
    }
}

} // namespace

std::string TComponentEntry::IdentityPurl() const
{
    return Purl.empty() ? "pkg:generic/" + PurlEncodeName(Name) : Purl;
}

std::string TComponentEntry::DisplayName() const
{
    if (!Name.empty())
        return Name;
    const auto path = Purl.substr(0, Purl.find_first_of("?#"));
    return path.substr(path.rfind('/') + 1);
}

TJson TComponentEntry::ToJson() const
{
    auto json = TJson::Object({{"root", Root}});
    AddUnlessEmpty(json, "name", Name);
    AddUnlessEmpty(json, "purl", Purl);
    AddUnlessEmpty(json, "version", Version);
    if (Version.empty() && !VersionFile.empty()) {
        auto source = TJson::Object({{"file", VersionFile}, {"pattern", VersionPattern}});
        AddUnlessEmpty(source, "format", VersionFormat);
        json.Add("version", std::move(source));
    }
    AddUnlessEmpty(json, "license", License);
    AddEntity(json, "manufacturer", Manufacturer);
    AddEntity(json, "supplier", Supplier);
    return json;
}

TStringArray PackageMapFiles()
{
    constexpr auto name = "package-map.json";
    return {CombinePath(ExtractFileDir(OwnModulePath()), name), CombinePath(GetDataDir(), name)};
}

std::vector<TComponentEntry> GetComponentEntries()
{
    return ReloadPackageMap().Components;
}

std::optional<TPackageMapEntry> FindPackageMapEntry(std::string_view AName, std::string_view ARemote)
{
    const auto identity = GitRemoteIdentity(ARemote);
    for (const auto& entry : ReloadPackageMap().Packages)
        if ((entry.Name.empty() || SameText(entry.Name, AName)) &&
            (entry.GitRemote.empty() || entry.GitRemote == identity))
            return entry;
    return std::nullopt;
}

void SaveComponentEntries(const std::vector<TComponentEntry>& AEntries)
{
    const auto file = PackageMapFiles()[clDataDir];
    TJson map = TJson::Object();
    if (FileExists(file)) {
        auto loaded = LoadJsonObject(file);
        if (!loaded)
            throw EInvalidOpException(Format(LogLines::PackageMapNoObject.English, file));
        map = std::move(*loaded);
    }
    auto packages = TJson::Array();
    if (const auto* old = map.Find("packages"); old && old->IsArray())
        for (const auto& element : old->Items())
            if (!element.IsObject() || !element.Has("root"))
                packages.Append(element);
    for (const auto& entry : AEntries)
        packages.Append(entry.ToJson());
    map.Replace("packages", std::move(packages));
    ForceDirectories(ExtractFileDir(file));
    WriteJsonFileAtomic(file, map);
}

std::string ComponentEntryProblem(const TComponentEntry& AEntry)
{
    const auto& purl = AEntry.Purl;
    if (AEntry.Root.empty())
        return std::string(LogLines::EntryNoRoot.English);
    if (AEntry.Name.empty() && purl.empty())
        return std::string(LogLines::EntryNoNameNorPurl.English);
    if (!purl.empty() && (!StartsWithText(purl, "pkg:") || !Contains(purl, "/") || Contains(purl, " ")))
        return std::string(LogLines::EntryPurlMalformed.English);
    if (Contains(purl, "@"))
        return std::string(LogLines::EntryPurlWithVersion.English);
    const auto problem = RootProblem(AEntry.Root);
    return problem.empty() ? VersionSourceProblem(AEntry) : problem;
}

std::optional<std::string> FindVirtualSBOMFor(const TComponentEntry& AEntry, const TVirtualSBOMIndex& AIndex)
{
    auto file = AEntry.Purl.empty() ? std::nullopt : AIndex.FindByPurl(AEntry.Purl);
    if (!file && !AEntry.Name.empty())
        file = AIndex.FindByName(AEntry.Name);
    if (!file && !AEntry.Name.empty())
        file = AIndex.FindByPurl(AEntry.IdentityPurl());
    return file;
}

} // namespace Kelm::Sbom
