#include "sbom/engine/detection/tests/DetectionFixture.h"
#include "sbom/engine/generation/SBOM.Vex.h"
#include "sbom/engine/generation/Tools.SBOMMerge.h"

namespace Kelm::Sbom {
namespace {

using namespace testing;

const std::string Serial = "0a1b2c3d-0000-4000-8000-00000000000f";

TJson Sbom(std::string_view AMainMembers, std::string_view ARootMembers = {})
{
    return TJson::Parse(SbomOf(AMainMembers, ARootMembers));
}

TJson WithSerial(TJson ADocument)
{
    return ADocument.Set("serialNumber", "urn:uuid:" + Serial);
}

/// "a>b,c" for each entry of the dependencies.
TStringArray Graph(const TJson& ADocument)
{
    TStringArray entries;
    for (const auto& entry : ADocument["dependencies"].Items()) {
        TStringArray targets;
        for (const auto& target : entry["dependsOn"].Items())
            targets.push_back(target.AsString());
        entries.push_back(entry["ref"].AsString() + ">" + Join(targets, ","));
    }
    return entries;
}

TStringArray Refs(const TJson& ADocument)
{
    TStringArray refs;
    for (const auto* component : AllComponentsOf(ADocument))
        refs.push_back((*component)["bom-ref"].AsString());
    return refs;
}

class Merge : public Test
{
protected:
    TJson FTarget = Sbom(R"("bom-ref": "app")", R"("components": [{"bom-ref": "lib", "name": "Lib", "version": "1",
        "purl": "pkg:x/lib@1", "hashes": []}], "dependencies": [{"ref": "app", "dependsOn": ["lib"]}])");
};

TEST_F(Merge, ASourcesGraphIsCarriedOverUnderUniqueRefsAndOnlyOnce)
{
    const auto source = Sbom(R"("bom-ref": "app", "purl": "pkg:x/module")", R"("components": [
        {"bom-ref": "lib", "purl": "pkg:x/other", "components": [{"bom-ref": "lib_2", "name": "Nested"}]},
        {"bom-ref": "same", "name": "Lib", "version": "1"}, {"name": "Unlinked"}, 7],
        "dependencies": [{"ref": "app", "dependsOn": ["lib", "app", "absent"]}, {"ref": "lib_2", "dependsOn": ["same"]}])");
    ASSERT_TRUE(TSBOMMerger(FTarget).MergeSBOM(source));
    EXPECT_THAT(Refs(FTarget), ElementsAre("app", "lib", "app_2", "lib_2", "lib_2_2", ""));
    EXPECT_THAT(Graph(FTarget), ElementsAre("app>lib,app_2", "app_2>lib_2", "lib_2_2>lib"));

    const auto once = FTarget;
    TSBOMMerger merger(FTarget);
    EXPECT_TRUE(merger.MergeSBOM(source));
    EXPECT_FALSE(merger.MergeSBOM(TJson::Parse(R"({"components": [{"name": "Orphan"}]})")));
    EXPECT_EQ(FTarget, once);
}

TEST_F(Merge, WithoutAGraphTheLayoutDecidesAndCopiesLoseTheirHashes)
{
    const auto source = Sbom(R"("name": "Described")", R"("components": [
        {"purl": "pkg:x/a", "hashes": [], "components": [{"purl": "pkg:x/b", "hashes": []}]},
        {"name": "known.dll"}, {"purl": "pkg:x/lib@1"}])");
    const auto resolve = [](const TJson& component) { return component["name"] == "known.dll" ? "KNOWN.dll" : ""; };
    const auto count = TSBOMMerger(FTarget).MergeComponentsWithoutHashes(source, "lib", resolve,
                                                                         [](TJson& copy) { copy.Add("seen", true); });
    EXPECT_THAT(count, FieldsAre(2, 1));
    EXPECT_THAT(Graph(FTarget), ElementsAre("app>lib", "lib>pkg:x/a,KNOWN.dll", "pkg:x/a>pkg:x/b"));
    EXPECT_TRUE(FTarget["components"][0].Has("hashes"));
    EXPECT_EQ(FTarget["components"][1], TJson::Parse(R"({"purl": "pkg:x/a",
        "components": [{"purl": "pkg:x/b", "bom-ref": "pkg:x/b", "seen": true}], "bom-ref": "pkg:x/a", "seen": true})"));
}

TEST_F(Merge, AReferencedModuleIsAStubWithALink)
{
    const auto module =
        Sbom(R"("bom-ref": "lib", "name": "M", "purl": "pkg:x/m", "description": "no", "isExternal": true)",
             R"("version": 3, "components": [{"name": "Inner"}])");
    TSBOMMerger merger(FTarget);
    EXPECT_FALSE(merger.ReferenceModuleByBomLink(module));
    EXPECT_FALSE(merger.ReferenceModuleByBomLink(WithSerial(Sbom(R"("name": "No ref")"))));
    EXPECT_TRUE(merger.ReferenceModuleByBomLink(WithSerial(Sbom(R"("purl": "pkg:x/lib@1")"))));
    EXPECT_TRUE(merger.ReferenceModuleByBomLink(WithSerial(module)));

    EXPECT_EQ(FTarget["components"].Items().back(), TJson::Parse(R"({"type": "library", "bom-ref": "lib_2", "name": "M",
        "isExternal": true, "externalReferences": [{"type": "bom", "url": "urn:cdx:)" +
                                                                 Serial + R"(/3#lib"}]})"));
    EXPECT_THAT(Graph(FTarget), ElementsAre("app>lib,lib_2", "lib>", "lib_2>"));
}

