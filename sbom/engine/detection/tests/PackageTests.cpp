#include "platform/os/FileWrite.h"
#include "platform/os/WriteSeam.h"
#include "sbom/engine/detection/packages/ComponentRules.h"
#include "sbom/engine/detection/packages/FallbackFolders.h"
#include "sbom/engine/detection/packages/Packages.h"
#include "sbom/engine/detection/packages/SBOM.PackageDetection.h"
#include "sbom/engine/detection/tests/DetectionFixture.h"
#include "sbom/engine/document/KelmSBom.Properties.h"
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"

#include <filesystem>

namespace Kelm::Sbom {
namespace {

using namespace testing;

constexpr auto BoostLicense = "Boost Software License - Version 1.0 - August 17th, 2003";
constexpr auto ApacheLicense =
    "Apache License\nVersion 2.0, January 2004\nTERMS AND CONDITIONS FOR USE, REPRODUCTION, AND DISTRIBUTION";

TEST(SkippedFolders, TheDefaultsKnowLayoutAndBuildNames)
{
    const TPackageDetectionRules rules(DefaultSkipDirs(), {" "});
    for (const auto* name : {"Source", "WIN64", "12.0", "D11", "rs10.4", "delphixe2", "Win64_Release", "release-"})
        EXPECT_TRUE(rules.IsSkippedDirName(name)) << name;
    for (const auto* name : {"src2", "Delphi 12", "vcl-styles", "MyLib", ""})
        EXPECT_FALSE(rules.IsSkippedDirName(name)) << name;
    EXPECT_EQ(rules.Summary(), "29 skipped-folder entries (27 names, 0 patterns, 2 regular expressions), 0 ceiling(s)");
}

TEST(SkippedFolders, PatternsMatchWholeNamesAndBadEntriesAreSetAside)
{
    const TPackageDetectionRules rules({"*.tmp", "a**b", " lib? ", "", "re: ", "re:foo(", "RE:v\\d", "re:(x+x+)+y"},
                                       {});
    for (const auto* name : {"X.TMP", "a*b", "lib2", "V1"})
        EXPECT_TRUE(rules.IsSkippedDirName(name)) << name;
    for (const auto& name : TStringArray{"x.tmpl", "xtmp", "axxb", "lib", "lib22", "v12", std::string(60, 'x') + "!y"})
        EXPECT_FALSE(rules.IsSkippedDirName(name)) << name;
    EXPECT_THAT(rules.InvalidEntries(), ElementsAre("re: (empty regular expression)", StartsWith("re:foo( (")));
}

TEST(FallbackFolders, TheWalkStopsBelowCeilingsAndTheRoot)
{
    const TPackageDetectionRules rules(DefaultSkipDirs(), {"/ceiling/"});
    EXPECT_THAT(FallbackPackageDir("/x/acme/source/win64", rules),
                FieldsAre("/x/acme", ElementsAre("win64", "source"), ""));
    EXPECT_THAT(FallbackPackageDir("/libs/source", rules),
                FieldsAre("/libs/source", IsEmpty(), HasSubstr("up to the drive")));
    EXPECT_THAT(FallbackPackageDir("D:/source", rules),
                FieldsAre("D:/source", IsEmpty(), HasSubstr("up to the drive")));
    EXPECT_THAT(FallbackPackageDir("/ceiling/src", rules),
                FieldsAre("/ceiling/src", IsEmpty(), HasSubstr("ceiling /ceiling ")));
    EXPECT_THAT(FormerFallbackNames("/x/acme-1.0/vcl/2.1/src"), ElementsAre("vcl", "acme"));
}

TEST(FallbackFolders, ADottedVersionIsSplitOffTheName)
{
    for (const auto* folder : {"Foo-1.2", "Foo V1.2", "Foo_v1.2", "Foo.1.2", "Foo1.2"})
        EXPECT_EQ(SplitNameVersion(folder), (TNameAndVersion{"Foo", "1.2"})) << folder;
    EXPECT_EQ(SplitNameVersion("Foov2.0"), (TNameAndVersion{"Foov", "2.0"}));
    for (const auto* folder : {"Indy10", "x-1.2", "Lib-1..2", "Lib-1.", "12-1.2", "1.2", "Foo", "...", ""})
        EXPECT_EQ(SplitNameVersion(folder), std::nullopt) << folder;
}

class Packages : public TDetectionTest
{
protected:
    TPackage Read(std::string_view AFolder) const
    {
        ForceDirectories(FTemp / AFolder);
        return TPackage::Create(FTemp / AFolder);
    }

