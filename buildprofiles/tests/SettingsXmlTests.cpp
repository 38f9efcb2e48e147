/*
 * Checks how TSettingsXml reads and writes the KelmAnvilor section of project and group files.
 * Read and Written carry most tests: they put the section into a small project document, hand its
 * node to a reader or writer, and return the settings, messages or XML text. Faulty input does not
 * stop a read, which goes on with a substitute and reports it, whereas writing over a newer schema
 * throws. The tests cover round trips, lenient reading and the conversion of older elements.
 * Expected XML is compared character by character, including its indentation.
 */
#include "buildprofiles/model/Kelm.Anvilor.SettingsXml.h"
#include "buildprofiles/tests/RaisedFinding.h"
#include "platform/runtime/Text.h"

#include <gtest/gtest.h>

using namespace Kelm;
using namespace Kelm::Anvilor;
using enum TFindingKind;

namespace {

// A fatal ASSERT cannot be used in a function that returns a value, so a bad text is recorded as a
// failure and the cleared pattern is returned.
TVersionPattern Pattern(std::string_view AText)
{
    TVersionPattern pattern;
    TFinding error;
    EXPECT_TRUE(TVersionPattern::TryParse(AText, pattern, error)) << AText;
    return pattern;
}

/// A project file with the section inside, as the IDE keeps it.
struct TSection
{
    // The four spaces before the content matter: the expected texts have child elements at six
    // spaces and the closing tag at four. The default empty element gives a writer a node to fill.
    explicit TSection(std::string_view AContent = "<KelmAnvilor/>")
        : Document(TXmlDocument::Parse("<Project>\n  <ProjectExtensions>\n    " + std::string(AContent) +
                                       "\n  </ProjectExtensions>\n</Project>\n"))
    {}

    // Looks the section up again on each call. Changes made through a returned node show up in
    // Document, which is how tests see what was written.
    TXmlElement Node() const { return Document.Root().Child("ProjectExtensions").Child("KelmAnvilor"); }

    TXmlDocument Document;
};

// Any type other than TProjectSettings takes the group branch. The temporary TSection lives until
// the end of the full expression, so its document exists for the whole read.
template <typename TSettings>
TSettings Read(std::string_view AContent, TStringList* AMessages = nullptr)
{
    TSettings settings;
    TSettingsXml xml;
    // The choice must be made at compile time: with a plain if, both calls would have to compile
    // for both settings types.
    if constexpr (std::is_same_v<TSettings, TProjectSettings>)
        xml.ReadProject(TSection(AContent).Node(), settings);
    else
        xml.ReadGroup(TSection(AContent).Node(), settings);
    // Assigns instead of appending, so a test can pass the same list to several reads and sees
    // only the messages of the latest.
    if (AMessages)
        *AMessages = xml.Messages();
    return settings;
}

// The settings type appears only in the result of Read, so it cannot be deduced; this wrapper and
// ReadGroup name it for the tests.
TProjectSettings ReadProject(std::string_view AContent, TStringList* AMessages = nullptr)
{
    return Read<TProjectSettings>(AContent, AMessages);
}

TGroupSettings ReadGroup(std::string_view AContent, TStringList* AMessages = nullptr)
{
    return Read<TGroupSettings>(AContent, AMessages);
}

// Writes into a fresh section without a Version attribute, so no earlier content or schema number
// influences the text.
template <typename TSettings>
std::string Written(const TSettings& ASettings)
{
    TSection section;
    if constexpr (std::is_same_v<TSettings, TProjectSettings>)
        TSettingsXml().WriteProject(ASettings, section.Node());
    else
        TSettingsXml().WriteGroup(ASettings, section.Node());
    return section.Node().ToString();
}

// Builds the same settings on each call, so tests can compare against a new copy. The values are
// picked to exercise the writer: a company name with characters that XML must escape, a key in
// non-standard case, and a profile without cells.
TProjectSettings SampleProject()
{
    TProjectSettings settings;
    TProjectProfile& all = settings.AddProfile("All");
    all.SetCell("Win64", "Release", true);
    all.SetCell("Linux64", "Debug", true);
    settings.AddProfile("Stamp").SetVersionOnly(true);
    settings.SetPattern(Pattern("2.{minor_no}.0.{n}"));
    settings.Variables().Put({"minor_no", 4, TCountBuild::cbNone, false, {}});
    // Names m before it is added in the next line. The order of the variables must survive the
    // round trip, and such a forward reference must not lead to a message on reading.
    settings.Variables().Put({"n", 17, TCountBuild::cbPerStep, true, {"minor_no", "m"}});
    settings.Variables().Put({"m", 0, TCountBuild::cbPerRun, false, {}});
    settings.VerInfo().SetValue("companyname", "Quarnel & Sons <Ltd>");
    settings.VerInfo().SetValue("Comments", "{project} {version}");
    settings.SetDisableIdeAutoInc(true);
    return settings;
}

} // namespace

