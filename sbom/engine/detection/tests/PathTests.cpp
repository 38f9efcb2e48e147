/*
 * Checks how TPathResolver turns project files, IDE settings, registry values and environment
 * variables into search paths, output names and macro values. The tests write their inputs through
 * the fixture, then mostly call the resolver with a context of project file, platform and
 * configuration. Short makes paths in the temporary folder read as "~/..." in the expectations.
 * Messages are checked as well: TakeProblems hands over those gathered since its last call, so its
 * place among the calls decides which of them a warning is charged to.
 */
#include "platform/os/FileWrite.h"
#include "platform/os/Registry.h"
#include "sbom/engine/detection/paths/IdeSettings.h"
#include "sbom/engine/detection/paths/Tools.PathResolver.h"
#include "sbom/engine/detection/tests/DetectionFixture.h"

namespace Kelm::Sbom {
namespace {

using namespace testing;

class ProjectPaths : public TDetectionTest
{
protected:
    // With the default name the project lands at App/App.dproj, so a second call in the same test
    // replaces the first file. The loops over cases depend on that, and relative paths in the
    // groups start from ~/App.
    std::string Project(std::string_view AGroups, std::string_view AName = "App/App.dproj") const
    {
        return FTemp.Write(AName, ProjectXml(AGroups));
    }

    // The folder carries the same version, 37.0, as the registry keys below. A test that writes no
    // EnvOptions.proj here leaves the resolver to its fallbacks.
    void WriteIdeFile(const std::string& AName, std::string_view AGroups) const
    {
        FTemp.Write("AppData/Embarcadero/BDS/37.0/" + AName, fmt::format("<Project>{}</Project>", AGroups));
    }

    // The condition names one platform, so a single settings file can hold different paths for
    // Win32 and Win64 side by side.
    static std::string IdeGroup(std::string_view APlatform, std::string_view ASettings)
    {
        return fmt::format("<PropertyGroup Condition=\"'$(Platform)'=='{}'\">{}</PropertyGroup>", APlatform, ASettings);
    }

