#include "sbom/engine/spdx/SpdxBuilder.h"

#include "platform/runtime/JsonMembers.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/document/KelmSBom.Properties.h"
#include "sbom/engine/licenses/KelmSBom.Licenses.h"
#include "sbom/engine/spdx/SpdxVocabulary.h"

#include <algorithm>
#include <set>

namespace Kelm::Sbom::Spdx {
namespace {

/// The file and the licence relationships carry these, so the package's comment does not.
constexpr std::string_view MappedProperties[] = {PropertyFileName, PropertyExecutable, PropertyArchive,
                                                 PropertyStructured, PropertyEffectiveLicence};

struct TPurposeRule
{
    std::string_view Property;
    std::string_view Value;
    std::string_view Purpose;
};

// Rules are tested independently, so a file can get several purposes, in this order: an executable
// that is also structured gets "executable" and "container". Values without a rule add nothing.
constexpr TPurposeRule PurposeRules[] = {
    {PropertyExecutable, "executable", "executable"},
    {PropertyArchive, "archive", "archive"},
    {PropertyStructured, "structured", "container"},
    {PropertyStructured, "unstructured", "firmware"},
};

// If a property is repeated, its first value counts.
std::string PropertyValue(const TJson& AComponent, std::string_view AName)
{
    return CountProperty(AComponent["properties"], AName).FirstValue;
}

std::string PropertiesComment(const TJson& AComponent)
{
    std::string lines;
    // Each line brings its own leading line break, so the heading can be put in front at the end,
    // and only if there is a line at all.
    for (const auto& property : ObjectsOf(AComponent["properties"])) {
        const auto& name = JsonGetStr(property, "name");
        if (std::ranges::count(MappedProperties, name) == 0)
            lines += '\n' + name + '=' + JsonGetStr(property, "value");
    }
    return lines.empty() ? lines : "CycloneDX properties:" + lines;
}

// Divides the references between two consumers: EmitExternalRefs skips these and TDeliverable
// takes them, so they describe the file and not the package.
bool IsDistribution(const TJson& AReference)
{
    return JsonGetStr(AReference, "type") == "distribution";
}

// The package URL is written twice, as a property of its own and as an external identifier. A CPE
// without the "cpe:2.3:" prefix is labelled as the older form.
void EmitIdentifiers(TJson& APackage, const TJson& AComponent)
{
    const auto& purl = JsonGetStr(AComponent, "purl");
    const auto& cpe = JsonGetStr(AComponent, "cpe");
    AddUnlessEmpty(APackage, "software_packageUrl", purl);
    AddExternalIdentifier(APackage, "packageUrl", purl);
    AddExternalIdentifier(APackage, StartsWithText(cpe, "cpe:2.3:") ? "cpe23" : "cpe22", cpe);
    AddExternalIdentifier(APackage, "swid", JsonGetStr(AComponent["swid"], "tagId"));
}

void EmitExternalRefs(TJson& APackage, const TJson& AComponent)
{
    for (const auto& reference : AComponent["externalReferences"].Items()) {
        const auto& type = JsonGetStr(reference, "type");
        const auto& url = JsonGetStr(reference, "url");
        const auto& comment = JsonGetStr(reference, "comment");
        if (url.empty() || IsDistribution(reference))
            continue;
        // Only the first website becomes the home page; further ones go on to the tests below and
        // are kept as external references.
        if (type == "website" && !APackage.Has("software_homePage"))
            APackage.Add("software_homePage", url);
        else if (const auto known = ExternalRefTypeOf(type); !known.empty())
            AddExternalRef(APackage, known, url, comment);
        else
            AddExternalRef(APackage, "other", url, Trim("CycloneDX type " + type + ". " + comment));
    }
}

/// What a component says about the file in which it is delivered.
struct TDeliverable
{
    std::string FileName;
    TJson Hashes = TJson::Array();
    TUniqueTexts Urls;