TEST(SettingsXml, WritesAProjectSectionInItsOwnLayoutAndReadsItBack)
{
    const std::string written = Written(SampleProject());
    // The indentation inside the raw string is part of the expected value. VersionOnly is left out
    // when false, but a variable is written with all its attributes, even those at their defaults.
    EXPECT_EQ(written, R"(<KelmAnvilor Version="3">
      <Profile Name="All">
        <Cell Platform="Win64" Config="Release"/>
        <Cell Platform="Linux64" Config="Debug"/>
      </Profile>
      <Profile Name="Stamp" VersionOnly="true"/>
      <VersionScheme Pattern="2.{minor_no}.0.{n}" DisableIdeAutoInc="true">
        <Variable Name="minor_no" Value="4" Count="None" OnlyOnBuild="false" Resets=""/>
        <Variable Name="n" Value="17" Count="PerStep" OnlyOnBuild="true" Resets="minor_no,m"/>
        <Variable Name="m" Value="0" Count="PerRun" OnlyOnBuild="false" Resets=""/>
      </VersionScheme>
      <VersionInfo>
        <Key Name="CompanyName" Value="Quarnel &amp; Sons &lt;Ltd&gt;"/>
        <Key Name="Comments" Value="{project} {version}"/>
      </VersionInfo>
    </KelmAnvilor>)");

    TStringList messages;
    const TProjectSettings read = ReadProject(written, &messages);
    EXPECT_TRUE(messages.empty()) << Join(messages, "\n");
    EXPECT_EQ(read.ProfileNames(), (TStringList{"All", "Stamp"}));
    EXPECT_EQ(read.FindProfile("all")->Cells(), SampleProject().FindProfile("All")->Cells());
    EXPECT_TRUE(read.FindProfile("Stamp")->VersionOnly());
    EXPECT_EQ(read.Pattern(), SampleProject().Pattern());
    EXPECT_EQ(read.Variables().Items(), SampleProject().Variables().Items());
    EXPECT_EQ(read.VerInfo().Entries(), SampleProject().VerInfo().Entries());
    EXPECT_TRUE(read.DisableIdeAutoInc());
    // Writing the result once more catches differences that the comparisons above do not cover.
    EXPECT_EQ(Written(read), written);
}

