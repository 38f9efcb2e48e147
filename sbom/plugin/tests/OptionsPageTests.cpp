// The SBOM options pages and the settings transfer in a running workbench with the built plug-in.
#include "host/tests/support/HostInstallation.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Services.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/testing/UiTest.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/plugin/tests/Looks.h"
#include "tests/support/ShownText.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

#include <cerrno>

namespace Kelm::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string DataFile(const std::string& AName)
{
    // The folder is asked for on each call, so the path follows the private user folders of the
    // running test.
    return CombinePath(Sbom::GetDataDir(), AName);
}

TJson Config()
{
    // Parsed from the disk each time, so a value kept from an earlier call stays as it was and can
    // serve as the baseline for a later one.
    return TJson::Parse(ReadBytes(DataFile("config.json")));
}

// Goes down one level per name and compares the texts exactly. The result is null as soon as a
// name is missing, and also for an empty path.
TTreeNode* NodeAt(TVirtualStringTree& ATree, const std::vector<std::string>& APath)
{
    TTreeNode* node = nullptr;
    for (const auto& name : APath) {
        // A null node means that no level has been entered yet, so the search starts at the tree's
        // first root and later at the first child of the node just found.
        node = node ? node->GetFirstChild() : ATree.GetFirst();
        while (node && node->Text() != name)
            node = node->GetNextSibling();
        if (!node)
            return nullptr;
    }
    return node;
}

// Direct children only, in the tree's order, so a comparison with the result checks the order too.
std::vector<std::string> ChildTexts(const TTreeNode& ANode)
{
    std::vector<std::string> texts;
    for (auto* child = ANode.GetFirstChild(); child; child = child->GetNextSibling())
        texts.push_back(child->Text());
    return texts;
}

/// Shows the page below Kelm > SBOM and returns its frame.
TComponent& Visit(TForm& ADialog, const std::vector<std::string>& APath, std::string_view AFrame)
{
    auto& tree = Named<TVirtualStringTree>(ADialog, "PageTree");
    std::vector<std::string> path{"Kelm", "SBOM"};
    path.insert(path.end(), APath.begin(), APath.end());
    auto* node = NodeAt(tree, path);
    // An ASSERT needs a function that returns nothing, and this one returns the frame, so the
    // check is an EXPECT that prints the path it looked for.
    EXPECT_NE(node, nullptr) << Join(path, " > ");
    tree.SetSelected(node);
    // The frame is looked up only after the messages of the new selection have been handled.
    Pump();
    return NamedComponent(ADialog, AFrame);
}

/// A page below Kelm: the key and the English form of its path, as the plug-in registers it, and its frame.
struct TPage
{
    std::string_view Key;
    // Dots part the levels. The first level is SBOM itself, which PathOf takes off again.
    std::string_view Path;
    std::string_view Frame;
};

constexpr TPage LicensesPage{"Options.PageLicenses", "SBOM.Licenses", "frmSbomLicensesFrame"};
constexpr TPage EcosystemsPage{"Options.PageEcosystems", "SBOM.Ecosystems", "frmSbomEcosystemsFrame"};
constexpr TPage ExtRefTypesPage{"Options.PageExtRefTypes", "SBOM.External Reference Types", "frmSbomExtRefTypesFrame"};
constexpr TPage LinuxLibrariesPage{"Options.PageLinuxLibraries", "SBOM.Linux System Libraries",
                                   "frmSbomLinuxLibrariesFrame"};
constexpr TPage ScannerPage{"Options.PageScanner", "SBOM.Scanner", "frmSbomScannerFrame"};
constexpr TPage DetectionPage{"Options.PagePackageDetection", "SBOM.Package Detection", "frmSbomDetectionFrame"};
constexpr TPage DefaultsPage{"Options.PageProjectDefaults", "SBOM.Project Defaults", "frmSbomDefaultsFrame"};
constexpr TPage SupplierPage{"Options.PageSupplierDefaults", "SBOM.Project Defaults.Supplier",
                             "frmSbomSupplierDefaultsFrame"};
constexpr TPage ManufacturerPage{"Options.PageManufacturerDefaults", "SBOM.Project Defaults.Manufacturer",
                                 "frmSbomManufacturerDefaultsFrame"};

/// The page's path below Kelm > SBOM, as the run's language words it.
std::vector<std::string> PathOf(const TPage& APage)
{
    // In English "SBOM.Project Defaults.Supplier" splits into three names, and without the first
    // one "Project Defaults" and "Supplier" remain. Visit puts "Kelm" and "SBOM" in front, so
    // leaving SBOM in would make it look for that level twice.
    auto path = Split(ShownText(APage.Key, APage.Path), '.');
    path.erase(path.begin());
    return path;
}

