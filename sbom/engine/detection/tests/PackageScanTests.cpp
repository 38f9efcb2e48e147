#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/packages/PackageList.h"
#include "sbom/engine/detection/tests/DetectionFixture.h"
#include "sbom/engine/document/KelmSBom.Properties.h"
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"

#include <filesystem>

namespace Kelm::Sbom {
namespace {

using namespace testing;

class PackageScan : public TDetectionTest
{
protected:
    void Link(std::string_view AFile, std::string_view AUses = "System")
    {
        const auto source = fmt::format("unit U; interface uses {}; implementation end.", AUses);
        FModules.Modules.push_back({ExtractFileStem(AFile), FTemp.Write(AFile, source)});
    }

    void Scan(TProjectKind AKind = pkDelphi)
    {
        FList.Scan(FModules, {FTemp / "App", AKind}, TVirtualSBOMIndex(GetVirtualSBOMDir()));
    }

    /// Each case is a linked file and the root of its package.
    void ExpectRoots(const std::vector<std::pair<std::string, std::string>>& ACases, TProjectKind AKind = pkDelphi)
    {
        for (const auto& [file, root] : ACases)
            Link(file);
        Scan(AKind);
        for (size_t index = 0; index < ACases.size(); ++index)
            EXPECT_EQ(Short(FModules.Modules[index].Package->BasePath), "~/" + ACases[index].second)
                << ACases[index].first;
    }

    TJson Components(const TPackageList::TComponentOptions& AOptions = {})
    {
        auto components = TJson::Array();
        FList.SBOMJsonAddComponents(components, AOptions);
        return components;
    }

    TModuleList FModules;
    TPackageList FList;
};

TEST_F(PackageScan, EachUnitFindsTheRootOfItsPackage)
{
    InstallIde();
    FTemp.Write("App/vendor/json/PackageInfo.json", "{}");
    FTemp.Write("repo/.git/HEAD", "");
    FTemp.Write("repo/inner/inner.cdx.json", SbomOf(R"("name": "Inner")"));
    FTemp.Write("tmsbuild.yaml", "");
    const std::string ide = "Studio/37.0/";
    ExpectRoots({{"App/Main.dpr", "App"},
                 {"App/forms/Form.pas", "App"},
                 {"App/vendor/json/src/Json.pas", "App/vendor/json"},
                 {"repo/a/b/R.pas", "repo"},
                 {"repo/inner/x/I.pas", "repo/inner"},
                 {"CatalogRepository/Pkg/1.0/source/sub/G.pas", "CatalogRepository/Pkg/1.0"},
                 {"third/acme/source/win64/A.pas", "third/acme"},
                 {"src/Top.pas", "src"},
                 {ide + "source/RTL/sys/System.pas", ide + "source/RTL"},
                 {ide + "source/Indy10/Core/Id.pas", ide + "source/indy"},
                 {ide + "source/IndyImpl/Peer.pas", ide + "source/indy"},
                 {ide + "lib/win64/release/Data.dcu", ide + "lib"},
                 {ide + "Samples/src/S.pas", ide + "Samples/src"}});
    EXPECT_EQ(FModules.Modules[0].Package->PackageName, "Main");
    EXPECT_EQ(FModules.Modules[0].Package->PackageType, ptProject);
    const auto log = TakeLog();
    EXPECT_THAT(log, testing::Contains("Package \"acme\" named after ~/third/acme (skipped folders: win64, source)"));
    EXPECT_THAT(log, Each(Not(AnyOf(StartsWith("Warning"), StartsWith("Error")))));
}

TEST_F(PackageScan, CppBuilderLibrariesAreKnownByTheirNames)
{
    InstallIde();
    FTemp.Write("App/vendor/packageinfo.json", "{}");
    const std::string lib = "Studio/37.0/lib/win64x/release/";
    ExpectRoots({{"App/vendor/v.obj", "App"},
                 {lib + "psdk/kernel32.a", lib + "psdk"},
                 {lib + "import64.a", lib + "psdk"},
                 {lib + "CW64MT.A", lib + "crtl"},
                 {lib + "c0x64.o", lib + "crtl"},
                 {lib + "rtl.bpi", "Studio/37.0/source/rtl"},
                 {lib + "vclrestcomponents.a", "Studio/37.0/source/data"},
                 {lib + "vclrestcomponents370.a", "Studio/37.0/source/vcl"},
                 {lib + "foo.lib", "Studio/37.0/lib"}},
                pkCpp);
    EXPECT_EQ(Components().Count(), 5u) << "neither the project nor the import libraries";
    EXPECT_EQ(FList.MainDependencyRefs().size(), 5u);
    EXPECT_THAT(TakeProblems(), IsEmpty());
}

TEST_F(PackageScan, AComponentEntryYieldsToTheProjectAndToAMakersSbom)
{
    FTemp.Write("libs/own/own.cdx.json", SbomOf(R"("name": "Own")"));
    FTemp.Write("libs/marked/packageinfo.json", "{}");
    WriteData("package-map.json", ReplaceAll(R"({"packages": [{"root": "~", "name": "Everything"},
        {"root": "~/App/copied", "name": "Copied"}]})",
                                             "~", FTemp.Path()));
    for (const auto* file :
         {"App/A.pas", "App/sub/B.pas", "App/copied/C.pas", "libs/marked/D.pas", "libs/own/src/E.pas"})
        Link(file);
    Scan();

    TStringArray names;
    for (const auto& module : FModules.Modules)
        names.push_back(module.Package->PackageName);
    EXPECT_THAT(names, ElementsAre("App", "App", "Copied", "Everything", "Own"));
    EXPECT_THAT(TakeProblems(),
                ElementsAre("Warning: Component entry ~ contains the project folder ~/App - it does not "
                            "apply to the units of the project"));
}

