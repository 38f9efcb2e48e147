// The places where add-ons put windows of their own.
#include "platform/ide/Branding.h"
#include "platform/ide/Debugger.h"
#include "platform/ide/DockableForm.h"
#include "platform/ide/Options.h"
#include "platform/ide/PlatformSdk.h"
#include "platform/ide/Services.h"
#include "platform/ide/Theming.h"
#include "platform/ide/WelcomePage.h"
#include "platform/os/Registry.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/TreeView.h"
#include "workbench/builder/IdeInstallation.h"
#include "workbench/configurations/IdeSettings.h"
#include "workbench/docking/DockSite.h"
#include "workbench/editor/Editors.h"
#include "workbench/shell/WorkbenchForm.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Workbench {
namespace {

using namespace Testing;
using testing::Contains;
using testing::ElementsAre;

using WorkbenchAddOns = TUiTest;

// Shared by the sample window, options page and welcome tile below. Its edit is named `Field`,
// which the Tab key test looks for to tell that the focus went into a page.
class TSampleFrame : public TFrame
{
public:
    explicit TSampleFrame(TComponent* AOwner) : TFrame(AOwner)
    {
        SetLayout(Column({Make<TLabel>("Text", "Sample"), Make<TEdit>("Field"), Stretch()}));
    }
};

/// A view that writes back into its file, as one that edits the file does.
class TWritingFrame : public TFrame
{
public:
    explicit TWritingFrame(TComponent* AOwner) : TFrame(AOwner)
    {
        // The button does nothing until a test sets its `OnClick`. Tests find it by name, so its
        // caption may follow the run's language.
        SetLayout(Column({Make<TButton>("WriteButton", std::string(InRunLanguage("Write", "Schreiben"))), Stretch()}));
    }
};

// A dockable window that keeps one number in the desktop file. The tests hold it across several
// workbenches, so its members outlive the forms made for it.
class TSampleWindow : public TInterfacedObject<INTACustomDockableForm>
{
public:
    std::string GetCaption() override { return "Sample"; }
    std::string GetIdentifier() override { return "Test.Sample"; }
    TFrameClass GetFrameClass() override { return FrameClassOf<TSampleFrame>; }
    void FrameCreated(TFrame* AFrame) override { Frame = AFrame; }
    void LoadWindowState(const TCustomIniFile& ADesktop, const std::string& ASection) override
    {
        // A desktop without the entry gives 0, so a 42 after a restart can come from nothing but a
        // saved one.
        Value = ADesktop.ReadInteger(ASection, "Value", 0);
    }
    void SaveWindowState(TCustomIniFile& ADesktop, const std::string& ASection, bool) override
    {
        ADesktop.WriteInteger(ASection, "Value", Value);
    }

    // Nothing in this class clears it, yet the tests expect it to be null once the frame is gone;
    // a plain pointer would dangle there.
    TComponentRef<TFrame> Frame;
    int Value = 0;
};

// An editor tab that notes the calls it gets, in order, so that a test can compare the whole
// sequence and not just the final state.
class TSampleView : public TInterfacedObject<INTACustomEditorSubView>
{
public:
    std::string GetCaption() override { return "Sample"; }
    std::string GetViewIdentifier() override { return "Test.Sample"; }
    int GetPriority() override { return 1000; }
    bool Handles(IInterface* AContext) override
    {
        // The view offers itself by file name: `a.json` gets its tab, a Pascal unit does not.
        return IdeService<IOTAEditorViewServices>()->ContextToFileName(AContext)->ends_with(".json");
    }
    TFrameClass GetFrameClass() override { return FrameClassOf<TWritingFrame>; }
    void FrameCreated(TFrame* AFrame) override { Frame = AFrame; }
    void Display(IInterface*, TFrame*) override { Calls.emplace_back("display"); }
    void Hide(IInterface*, TFrame*) override { Calls.emplace_back("hide"); }
    void ViewClosed(IInterface*, TFrame*) override { Calls.emplace_back("closed"); }

    TComponentRef<TFrame> Frame;
    TStringArray Calls;
};

// An options page that refuses the first OK and accepts from the second on, noting each step in
// `Calls`.
class TSamplePage : public TInterfacedObject<INTAAddInOptions>
{
public:
    explicit TSamplePage(std::string ACaption) : FCaption(std::move(ACaption)) {}