TEST_F(Merge, ALinkNeedsASerialNumberButNoVersion)
{
    for (const auto& version : {TJson(), TJson(0), TJson("2")})
        EXPECT_EQ(BomLinkOf(TJson::Object({{"serialNumber", UpperCase(" urn:uuid:" + Serial)}, {"version", version}})),
                  "urn:cdx:" + Serial + "/1");
    EXPECT_EQ(BomLinkOf(TJson::Object({{"serialNumber", Serial}})), "");
}

TEST_F(Merge, CompletionGivesEveryComponentAnEntryAndAComposition)
{
    FTarget.Find("components")->Append(TJson::Parse(R"({"components": [{"bom-ref": "deep"}, {"bom-ref": "lib"}]})"));
    CompleteDependencyGraph(FTarget, "complete", "unknown");
    EXPECT_THAT(Graph(FTarget), ElementsAre("app>lib", "lib>", "deep>"));
    EXPECT_EQ(FTarget["compositions"], TJson::Parse(R"([{"aggregate": "complete", "dependencies": ["app"]},
                                                        {"aggregate": "unknown", "dependencies": ["lib", "deep"]}])"));
    CompleteDependencyGraph(FTarget, "unknown", "unknown");
    EXPECT_EQ(FTarget["compositions"],
              TJson::Parse(R"([{"aggregate": "unknown", "dependencies": ["app", "lib", "deep"]}])"));
}

class Vex : public TDetectionTest
{
protected:
    TVexBuildResult Build(const std::string& AVulnerabilities) const
    {
        return BuildVexDocument(TJson::Parse("{\"vulnerabilities\": [" + AVulnerabilities + "]}"), FSbom, "now");
    }

    TJson FSbom =
        WithSerial(Sbom(R"("bom-ref": "app")", R"("components": [{"bom-ref": "old", "purl": "pkg:npm/Pad@1.2"},
        {"components": [{"bom-ref": "new", "purl": "pkg:npm/Pad@1.3?arch=x64"}]}, {"bom-ref": "pkg:npm/Pad@1.2"}])"));
};

TEST_F(Vex, AnEntryNamesComponentsByRefPurlOrLink)
{
    const std::pair<const char*, const char*> cases[] = {{"app", "app"},
                                                         {"PKG:NPM/Pad", "old new"},
                                                         {"pkg:npm/Pad@1.3#sub", "new"},
                                                         {"pkg:npm/Pad@1.2", "old pkg:npm/Pad@1.2"},
                                                         {"URN:cdx:other/7#new", "new"},
                                                         {"urn:cdx:other/7", ""},
                                                         {"pkg:npm/pad", ""}};
    for (const auto& [ref, expected] : cases) {
        const auto result = Build(fmt::format(R"({{"affects": [{{"ref": "{}"}}]}})", ref));
        TStringArray named;
        for (const auto& entry : result.Document["vulnerabilities"][0]["affects"].Items())
            named.push_back(ReplaceAll(entry["ref"].AsString(), "urn:cdx:" + Serial + "/1#", ""));
        EXPECT_EQ(Join(named, " "), expected) << ref;
    }
}

TEST_F(Vex, WhatAffectsNothingIsLeftOutAndTheRestIsCopied)
{
    const auto result = Build(R"(1, {"bom-ref": "v1", "affects": []},
        {"id": "CVE-1", "affects": [{"versions": [], "ref": "app"}, {"ref": "gone"}, {}, 2], "analysis": {}})");
    EXPECT_EQ(result.Document["vulnerabilities"].ToString(),
              R"([{"id":"CVE-1","affects":[{"ref":"urn:cdx:)" + Serial + R"(/1#app","versions":[]}],"analysis":{}}])");
    EXPECT_THAT(result.Omitted, ElementsAre("vulnerabilities[0]", "v1"));
    EXPECT_THAT(result.Unresolved, ElementsAre(FieldsAre("vulnerabilities[0]", "", "the entry is no JSON object"),
                                               FieldsAre("v1", "", "the vulnerability has no affects"),
                                               FieldsAre("CVE-1", "gone", "affects names no component of the SBOM"),
                                               FieldsAre("CVE-1", "", "an entry in affects has no ref"),
                                               FieldsAre("CVE-1", "", "an entry in affects is no JSON object")));
    FSbom.Remove("serialNumber");
    EXPECT_THROW(Build(""), Exception);
}

} // namespace
} // namespace Kelm::Sbom
