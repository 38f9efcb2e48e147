/*
 * Writes profiles and version settings to JSON, applies JSON back to them and compares complete
 * strings, so member order and the wording of errors are part of what is checked. Most tests start
 * from SampleProject or the projects of GroupOffers, send data through ApplyProject or ApplyGroup
 * and compare the joined errors or "applied". ProfileAnswer serves as a snapshot: taken before and
 * after a refused call, it shows that nothing was changed. The last test covers the project lookup
 * that group items depend on.
 */
#include "buildprofiles/model/Kelm.Anvilor.Json.h"
#include "platform/runtime/Text.h"

#include <gtest/gtest.h>

using namespace Kelm;
using namespace Kelm::Anvilor;

namespace {

// What the project can build: platforms, configurations and, last, the base configuration, which
// is refused as a cell. Names in the data are matched against these spellings.
const TProjectOffer Offer{{"Win64", "Linux64"}, {"Debug", "Release"}, "Base"};

// Settings with two profiles, one of them without cells, and two variables. The pattern uses n
// alone; m is there as the variable that n resets, so a test that removes m also has to clear the
// resets of n.
TProjectSettings SampleProject()
{
    TProjectSettings settings;
    TProjectProfile& all = settings.AddProfile("All");
    all.SetCell("Win64", "Release", true);
    all.SetCell("Linux64", "Debug", true);
    settings.AddProfile("Empty");
    TVersionPattern pattern;
    TFinding error;
    TVersionPattern::TryParse("1.0.{n}.*", pattern, error);
    settings.SetPattern(pattern);
    // In order: name, value, count mode, onlyOnBuild and the variables it resets.
    settings.Variables().Put({"n", 7, TCountBuild::cbPerStep, true, {"m"}});
    settings.Variables().Put({"m", 0, TCountBuild::cbNone, false, {}});
    settings.VerInfo().SetValue("Comments", "{project} {version}");
    return settings;
}

// Two projects share the file name Lib.dproj, so that name alone is ambiguous and needs a path.
// The third has no profiles, which the errors show as "(none)".
TGroupProjectOffers GroupOffers()
{
    return {{"app\\App.dproj", "/home/ann/group/app/App.dproj", {"All", "Release"}},
            {"lib\\Lib.dproj", "/home/ann/group/lib/Lib.dproj", {"Debug"}},
            {"other\\Lib.dproj", "/home/ann/group/other/Lib.dproj", {}}};
}

/// The errors of applying AData, or "applied".
std::string ApplyProject(TProjectSettings& ASettings, std::string_view AData, std::string_view AProfile = "All")
{
    // A new object for each call, so that the errors joined below come from this call alone.
    TProfileJson json;
    if (json.ApplyProjectProfile(TJson::Parse(AData), ASettings, AProfile, Offer))
        return "applied";
    return Join(json.Errors(), "\n");
}

std::string ApplyGroup(TGroupSettings& ASettings, std::string_view AData, std::string_view AProfile = "Nightly")
{
    TProfileJson json;
    if (json.ApplyGroupProfile(TJson::Parse(AData), ASettings, AProfile, GroupOffers()))
        return "applied";
    return Join(json.Errors(), "\n");
}

std::string ProfileAnswer(const TProjectSettings& ASettings, std::string_view AProfile)
{
    // The caller writes the address members first and WriteProjectProfile appends the rest, which
    // fixes their order in the string. The profile must exist, because the result of FindProfile
    // is dereferenced.
    TJson answer = TJson::Object({{"scope", "project"}, {"project", "Demo"}, {"profile", AProfile}});
    TProfileJson().WriteProjectProfile(answer, ASettings, *ASettings.FindProfile(AProfile), Offer);
    return answer.ToString();
}

} // namespace

