// The Project Info window of the built plug-in beside the example's test project: what it shows of a build, how it
// follows the IDE and the disk, and what its menus do with the clicked row.
#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"
#include "platform/ide/Services.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Json.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Hints.h"
#include "platform/ui/Input.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/plugin/tests/Looks.h"
#include "sbom/plugin/tests/PluginFixture.h"
#include "sbom/plugin/tests/RecordingOpener.h"
#include "tests/support/ShownText.h"
#include "workbench/editor/Editors.h"
#include "workbench/testing/MainMenu.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Kelm::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using namespace std::chrono_literals;

// Returns the path it was given, so a file can be written and its name kept in one expression.
std::string Put(const std::string& APath, std::string_view ABytes)
{
    WriteBytes(APath, ABytes);
    return APath;
}

// Builds the content of a data file as the window reads it. The lists are passed through
// unchecked, so tests can hand in incomplete or malformed entries. An empty ASbomFile stands for a
// build without an SBOM, for which the window offers nothing to open.
TJson DataOf(TJson APackages, TJson AModules, TJson ADlls, bool AEnabled = true, const std::string& ASbomFile = "")
{
    return TJson::Object({{"version", 1},
                          {"timestamp", "2026-12-29T05:00:00Z"},
                          {"sbomEnabled", AEnabled},
                          {"outputFile", "/build/InvoiceTests"},
                          {"sbomFile", ASbomFile},
                          {"metadata", TJson::Object({{"projectName", "InvoiceTests"},
                                                      {"projectVersion", "1.2.0"},
                                                      {"companyName", "Kelm"},
                                                      {"copyright", "(c) Kelm"}})},
                          {"packages", std::move(APackages)},
                          {"modules", std::move(AModules)},
                          {"dlls", std::move(ADlls)}});
}

// The status decides the row's picture and menu: 0 is shown as missed, 1 as OK and 2 as a link to
// a virtual SBOM. Package type 0 is an ordinary package; tests replace it with 1 for the project's
// own row, and add fields such as the license themselves.
TJson Package(const std::string& AName, int AStatus, const std::string& APurl, const std::string& ABasePath = "")
{
    return TJson::Object({{"basePath", ABasePath},
                          {"packageType", 0},
                          {"sbomStatus", AStatus},
                          {"packageName", AName},
                          {"version", "1.0"},
                          {"kind", "misc"},
                          {"purl", APurl}});
}

class ProjectInfo : public SbomPlugin
{
protected:
    // Options and build target are set before the window exists, so it finds them when it first
    // opens.
    ProjectInfo()
    {
        Enable();
        FIde.SelectBuild("Release", "Linux64");
    }

    // Opens the window on the first call and finds the open one on later calls, so tests need no
    // separate step for it. Even a mere look at the header can therefore open the window.
    TComponent& Window()
    {
        if (!FindComponentBelow())
            ClickMenuEntryNamed("ProjectInfo");
        EXPECT_TRUE(PumpUntil([&] { return FindComponentBelow() != nullptr; }));
        return *FindComponentBelow();
    }

    // Looks the control up by name on each call. The reference belongs to the window and is good
    // only while that stays open.
    template <class T>
    T& Part(std::string_view AName)
    {
        return Named<T>(Window(), AName);
    }

    std::string Header() { return Part<TLabel>("lblProjectName").Caption(); }
    /// The header over the data of a build of the project, as the run's language words it.
    static std::string HeaderOf(int APackages, int AUnits, int ADlls)
    {
        // Each count chooses its own singular or plural before the parts are joined: 1, 3 and 2
        // give "Project: InvoiceTests (1 Package, 3 Units, 2 DLLs)" in English.
        return ShownFormat("ProjectInfo.Header", "Project: %s (%s, %s, %s)", "InvoiceTests",
                           ShownFormatCount("ProjectInfo.Packages", APackages, "%d Package", "%d Packages", APackages),
                           ShownFormatCount("ProjectInfo.Units", AUnits, "%d Unit", "%d Units", AUnits),
                           ShownFormatCount("ProjectInfo.Dlls", ADlls, "%d DLL", "%d DLLs", ADlls));
    }
    static std::string NoProject() { return ShownText("ProjectInfo.NoProject", "No project compiled"); }
    static std::string Unresolved(int ACount)
    {
        // The count is passed twice, once to choose between the two wordings and once to fill the
        // %d.
        return ShownFormatCount("ProjectInfo.WarnUnresolvedUnits", ACount,
                                "%d unit without source or DCU file in the search path - the SBOM lists it by name "
                                "only (Modules tab).",
                                "%d units without source or DCU file in the search path - the SBOM lists them by "
                                "name only (Modules tab).",
                                ACount);
    }
    static std::string NotBuilt()
    {
        return ShownText("ProjectInfo.WarnNotBuilt",
                         "SBOM generation is enabled - compile the project to generate SBOM data.");
    }
    /// Empty while the strip is hidden.
    std::string Warning() { return Part<TPanel>("pnlWarning").Visible() ? Part<TLabel>("lblWarning").Caption() : ""; }

