/*
 * Reads the main component of a CycloneDX document into a package, either from an SBOM lying in
 * the package's folder or from a virtual SBOM kept elsewhere. Both ways meet in ReadSBOMComponent,
 * which replaces the package's facts as a whole, and differ in what a bad file means:
 * TryClassifySBOMFile still claims the folder, while ReadVirtualSBOM leaves the package as it was.
 * TryVirtualSBOM therefore saves the detected version before reading and reconciles it afterwards.
 * Read errors end as log entries and do not reach the callers.
 */
#include "sbom/engine/detection/packages/PackageSources.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/packages/RadStudio.h"
#include "sbom/engine/document/KelmSBom.Properties.h"
#include "sbom/engine/document/Tools.global.FileNames.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/document/Tools.global.Purls.h"
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <algorithm>

namespace Kelm::Sbom {
namespace {

constexpr std::string_view OurPublisher = "Quarnel Systems";

const std::string& FirstText(const TJson& AObject, std::string_view AName, std::string_view AOtherwise)
{
    const auto& text = AObject[AName].Text();
    return text.empty() ? AObject[AOtherwise].Text() : text;
}

// Only the end of the property's name is compared, so the mark is found whatever prefix the
// writing tool used.
bool HasThirdPartyOrigin(const TJson& AObject)
{
    return std::ranges::any_of(AObject["properties"].Items(), [](const TJson& property) {
        return EndsWithText(property["name"].Text(), ":sbom-origin") &&
               SameText(property["value"].Text(), "third-party-analysis");
    });
}

/// Whether the SBOM was made by looking at somebody else's package: it says so, or our tool wrote it for a product
/// that is not ours.
bool IsThirdPartyAnalysis(const TJson& ADocument)
{
    const auto& metadata = ADocument["metadata"];
    const auto& component = metadata["component"];
    // The explicit mark comes first, so it also holds for a document that names our own publisher
    // as manufacturer or supplier.
    if (HasThirdPartyOrigin(metadata) || HasThirdPartyOrigin(component))
        return true;
    if (MatchText(OurPublisher, {component["manufacturer"]["name"].Text(), component["supplier"]["name"].Text()}))
        return false;
    // The tools are either a plain array or an object that holds the array under "components";
    // both forms occur in CycloneDX documents.
    const auto& tools = metadata["tools"].IsArray() ? metadata["tools"] : metadata["tools"]["components"];
    return std::ranges::any_of(tools.Items(), [](const TJson& tool) {
        return SameText(FirstText(tool, "publisher", "vendor"), OurPublisher);
    });
}

/// The others are derived anew for the document that is being written.
bool IsForeignProperty(const TJson& AProperty)
{
    const auto& name = AProperty["name"].Text();
    // Properties without a name are dropped as well.
    return !name.empty() && !name.starts_with("bsi:") && !name.starts_with(ToolPropertyPrefix);
}

// Gives only the direct dependencies of the reference. Several entries with the same reference are
// joined, and an empty reference matches nothing, so that entries without a "ref" are not taken
// for the component's own.
TStringArray DependenciesOf(const TJson& ADocument, const std::string& ARef)
{
    TStringArray refs;
    for (const auto& entry : ADocument["dependencies"].Items())
        if (!ARef.empty() && entry["ref"].Text() == ARef)
            for (const auto& ref : entry["dependsOn"].Items())
                if (!ref.AsString().empty())
                    refs.push_back(ref.AsString());
    return refs;
}

TPackageFacts ReadFacts(const TJson& ADocument, const TJson& AComponent)
{
    TPackageFacts facts{.Version = AComponent["version"].Text(),
                        .Description = AComponent["description"].Text(),
                        .Copyright = AComponent["copyright"].Text(),
                        .Namespace = AComponent["group"].Text(),
                        .Group = AComponent["group"].Text(),
                        .Cpe = AComponent["cpe"].Text(),
                        .Publisher = AComponent["publisher"].Text(),
                        .Supplier = TSBOMSupplier::FromJson(AComponent["supplier"]),
                        .Manufacturer = TSBOMSupplier::FromJson(AComponent["manufacturer"]),
                        .AnchorDependsOn = DependenciesOf(ADocument, FirstText(AComponent, "bom-ref", "purl")),
                        .SBOMIsThirdPartyAnalysis = IsThirdPartyAnalysis(ADocument)};
    // Any other text is ignored and leaves the explicit purl empty, in which case TPackage::Purl
    // builds one from the package's kind and name.
    if (const auto& purl = AComponent["purl"].Text(); purl.starts_with("pkg:"))
        facts.ExplicitPurl = WithLowerCaseType(purl);
    // The whole array is kept for writing it out again, while License holds just the first entry's
    // id, or its name if there is no id. An empty array leaves Licenses unset, so other sources
    // may still supply a licence.
    if (const auto& licenses = AComponent["licenses"]; !licenses.Items().empty()) {
        facts.Licenses = licenses;
        facts.License = FirstText(licenses.Items().front()["license"], "id", "name");
    }
    std::ranges::copy_if(AComponent["properties"].Items(), std::back_inserter(facts.ForeignProperties),
                         IsForeignProperty);
    for (const auto& ref : AComponent["externalReferences"].Items())
        if (!ref["type"].Text().empty() && !ref["url"].Text().empty())
            facts.ExternalRefs.push_back({ref["type"].Text(), ref["url"].Text()});
    return facts;
}

/// False for a document without a main component; raises for a file that cannot be read.
bool ReadSBOMComponent(TPackage& APackage, const std::string& AFile)
{
    const auto document = LoadJsonObject(AFile);
    const auto* component = document ? PrimaryComponentOf(*document) : nullptr;
    if (!component)
        return false;

    // Assigns the whole base part at once, so facts gathered earlier are lost even where the
    // document has nothing to offer. This happens only after a component was found; a return of
    // false leaves the package unchanged.
    static_cast<TPackageFacts&>(APackage) = ReadFacts(*document, *component);
    if (const auto& name = (*component)["name"].Text(); !name.empty())
        APackage.PackageName = name;
    constexpr auto typeStart = std::string_view("pkg:").size();
    // For "pkg:npm/x" the type starts at 4 and the slash is at 7, which gives the kind "npm". With
    // "pkg:/x" the slash is at 4, the type would be empty, and the kind stays as it was. The same
    // goes for an empty purl.
    if (const auto slash = APackage.ExplicitPurl.find('/'); slash != std::string::npos && slash > typeStart)
        APackage.Kind = APackage.ExplicitPurl.substr(typeStart, slash - typeStart);
    return true;
}

// Takes the first match in the order in which the directory is listed. A folder that cannot be
// listed counts as one without an SBOM, so the other classifiers still run.
std::optional<std::string> FindOwnSbom(const std::string& AFolder, std::string_view AIgnoredSbom)
{
    try {
        // Some packages of the IDE are rooted at a folder that exists in name only.
        if (DirectoryExists(AFolder))
            for (const auto& entry : ListDirectory(AFolder))
                if (IsPackageSbom(entry, AIgnoredSbom))
                    return entry.Path;
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::TryClassifySBOMFileError.English, error.what()), llError);
    }
    return std::nullopt;
}