TEST(ProfileJson, WritesTheProjectForms)
{
    const TProjectSettings settings = SampleProject();
    // The common tail of the list and the profile answer. Its last brace closes the outer object,
    // which the prefixes below leave open.
    const std::string scheme =
        R"("version":{"pattern":"1.0.{n}.*","disableIdeAutoInc":false,"variables":{"n":{"value":7,"count":"PerStep","onlyOnBuild":true,"resets":["m"]},"m":{"value":0,"count":"None","onlyOnBuild":false,"resets":[]}}},"versionInfo":{"Comments":"{project} {version}"},"available":{"platforms":["Win64","Linux64"],"configs":["Debug","Release"]}})";
    TJson list = TJson::Object({{"scope", "project"}});
    TProfileJson().WriteProjectList(list, settings, Offer);
    EXPECT_EQ(list.ToString(), R"({"scope":"project","profiles":["All","Empty"],)" + scheme);
    EXPECT_EQ(
        ProfileAnswer(settings, "All"),
        R"({"scope":"project","project":"Demo","profile":"All","cells":[{"platform":"Win64","config":"Release"},{"platform":"Linux64","config":"Debug"}],"versionOnly":false,)" +
            scheme);
}

TEST(ProfileJson, WritesTheGroupForms)
{
    TGroupSettings settings;
    TGroupProfile& nightly = settings.AddProfile("Nightly");
    nightly.SetHotkey("Ctrl+N");
    nightly.SetProfileFor("app\\App.dproj", "All");
    TJson answer = TJson::Object();
    TProfileJson json;
    json.WriteGroupProfile(answer, settings, nightly, GroupOffers());
    // Written last, so that "notes" follows "available" in the expected string.
    json.WriteNotes(answer, {"saved with the group"});
    EXPECT_EQ(
        answer.ToString(),
        R"({"hotkey":"Ctrl+N","items":[{"project":"app\\App.dproj","profile":"All"}],"version":{"pattern":"*.*.*.*","variables":{}},"versionInfo":{},"available":{"projects":[{"project":"app\\App.dproj","profiles":["All","Release"]},{"project":"lib\\Lib.dproj","profiles":["Debug"]},{"project":"other\\Lib.dproj","profiles":[]}]},"notes":["saved with the group"]})");
    // The list carries no hotkey or items, which belong to a single profile. Without any offers
    // "available" is still written, with an empty project array.
    TJson list = TJson::Object();
    json.WriteGroupList(list, settings, {});
    EXPECT_EQ(
        list.ToString(),
        R"({"profiles":["Nightly"],"version":{"pattern":"*.*.*.*","variables":{}},"versionInfo":{},"available":{"projects":[]}})");
}

TEST(ProfileJson, AnAnswerPassedBackIsAcceptedButAListAnswerIsNot)
{
    TProjectSettings settings = SampleProject();
    const std::string answer = ProfileAnswer(settings, "All");
    // The answer also contains "available", which describes the project and is no setting; it has
    // to be accepted, so that a caller can edit an answer and send it back whole.
    EXPECT_EQ(ApplyProject(settings, answer + ""), "applied");
    EXPECT_EQ(ProfileAnswer(settings, "All"), answer);

    // Scope and profile match the call, so "profiles" is the one member left to refuse.
    TJson list = TJson::Object({{"scope", "project"}, {"profile", "All"}});
    TProfileJson().WriteProjectList(list, settings, Offer);
    EXPECT_EQ(ApplyProject(settings, list.ToString()),
              "data: unknown member \"profiles\" (allowed: scope, project, profile, cells, versionOnly, version, "
              "versionInfo, available, notes, pendingSave).");
    // Member names are case-sensitive, unlike the platform, configuration and profile names in
    // their values.
    EXPECT_EQ(ApplyProject(settings, R"({"Cells":[]})"),
              "data: unknown member \"Cells\" (allowed: scope, project, profile, cells, versionOnly, version, "
              "versionInfo, available, notes, pendingSave).");
}