    std::string Identity(std::string_view AFolder) const
    {
        const auto package = Read(AFolder);
        return fmt::format("{}|{}|{}|{}", package.PackageName, package.Kind, package.Purl(), package.License);
    }

    void WriteMap(std::string_view AEntries) const
    {
        WriteData("package-map.json", fmt::format("{{\"packages\": [{}]}}", ReplaceAll(AEntries, "~", FTemp.Path())));
    }
};

TEST_F(Packages, TheFirstSourceThatKnowsTheFolderNamesIt)
{
    FTemp.Write("own/b.cdx.json", SbomOf(R"("name": "Second")"));
    FTemp.Write("own/a.CDX.json",
                SbomOf(R"("name": "Foo", "purl": "pkg:npm/foo@1", "licenses": [{"license": {"name": "Custom"}}])"));
    FTemp.Write("own/packageinfo.json", R"({"id": "Ignored"})");
    FTemp.Write("info/PackageInfo.json",
                R"({"name": "My Lib", "version": "1.0+b 5", "namespace": "acme/tools", "license": "MIT"})");
    FTemp.Write("CatalogRepository/SynEdit/2.1/packageinfo.json", "[]");
    FTemp.Write("CatalogRepository/SynEdit/2.1/license.TXT", BoostLicense);
    FTemp.Write("smart/tmsbuild.yaml",
                "application:\n  id: acme.grid\n  license: Zlib\n  version file: SUB\\version.txt\n");
    FTemp.Write("smart/sub/version.txt", "Grid: 3.4.1\nmore");
    FTemp.Write("bare/tmsbuild.yaml", "other: 1\n");

    EXPECT_EQ(Identity("own"), "Foo|npm|pkg:npm/foo@1|Custom");
    EXPECT_EQ(Identity("info"), "My Lib|generic|pkg:generic/acme/tools/My_Lib@1.0%2Bb%205|MIT");
    EXPECT_EQ(Identity("CatalogRepository/SynEdit/2.1"), "SynEdit|getit|pkg:getit/SynEdit@2.1|BSL-1.0");
    EXPECT_EQ(Identity("smart"), "acme.grid|smartsetup|pkg:smartsetup/acme.grid@3.4.1|Zlib");
    EXPECT_EQ(Identity("bare"), "bare|smartsetup|pkg:smartsetup/bare|");
    EXPECT_EQ(Identity("Plain-1.2"), "Plain|misc|pkg:generic/Plain@1.2|");
    EXPECT_THAT(TakeProblems(), IsEmpty());
}

TEST_F(Packages, UnreadableSourcesLeaveAPackageNamedAfterItsFolder)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"x.cdx.json", "{", "SBOM file found, but not readable - "},
        {"x.cdx.json", "{}", "SBOM file found, but no metadata.component: "},
        {"packageinfo.json", "{", "packageinfo.json ignored - "},
        {"tmsbuild.yaml", "application: [\n", "Package not classified - "}};
    for (const auto& [file, content, warning] : cases) {
        DeleteTree(FTemp / "Lib");
        FTemp.Write(std::string("Lib/") + file, content);
        const auto component = Read("Lib").ToComponent(false);
        EXPECT_EQ(component["purl"], "pkg:generic/Lib") << file;
        EXPECT_TRUE(HasProperty(component, PropertySbomOrigin)) << file;
        EXPECT_THAT(TakeProblems(), ElementsAre(HasSubstr(warning)));
    }
}

TEST_F(Packages, AVersionFileCannotLieOutsideThePackage)
{
    const auto secret = FTemp.Write("secret.txt", "password");
    ForceDirectories(FTemp / "smart");
    std::filesystem::create_symlink(secret, FTemp / "smart/link.txt");
    for (const auto& name : TStringArray{"..\\secret.txt", secret, "link.txt"}) {
        FTemp.Write("smart/tmsbuild.yaml", "application:\n  version file: " + name + "\n");
        EXPECT_EQ(Read("smart").Version, "") << name;
        EXPECT_THAT(TakeProblems(), ElementsAre(HasSubstr("lies outside the package folder")));
    }
}