    // Hashes are gathered from the component itself first and then from its distribution
    // references, without repeating a pair of algorithm and value.
    explicit TDeliverable(const TJson& AComponent) : FileName(PropertyValue(AComponent, PropertyFileName))
    {
        CollectHashes(AComponent["hashes"]);
        for (const auto& reference : AComponent["externalReferences"].Items() | std::views::filter(IsDistribution)) {
            CollectHashes(reference["hashes"]);
            Urls.Add(JsonGetStr(reference, "url"));
        }
    }

    // Any one of name, hash or address is enough to make a file element worthwhile.
    bool IsKnown() const { return !FileName.empty() || Hashes.Count() > 0 || !Urls.IsEmpty(); }

    // Tries the stated name, then the last path segment of the first address, then the fallback.
    // "dl/app.zip?v=2" gives "app.zip"; an address ending in a slash yields no segment and leads
    // to the fallback.
    std::string NameOr(const std::string& AFallback) const
    {
        auto name = FileName;
        if (name.empty() && !Urls.IsEmpty()) {
            const auto& url = Urls.Texts().front();
            const auto path = url.substr(0, url.find_first_of("?#"));
            name = path.substr(path.find_last_of("/\\") + 1);
        }
        return name.empty() ? AFallback : name;
    }

private:
    void CollectHashes(const TJson& AHashes)
    {
        for (const auto& hash : AHashes.Items()) {
            const auto algorithm = HashAlgorithmOf(JsonGetStr(hash, "alg"));
            // Lower case makes the same digest in different spelling count as one. Two different
            // values for one algorithm are both kept.
            const auto value = LowerCase(JsonGetStr(hash, "content"));
            if (!algorithm.empty() && !value.empty() && FSeenHashes.emplace(algorithm, value).second)
                Hashes.Append(TJson::Object({{"type", "Hash"}, {"algorithm", algorithm}, {"hashValue", value}}));
        }
    }