    /// The poll runs every 500 ms and a change on disk waits 100 ms for the next one.
    bool Shows(const std::string& AHeader)
    {
        // Keeps the message loop running while it waits, as the window's timers need it. The whole
        // header is compared, so tests choose counts that tell the old data from the new.
        return PumpUntil([&] { return Header() == AHeader; });
    }

    std::string DataFile(const std::string& AConfiguration = "Release") const
    {
        return FExample.Path("InvoiceTests/Linux64/" + AConfiguration + "/InvoiceTests.sbomdata");
    }

    /// As the engine writes it: into a temporary file that is renamed onto the data file.
    void WriteData(const TJson& AData) const
    {
        // Before the first build the output folder does not exist yet, and the temporary file
        // needs it.
        ForceDirectories(ExtractFileDir(DataFile()));
        Sbom::WriteJsonFileAtomic(DataFile(), AData);
    }

    // Reads the rows in the order shown, so a test can check the sorting as well as the content.
    std::vector<std::string> Column(TListView& AList, int AColumn)
    {
        std::vector<std::string> cells;
        for (int row = 0; row < AList.Count(); ++row)
            cells.push_back(AList.Item(row).Cell(AColumn));
        return cells;
    }

    bool IsOpen(const std::string& APath) const
    {
        return IdeService<IOTAModuleServices>()->FindModule(APath) != nullptr;
    }

private:
    // Searches below the main form and gives null while the window has not been opened.
    TComponent* FindComponentBelow() const
    {
        return FindNamedComponent(*Application().MainForm(), "frmEditorDPKFrame");
    }
};

// Takes a real build through the whole window. The expected counts come from the data file that
// the build has written, not from fixed numbers, so the test does not depend on how many units the
// compiler brings along.
TEST_F(ProjectInfo, ShowsTheReleaseBuildFollowsTheConfigurationAndOpensItsSbomInTheEditorView)
{
    ASSERT_TRUE(Build()) << Log();
    // The window takes up the new data some time after the build has returned, so the header is
    // waited for before anything else is read.
    ASSERT_TRUE(PumpUntil([&] { return Header() != NoProject(); })) << Header();
    const auto data = TJson::Parse(ReadFileBytes(DataFile()));
    const auto count = [&](const char* AList) { return static_cast<int>(data[AList].Count()); };
    EXPECT_EQ(Header(), HeaderOf(count("packages"), count("modules"), count("dlls")));
    auto& packages = Part<TListView>("lvPackages");
    EXPECT_THAT(Column(packages, 1), ::testing::Contains("TinyMoney"));
    EXPECT_THAT(Column(packages, 6), ::testing::Contains("pkg:generic/TinyMoney@1.2.0"));
    auto& pages = Part<TPageControl>("pgcMain");
    auto& modules = Part<TListView>("lvModules");
    EXPECT_EQ(modules.Count(), 0) << "a list gets its rows when its tab shows";
    pages.Choose(1);
    EXPECT_THAT(Column(modules, 1), ::testing::Contains("InvoiceTests"));
    pages.Choose(2);
    EXPECT_EQ(Part<TListView>("lvDLLs").Count(), count("dlls"));
    pages.Choose(3);
    EXPECT_EQ(Part<TLabel>("lblSBOMFile").Caption(), Sbom());
    EXPECT_EQ(Part<TLabel>("lblTimestamp").Caption(), data["timestamp"].AsString());
    pages.Choose(0);
    FIde.Screenshot("project-info-build");
    const auto warning = Warning();
    // Counts the modules marked as not found, which is the number that the warning has to name.
    const auto unresolved = static_cast<int>(std::ranges::count_if(
        data["modules"].Items(), [](const TJson& AModule) { return !AModule["found"].AsBool(); }));
    EXPECT_EQ(warning, Unresolved(unresolved)) << "the compiler's own units";

    // Debug is not in the SBOM list and has no data, so the header goes back to its empty text and
    // the warning names both configurations.
    FIde.SelectBuild("Debug", "Linux64");
    ASSERT_TRUE(Shows(NoProject()));
    EXPECT_EQ(Warning(), ShownFormat("ProjectInfo.WarnOtherConfig",
                                     "No SBOM for configuration \"%s\" - SBOM generation is enabled for %s only. "
                                     "Change it in Kelm → SBOM → Project Settings.",
                                     "Debug", "Release"));
    FIde.SelectBuild("Release", "Linux64");
    ASSERT_TRUE(PumpUntil([&] { return Header() != NoProject(); }));
    // Coming back to Release must bring back the same warning, not the one shown for Debug.
    EXPECT_EQ(Warning(), warning);

    auto& open = Part<TButton>("btnOpenSBOM");
    ASSERT_TRUE(open.Enabled());
    open.Click();
    ASSERT_TRUE(IsOpen(Sbom()));
    auto* page = FIde.Feature<Workbench::TEditors>().CurrentPage();
    ASSERT_NE(page, nullptr);
    // Opening from this window must lead to the SBOM view and not to the JSON source.
    EXPECT_EQ(Named<TTabSet>(*page, "ViewTabs").TabIndex(), 1) << "the SBOM Editor tab is in front";
    EXPECT_EQ(Named<TEdit>(NamedComponent(*page, "frmFileEditorFrame"), "edtName").Text(), "InvoiceTests");
}