    // AKey is relative to the version's key of the current user: "Library\\Win32" ends up as
    // Software\Embarcadero\BDS\37.0\Library\Win32.
    static void WriteIdeKey(const std::string& AKey, std::string_view AName, std::string_view AValue)
    {
        WriteRegistryString(TRegistryRoot::rrCurrentUser, "Software\\Embarcadero\\BDS\\37.0\\" + AKey, AName, AValue);
    }
};

// The context comes first, then environment.proj, then the environment variables. Platform and
// Name are "no" in the file, but the context's Win64 and App win. Libs is "no" as a variable, but
// the file's value wins and is expanded in turn: $(LIBS) gives $(Outer)/$(Config) and then
// /outer/Release.
TEST_F(ProjectPaths, MacrosResolveInOrderOfPrecedence)
{
    InstallIde();
    WriteIdeFile(
        "environment.proj",
        "<PropertyGroup><Libs>$(Outer)/$(Config)</Libs><Platform>no</Platform><Name>no</Name></PropertyGroup>");
    SetVariable("Outer", "/outer");
    SetVariable("Libs", "no");
    const TMacroContext context{"Win64", "Release", "/p", {{"Name", "App"}}};

    // An entry with an unknown macro is dropped whole, as is the empty entry at the end, while an
    // empty one in the middle stays: " a;;$(Nothing);b;" gives "a;;b". A macro without a name or a
    // closing bracket is plain text and raises no warning.
    const std::pair<const char*, const char*> cases[] = {
        {"$(bds)/lib/$(Platform)/$(Config)", "~/Studio/37.0/lib/Win64/Release"},
        {"$(ProjectDir)$(Name).exe", "/p/App.exe"},
        {"$(LIBS)", "/outer/Release"},
        {" a;;$(Nothing);b;", "a;;b"},
        {"$()$(open", "$()$(open"}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(Short(TPathResolver::ExpandMacros(value, context)), expected);
    EXPECT_THAT(TakeProblems(), ElementsAre("Warning: PathResolver: Unresolved macro: $(Nothing)"));

    // $(ProjectDir) ends in a slash, so with no project folder ExpandMacros leaves just that
    // slash, while TryExpandMacros reports the macro in Missing. TryExpandMacros also keeps the
    // semicolon at the end of a list.
    EXPECT_EQ(TPathResolver::ExpandMacros("$(ProjectDir)x"), "/x");
    EXPECT_EQ(TPathResolver::TryExpandMacros("$(ProjectDir)x").Missing, "$(ProjectDir)");
    EXPECT_EQ(Short(TPathResolver::TryExpandMacros("$(BDSBIN);$(Outer);").Text), "~/Studio/37.0/bin;/outer;");
}

// A value that contains its own macro never runs out of macros, so the number of replacements has
// to be limited. Once adds one x each time, and the fifty x in the result show where expansion
// stops; the macro left over is reported as missing.
TEST_F(ProjectPaths, MacrosThatNameThemselvesComeToAnEnd)
{
    SetVariable("Once", "x$(Once)");
    // This value doubles with each replacement, so fifty rounds would ask for 2^50 copies. The
    // expected result is a list without that entry and the macro itself in Missing, not a huge
    // text.
    SetVariable("Twice", "$(Twice);$(Twice)");
    EXPECT_EQ(TPathResolver::ExpandMacros("$(Once)"), std::string(50, 'x') + "$(Once)");
    EXPECT_EQ(TPathResolver::TryExpandMacros("$(Once)").Missing, std::string(50, 'x') + "$(Once)");
    EXPECT_EQ(TPathResolver::ExpandMacros("kept;$(Twice)"), "kept");
    EXPECT_EQ(TPathResolver::TryExpandMacros("$(Twice)").Missing, "$(Twice)");
}

// Groups apply from the general to the special, and the last one that sets the property wins. For
// Release on Win64, Out is first "base", then "release" from Cfg_2 and at last "release64" from
// Cfg_2_Win64. The closing group, whose condition asks for the configuration itself, must not win
// although it stands last in the file.
TEST_F(ProjectPaths, TheLastGroupOfTheConfigurationChainSetsAProperty)
{
    const auto project = Project(
        "<PropertyGroup><Any>all</Any></PropertyGroup>" + Group("Base", "<Out>base</Out><Blank>x</Blank>") +
        Group("Cfg_2", "<out> release </out><Blank/>") + Group("Cfg_2_Win64", "<Out>release64</Out>") +
        "<PropertyGroup Condition=\"'$(Config)'=='Base' or '$(Base)'!=''\"><Out>defining</Out></PropertyGroup>");
    const auto read = [&](const char* APlatform, const char* AConfig, const char* AName) {
        // The source is joined to the value because two groups could give the same text. "none"
        // keeps a property that no group sets apart from one that is set to nothing.
        const auto property = TPathResolver::ReadEffectiveProperty({project, APlatform, AConfig}, AName);
        return property ? property->Value + "@" + property->Source : "none";
    };
    // The configuration is asked for as "release" and the element is written as <out> in Cfg_2:
    // letter case counts in neither.
    EXPECT_EQ(read("Win64", "release", "Out"), "release64@Cfg_2_Win64");
    EXPECT_EQ(read("Win32", "Release", "Out"), "release@Cfg_2");
    EXPECT_EQ(read("Win64", "Debug", "Out"), "base@Base");
    EXPECT_EQ(read("Win64", "Nightly", "Out"), "release@Cfg_2") << "a parent's platform group does not count";
    // An empty element is a value. <Blank/> in Cfg_2 replaces the "x" of Base, so the result is an
    // empty text with Cfg_2 as its source.
    EXPECT_EQ(read("Win64", "Release", "Blank"), "@Cfg_2");
    // A configuration that the project does not know still gets what the unconditional group sets.
    EXPECT_EQ(read("Win64", "Unknown", "Any"), "all@Project");
    EXPECT_EQ(read("Win64", "Release", "Absent"), "none");
}

// This file is written without ProjectXml, so Release has to be matched to Cfg_2 by the group's
// own content, where the define RELEASE is the hint. Cfg_2 also names itself as its parent, so a
// walk up the parents must notice the loop and end.
TEST_F(ProjectPaths, OldAndOddConfigurationListsAreUnderstood)
{
    const auto project = FTemp.Write(
        "Old.dproj", "<Project>" +
                         Group("Cfg_2", "<DCC_Define>RELEASE;$(DCC_Define)</DCC_Define><CfgParent>Cfg_2</CfgParent>") +
                         Group("Cfg_2_Win32", "<Out>found</Out>") + "</Project>");
    EXPECT_EQ(TPathResolver::ReadEffectiveProperty({project, "Win32", "Release"}, "Out").value().Value, "found");
    EXPECT_FALSE(TPathResolver::ReadEffectiveProperty({project, "Win32", "Debug"}, "Out"));
}

// The order is the project folder, the configuration's search paths, those of Base, the project's
// browsing paths, the IDE's browsing paths and last its library paths. Base's entries appear
// although Cfg_2 does not refer to $(DCC_UnitSearchPath), so search paths add up along the chain.
TEST_F(ProjectPaths, SearchPathsComeInOrderOnceAndSpelledAsOnDisk)
{
    InstallIde();
    // The folder on disk is Libs/Json, while the project writes LIBS\json and the IDE file
    // libs/JSON. Both must become the one entry ~/Libs/Json, at the place of the first.
    ForceDirectories(FTemp / "Libs/Json");
    // Win64x checks that the platform is compared as a whole and not by its beginning. The entry
    // "relative" comes back as written, since an IDE path has no project folder to start from.
    WriteIdeFile("EnvOptions.proj",
                 IdeGroup("Win64x", "<DelphiLibraryPath>/wrong</DelphiLibraryPath>") +
                     IdeGroup("Win64", "<DelphiLibraryPath>$(BDSLIB)\\$(Platform);relative</DelphiLibraryPath>"
                                       "<DelphiBrowsingPath>$(BDS)\\source;" +
                                           FTemp / "libs/JSON" + "</DelphiBrowsingPath>"));
    const auto project =
        Project(Group("Base", "<DCC_UnitSearchPath>..\\LIBS\\json;.;$(DCC_UnitSearchPath)</DCC_UnitSearchPath>"
                              "<DCC_BrowsingPath>C:\\Elsewhere</DCC_BrowsingPath>") +
                Group("Cfg_2", "<DCC_UnitSearchPath>$(Config)</DCC_UnitSearchPath>"));
    EXPECT_THAT(Short(TPathResolver::GetAllSearchPaths({project, "Win64", "Release"})),
                ElementsAre("~/App", "~/App/Release", "~/Libs/Json", "C:/Elsewhere", "~/Studio/37.0/source",
                            "~/Studio/37.0/lib/Win64", "relative"));
    EXPECT_THAT(TakeProblems(), IsEmpty());
}

// A context keeps what it has read, and For hands that on to a copy for another platform and
// configuration. This spares reading the file again, but a change on disk is only seen by a
// context built anew from the file name.
TEST_F(ProjectPaths, AContextAndItsCopiesReadTheProjectOnce)
{
    const auto searchPath = [](const char* AFolder) {
        return Group("Base", fmt::format("<DCC_UnitSearchPath>{}</DCC_UnitSearchPath>", AFolder));
    };
    const TProjectContext project(Project(searchPath("first")), "Win32", "Debug");
    EXPECT_THAT(Short(TPathResolver::GetProjectPaths(project)), ElementsAre("~/App/first"));

    // The same file is overwritten after the first context has read it, so "first" below can only
    // come from what that context kept.
    Project(searchPath("second"));
    EXPECT_THAT(Short(TPathResolver::GetProjectPaths(project.For("Win64", "Release"))), ElementsAre("~/App/first"));
    EXPECT_THAT(Short(TPathResolver::GetProjectPaths({project.File(), "Win32", "Debug"})), ElementsAre("~/App/second"));
}

// With no EnvOptions.proj the paths are taken from the registry, and the message about it comes
// once for three calls. A platform without a key gives an empty list and a message of its own.
TEST_F(ProjectPaths, TheRegistryStandsInForAMissingSettingsFileButNotForANamedOne)
{
    InstallIde();
    WriteIdeKey("Library\\Win32", "Search Path", "/a;/b");
    EXPECT_THAT(TPathResolver::GetIDEPaths("Win32"), ElementsAre("/a", "/b"));
    EXPECT_THAT(TPathResolver::GetIDEBrowsingPaths("Win32"), IsEmpty());
    EXPECT_THAT(TPathResolver::GetIDEPaths("Win64"), IsEmpty());
    EXPECT_THAT(TakeProblems(), ElementsAre(HasSubstr("the IDE paths come from the registry (HKCU\\Software"),
                                            HasSubstr("no IDE settings for Win64")));

    // The registry still holds /a and /b for Win32, but a settings file that was named explicitly
    // and is missing must not be replaced silently by other settings: the result is empty, with a
    // warning.
    SetEnvOptionsFileOverride(FTemp / "agent/EnvOptions.proj");
    EXPECT_THAT(TPathResolver::GetIDEPaths("Win32"), IsEmpty());
    EXPECT_THAT(TakeProblems(),
                ElementsAre("Warning: PathResolver: EnvOptions file not found: ~/agent/EnvOptions.proj"));
}

// Unlike the search paths, scope names do not add up by themselves. Release refers to
// $(DCC_Namespace) and gets Vcl, then System and Data from Base; Debug does not and gets only Fmx.
// The blank before Data is trimmed, and the unknown $(Other) drops out.
TEST_F(ProjectPaths, ScopeNamesAreInheritedOnlyOnRequest)
{
    const auto project = Project(Group("Base", "<DCC_Namespace>System; Data;$(Other)</DCC_Namespace>") +
                                 Group("Cfg_1", "<DCC_Namespace>Fmx</DCC_Namespace>") +
                                 Group("Cfg_2", "<DCC_Namespace>Vcl;$(DCC_Namespace)</DCC_Namespace>"));
    EXPECT_THAT(TPathResolver::GetUnitScopeNames({project, "Win32", "Release"}), ElementsAre("Vcl", "System", "Data"));
    EXPECT_THAT(TPathResolver::GetUnitScopeNames({project, "Win32", "Debug"}), ElementsAre("Fmx"));
}

// $(Auto) becomes 370 for the installed IDE 37.0. On Linux a library gets the prefix lib and a
// package bpl, a version goes before the extension, and for both the map name keeps .so: App with
// version 2 gives bplApp.2.so and bplApp.2.so.map.
TEST_F(ProjectPaths, OutputIsNamedByTypePlatformAndAffixes)
{
    InstallIde();
    const auto typed = [](const char* AType) {
        return fmt::format("<PropertyGroup><AppType>{}</AppType></PropertyGroup>", AType);
    };
    const auto autoSuffix = Group("Base", "<DllSuffix>$(Auto)</DllSuffix>");
    // Where GenDll and GenPackage are both set, the package wins, and "True" counts like "true".
    // In the last case the empty platform takes in Base_Win64, while the empty configuration
    // leaves out Cfg_1, whose suffix would otherwise give Appd.exe.
    const std::tuple<std::string, const char*, const char*> cases[] = {
        {"", "Win32", "App.exe App.map"},
        {typed("Console"), "Linux64", "App App.map"},
        {typed("Library") + autoSuffix, "Win64", "App370.dll App370.map"},
        {typed("Library") + autoSuffix, "Linux64", "libApp370.so libApp370.so.map"},
        {typed("Package") + Group("Base", "<DllVersion>2</DllVersion>"), "Linux64", "bplApp.2.so bplApp.2.so.map"},
        {Group("Base", "<GenDll>true</GenDll><GenPackage>True</GenPackage><DllPrefix>x</DllPrefix>"), "Win32",
         "xApp.bpl xApp.map"},
        {Group("Base", "<GenDll>true</GenDll>") + Group("Base_Win64", "<DllSuffix>64</DllSuffix>"), "Win32",
         "App.dll App.map"},
        {Group("Base_Win64", "<DllSuffix>64</DllSuffix>") + Group("Cfg_1", "<DllSuffix>d</DllSuffix>"), "",
         "App64.exe App64.map"}};
    for (const auto& [groups, platform, expected] : cases) {
        const auto info = TPathResolver::GetProjectOutputInfo({Project(groups), platform, ""});
        EXPECT_EQ(info.OutputFileName() + " " + info.MapFileName(), expected);
    }
    // Lone.dpk is never written: the extension of the project file alone is enough to make the
    // output a package.
    EXPECT_EQ(TPathResolver::GetProjectOutputInfo({FTemp / "Lone.dpk", "Win32", ""}).OutputFileName(), "Lone.bpl");
}

// Free Pascal gives the program the extension of the last {$EXTENSION} that it reads for the platform.
TEST_F(ProjectPaths, AProgramIsNamedByTheExtensionThatItsSourceReadsForThePlatform)
{
    // A configuration's switches may take in those of its parent.
    const auto project =
        Project(R"(<ItemGroup><DCCReference Include="units\Model.pas"/></ItemGroup>)" +
                Group("Base", "<DCC_AdditionalSwitches>-dBASED</DCC_AdditionalSwitches>") +
                Group("Cfg_2", "<DCC_UnitSearchPath>$(Missing)\\x;inc;$(DCC_UnitSearchPath)</DCC_UnitSearchPath>"
                               "<DCC_IncludePath>$(Config)/more</DCC_IncludePath>"
                               "<DCC_Define>TRACE;$(DCC_Define)</DCC_Define><DCC_AdditionalSwitches>"
                               "$(DCC_AdditionalSwitches) -dSWITCHED:=1 -uUNIX</DCC_AdditionalSwitches>"));
    // Each include file sets an extension of its own, so the output name tells which file was
    // read. The four lie in a search path, beside a referenced unit, in an include path that
    // contains $(Config), and beside a unit named in the uses clause.
    FTemp.Write("App/inc/named.inc", "{$EXTENSION 'named'}");
    FTemp.Write("App/units/model.inc", "{$EXTENSION 'model'}");
    FTemp.Write("App/Release/more/other.inc", "{$EXTENSION 'other'}");
    FTemp.Write("App/used/used.inc", "{$EXTENSION 'used'}");
    // The source is rewritten for each case while the project file stays as it is. The context is
    // built anew in each call, so nothing read for the case before is reused.
    const auto named = [&](std::string_view ASource, const char* APlatform, const char* AConfig) {
        FTemp.Write("App/App.dpr", fmt::format("program App;\n{}\nbegin\nend.\n", ASource));
        return TPathResolver::GetProjectOutputInfo({project, APlatform, AConfig}).OutputFileName();
    };
    // In Release the switches undo a symbol of the platform: -uUNIX takes UNIX back on Linux64, so
    // the same source gives App.bin in Debug but plain App in Release. A directive in a branch
    // that is not read leaves the platform's usual name.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"{$EXTENSION 'bin'}", "Linux64", "Debug", "App.bin"},
        {"{$IFDEF UNIX}{$EXTENSION 'bin'}{$ENDIF}", "Linux64", "Debug", "App.bin"},
        {"{$IFDEF UNIX}{$EXTENSION 'bin'}{$ENDIF}", "Win64", "Debug", "App.exe"},
        {"{$IFDEF MSWINDOWS}{$EXTENSION 'com'}{$ENDIF}", "Win64", "Debug", "App.com"},
        {"{$IFDEF MSWINDOWS}{$EXTENSION 'com'}{$ENDIF}", "Linux64", "Debug", "App"},
        {"{$IFDEF TRACE}{$EXTENSION 'trace'}{$ENDIF}", "Linux64", "Release", "App.trace"},
        {"{$IFDEF TRACE}{$EXTENSION 'trace'}{$ENDIF}", "Linux64", "Debug", "App"},
        // The additional switches define and take back symbols after the defines, a macro's too.
        {"{$IFDEF SWITCHED}{$EXTENSION 'sw'}{$ENDIF}", "Linux64", "Release", "App.sw"},
        {"{$IFDEF SWITCHED}{$EXTENSION 'sw'}{$ENDIF}", "Linux64", "Debug", "App"},
        {"{$IFDEF UNIX}{$EXTENSION 'bin'}{$ENDIF}", "Linux64", "Release", "App"},
        {"{$IFDEF BASED}{$EXTENSION 'based'}{$ENDIF}", "Linux64", "Release", "App.based"},
        {"{$IFDEF BASED}{$EXTENSION 'based'}{$ENDIF}", "Linux64", "Debug", "App.based"},
        // An include file is found beside the source and in the search and include paths, as the build lets the
        // compiler find it.
        {"{$I named.inc}", "Linux64", "Release", "App.named"},
        {"{$I 'other.inc'}", "Linux64", "Release", "App.other"},
        {"{$I model.inc}", "Linux64", "Debug", "App.model"},
        {"uses Used in 'used\\Used.pas';\n{$I used.inc}", "Linux64", "Debug", "App.used"},
        // Which the compiler reads is not told by its symbols.
        {"{$IFOPT R+}{$EXTENSION 'bin'}{$ENDIF}", "Linux64", "Debug", "App"},
    };
    for (const auto& [source, platform, config, expected] : cases)
        EXPECT_EQ(named(source, platform, config), expected) << source << " " << platform << " " << config;
}

// The project's own output setting comes first, then the IDE's folder for packages, then the
// common Bpl folder. A program without a setting goes to the project folder.
TEST_F(ProjectPaths, OutputFolderFollowsTheProjectThenTheIde)
{
    InstallIde();
    // The folder exists before the call with other letter case than the platform and configuration
    // have, so the expected ~/App/win64/RELEASE shows that the spelling on disk is used.
    ForceDirectories(FTemp / "App/win64/RELEASE");
    const auto output = [&](std::string_view AGroups) {
        return Short(TPathResolver::GetOutputPath({Project(AGroups), "Win64", "Release"}));
    };
    const std::string package = "<PropertyGroup><AppType>Package</AppType></PropertyGroup>";
    EXPECT_EQ(output(""), "~/App");
    EXPECT_EQ(output(Group("Base", "<DCC_ExeOutput>.\\$(Platform)\\$(Config)</DCC_ExeOutput>")), "~/App/win64/RELEASE");
    EXPECT_EQ(output(package + Group("Base", "<DCC_BplOutput>..\\bpl</DCC_BplOutput>")), "~/bpl");
    EXPECT_EQ(output(package), "~/Common/Bpl");
    // The file appears after a call that ran without it, and the next call must already follow it.
    // The resolver therefore may not hold on to the answer that there are no settings.
    WriteIdeFile("EnvOptions.proj",
                 IdeGroup("Win64", "<DelphiDLLOutputPath>$(BDSCOMMONDIR)\\Bpl\\$(Platform)</DelphiDLLOutputPath>"));
    EXPECT_EQ(output(package), "~/Common/Bpl/Win64");
}

// MainSource names a file that does not exist, so the source with the project's own name is taken,
// found as APP.DPR in spite of its letter case. The missing file is still reported. The blanks
// around Win64 are trimmed.
TEST_F(ProjectPaths, DefaultPlatformAndMainSourceHaveFallbacks)
{
    FTemp.Write("App/APP.DPR", "");
    const auto project = Project("<PropertyGroup><MainSource>Gone.dpr</MainSource>"
                                 "<Platform Condition=\"'$(Platform)' == ''\"> Win64 </Platform></PropertyGroup>");
    EXPECT_EQ(TPathResolver::GetDefaultPlatform(TProjectContext(project)), "Win64");
    EXPECT_EQ(Short(TPathResolver::GetMainSourceFile(TProjectContext(project))), "~/App/APP.DPR");
    EXPECT_THAT(TakeProblems(), ElementsAre(HasSubstr("the project source ~/App/Gone.dpr named in ~/App/App.dproj")));
}

// The XML breaks off, yet no call may throw. Four calls on four contexts leave five messages,
// because GetOutputPath reports twice: once for the output info and once for DCC_ExeOutput.
TEST_F(ProjectPaths, ABrokenProjectFileGivesDefaultsAndMessages)
{
    const auto project = FTemp.Write("App/App.dproj", "<Project><PropertyGroup>");
    EXPECT_EQ(TPathResolver::GetDefaultPlatform(TProjectContext(project)), "Win32");
    EXPECT_THAT(TPathResolver::GetProjectPaths({project, "Win32", "Debug"}), IsEmpty());
    EXPECT_THAT(TPathResolver::GetUnitScopeNames({project, "Win32", "Debug"}), IsEmpty());
    EXPECT_EQ(Short(TPathResolver::GetOutputPath({project, "Win32", "Debug"})), "~/App");
    EXPECT_THAT(TakeProblems(),
                ElementsAre(HasSubstr("default platform not readable"), HasSubstr("Error reading ~/App/App.dproj: "),
                            HasSubstr("cannot read the unit scope names"), HasSubstr("Error reading output info"),
                            HasSubstr("Error reading DCC_ExeOutput from")));
}

// For C++ an inherited list needs a reference: Release asks for $(IncludePath) and gets /C, /A,
// /B, while Debug gets only /D. BCC_UseClassicCompiler chooses between the IDE's classic and
// Clang32 include paths; the library path serves both.
TEST_F(ProjectPaths, CppBuilderProjectsHaveTheirOwnRules)
{
    InstallIde();
    WriteIdeFile("EnvOptions.proj",
                 IdeGroup("Win32", "<CBuilderIncludePath>/classic</CBuilderIncludePath>"
                                   "<CBuilderIncludePath_Clang32>/clang</CBuilderIncludePath_Clang32>"
                                   "<CBuilderLibraryPath>/both</CBuilderLibraryPath>"
                                   "<CBuilderBPLOutputPath>/bpl</CBuilderBPLOutputPath>"));
    const auto project = Project(
        "<PropertyGroup><CC_Suffix>c</CC_Suffix></PropertyGroup>" +
            Group("Base", "<ProjectType>CppPackage</ProjectType><IncludePath>/A;/B</IncludePath>"
                          "<DllSuffix>$(Auto)</DllSuffix><ILINK_LibraryPath>lib$(CC_Suffix)</ILINK_LibraryPath>") +
            Group("Cfg_1", "<BCC_UseClassicCompiler>true</BCC_UseClassicCompiler><IncludePath>/D</IncludePath>"
                           "<FinalOutputDir>.\\$(Platform)\\$(Config)</FinalOutputDir>") +
            Group("Cfg_2", "<IncludePath>/C;$(IncludePath)</IncludePath>"),
        "App/App.cbproj");

    EXPECT_THAT(Short(TPathResolver::GetAllSearchPaths({project, "Win32", "Release"})),
                ElementsAre("~/App", "/C", "/A", "/B", "~/App/libc", "/clang", "/both"));
    EXPECT_THAT(Short(TPathResolver::GetAllSearchPaths({project, "Win32", "Debug"})),
                ElementsAre("~/App", "/D", "~/App/libc", "/classic", "/both"));
    // A C++ package keeps the .bpl extension without a prefix even for Linux64, where a Delphi
    // package is named bplApp.so.
    EXPECT_EQ(TPathResolver::GetProjectOutputInfo({project, "Linux64", ""}).OutputFileName(), "App370.bpl");
    // Debug has a FinalOutputDir and uses it. Release has none and goes to the IDE's folder for
    // C++ packages.
    EXPECT_EQ(Short(TPathResolver::GetOutputPath({project, "Win32", "Debug"})), "~/App/Win32/Debug");
    EXPECT_EQ(TPathResolver::GetOutputPath({project, "Win32", "Release"}), "/bpl");
    EXPECT_THAT(TakeProblems(), IsEmpty());

    // Neither the configuration nor the platform is known here, so the common folder remains, and
    // each of the two gaps gives a message.
    EXPECT_EQ(Short(TPathResolver::GetOutputPath({project, "Win64", "Other"})), "~/Common/Bpl");
    EXPECT_THAT(TakeProblems(), ElementsAre(HasSubstr("configuration \"Other\" not among the BuildConfiguration items"),
                                            HasSubstr("No IDE C++ paths for platform Win64")));
}

// Versions are compared as numbers: 12.2.0 comes before 9, which an order by text would turn
// round. gcc/13 has no folder 64 and is left out, although it is the newest.
TEST_F(ProjectPaths, SdkFoldersListTheNewestCompilerFirst)
{
    InstallIde();
    for (const auto* folder : {"lib", "include", "gcc/9/64", "gcc/12.2.0/64", "gcc/13"})
        ForceDirectories(FTemp / "sdk" + "/" + folder);
    WriteIdeKey("PlatformSDKs", "Default_Linux64", "debian.sdk");
    // At this point the default names an SDK whose key has not been written yet, which must give
    // an empty list and a message.
    EXPECT_THAT(TPathResolver::GetPlatformSdkLibraryDirs("Linux64"), IsEmpty());
    EXPECT_THAT(TakeProblems(), ElementsAre(HasSubstr("SDK debian.sdk is named for Linux64 but has no key")));

    // Type 1 marks the library folders, so Path0 with type 0 stays out of the result. Type3 has no
    // Path3 and is passed over although PathCount covers it. $(sdkroot) shows that letter case
    // does not matter, and the backslash at the end of Path2 is cut off.
    const std::pair<const char*, std::string> values[] = {{"SystemRoot", FTemp / "sdk"},
                                                          {"PathCount", "4"},
                                                          {"Type0", "0"},
                                                          {"Path0", "$(SDKROOT)/include"},
                                                          {"Type1", "1"},
                                                          {"Path1", "$(SDKROOT)/gcc/$(GCCVERSION)/64"},
                                                          {"Type2", "1"},
                                                          {"Path2", "$(sdkroot)\\lib\\"},
                                                          {"Type3", "1"}};
    for (const auto& [name, value] : values)
        WriteIdeKey("PlatformSDKs\\debian.sdk", name, value);
    EXPECT_THAT(Short(TPathResolver::GetPlatformSdkLibraryDirs("Linux64")),
                ElementsAre("~/sdk/gcc/12.2.0/64", "~/sdk/gcc/9/64", "~/sdk/lib"));
}

// With "/" as its root, $(SDKROOT)/usr/lib would become //usr/lib if the texts were simply joined.
TEST_F(ProjectPaths, AnSdkAtTheRootOfTheDiskNamesItsFoldersThere)
{
    InstallIde();
    WriteIdeKey("PlatformSDKs", "Default_Linux64", "debian.sdk");
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"SystemRoot", "/"},
                                      {"PathCount", "1"},
                                      {"Type0", "1"},
                                      {"Path0", "$(SDKROOT)/usr/lib"}})
        WriteIdeKey("PlatformSDKs\\debian.sdk", name, value);
    EXPECT_THAT(TPathResolver::GetPlatformSdkLibraryDirs("Linux64"), ElementsAre("/usr/lib"));
}

} // namespace
} // namespace Kelm::Sbom