TComponent& Visit(TForm& ADialog, const TPage& APage)
{
    return Visit(ADialog, PathOf(APage), APage.Frame);
}

/// Counts the writes that replace config.json.
class TConfigWrites
{
public:
    // Declared before the hook, so it is ready when the hook starts counting and still there when
    // the hook is removed.
    int Count = 0;

private:
    // The hook holds the address of this object, which therefore has to stay where it was created
    // while writes are being counted.
    TScopedWriteHook FHook{[this](TWriteStep AStep, const std::string& APath) {
        // Of the steps of a write only the rename to the final name counts, so one save adds one.
        // The zero returned below lets the write go on; an error code in its place would make it
        // fail.
        if (AStep == TWriteStep::wsRename && APath == DataFile("config.json"))
            ++Count;
        return 0;
    }};
};

// Starts a workbench with the built plug-in for each test and gives the tests their ways into the
// options dialog and the transfer dialogs.
class SbomOptions : public TUiTest
{
protected:
    SbomOptions() { UsePrivateUserFolders(FFolder); }

    /// Runs the options dialog with AAnswer, which presses OK or Cancel itself.
    void Options(const std::function<void(TForm&)>& AAnswer)
    {
        // The answer has to be in place before the command runs, because the command returns only
        // after the modal dialog has closed.
        const TModalAnswer answer(AAnswer);
        FIde.Execute("ToolsOptionsCommand");
    }

    // Opens the dialog once and discards it. Tests call this before they read their baseline, so
    // whatever a first opening writes is not taken for an effect of the test.
    void OpenAndCancel()
    {
        Options([](TForm& ADialog) {
            Visit(ADialog, LicensesPage);
            Named<TButton>(ADialog, "CancelButton").Click();
        });
    }

    // Finds the item by its component name, which does not depend on the language, and throws if
    // there is none, so that the failure names the missing item.
    TMenuItem& MenuItem(const std::string& AName) const
    {
        auto* item = FindMenuItemNamed(IdeService<INTAServices>()->GetMainMenu()->Items(), AName);
        if (!item)
            throw std::runtime_error("no menu item " + AName);
        return *item;
    }

    /// Runs a transfer dialog of the menu with the path and the parts checked.
    void Transfer(const std::string& AMenu, const std::string& APath, const std::vector<int>& AUnchecked = {},
                  bool ABackup = false)
    {
        // AUnchecked holds indexes into the list of parts; the other parts stay as the dialog sets
        // them. The backup box is set on each run, so the dialog's own default for it plays no
        // role.
        const TModalAnswer answer([&](TForm& AForm) {
            Named<TEdit>(AForm, "edtPath").SetText(APath);
            for (const int part : AUnchecked)
                Named<TCheckListBox>(AForm, "clbParts").SetChecked(part, false);
            Named<TCheckBox>(AForm, "chkBackup").SetChecked(ABackup);
            Named<TButton>(AForm, "btnOK").Click();
        });
        MenuItem(AMenu).Click();
    }

    // The order matters: the workbench takes its package from FHost, which must exist first.
    // Destruction runs the other way, so the workbench is gone before the installation and the
    // scratch folder are.
    TScratchFolder FFolder;
    THostInstallation FHost{{"Kelm_SBOMPlugin"}};
    TTestWorkbench FIde{{.Package = FHost.Package()}};
};