// A screen of 1024 x 768 at 150 % leaves 683 x 512. The Info tab's facts scroll, so that the pane needs no more height
// than its lists do and the main window no more than the screen.
TEST_F(ProjectInfo, FitsAMainWindowAsSmallAsAScreenAtALargeTextScale)
{
    auto& frame = Window();
    auto& main = *Application().MainForm();
    // A form whose contents need more room may end up larger than the size it is given, so width
    // and height are read back after the layout has run.
    main.SetBounds(0, 0, 683, 512);
    Pump();
    EXPECT_LE(main.Width(), 683);
    EXPECT_LE(main.Height(), 512);
    auto& pages = Named<TPageControl>(frame, "pgcMain");
    // The last page is the Info tab, whose facts scroll.
    pages.Choose(pages.PageCount() - 1);
    Pump();
    SaveScreenshot(dynamic_cast<TControl&>(frame), "project-info-small-screen");
}

// Runs through the life of a data file: cut off, complete, cut off again, written with SBOM
// generation disabled, deleted, and gone together with its folder. After each step the header and
// the warning must tell the new state without anyone touching the window.
TEST_F(ProjectInfo, ReloadsWhatIsRenamedOntoTheDataFileAndSaysWhyItShowsNothing)
{
    EXPECT_EQ(Header(), NoProject());
    EXPECT_EQ(Warning(), NotBuilt());

    // The first build makes the output folder; the window watches it from then on.
    ForceDirectories(ExtractFileDir(DataFile()));
    // JSON that breaks off in the middle. It must not keep the window from loading the complete
    // file that follows.
    Sbom::WriteFileAtomic(DataFile(), "{\"packages\": [");
    // B and C have no "found" at all, which counts as not found. With A found, two of the three
    // modules are unresolved, and the warning below expects Unresolved(2).
    const auto modules = TJson::Array({TJson::Object({{"moduleName", "A"}, {"found", true}}),
                                       TJson::Object({{"moduleName", "B"}}), TJson::Object({{"moduleName", "C"}})});
    WriteData(DataOf(TJson::Array({Package("Lib", 0, "pkg:generic/Lib@1.0")}), modules, TJson::Array()));
    ASSERT_TRUE(Shows(HeaderOf(1, 3, 0)));
    EXPECT_EQ(Warning(), Unresolved(2));
    EXPECT_EQ(Part<TLabel>("lblCompany").Caption(), "Kelm");
    EXPECT_FALSE(Part<TButton>("btnOpenSBOM").Enabled()) << "the data names no SBOM file";

    // Data that cannot be read must clear the window; the counts of the last good file may not
    // stay.
    Sbom::WriteFileAtomic(DataFile(), "{\"packages\": [");
    ASSERT_TRUE(Shows(NoProject())) << "a file caught while it is written";
    // The package is still in the data, but "sbomEnabled" is false, so the list must stay empty
    // and the header says why.
    WriteData(DataOf(TJson::Array({Package("Lib", 0, "")}), modules, TJson::Array(), false));
    ASSERT_TRUE(
        Shows(ShownFormat("ProjectInfo.HeaderDisabled", "Project: %s (SBOM generation disabled)", "InvoiceTests")));
    EXPECT_EQ(Part<TListView>("lvPackages").Count(), 0);
    // The project's option is still on, although the data comes from a build without it. The
    // advice is therefore to compile.
    EXPECT_EQ(Warning(), NotBuilt());

    // Only the option in the open project changes, with no file written, so the window has to
    // notice it by its regular poll.
    Options()->SetOptionValue("SBOM_Enabled", "false");
    ASSERT_TRUE(PumpUntil([&] {
        return Warning() == ShownText("TfrmEditorDPKFrame.lblWarning", "SBOM generation is disabled for this project. "
                                                                       "Enable it in Kelm → SBOM → Project Settings.");
    }));
    // Enable() writes "True", this line "true"; both must count as on.
    Options()->SetOptionValue("SBOM_Enabled", "true");
    ASSERT_TRUE(PumpUntil([&] { return Warning() == NotBuilt(); })) << "any letter case switches it on";

    std::remove(DataFile().c_str());
    ASSERT_TRUE(Shows(NoProject()));

    // A clean build may take the whole output folder away and make it again.
    std::filesystem::remove_all(ExtractFileDir(DataFile()));
    // Gives the window the chance to notice that the folder is gone before it is made again.
    Pump();
    WriteData(DataOf(TJson::Array(), modules, TJson::Array()));
    ASSERT_TRUE(Shows(HeaderOf(0, 3, 0)));
    // The first write after the folder is back could be picked up by a single reload. A second one
    // with other counts shows that the new folder is being followed.
    WriteData(DataOf(TJson::Array(), TJson::Array(), TJson::Array()));
    ASSERT_TRUE(Shows(HeaderOf(0, 0, 0))) << "the new folder is watched";
}

