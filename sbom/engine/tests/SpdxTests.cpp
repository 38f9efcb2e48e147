#include "platform/os/Files.h"
#include "sbom/engine/spdx/Tools.SpdxExport.h"
#include "sbom/engine/tests/EngineFixture.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace Kelm::Sbom {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// This is the serial number that Convert supplies, trimmed, in lower case and with a "#" added.
// The sample SBOM's ids must begin with it too, or TGraph could not shorten them.
constexpr char Base[] = "urn:uuid:3e671687-395b-41f5-a30f-a58921a69b79#";

/// An SPDX document whose ids have lost their common beginning.
class TGraph
{
public:
    // Replacing in the printed text shortens the ids and all references to them in one go.
    explicit TGraph(const TJson& ADocument)
        : FElements(TJson::Parse(ReplaceAll(ADocument["@graph"].ToString(), Base, "")))
    {}

    TStringArray Ids() const
    {
        TStringArray ids;
        for (const auto& element : FElements.Items())
            ids.push_back(IdOf(element));
        return ids;
    }

    /// Without the members that every element has.
    std::string operator[](std::string_view AId) const
    {
        // An unknown id makes value() throw, which fails the test at once.
        auto element = FElements[IndexOfText(Ids(), AId).value()];
        element.Remove("spdxId");
        element.Remove("creationInfo");
        return ReplaceAll(element.ToString(), "\"", "");
    }

    TStringArray Relationships() const
    {
        TStringArray lines;
        for (const auto& r : FElements.Items()) {
            // Only relationships have a "from" member. Trim drops the blank that stays behind when
            // no completeness is given.
            if (r.Has("from"))
                lines.push_back(Trim(fmt::format("{} {} {} {}", r["from"].Text(), r["relationshipType"].Text(),
                                                 ReplaceAll(r["to"].ToString(), "\"", ""), r["completeness"].Text())));
        }
        return lines;
    }

private:
    static std::string IdOf(const TJson& AElement) { return AElement[AElement.Has("@id") ? "@id" : "spdxId"].Text(); }

    TJson FElements;
};

// AMetadata must be empty or end with a comma, because the component follows it. ARest must be
// empty or begin with one. The serial number has a leading blank and capitals to show that the ids
// are built from its cleaned form.
TSpdxDocument Convert(const std::string& AMetadata, const std::string& ARest = "")
{
    return BuildSpdxDocument(
        TJson::Parse(R"({"serialNumber":" URN:UUID:3E671687-395B-41F5-A30F-A58921A69B79","metadata":{)" + AMetadata +
                     R"("component":{"bom-ref":"app"}})" + ARest + "}"));
}

using SpdxExport = TEngineTest;

TEST_F(SpdxExport, CarriesAWholeSbomOver)
{
    const auto sbom =
        FTemp.Write("Stock.cdx.json", ReadFileBytes(Testing::SourcePath("sbom/engine/tests/fixtures/Stock.cdx.json")));
    const auto result = ExportSpdxFile(sbom, "");
    const auto text = ReadFileBytes(FTemp / "Stock.spdx.json");
    const TGraph graph(TJson::Parse(text));

    // Ids carry the bom-ref percent-encoded as UTF-8: the blank becomes %20, the slash %2F and ü
    // the two bytes %C3%BC.
    const std::string zip = "component/zip%20lib%2F%C3%BC", zipFile = "file/zip%20lib%2F%C3%BC";
    // Numbers count up separately for each kind of element. A licence expression gets one element
    // however often it is used: license/2 serves as both the concluded and the declared licence of
    // the zip component.
    EXPECT_THAT(graph.Ids(),
                ElementsAre("agent/1", "tool/1", "_:creationinfo", "SpdxDocument", "Sbom", "component/app", "agent/2",
                            "license/1", "relationship/1", "file/app", "relationship/2", zip, "agent/3", "license/2",
                            "relationship/3", "relationship/4", zipFile, "relationship/5", "component/inflate",
                            "relationship/6", "component/barcode", "license/3", "relationship/7", "component/legacy",
                            "relationship/8", "relationship/9", "relationship/10"));
    // The last three lines tell the dependency cases apart: a list known to be incomplete, a
    // stated absence of dependencies and no statement at all.
    EXPECT_THAT(graph.Relationships(),
                ElementsAre("component/app hasDeclaredLicense [license/1]",
                            "component/app hasDistributionArtifact [file/app] complete",
                            zip + " hasConcludedLicense [license/2]", zip + " hasDeclaredLicense [license/2]",
                            zip + " hasDistributionArtifact [" + zipFile + "] complete",
                            zip + " contains [component/inflate]", "component/barcode hasDeclaredLicense [license/3]",
                            "component/app dependsOn [" + zip + ",component/barcode,component/legacy] incomplete",
                            "component/barcode dependsOn [NoneElement] complete",
                            "component/legacy dependsOn [NoAssertionElement] noAssertion"));

    EXPECT_EQ(graph["Sbom"], "{type:software_Sbom,rootElement:[component/app],software_sbomType:[analyzed]}");
    EXPECT_THAT(graph["component/app"],
                HasSubstr("originatedBy:[agent/2],suppliedBy:agent/2,software_primaryPurpose:application"));
    EXPECT_THAT(graph["file/app"], HasSubstr("software_additionalPurpose:[executable,firmware]"));
    EXPECT_THAT(
        graph[zipFile],
        testing::MatchesRegex(R"(.*name:zipkit.dll,verifiedUsing:\[\{type:Hash,algorithm:sha256,hashValue:\w+\}\].*)"));
    EXPECT_THAT(graph["component/legacy"], HasSubstr("comment:CycloneDX properties:\\nkelm:resolution=unresolved"));
    // Neither the marked secret nor the raw bsi properties may reach the file.
    EXPECT_THAT(text, testing::Not(testing::AnyOf(HasSubstr("secret"), HasSubstr("bsi:component"))));
    EXPECT_EQ(result.Elements, 27);
    EXPECT_THAT(TakeLog(), ElementsAre(testing::StartsWith("SPDX: "),
                                       "Warning: SPDX: scope has no SPDX field and is left out at 1 component(s)",
                                       "SPDX written: ~/Stock.spdx.json (27 elements)"));
}

