// The SBOM settings dialog of the active project in a running workbench with the built plug-in.
#include "host/tests/support/HostInstallation.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/ide/Project.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/ide/Services.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/WriteSeam.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/testing/UiTest.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/engine/project/Tool.ProjectSettings.h"
#include "sbom/plugin/tests/Looks.h"
#include "sbom/plugin/tests/PluginFixture.h"
#include "tests/support/ShownText.h"
#include "workbench/testing/Example.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

#include <cerrno>

namespace Kelm::Testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Drives the SBOM settings dialog from its menu item to the stored result. A test sets up an
// answer callback, the menu click opens the dialog, the callback fills named controls and presses
// a button, and control returns to the test once the dialog has closed. The test then compares
// what it finds in the project file, the open project, the message boxes and the plug-in's log.
// Answers, message box recorders and write hooks must therefore exist before the click. A
// parameterized fixture at the end walks through the dialog's tabs for screenshots.
std::vector<std::string> Lines(TCheckListBox& AList, bool ATickedOnly = false)
{
    std::vector<std::string> lines;
    for (int i = 0; i < AList.Count(); ++i)
        if (!ATickedOnly || AList.Checked(i))
            lines.push_back(AList.Items()[i]);
    return lines;
}

// Ticks each row whose text equals AItem. A name that is not in the list changes nothing and
// raises no failure here, so a typo shows up later as a wrong stored value.
void Tick(TCheckListBox& AList, const std::string& AItem)
{
    for (int i = 0; i < AList.Count(); ++i)
        if (AList.Items()[i] == AItem)
            AList.SetChecked(i, true);
}

class SbomProjectSettings : public SbomPlugin
{
protected:
    // Loads through a new context for the project's path instead of asking the open project's
    // options. A test thus sees what a save left in the file, which matters when the options were
    // set but the save failed.
    Sbom::TSBOMGenerationSettings Saved() const
    {
        return Sbom::LoadSBOMSettingsFromDproj(Sbom::TProjectContext(FExample.SecondProject()));
    }

    /// Opens SBOM > Project Settings; the answers that are waiting close it.
    static void OpenSettings()
    {
        // The item is found by its component name, not its caption, so the lookup does not depend
        // on the display language. A failed ASSERT leaves just this helper; the calling test goes
        // on.
        auto* item = FindMenuItemNamed(IdeService<INTAServices>()->GetMainMenu()->Items(), "ProjectSettings");
        ASSERT_TRUE(item);
        item->Click();
    }

    /// AAnswer closes the dialog itself.
    static void Settings(const std::function<void(TForm&)>& AAnswer)
    {
        // The answer has to be in place before the menu click, because the click does not return
        // until the dialog is closed. It stays alive until OpenSettings is back.
        const TModalAnswer answer(AAnswer);
        OpenSettings();
    }

    /// AThen answers the dialog whose OK AFirst pressed and it refused.
    static void Settings(const std::function<void(TForm&)>& AFirst, const std::function<void(TForm&)>& AThen)
    {
        // Both callbacks run inside one answer, on the same open dialog. A refused OK leaves
        // ModalResult at mrNone, and the check is an EXPECT so that AThen still runs and can close
        // the dialog.
        Settings([&](TForm& ADialog) {
            AFirst(ADialog);
            EXPECT_EQ(ADialog.ModalResult(), mrNone) << "OK was refused";
            AThen(ADialog);
        });
    }

    // Filling the placeholder with an empty string leaves the fixed part, "SBOM project defaults
    // assigned: " in English, which can be searched for in the log whatever follows it there.
    static std::string DefaultsAssigned()
    {
        return ShownFormat("Log.DefaultsAssigned", "SBOM project defaults assigned: %s", "");
    }

    /// What the plug-in has written to the Kelm messages so far.
    std::string Messages() const { return Join(FIde.MessageLines("Kelm"), "\n"); }
};