// Nine pages are the seven directly below SBOM and the two below Project Defaults.
TEST_F(SbomOptions, TheTreeHoldsTheNinePagesAndOnlyVisitedPagesAreSaved)
{
    OpenAndCancel();
    const auto before = Config();
    // Created after the first opening, so only the writes of the dialog below are counted.
    const TConfigWrites writes;
    Options([](TForm& ADialog) {
        auto& tree = Named<TVirtualStringTree>(ADialog, "PageTree");
        const auto* sbom = NodeAt(tree, {"Kelm", "SBOM"});
        ASSERT_NE(sbom, nullptr);
        // The last part of a page's path is its own caption in the tree, in the language of the
        // run.
        const auto names = [](std::initializer_list<TPage> APages) {
            std::vector<std::string> texts;
            for (const auto& page : APages)
                texts.push_back(PathOf(page).back());
            return texts;
        };
        EXPECT_EQ(ChildTexts(*sbom), names({LicensesPage, EcosystemsPage, ExtRefTypesPage, LinuxLibrariesPage,
                                            ScannerPage, DetectionPage, DefaultsPage}));
        auto defaultsPath = PathOf(DefaultsPage);
        defaultsPath.insert(defaultsPath.begin(), {"Kelm", "SBOM"});
        EXPECT_EQ(ChildTexts(*NodeAt(tree, defaultsPath)), names({SupplierPage, ManufacturerPage}));
        auto& supplier = Visit(ADialog, SupplierPage);
        Named<TEdit>(supplier, "edtName").SetText("ACME Tools");
        auto& manufacturer = Visit(ADialog, ManufacturerPage);
        Named<TEdit>(manufacturer, "edtName").SetText("ACME Builds");
        auto& defaults = Visit(ADialog, DefaultsPage);
        Named<TComboBox>(defaults, "cmbLicense").SetText("Apache-2.0");
        Named<TEdit>(defaults, "edtSecurityEmail").SetText(" MAILTO:security@example.com");
        Named<TButton>(ADialog, "OKButton").Click();
    });
    // One write for each visited page: supplier, manufacturer and defaults. A higher count would
    // mean that pages which were not visited are saved as well.
    EXPECT_EQ(writes.Count, 3);
    const auto config = Config();
    EXPECT_EQ(config["projectDefaults"]["license"].AsString(), "Apache-2.0");
    EXPECT_EQ(config["projectDefaults"]["securityEmail"].AsString(), "security@example.com");
    EXPECT_EQ(config["projectDefaults"]["supplier"]["name"].AsString(), "ACME Tools");
    EXPECT_EQ(config["projectDefaults"]["manufacturer"]["name"].AsString(), "ACME Builds");
    // The licenses page was not visited in the second opening, so its list must be the one from
    // the baseline.
    EXPECT_EQ(config["licenses"], before["licenses"]);
}

TEST_F(SbomOptions, APageWithAProblemKeepsTheDialogOpenWithItsReasons)
{
    OpenAndCancel();
    const auto before = ReadBytes(DataFile("config.json"));
    const TMessageBoxes boxes;
    // The three answers serve one and the same dialog in the order of their declaration: each
    // refused OK leaves it open, and the next answer takes over.
    const TModalAnswer badContact([](TForm& ADialog) {
        auto& defaults = Visit(ADialog, DefaultsPage);
        Named<TEdit>(defaults, "edtSecurityEmail").SetText("a@b@example.com");
        Named<TEdit>(defaults, "edtSecurityUrl").SetText("ftp://example.com");
        // The hint is there as soon as the text has changed, before OK is pressed.
        EXPECT_EQ(Named<TLabel>(defaults, "lblSecurityUrlProblem").Caption(),
                  ShownText("Security.HintUrl", "Must start with https:// or http://"));
        Named<TButton>(ADialog, "OKButton").Click();
    });
    const TModalAnswer duplicate([](TForm& ADialog) {
        // The frame still exists from the first attempt, so it is fetched without a new visit.
        // Both contact fields are emptied so that the duplicate licenses are the only reason left
        // for a refusal.
        auto& defaults = NamedComponent(ADialog, "frmSbomDefaultsFrame");
        Named<TEdit>(defaults, "edtSecurityEmail").SetText("");
        Named<TEdit>(defaults, "edtSecurityUrl").SetText("");
        auto& grid = Named<TStringGrid>(Visit(ADialog, LicensesPage), "grdItems");
        // Entries are compared without outer blanks and without regard to case, so " MIT" and
        // "mit" are the same. The message names the entry as "MIT".
        grid.SetCell(0, 0, " MIT");
        grid.SetCell(0, 1, "mit");
        Named<TButton>(ADialog, "OKButton").Click();
    });
    // The dialog is still open after the second refusal and needs this last answer to end the
    // command.
    const TModalAnswer cancel(mrCancel);
    FIde.Execute("ToolsOptionsCommand");
    ASSERT_EQ(boxes.Shown.size(), 2U);
    // Both problems of the page come in one box, one per line, with the e-mail address first.
    EXPECT_THAT(Join(boxes.Shown[0], "\n"),
                HasSubstr(ShownText("Security.ProblemEmail",
                                    "The e-mail address of the security contact is not valid (expected name@domain).") +
                          "\r\n" +
                          ShownText("Security.ProblemUrl",
                                    "The web address of the security contact must start with https:// or http://.")));
    EXPECT_THAT(Join(boxes.Shown[1], "\n"),
                HasSubstr(ShownFormat("Options.Duplicate", "The entry \"%s\" appears more than once.", "MIT")));
    // A refused OK followed by Cancel must leave the file the same to the byte.
    EXPECT_EQ(ReadBytes(DataFile("config.json")), before);
}