// A project can send its output elsewhere while the window is open. The window goes by the project
// as saved and has to switch to the data file in the new folder.
TEST_F(ProjectInfo, FollowsTheOutputFolderWhenTheProjectIsSavedAndKeepsItsDataWhenTheProjectCloses)
{
    WriteData(DataOf(TJson::Array(), TJson::Array(), TJson::Array()));
    ASSERT_TRUE(Shows(HeaderOf(0, 0, 0)));
    // Holds one unit where the old data holds none, so the header (0, 1, 0) can only come from the
    // new place.
    auto moved =
        DataOf(TJson::Array(), TJson::Array({TJson::Object({{"moduleName", "A"}, {"found", true}})}), TJson::Array());
    WriteBytes(FExample.Path("InvoiceTests/out/InvoiceTests.sbomdata"), Sbom::FormatJson(moved));
    // The Windows-style relative path counts from the project's folder, so the data is expected in
    // InvoiceTests/out, where it was put above.
    Options()->SetOptionValue("DCC_ExeOutput", ".\\out");
    // The second argument forces the save, the first keeps the file's name.
    ASSERT_TRUE(Project()->Save(false, true));
    ASSERT_TRUE(Shows(HeaderOf(0, 1, 0))) << "the saved project file moved it";

    ASSERT_TRUE(FIde.Execute("FileCloseAllCommand"));
    Pump();
    // With no project left, the last data stays on show instead of being cleared.
    EXPECT_EQ(Header(), HeaderOf(0, 1, 0));
}

TEST_F(ProjectInfo, ClearsWhatItShowsForAProjectWithoutFile)
{
    WriteData(DataOf(TJson::Array(), TJson::Array(), TJson::Array()));
    ASSERT_TRUE(Shows(HeaderOf(0, 0, 0)));
    // The project stays open while its file disappears from the disk. The data file of the Release
    // build is still there.
    std::remove(FExample.SecondProject().c_str());
    FIde.SelectBuild("Debug", "Linux64");
    ASSERT_TRUE(Shows(NoProject()));
    FIde.SelectBuild("Release", "Linux64");
    Pump();
    // Here the wait is meant to run out. One second covers about two rounds of the 500 ms poll,
    // enough for the window to load the Release data if it still did so.
    EXPECT_FALSE(PumpUntil([&] { return Header() != NoProject(); }, 1s)) << "nothing is read for it";
}

// The reason for a failure belongs to the build target it happened in. It shows for
// Release/Linux64 and must give way when another configuration is chosen.
TEST_F(ProjectInfo, NamesTheLastFailedGenerationOfThisBuildOnly)
{
    // Deletes the MAP file after the build, which makes the generation fail while the build
    // succeeds. The star stands outside the quotes so that the shell expands it.
    Options()->SetOptionValue("PostBuildEvent",
                              "rm -f \"" + FExample.Path("InvoiceTests/Linux64/Release") + "\"/*.map");
    // Must be ready before the build, to answer Yes to the dialog that comes up during it.
    const TModalAnswer trust(mrYes);
    ASSERT_TRUE(Build()) << Log();
    const auto failed = ShownFormat("ProjectInfo.WarnGenerationFailed",
                                    "The last SBOM generation failed - %s. Details in the Kelm log.",
                                    ShownFormat("Log.FailureNoMap", "no MAP file for %s/%s", "Release", "Linux64"));
    ASSERT_TRUE(PumpUntil([&] { return Warning() == failed; })) << Warning();
    // Debug joins the list as well. Otherwise the window would show the warning about an unlisted
    // configuration, and the test could not tell whether the old failure had been dropped.
    Enable("Release;Debug");
    FIde.SelectBuild("Debug", "Linux64");
    ASSERT_TRUE(PumpUntil([&] { return Warning() == NotBuilt(); }))
        << "the failure of another configuration does not show: " << Warning();
}