TEST_F(PackageScan, TheProjectsOwnUnitsAreNoPackageOfTheSbomFilesInItsFolder)
{
    FTemp.Write("App/stray.cdx.json", SbomOf(R"("name": "x", "version": "3", "purl": "pkg:NuGet/x")"));
    for (const auto* file : {"App/Main.dpr", "App/A.pas", "App/sub/B.pas"})
        Link(file);
    Scan();
    for (const auto& module : FModules.Modules) {
        const auto& package = *module.Package;
        EXPECT_EQ(package.PackageType, ptProject) << module.ModuleName;
        EXPECT_EQ(package.PackageName, "Main") << module.ModuleName;
        EXPECT_EQ(package.Purl(), "pkg:generic/Main") << module.ModuleName;
        EXPECT_EQ(package.Version, "") << module.ModuleName;
    }
    EXPECT_EQ(Components().Count(), 0u);

    FTemp.Write("libs/x/x.cdx.json", SbomOf(R"("name": "x", "purl": "pkg:NuGet/Acme/x@1")"));
    Link("libs/x/X.pas");
    Scan();
    EXPECT_EQ(FModules.Modules.back().Package->Purl(), "pkg:nuget/Acme/x@1") << "a purl's type is lower case";
}

TEST_F(PackageScan, TheOrderOfTheUnitsDoesNotMatter)
{
    for (const auto* file : {"acme/addons/A.pas", "acme/B.pas", "acme/tools/src/C.pas", "other/D.pas"})
        Link(file);
    const auto byName = [](const auto& left, const auto& right) { return left.ModuleName < right.ModuleName; };
    Scan();
    const auto first = Components({.Evidence = &FModules});
    EXPECT_EQ(first.Count(), 2u);
    while (std::ranges::next_permutation(FModules.Modules, byName).found) {
        Scan();
        ASSERT_EQ(Components({.Evidence = &FModules}), first);
    }
}

TEST_F(PackageScan, AFolderReachedThroughALinkIsOnePackageAndKeepsTheLinksName)
{
    Link("real/B.pas");
    std::filesystem::create_directory_symlink(FTemp / "real", FTemp / "Nice-1.0");
    Link("Nice-1.0/A.pas");
    Scan();
    EXPECT_THAT(FList.Packages(), ElementsAre(Property(&TPackage::Purl, "pkg:generic/Nice@1.0")));
}

