/*
 * Drives the project option tools with JSON calls against an example project and compares three
 * views of the outcome: the tool's answer, a fresh read of the options and, in places, the bytes
 * of the project file. A value is written to a node, that is a configuration with or without a
 * platform, and a build sees what its chain of nodes adds up to. Several tests therefore write to
 * one node and read from another. The calls within a test build on each other, so their order
 * matters.
 */
#include "mcp/tools/project/tests/ProjectToolTest.h"
#include "platform/os/Environment.h"
#include "workbench/configurations/IdeSettings.h"
#include "workbench/core/Texts.h"

namespace Kelm::Testing {
namespace {

using namespace testing;

class OptionTools : public TInvoiceToolTest
{
protected:
    TJson Get(const TJsonArgument& AArguments = {}) { return Call("project_get_options", AArguments); }
    // Gives the project a third level, Base, Release, ReleaseSetup, so that a test can see what a
    // child takes from its parent's platform node.
    void AddReleaseSetup() { Call("project_add_config", R"({"name":"ReleaseSetup","parent":"Release"})"); }
};

TEST_F(OptionTools, EachWriteChangesTheValueThatABuildUsesOnlyOnce)
{
    // The steps run on one project, each starting from what the last one left. An empty config
    // writes to Base, while the effective value is the one Debug ends up with. An empty mode
    // merges into a list and replaces a scalar. Step three shows the merge: Base holds a;c,
    // prepending b;c moves c forward to give b;c;a, and Debug puts its own DEBUG in front.
    // Replacing Debug's defines with x;X drops the duplicate but keeps what Base passes down,
    // hence x;b;a.
    const struct
    {
        const char *Option, *Mode, *Config, *Value;
        bool Changed;
        const char* Effective;
    } steps[] = {
        {"defines", "", "", "a; c", true, "DEBUG;a;c"},
        {"defines", "append", "", "A", false, "DEBUG;a;c"},
        {"defines", "Prepend", "base", "b;c", true, "DEBUG;b;c;a"},
        {"defines", "remove", "", "C;none", true, "DEBUG;b;a"},
        {"defines", "replace", "debug", "x;X", true, "x;b;a"},
        {"defines", "inherit", "Debug", "", true, "b;a"},
        {"defines", "inherit", "Debug", "", false, "b;a"},
        {" OUTPUTDIR ", "", "", "bin", true, "bin"},
        {"outputDir", "", "Debug", "bin", true, "bin"},
        {"outputDir", "", "Debug", "$(dcc_exeoutput)\\dbg", true, "bin\\dbg"},
        {"outputDir", "", "Debug", "", true, ""},
        {"includeVerInfo", "", "", "TRUE", false, "true"},
        {"resourceCompiler", "", "", " MSRC ", true, "msrc"},
        {"resourceCodePage", "", "", "65001", true, "65001"},
        {"runParams", "", "", "-v", true, "-v"},
        {"verInfoKeys", "replace", "", "A=1;B=2;a=3", true, "A=1;B=2;a=3"},
        {"verInfoKeys", "", "", " b =x=y;C=", true, "A=1;b=x=y;a=3;C="},
        {"verInfoKeys", "remove", "", "A", true, "b=x=y;C="},
        {"postBuildEvent", "", "", "copy a b", true, "copy a b"},
        {"postBuildEvent", "", "Debug", " $(PostBuildEvent)\r\n\r\n  del c", true, "del c&&copy a b"},
        {"postBuildEvent", "", "Debug", "  del c\n$(postbuildevent)", false, "del c&&copy a b"},
        {"postBuildEvent", "", "Debug", "  del c", true, "del c"},
    };
    // For verInfoKeys a merge keeps the position of a key it overwrites: b takes the place of B,
    // and C is added at the end with an empty value. Removing A takes out both A and a. In a build
    // event the inherited macro ends up behind the node's own lines whichever way round they were
    // given, so the second spelling counts as no change; leaving the macro out cuts the inherited
    // commands off.
    for (const auto& [option, mode, config, value, changed, effective] : steps) {
        // Has to be read before the write, as the comparison below shows whether the file really
        // changed when the answer says so.
        const auto before = ReadBytes(Example.Project());
        const auto answer =
            Set(TJson::Object({{"option", option}, {"mode", mode}, {"config", config}, {"value", value}}));
        SCOPED_TRACE(answer.ToString());
        EXPECT_EQ(answer["changed"], changed);
        EXPECT_EQ(ReadBytes(Example.Project()) != before, changed);
        EXPECT_EQ(answer["effective"]["value"], effective);
        // The answer carries the option's proper name, so the lookup works for a step that spelled
        // it " OUTPUTDIR ".
        EXPECT_EQ(Get()[answer["option"].Text()], effective);
    }
}

TEST_F(OptionTools, ValuesFollowTheBuildAndSayWhereTheIdeShowsOthers)
{
    // The chain of ReleaseSetup on Win64 skips Release/Win64. PARENTS, written to exactly that
    // node, is therefore missing from the value that the build uses but present in what the IDE
    // shows.
    AddReleaseSetup();
    Set(R"({"option":"defines","value":"WINDOWS","platform":"Win64"})");
    Set(R"({"option":"defines","value":"PARENTS","config":"Release","platform":"Win64"})");
    Set(R"({"option":"defines","value":"SETUP","config":"ReleaseSetup","platform":"Win64"})");
    Set(R"({"option":"runParams","value":"-x","config":"Release","platform":"Win64"})");

    const auto options = Get(R"({"config":"releasesetup","platform":"win64"})");
    EXPECT_EQ(options["buildChain"].ToString(),
              R"(["Base","Base/Win64","Release","ReleaseSetup","ReleaseSetup/Win64"])");
    EXPECT_EQ(options["details"].Count(), 39u);
    EXPECT_EQ(options["details"]["defines"].ToString(),
              R"x({"msbuildProperty":"DCC_Define","kind":"list","value":"SETUP;RELEASE;WINDOWS",)x"
              R"x("own":"SETUP;$(DCC_Define)","inherited":"RELEASE;WINDOWS","merged":true,"locallySet":true,)x"
              R"x("ideShows":"SETUP;PARENTS;RELEASE;WINDOWS","ownValues":["SETUP"]})x");
    // The run parameters were written to Release/Win64 as well, yet they do reach ReleaseSetup and
    // are not listed as differing. The parent's platform node counts for them, though not for the
    // defines.
    EXPECT_EQ(options["ideDiffers"], TJson::Array({"defines"}));
    EXPECT_EQ(options["runParams"], "-x");
    EXPECT_EQ(options["details"]["usePackages"]["linkedAtRuntime"], false);
    EXPECT_EQ(options["details"]["verInfoKeys"]["entries"]["CompanyName"], "Example Ltd");

    // Without a platform the answer is for Linux64. Fields that have nothing to tell are left out
    // rather than returned empty, so a caller has to test for their presence.
    const auto base = Get(R"({"config":"BASE"})");
    EXPECT_EQ(base["buildChain"].ToString(), R"(["Base","Base/Linux64"])");
    EXPECT_FALSE(base["details"]["postBuildEvent"].Has("resolvedCopy"));
    EXPECT_FALSE(base.Has("ideDiffers"));
}

TEST_F(OptionTools, AFolderOfTheLibraryPathIsSkippedHoweverItAndThePlatformAreSpelled)
{
    // The folder has to exist under this exact spelling, as the answer below names it so although
    // the caller writes it differently.
    Example.Write("Lib/unit.pas", "");
    WriteBytes(Workbench::EnvOptionsFile(),
               "<Project><PropertyGroup Condition=\"'$(Platform)'=='Win64'\"><DelphiLibraryPath>" +
                   Example.Path("Lib") + "</DelphiLibraryPath></PropertyGroup></Project>");
    EXPECT_EQ(Succeed("ide_list_library_paths", R"({"platform":"Win64"})").Json()["libraryPaths"],
              TJson::Array({Example.Path("Lib")}));
    // The settings' conditions match a platform in its exact spelling, and a name they do not match has no paths.
    for (const auto* spelling : {R"({"platform":"win64"})", R"({"platform":"Nope"})"})
        EXPECT_EQ(Succeed("ide_list_library_paths", spelling).Json()["libraryPaths"], TJson::Array()) << spelling;

    // An unsaved edit in an open editor makes pendingSave true in the next answer, even though
    // that call itself changes nothing.
    Ide.OpenEditor(Example.Unit()).Buffer().Apply({{0, 0, " "}});
    // The value is resolved from the project's folder: "..\LIB\" leads to Lib beside it in spite
    // of its backslashes, case and closing separator. The option tool also accepts "win64", which
    // the listing above does not match.
    const auto skipped = Set(R"({"option":"searchPath","value":"..\\LIB\\","platform":"win64"})");
    EXPECT_EQ(skipped["changed"], false);
    EXPECT_EQ(skipped["skipped"][0]["coveredByGlobalLibraryPath"], Example.Path("Lib"));
    EXPECT_EQ(skipped["pendingSave"], true);
    // An explicit replace writes the folder although the library path covers it. Without a
    // platform it is written too, since the settings name the folder for Win64 and not for
    // Linux64.
    EXPECT_EQ(Set(R"({"option":"searchPath","value":"../Lib","platform":"Win64","mode":"replace"})")["changed"], true);
    EXPECT_EQ(Set(R"({"option":"searchPath","value":"../Lib"})")["changed"], true);
}

TEST_F(OptionTools, TheLibraryPathNamesTheFoldersOfTheWorkbenchsInstallation)
{
    WriteBytes(Workbench::EnvOptionsFile(), R"(<Project><PropertyGroup Condition="'$(Platform)'=='Linux64'">
        <DelphiLibraryPath>$(BDSLIB)\$(Platform)\release;;$(BDSBIN)</DelphiLibraryPath></PropertyGroup></Project>)");
    // BDSLIB and BDSBIN are expected to lie below this root. The assertion stops the test if it is
    // no absolute path, because the expected folders are built from it.
    const auto root = GetEnvironmentVariable("BDS");
    ASSERT_THAT(root, StartsWith("/"));
    EXPECT_EQ(Succeed("ide_list_library_paths", R"({"platform":"Linux64"})").Json()["libraryPaths"],
              TJson::Array({root + "/lib/Linux64/release", root + "/bin"}));
}

TEST_F(OptionTools, AVersionReachesEveryBuildBelowItsNodeAndCanBeTakenBack)
{
    AddReleaseSetup();
    Set(R"({"option":"buildVersion","value":"312","config":"Release","platform":"Win64"})");
    EXPECT_THAT(
        Get(R"({"config":"Release","platform":"Win64"})")["details"]["version"]["inconsistency"].Text(),
        StartsWith("FileVersion=1.0.0.0 in VerInfo_Keys does not match the numeric fields (1.0.0.312). Product"));

    // Setting the whole version on Base also overrides the build number 312 further down. Four
    // configurations on two platforms give eight builds, ordered by configuration and then
    // platform, so index 5 is Release (2 * 2) on Win64 (+ 1).
    const auto builds = Set(R"({"option":"version","value":"1.4"})")["builds"];
    EXPECT_EQ(builds.Count(), 8u);
    EXPECT_EQ(builds[5].ToString(), R"({"config":"Release","platform":"Win64","value":"1.4.0.0",)"
                                    R"("fileVersion":"1.4.0.0","productVersion":"1.4.0.0","matches":true})");
    EXPECT_EQ(Set(R"({"option":"version","value":"1.4.0"})")["changed"], false);

    // Debug has no configuration below it, which leaves its two platforms. The other version keys,
    // such as CompanyName, have to survive the rewrite.
    EXPECT_EQ(Set(R"({"option":"version","value":"2","config":"Debug"})")["builds"].Count(), 2u);
    EXPECT_THAT(Get()["verInfoKeys"].Text(),
                AllOf(HasSubstr("CompanyName=Example Ltd"), HasSubstr("FileVersion=2.0.0.0")));
    EXPECT_EQ(
        Set(R"({"option":"version","mode":"inherit","value":"","config":"Debug"})")["effective"].ToString(),
        R"({"kind":"version","value":"1.4.0.0","fileVersion":"1.4.0.0","productVersion":"1.4.0.0","locallySet":[]})");

    // The texts that Debug inherits no longer agree with the numbers, and only the base could mend that.
    Set(R"({"option":"majorVersion","value":"7"})");
    const auto drift =
        Fail("project_set_options", ForInvoice(R"({"option":"version","mode":"inherit","value":"","config":"Debug"})"));
    EXPECT_THAT(drift.Json()["error"].Text(),
                HasSubstr("do not match the version numbers for every configuration/platform below \"Debug\""));
}

TEST_F(OptionTools, ACopyOfABuildEventThatDiffersFromTheNodesIsWhatCounts)
{
    // The lines of an event are joined with "&&" into the copy that the project file keeps per
    // build. Base itself does not appear among the builds here, which leaves Debug and Release on
    // Linux64.
    const auto builds = Set(R"({"option":"preBuildEvent","value":"one\ntwo","platform":"Linux64"})")["builds"];
    EXPECT_EQ(builds.Count(), 2u);
    EXPECT_EQ(builds[0].ToString(), R"({"config":"Debug","platform":"Linux64","value":"one&&two",)"
                                    R"("fromNodes":"one&&two","resolvedCopy":"one&&two","matches":true})");
    EXPECT_FALSE(Get().Has("resolvedCopyDiffers"));
    // The copy of a line that ends in "&" reads "a &&&b", which splits at the wrong "&&".
    const auto ampersandAtTheEnd = Set(R"({"option":"preBuildEvent","value":"echo a &\necho b","platform":"Linux64"})");
    for (const auto& build : ampersandAtTheEnd["builds"].Items())
        EXPECT_TRUE(build["matches"].AsBool()) << build.ToString();
    // Restores the plain two lines, because the edit below searches the project file for their
    // joined and escaped form.
    Set(R"({"option":"preBuildEvent","value":"one\ntwo","platform":"Linux64"})");

    // Only the joined copy matches this text; the node keeps its lines, so the two now disagree.
    // The copy is what gets reported, and writing the same lines again is refused rather than
    // answered as no change.
    EditProjectFile("one&amp;&amp;two", "stale");
    const auto options = Get();
    EXPECT_EQ(options["preBuildEvent"], "stale");
    EXPECT_EQ(options["resolvedCopyDiffers"], TJson::Array({"preBuildEvent"}));
    ExpectRefusals({{"project_set_options", R"({"option":"preBuildEvent","value":"one\ntwo","platform":"Linux64"})",
                     "holds a resolved copy of PreBuildEvent that differs"}});
}

TEST_F(OptionTools, WhatAnOptionDoesNotTakeIsRefused)
{
    const auto* set = "project_set_options";
    // The third column is a fragment of the error. In "A=; =b" the first entry passes, since an
    // empty value is fine, and the second is refused for its missing name.
    ExpectRefusals({
        {set, R"({"project":"","option":"defines","value":"A"})", "deliberately not used as a fallback"},
        {set, R"({"option":"DCC_Define","value":"A"})",
         "unknown option \"DCC_Define\". Available: searchPath, defines"},
        {set, R"({"option":"defines","value":"A","mode":"add"})",
         "Available: append, prepend, remove, replace, inherit"},
        {set, R"({"option":"outputDir","value":"A","mode":"prepend"})",
         "(scalar). Available for it: replace, inherit."},
        {set, R"({"option":"verInfoKeys","value":"A=1","mode":"prepend"})", "append, remove, replace, inherit."},
        {set, R"({"option":"defines","value":" "})", "\"value\" is required unless"},
        {set, R"({"option":"resourceCompiler","value":""})", "takes one of brcc, rc, msrc, got \"\". To drop"},
        {set, R"({"option":"majorVersion","value":"-1"})", "takes a non-negative whole number, got \"-1\"."},
        {set, R"({"option":"verInfoDLL","value":"yes"})", R"(takes "true" or "false")"},
        {set, R"({"option":"verInfoKeys","value":"A=; =b"})", "got \"=b\"."},
        {set, R"({"option":"version","value":"1..3"})", "takes a version of the form"},
        {set, R"({"option":"version","value":"1.2.3.4.5"})", "takes a version of the form"},
        {set, R"({"option":"defines","value":"A","config":"Beta"})", "\"Beta\". Available: Base, Debug, Release."},
        {"project_get_options", R"({"platform":"Win32"})",
         R"("Debug" has no platform "Win32". Available: Linux64, Win64)"},
    });
    // The version information takes what a build profile's takes: 5,012 characters in all here.
    const auto keys = [](const std::string& AValue) {
        return TJson::Object({{"option", "verInfoKeys"}, {"value", AValue}}).ToString();
    };
    // The strings behind c_str() are temporaries that live until this call ends, so the table
    // cannot be moved into a variable of its own.
    ExpectRefusals({
        {set, keys("CompanyName=" + std::string(5000, 'c')).c_str(),
         "Error: verInfoKeys.CompanyName has 5000 characters - at most 4096 are allowed. Nothing was changed."},
        {set, keys(std::string(300, 'k') + "=x").c_str(),
         "Error: A verInfoKeys key has 300 characters - at most 255 are allowed. Nothing was changed."},
        {set, keys("Company\x1bName=x").c_str(), "Error: A verInfoKeys key must not contain a control character."},
    });
    // The limit itself is still accepted: 4096 characters pass where 5000 were refused.
    Set(keys("CompanyName=" + std::string(4096, 'c')));
}

TEST_F(OptionTools, AValueThatTheProjectCouldNotReadIsNotWritten)
{
    // One copy fits below the limit of 1 << 20 = 1,048,576 bytes, two copies with 1,200,000 do
    // not. This lets the same text serve as a valid value, as one too long when written, and as
    // one too long once expanded.
    const std::string large(600'000, 'a');
    const auto outputDir = [&](const char* AConfig, const std::string& AValue) {
        return TJson::Object({{"project", "invoice"}, {"option", "outputDir"}, {"config", AConfig}, {"value", AValue}});
    };
    const auto doubling = "$(DCC_ExeOutput)$(DCC_ExeOutput)";
    Succeed("project_set_options", outputDir("Base", large));
    // Saved so that the bytes read next contain the large value; the end of the test compares the
    // file with them.
    Succeed("editor_save_all", TJson::Object());
    const auto before = ReadBytes(Example.Project());

    // The workbench's own refusals reach the agent in English, in a German IDE too.
    const auto tooLong = [](const char* AOption, size_t ASize) {
        return fmt::format("The value of {} is too long for a project option: {} bytes, at most {}.", AOption, ASize,
                           1 << 20);
    };
    const std::string growing = "A project option grows without bounds when its macros are expanded.";
    const std::pair<TJson, std::string> refusals[] = {
        {TJson::Object({{"project", "invoice"}, {"option", "defines"}, {"value", std::string(10 << 20, 'D')}}),
         tooLong("DCC_Define", 10 << 20)},
        {outputDir("Base", large + large), tooLong("DCC_ExeOutput", 2 * large.size())},
        {outputDir("Release", doubling), growing}};
    for (const auto& [arguments, error] : refusals) {
        EXPECT_THAT(Fail("project_set_options", arguments).Text, HasSubstr(error));
        // A refused write must leave no trace, so Release still sees the value inherited from
        // Base.
        EXPECT_EQ(Get(TJson::Object({{"config", "Release"}}))["outputDir"], large);
    }
    // A value that is harmless where it is written can still grow too long in a configuration below it.
    Succeed("project_set_options", outputDir("Base", "bin"));
    // Debug doubles whatever Base holds: "bin" becomes "binbin", and the large value would become
    // 1,200,000 bytes. The write to Base is refused for Debug's sake, although Base alone could
    // hold it.
    Succeed("project_set_options", outputDir("Debug", doubling));
    EXPECT_THAT(Fail("project_set_options", outputDir("Base", large)).Text, HasSubstr(growing));
    EXPECT_EQ(Get(TJson::Object({{"config", "Debug"}}))["outputDir"], "binbin");

    // Once Debug inherits again, Base takes the large value, and the saved file equals the earlier
    // one byte for byte: the detour left no empty node or reordered entry behind.
    Succeed("project_set_options",
            TJson::Object({{"project", "invoice"}, {"option", "outputDir"}, {"config", "Debug"}, {"mode", "inherit"}}));
    Succeed("project_set_options", outputDir("Base", large));
    Succeed("editor_save_all", TJson::Object());
    EXPECT_EQ(ReadBytes(Example.Project()), before);
}

} // namespace
} // namespace Kelm::Testing