/// The list names the types as the SBOM editor's drop-down that it fills does.
TEST_F(SbomOptions, TheReferenceTypesShowByTheirCaptionsAndAreStoredAsTypes)
{
    // The type serves as its own English form, and the key for the text is built from it.
    const auto caption = [](const std::string& AType) { return ShownText("Sbom.RefType." + AType, AType); };
    const auto rows = [](TStringGrid& AGrid) {
        std::vector<std::string> texts;
        for (int row = 0; row < AGrid.RowCount(); ++row)
            texts.push_back(AGrid.Cell(0, row));
        return texts;
    };
    const TMessageBoxes boxes;
    {
        // Rows 0 and 2 hold captions, row 0 with a blank in front and in lower case. Row 1 holds a
        // type of the user's own, and row 3 the bare type of row 2, which makes it the duplicate.
        const TModalAnswer duplicate([&](TForm& ADialog) {
            auto& grid = Named<TStringGrid>(Visit(ADialog, ExtRefTypesPage), "grdItems");
            EXPECT_EQ(grid.Cell(0, 0), caption("vcs"));
            // The first and the last row are enough to show that the list starts out filled and by
            // its captions.
            EXPECT_EQ(grid.Cell(0, grid.RowCount() - 1), caption("other"));
            grid.SetRowCount(4);
            const std::string typed[] = {" " + LowerCase(caption("issue-tracker")), "gadget", caption("website"),
                                         "website"};
            for (int row = 0; row < 4; ++row)
                grid.SetCell(0, row, typed[row]);
            Named<TButton>(ADialog, "OKButton").Click();
        });
        // Works on the same dialog after the refusal: the other three rows are still as typed, so
        // replacing row 3 is enough for OK to succeed.
        const TModalAnswer mended([&](TForm& ADialog) {
            Named<TStringGrid>(Visit(ADialog, ExtRefTypesPage), "grdItems").SetCell(0, 3, caption("chat"));
            Named<TButton>(ADialog, "OKButton").Click();
        });
        FIde.Execute("ToolsOptionsCommand");
    }
    ASSERT_EQ(boxes.Shown.size(), 1U) << "a caption and its type are one entry";
    // The message gives the caption, although the second of the two entries was typed as the type.
    EXPECT_THAT(
        Join(boxes.Shown[0], "\n"),
        HasSubstr(ShownFormat("Options.Duplicate", "The entry \"%s\" appears more than once.", caption("website"))));
    // Captions are turned back into types whatever their case or outer blanks, while "gadget",
    // which has no type to match, is stored as typed.
    EXPECT_EQ(Config()["extRefTypes"], TJson::Parse(R"(["issue-tracker", "gadget", "website", "chat"])"));
    Options([&](TForm& ADialog) {
        auto& grid = Named<TStringGrid>(Visit(ADialog, ExtRefTypesPage), "grdItems");
        // On the way back the stored types become captions again, and "gadget" stays itself.
        EXPECT_THAT(rows(grid), ElementsAre(caption("issue-tracker"), "gadget", caption("website"), caption("chat")));
        Named<TButton>(ADialog, "CancelButton").Click();
    });
}

/// The entry's error as the page words it, with the expression library's reason in the run's language.
TEST_F(SbomOptions, ASkipEntryThatIsNoRegularExpressionSaysWhyInTheWindowsLanguage)
{
    const struct
    {
        std::string Entry;
        // Counted from zero in the pattern behind "re:". "(Win" lacks its closing parenthesis at
        // its end, offset 4; in "Win)32" the stray parenthesis stands at offset 3; "[x" ends at
        // offset 2.
        int Offset;
        std::string Reason;
    } cases[] = {
        {"re:(Win", 4, ShownText("Regex.MissingParenthesis", "missing closing parenthesis")},
        {"re:Win)32", 3, ShownText("Regex.UnmatchedParenthesis", "unmatched closing parenthesis")},
        {"re:[x", 2, ShownText("Regex.MissingBracket", "missing terminating ] for character class")},
    };
    Options([&](TForm& ADialog) {
        auto& page = Visit(ADialog, DetectionPage);
        auto& grid = Named<TStringGrid>(page, "grdSkip");
        for (const auto& [entry, offset, reason] : cases) {
            grid.SetCell(0, 0, entry);
            // The edit event is raised by hand after the cell has been set, as typing would do it,
            // so that the page checks the entry.
            grid.OnSetEditText(0, 0, entry);
            // The text is built in layers: the reason goes into the sentence with the offset, and
            // that sentence into the page's own message about the entry.
            const auto error =
                ShownFormat("Regex.AtOffset", "Error in regular expression at offset %s: %s", offset, reason);
            EXPECT_EQ(Named<TLabel>(page, "lblSkipProblem").Caption(),
                      ShownFormat("Options.Detection.SkipInvalid", "The entry \"%s\" has no effect: %s", entry, error));
        }
        Named<TButton>(ADialog, "CancelButton").Click();
    });
}