TEST_F(SpdxExport, KeepsComponentsApartAndNotesWhatItLeavesOut)
{
    // Three components share the bom-ref x and become x, x!2 and x!3, while the one without a
    // bom-ref gets !1. The 7 is no object and yields no element. "MIT OR Zlib" counts as an
    // expression although it stands in a name, and x!3 reuses its licence element. The reference
    // to x means the first of the three, and unknown references are dropped, so the dependency of
    // x on ghost alone leaves no relationship.
    const auto [document, result] =
        Convert(R"("timestamp":"soon",)", R"(,"components":[{"bom-ref":"x"},{"isExternal":false},7,
        {"bom-ref":"x","licenses":[{"license":{"name":"Proprietary"}},{"license":{"name":"MIT OR Zlib"}}]},
        {"bom-ref":"x","properties":[{"name":"bsi:component:effectiveLicence","value":"MIT OR Zlib"}]}],
        "dependencies":[{"ref":"app","dependsOn":["x","ghost"]},{"ref":"x","dependsOn":["ghost"]},{"ref":"nobody"}])");
    const TGraph graph(document);
    EXPECT_THAT(graph.Ids(), Contains("component/!1"));
    EXPECT_THAT(graph.Relationships(),
                ElementsAre("component/x!2 hasDeclaredLicense [license/1]", "component/x!3 other [license/1] complete",
                            "component/app dependsOn [component/x] noAssertion"));
    EXPECT_THAT(result.Notes,
                ElementsAre(HasSubstr("no usable metadata.timestamp"), HasSubstr("names the tool \"unknown tool\""),
                            HasSubstr("bom-ref \"x\" is used more than once"),
                            testing::EndsWith("left out: Proprietary"), HasSubstr("isExternal"),
                            testing::EndsWith("left out: ghost, nobody")));
}

TEST_F(SpdxExport, NamesTheCreatorAndTheTimeInUtc)
{
    // Empty authors are skipped and equal ones merged. With no usable author the tool becomes the
    // creator, and a manufacturer comes before a named author.
    const std::pair<const char*, const char*> creators[] = {
        {R"("authors":[{},{"email":"a@b.c"},{"email":"a@b.c"}],)",
         "{type:Person,externalIdentifier:[{type:ExternalIdentifier,externalIdentifierType:email,identifier:a@b.c}]}"},
        {R"("authors":[{}],"tools":[{"name":"Maker","version":"2"}],)", "{type:SoftwareAgent,name:Maker 2}"},
        {R"("authors":[{"name":"Ann"}],"manufacturer":{"name":"Acme"},)", "{type:Organization,name:Acme}"},
    };
    for (const auto& [metadata, agent] : creators) {
        // 01:00 at +02:00 is 23:00 UTC on the day before, here 28 February, and the half second is
        // dropped.
        const TGraph graph(Convert(std::string(R"("timestamp":"2026-03-01T01:00:00.5+02:00",)") + metadata).Document);
        EXPECT_EQ(graph["agent/1"], agent);
        EXPECT_THAT(graph["_:creationinfo"], HasSubstr("created:2026-02-28T23:00:00Z,createdBy:[agent/1],"));
    }
}

TEST_F(SpdxExport, MapsExternalReferences)
{
    const TGraph graph(Convert("", R"(,"components":[{"bom-ref":"c","type":"Cryptographic-Asset","externalReferences":[
        {"type":"website","url":"a"},{"type":"website","url":"b"},{"type":"bom","url":"c","comment":"see x"},{"type":"vcs"}]}])")
                           .Document);
    EXPECT_EQ(graph["component/c"],
              "{type:software_Package,software_primaryPurpose:other,software_homePage:a,externalRef:["
              "{type:ExternalRef,externalRefType:altWebPage,locator:[b]},"
              "{type:ExternalRef,externalRefType:other,locator:[c],comment:CycloneDX type bom. see x}]}");
}

TEST_F(SpdxExport, WritesNothingWithoutADescribedComponent)
{
    // An object without a component, an array and broken JSON all fail in the same way, before an
    // output file appears.
    for (auto content : {"{}", "[]", "{"}) {
        EXPECT_THROW(ExportSpdxFile(FTemp.Write("A.cdx.json", content), ""), EJSONException) << content;
        EXPECT_FALSE(FileExists(FTemp / "A.spdx.json"));
    }
}

} // namespace
} // namespace Kelm::Sbom