bool ReadOwnSbom(TPackage& APackage, const std::string& AFile)
{
    try {
        if (ReadSBOMComponent(APackage, AFile))
            return true;
        LOG.Log(Format(LogLines::SBOMFileFoundButNo.English, AFile), llWarning);
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::SBOMFileFoundButNot.English, error.what()), llWarning);
    }
    return false;
}

} // namespace

bool IsPackageSbom(const TDirectoryEntry& AEntry, std::string_view AIgnoredSbom)
{
    // The ignored file is told apart by its path and not by its name, so an SBOM of the same name
    // in another folder still counts.
    return AEntry.IsFile && HasExtension(AEntry.Name, SbomExtension) && !SameFile(AEntry.Path, AIgnoredSbom);
}

bool TryClassifySBOMFile(TPackage& APackage, std::string_view AIgnoredSbom)
{
    const auto file = FindOwnSbom(APackage.BasePath, AIgnoredSbom);
    if (!file)
        return false;
    // Set before the file is read, because the file claims the folder even when it turns out to be
    // unusable.
    APackage.SBOMStatus = ssHasSBOM;
    if (!ReadOwnSbom(APackage, *file)) {
        // All that is left is the folder's name, and that is our guess, not the maker's word.
        APackage.SBOMIsThirdPartyAnalysis = true;
        return true;
    }

    LOG.Log(Format(LogLines::SBOMFileFound.English, *file));
    CheckAnchorVersion(APackage, *file);
    // The facts from the SBOM are complete at this point. An exception that got out would make
    // Classify throw the package away and fall back on the folder's name, so a bad "tmsbuild.yaml"
    // costs only its additions.
    try {
        CompleteFromTmsBuildYaml(APackage);
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::TmsbuildYamlNextToThe.English, error.what()), llWarning);
    }
    return true;
}

bool ReadVirtualSBOM(TPackage& APackage, const std::string& AFile)
{
    try {
        if (ReadSBOMComponent(APackage, AFile)) {
            // Status and file name are set only after a successful read, so a failed one leaves no
            // trace in the package.
            APackage.SBOMStatus = ssVirtualSBOM;
            APackage.VirtualSBOMFile = AFile;
            return true;
        }
        LOG.Log(Format(LogLines::VirtualSBOMIgnoredNoMetadata.English, AFile), llWarning);
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::VirtualSBOMNotReadableIgnored.English, AFile, error.what()), llWarning);
    }
    return false;
}

void TryVirtualSBOM(TPackage& APackage, const TVirtualSBOMIndex& AVirtualSBOMs)
{
    const auto byName = AVirtualSBOMs.FindByName(APackage.PackageName);
    // The purl is worked out only when the name finds nothing, and from the facts detected so far,
    // since reading the SBOM replaces them.
    const auto file = byName ? byName : AVirtualSBOMs.FindByPurl(APackage.Purl());
    // Has to be copied before ReadVirtualSBOM overwrites the version.
    const auto detected = APackage.Version;
    if (!file || !ReadVirtualSBOM(APackage, *file))
        return;

    LOG.Log(byName ? Format(LogLines::VirtualSBOMFoundByName, *file) : Format(LogLines::VirtualSBOMFoundByPurl, *file));
    if (APackage.Version.empty())
        APackage.Version = detected;
    else if (std::exchange(APackage.VersionFromDirName, false) && !SameText(detected, APackage.Version))
        LOG.Log(Format(LogLines::TheVirtualSBOMStatesVersion2.English, *file, APackage.Version, detected,
                       APackage.BasePath),
                llWarning);
}

} // namespace Kelm::Sbom