TEST_F(SbomOptions, ASaveThatFailsIsReportedOncePerOpening)
{
    OpenAndCancel();
    const auto before = ReadBytes(DataFile("config.json"));
    // Only the creation of config.json fails, as on a full disk; every other write gets zero and
    // goes through.
    const TScopedWriteHook full([](TWriteStep AStep, const std::string& APath) {
        return AStep == TWriteStep::wsCreate && APath == DataFile("config.json") ? ENOSPC : 0;
    });
    const TMessageBoxes boxes;
    // Two visited pages mean two attempts to save on OK, which is what makes a single message
    // worth checking.
    const auto visitTwoAndAccept = [](TForm& ADialog) {
        Visit(ADialog, ScannerPage);
        Named<TStringGrid>(Visit(ADialog, LicensesPage), "grdItems").SetCell(0, 0, "0BSD");
        Named<TButton>(ADialog, "OKButton").Click();
    };
    Options(visitTwoAndAccept);
    ASSERT_EQ(boxes.Shown.size(), 1U);
    // The text around the system's reason.
    const auto failed = Split(ShownFormat("Config.SaveFailed",
                                          "The SBOM settings could not be saved: %s\r\n\r\nThey apply only until the "
                                          "IDE is closed.",
                                          "\t"),
                              '\t');
    // The tab stood in for the system's reason, so the parts before and after it are checked and
    // the reason's own wording is left open.
    EXPECT_THAT(Join(boxes.Shown[0], "\n"), HasSubstr(failed.front()));
    EXPECT_THAT(Join(boxes.Shown[0], "\n"), HasSubstr(failed.back()));
    // The second opening reports again: the failure is held back within one opening, not for the
    // rest of the session.
    Options(visitTwoAndAccept);
    EXPECT_EQ(boxes.Shown.size(), 2U);
    EXPECT_EQ(ReadBytes(DataFile("config.json")), before);
}

TEST_F(SbomOptions, ComponentEntriesGoIntoThePackageMapBesideWhatItHolds)
{
    OpenAndCancel();
    const auto map = DataFile("package-map.json");
    const auto root = FFolder.Path("libs/Mine");
    ForceDirectories(root);
    const TMessageBoxes boxes;
    // Returns an answer that types one component entry, the root in column 0 and the name in
    // column 1, and presses OK.
    const auto addEntry = [&](const std::string& AName) {
        // The name is copied because the returned answer outlives the call that made it. The root
        // is a local of the test and can be held by reference.
        return [&, AName](TForm& ADialog) {
            auto& page = Visit(ADialog, DetectionPage);
            Named<TPageControl>(page, "pgcDetection").SetTabIndex(2);
            auto& grid = Named<TStringGrid>(page, "grdComponents");
            grid.SetCell(0, 1, root);
            grid.OnSetEditText(0, 1, root);
            grid.SetCell(1, 1, AName);
            grid.OnSetEditText(1, 1, AName);
            Named<TButton>(ADialog, "OKButton").Click();
        };
    };

    // Valid JSON, but a list where the package map needs an object. The save has to fail and leave
    // the content as it is.
    WriteBytes(map, "[1, 2]");
    Options(addEntry("Mine"));
    EXPECT_EQ(ReadBytes(map), "[1, 2]");
    ASSERT_EQ(boxes.Shown.size(), 1U);
    // An empty reason leaves just the fixed text of the message, so the check does not depend on
    // how the reason is worded.
    EXPECT_THAT(Join(boxes.Shown[0], "\n"), HasSubstr(ShownFormat("Options.Detection.SaveFailed",
                                                                  "The component entries could not be saved: %s", "")));

    // A fresh map with three things to watch: a field the page has no use for, a package without a
    // root, and one with a root, which the grid shows as an entry.
    WriteBytes(map, R"({"x": 1, "packages": [{"name": "keep", "license": "MIT"}, {"root": "/old"}]})");
    // An entry with a root but no name is refused, and the message counts it as entry 1.
    Options(addEntry(""));
    ASSERT_EQ(boxes.Shown.size(), 2U) << "refused, with the reason";
    EXPECT_THAT(Join(boxes.Shown[1], "\n"),
                HasSubstr(ShownFormat("Options.Detection.ComponentInvalid", "Entry %d has no effect: %s", 1, "")));
    Options(addEntry("Mine"));
    const auto saved = TJson::Parse(ReadBytes(map));
    EXPECT_EQ(saved["x"].AsInt(), 1);
    // The package without a root and the field "x" are kept. The entry for "/old" was overwritten
    // in the grid's row 1, so the new one takes its place and two packages remain, not three.
    ASSERT_EQ(saved["packages"].Count(), 2U);
    EXPECT_EQ(saved["packages"][0]["name"].AsString(), "keep");
    EXPECT_EQ(saved["packages"][1]["root"].AsString(), root);
    EXPECT_EQ(saved["packages"][1]["name"].AsString(), "Mine");

    // Accepting the page without a change must not even reformat the file, hence the comparison of
    // bytes.
    const auto unchanged = ReadBytes(map);
    Options([](TForm& ADialog) {
        Visit(ADialog, DetectionPage);
        Named<TButton>(ADialog, "OKButton").Click();
    });
    EXPECT_EQ(ReadBytes(map), unchanged);
}

