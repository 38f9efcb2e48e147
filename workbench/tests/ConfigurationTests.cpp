/*
 * Checks how a project's values pass from configuration to configuration, how they are written to
 * the project file, and what a build or a run makes of them. Two views are compared throughout:
 * that of the IDE, asked through the nodes, and that of the saved file, evaluated from its own
 * groups. They differ on purpose where a parent has values for one platform. The later tests
 * follow the values into target names, run settings and conditions, and feed in files that are
 * damaged or grow without end.
 */
#include "platform/os/Path.h"
#include "workbench/configurations/Condition.h"
#include "workbench/configurations/Evaluation.h"
#include "workbench/configurations/RunSettings.h"
#include "workbench/tests/ExampleProject.h"

namespace Kelm::Workbench {
namespace {

using namespace testing;
using Testing::ReadBytes;

// Saved writes the project and reads it back from disk, so a test that calls it also clears the
// project's modified mark.
class Configurations : public TExampleProjectTest
{
protected:
    /// The saved file as MSBuild evaluates it: by its own defining groups, with no help from the tree.
    TProperties Saved(const std::string& AConfiguration, const std::string& APlatform) const
    {
        // A function that returns a value cannot use the ASSERT macros, so a failed save is noted
        // here and the evaluation still goes on.
        EXPECT_TRUE(Project().Save(false, false));
        TProperties properties(Project().Folder());
        // Both names must be set before the file is applied, since the conditions of its groups
        // ask for them.
        properties.Fix("Config", AConfiguration);
        properties.Fix("Platform", APlatform);
        properties.Apply(TXmlDocument::Parse(ReadBytes(Project().GetFileName())).Root());
        return properties;
    }
};

TEST_F(Configurations, NodesKnowTheirOwnInheritedAndMergedValues)
{
    auto& debug = Node("Debug");
    EXPECT_EQ(debug.GetParent(), &Node("Base"));
    EXPECT_THAT(debug.GetPlatforms(), ElementsAre("Linux64", "Win64"));
    EXPECT_FALSE(debug.GetPlatformConfiguration("Win32"));
    EXPECT_EQ(debug.GetValue("dcc_define"), "DEBUG");
    // Looking up nodes and values must not count as a change, or opening the options would already
    // ask for a save.
    EXPECT_FALSE(Project().IsModified());

    Node("Base", "win64").SetValue("DCC_Define", "WIN");
    auto& leaf = Node("Debug", "Win64");
    EXPECT_EQ(leaf.GetKey(), "Cfg_1_Win64");
    leaf.SetValues("DCC_Define", {"A", "B"});
    EXPECT_EQ(leaf.GetValue("DCC_Define"), "A;B");
    leaf.SetMerged("DCC_Define", true);
    // The nearest values come first: the node's own A and B, then DEBUG from Debug, then WIN from
    // the platform node of Base.
    EXPECT_EQ(leaf.GetValue("DCC_Define"), "A;B;DEBUG;WIN");
    EXPECT_EQ(leaf.InheritedValue("DCC_Define"), "DEBUG;WIN");
    EXPECT_THAT(leaf.GetOwnValues("DCC_Define"), ElementsAre("A", "B"));

    // An empty value is still a value. It hides DEBUG and WIN until Remove takes the entry itself
    // away.
    leaf.SetValue("DCC_Define", "");
    EXPECT_TRUE(leaf.PropertyExists("DCC_Define"));
    EXPECT_EQ(leaf.GetValue("DCC_Define"), "");
    leaf.Remove("DCC_Define");
    EXPECT_EQ(leaf.GetValue("DCC_Define"), "DEBUG;WIN");
    EXPECT_TRUE(Project().IsModified());
}

TEST_F(Configurations, GroupsAreWrittenInChainOrderAndAParentsPlatformNodeReachesOnlyTheIde)
{
    Options().AddConfiguration("Setup", Node("Release"));
    Options().AddConfiguration("Signed", Node("Setup"));
    // Written from the most specific node to the base, so the order found in the file cannot come
    // from the order of writing.
    const std::pair<std::string, std::string> mostSpecificFirst[] = {
        {"Signed", "Win64"},  {"Signed", ""},  {"Setup", "Win64"}, {"Setup", ""},
        {"Release", "Win64"}, {"Release", ""}, {"Base", "Win64"},  {"Base", ""}};
    for (const auto& [name, platform] : mostSpecificFirst)
        Node(name, platform).SetValue("Trail", "$(Trail)/" + name + platform);

    // ReleaseWin64 and SetupWin64 are missing: a build takes the platform values of Base and of
    // the chosen configuration, but not those of the parents between them.
    const auto built = "/Base/BaseWin64/Release/Setup/Signed/SignedWin64";
    EXPECT_EQ(Saved("Signed", "Win64").Text("Trail"), built);
    EXPECT_EQ(Saved("Release", "Win64").Text("Trail"), "/Base/BaseWin64/Release/ReleaseWin64");
    EXPECT_EQ(Saved("Debug", "Linux64").Text("Trail"), "/Base");
    Select("Signed", "Win64");
    EXPECT_EQ(Evaluate(Project()).Properties.Text("Trail"), built);
    // The node's view passes through each parent together with its platform node, so all eight
    // names appear.
    EXPECT_EQ(Node("Signed", "Win64").GetValue("Trail"),
              "/Base/BaseWin64/Release/ReleaseWin64/Setup/SetupWin64/Signed/SignedWin64");
}

TEST_F(Configurations, APlatformNodeDropsWhatItInheritsInTheIdesViewThoughABuildWouldNotInheritIt)
{
    const auto setup = Options().AddConfiguration("Setup", Node("Release"));
    Node("Release", "Win64").SetValue("VerInfo_Build", "7");
    auto& leaf = *setup->GetPlatformConfiguration("Win64");
    // The node inherits 7 from Release's Win64 node in the IDE's view, so 3 differs and is kept as
    // its own.
    leaf.SetValue("VerInfo_Build", "3");
    EXPECT_EQ(leaf.GetOwnValue("VerInfo_Build"), "3");

    // Now the value equals the inherited one, and the node drops its entry. Release's Win64 node
    // does not reach a build of Setup, so the saved file does not give 7.
    leaf.SetValue("VerInfo_Build", "7");
    EXPECT_FALSE(leaf.PropertyExists("VerInfo_Build"));
    EXPECT_EQ(leaf.GetValue("VerInfo_Build"), "7");
    EXPECT_NE(Saved("Setup", "Win64").Text("VerInfo_Build"), "7");

    setup->SetValue("VerInfo_Build", setup->InheritedValue("VerInfo_Build"));
    EXPECT_TRUE(setup->PropertyExists("VerInfo_Build")) << "a configuration keeps it";
}

TEST_F(Configurations, AddingAndRemovingOneLeavesTheFileAsItWasWithAllWeDoNotKnow)
{
    // A comment, an unknown target and an escaped ampersand have to come through the saves byte
    // for byte.
    EditProjectFile("<ItemGroup>",
                    "<!-- mine --><Target Name=\"Pack\"><Exec Command=\"a &amp; b\"/></Target>\r\n    <ItemGroup>");
    const auto before = ReadBytes(Example.Project());
    // The first name is taken, as case does not count. An apostrophe would end the quoted text of
    // a condition that compares the name.
    for (const auto* name : {"debug", "it's", "", "a/b"})
        EXPECT_THROW(Options().AddConfiguration(name, Node("Base")), EArgumentException) << name;

    const auto setup = Options().AddConfiguration("Setup", Node("Release"));
    setup->GetPlatformConfiguration("Win64")->SetValue("PostBuildEvent", "echo");
    Options().SetActiveConfiguration(*setup);
    // Neither may go: Base is the root, and Setup is derived from Release. The count stays at
    // four, with Debug and Setup.
    for (const auto* kept : {"Base", "Release"})
        Options().RemoveConfiguration(kept);
    EXPECT_EQ(Options().GetConfigurationCount(), 4);
    Options().RemoveConfiguration("setup");

    // The caller still holds the removed configuration. Writing to it must fail aloud, because the
    // value would reach no file.
    EXPECT_THROW(setup->SetValue("A", "b"), EInvalidOpException);
    ASSERT_TRUE(Project().Save(false, false));
    EXPECT_EQ(ReadBytes(Example.Project()), before);
}

TEST_F(Configurations, TakingAWriteBackTakesTheGroupsItMadeButKeepsThoseTheFileHad)
{
    const auto original = ReadBytes(Example.Project());
    // Debug's Win64 node has an empty group of its own, in each spelling that a file may give it.
    for (const std::string emptyGroup : {">\r\n    </PropertyGroup>", "/>", "></PropertyGroup>"}) {
        // Each spelling starts from the original text, so no group of the round before is left in
        // the file.
        Testing::WriteBytes(Example.Project(), original);
        EditProjectFile("<ItemGroup>",
                        "<PropertyGroup Condition=\"'$(Cfg_1_Win64)'!=''\"" + emptyGroup + "\r\n    <ItemGroup>");
        const auto before = ReadBytes(Example.Project());
        // A new platform node gets a defining group and a value group; the base has its value group.
        const std::pair<std::string, std::string> nodes[] = {{"Release", "Linux64"}, {"Base", ""}, {"Debug", "Win64"}};
        for (const auto& [name, platform] : nodes)
            Node(name, platform).SetValue("Trail", name + platform);
        for (const auto& [name, platform] : nodes)
            Node(name, platform).Remove("Trail");
        ASSERT_TRUE(Project().Save(false, false));
        EXPECT_EQ(ReadBytes(Example.Project()), before) << emptyGroup;

        // A write that the project refuses leaves no group behind either.
        Node("Base").SetValue("Trail", std::string(700'000, 't'));
        EXPECT_THROW(Node("Release", "Linux64").SetValue("Trail", "$(Trail)$(Trail)"), EConvertError);
        Node("Base").Remove("Trail");
        ASSERT_TRUE(Project().Save(false, false));
        EXPECT_EQ(ReadBytes(Example.Project()), before) << emptyGroup;
    }
}

TEST_F(Configurations, BuildEventsAreCopiedResolvedForEachConfigurationAndPlatform)
{
    Node("Base").SetValue("PostBuildEvent", "copy a b");
    auto& release = Node("Release");
    // The node keeps the leading spaces of its own value, while the copy written for the build
    // begins at "del".
    release.SetValue("PostBuildEvent", "  del c");
    // Merged events are joined with "&&", the configuration's own first: "del c&&copy a b".
    release.SetMerged("PostBuildEvent", true);
    EXPECT_EQ(release.GetOwnValue("PostBuildEvent"), "  del c");
    EXPECT_EQ(Saved("Release", "Win64").Text("PostBuildEvent"), "del c&&copy a b");
    EXPECT_EQ(Saved("Debug", "Linux64").Text("PostBuildEvent"), "copy a b");

    // Release's copy had the base's command in it and must be written anew. Debug had nothing but
    // the base's command, so its group has to vanish from the file.
    Node("Base").Remove("PostBuildEvent");
    EXPECT_EQ(Saved("Release", "Win64").Text("PostBuildEvent"), "del c");
    EXPECT_THAT(ReadBytes(Example.Project()), Not(HasSubstr("'Debug' And")));
}

TEST_F(Configurations, ABareProgramGetsConfigurationsAndOnePlatform)
{
    Ide.Workspace.OpenProject(Example.Write("Bare/Bare.dpr", "program Bare; begin end."), true);
    EXPECT_THAT(Project().GetEnabledPlatforms(), ElementsAre("Linux64"));
    // Adding a platform makes it supported but not yet enabled. The name is given in lower case
    // here and still comes out as Win64.
    Project().AddPlatform("win64");
    EXPECT_TRUE(Project().GetSupported("Win64"));
    EXPECT_FALSE(Project().GetEnabled("Win64"));
    Project().SetEnabled("WIN64", true);
    EXPECT_THAT(Project().GetEnabledPlatforms(), ElementsAre("Linux64", "Win64"));
    EXPECT_THROW(Project().SetEnabled("Amiga", true), EArgumentException);

    Node("Base", "Win64").SetValue("DCC_Define", "WIN");
    EXPECT_EQ(Saved("Release", "Win64").Text("DCC_Define"), "RELEASE;WIN");
    Select("Release", "win64");
    EXPECT_EQ(Options().GetTargetName(), Example.Path("Bare/Win64/Release/Bare.exe"));
    // Saved wrote the project before the last Select, so choosing a configuration and a platform
    // does not count as a change.
    EXPECT_FALSE(Project().IsModified());
}

// Free Pascal takes the additional switches after the project's defines, with its own letter case: -D and -U are
// options of other kinds.
TEST_F(Configurations, TheTargetTakesTheExtensionThatTheSourceReadsWithTheSymbolsOfTheAdditionalSwitches)
{
    auto& source = Ide.Open(Example.Program());
    // The text is changed in the buffer only, so the evaluation must read the open editor. When
    // both symbols are defined, the later directive wins.
    source.SetContent(ReplaceAll(source.GetContent(), "program Invoice;",
                                 "program Invoice;\r\n{$IFDEF UNIX}{$EXTENSION 'unix'}{$ENDIF}"
                                 "{$IFDEF LEVEL}{$EXTENSION 'lvl'}{$ENDIF}"));
    Select("Debug", "Linux64");
    // Traced through the directives: with no switches UNIX gives .unix; LEVEL adds .lvl, which
    // comes later; without UNIX there is no extension; and the capital letters change nothing, so
    // .unix is back.
    for (const auto& [switches, extension] :
         {std::pair{"", ".unix"}, {"-dLEVEL:=2", ".lvl"}, {"-uUNIX", ""}, {"-DLEVEL -UUNIX", ".unix"}}) {
        Node("Debug", "Linux64").SetValue("DCC_AdditionalSwitches", switches);
        EXPECT_EQ(ExtractFileName(Evaluate(Project()).Target.File), std::string("Invoice") + extension) << switches;
    }
    // A configuration's switches may take in those of its parent.
    Node("Base").SetValue("DCC_AdditionalSwitches", "-dLEVEL");
    // Base's -dLEVEL comes in through the macro and -uUNIX follows it, which leaves .lvl. If the
    // macro were not expanded, the name would have no extension.
    Node("Debug", "Linux64").SetValue("DCC_AdditionalSwitches", "$(DCC_AdditionalSwitches) -uUNIX");
    EXPECT_EQ(ExtractFileName(Evaluate(Project()).Target.File), "Invoice.lvl");
}

TEST_F(Configurations, TheTargetIsNamedByKindAndPlatform)
{
    Node("Base").SetValue("DllSuffix", "$(Auto)");
    // The suffix stands before the extension. A Linux map adds .map to the whole file name, and a
    // Windows map replaces the extension.
    for (const auto& [type, platform, file, map] : std::initializer_list<std::array<std::string, 4>>{
             {"Console", "Linux64", "Invoice370", "Invoice370.map"},
             {"Library", "Linux64", "libInvoice370.so", "libInvoice370.so.map"},
             {"Library", "Win64", "Invoice370.dll", "Invoice370.map"}}) {
        Options().SetOptionValue("AppType", type);
        Select("Debug", platform);
        const auto folder = Example.Path("Invoice/" + platform + "/Debug/");
        EXPECT_EQ(Options().GetTargetName(), folder + file);
        EXPECT_EQ(Evaluate(Project()).Target.MapFile, folder + map);
    }
    // Follows the last row of the loop, a library for Win64.
    EXPECT_EQ(Options().GetOptionValue("TargetExtension"), ".dll");

    // The name that the SBOM's engine looks for, as the IDE writes it.
    Node("Base").SetValue("DCC_BplOutput", "Packages");
    Options().SetOptionValue("AppType", "Package");
    for (const auto& [platform, file] :
         {std::pair{"Linux64", "bplInvoice370.so"}, std::pair{"Win64", "Invoice370.bpl"}}) {
        Select("Debug", platform);
        EXPECT_EQ(Options().GetTargetName(), Example.Path("Invoice/Packages/") + file);
    }
}

TEST_F(Configurations, NamedOptionsAndSectionsSurviveAReload)
{
    EXPECT_EQ(Options().GetOptionValue("Mine"), std::nullopt);
    // The "<" has to be escaped in the file and must come back as it was.
    Options().SetOptionValue("Mine", "a<b");
    Options().SetOptionValue("FrameworkType", "VCL");
    const auto storage = IdeService<IOTAProjectFileStorage>();
    EXPECT_FALSE(storage->GetProjectStorageNode(Project(), "Profiles"));
    storage->AddNewSection(Project(), "Profiles").AddChild("One");
    ASSERT_TRUE(Project().Save(false, false));

    // Opened again from disk, so the checks below see only what was really written.
    Ide.Workspace.OpenProject(Example.Project(), true);
    EXPECT_EQ(Node("Base").GetOwnValue("Mine"), "a<b");
    EXPECT_THAT(Options().GetOptionNames(), IsSupersetOf({"Mine", "FrameworkType", "DCC_Optimize"}));
    EXPECT_TRUE(storage->GetProjectStorageNode(Project(), "Profiles").Child("One"));
}

TEST_F(Configurations, RunSettingsFollowTheIdesViewWithMacrosExpanded)
{
    Options().AddConfiguration("Trace", Node("Debug"));
    // Set on Debug's node for Linux64 but read by Trace, which is the IDE's way of inheriting. The
    // quotes hold "a b" together as one argument, and $(Config) names the chosen configuration,
    // not the one that has the text.
    Node("Debug", "Linux64").SetValue("Debugger_RunParams", "\"a b\" $(Config)");
    // Refers to itself with nothing to inherit. The reference becomes empty, and the empty entry
    // after the semicolon must not become a variable.
    Node("Base").SetValue("Debugger_EnvVars", "A=1;$(Debugger_EnvVars)");
    // The folder is called vendor, so it has to be found without regard to case.
    Node("Base").SetValue("Debugger_CWD", "..\\VENDOR");
    Select("Trace", "Linux64");

    const auto settings = ReadRunSettings(Project());
    EXPECT_EQ(settings.Program, Example.Path("Invoice/Linux64/Trace/Invoice"));
    EXPECT_THAT(settings.Arguments, ElementsAre("a b", "Trace"));
    EXPECT_THAT(settings.Environment, ElementsAre("A=1"));
    EXPECT_EQ(settings.WorkingFolder, Example.Path("vendor"));
}

TEST_F(Configurations, AHostileFileEndsInAnErrorOrATree)
{
    // The two configurations name each other as parent. Following them must come to an end, and
    // the way from Release still reaches Base in two steps.
    EditProjectFile("<Key>Cfg_1</Key>", "<Key>Cfg_1</Key><CfgParent>Cfg_2</CfgParent>");
    EditProjectFile("<Key>Cfg_2</Key>", "<Key>Cfg_2</Key><CfgParent>Cfg_1</CfgParent>");
    EXPECT_EQ(Node("Release").GetParent()->GetParent(), &Node("Base"));

    std::string doubling = "<A>x</A>";
    // Each step doubles the text, so 64 of them ask for 2 to the power of 64 characters. The
    // evaluation has to give up long before that.
    for (int count = 0; count < 64; ++count)
        doubling += "<A>$(A)$(A)</A>";
    EditProjectFile("<AppType>", doubling + "<AppType>");
    EXPECT_THROW(Options().GetTargetName(), EConvertError);
}

TEST(Condition, KnowsComparisonsLogicAndExists)
{
    TProperties properties(Testing::SourcePath("examples"));
    // The apostrophe comes in through a macro within quotes. It must not end the quoted text, so
    // the condition has to be split up before it is expanded.
    properties.Fix("A", "it's");
    const TConditionContext context{[&](std::string_view AText) { return properties.Expand(AText); },
                                    properties.Folder()};
    // "And" binds more tightly than "Or": true or (false and false) is true, while the same parts
    // with brackets around the "or" give false. An empty result stands for a condition that cannot
    // be read, which is not the same as false. The 100,000 brackets must end that way too, without
    // using up the stack.
    for (const auto& [condition, expected] : std::initializer_list<std::pair<std::string, std::optional<bool>>>{
             {" ", true},
             {"'$(A)'!=''", true},
             {"$(A) == '$(a)'", true},
             {"'x'=='X' Or 'a'=='b' And 'c'=='d'", true},
             {"('x'=='X' or 'a'=='b') and 'c'=='d'", false},
             {"!Exists('invoice\\Invoice.dpr')", false},
             {"Exists('$(Unset)')", false},
             {"'2' > '1'", std::nullopt},
             {"'a'=='a", std::nullopt},
             {std::string(100000, '('), std::nullopt}})
        EXPECT_EQ(EvaluateCondition(condition, context), expected) << condition.substr(0, 60);
}

} // namespace
} // namespace Kelm::Workbench