TEST_F(SbomProjectSettings, TheMenuListsItsCommandsInOrder)
{
    auto* root = FindMenuItem(IdeService<INTAServices>()->GetMainMenu()->Items(), "SBOM");
    ASSERT_TRUE(root);
    // Each entry's name and English caption; a line between groups has neither.
    const std::pair<std::string, std::string> entries[] = {
        {"NewFile", "New SBOM File..."},         {"", ""}, {"ProjectInfo", "Project Info"},
        {"ProjectSettings", "Project Settings"}, {"", ""}, {"VirtualSBOMs", "Virtual SBOMs"},
        {"ExternalModules", "External Modules"}, {"", ""}, {"ExportSettings", "Export Settings..."},
        {"ImportSettings", "Import Settings..."}};
    std::vector<std::string> shown, expected;
    // A separator becomes "-" on both sides, so one comparison of the two lists covers order,
    // grouping, names and captions. The first entry reads "NewFile: New SBOM File..." in English.
    for (const auto* item : root->Items())
        shown.push_back(item->Caption() == "-" ? "-" : item->Name() + ": " + item->Caption());
    for (const auto& [name, caption] : entries)
        expected.push_back(name.empty() ? "-" : name + ": " + ShownText("Menu." + name, caption));
    EXPECT_EQ(shown, expected);
}

TEST_F(SbomProjectSettings, OkWritesTheSettingsIntoTheSavedProjectAndSwitchesTheMapFileOn)
{
    Settings([](TForm& ADialog) {
        EXPECT_EQ(ADialog.Caption(), ShownFormat("ProjectOptions.Caption", "SBOM Settings - %s", "InvoiceTests.dproj"));
        Named<TCheckBox>(ADialog, "chkEnabled").SetChecked(true);
        auto& configurations = Named<TCheckListBox>(ADialog, "clbConfigurations");
        EXPECT_THAT(Lines(configurations), ElementsAre("Debug", "Release"));
        Tick(configurations, "Release");
        // Index 2 of the list is the entry that is stored as "complete", so reordering the combo
        // box entries breaks this test.
        Named<TComboBox>(ADialog, "cmbDependencyCompleteness").SetItemIndex(2);
        // The name can be typed once it is no longer taken from the file info; unticking the box
        // is what enables edtProjectName.
        Named<TCheckBox>(ADialog, "chkNameFromFI").SetChecked(false);
        EXPECT_TRUE(Named<TEdit>(ADialog, "edtProjectName").Enabled());
        // The blanks around the name are there to be trimmed: "Invoice Suite" is what gets stored.
        Named<TEdit>(ADialog, "edtProjectName").SetText(" Invoice Suite ");
        auto& supplier = NamedComponent(ADialog, "SupplierFrame");
        Named<TEdit>(supplier, "edtName").SetText("ACME");
        // SetCell takes the column first, then the row. The URL grid is filled from row 0, the
        // contacts and references grids from row 1.
        Named<TStringGrid>(supplier, "grdURLs").SetCell(0, 0, "https://acme.example");
        Named<TStringGrid>(supplier, "grdContacts").SetCell(0, 1, "Ann");
        Named<TStringGrid>(supplier, "grdContacts").SetCell(1, 1, "ann@acme.example");
        auto& references = Named<TStringGrid>(NamedComponent(ADialog, "ReferencesFrame"), "grdRefs");
        references.SetCell(0, 1, "website");
        // The semicolon separates entries in the stored list, so it is kept as %3B: "x=1;y=2"
        // becomes "x=1%3By=2". The later "=" signs can stay, as the first one already ends the
        // type "website".
        references.SetCell(1, 1, "https://a.example/?x=1;y=2");
        // The leading blank and the "mailto:" prefix are both dropped before the address is
        // stored.
        Named<TEdit>(ADialog, "edtSecurityEmail").SetText(" mailto:security@acme.example");
        Named<TButton>(ADialog, "btnOK").Click();
    });
    const auto saved = Saved();
    EXPECT_TRUE(saved.Enabled);
    EXPECT_EQ(saved.Configurations, "Release");
    EXPECT_EQ(saved.DependencyCompleteness, "complete");
    EXPECT_FALSE(saved.NameFromFileInfo);
    EXPECT_EQ(saved.ProjectName, "Invoice Suite");
    EXPECT_EQ(saved.SupplierName, "ACME");
    EXPECT_EQ(saved.SupplierURLs, "https://acme.example");
    EXPECT_EQ(saved.SupplierContacts, "Ann=ann@acme.example");
    EXPECT_EQ(saved.ExternalRefs, "website=https://a.example/?x=1%3By=2");
    EXPECT_EQ(saved.SecurityEmail, "security@acme.example");
    // OK saves the project at once, so the open module must not be left with unsaved changes.
    EXPECT_FALSE(IdeService<IOTAModuleServices>()->FindModule(FExample.SecondProject())->IsModified());
    EXPECT_THAT(Messages(), HasSubstr(ShownFormat("Log.MapSet", "MAP option set for SBOM generation: %s", "")));

    // The second round opens the stored value and presses OK untouched. The grid must show ";"
    // again, and storing it must yield the same text; escaping an already escaped value would turn
    // %3B into %253B.
    Settings([](TForm& ADialog) {
        auto& references = Named<TStringGrid>(NamedComponent(ADialog, "ReferencesFrame"), "grdRefs");
        EXPECT_EQ(references.Cell(1, 1), "https://a.example/?x=1;y=2") << "as typed";
        Named<TButton>(ADialog, "btnOK").Click();
    });
    EXPECT_EQ(Saved().ExternalRefs, "website=https://a.example/?x=1%3By=2") << "stored again as it was";
}