    std::string GetArea() override { return "Test"; }
    std::string GetCaption() override { return FCaption; }
    int GetHelpContext() override { return 0; }
    TFrameClass GetFrameClass() override { return FrameClassOf<TSampleFrame>; }
    void FrameCreated(TFrame*) override { Calls.emplace_back("created"); }
    bool ValidateContents() override
    {
        Calls.emplace_back("validated");
        // `exchange` hands back the old value and stores true: the first call answers false, later
        // ones true.
        return std::exchange(FIsValid, true);
    }
    void DialogClosed(bool AAccepted) override { Calls.emplace_back(AAccepted ? "accepted" : "cancelled"); }
    bool IncludeInIDEInsight() override { return true; }

    TStringArray Calls;

private:
    std::string FCaption;
    bool FIsValid = false;
};

// A welcome tile that owns its view: `CreateView` makes it, `DestroyView` frees it, and `GetView`
// is null before the one and after the other.
class TSampleTile : public TInterfacedObject<INTAWelcomePageContentPluginCreator>
{
public:
    explicit TSampleTile(std::string AId = "Test.Tile") : FId(std::move(AId)) {}

    std::string GetPluginID() override { return FId; }
    std::string GetPluginName() override { return "Sample"; }
    bool GetPluginVisible() override { return true; }
    TFrame* CreateView() override
    {
        // Noted on each creation, so the length of `MadeIn` also tells how often the view was
        // made.
        MadeIn.push_back(CurrentTheme());
        FView.reset(WelcomePagePluginService()->CreateCaptionFrame(GetPluginID(), GetPluginName()));
        // The cast is to a reference, so a caption frame without this interface throws
        // `std::bad_cast` here instead of leaving an empty tile.
        dynamic_cast<INTAWelcomePageCaptionFrame&>(*FView).SetClientFrame(FView->Make<TSampleFrame>());
        // The caller gets a bare pointer while `FView` keeps ownership; the view must go through
        // `DestroyView`, not be deleted by the page.
        return FView.get();
    }
    TFrame* GetView() override { return FView.get(); }
    void DestroyView() override { FView.reset(); }
    int GetIconIndex() override { return -1; }
    void SetIconIndex(int) override {}

