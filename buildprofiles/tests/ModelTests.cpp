/*
 * Checks the in-memory model of build profiles without starting a workbench or compiling anything.
 * Names, cells and paths go in with stray blanks, other letter case or other separators, and the
 * tests pin what is stored, what a lookup finds and which finding a refusal raises. RaisedFinding
 * turns a refused change into a comparable value, and later assertions on the same object then
 * show that the refusal changed nothing. Steps within a test build on each other, so their order
 * matters.
 */
#include "buildprofiles/model/Kelm.Anvilor.Model.h"
#include "buildprofiles/tests/RaisedFinding.h"

#include <gtest/gtest.h>

using namespace Kelm::Anvilor;
using enum TFindingKind;

TEST(ProfileSettings, AddTrimsAndRefusesEmptyOrTakenNamesPerKind)
{
    TProjectSettings project;
    TGroupSettings group;
    // The same calls run through the common base pointer, so project and group settings must
    // behave alike and differ just in the kind of finding, which isGroup selects.
    for (TProfileSettings* settings : std::initializer_list<TProfileSettings*>{&project, &group}) {
        const bool isGroup = settings->IsGroup();
        EXPECT_EQ(settings->NewProfile("  Release  ").Name(), "Release");
        // The clash is found after trimming and without regard to case, and the finding carries
        // the trimmed new name, "release", not the stored "Release".
        EXPECT_EQ(RaisedFinding([&] { settings->NewProfile(" release "); }),
                  TFinding::New(isGroup ? fkGroupProfileNameTaken : fkProfileNameTaken, {"release"}));
        EXPECT_EQ(RaisedFinding([&] { settings->NewProfile("   "); }).Kind,
                  isGroup ? fkGroupProfileNameMissing : fkProfileNameMissing);
        EXPECT_EQ(settings->ProfileNames(), TStringList{"Release"});
        // Gives the stored spelling for a name typed differently, and an empty string for an
        // unknown one.
        EXPECT_EQ(settings->ProfileName(" RELEASE"), "Release");
        EXPECT_EQ(settings->ProfileName("Debug"), "");
    }
    EXPECT_EQ(project.FindProfile("release"), &project.ProfileAt(0));
    EXPECT_EQ(group.FindProfile("none"), nullptr);
}

TEST(ProfileSettings, RenameKeepsThePlaceAndRefusesClashes)
{
    TProjectSettings settings;
    settings.AddProfile("Debug").SetCell("Win64", "Debug", true);
    settings.AddProfile("Release");
    settings.AddProfile("All");

    // A profile does not clash with itself, so a change of case alone goes through. It keeps its
    // first place and its Win64/Debug cell.
    settings.RenameProfile(" debug ", " DEBUG ");
    EXPECT_EQ(settings.ProfileNames(), (TStringList{"DEBUG", "Release", "All"}));
    EXPECT_TRUE(settings.FindProfile("Debug")->HasCell("Win64", "Debug"));

    // Here the finding names the profile in the way by its stored spelling, unlike the refusal of
    // a new profile, which repeats what was typed.
    EXPECT_EQ(RaisedFinding([&] { settings.RenameProfile("All", " release "); }),
              TFinding::New(fkProfileNameTaken, {"Release"}));
    EXPECT_EQ(RaisedFinding([&] { settings.RenameProfile(" Gone ", "X"); }), TFinding::New(fkProfileMissing, {"Gone"}));
    EXPECT_EQ(RaisedFinding([&] { settings.RenameProfile("All", "  "); }).Kind, fkProfileNameMissing);
    EXPECT_EQ(settings.ProfileNames(), (TStringList{"DEBUG", "Release", "All"}));

    TGroupSettings group;
    EXPECT_EQ(RaisedFinding([&] { group.RenameProfile("x", "y"); }), TFinding::New(fkGroupProfileMissing, {"x"}));

    settings.RemoveProfile(" RELEASE ");
    // Removing an unknown name is no error and leaves the list alone.
    settings.RemoveProfile("nothing");
    EXPECT_EQ(settings.ProfileNames(), (TStringList{"DEBUG", "All"}));
}