TEST(ProfileJson, AppliesOnlyTheMembersSent)
{
    TProjectSettings settings = SampleProject();
    const std::string before = ProfileAnswer(settings, "All");
    EXPECT_EQ(ApplyProject(settings, R"({"versionOnly":true})"), "applied");
    EXPECT_TRUE(settings.FindProfile("All")->VersionOnly());
    // Turning the one flag back in the text must give the earlier answer, which shows that cells,
    // version and version information stayed as they were.
    EXPECT_EQ(ReplaceAll(ProfileAnswer(settings, "All"), "\"versionOnly\":true", "\"versionOnly\":false"), before);

    // Names are trimmed and matched without regard to case, then stored in the spelling of the
    // offer: " linux64 " becomes "Linux64". The array replaces the whole list, so both earlier
    // cells are gone.
    EXPECT_EQ(ApplyProject(settings, R"({"cells":[{"platform":" linux64 ","config":"release"}]})"), "applied");
    EXPECT_EQ(settings.FindProfile("All")->Cells(), (std::vector<TBuildCell>{{"Linux64", "Release"}}));
    // An empty array clears the cells, whereas a missing "cells" member, as in the first call,
    // leaves them alone.
    EXPECT_EQ(ApplyProject(settings, R"({"cells":[]})"), "applied");
    EXPECT_TRUE(settings.FindProfile("All")->Cells().empty());

    // " new " and " New " count as the same name once trimmed and compared without case. The
    // profile does not exist yet, so applying creates it, spelled as in the call and not as in the
    // data.
    EXPECT_EQ(ApplyProject(settings,
                           R"({"scope":"Project","profile":" new ","cells":[{"platform":"Win64","config":"Debug"}]})",
                           " New "),
              "applied");
    EXPECT_EQ(settings.ProfileNames(), (TStringList{"All", "Empty", "New"}));
}

TEST(ProfileJson, RefusesCellsWithTheirPlaceAndChangesNothing)
{
    TProjectSettings settings = SampleProject();
    const std::string before = ProfileAnswer(settings, "All");
    // Errors are collected over all cells instead of ending at the first. Cell 0 gets one for the
    // platform and one for the configuration. Cell 1 has no platform, so its unknown configuration
    // "Nightly" is not reported; the next call checks that message with a complete cell.
    EXPECT_EQ(
        ApplyProject(
            settings,
            R"({"cells":[{"platform":"Win32","config":"Base"},{"config":"Nightly","extra":1},"x",{"platform":5,"config":"Debug"}]})"),
        "data.cells[0]: platform \"Win32\" is not enabled in the project (enabled: Win64, Linux64).\n"
        "data.cells[0]: \"Base\" is the common base of all configurations and is not built on its own (buildable: "
        "Debug, Release).\n"
        "data.cells[1]: unknown member \"extra\" (allowed: platform, config).\n"
        "data.cells[1]: \"platform\" is missing.\n"
        "data.cells[2] must be an object with \"platform\" and \"config\".\n"
        "data.cells[3].platform must be a string.");
    EXPECT_EQ(ApplyProject(settings, R"({"cells":[{"platform":"Win64","config":"Nightly"}]})"),
              "data.cells[0]: configuration \"Nightly\" does not exist in the project (buildable: Debug, Release).");
    EXPECT_EQ(ApplyProject(settings, R"({"cells":{}})"),
              "data.cells must be an array of {\"platform\", \"config\"} objects.");
    // None of the three refused calls may leave a trace, not even a cleared cell list.
    EXPECT_EQ(ProfileAnswer(settings, "All"), before);
}

TEST(ProfileJson, ChecksTheAddress)
{
    TProjectSettings settings = SampleProject();
    // Scope and profile in the data only confirm the address of the call. A different profile name
    // is an error and never renames, and the string "yes" does not pass as a boolean.
    EXPECT_EQ(ApplyProject(settings, R"({"scope":"group","profile":"Other","versionOnly":"yes"})"),
              "data.scope is \"group\", but the call addresses a project profile.\n"
              "data.profile \"Other\" differs from the addressed profile \"All\" - a profile is renamed with its own "
              "call, not through data.\n"
              "data.versionOnly must be true or false.");
}

TEST(ProfileJson, AppliesVariables)
{
    TProjectSettings settings = SampleProject();
    // Null removes m, " k " is trimmed and created with default values, and 5.0 counts as the
    // whole number 5. The pattern may use {k} although the same data creates it, so pattern and
    // variables have to be checked together, after both are read.
    EXPECT_EQ(
        ApplyProject(
            settings,
            R"({"version":{"pattern":"1.0.{n}.{k}","variables":{"m":null," k ":{},"n":{"value":5.0,"count":"perrun","resets":[]}}}})"),
        "applied");
    // The true of n was not sent and is kept from the sample, while the empty "resets" clears its
    // old reference to m.
    EXPECT_EQ(settings.Variables().Items(),
              (std::vector<TVersionVariable>{{"n", 5, TCountBuild::cbPerRun, true, {}}, {"k"}}));
    EXPECT_EQ(settings.Pattern().ToString(), "1.0.{n}.{k}");
}