    /// The theme of each view, as a tile that colours itself once would show it.
    std::vector<TTheme> MadeIn;

private:
    std::string FId;
    std::unique_ptr<TFrame> FView;
};

/// Registers the window at the moment at which a package would.
class TRestartedWorkbench : public TTestWorkbench
{
public:
    // The restart test expects an open window's frame as soon as this constructor returns, so
    // registering after it would be too late. The lambda holds a reference to the caller's
    // `AWindow`, which therefore has to outlive the workbench's start.
    explicit TRestartedWorkbench(const TRef<TSampleWindow>& AWindow)
        : TTestWorkbench({.OnLoad = [&] { IdeService<INTAServices>()->RegisterDockableForm(AWindow); }})
    {}
};

// Three runs share one window object: the first opens it and sets the value, the second finds both
// restored and conceals it, and the third must leave it closed.
TEST_F(WorkbenchAddOns, DockableWindowsKeepValuesAndOpenStateOverARestart)
{
    const auto window = MakeRef<TSampleWindow>();
    int width = 0;
    {
        TRestartedWorkbench ide(window);
        // Registration alone makes no frame; it appears with `CreateDockableForm` or with a
        // desktop that had the window open.
        EXPECT_FALSE(window->Frame);
        auto* form = IdeService<INTAServices>()->CreateDockableForm(window);
        EXPECT_EQ(window->Frame->Owner(), form);
        window->Value = 42;
        // Closing a window of the workbench's own checks the opposite case: the next run must not
        // show it again.
        ide.Docks().Conceal(ide.Form("TMessageViewForm"));
        ide.Screenshot("workbench-docked");
        width = form->Width();
    }
    // The object survives the restart, so without this reset the 42 of the first run would still
    // be there and the check below would pass even if nothing had been loaded.
    window->Value = 0;
    {
        TRestartedWorkbench ide(window);
        ASSERT_TRUE(window->Frame);
        EXPECT_TRUE(window->Frame->Showing());
        EXPECT_EQ(window->Frame->Width(), width);
        EXPECT_EQ(window->Value, 42);
        EXPECT_FALSE(ide.Form("TMessageViewForm").Showing());
        // Conceals the form around the frame, since the form is what the dock site handles.
        ide.Docks().Conceal(*window->Frame->ParentForm());
    }
    const TRestartedWorkbench ide(window);
    EXPECT_FALSE(window->Frame);
}

// First the add-on deletes the form itself and must be able to get a new one; then unregistering
// takes the form away from the other side.
TEST_F(WorkbenchAddOns, ADockableWindowMayBeFreedByEitherSide)
{
    const auto window = MakeRef<TSampleWindow>();
    const TRestartedWorkbench ide(window);
    const auto services = IdeService<INTAServices>();
    delete services->CreateDockableForm(window);
    Pump();
    services->CreateDockableForm(window);
    Pump();
    EXPECT_TRUE(window->Frame->Showing());
    services->UnregisterDockableForm(window);
    EXPECT_FALSE(window->Frame);
    // An identifier that is no longer registered gives null, not a fresh form.
    EXPECT_FALSE(services->CreateDockableForm(window));
}

TEST_F(WorkbenchAddOns, LinuxHasTheNativeSdkAndProfileUnlessTheSettingsNameOthers)
{
    TTestWorkbench ide;
    const auto sdks = IdeService<IOTAPlatformSDKServices>();
    const auto profiles = IdeService<IOTARemoteProfileServices>();
    ASSERT_TRUE(sdks && profiles);
    // The blanks and the lower case are deliberate: the platform's name is matched without regard
    // to either.
    EXPECT_FALSE(sdks->GetDefaultPlatformSDK(" linux64 ").empty());
    EXPECT_FALSE(profiles->GetDefaultProfile("Linux64").empty());
    EXPECT_EQ(sdks->GetDefaultPlatformSDK("Win64"), "");

    const std::string key = std::string(BaseRegistryKey) + "\\PlatformSDKs";
    // Written while the workbench runs. The changed answers below show that the service does not
    // stay with what it knew at the start.
    WriteRegistryString(TRegistryRoot::rrCurrentUser, key, "Default_Linux64", "");
    WriteRegistryString(TRegistryRoot::rrCurrentUser, key, "Default_Win64", "Windows 11");
    EXPECT_EQ(sdks->GetDefaultPlatformSDK("Linux64"), "");
    EXPECT_EQ(sdks->GetDefaultPlatformSDK("Win64"), "Windows 11");
    // SDKs and profiles are set apart from each other, so the entry for the SDK leaves the
    // profile's default alone.
    EXPECT_FALSE(profiles->GetDefaultProfile("Linux64").empty());
    // Constructed for its effect on the settings: setting up the installation again must not put
    // the native SDK back over the stored entry.
    const TIdeInstallation nextStart;
    EXPECT_EQ(sdks->GetDefaultPlatformSDK("Linux64"), "") << "the user's choice";
}

// Both identifiers must lead to the very same object, so the test compares pointers instead of
// asking merely whether something was found.
TEST_F(WorkbenchAddOns, TheDebuggerAnswersTheIdesGuidAndItsFormerOne)
{
    TTestWorkbench ide;
    const auto debugger = IdeService<IOTADebuggerServices>();
    ASSERT_TRUE(debugger);
    EXPECT_TRUE(BorlandIDEServices()->GetService(IOTADebuggerServices::FormerIid) == debugger);
    EXPECT_TRUE(BorlandIDEServices()->GetService(TGuid("{587EAFAE-B8B2-4007-A233-BE09052BB67A}")) == debugger);
}

// The expected calls, step by step: tab 1 displays, tab 0 hides, tab 1 displays again, the reload
// displays once more, and unregistering closes.
TEST_F(WorkbenchAddOns, ASubViewIsOfferedForItsFilesAndGoesWhenUnregistered)
{
    const TExample example;
    TTestWorkbench ide;
    const auto view = MakeRef<TSampleView>();
    // Opens the file as well as finding its tabs, so each call also brings that file's editor to
    // the front.
    const auto tabsOf = [&](const std::string& APath) -> TTabSet& {
        return Named<TTabSet>(*ide.Feature<TEditors>().PageOf(&ide.OpenEditor(APath)), "ViewTabs");
    };
    auto& tabs = tabsOf(example.Write("a.json", "{}"));
    // The file is already open here, so its page must take up the new tab, and `tabs` must stay
    // valid while it does. The frame waits until the tab is chosen.
    const int handle = IdeService<IOTAEditorViewServices>()->RegisterEditorSubView(view);
    EXPECT_FALSE(view->Frame);

    for (const int index : {1, 0, 1})
        tabs.Choose(index);
    ide.Screenshot("workbench-subview");
    EXPECT_TRUE(view->Frame->Showing());
    EXPECT_GT(tabs.Height(), 10);
    // A page with no view besides its source shows no tab strip. Opening the unit covers the
    // sample view, yet the list below has no second `hide` for it.
    EXPECT_FALSE(tabsOf(example.Unit()).Visible());
    // The file gets new content on disk first; the reload then displays the view again, although
    // its tab was never left.
    IdeService<IOTAActionServices>()->ReloadFile(example.Write("a.json", "[]"));

    IdeService<IOTAEditorViewServices>()->UnregisterEditorSubView(handle);
    EXPECT_THAT(view->Calls, ElementsAre("display", "hide", "display", "display", "closed"));
    EXPECT_FALSE(view->Frame);
}

// The view counts its displays: one for choosing the tab, one for both outside writes together,
// none for the write that its own button makes.
TEST_F(WorkbenchAddOns, ASubViewIsShownAgainWhenOthersWriteToItsBufferButNotForItsOwnWrites)
{
    const TExample example;
    TTestWorkbench ide;
    const auto view = MakeRef<TSampleView>();
    auto& editor = ide.OpenEditor(example.Write("a.json", "{}"));
    // Each call takes a new writer, which inserts at the start of the buffer. So `{}` becomes
    // `1{}`, `21{}` and finally `321{}`.
    const auto write = [&editor](std::string_view AText) { editor.CreateUndoableWriter()->Insert(AText); };
    const int handle = IdeService<IOTAEditorViewServices>()->RegisterEditorSubView(view);
    Named<TTabSet>(*ide.Feature<TEditors>().PageOf(&editor), "ViewTabs").Choose(1);
    auto& button = Named<TButton>(*view->Frame, "WriteButton");
    button.OnClick = [&] { write("3"); };

    write("1");
    write("2");
    // The view is told from the queue, not within the write, which is why two writes before this
    // line count once.
    Pump();
    EXPECT_THAT(view->Calls, ElementsAre("display", "display")) << "once for both writes";
    ClickOn(button);
    Pump();
    EXPECT_EQ(editor.GetContent(), "321{}");
    EXPECT_THAT(view->Calls, ElementsAre("display", "display"));
    // The button's handler refers to the local `write`. Unregistering removes the frame with its
    // button while that local still exists.
    IdeService<IOTAEditorViewServices>()->UnregisterEditorSubView(handle);
}

// The visited page shows one `created` for two presses of OK. The other is never made, so it is
// neither validated nor told that the dialog closed.
TEST_F(WorkbenchAddOns, OptionsPagesAreMadeWhenVisitedAndCanRefuse)
{
    TTestWorkbench ide;
    const auto visited = MakeRef<TSamplePage>("Tools.First");
    const auto unvisited = MakeRef<TSamplePage>("Tools.Second");
    for (const auto& page : {visited, unvisited})
        IdeService<INTAEnvironmentOptionsServices>()->RegisterAddInOptions(page);

    // Both answers must exist before `Execute`, which returns after the dialog has closed. They
    // are used in the order of their declaration: this one meets the refusal, the next one the
    // second try.
    const TModalAnswer answer([](TForm& ADialog) {
        auto& tree = Named<TVirtualStringTree>(ADialog, "PageTree");
        tree.SetSelected(tree.GetFirst()->GetNextSibling());
        tree.SetSelected(tree.GetFirst());
        Named<TButton>(ADialog, "OKButton").Click();
    });
    // After the refusal the dialog is still to be answered, with the refusing page selected so
    // that the user sees what to correct.
    const TModalAnswer secondTry([](TForm& ADialog) {
        EXPECT_EQ(Named<TVirtualStringTree>(ADialog, "PageTree").Selected()->Text(), "First");
        Named<TButton>(ADialog, "OKButton").Click();
    });
    ide.Execute("ToolsOptionsCommand");
    EXPECT_THAT(visited->Calls, ElementsAre("created", "validated", "validated", "accepted"));
    EXPECT_THAT(unvisited->Calls, ElementsAre());
}

// The page is made after the dialog has opened, so its controls join the tab order late; they must
// still come before the buttons.
TEST_F(WorkbenchAddOns, TabLeadsFromThePageTreeIntoAPageVisitedAfterOpening)
{
    TTestWorkbench ide;
    for (const auto* caption : {"Tools.First", "Tools.Second"})
        IdeService<INTAEnvironmentOptionsServices>()->RegisterAddInOptions(MakeRef<TSamplePage>(caption));

    std::string reached;
    const TModalAnswer answer([&](TForm& ADialog) {
        auto& tree = Named<TVirtualStringTree>(ADialog, "PageTree");
        auto* second = tree.GetFirst();
        // The caption `Tools.Second` becomes a node `Second` below `Tools`, so the search uses
        // `GetNext`, which also descends into children.
        while (second && second->Text() != "Second")
            second = second->GetNext();
        ASSERT_TRUE(second);
        tree.SetSelected(second);
        SendKey(tree, vkTab);
        // `reached` stays empty when nothing visible has the focus, and the comparison at the end
        // then fails.
        if (auto* focused = ADialog.ActiveControl(); focused && focused->Showing())
            reached = focused->Name();
        // Cancel, because `TSamplePage` would refuse the first OK and keep the dialog open.
        Named<TButton>(ADialog, "CancelButton").Click();
    });
    ide.Execute("ToolsOptionsCommand");
    EXPECT_EQ(reached, "Field") << "the page comes before OK and Cancel";
}

TEST_F(WorkbenchAddOns, TheChosenThemeReachesNotifiersAndSurvivesARestart)
{
    struct TWatcher : TNotifierObject<INTAIDEThemingServicesNotifier>
    {
        // Asks the service instead of noting the mere call, so the test also shows that the new
        // theme is in force by the time notifiers hear of it.
        void ChangedTheme() override { Seen = IdeService<IOTAIDEThemingServices>()->GetActiveTheme(); }
        std::string Seen;
    };
    // The theme that the run does not show, so that choosing it is a change.
    const TTheme chosen = RunInDarkTheme() ? thLight : thDark;
    {
        TTestWorkbench ide({.Language = TLanguage::lgGerman});
        const auto watcher = MakeRef<TWatcher>();
        IdeService<IOTAIDEThemingServices>()->AddNotifier(watcher);
        const TModalAnswer answer([&](TForm& ADialog) {
            // The enumerator serves as the item's index, so the box must list the themes in the
            // order of `TTheme`.
            Named<TComboBox>(ADialog, "ThemeBox").Choose(chosen);
            // The run is German, but the box shows the stored choice, and that is what OK writes
            // back.
            EXPECT_EQ(Named<TComboBox>(ADialog, "LanguageBox").Text(), "English");
            EXPECT_EQ(Named<TLabel>(ADialog, "SwitchNote").Caption(),
                      "Dieser Lauf ist deutsch, weil --language=de es verlangt.");
            EXPECT_TRUE(Named<TLabel>(ADialog, "SwitchNote").Showing());
            SaveScreenshot(ADialog, "workbench-options");
            Named<TButton>(ADialog, "OKButton").Click();
        });
        ide.Execute("ToolsOptionsCommand");
        EXPECT_EQ(watcher->Seen, chosen == thDark ? "Dark" : "Light");
    }
    // The theme belongs to the process and outlives the workbench. Setting the other one first
    // makes the next start bring the chosen one back by itself: with dark chosen, light is set
    // here and dark must return.
    SetTheme(chosen == thDark ? thLight : thDark);
    const TTestWorkbench ide({}, TStartLook::slStored);
    EXPECT_EQ(CurrentTheme(), chosen);
    EXPECT_EQ(Language(), TLanguage::lgEnglish) << "the command line's language is for one run";
}

TEST_F(WorkbenchAddOns, TheMainWindowComesBackWhereItWas)
{
    // Right and bottom are positions, not sizes: the rectangle ends at 937 and 645, 900 wide and
    // 600 high.
    const TRect place{37, 45, 37 + 900, 45 + 600};
    {
        const TTestWorkbench ide;
        Application().MainForm()->SetBounds(place.Left, place.Top, place.Width(), place.Height());
    }
    const TTestWorkbench ide;
    const auto bounds = Application().MainForm()->BoundsRect();
    EXPECT_EQ(std::tuple(bounds.Left, bounds.Top, bounds.Width(), bounds.Height()),
              std::tuple(place.Left, place.Top, place.Width(), place.Height()));
}

// The view must go in two ways: with the page while the tile stays registered, and with the
// registration while the page stays open.
TEST_F(WorkbenchAddOns, WelcomeTilesLiveAsLongAsThePageAndTheirRegistration)
{
    const auto tile = MakeRef<TSampleTile>();
    TTestWorkbench ide;
    WelcomePagePluginService()->RegisterPluginCreator(tile);
    ide.Screenshot("workbench-tile");
    EXPECT_TRUE(tile->GetView()->Showing());
    ide.Execute("FileCloseCommand");
    EXPECT_FALSE(tile->GetView());
    ide.Execute("ViewWelcomePageCommand");
    // The tile is still registered, so reopening the page makes its view again without help from
    // the add-on.
    EXPECT_TRUE(tile->GetView());
    WelcomePagePluginService()->UnRegisterPluginCreator("Test.Tile");
    EXPECT_FALSE(tile->GetView());
}

// The same two tiles are measured in a window 1240 wide and in one 760 wide; no more than the
// width changes between the two.
TEST_F(WorkbenchAddOns, WelcomeTilesStandSideBySideWhileTheyFitAndOneBelowTheOtherInANarrowPage)
{
    const auto first = MakeRef<TSampleTile>("Test.First");
    const auto second = MakeRef<TSampleTile>("Test.Second");
    TTestWorkbench ide;
    WelcomePagePluginService()->RegisterPluginCreator(first);
    WelcomePagePluginService()->RegisterPluginCreator(second);
    auto& window = ide.Window();
    // Pumps first so that the layout after a resize is finished, and uses screen coordinates so
    // that the tiles compare whatever their parents are.
    const auto placed = [&] {
        Pump();
        return std::pair(first->GetView()->ClientToScreen({0, 0}), second->GetView()->ClientToScreen({0, 0}));
    };
    window.SetBounds(window.Left(), window.Top(), 1240, 800);
    const auto [left, right] = placed();
    EXPECT_EQ(left.Y, right.Y);
    EXPECT_GT(right.X, left.X);
    window.SetBounds(window.Left(), window.Top(), 760, 800);
    const auto [above, below] = placed();
    EXPECT_EQ(above.X, below.X);
    // Equal left edges alone would also fit tiles that overlap, so the second must start at or
    // below the end of the first.
    EXPECT_GE(below.Y, above.Y + first->GetView()->Height());
    ide.Screenshot("workbench-tiles-narrow");
}

// A theme change remakes the tile while the page is open and does nothing once it is closed.
// `MadeIn` also shows that the new theme is already current when the view is made.
TEST_F(WorkbenchAddOns, WelcomeTilesAreMadeAnewInANewTheme)
{
    const auto tile = MakeRef<TSampleTile>();
    TTestWorkbench ide;
    WelcomePagePluginService()->RegisterPluginCreator(tile);
    const TTheme first = CurrentTheme(), other = first == thDark ? thLight : thDark;
    SetTheme(other);
    EXPECT_THAT(tile->MadeIn, ElementsAre(first, other));
    EXPECT_TRUE(tile->GetView()->Showing());
    ide.Execute("FileCloseCommand");
    SetTheme(first);
    EXPECT_THAT(tile->MadeIn, ElementsAre(first, other)) << "no page, no tile";
}

TEST_F(WorkbenchAddOns, TheAboutBoxListsTheEntriesAndTheSplashEndsWithTheStart)
{
    // The splash service exists while plug-ins load and is gone once the constructor returns, so a
    // plug-in has to use it in `OnLoad`.
    TTestWorkbench ide({.OnLoad = [] { EXPECT_TRUE(SplashScreenServices()); }});
    EXPECT_FALSE(SplashScreenServices());
    const auto about = IdeService<IOTAAboutBoxServices>();
    // What `AddPluginInfo` returns is the handle for removal. The entry goes before the box is
    // ever opened, and its title must not turn up there.
    about->RemovePluginInfo(about->AddPluginInfo("Removed", "", {}, false, "", ""));
    about->AddPluginInfo(
        "Sample", std::string(InRunLanguage("What it does.\r\nWho made it.", "Was es tut.\r\nWer es gemacht hat.")),
        StockIconBitmap(siPackage, 24), false, "1.2", "");

    const TModalAnswer answer([](TForm& ADialog) { SaveScreenshot(ADialog, "workbench-about"); });
    ide.Execute("HelpAboutCommand");
    // The box joins title and version with a blank: `Sample` and `1.2` give `Sample 1.2`.
    EXPECT_THAT(answer.Texts, Contains("Sample 1.2"));
    EXPECT_THAT(answer.Texts, testing::Not(Contains("Removed")));
}

} // namespace
} // namespace Kelm::Workbench
