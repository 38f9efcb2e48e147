// The shared helpers and frames of the SBOM plug-in's windows, in this program without a workbench.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/WriteSeam.h"
#include "platform/ui/ListView.h"
#include "platform/ui/testing/UiTest.h"
#include "sbom/engine/detection/packages/SBOM.PackageDetection.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/project/SecurityContact.h"
#include "sbom/plugin/frames/frame.SBOMEntity.h"
#include "sbom/plugin/frames/frame.SBOMExternalRefs.h"
#include "sbom/plugin/tests/RecordingOpener.h"
#include "sbom/plugin/ui/Tools.DM.h"
#include "sbom/plugin/ui/Tools.global.Documents.h"
#include "sbom/plugin/ui/Tools.global.Explorer.h"
#include "sbom/plugin/ui/Tools.global.UI.h"
#include "tests/support/SessionBus.h"
#include "tests/support/ShownText.h"
#include "tests/support/TestSupport.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cerrno>

namespace Kelm::Testing {
namespace {

using namespace Kelm::Sbom;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

/// The frames run in this program, whose own copy of the plug-in's code speaks the run's language as the IDE's does.
class SbomUi : public TUiTest
{
protected:
    // The language is a global setting, so the destructor puts it back to English for the tests
    // that do not use this fixture.
    SbomUi() { Loc::SetGerman(RunInGerman()); }
    ~SbomUi() override { Loc::SetGerman(false); }
};

TEST_F(SbomUi, TheSortHelperSortsThroughItsMapAndStartsOverWithNewData)
{
    TListView list;
    list.AddColumn("Name", 100);
    list.AddColumn("Version", 100);
    // The third row is no object and the fourth has no "v", so sorting also has to cope with
    // values that are missing.
    const auto rows = TJson::Parse(R"([{"name":"b","v":"10"},{"name":"A","v":"9"},"no object",{"name":"c"}])");
    TLVJsonSortHelper sort(list, {"name", "v"});
    sort.SetData(&rows);
    const auto order = [&] {
        std::vector<int> indexes;
        // MapIndex takes a displayed row and gives the index of the data behind it.
        for (int row = 0; row < 4; ++row)
            indexes.push_back(sort.MapIndex(row));
        return indexes;
    };
    EXPECT_THAT(order(), ElementsAre(0, 1, 2, 3));
    sort.ColumnClick(0);
    // Ascending by name: nothing (2), "A" (1), "b" (0), "c" (3).
    EXPECT_THAT(order(), ElementsAre(2, 1, 0, 3)) << "case-blind, the row without a name first";
    sort.ColumnClick(0);
    // The second click on the same column turns the order round: "c" (3), "b" (0), "A" (1), and
    // the row without a name (2) last.
    EXPECT_THAT(order(), ElementsAre(3, 0, 1, 2));
    sort.ColumnClick(1);
    EXPECT_TRUE(sort.SortAscending());
    // Another column starts ascending again. Rows 2 and 3 have no version and take the first two
    // places, so "10" of row 0 lands at displayed row 2: versions are compared as text.
    EXPECT_EQ(sort.MapIndex(2), 0) << "\"10\" sorts before \"9\"";
    // An index outside the four rows comes back unchanged instead of being looked up in the map.
    EXPECT_EQ(sort.MapIndex(-1), -1);
    EXPECT_EQ(sort.MapIndex(7), 7);
    // Setting data drops the sort even if it is the same array: the order is that of the data and
    // the sort column is -1.
    sort.SetData(&rows);
    EXPECT_THAT(order(), ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(sort.SortColumn(), -1);
}

TEST_F(SbomUi, TheDataModuleHoldsElevenPicturesAndListsTheFirstTen)
{
    const TDM dm;
    ASSERT_EQ(dm.ImageCollection.Count(), 11);
    EXPECT_EQ(dm.ImageCollection.Name(0), "Generall\\Logo");
    // siPDF serves as an index into the collection, so the enumeration and the order of the
    // pictures have to change together.
    EXPECT_EQ(dm.ImageCollection.Name(siPDF), "PDF");
    EXPECT_EQ(dm.ImageCollection.Name(10), "XML");
    // The picture at index 10, "XML", is in the collection but not in the image list.
    EXPECT_EQ(dm.Images.Count(), 10);
    for (int index = 0; index < dm.ImageCollection.Count(); ++index)
        for (const int size : {16, 32}) {
            const auto& picture = dm.ImageCollection.Best(index, size);
            EXPECT_EQ(picture.Width(), size);
            // A picture of a single colour would mean that nothing was drawn, which the width
            // alone does not show.
            EXPECT_FALSE(picture.IsUniform()) << dm.ImageCollection.Name(index);
            if (const auto folder = ScreenshotFolder())
                picture.SaveToPng(fmt::format("{}/sbom-picture-{}-{}.png", *folder, index, size));
        }
}

TEST_F(SbomUi, EveryListedPictureStandsOutOnTheWindowAndOnASelectedRowInEitherTheme)
{
    const TDM dm;
    // What the screenshots' measure asks of a mark: three pixels that stand out 3:1 from the ground.
    const auto standsOut = [](const TBitmap& APicture, TColor AGround) {
        // Counts only fully opaque pixels, because the colour of a translucent one on screen also
        // depends on the ground behind it. Each pixel adds 0 or 1.
        int pixels = 0;
        for (int y = 0; y < APicture.Height(); ++y)
            for (int x = 0; x < APicture.Width(); ++x)
                pixels += APicture.Alpha(x, y) == 255 && ContrastRatio(APicture.Pixel(x, y), AGround) >= 3;
        return pixels >= 3;
    };
    InEachTheme([&](TTheme ATheme) {
        // The colours are resolved inside the callback, since clWindow and clHighlight stand for
        // other values in the other theme. The name in the message comes from the collection,
        // which relies on both lists sharing the order of their first ten pictures.
        for (int index = 0; index < dm.Images.Count(); ++index)
            for (const auto& [ground, name] : {std::pair{clWindow, "the window"}, {clHighlight, "a selected row"}})
                EXPECT_TRUE(standsOut(dm.Images.GetBitmap(index), ColorToRGB(ground)))
                    << dm.ImageCollection.Name(index) << " on " << name << (ATheme == thDark ? ", dark" : "");
    });
}

TEST(SbomUiHelpers, ReddishNeedsARedPartThatBeatsTheOthersBy64)
{
    // The lead of red is taken over green and blue alike: 200 - 120 = 80 is enough. In the third
    // case green leaves only 50, however low blue is, and in the last 200 - 137 = 63 falls one
    // short.
    EXPECT_TRUE(IsReddish(Rgb(200, 120, 120)));
    EXPECT_TRUE(IsReddish(Rgb(200, 55, 59)));
    EXPECT_FALSE(IsReddish(Rgb(200, 150, 0)));
    EXPECT_FALSE(IsReddish(Rgb(200, 137, 137)));
}

TEST(SbomUiHelpers, TheSpecificationVersionRisesTo17AndNeverFalls)
{
    // An older version, one with three parts, a missing one and one that is no number are all
    // raised.
    for (const auto* old :
         {R"({"specVersion":"1.6"})", R"({"specVersion":"1.4.2"})", R"({"a":1})", R"({"specVersion":"x.7"})"}) {
        auto doc = TJson::Parse(old);
        std::string before = "unset";
        EXPECT_TRUE(EnsureSpecVersion(doc, before)) << old;
        EXPECT_EQ(doc["specVersion"].AsString(), "1.7") << old;
        // The old value is handed back as text; for the document without a version that is
        // whatever Text() gives for a missing member.
        EXPECT_EQ(before, TJson::Parse(old)["specVersion"].Text()) << old;
    }
    // "1.10" is kept because the parts are compared as numbers: 10 is above 7, whereas a
    // comparison as text would put "1.10" below "1.7".
    for (const auto* kept : {R"({"specVersion":"1.7"})", R"({"specVersion":"1.10"})", R"({"specVersion":"2.0"})"}) {
        auto doc = TJson::Parse(kept);
        std::string before = "unset";
        EXPECT_FALSE(EnsureSpecVersion(doc, before)) << kept;
        EXPECT_EQ(doc, TJson::Parse(kept));
        // The output parameter is written only when the version changes, so a caller must go by
        // the result before using it.
        EXPECT_EQ(before, "unset");
    }
}

TEST(SbomUiHelpers, AComponentsLicenceChangesOnlyWhenItsTextDoes)
{
    const auto original = TJson::Parse(
        R"({"name":"a","licenses":[{"expression":"MIT OR Apache-2.0"},{"license":{"id":"BSD-3-Clause"}}],"x":1})");
    auto component = original;
    // The text is trimmed and then equals that of the first entry, so the component stays exactly
    // as it was, the second licence included.
    SetComponentLicense(component, "  MIT OR Apache-2.0 ");
    EXPECT_EQ(component, original);
    SetComponentLicense(component, "MIT");
    // A changed licence moves the member to the end, behind "x". Only the first entry is replaced,
    // here by a licence with an id instead of an expression; the BSD entry stays second.
    EXPECT_EQ(component.Members().back().Name, "licenses");
    EXPECT_EQ(component["licenses"].Count(), 2U);
    EXPECT_EQ(component["licenses"][0]["license"]["id"].AsString(), "MIT");
    // A blank text removes the whole member, along with the second entry that the earlier change
    // had kept.
    SetComponentLicense(component, " ");
    EXPECT_FALSE(component.Has("licenses"));

    auto doc = TJson::Parse(R"({"bomFormat":"CycloneDX"})");
    // Without leave to create it, a missing metadata object gives null and the document stays
    // untouched. With no document the result is null in either case.
    EXPECT_EQ(MetadataObject(&doc, false), nullptr);
    ASSERT_NE(MetadataObject(&doc, true), nullptr);
    EXPECT_TRUE(doc["metadata"].IsObject());
    EXPECT_EQ(MetadataObject(nullptr, true), nullptr);
}

TEST(SbomUiHelpers, AnEditedOrganisationAndItsReferencesKeepWhatTheFieldsDoNotShow)
{
    auto component = TJson::Parse(
        R"({"supplier":{"name":"Old","address":{"country":"DE"},"bom-ref":"s1","url":["https://old.example"],)"
        R"("contact":[{"name":"Ann","email":"ann@example.com","phone":"123"},{"name":"Bob"}]}})");
    // Ann is found again by her name, so her phone number survives the new address. Bob is not in
    // the new list and goes. The empty URL list removes "url", and Carl's empty name is not
    // written, while "address" and "bom-ref", which the fields do not show, stay.
    PutEntity(component, "supplier",
              {.Name = "New", .URLs = {}, .Contacts = {{"Ann", "ann@new.example"}, {"", "carl@example.com"}}});
    EXPECT_EQ(component["supplier"],
              TJson::Parse(R"({"name":"New","address":{"country":"DE"},"bom-ref":"s1","contact":[)"
                           R"({"name":"Ann","email":"ann@new.example","phone":"123"},{"email":"carl@example.com"}]})"));
    // An entity without any content removes the member instead of leaving an empty object behind.
    PutEntity(component, "supplier", {});
    EXPECT_FALSE(component.Has("supplier"));

    const auto old =
        TJson::Parse(R"([{"type":"vcs","url":"https://git.example","comment":"main",)"
                     R"("hashes":[{"alg":"SHA-256","content":"00"}]},{"type":"website","url":"https://a"}])");
    // The result follows the order of the new list. The vcs reference has kept its type and
    // address and so brings its comment and hashes along; the website has a new address and starts
    // with the two fields given.
    EXPECT_EQ(MergedExternalRefs(old, {{"website", "https://b"}, {"vcs", "https://git.example"}}),
              TJson::Parse(R"([{"type":"website","url":"https://b"},{"type":"vcs","url":"https://git.example",)"
                           R"("comment":"main","hashes":[{"alg":"SHA-256","content":"00"}]}])"));
}

TEST(SbomUiHelpers, NewDefaultsAreOnlyThoseThatTheListAndTheKnownOnesLack)
{
    TStringArray added;
    // The arguments are the list, the defaults already known, and the current defaults. " source"
    // counts as "Source" in spite of blank and case, and "Win32" is known, so it is not added
    // although the list lacks it. "Lib" and "bin" are appended in their order.
    const auto list = AddNewDefaults({"Source", "own"}, {"Win32"}, {" source", "Win32", "Lib", "bin"}, added);
    EXPECT_THAT(list, ElementsAre("Source", "own", "Lib", "bin"));
    EXPECT_THAT(added, ElementsAre("Lib", "bin"));

    EXPECT_TRUE(CheckSkipEntry("Win??").IsValid());
    EXPECT_EQ(CheckSkipEntry("Win??").Kind, skPattern);
    EXPECT_TRUE(CheckSkipEntry("Source").IsValid());
    EXPECT_EQ(CheckSkipEntry("re:   ").Error, "empty regular expression");
    EXPECT_FALSE(CheckSkipEntry("re:(").Error.empty());
    // Put into a group as it stands, this would read (Win)|(.*) and match every name. It is
    // therefore checked on its own, and offset 3 counts from behind "re:", where the parenthesis
    // follows "Win".
    EXPECT_EQ(CheckSkipEntry("re:Win)|(.*").Error,
              "Error in regular expression at offset 3: unmatched closing parenthesis")
        << "the whole name must match; the expression cannot close the group around it";
    EXPECT_EQ(CheckSkipEntry("  ").Error, "empty entry");
}

TEST(SbomUiHelpers, DeletingFilesGoesOnPastAFailureAndReportsIt)
{
    const TScratchFolder folder;
    const auto kept = folder.Write("kept.json", "{}");
    const auto gone = folder.Write("gone.json", "{}");
    const auto other = folder.Write("other.json", "{}");
    // A file that is already missing is no failure: the report stays empty and the next file is
    // still deleted.
    EXPECT_EQ(DeleteFiles({folder.Path("missing.json"), gone}, "Virtual SBOMs"), "");
    EXPECT_FALSE(FileExists(gone));

    // The hook's result is the error number the step fails with, and 0 lets it go ahead. Only the
    // deletion of kept.json is stopped.
    const TScopedWriteHook locked([&](TWriteStep AStep, const std::string& APath) {
        return AStep == TWriteStep::wsDelete && APath == kept ? EBUSY : 0;
    });
    std::vector<std::string> log;
    // The sink writes to a local vector by reference, so it has to be taken off again before the
    // test ends.
    LOG.SetSink([&](TLogLevel, std::string_view AText) { log.emplace_back(AText); });
    // This test has no SbomUi fixture to set the language, so it sets and resets it around the one
    // call whose report is translated.
    Loc::SetGerman(RunInGerman());
    // The locked file comes first, so the second can only be gone if the loop went on after the
    // failure.
    const auto report = DeleteFiles({kept, other}, "External Modules");
    Loc::SetGerman(false);
    LOG.SetSink(nullptr);
    // The report goes into a message box; the log is what agents read.
    EXPECT_EQ(report, "\r\n" + kept + ": " +
                          (RunInGerman() ? "\"" + kept + "\" lässt sich nicht löschen. Gerät oder Ressource belegt"
                                         : "Cannot delete \"" + kept + "\". Device or resource busy"));
    EXPECT_THAT(log, ElementsAre("[External Modules] " + kept + " NOT deleted: Cannot delete \"" + kept +
                                 "\". Device or resource busy"));
    EXPECT_TRUE(FileExists(kept));
    EXPECT_FALSE(FileExists(other));
}

TEST(SbomUiHelpers, WithoutAFileManagerExplorerOpensTheFolderThatIsLeft)
{
    const TSessionBus bus;
    const TScopedEnvironmentVariable session("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    const TRecordingOpener opener;
    const TScratchFolder folder;
    const auto file = folder.Write("out/App.cdx.json", "{}");
    std::vector<std::string> errors;
    LOG.SetSink([&](TLogLevel ALevel, std::string_view AText) {
        if (ALevel == llError)
            errors.emplace_back(AText);
    });
    // A file leads to its folder, a missing file to the folder it would be in, and a folder to
    // itself. The last call finds neither file nor folder, so it logs an error and opens nothing:
    // four calls, three targets.
    ShowInExplorer(file);
    ShowInExplorer(folder.Path("out/Gone.cdx.json"));
    ShowInExplorer(folder.Path("out"));
    ShowInExplorer(folder.Path("gone/Gone.cdx.json"));
    LOG.SetSink(nullptr);
    const auto out = folder.Path("out");
    // All three targets are the same, so it does not matter in which order the detached openers
    // write their lines.
    EXPECT_THAT(opener.Seen(3), ElementsAre(out, out, out));
    EXPECT_THAT(errors, ElementsAre("[ShowInExplorer] Failed to open: " + folder.Path("gone/Gone.cdx.json")));

    OpenWithDefaultApp(file);
    // The first three lines were waited for above, so the fourth can only come from this call.
    EXPECT_EQ(opener.Seen(4).back(), file);
}

TEST(SbomUiHelpers, OpensOnlyWebAndMailAddressesThatADocumentNames)
{
    const TRecordingOpener opener;
    std::vector<std::string> warnings;
    LOG.SetSink([&](TLogLevel, std::string_view AText) { warnings.emplace_back(AText); });
    // Each of these six leaves one warning, the empty address included, which the count of 6 below
    // checks; the allowed ones leave none.
    for (const auto* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "--help", "smb://host/x", ""})
        OpenWebAddress(refused);
    // Blanks and line ends around an address are cut off and the scheme is recognised in any case,
    // but the address is passed on in the case it was written.
    for (const auto* allowed : {"https://example.com/a?b=c", " HTTP://example.com\n", "mailto:sec@example.com"})
        OpenWebAddress(allowed);
    LOG.SetSink(nullptr);
    // The openers run detached and may finish in any order, so the order of the lines is left
    // open.
    EXPECT_THAT(opener.Seen(3),
                UnorderedElementsAre("https://example.com/a?b=c", "HTTP://example.com", "mailto:sec@example.com"));
    EXPECT_EQ(warnings.size(), 6U);
    EXPECT_EQ(warnings.front(), "Not opened - only http, https and mailto addresses are opened: file:///etc/passwd");
}

TEST_F(SbomUi, TheEntityFrameKeepsOneEditableRowAndReadsWhatCounts)
{
    TfrmSBOMEntityFrame frame(nullptr);
    int changes = 0;
    frame.OnChanged = [&] { ++changes; };
    frame.SetEntity({});
    EXPECT_EQ(frame.grdURLs.RowCount(), 1);
    EXPECT_EQ(frame.grdContacts.RowCount(), 2);

    // A blank URL is dropped. A contact counts as soon as its name or its address is filled, so
    // only the third one goes.
    frame.SetEntity(
        {.Name = "ACME", .URLs = {"https://a.example", " "}, .Contacts = {{"Ann", ""}, {"", "b@x.org"}, {" ", " "}}});
    const auto entity = frame.GetEntity();
    EXPECT_EQ(entity.Name, "ACME");
    EXPECT_THAT(entity.URLs, ElementsAre("https://a.example"));
    EXPECT_THAT(entity.Contacts, ElementsAre(TSBOMContact{"Ann", ""}, TSBOMContact{"", "b@x.org"}));

    frame.SetEntity({});
    frame.grdURLs.SetCell(0, 0, "https://only.example");
    // Starts the count afresh, so that it holds only what the two buttons report.
    changes = 0;
    // Deleting the only row empties it instead of removing it, which still counts as a change.
    frame.btnDelUrl.Click();
    EXPECT_EQ(frame.grdURLs.RowCount(), 1);
    EXPECT_EQ(frame.grdURLs.Cell(0, 0), "");
    frame.btnAddUrl.Click();
    EXPECT_EQ(frame.grdURLs.RowCount(), 2);
    // The new row becomes the current one, ready for typing.
    EXPECT_EQ(frame.grdURLs.Row(), 1);
    EXPECT_EQ(changes, 2);
}

TEST_F(SbomUi, TheReferenceFrameGivesBlankTypesOtherAndOffersNoSecurityType)
{
    TfrmSBOMExternalRefsFrame frame(nullptr);
    int changes = 0;
    frame.OnChanged = [&] { ++changes; };
    // The second reference has no type and blanks around its address, and the third has a type but
    // no address: GetRefs gives the second as "other" with the address trimmed, and leaves out the
    // third.
    frame.SetRefs({{"vcs", "https://git.example/a"}, {"", " https://b.example "}, {"website", " "}});
    // Filling the grid from code is not an edit and must not report one.
    EXPECT_EQ(changes, 0);
    EXPECT_THAT(frame.GetRefs(), ElementsAre(TSBOMExternalRef{"vcs", "https://git.example/a"},
                                             TSBOMExternalRef{"other", "https://b.example"}));
    const auto offered = frame.cmbRefType.Items().ToVector();
    for (const std::string type : {"security-contact", "rfc-9116"})
        EXPECT_THAT(offered, Not(Contains(ShownText("Sbom.RefType." + type, type)))) << type;
    EXPECT_GT(offered.size(), 10U);

    frame.grdRefs.SetCol(0);
    // Row 0 of the grid is the heading, so row 2 is the second reference, the one without a type.
    frame.grdRefs.SetRow(2);
    EXPECT_TRUE(frame.cmbRefType.Visible());
    // The blank type stays blank on screen; "other" is put in only when the references are read.
    // Moving through the cells must neither write it into the grid nor report a change.
    EXPECT_EQ(frame.cmbRefType.Text(), "");
    frame.grdRefs.SetCol(1);
    EXPECT_FALSE(frame.cmbRefType.Visible());
    EXPECT_EQ(frame.grdRefs.Cell(0, 2), "");
    EXPECT_EQ(changes, 0);
}

TEST_F(SbomUi, TheReferenceFrameGivesBackEveryTypeAsItWasStored)
{
    // "Chat" reads like the caption of "chat", "VCS" is "vcs" in another case: neither is a type of CycloneDX.
    const std::vector<TSBOMExternalRef> refs = {{"vcs", "https://a"}, {"website", "https://b"}, {"Chat", "https://c"},
                                                {"VCS", "https://d"}, {"gadget", "https://e"},  {"other", "https://f"},
                                                {"bom", "https://g"}};
    TfrmSBOMExternalRefsFrame frame(nullptr);
    frame.SetRefs(refs);
    // A known type is shown by its caption and an unknown one as it is written. The frame
    // therefore cannot go by the shown text alone: "Chat" must come back as "Chat" and not as
    // "chat".
    EXPECT_EQ(frame.grdRefs.Cell(0, 1), ShownText("Sbom.RefType.vcs", "vcs"));
    EXPECT_EQ(frame.grdRefs.Cell(0, 3), "Chat");
    EXPECT_EQ(frame.GetRefs(), refs);
}

} // namespace
} // namespace Kelm::Testing
