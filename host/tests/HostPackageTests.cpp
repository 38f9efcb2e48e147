// The built host package inside a running workbench.
#include "host/package/Kelm.Main.Branding.h"
#include "host/package/Kelm.Main.Menu.h"
#include "host/tests/support/HostInstallation.h"
#include "platform/ide/Services.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Module.h"
#include "platform/os/OsError.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Pages.h"
#include "tests/support/ShownText.h"
#include "workbench/branding/AboutBox.h"
#include "workbench/branding/Splash.h"
#include "workbench/messages/MessageList.h"
#include "workbench/shell/WorkbenchForm.h"
#include "workbench/testing/ChildWorkbench.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Testing {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using Workbench::TLanguage;

std::vector<std::string> Captions(const TMenuItem& AMenu)
{
    std::vector<std::string> captions;
    for (const auto* item : AMenu.Items())
        captions.push_back(StripHotkey(item->Caption()));
    return captions;
}

// Runs a workbench on a host installation of the test's own. Install adds modules, Start brings
// the IDE up and Ide.reset() shuts it down, so a plug-in that is to load with the workbench must
// be installed before Start.
class HostPackage : public TUiTest
{
protected:
    /// A copy of a module of tests/modules, under a name that tells it how to behave.
    void Install(const std::string& AModule, const std::string& AName)
    {
        // AName may lead out of the folder: "../Kelm_IdeHostForms" puts the module beside the
        // Plugins folder.
        CopyFile(BinPath("../tests/modules/" + AModule + ".so"), Host.Path("Plugins/" + AName + ".so"));
    }

    /// In the run's language and theme where the test chooses none.
    void Start(std::optional<TLanguage> ALanguage = {}, std::optional<TTheme> ATheme = {})
    {
        Ide.emplace(Workbench::TStartup{.Package = Host.Package(), .Language = ALanguage, .Theme = ATheme});
    }

    /// The steps noted since the last call.
    std::string Journal()
    {
        // Reading empties the file, so a test can drop the steps of the start and then look at
        // those of the shutdown alone.
        const auto steps = Host.Read("Plugins/journal");
        Host.Write("Plugins/journal", "");
        return steps;
    }

    static TMenuItem& KelmMenu()
    {
        // Counts on the host's menu standing right before the last one: of six menus it would be
        // the one at index 4.
        const auto& menus = IdeService<INTAServices>()->GetMainMenu()->Items();
        return menus.Item(menus.Count() - 2);
    }

    static void ClickAbout() { KelmMenu().Items().back()->Click(); }

    static std::string AboutCaption() { return StripHotkey(ShownText("Menu.About", "About Kelm...")); }
    static std::string FlintoCaption() { return ShownText("Menu.Toggle", "Flinto: reload external changes"); }

    // Declared before Ide and so destroyed after it: the workbench ends while the installation it
    // was started from still exists.
    THostInstallation Host{{"Kelm_FlintoPlugin"}};
    std::optional<TTestWorkbench> Ide;
};

TEST_F(HostPackage, ComesUpInBothLanguages)
{
    const struct
    {
        TLanguage Language;
        TTheme Theme;
        std::string Name, Toggle, About, Active, Description, Title;
    } cases[]{{TLanguage::lgEnglish, thLight, "en", "Flinto: reload external changes", "About Kelm...",
               "Flinto active - watching the files open in the IDE", "Plugin host for the Kelm", "About Kelm"},
              {TLanguage::lgGerman, thDark, "de", "Flinto: externe Änderungen neu laden", "Über Kelm...",
               "Flinto aktiv - überwache die in der IDE offenen Dateien", "Plugin-Host der Kelm", "Über Kelm"}};
    for (const auto& expected : cases) {
        Start(expected.Language, expected.Theme);
        EXPECT_EQ(KelmMenu().Caption(), "Kelm");
        EXPECT_THAT(Captions(KelmMenu()), ElementsAre(expected.Toggle, "-", expected.About));
        // The line begins with a time that varies, so its end is compared. ElementsAre also
        // demands that no other line is there.
        EXPECT_THAT(Ide->MessageLines("Kelm"), ElementsAre(EndsWith("] [Flinto] [Info] " + expected.Active)));
        EXPECT_EQ(Ide->Feature<Workbench::TSplash>().Products().size(), 1u);
        EXPECT_THAT(Ide->Feature<Workbench::TAboutBox>().Products().at(0).Description,
                    testing::AllOf(HasSubstr(expected.Description), EndsWith("\nhttps://www.quarnel.example")));
        Ide->Screenshot("host-" + expected.Name);

        // Has to exist before the click, because the dialog is modal and this code runs while
        // ClickAbout waits for it to close.
        const TModalAnswer about([&](TForm& form) {
            SaveScreenshot(form, "about-" + expected.Name);
            Named<TPageControl>(form, "pgcContent").Choose(1);
            Pump();
            EXPECT_THAT(WindowRegistry::ReadContent(form.Handle()).Texts, Contains("Flinto   v1.0.0.0"));
            SaveScreenshot(form, "about-plugins-" + expected.Name);
        });
        ClickAbout();
        EXPECT_EQ(about.Title, expected.Title);
        EXPECT_FALSE(IsModuleMapped(Host.Path("Kelm_IdeHostForms.so")));
        Ide.reset();
    }
}