TEST_F(ProjectInfo, APointerOverACutLicenseCellSeesTheWholeLicense)
{
    // Long enough to be cut in the license column, with brackets and hyphens that test the
    // conversion to Markdown.
    const std::string license = "(MIT OR Apache-2.0) AND BSD-3-Clause WITH LLVM-exception";
    auto package = Package("Licensed", 1, "pkg:generic/Licensed@1.0");
    package.Add("license", license);
    WriteData(DataOf(TJson::Array({package}), TJson::Array(), TJson::Array()));
    ASSERT_TRUE(Shows(HeaderOf(1, 0, 0)));
    auto& list = Part<TListView>("lvPackages");
    // Column 4 holds the license.
    const auto cell = list.Item(0).CellRect(4);
    // The pointer enters near the left edge and then moves to the middle, so the list sees a
    // movement inside the cell and not just one position.
    HoverOver(list, {cell.Left + 5, cell.CenterPoint().Y});
    HoverOver(list, cell.CenterPoint());
    // The frame's hint is the plug-in's own; what it shows is one of its windows.
    auto* hint = list.CustomHint();
    ASSERT_TRUE(hint);
    // Looks through the windows that belong to the hint for one that is showing and gives its
    // text, or an empty string while there is none.
    const auto shown = [&] {
        for (auto* part : hint->Components())
            if (auto* window = dynamic_cast<TCustomHintWindow*>(part); window && window->Showing())
                return hint->HintText(*window);
        return std::string();
    };
    ASSERT_TRUE(PumpUntil([&] { return !shown().empty(); }, 5s));
    // The tip holds Markdown, so the license is converted in the same way before it is searched
    // for. Trimming removes space at its ends that would not match in the middle of the longer
    // tip.
    EXPECT_THAT(shown(), HasSubstr(Trim(MarkdownOfPlainText(license)))) << "the package's tip tells it";
}

// Feeds the three lists with complete, sparse and malformed entries. Each must get a row, and
// missing details must leave out a line or a picture rather than the whole entry.
TEST_F(ProjectInfo, RowsShowTheirKindAndAPackageTellsAllItKnowsInItsTooltip)
{
    auto project = Package("InvoiceTests", 0, "pkg:generic/InvoiceTests@1.0");
    // Type 1 marks the project's own row. Its picture follows from that, not from its status 0,
    // which would give the one for missed.
    project.Replace("packageType", 1);
    auto full = Package("Full", 1, "pkg:generic/Full@2.0", "/lib/full");
    full.Add("license", "MIT");
    full.Add("externalRefs", TJson::Array({TJson::Object({{"type", "website"}, {"url", "https://full.example"}})}));
    // Five entries, of which one has nothing but a name and one is a plain string. Both still
    // count in the header, as HeaderOf(5, 2, 4) expects.
    const auto packages = TJson::Array(
        {project, full, Package("Virtual", 2, ""), TJson::Object({{"packageName", "Bare"}}), "not an object"});
    const auto modules =
        TJson::Array({TJson::Object({{"moduleName", "Found"}, {"found", true}, {"filePath", "/src/Found.pas"}}),
                      TJson::Object({{"moduleName", "Missed"}, {"found", false}})});
    // The four cases are a known path, no path, an external module without a path, and a category
    // number outside the known names.
    const auto dlls = TJson::Array({TJson::Object({{"dllName", "a.so"}, {"category", 0}, {"filePath", "/lib/a.so"}}),
                                    TJson::Object({{"dllName", "b.so"}, {"category", 0}}),
                                    TJson::Object({{"dllName", "c.so"}, {"category", 5}, {"delayed", true}}),
                                    TJson::Object({{"dllName", "d.so"}, {"category", 9}, {"filePath", "/d.so"}})});
    WriteData(DataOf(packages, modules, dlls));
    ASSERT_TRUE(Shows(HeaderOf(5, 2, 4)));

    auto& list = Part<TListView>("lvPackages");
    std::vector<int> icons;
    for (int row = 0; row < list.Count(); ++row)
        icons.push_back(list.Item(row).ImageIndex());
    // project, OK, link, missed; a row that is no object stays blank
    EXPECT_THAT(icons, ElementsAre(8, 1, 4, 2, -1));
    std::string tip;
    // Calls the list's handler directly, without a pointer or a delay. "Bare" has only a name, so
    // its tip ends after the type label and has no empty lines for version, license or path.
    list.OnInfoTip(list.Item(3), tip);
    const auto type = ShownText("ProjectInfo.TipType", "Type:");
    EXPECT_EQ(tip, MarkdownOfPlainText("Bare\n" + type));
    list.OnInfoTip(list.Item(1), tip);
    // A full entry shows the order: name, version, type, license and PURL, then the references and
    // the path, each set off by a blank line.
    EXPECT_EQ(tip, MarkdownOfPlainText(
                       "Full\nVersion: 1.0\n" + type + " " + ShownText("ProjectInfo.Kind.misc", "misc") + "\n" +
                       ShownText("ProjectInfo.TipLicense", "License:") + " MIT\nPURL: pkg:generic/Full@2.0\n\n" +
                       ShownText("ProjectInfo.TipExternalReferences", "External References:") + "\n  " +
                       ShownText("Sbom.RefType.website", "website") + ": https://full.example\n\n" +
                       ShownText("ProjectInfo.TipPath", "Path:") + " /lib/full"));

    auto& pages = Part<TPageControl>("pgcMain");
    pages.Choose(1);
    auto& units = Part<TListView>("lvModules");
    EXPECT_EQ(units.Item(0).ImageIndex(), 1);
    EXPECT_EQ(units.Item(1).ImageIndex(), 2);
    units.SetItemIndex(1);
    // Runs the menu's preparation for the selected row, which is where entries that do not apply
    // are hidden.
    Part<TPopupMenu>("pmModules").DoPopup();
    EXPECT_FALSE(Part<TMenuItem>("miModShowInExplorer").Visible()) << "a unit without a file";

    pages.Choose(2);
    auto& libraries = Part<TListView>("lvDLLs");
    std::vector<std::pair<int, std::string>> shown;
    for (int row = 0; row < libraries.Count(); ++row)
        shown.emplace_back(libraries.Item(row).ImageIndex(), libraries.Item(row).Cell(2));
    const auto unknown = ShownText("ProjectInfo.Category.Unknown", "Unknown");
    // a.so has a path and gets picture 0; b.so has the same category but no path and gets 2. For
    // c.so category 5 decides, giving 4 without a path. Category 9 of d.so has no name, so its
    // cell stays empty.
    EXPECT_THAT(shown, ElementsAre(std::pair{0, unknown}, std::pair{2, unknown},
                                   std::pair{4, ShownText("ProjectInfo.Category.ExternalModule", "ExternalModule")},
                                   std::pair{0, std::string()}));
    EXPECT_EQ(libraries.Item(2).Cell(3), ShownText("ProjectInfo.DelayedYes", "Yes"));
}