TEST(ProfileJson, RefusesValuesAsTheyWereSent)
{
    struct TCase
    {
        // The JSON put behind "n": in the data; it need not be an object, as the last case shows.
        const char* Variable;
        const char* Error;
    };
    // 4294967301 is 2^32 + 5: cut to 32 bits it would become 5 and pass, so the range check has to
    // see the number as sent. The same holds for 1e30, which no 64-bit integer can hold and which
    // the message repeats in its own notation. Values of the wrong type are named by their full
    // path, such as n.value, while values out of range get the finding's text behind the
    // variable's path.
    const TCase cases[] = {
        {R"({"value":4294967301})",
         "data.version.variables.n: variable n: the value 4294967301 is outside 0 to 65535."},
        {R"({"value":-1})", "data.version.variables.n: variable n: the value -1 is outside 0 to 65535."},
        {R"({"value":70000})", "data.version.variables.n: variable n: the value 70000 is outside 0 to 65535."},
        {R"({"value":1e30})", "data.version.variables.n: variable n: the value 1e30 is outside 0 to 65535."},
        {R"({"value":5.5})", "data.version.variables.n.value must be a whole number."},
        {R"({"value":"5"})", "data.version.variables.n.value must be a whole number."},
        {R"({"count":"Daily"})",
         "data.version.variables.n.count \"Daily\" is not valid (allowed: None, PerRun, PerStep)."},
        {R"({"onlyOnBuild":1})", "data.version.variables.n.onlyOnBuild must be true or false."},
        {R"({"resets":"m"})", "data.version.variables.n.resets must be a list of variable names."},
        {R"({"resets":["m",3]})", "data.version.variables.n.resets must list variable names."},
        {R"({"resets":["n"]})", "data.version.variables.n: variable n cannot reset itself."},
        {R"({"Value":1})",
         "data.version.variables.n: unknown member \"Value\" (allowed: value, count, onlyOnBuild, resets)."},
        {"3", "data.version.variables.n must be an object (or null to remove the variable)."},
    };
    // Each case starts from a new sample, so an earlier case cannot influence the snapshot.
    for (const TCase& item : cases) {
        TProjectSettings settings = SampleProject();
        const std::string before = ProfileAnswer(settings, "All");
        EXPECT_EQ(ApplyProject(settings, std::string(R"({"version":{"variables":{"n":)") + item.Variable + "}}}"),
                  item.Error)
            << item.Variable;
        EXPECT_EQ(ProfileAnswer(settings, "All"), before) << item.Variable;
    }
}

TEST(ProfileJson, ReportsSchemeProblemsTogetherWithReadingProblems)
{
    TProjectSettings settings = SampleProject();
    // These two problems concern the settings as a whole and not one member, so they carry no
    // "data." path. Both names are well formed; they merely refer to variables that do not exist.
    EXPECT_EQ(ApplyProject(settings, R"({"version":{"pattern":"{x}.*.*.*","variables":{"m":{"resets":["ghost"]}}}})"),
              "the version pattern uses {x}, but there is no such variable.\n"
              "variable m resets \"ghost\", but there is no such variable.");
    // Three parts are no valid pattern, so {x} is not looked up and no missing variable is
    // reported for it, unlike above. The later members are still read and add their own errors.
    EXPECT_EQ(ApplyProject(settings, R"({"version":{"pattern":"{x}.*.*","disableIdeAutoInc":1},"versionInfo":[]})"),
              "data.version.pattern: a version pattern has four parts separated by \".\" (e.g. 1.1.{x}.*), not "
              "\"{x}.*.*\".\n"
              "data.version.disableIdeAutoInc must be true or false.\n"
              "data.versionInfo must be an object.");
    EXPECT_EQ(ApplyProject(settings, R"({"version":[]})"), "data.version must be an object.");
    EXPECT_EQ(ApplyProject(settings, R"({"version":{"variables":[]}})"),
              "data.version.variables must be an object: name -> variable or null.");
}