TEST_F(Packages, LicenceFilesMustAllAgree)
{
    const auto license = [&](const char* ASecond) {
        FTemp.Write("CatalogRepository/A/1/LICENSE", BoostLicense);
        FTemp.Write("CatalogRepository/A/1/COPYING.md", ASecond);
        return Read("CatalogRepository/A/1").License;
    };
    EXPECT_EQ(license(BoostLicense), "BSL-1.0");
    EXPECT_EQ(license(ApacheLicense), "");
    EXPECT_EQ(license("All rights reserved."), "");
    EXPECT_THAT(TakeProblems(), ElementsAre(HasSubstr("licence files name different licences (BSL-1.0 in "),
                                            HasSubstr("licence file not recognized, no licence taken")));
}

TEST_F(Packages, AMakersSbomIsTakenOverAndOnlyCompleted)
{
    FTemp.Write("own/own.cdx.json",
                SbomOf(R"("name": "Foo", "version": "2", "group": "g", "cpe": "cpe:x", "publisher": "P",
        "licenses": [{"expression": "MIT AND Zlib"}], "supplier": {"name": "S"},
        "externalReferences": [{"type": "website", "url": "https://a.example"}, {"type": "vcs"}],
        "properties": [{"name": "acme:build", "value": "7"}, {"name": "bsi:component:filename", "value": "x"},
                       {"name": "kelm:version-source", "value": "directory-name"}, {"value": "nameless"}])"));
    FTemp.Write("own/tmsbuild.yaml", "application:\n  id: no\n  copyright: Foo Ltd\n  license: ISC\n"
                                     "  url: https://no.example\n  docs: https://docs.example\n");
    EXPECT_EQ(Read("own").ToComponent(true), TJson::Parse(R"({"type": "library", "bom-ref": "pkg:generic/g/Foo@2",
        "group": "g", "name": "Foo", "version": "2", "purl": "pkg:generic/g/Foo@2", "cpe": "cpe:x", "copyright": "Foo Ltd",
        "licenses": [{"expression": "MIT AND Zlib"}], "publisher": "P", "supplier": {"name": "S"},
        "externalReferences": [{"type": "website", "url": "https://a.example"},
                               {"type": "documentation", "url": "https://docs.example"}],
        "properties": [{"name": "acme:build", "value": "7"},
                       {"name": "bsi:component:effectiveLicence", "value": "MIT AND Zlib"}]})"));
    EXPECT_THAT(TakeLog(), testing::Contains("Package Foo: copyright, documentation from ~/own/tmsbuild.yaml"));
}

TEST_F(Packages, AnSbomThatOurToolWroteForAStrangerIsAThirdPartyAnalysis)
{
    const std::pair<const char*, bool> cases[] = {
        {R"("component": {"name": "A"}, "tools": {"components": [{"publisher": "Other"}]})", false},
        {R"("component": {"name": "A"}, "tools": [{"vendor": "quarnel systems"}])", true},
        {R"("component": {"supplier": {"name": "Quarnel Systems"}}, "tools": [{"vendor": "Quarnel Systems"}])", false},
        {R"("component": {}, "properties": [{"name": "x:sbom-origin", "value": "third-party-analysis"}])", true}};
    for (const auto& [metadata, expected] : cases) {
        FTemp.Write("own/own.cdx.json", fmt::format("{{\"metadata\": {{{}}}}}", metadata));
        EXPECT_EQ(HasProperty(Read("own").ToComponent(false), PropertySbomOrigin), expected) << metadata;
    }
}

TEST_F(Packages, AVirtualSbomOutranksTheFolderAndThePackageMap)
{
    WriteMap(R"({"name": "foo", "license": "ISC"}, {"name": "Bad", "license": "MIT", "supplier": {"name": "S"}})");
    WriteData("VirtualSBOM/FOO.cdx.json", SbomOf(R"("version": "1.1")"));
    WriteData("VirtualSBOM/other.cdx.json", SbomOf(R"("name": "Renamed", "purl": "pkg:generic/Bar")"));
    WriteData("VirtualSBOM/Bad.cdx.json", "{}");

    EXPECT_EQ(Identity("Foo 1.0"), "Foo|misc|pkg:generic/Foo@1.1|");
    EXPECT_THAT(TakeProblems(), ElementsAre(HasSubstr("states version 1.1, the folder name of the package has 1.0")));
    EXPECT_FALSE(Read("Foo 1.0").VersionFromDirName);
    EXPECT_THAT(Read("Bar-2.0"), AllOf(Field(&TPackage::PackageName, "Renamed"), Field(&TPackage::Version, "2.0"),
                                       Field(&TPackage::SBOMStatus, ssVirtualSBOM)));
    EXPECT_EQ(Identity("Bad"), "Bad|misc|pkg:generic/Bad|MIT");
    EXPECT_THAT(TakeLog(),
                IsSupersetOf({"Virtual SBOM found by PURL: ~/data/VirtualSBOM/other.cdx.json",
                              "Warning: Virtual SBOM ignored, no metadata.component: ~/data/VirtualSBOM/Bad.cdx.json",
                              "Package Bad: licence MIT, supplier from ~/data/package-map.json"}));
}

TEST_F(Packages, TheIdesLibrariesAreVersionedByTheirRuntimeFiles)
{
    InstallIde();
    BuildVersionedDll("Studio/37.0/bin/rtl370.bpl", "37.0.2.5");
    BuildVersionedDll("Studio/37.0/bin/VCL370.bpl", "37.0.2.6");
    BuildVersionedDll("Studio/37.0/bin/cc32c370.dll", "7.7.0.0");
    const std::string eula = "|LicenseRef-QuarnelSystems-Embarcadero-RAD-Studio-EULA";
    const std::pair<std::string, std::string> cases[] = {
        {"source/vcl", "Delphi VCL|delphi.vcl|pkg:radstudio/delphi/vcl@37.0.2.6" + eula},
        {"source/Property Editors",
         "Delphi Property Editors|delphi.propertyeditors|pkg:radstudio/delphi/property_editors@37.0.2.5" + eula},
        {"source/indy", "Delphi Indy|delphi.indy|pkg:radstudio/delphi/indy@37.0.2.5|"},
        {"source/skia", "Delphi Skia|delphi.skia|pkg:radstudio/delphi/skia@37.0.2.5|MIT"},
        {"source/vclx", "vclx|misc|pkg:generic/vclx|"},
        {"lib", "Delphi Library|delphi.lib|pkg:radstudio/delphi/lib@37.0.2.5" + eula},
        {"lib/win32c/release/crtl", "C++Builder Runtime Library|cppb.crtl|pkg:radstudio/cppb/crtl@7.7.0.0" + eula},
        {"lib/win64x/release/crtl", "C++Builder Runtime Library|cppb.crtl|pkg:radstudio/cppb/crtl@37.0.2.5" + eula},
        {"lib/win64/release/psdk", "Windows SDK Import Libraries|cppb.psdk|pkg:radstudio/cppb/psdk" + eula}};
    for (const auto& [folder, expected] : cases)
        EXPECT_EQ(Identity("Studio/37.0/" + folder), expected);
    EXPECT_EQ(Read("Studio/37.0/source/skia").Manufacturer, TSBOMSupplier{"Skia4Delphi Project"});

    FTemp.Write("Studio/37.0/source/vcl/vcl.cdx.json",
                SbomOf(R"("version": "37.0.1.1", "purl": "pkg:radstudio/delphi/vcl")"));
    EXPECT_EQ(Read("Studio/37.0/source/vcl").Version, "37.0.1.1");
    EXPECT_THAT(TakeProblems(),
                ElementsAre(HasSubstr("the installed RAD Studio has 37.0.2.5 (~/Studio/37.0/bin/rtl370.bpl)")));
}

TEST_F(Packages, ASkeletonSbomStaysInItsFolderWhateverThePackageIsCalled)
{
    FTemp.Write("Lib/packageinfo.json", R"({"id": "../../out\\side", "version": "1.0", "license": "MIT"})");
    const auto package = Read("Lib");
    EXPECT_EQ(Short(package.CreatePackageSBOM(true).value()), "~/data/VirtualSBOM/.._.._out_side.cdx.json");
    EXPECT_EQ(Read("Lib").SBOMStatus, ssVirtualSBOM);

    EXPECT_EQ(Short(package.CreatePackageSBOM(false).value()), "~/Lib/Lib.cdx.json");
    const auto written = ReadFileBytes(FTemp / "Lib/Lib.cdx.json");
    EXPECT_EQ(TJson::Parse(written)["metadata"]["lifecycles"][0]["phase"], "post-build");
    EXPECT_EQ(Read("Lib").ToComponent(false), package.ToComponent(false));

    FTemp.Write("Lib/Lib.cdx.json", "{\"edited\": true}");
    EXPECT_EQ(Short(package.CreatePackageSBOM(false).value()), "~/Lib/Lib.cdx.json") << "an existing one is kept";
    EXPECT_EQ(ReadFileBytes(FTemp / "Lib/Lib.cdx.json"), "{\"edited\": true}");

    std::remove((FTemp / "Lib/Lib.cdx.json").c_str());
    const TWriteFault diskFull(2);
    EXPECT_EQ(package.CreatePackageSBOM(false), std::nullopt);
    EXPECT_FALSE(FileExists(FTemp / "Lib/Lib.cdx.json"));
    EXPECT_THAT(TakeProblems(), ElementsAre(StartsWith("Error: NewFile: Error writing file: ")));
}

TEST_F(Packages, MapEntriesMatchByNameAndRemoteAndFollowTheFile)
{
    WriteMap(R"("text", {"license": "MIT"}, {"gitRemote": "https://me:secret@example.org"},
        {"name": "A", "gitRemote": "git@example.org:acme/a.git", "license": "Our terms"}, {"name": "a", "license": "ISC"})");
    EXPECT_EQ(FindPackageMapEntry("a", "ssh://EXAMPLE.org/Acme/A/").value().License, "Our terms");
    EXPECT_EQ(FindPackageMapEntry("A", "").value().License, "ISC");
    EXPECT_FALSE(FindPackageMapEntry("B", "git@example.org:acme/a.git"));
    EXPECT_THAT(TakeProblems(),
                ElementsAre(HasSubstr("packages[0] ignored - not an object"),
                            HasSubstr("packages[1] ignored - neither"),
                            HasSubstr("packages[2] ignored - \"gitRemote\" is no remote URL (https://example.org): "),
                            HasSubstr("packages[3]: licence \"Our terms\" is neither")));

    WriteData("package-map.json", "\xFF");
    EXPECT_FALSE(FindPackageMapEntry("A", ""));
    EXPECT_THAT(TakeProblems(), ElementsAre(StartsWith("Warning: PackageMap: file ignored - ")));
}

TEST_F(Packages, TheMapsLogCountsEveryEntryThatItKept)
{
    WriteMap(R"({"root": "~", "name": "A"}, {"name": "B"}, "text")");
    TakeLog();
    EXPECT_EQ(GetComponentEntries().size(), 1u);
    EXPECT_THAT(TakeLog(),
                testing::Contains("PackageMap: 2 entries from ~/data/package-map.json (1 by name or git remote, 1 by "
                                  "root)"));
}

TEST_F(Packages, UnusableComponentEntriesSayWhy)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"("root": null, "name": "A")", "no \"root\""},
        {R"("root": "~")", "neither \"name\" nor \"purl\""},
        {R"("root": "~", "purl": "generic/a")", "\"purl\" is not of the form"},
        {R"("root": "~", "purl": "PKG:generic/a@1")", "\"purl\" contains a version"},
        {R"("root": "~/{version}{VERSION}", "name": "A")", "{version} appears more than once"},
        {R"("root": "~/{version}\\x", "name": "A")", "{version} may only appear in the last folder"},
        {R"("root": "~", "name": "A", "version": {"file": "v"})", "\"version\" names a file but no"},
        {R"("root": "~", "name": "A", "version": {"pattern": "("})", "the version pattern is no valid"},
        {R"x("root": "~/$(Platform)", "name": "A")x", "$(Platform) has no value on this computer"},
        {R"("root": "~/gone/{version}", "name": "A")", "the folder ~/gone does not exist"}};
    for (const auto& [entry, reason] : cases) {
        WriteMap(fmt::format("{{{}}}", entry));
        EXPECT_FALSE(TComponentRules(GetComponentEntries()).FindForDir(FTemp.Path()));
        EXPECT_THAT(TakeProblems(), ElementsAre(HasSubstr(std::string("has no effect - ") + reason)));
    }
}