TEST(SettingsXml, WritesAGroupSectionAndReadsItBack)
{
    TGroupSettings settings;
    TGroupProfile& nightly = settings.AddProfile("Nightly");
    nightly.SetHotkey("Ctrl+Alt+N");
    nightly.SetProfileFor("app\\App.dproj", "All");
    nightly.SetProfileFor("lib\\Lib.dproj", "Release");
    // The reference nightly is used again after this call, so the test relies on AddProfile
    // leaving earlier profiles where they are.
    settings.AddProfile("Empty");
    settings.SetPattern(Pattern("1.0.{g}.*"));
    // The group has no variable named projectcount, yet reading the section back must give no
    // message. In a project, CheckScheme reports such a reset.
    settings.Variables().Put({"g", 3, TCountBuild::cbPerRun, false, {"projectcount"}});
    const std::string written = Written(settings);
    EXPECT_EQ(written, R"(<KelmAnvilor Version="3">
      <Profile Name="Nightly" Hotkey="Ctrl+Alt+N">
        <Item Project="app\App.dproj" Profile="All"/>
        <Item Project="lib\Lib.dproj" Profile="Release"/>
      </Profile>
      <Profile Name="Empty"/>
      <VersionScheme Pattern="1.0.{g}.*">
        <Variable Name="g" Value="3" Count="PerRun" OnlyOnBuild="false" Resets="projectcount"/>
      </VersionScheme>
    </KelmAnvilor>)");

    TStringList messages;
    const TGroupSettings read = ReadGroup(written, &messages);
    EXPECT_TRUE(messages.empty()) << Join(messages, "\n");
    EXPECT_EQ(read.FindProfile("nightly")->Items(), nightly.Items());
    EXPECT_EQ(read.FindProfile("nightly")->Hotkey(), "Ctrl+Alt+N");
    EXPECT_EQ(Written(read), written);
}

TEST(SettingsXml, WritesTheSchemeOnlyWhenItSaysSomething)
{
    TProjectSettings settings;
    settings.AddProfile("P");
    // A pattern that keeps all parts, with no variables and no other option, leaves nothing to
    // store, so the element is missing altogether.
    EXPECT_EQ(Written(settings), "<KelmAnvilor Version=\"3\">\n      <Profile Name=\"P\"/>\n    </KelmAnvilor>");
    // This option alone is enough to need the element, and the pattern is then written out
    // although it is the default.
    settings.SetDisableIdeAutoInc(true);
    EXPECT_NE(Written(settings).find("<VersionScheme Pattern=\"*.*.*.*\" DisableIdeAutoInc=\"true\"/>"),
              std::string::npos);
}

TEST(SettingsXml, WriteReplacesForeignContentOfTheSection)
{
    // An older schema may be overwritten. The write drops the foreign attribute, the unknown
    // element, the comment and the old profile, and raises the version to 3.
    TSection section(R"(<KelmAnvilor Version="2" Owner="x"><Old/><!-- note --><Profile Name="Gone"/></KelmAnvilor>)");
    TProjectSettings settings;
    settings.AddProfile("New");
    TSettingsXml().WriteProject(settings, section.Node());
    EXPECT_EQ(section.Node().ToString(),
              "<KelmAnvilor Version=\"3\">\n      <Profile Name=\"New\"/>\n    </KelmAnvilor>");
}

TEST(SettingsXml, ANewerSchemaIsReadButNeverOverwritten)
{
    // Schema 7 is above the 3 known here. The known profile is still read, and the unknown element
    // gets its own message after the schema warning.
    const std::string content = R"(<KelmAnvilor Version="7"><Profile Name="P"/><Future/></KelmAnvilor>)";
    TSection section(content);
    TProjectSettings settings;
    TSettingsXml xml;
    xml.ReadProject(section.Node(), settings);
    EXPECT_EQ(xml.Messages(),
              (TStringList{"Section written by a newer Anvilor (schema 7, this one knows 3) - shown read-only, it "
                           "will not be overwritten.",
                           "Unknown element <Future> ignored."}));
    EXPECT_EQ(settings.ProfileNames(), TStringList{"P"});
    EXPECT_FALSE(settings.CanSave());

    // Taken before the refused write, to show that the refusal comes before the first change to
    // the section. An error thrown halfway through would leave a damaged section.
    const std::string before = section.Node().ToString();
    const TFinding refused = RaisedFinding([&] { xml.WriteProject(settings, section.Node()); });
    EXPECT_EQ(refused.Text(), "The Anvilor section has schema 7; this Anvilor writes 3 and does not overwrite it.");
    EXPECT_EQ(section.Node().ToString(), before);
}

TEST(SettingsXml, AMissingSectionReadsAsClearedSettings)
{
    // Starts from filled settings, so the test fails if the read returns early on a missing node
    // without clearing them. A missing section is a normal state and gives no finding.
    TProjectSettings settings = SampleProject();
    TSettingsXml xml;
    xml.ReadProject(TXmlElement(), settings);
    EXPECT_TRUE(settings.IsEmpty());
    EXPECT_TRUE(xml.Findings().empty());
}