TEST(ProfileJson, AppliesVersionInformation)
{
    TProjectSettings settings = SampleProject();
    EXPECT_EQ(ApplyProject(settings, R"({"versionInfo":{"FileVersion":"1","Custom":1,"Bad":"a;b"}})"),
              "data.versionInfo.FileVersion: FileVersion follows the version number and cannot be set as a text - "
              "set the version instead.\n"
              "data.versionInfo.Custom must be a string (or null to stop managing the key).\n"
              "data.versionInfo.Bad: version info Bad: the value contains \";\" or a control character - \";\" "
              "separates the entries of VerInfo_Keys.");
    // Problems of single entries come first, each with its path. The unknown placeholder follows
    // without one, because it is checked against the variables of the whole settings, and it is
    // reported even though other entries were refused.
    EXPECT_EQ(
        ApplyProject(settings, R"({"versionInfo":{"FileVersion":"1","A=B":"x","Bad":"a;b","ProductName":"{nope}"}})"),
        "data.versionInfo.FileVersion: FileVersion follows the version number and cannot be set as a text - "
        "set the version instead.\n"
        "data.versionInfo.A=B: version info key \"A=B\" contains \"=\", \";\" or a control character - "
        "they separate the entries of VerInfo_Keys.\n"
        "data.versionInfo.Bad: version info Bad: the value contains \";\" or a control character - \";\" "
        "separates the entries of VerInfo_Keys.\n"
        "version info ProductName: unknown placeholder {nope} - known are {year}, {version}, {major}, {minor}, "
        "{release}, {build}, {project} and the variables.");
    // Null removes the sample's Comments, and a blank text leaves no entry for Other. "
    // productname " is trimmed and takes the known spelling ProductName, and its value is trimmed
    // too, so one entry remains.
    EXPECT_EQ(ApplyProject(settings, R"({"versionInfo":{"Comments":null," productname ":" Kelm ","Other":" "}})"),
              "applied");
    EXPECT_EQ(settings.VerInfo().Entries(), (std::vector<TVerInfoEntry>{{"ProductName", "Kelm"}}));
    EXPECT_EQ(ApplyProject(settings, R"({"versionInfo":{"Comments":"{who}"}})"),
              "version info Comments: unknown placeholder {who} - known are {year}, {version}, {major}, {minor}, "
              "{release}, {build}, {project} and the variables.");
}

TEST(ProfileJson, AppliesGroupItems)
{
    TGroupSettings settings;
    settings.AddProfile("Nightly").SetProfileFor("lib\\Lib.dproj", "Debug");
    // The items replace the earlier assignment of lib, which is not listed again, and a null
    // profile means none, so app alone remains. A group variable may reset "projectvar", which the
    // group does not define; the same in a project is an error, as with "ghost" above.
    EXPECT_EQ(
        ApplyGroup(
            settings,
            R"({"scope":"group","hotkey":" Ctrl+N ","items":[{"project":"app/app.dproj","profile":"release"},{"project":"/home/ann/group/other/Lib.dproj","profile":null}],"version":{"variables":{"g":{"resets":["projectvar"]}}}})"),
        "applied");
    // The reference is read again after the next call, so applying has to keep this profile object
    // in place. It is not used once "Weekly" has been added.
    const TGroupProfile& profile = *settings.FindProfile("Nightly");
    EXPECT_EQ(profile.Items(), (std::vector<TGroupItem>{{"app\\App.dproj", "Release"}}));
    EXPECT_EQ(profile.Hotkey(), "Ctrl+N");
    EXPECT_TRUE(settings.Variables().Contains("g"));

    EXPECT_EQ(ApplyGroup(settings, R"({"items":[]})"), "applied");
    EXPECT_TRUE(profile.Items().empty());
    // "App" finds the project without path or extension, and the missing profile "Weekly" is
    // created, as for a project.
    EXPECT_EQ(ApplyGroup(settings, R"({"items":[{"project":"App","profile":"All"}]})", "Weekly"), "applied");
    EXPECT_EQ(settings.ProfileNames(), (TStringList{"Nightly", "Weekly"}));
}