TEST_F(Packages, TheDeepestComponentEntryWinsAndFindsItsVersion)
{
    FTemp.Write("Libs/File/Version.inc", "{ Version 02.07 }");
    FTemp.Write("Libs/Grid 3.0/src/Grid.pas", "");
    ForceDirectories(FTemp / "Libs/Unmatched");
    WriteData("VirtualSBOM/grid.cdx.json",
              SbomOf(R"("name": "Acme Grid", "version": "2.0", "purl": "pkg:acme/grid@2.0")"));
    const auto fromFile = R"x({"file":"version.inc","pattern":"(\\d+)\\.(\\d+)","format":"$1.$2"})x";
    WriteMap(fmt::format(R"({{"root": "~/libs", "name": "Old"}}, {{"root": "~\\libs\\", "name": "All", "version": 5}},
        {{"root": "~/Libs/grid {{VERSION}}", "purl": "pkg:acme/grid", "license": "MIT"}},
        {{"root": "~/Libs/File", "purl": "pkg:acme/file?arch=x64", "version": {0}}},
        {{"root": "~/Libs/Unmatched", "name": "U", "version": {0}}})",
                         fromFile));
    EXPECT_EQ(GetComponentEntries()[3].ToJson()["version"].ToString(), fromFile);

    TComponentRules rules(GetComponentEntries());
    const auto component = [&](std::string_view AFolder) {
        const auto package = TPackage::CreateComponent(rules.FindForDir(FTemp / AFolder).value(),
                                                       TVirtualSBOMIndex(GetVirtualSBOMDir()));
        return Short(fmt::format("{}|{}|{}|{}|{}", package.BasePath, package.PackageName, package.Purl(),
                                 package.License, package.VersionFromDirName));
    };
    EXPECT_EQ(component("Libs/Other/src"), "~/Libs|All|pkg:generic/All@5||false");
    EXPECT_EQ(component("Libs/Grid 3.0/src"), "~/Libs/Grid 3.0|Acme Grid|pkg:acme/grid@3.0|MIT|true");
    EXPECT_EQ(component("Libs/File"), "~/Libs/File|file|pkg:acme/file@2.7?arch=x64||false");
    EXPECT_EQ(component("Libs/Unmatched"), "~/Libs/Unmatched|U|pkg:generic/U||false");
    EXPECT_FALSE(rules.FindForDir(FTemp / "Libs2"));
    EXPECT_THAT(TakeProblems(),
                ElementsAre(HasSubstr("states version 2.0, the component entry for ~/Libs/Grid 3.0 has 3.0"),
                            HasSubstr("Component U: the version file ~/Libs/Unmatched/version.inc does not exist")));
}