TEST(SettingsXml, ReadsValuesLenientlyAndSaysWhatItUsedInstead)
{
    struct TCase
    {
        const char* Content;
        // All messages of the read, joined with "|", so one that is extra, missing or out of order
        // fails the case.
        const char* Message;
    };
    // Where the pattern uses {v}, the variable must survive its faulty attribute; dropping it
    // would add a second message about an unknown variable. Names are trimmed and compared without
    // case, so " A " repeats "a". A blank Comments entry does not count as the first one: "x"
    // applies, and only the third is reported as second. The last case has no faulty element; its
    // message comes from checking the scheme as a whole.
    const TCase cases[] = {
        {R"(<KelmAnvilor Version="-1"/>)", "<KelmAnvilor Version=\"-1\"> is not a non-negative number - using 3."},
        {R"(<KelmAnvilor Version="three"/>)",
         "<KelmAnvilor Version=\"three\"> is not a non-negative number - using 3."},
        {R"(<KelmAnvilor><VersionScheme Pattern="{v}.*.*.*"><Variable Name="v" Value="70000"/></VersionScheme></KelmAnvilor>)",
         "<Variable Value=\"70000\"> exceeds 65535, the largest value of a version part - using 0."},
        {R"(<KelmAnvilor><VersionScheme Pattern="{v}.*.*.*"><Variable Name="v" Value="-3"/></VersionScheme></KelmAnvilor>)",
         "<Variable Value=\"-3\"> is not a non-negative number - using 0."},
        {R"(<KelmAnvilor><VersionScheme Pattern="{v}.*.*.*"><Variable Name="v" OnlyOnBuild="yes"/></VersionScheme></KelmAnvilor>)",
         "<Variable OnlyOnBuild=\"yes\"> is neither \"true\" nor \"false\" - using false."},
        {R"(<KelmAnvilor><VersionScheme Pattern="{v}.*.*.*"><Variable Name="v" Count="Daily"/></VersionScheme></KelmAnvilor>)",
         "Unknown CountBuild \"Daily\" - using None."},
        {R"(<KelmAnvilor><VersionScheme Pattern="1.2"/></KelmAnvilor>)",
         "<VersionScheme>: a version pattern has four parts separated by \".\" (e.g. 1.1.{x}.*), not \"1.2\". Using "
         "\"*.*.*.*\"."},
        {R"(<KelmAnvilor><VersionScheme><Variable Name="Year"/></VersionScheme></KelmAnvilor>)",
         "<VersionScheme>: \"Year\" is a fixed placeholder and cannot be a variable name. Variable ignored."},
        {R"(<KelmAnvilor><VersionScheme><Variable Name="a"/><Variable Name=" A "/><Other/></VersionScheme></KelmAnvilor>)",
         "<VersionScheme>: second variable \"A\" ignored - the first one applies.|<VersionScheme>: unknown element "
         "<Other> ignored."},
        {R"(<KelmAnvilor><VersionInfo><Key Name="FileVersion" Value="1"/><Key Name="Comments" Value=" "/><Key Name="Comments" Value="x"/><Key Name="comments" Value="y"/><Item/></VersionInfo></KelmAnvilor>)",
         "<VersionInfo>: FileVersion follows the version number and cannot be set as a text - set the version "
         "instead. Entry ignored.|<VersionInfo>: key \"Comments\" without a value ignored.|<VersionInfo>: second key "
         "\"comments\" ignored - the first one applies.|<VersionInfo>: unknown element <Item> ignored."},
        {R"(<KelmAnvilor><Profile Name="A"/><Profile Name=" a "/><Profile Name=""/><Profile Name="B"><Cell Platform="Win64"/><Step/></Profile></KelmAnvilor>)",
         "Profile \"a\" skipped: name empty or used twice.|Profile \"\" skipped: name empty or used twice.|Profile "
         "\"B\": cell without Platform or Config ignored.|Profile \"B\": unknown element <Step> ignored."},
        {R"(<KelmAnvilor><VersionInfo/><VersionInfo/><VersionScheme/><VersionScheme/></KelmAnvilor>)",
         "Second <VersionInfo> ignored - the first one applies.|Second <VersionScheme> ignored - the first one "
         "applies."},
        {R"(<KelmAnvilor><VersionScheme Pattern="{x}.*.*.*"/></KelmAnvilor>)",
         "the version pattern uses {x}, but there is no such variable."},
    };
    for (const TCase& item : cases) {
        TStringList messages;
        ReadProject(item.Content, &messages);
        EXPECT_EQ(Join(messages, "|"), item.Message) << item.Content;
    }
}