TEST(ProfileJson, RefusesGroupItemsWithTheirPlace)
{
    TGroupSettings settings;
    settings.AddProfile("Nightly").SetProfileFor("app\\App.dproj", "All");
    // Item 1 names the same project as item 0 in another form; duplicates are found after the
    // lookup, so the message shows the resolved path. "Nightly" is the group's own profile and not
    // one of lib's. An absent "profile" is an error, since no assignment has to be stated with ""
    // or null.
    EXPECT_EQ(
        ApplyGroup(
            settings,
            R"({"scope":"project","items":[{"project":"app\\App.dproj","profile":"All"},{"project":"App","profile":"Release"},{"project":"Lib","profile":"Debug"},{"project":"Gone.dproj","profile":""},{"project":"lib\\Lib.dproj","profile":"Nightly"},{"project":"lib\\Lib.dproj"},{"project":"app","profile":1},{"profile":"x"},7,{"project":"other\\Lib.dproj","profile":"x"}]})"),
        "data.scope is \"project\", but the call addresses a group profile.\n"
        "data.items[1]: project \"app\\App.dproj\" is listed more than once.\n"
        "data.items[2]: project \"Lib\" is ambiguous - give its path.\n"
        "data.items[3]: project \"Gone.dproj\" is not part of the project group.\n"
        "data.items[4]: project \"lib\\Lib.dproj\" has no profile \"Nightly\" (profiles: Debug).\n"
        "data.items[5]: \"profile\" is missing (use \"\" for none).\n"
        "data.items[6].profile must be a string.\n"
        "data.items[7]: \"project\" is missing.\n"
        "data.items[8] must be an object with \"project\" and \"profile\".\n"
        "data.items[9]: project \"other\\Lib.dproj\" has no profile \"x\" (profiles: (none)).");
    // Item 0 is valid by itself and item 1 asks for "Release", but one error refuses the whole
    // call, so the assignment stays "All".
    EXPECT_EQ(settings.FindProfile("Nightly")->Items(), (std::vector<TGroupItem>{{"app\\App.dproj", "All"}}));
    // In a group the version has just a pattern and variables; disableIdeAutoInc exists for
    // projects alone.
    EXPECT_EQ(ApplyGroup(settings, R"({"items":{},"version":{"disableIdeAutoInc":true}})"),
              "data.items must be an array of {\"project\", \"profile\"} objects.\n"
              "data.version: unknown member \"disableIdeAutoInc\" (allowed: pattern, variables).");
}

TEST(ProfileJson, ResolvesAProjectOfTheGroup)
{
    const TGroupProjectOffers offers = GroupOffers();
    struct TCase
    {
        const char* Text;
        TProjectLookup Result;
        // The position in the offers, or -1 when the result is not plFound.
        int Index;
    };
    // Case, surrounding blanks and the kind of slash do not matter, and ".." is resolved before
    // paths are compared. A bare file name matches with or without its extension, but only if one
    // project has it: "lib" fits the offers 1 and 2 and is ambiguous. Blank text finds nothing.
    const TCase cases[] = {
        {" APP/App.dproj ", TProjectLookup::plFound, 0},
        {"/home/ann/group/lib/../lib/Lib.dproj", TProjectLookup::plFound, 1},
        {"\\home\\ann\\group\\other\\lib.dproj", TProjectLookup::plFound, 2},
        {"app", TProjectLookup::plFound, 0},
        {"App.DPROJ", TProjectLookup::plFound, 0},
        {"Lib.dproj", TProjectLookup::plAmbiguous, -1},
        {"lib", TProjectLookup::plAmbiguous, -1},
        {"Gone", TProjectLookup::plNotFound, -1},
        {"  ", TProjectLookup::plNotFound, -1},
    };
    for (const TCase& item : cases) {
        // 99 is neither a valid position nor -1, so a lookup that fails without setting the index
        // is noticed.
        int index = 99;
        EXPECT_EQ(ResolveGroupProject(item.Text, offers, index), item.Result) << item.Text;
        EXPECT_EQ(index, item.Index) << item.Text;
    }
}