    // Holds views of the algorithm names, so HashAlgorithmOf has to return text that outlives this
    // object.
    std::set<std::pair<std::string_view, std::string>> FSeenHashes;
};

void EmitAdditionalPurposes(TJson& AFile, const TJson& AComponent)
{
    auto purposes = TJson::Array();
    for (const auto& rule : PurposeRules) {
        if (PropertyValue(AComponent, rule.Property) == rule.Value)
            purposes.Append(rule.Purpose);
    }
    // Without a matching rule the file gets neither the purposes nor the comment that explains
    // them.
    if (purposes.Count() == 0)
        return;
    AFile.Add("software_additionalPurpose", std::move(purposes));
    AFile.Add("comment", "software_additionalPurpose field is used to indicate the properties of BSI TR-03183-2");
}

} // namespace

// The key is the component's address, so this needs the very object that AssignComponentId saw; a
// copy makes at() throw.
std::string TSpdxBuilder::PackageId(const TJson& AComponent) const
{
    return FGraph.Base() + "component/" + FIdOf.at(&AComponent);
}

void TSpdxBuilder::EmitPackage(const TJson& AComponent)
{
    const auto package = PackageId(AComponent);
    // DescribePackage keeps using this reference while it asks FGraph for agents, so the graph
    // must keep it valid through those calls.
    DescribePackage(FGraph.NewElement("software_Package", package), AComponent);
    // Counts presence, not value: "isExternal": false is counted as well. Nested components add to
    // the same totals.
    FDroppedIsExternal += AComponent.Has("isExternal");
    FDroppedScope += !JsonGetStr(AComponent, "scope").empty();
    EmitLicenses(AComponent, package);
    EmitFileArtifact(AComponent, package);

    TStringArray nestedIds;
    for (const auto& nested : ObjectsOf(AComponent["components"])) {
        EmitPackage(nested);
        nestedIds.push_back(PackageId(nested));
    }
    FGraph.AddRelationship({package, "contains", std::move(nestedIds)});
}

void TSpdxBuilder::DescribePackage(TJson& APackage, const TJson& AComponent)
{
    AddUnlessEmpty(APackage, "name", JsonGetStr(AComponent, "name"));
    AddUnlessEmpty(APackage, "description", JsonGetStr(AComponent, "description"));
    AddUnlessEmpty(APackage, "comment", PropertiesComment(AComponent));
    // The originator goes into a list, whereas the supplier below is a single value.
    if (const auto originator = FGraph.OrganizationAgent(AComponent["manufacturer"], "other"); !originator.empty())
        APackage.Add("originatedBy", TJson::Array({originator}));
    AddUnlessEmpty(APackage, "suppliedBy", FGraph.OrganizationAgent(AComponent["supplier"], "other"));
    AddUnlessEmpty(APackage, "software_primaryPurpose", PrimaryPurposeOf(JsonGetStr(AComponent, "type")));
    AddUnlessEmpty(APackage, "software_copyrightText", JsonGetStr(AComponent, "copyright"));
    AddUnlessEmpty(APackage, "software_packageVersion", JsonGetStr(AComponent, "version"));
    EmitIdentifiers(APackage, AComponent);
    EmitExternalRefs(APackage, AComponent);
}

/// Remembers a refused text for the closing note.
bool TSpdxBuilder::AcceptExpression(const std::string& AText)
{
    const bool isValid = IsValidLicenseExpression(AText);
    if (!isValid)
        FFreeTextLicenses.Add(AText);
    return isValid;
}

void TSpdxBuilder::EmitLicenses(const TJson& AComponent, const std::string& APackage)
{
    TUniqueTexts concluded, declared;
    for (const auto& entry : AComponent["licenses"].Items()) {
        const auto* license = JsonGetObject(entry, "license");
        auto text = license ? JsonGetStr(*license, "id") : JsonGetStr(entry, "expression");
        // The order of the tests matters because AcceptExpression records what it refuses: a
        // licence with an id never has its name noted as free text. A name that is a valid
        // expression is used like an id.
        if (license && text.empty() && AcceptExpression(JsonGetStr(*license, "name")))
            text = JsonGetStr(*license, "name");
        // Any acknowledgement other than "concluded", including none, counts as declared.
        auto& list = JsonGetStr(license ? *license : entry, "acknowledgement") == "concluded" ? concluded : declared;
        if (!text.empty())
            list.Add(FGraph.LicenseElementId(text));
    }
    FGraph.AddRelationship({APackage, "hasConcludedLicense", concluded.Texts()});
    FGraph.AddRelationship({APackage, "hasDeclaredLicense", declared.Texts()});

    // No specific relationship type is used for the effective licence, so it is sent as "other"
    // with the name "hasEffectiveLicense" beside it.
    if (const auto effective = PropertyValue(AComponent, PropertyEffectiveLicence); AcceptExpression(effective))
        FGraph.AddRelationship(
            {APackage, "other", {FGraph.LicenseElementId(effective)}, "complete", "hasEffectiveLicense"});
}

void TSpdxBuilder::EmitFileArtifact(const TJson& AComponent, const std::string& APackage)
{
    TDeliverable deliverable(AComponent);
    if (!deliverable.IsKnown())
        return;
    // Shares its last segment with the package, so "component/x" and "file/x" come from the same
    // component.
    const auto id = FGraph.Base() + "file/" + FIdOf.at(&AComponent);
    auto& file = FGraph.NewElement("software_File", id);
    AddUnlessEmpty(file, "name", deliverable.NameOr(JsonGetStr(AComponent, "name")));
    // The hashes are moved out here, so nothing after this line may read them from the
    // deliverable.
    if (deliverable.Hashes.Count() > 0)
        file.Add("verifiedUsing", std::move(deliverable.Hashes));
    EmitAdditionalPurposes(file, AComponent);
    for (const auto& url : deliverable.Urls.Texts())
        AddExternalRef(file, "binaryArtifact", url);
    FGraph.AddRelationship({APackage, "hasDistributionArtifact", {id}, "complete"});
}

} // namespace Kelm::Sbom::Spdx