TEST_F(SbomOptions, SavedComponentEntriesAreNamedInTheVirtualSbomsWindowAtOnce)
{
    // The window also follows the package map, but only once this time has passed since the last change.
    const TScopedTimeLimit late(TimeLimits::Sbom::ListReload, std::chrono::minutes(10));
    // Written before the window opens, so that its first listing already holds the SBOM.
    WriteBytes(CombinePath(Sbom::GetVirtualSBOMDir(), "grid.cdx.json"),
               R"({"bomFormat":"CycloneDX","specVersion":"1.7","metadata":{"component":{"name":"Grid"}}})");
    MenuItem("VirtualSBOMs").Click();
    Pump();
    auto& list = Named<TListView>(*Application().MainForm(), "lvVirtualSBOM");
    ASSERT_EQ(list.Count(), 1);
    // No component entry names the SBOM yet, so the column is empty.
    EXPECT_EQ(list.Item(0).Cell(4), "");
    const auto root = FFolder.Path("libs/Grid");
    ForceDirectories(root);
    Options([&](TForm& ADialog) {
        auto& page = Visit(ADialog, DetectionPage);
        auto& grid = Named<TStringGrid>(page, "grdComponents");
        grid.SetCell(0, 1, root);
        grid.OnSetEditText(0, 1, root);
        grid.SetCell(1, 1, "Grid");
        grid.OnSetEditText(1, 1, "Grid");
        Named<TButton>(ADialog, "OKButton").Click();
    });
    // Read straight after the dialog has closed, without handling further messages, and with the
    // window's own reload ten minutes away: the new text can only come from the save itself.
    EXPECT_EQ(list.Item(0).Cell(4), "Grid (" + root + ")");
}

TEST_F(SbomOptions, AnExportedPackageIsImportedWholeOrNotAtAll)
{
    OpenAndCancel();
    // Gives the export a package map to take along beside the settings.
    WriteBytes(DataFile("package-map.json"), R"({"packages": []})");
    const TMessageBoxes boxes;
    ForceDirectories(FFolder.Path("out"));
    // The path has no extension on purpose: "out/all" has to become "out/all.zip", and the message
    // has to name the file that was really written.
    Transfer("ExportSettings", FFolder.Path("out/all"));
    ASSERT_TRUE(FileExists(FFolder.Path("out/all.zip")));
    ASSERT_EQ(boxes.Shown.size(), 1U);
    EXPECT_THAT(Join(boxes.Shown[0], "\n"), HasSubstr(FFolder.Path("out/all.zip")));

    // Leaves only the part with index 1 checked, so the package holds a single part.
    Transfer("ExportSettings", FFolder.Path("out/lists.zip"), {0, 2, 3, 4, 5, 6});
    const auto config = ReadBytes(DataFile("config.json"));
    Transfer("ImportSettings", FFolder.Path("out/lists.zip"), {}, true);
    // One box for each of the two exports and one for the refused import.
    ASSERT_EQ(boxes.Shown.size(), 3U);
    EXPECT_THAT(Join(boxes.Shown[2], "\n"),
                HasSubstr(ShownFormat("Settings.ImportInvalid",
                                      "The package was NOT imported, the settings are unchanged:%s%s", "", "")));
    EXPECT_EQ(ReadBytes(DataFile("config.json")), config);
    // A backup was asked for, yet there is none: the package is turned down before anything is
    // done to the settings.
    EXPECT_FALSE(DirectoryExists(DataFile("Backups")));
}