// The data comes in the order Zeta, Alpha, Beta, Gamma and is then sorted by purl, so a row's
// number no longer matches its place in the data. A menu that used the row number as an index
// would act on the wrong package.
TEST_F(ProjectInfo, MenusActOnTheClickedRowOfASortedListAndNeverReplaceAnSbom)
{
    // The folder gets two SBOMs, and this one, b, comes second by name. At the end it must still
    // be closed, as the menu opens a.
    const auto zeta = FFolder.Write("zeta/b.cdx.json", "{}");
    FFolder.Write("zeta/a.cdx.json", "{}");
    const auto beta = FFolder.Write("beta/beta.cdx.json", "{\"edited\": true}");
    const auto virtuals = Sbom::GetVirtualSBOMDir();
    // Comes first by name in the folder but describes another component. It would be opened if the
    // search took the first file.
    Put(CombinePath(virtuals, "aaa.cdx.json"), R"({"metadata": {"component": {"name": "Other"}}})");
    // The file name does not match the package name "Alpha"; only the purl inside ties the two
    // together.
    const auto alpha = Put(CombinePath(virtuals, "vendor-alpha.cdx.json"),
                           R"({"metadata": {"component": {"name": "Vendor Alpha", "version": "1.0",)"
                           R"( "purl": "pkg:generic/alpha@1.0"}}})");
    auto withRefs = Package("Zeta", 1, "pkg:generic/zeta@1", FFolder.Path("zeta"));
    // Two web addresses and two of other schemes. All four get a menu entry, but only the web
    // addresses may reach the opener.
    withRefs.Add("externalRefs",
                 TJson::Array({TJson::Object({{"type", "website"}, {"url", "https://zeta.example"}}),
                               TJson::Object({{"type", "other"}, {"url", "file:///etc/passwd"}}),
                               TJson::Object({{"type", "support"}, {"url", "https://zeta.example/?a=1&b=2"}}),
                               TJson::Object({{"type", "other"}, {"url", "javascript:alert(1)"}})}));
    WriteData(DataOf(TJson::Array({withRefs, Package("Alpha", 2, "pkg:generic/alpha@1.0"),
                                   Package("Beta", 0, "pkg:generic/beta@1", FFolder.Path("beta")),
                                   Package("Gamma", 2, "pkg:generic/gamma@1")}),
                     TJson::Array(), TJson::Array()));
    ASSERT_TRUE(Shows(HeaderOf(4, 0, 0)));
    auto& list = Part<TListView>("lvPackages");
    // Column 6 is the purl, and the click on its header sorts the list by it.
    list.OnColumnClick(list.Columns()[6]);
    ASSERT_THAT(Column(list, 1), ElementsAre("Alpha", "Beta", "Gamma", "Zeta")) << "sorted by purl";

    // A real click selects the row and opens the menu, which sets its entries for that row. The
    // menu is then closed, and the tests click its entries directly.
    const auto rightClick = [&](int ARow) {
        SendMouseClick(list, list.Item(ARow).DisplayRect().CenterPoint(), mbRight);
        auto& menu = Part<TPopupMenu>("pmPackages");
        EXPECT_TRUE(PumpUntil([&] { return menu.IsOpen(); }));
        menu.CloseMenu();
    };
    rightClick(0);
    EXPECT_TRUE(Part<TMenuItem>("miViewSBOM").Visible());
    EXPECT_FALSE(Part<TMenuItem>("miCreateSBOM").Visible());
    Part<TMenuItem>("miViewSBOM").Click();
    EXPECT_TRUE(IsOpen(alpha)) << "found by its purl, not the folder's first file";

    // Gamma counts as virtual, but no file has its purl. The menu must say so in the log.
    rightClick(2);
    Part<TMenuItem>("miViewSBOM").Click();
    EXPECT_THAT(FIde.MessageLines("Kelm"),
                ::testing::Contains(HasSubstr(ShownText("Log.NoVirtualSbom", "No virtual SBOM file found"))));

    // Beta has status 0, so the menu offers to create an SBOM although its folder already holds
    // one.
    rightClick(1);
    EXPECT_TRUE(Part<TMenuItem>("miCreateSBOM").Visible());
    Part<TMenuItem>("miCreateSBOM").Click();
    EXPECT_TRUE(IsOpen(beta));
    EXPECT_EQ(ReadFileBytes(beta), "{\"edited\": true}") << "an existing SBOM is opened, not replaced";

    rightClick(3);
    Part<TMenuItem>("miViewSBOM").Click();
    EXPECT_TRUE(IsOpen(FFolder.Path("zeta/a.cdx.json")));
    auto& refs = Part<TMenuItem>("miExtRefs");
    ASSERT_EQ(refs.Count(), 4);
    EXPECT_EQ(refs.Item(0).Hint(), "https://zeta.example");
    // The address contains an ampersand, which a menu caption would take for a hotkey mark. With
    // the marks stripped, the text must show the address whole.
    EXPECT_EQ(StripHotkey(refs.Item(2).Caption()),
              ShownText("Sbom.RefType.support", "support") + ": https://zeta.example/?a=1&b=2");
    // Has to be in place before the clicks, so that they are recorded.
    const TRecordingOpener opener;
    for (int index = 0; index < refs.Count(); ++index)
        refs.Item(index).Click();
    EXPECT_THAT(opener.Seen(2),
                ::testing::UnorderedElementsAre("https://zeta.example", "https://zeta.example/?a=1&b=2"));
    EXPECT_FALSE(IsOpen(zeta));
}