TEST(SettingsXml, ReadsWordsIgnoringCase)
{
    TStringList messages;
    // Numbers and words are trimmed before use, and the resets " a, ,A,b " shrink to a and b. Both
    // are declared after v, so whether a reset target exists can only be judged once all variables
    // are read.
    const TProjectSettings settings = ReadProject(
        R"(<KelmAnvilor><VersionScheme Pattern="{v}.*.*.*" DisableIdeAutoInc=" TRUE "><Variable Name=" v " Value=" 5 " Count="perstep" OnlyOnBuild="TRUE" Resets=" a, ,A,b "/><Variable Name="a"/><Variable Name="b"/></VersionScheme></KelmAnvilor>)",
        &messages);
    EXPECT_TRUE(messages.empty()) << Join(messages, "\n");
    TVersionVariable variable;
    ASSERT_TRUE(settings.Variables().Find("v", variable));
    EXPECT_EQ(variable, (TVersionVariable{"v", 5, TCountBuild::cbPerStep, true, {"a", "b"}}));
    EXPECT_TRUE(settings.DisableIdeAutoInc());
    // The section has no Version attribute, which is read as the current schema without a message.
    EXPECT_EQ(settings.SchemaVersion(), 3);
}

TEST(SettingsXml, ConvertsTheVersionElementsOfAnOlderProjectSchema)
{
    const char* version = R"(<Version Major="1" Minor="2" Release="3" Build="40"/>)";
    TStringList messages;
    // A counting build number becomes a variable named counter that starts at the old value 40,
    // and the fourth part of the pattern refers to it.
    TProjectSettings counting =
        ReadProject(std::string("<KelmAnvilor Version=\"2\">") + version +
                        R"(<VersionOptions CountBuild="PerRun" DisableIdeAutoInc="true"/></KelmAnvilor>)",
                    &messages);
    EXPECT_TRUE(messages.empty()) << Join(messages, "\n");
    EXPECT_EQ(counting.Pattern().ToString(), "1.2.3.{counter}");
    EXPECT_EQ(counting.Variables().Items(), (std::vector<TVersionVariable>{{"counter", 40, TCountBuild::cbPerRun}}));
    EXPECT_TRUE(counting.DisableIdeAutoInc());
    // The number read from the file is kept after conversion. It is below 3, so the settings may
    // still be saved.
    EXPECT_EQ(counting.SchemaVersion(), 2);
    EXPECT_TRUE(counting.CanSave());

    // Without counting, 40 goes straight into the pattern and no variable is made. The section
    // carries no Version, so the presence of the old elements triggers the conversion, not the
    // schema number.
    const TProjectSettings fixed =
        ReadProject(std::string("<KelmAnvilor>") + version + R"(<VersionOptions CountBuild="None"/></KelmAnvilor>)");
    EXPECT_EQ(fixed.Pattern().ToString(), "1.2.3.40");
    EXPECT_EQ(fixed.Variables().Count(), 0);

    // When old and new elements stand side by side, the scheme wins and nothing is mixed: the
    // pattern keeps its last three parts instead of taking 2, 3 and 40. Each ignored element gets
    // a message.
    const TProjectSettings scheme = ReadProject(
        std::string("<KelmAnvilor>") + version + R"(<VersionOptions/><VersionScheme Pattern="9.*.*.*"/></KelmAnvilor>)",
        &messages);
    EXPECT_EQ(scheme.Pattern().ToString(), "9.*.*.*");
    EXPECT_EQ(messages, (TStringList{"<Version> of an older schema ignored - <VersionScheme> applies.",
                                     "<VersionOptions> of an older schema ignored - <VersionScheme> applies."}));
}