TEST_F(PackageScan, WhatHasNoEffectIsReported)
{
    GetConfig().SetPackageDetection({"re:(", "src"}, {}, {"$(Nowhere)", "/no/such", FTemp.Path()});
    WriteData("VirtualSBOM/Foo-2.0.cdx.json", SbomOf(R"("name": "Foo")"));
    Link("Foo-2.0/src/Foo.pas");
    for (int number = 10; number < 40; ++number)
        FModules.Modules.push_back({fmt::format("U{}", number)});
    Scan();
    EXPECT_THAT(
        TakeProblems(),
        ElementsAre(HasSubstr("the ceiling $(Nowhere) has no effect - $(Nowhere) has no value"),
                    HasSubstr("the ceiling /no/such has no effect - the folder does not exist"),
                    HasSubstr("the skipped-folder entry re:( ("),
                    HasSubstr("former package name \"Foo-2.0\"; the package is now named \"Foo\" (~/Foo-2.0) and "
                              "does not use it. Rename the file to Foo.cdx.json"),
                    AllOf(StartsWith("Warning: 30 unit(s) from the MAP file"), HasSubstr("U34, ... (5 more). "))));
}

TEST_F(PackageScan, DependenciesFollowUsesClausesAndDeclarations)
{
    Link("App/Main.pas", "A, Types");
    Link("App/Compiled.dcu");
    Link("a/Acme.A.pas", "B, Ghost, Main");
    Link("b/B.pas", "Acme.A, X.Types");
    Link("b/X.Types.pas");
    Link("c/Y.Types.pas");
    Link("d/D.pas");
    FTemp.Write("b/b.cdx.json", SbomOf(R"("name": "b", "bom-ref": "me")", R"("dependencies":
        [{"ref": "me", "dependsOn": ["pkg:generic/d", "pkg:generic/b", "unknown"]}, {"ref": "x", "dependsOn": ["pkg:generic/c"]}])"));
    FModules.Modules.push_back({"Ghost"});
    FModules.Modules.push_back({"Lonely"});
    Scan();
    TakeLog();
    FList.AnalyseUses(FModules, {"Acme"});

    const auto components = Components();
    EXPECT_TRUE(IsMarkedUnresolved(components.Items().back()));
    EXPECT_THAT(FList.MainDependencyRefs(), ElementsAre("Lonely", "pkg:generic/a", "pkg:generic/c"));
    auto dependencies = TJson::Array();
    FList.AddPackageDependencies(dependencies);
    EXPECT_EQ(dependencies, TJson::Parse(R"([{"ref": "pkg:generic/a", "dependsOn": ["Ghost", "pkg:generic/b"]},
                                             {"ref": "pkg:generic/b", "dependsOn": ["pkg:generic/a", "pkg:generic/d"]}])"));
    EXPECT_THAT(FList.UnreadUnits(), ElementsAre("Compiled"));
    EXPECT_THAT(TakeLog(), ElementsAre("Uses: read the uses clauses of 6 of 9 linked unit(s)",
                                       HasSubstr("1 linked unit(s) have no readable source"),
                                       HasSubstr("1 unit name(s) matched more than one linked unit"),
                                       "Dependencies: 1 direct edge(s) of the project, 4 edge(s) between packages; 2 "
                                       "component(s) without a known path attached to the project directly"));
}

TEST_F(PackageScan, ANumberedBomRefIsNobodyElses)
{
    for (const auto* file : {"B/utils/U2.pas", "a/utils/U1.pas", "c/utils/U3.pas", "d/utils_2/U4.pas", "e/App/U5.pas"})
        Link(file);
    Scan();
    Components({.ReservedRefs = {"pkg:generic/App"}});
    TStringArray refs;
    for (const auto& module : FModules.Modules)
        refs.push_back(ReplaceAll(module.Package->BomRef(), "pkg:generic/", ""));
    EXPECT_THAT(refs, ElementsAre("utils_3", "utils", "utils_4", "utils_2", "App_2"));
    EXPECT_THAT(TakeProblems(), ElementsAre("Warning: SBOM: 3 packages share the purl pkg:generic/utils (~/a/utils, "
                                            "~/B/utils, ~/c/utils) - bom-refs made unique with _<n>"));
}

TEST_F(PackageScan, EvidenceListsFilesAndArchiveMembers)
{
    Link("z/z.a");
    FModules.Modules.back().Members = {"b.obj", "a.obj"};
    Link("z/main.obj");
    Scan(pkCpp);
    EXPECT_FALSE(Components()[0].Has("evidence"));
    EXPECT_EQ(
        Short(Components({.Evidence = &FModules})[0]["evidence"].ToString()),
        R"({"occurrences":[{"location":"~/z/main.obj"},{"location":"~/z/z.a|a.obj"},{"location":"~/z/z.a|b.obj"}]})");
}

} // namespace
} // namespace Kelm::Sbom
