/*
 * Reads a settings package from a ZIP file or a folder into memory, and writes it back in either
 * form. Reading goes from the manifest to the parts it names and then to the files it lists; each
 * file must belong to one of those parts and match its checksum. One TPackageSource serves the
 * whole reading, so the size limit covers the manifest and the files together. The first failed
 * check throws, so a caller gets a complete package or none. Writing builds a new manifest from
 * the parts and bytes in memory.
 */
#include "sbom/engine/settings/SettingsPackage.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Path.h"
#include "platform/os/Zip.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Hash.h"
#include "platform/runtime/Unicode.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/environment/Tools.global.Identity.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/settings/SettingsBundle.h"
#include "sbom/engine/settings/SettingsFolder.h"

#include <fmt/core.h>

#include <algorithm>

namespace Kelm::Sbom {
namespace {

constexpr char ManifestFile[] = "manifest.json";
constexpr int FormatVersion = 1;
/// A package is held in memory, and a ZIP file of a few kilobytes can unpack to gigabytes.
constexpr std::uint64_t MostMebibytes = 256;

// Never returns, which is why callers can dereference an optional right after a check that ends
// here.
template <typename... TArguments>
[[noreturn]] void Refuse(const Loc::TWording& AReason, const TArguments&... AArguments)
{
    throw ESettingsBundleInvalid(Format(RuntimePattern(AReason.English), AArguments...));
}

/// Hands out the files of a ZIP file or a folder until the size limit is used up.
class TPackageSource
{
public:
    explicit TPackageSource(const std::string& APath) : FPath(APath)
    {
        // For a folder FZip stays empty, and Read takes that as the sign to go to the disk.
        if (DirectoryExists(APath))
            return;
        try {
            FZip.emplace(APath);
        } catch (const Exception&) {
            Refuse(LogLines::PackageNeitherFolderNorZip, APath);
        }
        // Maps names with forward slashes to the entry's position. A multimap, because an archive
        // can hold several names that TTextLess treats as equal.
        for (std::size_t index = 0; const auto& entry : FZip->Entries())
            FZipIndex.emplace(ToSlashes(entry.Name), index++);
    }

    const std::string& Path() const { return FPath; }

    // Empty when the source has no such file, so the caller words that refusal; a file that exists
    // but cannot be read throws here.
    std::optional<std::string> Read(const std::string& AName)
    {
        try {
            // A refusal from Spend has to pass unchanged, or the handler below would report a
            // package that is too large as an unreadable file.
            return FZip ? ReadEntry(AName) : ReadFile(AName);
        } catch (const ESettingsBundleInvalid&) {
            throw;
        } catch (const Exception& error) {
            Refuse(LogLines::PackageFileUnreadable, FPath, AName, error.what());
        }
    }

private:
    std::optional<std::string> ReadEntry(const std::string& AName)
    {
        const auto [first, last] = FZipIndex.equal_range(AName);
        if (first == last)
            return std::nullopt;
        // The exact spelling wins; without one, the first entry that differs only in ways
        // TTextLess ignores is used.
        const auto exact = std::find_if(first, last, [&](const auto& entry) { return entry.first == AName; });
        const auto index = (exact != last ? exact : first)->second;
        // Charged before unpacking, so an entry over the limit is refused without being expanded.
        Spend(FZip->Entries()[index].Size);
        return FZip->Read(index);
    }

    std::optional<std::string> ReadFile(const std::string& AName)
    {
        const auto path = LocateFile(CombinePath(FPath, AName));
        const auto facts = path ? GetFileFacts(*path) : std::nullopt;
        if (!facts)
            return std::nullopt;
        Spend(facts->Size);
        return ReadFileBytes(*path);
    }

    // Compares before subtracting, because the unsigned remainder would otherwise wrap round to a
    // huge allowance. With 200 of the 256 MiB used, a file of 60 MiB is refused.
    void Spend(std::uint64_t ASize)
    {
        if (ASize > FBytesLeft)
            Refuse(LogLines::PackageTooLarge, FPath, MostMebibytes);
        FBytesLeft -= ASize;
    }