TEST_F(SbomOptions, ARefusedTransferKeepsItsDialogOpenWithTheFocusOnWhatToMend)
{
    const TMessageBoxes boxes;
    const TModalAnswer answer([&](TForm& AForm) {
        auto& path = Named<TEdit>(AForm, "edtPath");
        auto& parts = Named<TCheckListBox>(AForm, "clbParts");
        auto& ok = Named<TButton>(AForm, "btnOK");
        // The focus is put on OK first, so that finding it elsewhere afterwards shows that the
        // dialog has moved it.
        ok.SetFocus();
        ok.Click();
        // No result means that the dialog stays open, and the focus goes to the empty path.
        EXPECT_EQ(AForm.ModalResult(), mrNone);
        EXPECT_EQ(AForm.ActiveControl(), &path);
        path.SetText(FFolder.Path("out.zip"));
        // The path is valid now, so the lack of parts is the only reason left and the focus has to
        // go to the list.
        for (int part = 0; part < parts.Items().Count(); ++part)
            parts.SetChecked(part, false);
        ok.SetFocus();
        ok.Click();
        EXPECT_EQ(AForm.ModalResult(), mrNone);
        EXPECT_EQ(AForm.ActiveControl(), &parts);
        Named<TButton>(AForm, "btnCancel").Click();
    });
    MenuItem("ExportSettings").Click();
    ASSERT_EQ(boxes.Shown.size(), 2U);
    EXPECT_THAT(Join(boxes.Shown[0], "\n"), HasSubstr(ShownText("Settings.NoPath", "Choose a file or folder.")));
    EXPECT_THAT(Join(boxes.Shown[1], "\n"), HasSubstr(ShownText("Settings.NoParts", "Check at least one part.")));
    // The second attempt had a usable path, so this shows that it was refused before a file was
    // created.
    EXPECT_FALSE(FileExists(FFolder.Path("out.zip")));
}

TEST_F(SbomOptions, AnImportThatFailsPartWayIsNotOverwrittenByThePages)
{
    const auto setLicense = [&](const std::string& ALicense) {
        Options([&](TForm& ADialog) {
            auto& defaults = Visit(ADialog, DefaultsPage);
            Named<TComboBox>(defaults, "cmbLicense").SetText(ALicense);
            Named<TButton>(ADialog, "OKButton").Click();
        });
    };
    // The package gets Apache-2.0 while the settings go on to MIT. From then on the license tells
    // which of the two a value came from.
    setLicense("Apache-2.0");
    WriteBytes(DataFile("package-map.json"), R"({"packages": []})");
    const TMessageBoxes boxes;
    Transfer("ExportSettings", FFolder.Path("new.zip"));
    setLicense("MIT");
    {
        // Lets config.json through and fails the package map, so the import stops with one part
        // already in place.
        const TScopedWriteHook full([](TWriteStep AStep, const std::string& APath) {
            return AStep == TWriteStep::wsCreate && APath == DataFile("package-map.json") ? ENOSPC : 0;
        });
        Transfer("ImportSettings", FFolder.Path("new.zip"));
    }
    // The first box belongs to the export, the second to the failed import.
    ASSERT_EQ(boxes.Shown.size(), 2U);
    EXPECT_THAT(Join(boxes.Shown[1], "\n"),
                HasSubstr(ShownFormat("Settings.ImportFailed", "The import failed, parts may already be imported:%s%s",
                                      "", "")));
    // The precondition for the rest: the settings from the package must have arrived despite the
    // failure, or the steps below would prove nothing.
    ASSERT_EQ(Config()["projectDefaults"]["license"].AsString(), "Apache-2.0");
    // Visiting the page and pressing OK saves it. If the pages still held the settings from before
    // the import, this would show MIT and write it back over the imported value.
    Options([](TForm& ADialog) {
        auto& defaults = Visit(ADialog, DefaultsPage);
        EXPECT_EQ(Named<TComboBox>(defaults, "cmbLicense").Text(), "Apache-2.0");
        Named<TButton>(ADialog, "OKButton").Click();
    });
    EXPECT_EQ(Config()["projectDefaults"]["license"].AsString(), "Apache-2.0");
}

// Adds nothing to its base, but a name of its own lets this suite be instantiated with the four
// looks.
class SbomOptionsLook : public SbomLook
{};