TEST_F(HostPackage, AHeadlessRunPrintsItsDebugLinesOnlyWhenAsked)
{
    const TExample example;
    const auto program = Host.Path("kelm-workbench");
    // The copy stands in the installation, away from the build's output folder, so LD_LIBRARY_PATH
    // has to name that folder.
    CopyFile(BinPath("kelm-workbench"), program);
    for (const bool verbose : {false, true}) {
        std::vector<std::string> arguments{example.Project()};
        if (verbose)
            arguments.push_back("--verbose");
        TChildWorkbench workbench(
            {.Arguments = arguments, .Environment = {"LD_LIBRARY_PATH=" + BinPath("")}, .Program = program});
        EXPECT_EQ(workbench.Stop(), 0);
        EXPECT_THAT(workbench.Output(), HasSubstr("[Flinto] [Info] Flinto active"));
        // Comparing with verbose checks both ways: the debug line must be there with the switch
        // and missing without it.
        EXPECT_EQ(workbench.Output().find("[Flinto] [Debug] Watching file: ") != std::string::npos, verbose);
    }
}

TEST_F(HostPackage, AHeadlessRunLogsAPluginFailureAndGoesOn)
{
    Install("BasePlugin", "AFailInit");
    Install("BasePlugin", "BFail");
    const auto program = Host.Path("kelm-workbench");
    CopyFile(BinPath("kelm-workbench"), program);
    TChildWorkbench workbench({.Environment = {"LD_LIBRARY_PATH=" + BinPath("")}, .Program = program});
    EXPECT_EQ(workbench.Stop(), 0);
    // In the Kelm tab's copy on the standard output, and on the standard error.
    const auto lines = SplitLines(workbench.Output());
    // Each text must come out twice: behind a prefix that ends in the level, and as a bare line of
    // its own.
    for (const auto* line : {"Plugin initialization failed [PLUGIN] EPluginFailure: as ordered",
                             "Plugin shutdown failed [Journal] EPluginFailure: as ordered"}) {
        EXPECT_THAT(lines, Contains(EndsWith(std::string("] [Error] ") + line)));
        EXPECT_THAT(lines, Contains(line));
    }
    // AFailInit runs its Done as soon as its Init has failed and not again at the end, while BFail
    // runs its Done at the shutdown.
    EXPECT_EQ(Journal(), "AFailInit:Init AFailInit:Done BFail:Init BFail:Done ");
}

TEST_F(HostPackage, TheWelcomePageListsThePlugins)
{
    Install("BasePlugin", "WithoutIcon");
    Start();
    std::vector<int> counts;
    for (const auto& window : WindowRegistry::Descendants(Ide->Window().Handle())) {
        // Hidden lists are passed over. The one visible list must have 2 entries, the installed
        // Flinto and WithoutIcon.
        if (window.Name == "lbPlugins" && window.Visible)
            counts.push_back(dynamic_cast<TListBox&>(*FindControl(window.Handle)).Count());
    }
    EXPECT_THAT(counts, ElementsAre(2));
}

TEST_F(HostPackage, WorksWithoutAPluginFolder)
{
    DeleteTree(Host.Path("Plugins"));
    Start();
    // Without plug-ins the separator and the About item remain, and a missing folder is no reason
    // for a log line.
    EXPECT_THAT(Captions(KelmMenu()), ElementsAre("-", AboutCaption()));
    EXPECT_THAT(Ide->MessageLines("Kelm"), ElementsAre());
}

TEST_F(HostPackage, ShutsAllPluginsDownBeforeItFreesAny)
{
    for (const auto name : {"A", "BFail", "C"})
        Install("RawPlugin", name);
    Start();
    Journal();
    Ide.reset();
    // Two full passes in reverse load order: every shutdown comes before the first free, so the
    // code of all three is still loaded while each of them shuts down. BFail interrupts neither
    // pass.
    EXPECT_EQ(Journal(), "C:shutdown BFail:shutdown A:shutdown C:free BFail:free A:free ");
}