TEST(ComponentEntryVersions, SegmentsCompareAsNumbersElseAsTextAndAMissingOneIsEmpty)
{
    const std::tuple<const char*, const char*, int> cases[] = {
        {"2.0", "2.0.1", -1}, {"1.0-beta", "1.0", 1}, {"1.10", "1.9", 1}, {"2.0-rc1", "1.10", 1},
        {"V1", "v1", 0},      {"", "0", -1},          {"1", "", 1},       {"1_2+3", "1.2.3", 0},
        {"1 a", "1 B", -1},   {"010", "10", 0},       {"1.x", "1.10", 1}};
    for (const auto& [left, right, sign] : cases) {
        const int order = CompareVersionStrings(left, right);
        EXPECT_EQ((order > 0) - (order < 0), sign) << left << " vs " << right;
    }
}

TEST_F(Packages, AnEntryLacksAVirtualSbomUntilOneDescribesItAndTakesTheHighestVersionFolder)
{
    ForceDirectories(FTemp / "Libs/widget/1.9");
    ForceDirectories(FTemp / "Libs/widget/1.10");
    ForceDirectories(FTemp / "Libs/Fixed");
    WriteMap(R"({"root": "~/Libs/widget/{version}", "purl": "pkg:github/acme/widget"},
        {"root": "~/Libs/Fixed", "name": "Fixed", "version": "3"}, {"root": "~/Libs/Fixed", "name": "Plain"},
        {"root": "~/Libs/gone/{version}", "name": "Gone"}, {"root": "~", "purl": "bad"})");
    const auto entries = GetComponentEntries();
    const auto versions = [&] {
        TStringArray texts;
        for (const auto& entry : EntriesWithoutVirtualSBOM(entries, TVirtualSBOMIndex(GetVirtualSBOMDir())))
            texts.push_back(entry.DisplayName() + "=" + ResolveEntryVersion(entry));
        return texts;
    };
    EXPECT_THAT(versions(), ElementsAre("widget=1.10", "Fixed=3", "Plain=", "Gone="));
    ForceDirectories(FTemp / "Libs/widget/2.0-rc1");
    WriteData("VirtualSBOM/anything.cdx.json", SbomOf(R"("name": "Other", "purl": "pkg:generic/Plain@1")"));
    WriteData("VirtualSBOM/Fixed.cdx.json", "not JSON");
    EXPECT_THAT(versions(), ElementsAre("widget=2.0-rc1", "Gone=")) << "by purl, and by an unreadable file's name";
    TakeProblems();
}

} // namespace
} // namespace Kelm::Sbom