/// Each page and the transfer dialog, with some content, for the eye; SaveScreenshot checks that each draws.
TEST_P(SbomOptionsLook, EveryPageAndTheTransferDialogDraw)
{
    const bool german = GetParam().Language == Workbench::TLanguage::lgGerman;
    // The captions are spelled out here in both languages instead of being looked up, so a page
    // whose wording changes is no longer found and the test fails.
    const auto page = [&](std::string_view AEnglish, std::string_view AGerman) {
        return std::string(german ? AGerman : AEnglish);
    };
    // For each page its path below Kelm > SBOM, its frame and the middle part of its screenshot's
    // name.
    const std::vector<std::tuple<std::vector<std::string>, std::string, std::string>> pages = {
        {{page("Licenses", "Lizenzen")}, "frmSbomLicensesFrame", "licenses"},
        {{page("Ecosystems", "Ökosysteme")}, "frmSbomEcosystemsFrame", "ecosystems"},
        {{page("External Reference Types", "Externe Referenztypen")}, "frmSbomExtRefTypesFrame", "reference-types"},
        {{page("Linux System Libraries", "Linux-Systembibliotheken")}, "frmSbomLinuxLibrariesFrame", "linux-libraries"},
        {{page("Scanner", "Analyse")}, "frmSbomScannerFrame", "scanner"},
        {{page("Package Detection", "Paketerkennung")}, "frmSbomDetectionFrame", "detection"},
        {{page("Project Defaults", "Projektvorgaben")}, "frmSbomDefaultsFrame", "defaults"},
        {{page("Project Defaults", "Projektvorgaben"), page("Supplier", "Lieferant")},
         "frmSbomSupplierDefaultsFrame",
         "supplier"},
        {{page("Project Defaults", "Projektvorgaben"), page("Manufacturer", "Hersteller")},
         "frmSbomManufacturerDefaultsFrame",
         "manufacturer"}};
    const TModalAnswer options([&](TForm& ADialog) {
        for (const auto& [path, frame, name] : pages) {
            auto& shown = Visit(ADialog, path, frame);
            // These two pages get faulty input, such as an address with two at signs and a pattern
            // with an open parenthesis, so that their problem texts are in the picture too.
            if (name == "defaults") {
                Named<TEdit>(shown, "edtSecurityEmail").SetText("security@@example.com");
                Named<TEdit>(shown, "edtSecurityTxt").SetText("http://example.com/.well-known/security.txt");
            } else if (name == "detection") {
                Named<TEdit>(shown, "edtSkipTest").SetText("Win64");
                Named<TStringGrid>(shown, "grdSkip").SetCell(0, 0, "re:(");
                Named<TStringGrid>(shown, "grdSkip").OnSetEditText(0, 0, "re:(");
            }
            // For the defaults page in the German dark look the name becomes
            // "sbom-options-defaults-de-dark".
            SaveScreenshot(ADialog, "sbom-options-" + name + GetParam().Suffix);
            // The detection page has its component entries on another tab, which needs a second
            // picture.
            if (name == "detection") {
                Named<TPageControl>(shown, "pgcDetection").SetTabIndex(2);
                SaveScreenshot(ADialog, "sbom-options-components" + GetParam().Suffix);
            }
        }
        Named<TButton>(ADialog, "CancelButton").Click();
    });
    FIde.Execute("ToolsOptionsCommand");
    for (const auto& [menu, name] : {std::pair{page("Export Settings...", "Einstellungen exportieren..."), "export"},
                                     std::pair{page("Import Settings...", "Einstellungen importieren..."), "import"}}) {
        // The name is copied into a capture of its own, because not every compiler lets a lambda
        // capture a structured binding directly.
        const TModalAnswer transfer([&, name = name](TForm& AForm) {
            SaveScreenshot(AForm, std::string("sbom-settings-") + name + GetParam().Suffix);
            Named<TButton>(AForm, "btnCancel").Click();
        });
        // Looked up by caption, unlike in the tests above, so the menu's wording in each language
        // is checked as well.
        auto* item = FindMenuItem(IdeService<INTAServices>()->GetMainMenu()->Items(), menu);
        ASSERT_NE(item, nullptr) << menu;
        item->Click();
    }
}

// The empty prefix keeps the names short. The looks are called en, dark, de and de_dark: LookName
// drops the leading hyphen and turns the others into underscores, since a test's name may not
// contain hyphens.
INSTANTIATE_TEST_SUITE_P(, SbomOptionsLook, EveryLook(), LookName);

} // namespace
} // namespace Kelm::Testing