TEST_F(HostPackage, BrokenPluginsLeaveNothingBehindAndTheOthersRun)
{
    Install("RawPlugin", "AFailInit");
    Install("RawPluginWithoutShutdown", "B");
    Install("RawPluginWithoutInit", "C");
    Host.Write("Plugins/D.so", "no module");
    // D is no module at all, and E is the first 20,000 bytes of one. Neither may leave a step in
    // the journal or keep F from loading.
    Host.Write("Plugins/E.so", Host.Read("Plugins/B.so").substr(0, 20'000));
    Install("RawPlugin", "F");
    Start();

    // A failed init is still followed by shutdown and free, whereas B, which has no shutdown, is
    // freed without an init.
    EXPECT_EQ(Journal(), "AFailInit:load AFailInit:init AFailInit:shutdown AFailInit:free B:load B:free "
                         "F:load F:init F:ping ");
    EXPECT_THAT(Captions(KelmMenu()), ElementsAre("F", FlintoCaption(), "-", AboutCaption()));
    EXPECT_THAT(Ide->MessageLines("Kelm"),
                ElementsAre(EndsWith(ShownText("Log.Active", "Flinto active - watching the files open in the IDE"))));
}

TEST_F(HostPackage, ThePluginBaseShowsFailuresAndRunsDoneOnce)
{
    Install("BasePlugin", "AFailInit");
    Install("BasePlugin", "BFail");
    // Set up before Start, since the failure dialog opens during the start and needs someone to
    // press OK.
    const TModalAnswer init("OK");
    Start();
    EXPECT_THAT(init.Texts,
                ElementsAre(ShownFormat("Plugin.InitFailed", "Plugin initialization failed [%s]\\n\\n%s:\\n%s",
                                        "PLUGIN", "EPluginFailure", "as ordered")));
    EXPECT_EQ(Journal(), "AFailInit:Init AFailInit:Done BFail:Init ");
    // The module stays mapped although its Init failed. The journal after the shutdown shows that
    // its Done has not run a second time.
    EXPECT_TRUE(IsModuleMapped(Host.Path("Plugins/AFailInit.so")));

    const TModalAnswer shutdown("OK");
    Ide.reset();
    EXPECT_THAT(shutdown.Texts,
                ElementsAre(ShownFormat("Plugin.ShutdownFailed", "Plugin shutdown failed [%s]\\n\\n%s:\\n%s", "Journal",
                                        "EPluginFailure", "as ordered")));
    EXPECT_EQ(Journal(), "BFail:Done ");
}

TEST_F(HostPackage, SaysWhyTheAboutDialogCannotBeShown)
{
    const auto module = Host.Path("Kelm_IdeHostForms.so");
    // The start succeeds without this module, because it is not needed until the click.
    DeleteFile(module);
    Start();
    const TModalAnswer missing("OK");
    ClickAbout();
    EXPECT_THAT(missing.Texts,
                ElementsAre(ShownText("About.LoadFailed", "Could not load the About DLL:") + "\r\n" + module +
                            "\r\n\r\n" +
                            ShownFormat("About.LoadFailedWin32", "Win32 error: %d (%s)", 126,
                                        RunInGerman() ? GermanSysErrorMessage(126) : SysErrorMessage(126))));

    // A plug-in takes the place of the dialog's module: it loads but lacks the export, so this
    // click fails one step later than the first. The same workbench looks for the file again,
    // without a restart.
    Install("BasePlugin", "../Kelm_IdeHostForms");
    const TModalAnswer withoutExport("OK");
    ClickAbout();
    EXPECT_THAT(withoutExport.Texts,
                ElementsAre(ShownFormat("About.ExportMissing", "Export \"%s\" not found in the About DLL.",
                                        "ShowKelmAboutDialog")));
}

using HostMenu = TUiTest;

TEST_F(HostMenu, GoesBeforeHelpOrElseBeforeTheLastMenu)
{
    // With HELPMENU at index 1 the host's menu takes 1 and moves that one to 2. With Other there
    // instead, it goes before LastMenu at index 2.
    for (const auto& [helpName, position] : {std::pair{"HELPMENU", 1}, {"Other", 2}}) {
        TMainMenu main;
        for (const auto name : {"FileMenu", helpName, "LastMenu"})
            main.Items().Add(name, name);
        TKelmMenu menu(main.Items(), {});
        EXPECT_EQ(main.Items().IndexOf(&menu), position);

        menu.AddPluginItem("first");
        // The items are now first, a separator and About, so Item(1) is the separator. With it
        // gone, the next plug-in item has nothing to go in front of and lands at the end.
        delete &menu.Item(1);
        menu.AddPluginItem("without a separator");
        EXPECT_THAT(Captions(menu), ElementsAre("first", "About Kelm...", "without a separator"));
    }
}

TEST(HostLogo, IsAveragedByAlphaAndKeyedWhereMostlyTransparent)
{
    TBitmap logo(48, 48);
    // Each block of 2 by 2 pixels becomes one pixel. Both blocks get two opaque pixels here, an
    // alpha sum of 510 of the possible 1,020, which is just too little for a visible pixel.
    for (const int x : {0, 2}) {
        logo.SetPixel(x, 0, Rgb(200, 0, 0));
        logo.SetPixel(x, 1, Rgb(0, 100, 0));
    }
    // Lifts the second block's alpha sum to 561. Its colours are weighted by alpha and rounded
    // down: red 200 * 255 / 561 is 90, green 100 * 255 / 561 is 45 and blue 255 * 51 / 561 is 23.
    logo.SetPixel(3, 0, Rgb(0, 0, 255), 51);
    const auto small = MakeSmallLogo(logo);
    EXPECT_EQ(small.Pixel(0, 0), clFuchsia) << "510 of the 512 it takes";
    EXPECT_EQ(small.Pixel(1, 0), Rgb(90, 45, 23));
    EXPECT_TRUE(MakeSmallLogo(TBitmap(23, 48)).Empty());
}

} // namespace
} // namespace Kelm::Testing