TEST_F(SbomProjectSettings, CancelWritesNothingAndAnInvalidAddressKeepsTheDialogOpenOnItsField)
{
    const auto before = ReadBytes(FExample.SecondProject());
    Settings(
        [](TForm& ADialog) {
            // The valid changes come along with the bad address so that a partial write would
            // show: if OK stored fields before checking all of them, the byte comparison below
            // would fail.
            Named<TCheckBox>(ADialog, "chkEnabled").SetChecked(true);
            Named<TEdit>(ADialog, "edtSecurityUrl").SetText("https://acme.example/security");
            Named<TEdit>(ADialog, "edtSecurityEmail").SetText("not an address");
            Named<TButton>(ADialog, "btnOK").Click();
        },
        [](TForm& ADialog) {
            // The refusal has to bring up the tab that holds the bad field and put the focus
            // there, so the user sees what to correct.
            EXPECT_EQ(Named<TPageControl>(ADialog, "pgcMain").ActivePage()->Name(), "tabReferences");
            EXPECT_EQ(ADialog.ActiveControl(), &Named<TEdit>(ADialog, "edtSecurityEmail"));
            Named<TButton>(ADialog, "btnCancel").Click();
        });
    EXPECT_EQ(ReadBytes(FExample.SecondProject()), before);
    // Equal bytes prove that the file was left alone; this check adds that no change is waiting in
    // the open project for its next save.
    EXPECT_FALSE(IdeService<IOTAModuleServices>()->FindModule(FExample.SecondProject())->IsModified());
}

TEST_F(SbomProjectSettings, RefusesItemsThatTheStoredListsWouldSplitWithTheServiceTexts)
{
    // One bad entry: Cells go into columns 0, 1 and so on of Row in the named grid, Tab is the
    // page expected in front after the refusal, and Text is the full expected message.
    struct TCase
    {
        const char* Frame;
        const char* Grid;
        int Row;
        std::vector<std::string> Cells;
        const char* Tab;
        std::string Text;
    };
    // The message quotes the contact's name even when the e-mail address holds the separator,
    // which is why the third case below passes the harmless name.
    const auto Contact = [](std::string_view AParty, std::string_view AName) {
        return ShownFormat("ProjectOptions.ContactSeparator",
                           "\"%s.contacts\": \"%s\" - a name must not contain \";\" or \"=\", an e-mail address no "
                           "\";\" (separators of the stored list).",
                           AParty, AName);
    };
    // Each entry would be read back differently from how it was typed. "Ann=Lee" stored before "="
    // and an address would end at the first "=", giving the name "Ann". Note the difference
    // between lists: a semicolon in a supplier URL is refused, whereas one in a reference URL is
    // escaped.
    const TCase cases[] = {
        {"SupplierFrame",
         "grdURLs",
         0,
         {"https://a.example/x;y"},
         "tabSupplier",
         ShownFormat("ProjectOptions.UrlSemicolon",
                     "\"%s\": \"%s\" contains a semicolon - the settings store the list with \";\" as separator.",
                     "supplier.urls", "https://a.example/x;y")},
        {"ManufacturerFrame",
         "grdContacts",
         1,
         {"Ann=Lee", "ann@example.org"},
         "tabManufacturer",
         Contact("manufacturer", "Ann=Lee")},
        {"SupplierFrame",
         "grdContacts",
         1,
         {"Ann", "ann@example.org;bob@example.org"},
         "tabSupplier",
         Contact("supplier", "Ann")},
        {"ReferencesFrame",
         "grdRefs",
         1,
         {"issue=tracker", "https://a.example/issues"},
         "tabReferences",
         ShownFormat("ProjectOptions.RefTypeSeparator",
                     "\"%s\": type \"%s\" must not contain \";\" or \"=\" (separators of the stored list).",
                     "externalReferences", "issue=tracker")},
    };
    const auto before = ReadBytes(FExample.SecondProject());
    for (const auto& each : cases) {
        // A new recorder for each case keeps the count of one below tied to this case alone.
        const TMessageBoxes boxes;
        Settings(
            [&](TForm& ADialog) {
                auto& grid = Named<TStringGrid>(NamedComponent(ADialog, each.Frame), each.Grid);
                for (size_t column = 0; column < each.Cells.size(); ++column)
                    grid.SetCell(static_cast<int>(column), each.Row, each.Cells[column]);
                Named<TButton>(ADialog, "btnOK").Click();
            },
            [&](TForm& ADialog) {
                EXPECT_EQ(Named<TPageControl>(ADialog, "pgcMain").ActivePage()->Name(), each.Tab);
                Named<TButton>(ADialog, "btnCancel").Click();
            });
        // The ASSERT protects the access to the first box, and the streamed text tells which case
        // failed.
        ASSERT_EQ(boxes.Shown.size(), 1u) << each.Text;
        EXPECT_THAT(boxes.Shown[0], Contains(each.Text));
    }
    EXPECT_EQ(ReadBytes(FExample.SecondProject()), before);
}