    std::string FPath;
    std::optional<TZipReader> FZip;
    std::multimap<std::string, std::size_t, TTextLess> FZipIndex;
    std::uint64_t FBytesLeft = MostMebibytes << 20;
};

TJson ReadManifest(TPackageSource& ASource)
{
    const auto bytes = ASource.Read(ManifestFile);
    if (!bytes)
        Refuse(LogLines::PackageHasNoManifest, ASource.Path());
    auto manifest = ParseSettingsJson(*bytes);
    // Covers broken JSON too, since ParseSettingsJson turns that into null JSON.
    if (!manifest.IsObject())
        Refuse(LogLines::PackageManifestNoObject, ASource.Path());
    const auto& format = manifest["format"];
    if (!format.IsNumber())
        Refuse(LogLines::PackageNoFormatVersion, ASource.Path());
    if (format.ToInt64() != FormatVersion)
        Refuse(LogLines::PackageFormatVersion, ASource.Path(), format.Text(), FormatVersion);
    return manifest;
}

// One entry may name several parts separated by commas, and parts named twice count once. An
// unknown name refuses the whole package.
TSettingsParts PartsOf(const TJson& AManifest, const std::string& ASource)
{
    TSettingsParts parts;
    for (const auto& entry : AManifest["parts"].Items()) {
        // An entry without a name must not be taken for "all parts": replacing those would empty the data folder.
        if (SplitTrimmed(entry.Text(), ",").empty())
            Refuse(LogLines::PackagePartEntryEmpty, ASource);
        auto named = ParseSettingsParts(entry.Text());
        if (!named)
            Refuse(LogLines::SourceProblem, ASource, named.Error);
        parts.merge(named.Value);
    }
    if (parts.empty())
        Refuse(LogLines::PackageNamesNoPart, ASource);
    return parts;
}

// Needs APackage.Parts to be filled already. The path is checked before anything is read, so a
// path outside the named parts never reaches the source.
void ReadListedFile(TPackageSource& ASource, const TJson& AEntry, TSettingsPackage& APackage)
{
    if (!AEntry.IsObject())
        Refuse(LogLines::PackageFileEntryNoObject, ASource.Path());
    const auto& path = JsonGetStr(AEntry, "path");
    if (!BelongsToParts(path, APackage.Parts))
        Refuse(LogLines::PackageFileForeign, ASource.Path(), path);
    auto bytes = ASource.Read(path);
    if (!bytes)
        Refuse(LogLines::PackageFileMissing, ASource.Path(), path);
    // The checksum covers the raw bytes, including a byte-order mark; SameText lets the hex digits
    // be in either case.
    if (!SameText(HashHex(haSha256, *bytes), JsonGetStr(AEntry, "sha256")))
        Refuse(LogLines::PackageChecksumMismatch, ASource.Path(), path);
    // Later steps treat these two files as JSON objects, so other content is refused here. Files
    // of the folder parts are not parsed.
    if (MatchText(path, {SettingsConfigFile, SettingsPackageMapFile}) && !ParseSettingsJson(*bytes).IsObject())
        Refuse(LogLines::PackageFileNoObject, ASource.Path(), path);
    APackage.Files[path] = std::move(*bytes);
}

// Reading depends on "format", "parts" and "files"; "product" and "created" are not evaluated by
// it. The manifest does not list itself.
std::string ManifestOf(const TSettingsPackage& APackage)
{
    const auto describe = [](const auto& file) {
        return TJson::Object({{"path", file.first}, {"sha256", HashHex(haSha256, file.second)}});
    };
    return FormatJson(TJson::Object({
        {"format", FormatVersion},
        {"product", "Kelm SBOM " + GetEngineFileVersion()},
        {"created", UtcTimestamp()},
        {"parts", TJson::ArrayOf(APackage.Parts, [](TSettingsPart part) { return DefinitionOf(part).Name; })},
        {"files", TJson::ArrayOf(APackage.Files, describe)},
    }));
}

void WriteZip(const TSettingsPackage& APackage, const std::string& ATarget)
{
    std::vector<TZipItem> items;
    for (const auto& [path, bytes] : APackage.Files)
        items.push_back({path, bytes});
    items.push_back({ManifestFile, ManifestOf(APackage)});
    try {
        WriteSettingsFile(ATarget, BuildZip(items));
    } catch (const EZipException& error) {
        throw ESettingsBundleWrite(Format(LogLines::CannotWrite.English, ATarget, error.what()));
    }
}

/// The folder can serve as a data folder, so what earlier exports of these parts left there has to go.
void WriteFolder(const TSettingsPackage& APackage, const TSettingsFolder& ATarget)
{
    // Deletions and writes are gathered first and carried out together by Apply. The deletions
    // come first because an exported file may bear the name of one being cleared.
    TSettingsChanges changes;
    for (const auto part : FolderPartsOf(APackage.Parts)) {
        const auto& definition = DefinitionOf(part);
        for (const auto& name : ATarget.FilesOf(definition))
            changes.Delete(CombinePath(ATarget.PathOf(definition.Folder), name));
    }
    if (APackage.Parts.contains(stPackageMap))
        changes.Delete(ATarget.PathOf(SettingsPackageMapFile));
    for (const auto& [path, bytes] : APackage.Files) {
        // Splits the package path at its folder: "VirtualSBOM/app.cdx.json" is written as
        // "app.cdx.json" under PathOf("VirtualSBOM"), while "config.json" has no folder and goes
        // through PathOf directly.
        const auto folder = ExtractFileDir(path);
        changes.Write(
            folder.empty() ? ATarget.PathOf(path) : CombinePath(ATarget.PathOf(folder), ExtractFileName(path)), bytes);
    }
    changes.Write(ATarget.PathOf(ManifestFile), ManifestOf(APackage));
    changes.Apply();
}

} // namespace

bool TOrdinalLess::operator()(const std::string& ALeft, const std::string& ARight) const
{
    return CompareOrdinal(ALeft, ARight) < 0;
}

// The JSON text "null" and invalid bytes give the same result, so callers test for the kind they
// need.
TJson ParseSettingsJson(std::string_view ABytes)
{
    return TJson::TryParse(WithoutUtf8Bom(ABytes)).value_or(TJson());
}

const std::string* TSettingsPackage::Find(std::string_view APath) const
{
    // Files is sorted by TOrdinalLess, not by the comparison SameText uses, so the map's own
    // lookup would not do. The first match in map order wins.
    for (const auto& [path, bytes] : Files) {
        if (SameText(path, APath))
            return &bytes;
    }
    return nullptr;
}

// Null also for a file that is present but holds no JSON; Find tells the two cases apart.
TJson TSettingsPackage::JsonOf(std::string_view APath) const
{
    const auto* bytes = Find(APath);
    return bytes ? ParseSettingsJson(*bytes) : TJson();
}

// The parts must be known before the files are read. Files that the manifest does not list are
// ignored.
TSettingsPackage TSettingsPackage::Read(const std::string& ASource)
{
    TPackageSource source(ASource);
    const auto manifest = ReadManifest(source);
    TSettingsPackage package{.Parts = PartsOf(manifest, ASource)};
    for (const auto& entry : manifest["files"].Items())
        ReadListedFile(source, entry, package);
    return package;
}

void TSettingsPackage::Write(const std::string& ATarget) const
{
    // The extension alone picks the form here, whereas reading looks at whether the path is an
    // existing folder.
    if (HasExtension(ATarget, ".zip"))
        WriteZip(*this, ATarget);
    else
        WriteFolder(*this, TSettingsFolder(ATarget));
}

} // namespace Kelm::Sbom