TEST(ProjectProfile, CellsMatchIgnoringCaseAndBlanks)
{
    TProjectProfile profile(" Main ");
    EXPECT_EQ(profile.Name(), "Main");
    profile.SetCell(" Win64 ", " Release ", true);
    // Ticking a cell again under another spelling adds no second entry, and the first spelling
    // stays.
    profile.SetCell("win64", "RELEASE", true);
    profile.SetCell("Linux64", "Debug", true);
    ASSERT_EQ(profile.Cells(), (std::vector<TBuildCell>{{"Win64", "Release"}, {"Linux64", "Debug"}}));
    // Unticking a cell that was never set must neither fail nor add one.
    profile.SetCell("Win32", "Debug", false);
    profile.SetCell("WIN64", "release", false);
    EXPECT_EQ(profile.Cells(), (std::vector<TBuildCell>{{"Linux64", "Debug"}}));
    EXPECT_TRUE(profile.HasCell(" linux64", "debug "));
    EXPECT_TRUE(TBuildCell::Create(" a ", " b ").Matches("A", "B"));
}

TEST(GroupProfile, OneItemPerProjectPathInFirstPlace)
{
    TGroupProfile profile("Group");
    profile.SetProfileFor(" app\\App.dproj ", " Release ");
    profile.SetProfileFor("lib\\Lib.dproj", "Debug");
    // Same project as the first item, so it is overwritten in place: the profile becomes "Debug"
    // and the path takes the new spelling, "APP\app.dproj".
    profile.SetProfileFor("APP/app.dproj", "Debug");
    EXPECT_EQ(profile.Items(), (std::vector<TGroupItem>{{"APP\\app.dproj", "Debug"}, {"lib\\Lib.dproj", "Debug"}}))
        << "stored with backslashes, looked up with either separator";
    EXPECT_EQ(profile.ProfileFor("app\\APP.dproj"), "Debug");
    EXPECT_EQ(profile.ProfileFor("lib/Lib.dproj"), "Debug");
    // A blank profile name means no entry: nothing is added for an unknown path, and an existing
    // item is removed.
    profile.SetProfileFor("none.dproj", " ");
    profile.SetProfileFor("lib\\lib.dproj", "");
    EXPECT_EQ(profile.Items(), (std::vector<TGroupItem>{{"APP\\app.dproj", "Debug"}}));
    EXPECT_EQ(profile.ProfileFor("lib\\Lib.dproj"), "");
}

TEST(ProfileSettings, EmptinessClearAndSaving)
{
    TProjectSettings project;
    EXPECT_TRUE(project.IsEmpty());
    project.SetDisableIdeAutoInc(true);
    EXPECT_FALSE(project.IsEmpty());
    project.Clear();
    EXPECT_TRUE(project.IsEmpty());

    TVersionPattern pattern;
    TFinding error;
    ASSERT_TRUE(TVersionPattern::TryParse("1.*.*.*", pattern, error));
    project.SetPattern(pattern);
    EXPECT_FALSE(project.IsEmpty());
    // Cleared again so that the version info value alone must make the settings count as not
    // empty.
    project.Clear();
    project.VerInfo().SetValue("Comments", "x");
    EXPECT_FALSE(project.IsEmpty());

    TGroupSettings group;
    group.AddProfile("G");
    EXPECT_FALSE(group.IsEmpty());
    group.SetSchemaVersion(4);
    group.Variables().Put({"x"});
    // Clear also puts the schema version back, from 4 to 3.
    group.Clear();
    EXPECT_TRUE(group.IsEmpty());
    EXPECT_EQ(group.SchemaVersion(), 3);

    for (int schema : {-1, 1, 3}) {
        project.SetSchemaVersion(schema);
        EXPECT_TRUE(project.CanSave()) << schema;
    }
    // Settings with a schema above 3 must not be saved.
    project.SetSchemaVersion(4);
    EXPECT_FALSE(project.CanSave());
}

TEST(ProfileSettings, OnlyProjectsReportResetsOfUnknownVariables)
{
    TProjectSettings project;
    TGroupSettings group;
    // The counter resets "other", which neither settings object defines. The project reports the
    // pair, while the group stays silent about it.
    for (TProfileSettings* settings : std::initializer_list<TProfileSettings*>{&project, &group})
        settings->Variables().Put({"counter", 0, TCountBuild::cbPerRun, false, {"other"}});
    ASSERT_EQ(project.Problems().size(), 1u);
    EXPECT_EQ(project.Problems()[0], TFinding::New(fkVariableResetUnknown, {"counter", "other"}));
    EXPECT_TRUE(group.Problems().empty());
}