TEST_F(SbomProjectSettings, ASaveThatFailsIsReported)
{
    const auto file = FExample.SecondProject();
    // Only the rename onto the project file fails, with a full disk as the error; 0 lets the other
    // steps and paths through. The save thus gets as far as its last step before it breaks.
    const TScopedWriteHook fail([&](TWriteStep AStep, const std::string& APath) {
        return AStep == TWriteStep::wsRename && APath == file ? ENOSPC : 0;
    });
    const TMessageBoxes boxes;
    Settings([](TForm& ADialog) {
        Named<TCheckBox>(ADialog, "chkAutoOpen").SetChecked(true);
        Named<TButton>(ADialog, "btnOK").Click();
    });
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_THAT(
        Join(boxes.Shown[0], "\n"),
        HasSubstr(ShownFormat("ProjectOptions.SaveFailed",
                              "The settings were set in the project, but saving the project file failed: %s", file)));
    // The dialog had the option ticked, but the file still holds the old content because the
    // rename did not happen.
    EXPECT_FALSE(Saved().AutoOpen);
}

TEST_F(SbomProjectSettings, ShowsStoredNamesThatTheProjectOrTheModulesFolderLackTickedAndStoresThemAgain)
{
    // The values are set on the open project before the dialog opens. "Gone" is no configuration
    // of the project, and "sometimes" is not a completeness value the dialog knows.
    Options()->SetOptionValue("SBOM_Configurations", "Release;Gone");
    Options()->SetOptionValue("SBOM_ExternalPackages", "Missing Client");
    Options()->SetOptionValue("SBOM_DependencyCompleteness", "sometimes");
    Settings([](TForm& ADialog) {
        auto& configurations = Named<TCheckListBox>(ADialog, "clbConfigurations");
        // Unknown names are added after the project's own configurations and shown ticked. OK
        // stores the ticked rows, so a name left out of the list would be lost by merely opening
        // and confirming the dialog.
        EXPECT_THAT(Lines(configurations), ElementsAre("Debug", "Release", "Gone"));
        EXPECT_THAT(Lines(configurations, true), ElementsAre("Release", "Gone"));
        auto& packages = Named<TCheckListBox>(ADialog, "clbPackages");
        EXPECT_THAT(Lines(packages, true), ElementsAre("Missing Client"));
        packages.Choose(0);
        // A missing module can be unticked but not edited, as there is nothing the editor could
        // open.
        EXPECT_FALSE(Named<TButton>(ADialog, "btnEditModule").Enabled());
        EXPECT_EQ(Named<TComboBox>(ADialog, "cmbDependencyCompleteness").Text(),
                  ShownText("ProjectOptions.Completeness.unknown", "unknown"));
        Named<TButton>(ADialog, "btnOK").Click();
    });
    const auto saved = Saved();
    EXPECT_EQ(saved.Configurations, "Release;Gone");
    EXPECT_EQ(saved.ExternalPackages, "Missing Client");
    // Unlike the names, an unknown completeness value does not survive: the combo box falls back
    // to "unknown", and OK stores that in place of "sometimes".
    EXPECT_EQ(saved.DependencyCompleteness, "unknown");
}