// "Lib" already has a file in the virtual folder under the name a new one would get, while "Fresh"
// has none. The same menu entry opens the first as it is and writes the second.
TEST_F(ProjectInfo, ACreatedVirtualPackageSbomKeepsAnExistingFile)
{
    const auto virtuals = Sbom::GetVirtualSBOMDir();
    const auto kept = Put(CombinePath(virtuals, "Lib.cdx.json"), "{\"kept\": 1}");
    const auto lib = FFolder.Path("Lib");
    FFolder.Write("Lib/packageinfo.json", R"({"id": "Lib", "version": "1.0"})");
    const auto fresh = FFolder.Path("Fresh");
    FFolder.Write("Fresh/packageinfo.json", R"({"id": "Fresh", "version": "2.0"})");
    WriteData(DataOf(TJson::Array({Package("Lib", 0, "", lib), Package("Fresh", 0, "", fresh)}), TJson::Array(),
                     TJson::Array()));
    ASSERT_TRUE(Shows(HeaderOf(2, 0, 0)));
    auto& list = Part<TListView>("lvPackages");
    for (int row = 0; row < 2; ++row) {
        // The menu works on the selected row, so the row is chosen before the menu is prepared and
        // its entry clicked.
        list.SetItemIndex(row);
        Part<TPopupMenu>("pmPackages").DoPopup();
        Part<TMenuItem>("miCreateVirtualSBOM").Click();
    }
    EXPECT_EQ(ReadFileBytes(kept), "{\"kept\": 1}");
    EXPECT_TRUE(IsOpen(kept));
    const auto written = CombinePath(virtuals, "Fresh.cdx.json");
    ASSERT_TRUE(FileExists(written));
    // The data file says version 1.0 for both packages, so "2.0" can only come from
    // packageinfo.json.
    EXPECT_EQ(TJson::Parse(ReadFileBytes(written))["metadata"]["component"]["version"], "2.0");
    EXPECT_TRUE(IsOpen(written));
}