TEST(SettingsXml, ConvertsTheVersionElementsOfAnOlderGroupSchema)
{
    struct TCase
    {
        const char* Elements;
        const char* Pattern;
        const char* Messages;
    };
    // Full without CountBuild gives a message because the group can no longer leave counting to
    // each project, so 40 becomes fixed. An explicit None gives the same pattern silently, and
    // PerStep turns the part into {counter}. The shorter modes keep the parts they do not name, so
    // MajorMinor gives 1.2.*.*. A missing Mode is ignored silently, an unknown one with a message.
    const TCase cases[] = {
        {R"(<VersionOverride Mode="Full" Major="1" Minor="2" Release="3" Build="40"/>)", "1.2.3.40",
         "The former group version \"Full\" counted the build number as each project said; the group now counts with "
         "its own variables. The build number is fixed at 40 - add a counting variable to the group if it should "
         "count."},
        {R"(<VersionOverride Mode="full" Major="1" Minor="2" Release="3" Build="40"/><CountBuild Mode="PerStep"/>)",
         "1.2.3.{counter}", ""},
        {R"(<VersionOverride Mode="Full" Major="1" Minor="2" Release="3" Build="40"/><CountBuild Mode="None"/>)",
         "1.2.3.40", ""},
        {R"(<VersionOverride Mode="MajorMinor" Major="1" Minor="2" Release="3" Build="40"/>)", "1.2.*.*", ""},
        {R"(<VersionOverride Mode="MajorMinorRelease" Major="1" Minor="2" Release="3" Build="40"/>)", "1.2.3.*", ""},
        {R"(<VersionOverride Major="1"/>)", "*.*.*.*", ""},
        {R"(<VersionOverride Mode="Odd" Major="1"/>)", "*.*.*.*", "Unknown VersionOverride mode \"Odd\" ignored."},
        {R"(<CountBuild Mode="PerRun"/>)", "*.*.*.*",
         "The former <CountBuild> of the group set how the projects count; that no longer exists - each project "
         "counts as its own variables say."},
        {R"(<VersionOverride Mode="Full" Build="1"/><CountBuild/><VersionScheme Pattern="5.*.*.*"/>)", "5.*.*.*",
         "<VersionOverride> of an older schema ignored - <VersionScheme> applies.|<CountBuild> of an older schema "
         "ignored - <VersionScheme> applies."},
        {R"(<Profile Name="G"><Item Project="a.dproj"/><Cell/></Profile><Profile Name="g"/>)", "*.*.*.*",
         "Group profile \"G\": item without Project or Profile ignored.|Group profile \"G\": unknown element <Cell> "
         "ignored.|Group profile \"g\" skipped: name empty or used twice."},
    };
    for (const TCase& item : cases) {
        TStringList messages;
        const TGroupSettings settings =
            ReadGroup(std::string("<KelmAnvilor>") + item.Elements + "</KelmAnvilor>", &messages);
        // Checked along with the messages, since several cases end in the same *.*.*.* and differ
        // only in what is reported.
        EXPECT_EQ(settings.Pattern().ToString(), item.Pattern) << item.Elements;
        EXPECT_EQ(Join(messages, "|"), item.Messages) << item.Elements;
    }
    // The table compares only patterns and messages, so this read checks the variable behind
    // {counter}: it starts at the old build number and takes its counting mode from the CountBuild
    // element.
    const TGroupSettings counted = ReadGroup(
        R"(<KelmAnvilor><VersionOverride Mode="Full" Build="40"/><CountBuild Mode="PerStep"/></KelmAnvilor>)");
    EXPECT_EQ(counted.Variables().Items(), (std::vector<TVersionVariable>{{"counter", 40, TCountBuild::cbPerStep}}));
}
