/*
 * Stores build profiles in an open project and group, reads them back, and compares findings,
 * errors and the stored section. Settings go into the module's "KelmAnvilor" node in memory, and
 * the project file changes only when the project itself is saved. A section with a newer schema
 * must stay as it is, while loading it still gives a finding to show.
 */
#include "buildprofiles/tests/ExampleGroupTest.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/ide/ProjectStorage.h"
#include "platform/os/Files.h"

#include <gmock/gmock.h>

using namespace Kelm;
using namespace Kelm::Anvilor;
using namespace Kelm::Testing;
using testing::ElementsAre;
using testing::StartsWith;

namespace {

class SettingsStore : public TExampleGroupTest
{
protected:
    // The node converts to false when the module has no such section, which the tests use to check
    // that one is absent.
    TXmlElement Section(IOTAModule& AModule) const
    {
        return IdeService<IOTAProjectFileStorage>()->GetProjectStorageNode(AModule, "KelmAnvilor");
    }
};

// One ticked cell is enough to make the settings worth storing; Cells() then holds just
// Linux64/Debug.
TProjectSettings OneProfile(std::string_view AName)
{
    TProjectSettings settings;
    settings.AddProfile(AName).SetCell("Linux64", "Debug", true);
    return settings;
}

} // namespace

TEST_F(SettingsStore, SavesIntoTheOpenProjectOnly)
{
    // Read before the first save, so that the comparison after SaveProject shows that the file was
    // not touched.
    const std::string onDisk = ReadFileBytes(Example.Project());
    ASSERT_FALSE(Project().IsModified());
    // Empty settings for a project without a section create none and do not mark the project as
    // modified.
    Store.SaveProject(Project(), TProjectSettings());
    EXPECT_FALSE(Section(Project()));
    EXPECT_FALSE(Project().IsModified());

    Store.SaveProject(Project(), OneProfile("All"));
    ASSERT_TRUE(Section(Project()));
    EXPECT_TRUE(Project().IsModified());
    EXPECT_EQ(ReadFileBytes(Example.Project()), onDisk);

    TProjectSettings loaded;
    EXPECT_TRUE(Store.LoadProject(Project(), loaded).empty());
    EXPECT_EQ(loaded.ProfileNames(), TStringList{"All"});
    EXPECT_EQ(loaded.FindProfile("All")->Cells(), (std::vector<TBuildCell>{{"Linux64", "Debug"}}));

    ASSERT_TRUE(Project().Save(false, true));
    EXPECT_NE(ReadFileBytes(Example.Project()).find("<KelmAnvilor Version=\"3\">"), std::string::npos);
    // Empty settings take an existing section out again, and that does count as a modification.
    Store.SaveProject(Project(), TProjectSettings());
    EXPECT_FALSE(Section(Project()));
    EXPECT_TRUE(Project().IsModified());
}

TEST_F(SettingsStore, NeverOverwritesANewerSchema)
{
    // Planted through the storage service, because the store itself writes schema 3 and could not
    // produce a 4.
    IdeService<IOTAProjectFileStorage>()->AddNewSection(Project(), "KelmAnvilor").SetAttribute("Version", "4");
    const std::string before = Section(Project()).ToString();
    TProjectSettings settings;
    EXPECT_EQ(Loc::EnglishOf(Store.LoadProject(Project(), settings)),
              TStringList{"Section written by a newer Anvilor (schema 4, this one knows 3) - shown read-only, it will "
                          "not be overwritten."});
    settings.AddProfile("New");
    try {
        // Must throw: the failure on the next line is recorded only if the call returns.
        Store.SaveProject(Project(), settings);
        ADD_FAILURE() << "saved";
    } catch (const EAnvilorError& error) {
        EXPECT_STREQ(error.what(), "The Anvilor settings in Invoice.dproj were written by a newer Anvilor (schema 4, "
                                   "this one writes 3) and are not overwritten.");
        EXPECT_FALSE(error.HasFinding());
    }
    EXPECT_EQ(Section(Project()).ToString(), before);
    EXPECT_EQ(Store.WriteBlocker(Project(), true, 4), Loc::TBilingual{});

    // German is on for these two calls only. Both results keep the wording of the moment they were
    // made, so they can be checked after the switch back.
    Loc::SetGerman(true);
    const auto blocker = Store.WriteBlocker(Project(), false, 4);
    const auto findings = Store.LoadProject(Project(), settings);
    Loc::SetGerman(false);
    // The window shows them in German; an agent reads them in English.
    EXPECT_EQ(blocker.Shown, "Die Anvilor-Einstellungen in Invoice.dproj wurden von einem neueren Anvilor geschrieben "
                             "(Schema 4, dieser schreibt 3) und werden nicht überschrieben.");
    EXPECT_EQ(blocker.English, "The Anvilor settings in Invoice.dproj were written by a newer Anvilor (schema 4, this "
                               "one writes 3) and are not overwritten.");
    EXPECT_EQ(Loc::ShownOf(findings),
              TStringList{"Abschnitt von einem neueren Anvilor geschrieben (Schema 4, dieser kennt 3) - nur "
                          "angezeigt, er wird nicht überschrieben."});
    EXPECT_THAT(Loc::EnglishOf(findings), ElementsAre(StartsWith("Section written by a newer Anvilor")));
}

TEST_F(SettingsStore, KeepsGroupItemsRelativeAndFindsTheirProjects)
{
    EXPECT_EQ(Store.RelativeProjectPath(Group(), Project()), "Invoice\\Invoice.dproj");
    // Detours through "..", forward slashes and other letter case lead to the same project object;
    // an unknown path gives an empty result.
    EXPECT_EQ(Store.FindGroupProject(Group(), "Invoice\\..\\Invoice\\Invoice.dproj").Get(), &Project());
    EXPECT_EQ(Store.FindGroupProject(Group(), "invoice/INVOICE.dproj").Get(), &Project());
    EXPECT_FALSE(Store.FindGroupProject(Group(), "Gone\\Gone.dproj"));

    TGroupSettings settings;
    TGroupProfile& nightly = settings.AddProfile("Nightly");
    nightly.SetProfileFor("Gone\\Gone.dproj", "All");
    nightly.SetProfileFor("Invoice\\Invoice.dproj", "all");
    // Both items are reported now, as Invoice has no profile yet. Once "All" is stored, "all"
    // matches it regardless of case and only the Gone item remains.
    EXPECT_EQ(Loc::EnglishOf(Store.CheckGroup(Group(), settings)),
              (TStringList{"Group profile \"Nightly\": project Gone\\Gone.dproj is not in the group.",
                           "Group profile \"Nightly\": project Invoice\\Invoice.dproj has no profile \"all\"."}));
    Store.SaveProject(Project(), OneProfile("All"));
    EXPECT_EQ(Store.CheckGroup(Group(), settings).size(), 1u);

    Store.SaveGroup(Group(), settings);
    TGroupSettings loaded;
    EXPECT_TRUE(Store.LoadGroup(Group(), loaded).empty());
    // The item of the missing project survives storing and loading, and "nightly" finds "Nightly".
    EXPECT_EQ(loaded.FindProfile("nightly")->Items(), nightly.Items());
    EXPECT_TRUE(Group().IsModified());
}