// A name of its own for this suite, so it can be instantiated and its tests named apart from other
// looks.
class ProjectInfoLook : public SbomLook
{};

/// The window with a problem to show and the Info tab, for the eye; SaveScreenshot checks that they draw.
TEST_P(ProjectInfoLook, TheWindowDraws)
{
    FIde.Open(FExample.SecondProject());
    const auto project = IdeService<IOTAModuleServices>()->GetActiveProject();
    project->GetProjectOptions()->SetOptionValue("SBOM_Enabled", "True");
    // No build target is selected in this test, so the data goes to the Debug folder of the
    // project as it is opened.
    const auto data = FExample.Path("InvoiceTests/Linux64/Debug/InvoiceTests.sbomdata");
    ForceDirectories(ExtractFileDir(data));
    auto package = Package("TinyMoney", 0, "pkg:generic/TinyMoney@1.2.0", FExample.Path("vendor/TinyMoney"));
    package.Replace("license", "MIT");
    // A name with a relative path in it, long enough to show whether the name column is wide
    // enough.
    const std::string widget = "Widget (../../libs/Widget/Source)";
    auto own = Package("InvoiceTests", 0, "pkg:generic/InvoiceTests@1.0");
    own.Replace("packageType", 1);
    // TinyMoney has no "found" entry, which makes it unresolved and gives the window a problem to
    // show.
    Sbom::WriteJsonFileAtomic(
        data,
        DataOf(
            TJson::Array({own, package, Package("InvoiceModel", 1, "pkg:generic/InvoiceModel@1.0"),
                          Package(widget, 0, "pkg:generic/Widget@3.1")}),
            TJson::Array(
                {TJson::Object({{"moduleName", "TinyMoney"}, {"packageName", "TinyMoney"}}),
                 TJson::Object({{"moduleName", "InvoiceModel"}, {"found", true}}),
                 TJson::Object({{"moduleName", "Widget.Controls.Buttons"}, {"packageName", widget}, {"found", true}})}),
            TJson::Array({TJson::Object({{"dllName", "libc.so.6"}, {"category", 6}, {"delayed", true}})}), true,
            FExample.Path("InvoiceTests/Linux64/Debug/InvoiceTests.cdx.json")));
    ClickMenuEntryNamed("ProjectInfo");
    ASSERT_TRUE(PumpUntil([&] { return FindNamedComponent(*Application().MainForm(), "frmEditorDPKFrame"); }));
    auto& frame = NamedComponent(*Application().MainForm(), "frmEditorDPKFrame");
    // The rows arrive after the window has opened. Four are expected, one for each package in the
    // data.
    ASSERT_TRUE(PumpUntil([&] { return Named<TListView>(frame, "lvPackages").Count() == 4; }));
    // The project's own row selected, whose picture must stand out from the selection too.
    auto& packages = Named<TListView>(frame, "lvPackages");
    packages.SetItemIndex(0);
    packages.SetFocus();
    auto& pages = Named<TPageControl>(frame, "pgcMain");
    // A package's and a unit's name, a package's kind and a DLL's category show whole in their columns.
    const std::tuple<const char*, int, int> names[] = {
        {"lvPackages", 3, 1}, {"lvPackages", 1, 3}, {"lvModules", 2, 1}, {"lvModules", 2, 2}, {"lvDLLs", 0, 2}};
    for (int page = 0; page < pages.PageCount(); ++page) {
        // A list gets its rows when its tab shows, so each page is chosen and drawn before it is
        // measured.
        pages.Choose(page);
        Pump();
        for (const auto& [name, row, column] : names)
            if (auto& list = Named<TListView>(frame, name); list.Showing()) {
                // Measures the text in the list's own font, since the looks may differ in it. The
                // column must be wider than the text, not just equal. For the entry "lvPackages",
                // 3, 1 this is the long Widget name in the fourth row.
                TCanvas measure;
                measure.Font = list.Font();
                const auto& text = list.Item(row).Cell(column);
                EXPECT_GT(list.Item(row).CellRect(column).Width(), measure.TextWidth(text)) << text;
            }
        // Page name and suffix together keep the pictures of the pages and looks apart.
        FIde.Screenshot("project-info-" + pages.Page(page).Name() + GetParam().Suffix);
    }
    const bool german = GetParam().Language == Workbench::TLanguage::lgGerman;
    // Category 6 has a translated name, which shows that the list follows the language of the
    // look.
    EXPECT_EQ(Named<TListView>(frame, "lvDLLs").Item(0).Cell(2), german ? "Linux-System" : "LinuxSystem");
}

// The empty first argument leaves the test names without a prefix; LookName supplies the part that
// tells the looks apart.
INSTANTIATE_TEST_SUITE_P(, ProjectInfoLook, EveryLook(), LookName);

} // namespace
} // namespace Kelm::Testing