TEST_F(SbomProjectSettings, ANewModuleIsTickedAndAModuleRenamedInTheEditorKeepsItsTick)
{
    Settings([](TForm& ADialog) {
        auto& packages = Named<TCheckListBox>(ADialog, "clbPackages");
        {
            // The button leads to a name prompt and then to the module editor, both while the
            // settings dialog is still open. Both answers must wait before the click, and the
            // block ends them before the next editor is opened.
            const TModalAnswer name([](TForm& AForm) {
                Named<TEdit>(AForm, "Edit").SetText("Client Lib");
                Named<TButton>(AForm, "OK").Click();
            });
            const TModalAnswer editor("OK");
            // The button sits on this tab, so the page is brought to the front and the change is
            // pumped through before ClickOn is used on the button.
            Named<TPageControl>(ADialog, "pgcMain").SetActivePage(&Named<TTabSheet>(ADialog, "tabExternalPackages"));
            Pump();
            ClickOn(Named<TButton>(ADialog, "btnNewModule"));
        }
        EXPECT_THAT(Lines(packages, true), ElementsAre("Client Lib"));
        // The new module is also selected, which lets the Edit button work on it right away.
        ASSERT_EQ(packages.ItemIndex(), 0);
        EXPECT_TRUE(Named<TButton>(ADialog, "btnEditModule").Enabled());
        {
            const TModalAnswer editor([](TForm& AForm) {
                Named<TEdit>(AForm, "edtName").SetText("Client Library");
                Named<TButton>(AForm, "btnOK").Click();
            });
            Named<TButton>(ADialog, "btnEditModule").Click();
        }
        // A rename replaces the row in place; a list with both "Client Lib" and "Client Library"
        // would fail here. Tick and selection stay with the row.
        EXPECT_THAT(Lines(packages), ElementsAre("Client Library"));
        EXPECT_THAT(Lines(packages, true), ElementsAre("Client Library"));
        EXPECT_EQ(packages.ItemIndex(), 0);
        // The second rename starts from an unticked row, to show that the tick is carried over as
        // it was and not simply set after each edit.
        packages.SetChecked(0, false);
        {
            const TModalAnswer editor([](TForm& AForm) {
                Named<TEdit>(AForm, "edtName").SetText("Client");
                Named<TButton>(AForm, "btnOK").Click();
            });
            Named<TButton>(ADialog, "btnEditModule").Click();
        }
        EXPECT_THAT(Lines(packages), ElementsAre("Client"));
        EXPECT_THAT(Lines(packages, true), ElementsAre());
        // The row is ticked again because the stored list holds ticked modules; the result then
        // has to carry the last name, "Client".
        packages.SetChecked(0, true);
        Named<TButton>(ADialog, "btnOK").Click();
    });
    EXPECT_EQ(Saved().ExternalPackages, "Client");
}

TEST_F(SbomProjectSettings, SwitchingGenerationOnFillsOnlyEmptyFieldsFromTheDefaultsOnce)
{
    Sbom::TConfig config;
    auto defaults = config.ProjectDefaults();
    defaults.License = "Apache-2.0";
    defaults.SecurityEmail = "security@defaults.example";
    defaults.Supplier.Name = "Defaults Inc.";
    config.SetProjectDefaults(defaults);
    // The defaults are saved before the dialog opens, so that they are in place when the box is
    // first ticked.
    config.SaveConfig();
    Settings([](TForm& ADialog) {
        auto& supplierName = Named<TEdit>(NamedComponent(ADialog, "SupplierFrame"), "edtName");
        // This field is filled before generation is switched on, while license and e-mail stay
        // empty. Ticking the box may then fill those two but has to leave this one alone.
        supplierName.SetText("Typed Ltd.");
        auto& enabled = Named<TCheckBox>(ADialog, "chkEnabled");
        enabled.SetChecked(true);
        EXPECT_EQ(supplierName.Text(), "Typed Ltd.");
        EXPECT_EQ(Named<TComboBox>(NamedComponent(ADialog, "MetadataFrame"), "cmbLicense").Text(), "Apache-2.0");
        EXPECT_EQ(Named<TEdit>(ADialog, "edtSecurityEmail").Text(), "security@defaults.example");
        // Clearing the field and switching off and on again shows that the filling happens once
        // per dialog: a value the user has removed does not come back.
        Named<TEdit>(ADialog, "edtSecurityEmail").SetText("");
        enabled.SetChecked(false);
        enabled.SetChecked(true);
        EXPECT_EQ(Named<TEdit>(ADialog, "edtSecurityEmail").Text(), "");
        // The button, by contrast, overwrites: "Typed Ltd." gives way to the default supplier, and
        // the cleared e-mail address is filled again.
        Named<TButton>(ADialog, "btnLoadDefaults").Click();
        EXPECT_EQ(supplierName.Text(), "Defaults Inc.");
        EXPECT_EQ(Named<TEdit>(ADialog, "edtSecurityEmail").Text(), "security@defaults.example");
        Named<TButton>(ADialog, "btnCancel").Click();
    });
    const auto log = Messages();
    const auto applied = ShownFormat("Log.DefaultsApplied", "SBOM project defaults applied: %s", "");
    EXPECT_THAT(log, HasSubstr(applied));
    // First and last position are equal when the text occurs once. They would also be equal if it
    // were missing, so the check above is needed too.
    EXPECT_EQ(log.find(applied), log.rfind(applied));
    EXPECT_THAT(log, HasSubstr(DefaultsAssigned()));
    // Cancel discards it all, including the ticked box, although the defaults were already applied
    // to the controls and logged.
    EXPECT_FALSE(Saved().Enabled);
}

TEST_F(SbomProjectSettings, LoadDefaultsWithoutAnyTellsWhereToSetThem)
{
    const TMessageBoxes boxes;
    Settings([](TForm& ADialog) {
        Named<TButton>(ADialog, "btnLoadDefaults").Click();
        // The message box does not close the dialog, so the same answer still has to cancel it.
        Named<TButton>(ADialog, "btnCancel").Click();
    });
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_THAT(boxes.Shown[0], Contains(ShownText("ProjectOptions.NoDefaults",
                                                   "There are no project defaults. Set them in Tools > Options > "
                                                   "Kelm > SBOM > Project Defaults.")));
    EXPECT_THAT(Messages(), Not(HasSubstr(DefaultsAssigned())));
}

// Runs once per look. The constructor opens the project first, because the menu command works on
// the active project.
class SbomProjectSettingsLook : public SbomLook
{
protected:
    SbomProjectSettingsLook() { FIde.Open(FExample.SecondProject()); }
};

/// Every tab with some content, for the eye; SaveScreenshot checks that each draws.
TEST_P(SbomProjectSettingsLook, EveryTabDraws)
{
    const TModalAnswer dialog([](TForm& ADialog) {
        Named<TCheckBox>(ADialog, "chkEnabled").SetChecked(true);
        // As with the name, the version is unticked from the file info so that a typed value can
        // stand in its field.
        Named<TCheckBox>(ADialog, "chkVersionFromFI").SetChecked(false);
        Named<TEdit>(ADialog, "edtProjectVersion").SetText("1.2.0");
        Named<TEdit>(NamedComponent(ADialog, "SupplierFrame"), "edtName").SetText("Quarnel Systems");
        Named<TEdit>(ADialog, "edtSecurityEmail").SetText("security@@example.com");
        Named<TEdit>(ADialog, "edtSecurityTxt").SetText("http://example.com/.well-known/security.txt");
        auto& pages = Named<TPageControl>(ADialog, "pgcMain");
        for (int i = 0; i < pages.PageCount(); ++i) {
            pages.SetActivePage(&pages.Page(i));
            Pump();
            // The first three characters of the page name, "tab", are cut off: tabReferences ends
            // up as "sbom-project-settings-References" plus the suffix of the look, which keeps
            // the pictures of different looks apart.
            SaveScreenshot(ADialog, "sbom-project-settings-" + pages.Page(i).Name().substr(3) + GetParam().Suffix);
        }
        Named<TButton>(ADialog, "btnCancel").Click();
    });
    // This lookup goes by caption, so the text has to match the language of the look, unlike the
    // lookup by name in OpenSettings.
    auto* item = FindMenuItem(IdeService<INTAServices>()->GetMainMenu()->Items(),
                              GetParam().German() ? "Projekteinstellungen" : "Project Settings");
    ASSERT_TRUE(item);
    item->Click();
}

INSTANTIATE_TEST_SUITE_P(, SbomProjectSettingsLook, EveryLook(), LookName);

} // namespace
} // namespace Kelm::Testing
