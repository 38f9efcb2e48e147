/*
 * Drives a running workbench as a person would, with keys, clicks, menu verbs and commands, and
 * compares what its trees, tabs, editors and files then hold. WorkbenchWindow starts the workbench
 * before the test body, while the tests that must set the registry, language or theme beforehand
 * construct it themselves. Layout and focus follow input through the event queue, so tests pump
 * before they look, or wait with PumpUntil where a change may take several rounds. A dialog is
 * answered by a TModalAnswer that must exist before the command that opens the dialog.
 */
#include "platform/ide/LocalMenu.h"
#include "platform/os/Environment.h"
#include "platform/os/Registry.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Menus.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/WindowRegistry.h"
#include "platform/ui/qt/Bridge.h"
#include "workbench/configurations/IdeSettings.h"
#include "workbench/core/Texts.h"
#include "workbench/docking/DockSite.h"
#include "workbench/docking/DockTabs.h"
#include "workbench/editor/Editors.h"
#include "workbench/modules/EditView.h"
#include "workbench/projects/ProjectManager.h"
#include "workbench/shell/WorkbenchForm.h"
#include "workbench/testing/TestWorkbench.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QMainWindow>
#include <QTabBar>
#include <QToolButton>
#include <gmock/gmock.h>
#include <map>

namespace Kelm::Workbench {
namespace {

using namespace Testing;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// The member order matters: Example is built before Ide and destroyed after it, so the example
// outlives the workbench that has its files open.
class WorkbenchWindow : public TUiTest
{
protected:
    // Looks up the current editor's page at each call and dereferences it, so a file must be open.
    // A test that switches editors gets the new control from its next call.
    TEditControl& Code() { return Ide.Feature<TEditors>().PageOf(Ide.Modules().CurrentEditor())->Code(); }
    TVirtualStringTree& Projects() { return Ide.Feature<TProjectManager>().Tree(); }

    // Walks the nodes in the tree's own order and returns the first whose text matches exactly, so
    // a modified or translated caption does not match. A missing node throws instead of giving
    // null, which lets tests state an absence with EXPECT_THROW.
    static TTreeNode& NodeOf(TCustomTree& ATree, std::string_view AText)
    {
        for (auto* node = ATree.GetFirst(); node; node = node->GetNext())
            if (node->Text() == AText)
                return *node;
        throw EArgumentException("No node " + std::string(AText));
    }

    // Aims at the middle of the node's rectangle, then pumps so that whatever the click set off
    // has run before the caller goes on.
    static void DoubleClick(TCustomTree& ATree, std::string_view AText)
    {
        SendMouseDoubleClick(ATree, NodeOf(ATree, AText).DisplayRect(true).CenterPoint());
        Pump();
    }

    TExample Example;
    TTestWorkbench Ide;
};

TEST_F(WorkbenchWindow, APaneThatASmallWindowSqueezedGrowsBackWithIt)
{
    Ide.Open(Example.Group());
    Pump();
    auto& main = *Application().MainForm();
    // The pane is the form that holds the project tree. The reference stays in use through both
    // resizes, so the widths compared belong to one and the same pane.
    const auto& pane = *Projects().ParentForm();
    const int width = pane.Width();
    main.SetBounds(main.Left(), main.Top(), 300, 500);
    Pump();
    // Without a real squeeze the final comparison would hold trivially, so the test stops here if
    // the pane kept its width.
    ASSERT_LT(pane.Width(), width) << main.Width();
    main.SetBounds(main.Left(), main.Top(), 1240, 800);
    // Exact equality is wanted: the pane has to return to the width it had, not merely grow. The
    // wait allows the layout to settle over several rounds of events.
    ASSERT_TRUE(PumpUntil([&] { return pane.Width() == width; })) << pane.Width();
}

TEST_F(WorkbenchWindow, APaneThatWouldLikeToBeWideOpensNoWiderThanAShareOfTheMainWindow)
{
    auto& main = *Application().MainForm();
    // Both widths leave the share below the 1000 that the form asks for: a site of 1240 allows
    // 496, one of 2400 allows 960. The wish would be met in full only from a site width of 2500.
    for (const int width : {1240, 2400}) {
        main.SetBounds(main.Left(), main.Top(), width, 800);
        Pump();
        TForm wide;
        // The name carries the width, so the two rounds dock forms of different names.
        wide.SetName("WidePane" + std::to_string(width));
        wide.SetWidth(1000);
        Ide.Docks().Add(wide, dsRight, DesignedWidth(wide));
        Ide.Docks().Reveal(wide);
        Pump();
        const auto& site = Ide.Docks();
        EXPECT_LE(wide.Width(), site.Width() * 2 / 5) << width;
        // The lower bound keeps a pane that is far too narrow from passing, with 10 pixels of
        // slack. For a site of 1240 the pane must lie between 486 and 496.
        EXPECT_GE(wide.Width(), std::min(1000, site.Width() * 2 / 5) - 10) << width;
        EXPECT_GE(Ide.Feature<TEditors>().Window().Width(), 360) << width;
        // The form is a local of this round, so it is taken out of view before it is destroyed and
        // before the next width is tried.
        Ide.Docks().Conceal(wide);
    }
}

TEST_F(WorkbenchWindow, AFloatingPaneIsATopLevelWindowAboveTheMainOne)
{
    Ide.Open(Example.Group());
    Pump();
    const auto& pane = *Projects().ParentForm();
    // The handle is taken while the pane is docked and used for the later lookups, so the test
    // also requires that floating and docking keep the window's handle.
    const auto handle = pane.Handle();
    EXPECT_NE(WindowRegistry::Find(handle)->Parent, 0u) << "docked";
    // The form's widget sits directly in its dock widget. The cast gives null for a parent of
    // another type, which the assertion below turns into a clear failure.
    auto* dock = qobject_cast<QDockWidget*>(WidgetOf(pane).parentWidget());
    ASSERT_NE(dock, nullptr);
    dock->setFloating(true);
    ASSERT_TRUE(PumpUntil([&] { return WindowRegistry::Find(handle)->Parent == 0; }));
    // A copy of the record, so the checks on owner and visibility look at one state. The waits
    // before and after ask the registry anew in each round.
    const auto floating = *WindowRegistry::Find(handle);
    EXPECT_EQ(floating.Owner, WindowRegistry::MainWindow());
    EXPECT_TRUE(floating.Visible);
    const auto tops = WindowRegistry::TopLevelWindows();
    EXPECT_TRUE(std::ranges::any_of(tops, [&](const TWindowInfo& AInfo) { return AInfo.Handle == handle; }));
    // A pane that floated without its child windows would still pass the checks above, so its
    // descendants are looked for as well.
    EXPECT_FALSE(WindowRegistry::Descendants(handle).empty()) << "the tree goes along";
    dock->setFloating(false);
    EXPECT_TRUE(PumpUntil([&] { return WindowRegistry::Find(handle)->Parent != 0; }));
}

TEST_F(WorkbenchWindow, PanesThatShareAPlaceAreTheTabsOfATabSetWithTheirFormsAsObjects)
{
    Ide.Open(Example.Group());
    Pump();
    auto& main = *Application().MainForm();
    auto& messages = Ide.Form("TMessageViewForm");
    ASSERT_TRUE(Ide.Execute("ViewEventLogCommand"));
    Pump();
    auto& events = Ide.Form("TDebugLogView");
    auto& strip = Named<TDockTabs>(main, "BottomDockTabs");
    EXPECT_EQ(strip.Tabs().ToVector(), (std::vector<std::string>{messages.Caption(), events.Caption()}));
    EXPECT_EQ(strip.Tabs().Objects(0), &messages);
    EXPECT_EQ(strip.Tabs().Objects(1), &events);
    // The event log was opened last and is in front: index 1 of the two tabs, with the messages
    // hidden behind it.
    EXPECT_EQ(strip.TabIndex(), 1);
    // Asks the registry by handle, so it tells whether the window is really visible and not just
    // which tab is marked.
    const auto shown = [](const TForm& AForm) { return WindowRegistry::Find(AForm.Handle())->Visible; };
    EXPECT_FALSE(shown(messages));

    // A person's click on the tab.
    const_cast<QTabBar*>(strip.Bar())->setCurrentIndex(0);
    Pump();
    EXPECT_EQ(strip.TabIndex(), 0);
    EXPECT_TRUE(shown(messages));
    // Goes through the published property by name, the way a caller without the class's
    // declaration would, and must swap the visible form just as the click did.
    SetPropValue(strip, "TabIndex", std::int64_t(1));
    Pump();
    EXPECT_TRUE(shown(events)) << "the published index chooses as the click does";
    EXPECT_FALSE(shown(messages));

    const auto& site = Named<TWinControl>(main, "DockSite");
    qobject_cast<QDockWidget*>(WidgetOf(events).parentWidget())->close();
    // Searches the site's controls by name each time instead of using strip, because the tab strip
    // itself may go once one pane is left. No strip counts as 0 tabs, so the wait below accepts
    // both a strip with a single tab and none.
    const auto tabsLeft = [&] {
        const auto& controls = site.Controls();
        const auto found = std::ranges::find(controls, "BottomDockTabs", &TControl::Name);
        return found == controls.end() ? 0 : static_cast<TDockTabs*>(*found)->Tabs().Count();
    };
    EXPECT_TRUE(PumpUntil([&] { return tabsLeft() <= 1; })) << "a closed pane has no tab";
}

TEST_F(WorkbenchWindow, TabsOfPanesThatDoNotFitKeepAReadableWordAndScroll)
{
    Ide.Open(Example.Group());
    // Yields null when the form is not the direct child of a dock widget.
    const auto dockOf = [](const TForm& AForm) { return qobject_cast<QDockWidget*>(WidgetOf(AForm).parentWidget()); };
    auto* projects = dockOf(Ide.Form("TProjectManagerForm"));
    ASSERT_NE(projects, nullptr);
    // The dock widget's parent is the Qt main window that arranges the docks, and tabifyDockWidget
    // has to be called on it.
    auto& area = *qobject_cast<QMainWindow*>(projects->parentWidget());
    for (const auto* command : {"ViewEventLogCommand", "ViewToDoListCommand", "ViewCallStackCommand"})
        ASSERT_TRUE(Ide.Execute(command)) << command;
    // A person drags them into the narrow pane of the projects.
    for (const auto* form : {"TMessageViewForm", "TDebugLogView", "TToDoListWindow", "TCallStackView"})
        area.tabifyDockWidget(projects, dockOf(Ide.Form(form)));
    projects->raise();
    Pump();

    auto& main = *Application().MainForm();
    // Gives null until LeftDockTabs exists, so the wait below tests the pointer before it counts.
    // The five tabs are the projects and the four forms moved to them.
    const auto strip = [&] {
        return static_cast<TDockTabs*>(Named<TWinControl>(main, "DockSite").FindComponent("LeftDockTabs"));
    };
    ASSERT_TRUE(PumpUntil([&] { return strip() && strip()->Tabs().Count() == 5; }));
    const auto& bar = *strip()->Bar();
    SaveScreenshot(main, "workbench-narrow-pane-tabs");
    for (int tab = 0; tab < bar.count(); ++tab) {
        const auto caption = bar.tabText(tab);
        // The text before the first space, or the whole caption if it has none: "To-Do List" gives
        // "To-Do". The tab must be wider than this word, so the word can be read even where the
        // rest is cut off.
        const auto word = caption.left(caption.indexOf(' ') < 0 ? caption.size() : caption.indexOf(' '));
        EXPECT_GT(bar.tabRect(tab).width(), bar.fontMetrics().horizontalAdvance(word)) << FromQt(caption);
    }
    EXPECT_GT(bar.tabRect(bar.count() - 1).right(), bar.width()) << "the tabs that do not fit lie beyond the edge";
    // A tab of one word keeps it whole, so only one of several words is cut short ("To-Do List", of the English
    // ones; the German ones are one word each), and it shows its whole caption once it is chosen.
    struct TSizes : QTabBar
    {
        using QTabBar::tabSizeHint;
    };
    // A tab is whole when it is at least as wide as the bar's own size hint for it. The nested
    // type is there to make tabSizeHint callable, which QTabBar declares protected.
    const auto whole = [&](int ATab) {
        return bar.tabRect(ATab).width() >= static_cast<const TSizes&>(bar).tabSizeHint(ATab).width();
    };
    // Ends as the index of the first tab that is cut short, or as the number of tabs if none is.
    int cut = 0;
    while (cut < bar.count() && whole(cut))
        ++cut;
    bool severalWords = false;
    for (int tab = 0; tab < bar.count(); ++tab)
        severalWords = severalWords || bar.tabText(tab).contains(' ');
    if (!severalWords) {
        // The message is built only on failure, and then cut is less than the count and names a
        // real tab.
        EXPECT_EQ(cut, bar.count()) << "a tab of one word is cut short: " << FromQt(bar.tabText(cut));
    } else {
        ASSERT_LT(cut, bar.count()) << "a tab of several words is cut short";
        // Choosing the tab may resize it through later events, so the width is awaited, not read
        // at once.
        const_cast<QTabBar&>(bar).setCurrentIndex(cut);
        EXPECT_TRUE(PumpUntil([&] { return whole(cut); })) << FromQt(bar.tabText(cut));
    }
    SaveScreenshot(main, "workbench-narrow-pane-tabs-chosen");
    // QTabBar keeps its scroll buttons as child tool buttons even while they are hidden, so
    // finding them proves nothing and visibility is what counts.
    const auto scrollButtons = bar.findChildren<QToolButton*>();
    EXPECT_TRUE(std::ranges::any_of(scrollButtons, &QWidget::isVisible)) << "and scroll into sight";
}

TEST_F(WorkbenchWindow, AUnitIsOpenedTypedInUndoneAndSavedWithItsOtherBytesUntouched)
{
    // The text mixes the three line ends CRLF, LF and CR, starts with a byte order mark and holds
    // two bytes that are not valid UTF-8. An editor that normalised line ends or decoded and
    // encoded the whole text would change bytes nobody typed over.
    const std::string head = "\xEF\xBB\xBFunit Odd;\r\n  // \xE4\xFF\n";
    const std::string tail = "\rend.";
    WriteBytes(Example.Unit(), head + tail);
    Ide.Open(Example.Group());
    DoubleClick(Projects(), "InvoiceModel.pas");
    ASSERT_TRUE(Code().Focused());

    // Down and End lead to the end of the comment line, and Return opens a line that takes over
    // its indent of two spaces. The new line also ends in LF like the one it was split from, hence
    // "  kept ä\n" in the expected bytes.
    SendKey(Code(), vkDown);
    SendKey(Code(), vkEnd);
    SendKey(Code(), vkReturn);
    SendText(Code(), "kept ä");
    // The cursor move separates the two pieces of typing. "undone" goes in before the "ä", and a
    // single undo must remove that whole word and leave "kept ä" alone.
    SendKey(Code(), vkLeft);
    SendText(Code(), "undone");
    SendKey(Code(), 'Z', {ssCtrl});
    // The star remains after the undo, because the first piece of typing is still unsaved.
    EXPECT_EQ(Ide.Feature<TEditors>().CurrentPage()->Caption(), "InvoiceModel.pas *");
    SendKey(Code(), 'S', {ssCtrl});

    EXPECT_EQ(ReadBytes(Example.Unit()), head + "  kept ä\n" + tail);
    // After the save nothing is left to write, so the command reports that it did not run.
    EXPECT_FALSE(Ide.Execute("FileSaveAllCommand"));
}

TEST_F(WorkbenchWindow, MouseClipboardAndTabEditTheBuffer)
{
    auto& editor = Ide.OpenEditor(Example.Write("A.pas", "alpha beta\r\ngamma"));
    int gutterLine = 0;
    const auto hook = Ide.Modules().OnGutterClick.Connect([&](TSourceEditor&, int ALine) { gutterLine = ALine; });
    // The point lies in the gutter beside the second row. Lines are counted from 1, and the
    // initial 0 of gutterLine shows a click that never arrived.
    SendMouseClick(Code(), {5, 25});
    EXPECT_EQ(gutterLine, 2);

    // The double click selects "alpha" and the cut leaves " beta" in the first line. Ctrl+End goes
    // behind "gamma", Tab adds two spaces and not a tab character, and the paste gives "gamma
    // alpha". The CRLF between the lines stays.
    SendMouseDoubleClick(Code(), {75, 5});
    SendKey(Code(), 'X', {ssCtrl});
    EXPECT_EQ(ClipboardText(), "alpha");
    SendKey(Code(), vkEnd, {ssCtrl});
    SendKey(Code(), vkTab);
    SendKey(Code(), 'V', {ssCtrl});
    EXPECT_EQ(editor.GetContent(), " beta\r\ngamma  alpha");
}

TEST_F(WorkbenchWindow, AMessageLeadsToItsLineInTheMiddleOfTheView)
{
    const auto path = Example.Write("Long.pas", std::string(1000, '\n'));
    Ide.Messages().Add(Ide.Messages().BuildGroup(),
                       {.Text = "here", .Kind = otamkError, .FileName = path, .Line = 500});
    Pump();
    DoubleClick(Named<TVirtualStringTree>(Ide.Form("TMessageViewForm"), "MessageTreeView0"), "here");

    const auto view = IdeService<IOTAEditorServices>()->GetTopView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetCursorPos().Line, 500);
    // Halving the sum of the rows may round, so one row of difference is allowed: rows 480 to 519
    // give 499.
    EXPECT_NEAR((view->GetTopRow() + view->GetBottomRow()) / 2, 500, 1);
    const int top = view->GetTopRow();
    // A positive wheel delta turns away from the user and scrolls towards the start, so the top
    // row must get smaller.
    SendMouseWheel(Code(), {100, 100}, 120);
    EXPECT_LT(view->GetTopRow(), top);
}

TEST_F(WorkbenchWindow, AnAddOnsMessageGroupKeepsOnlyItsNewestLinesAndCountsTheOthers)
{
    const auto group = Ide.Messages().AddMessageGroup("Mine");
    // The loop includes its limit and so adds one line more than the group may hold, which sets
    // off the removal exactly once.
    for (size_t i = 0; i <= TMessageList::MostAddOnLines; ++i)
        Ide.Messages().AddTitleMessage(std::to_string(i), group);
    constexpr auto half = TMessageList::MostAddOnLines / 2;
    auto lines = Ide.MessageLines("Mine");
    ASSERT_EQ(lines.size(), half + 2);
    const auto removed = [](size_t ACount) {
        return TrFormat("(%d earlier lines were removed from this tab.)",
                        "(%d frühere Zeilen wurden aus diesem Reiter entfernt.)", static_cast<int>(ACount));
    };
    EXPECT_EQ(lines[0], removed(half));
    EXPECT_EQ(lines[1], std::to_string(half));
    EXPECT_EQ(lines.back(), std::to_string(TMessageList::MostAddOnLines));
    EXPECT_EQ(Named<TVirtualStringTree>(Ide.Form("TMessageViewForm"), "MessageTreeView2").GetFirst()->Text(), lines[0]);
    for (size_t i = 0; i < TMessageList::MostAddOnLines / 2; ++i)
        Ide.Messages().AddTitleMessage("more", group);
    lines = Ide.MessageLines("Mine");
    EXPECT_EQ(lines[0], removed(2 * half - 1)) << "the former count went too";
    EXPECT_EQ(lines[1], std::to_string(2 * half - 1));
}

// A message that names the output it belongs to and its line number there. These two values are
// what the notes about removed lines can be checked against; file, line and column are left empty
// because the message leads to no source.
class TOutputLine : public TInterfacedObject<INTAOutputMessage>
{
public:
    TOutputLine(std::string AOutput, std::size_t ANumber) : FOutput(std::move(AOutput)), FNumber(ANumber) {}

    std::string GetLineText() const override { return FOutput + " " + std::to_string(FNumber); }
    std::string GetFileName() const override { return {}; }
    int GetLineNumber() const override { return 0; }
    int GetColumnNumber() const override { return 0; }
    std::string GetOutputName() const override { return FOutput; }
    std::size_t GetOutputLineNumber() const override { return FNumber; }

private:
    std::string FOutput;
    std::size_t FNumber;
};

TEST_F(WorkbenchWindow, AnAddOnsMessageGroupRemovesLinesOfOutputBeforeItsOwnAndSaysWhichWent)
{
    const auto messages = IdeService<IOTAMessageServices>();
    const auto group = messages->AddMessageGroup("Mine");
    // Adds the lines AFirst to ALast, both included.
    const auto output = [&](const std::string& AName, std::size_t AFirst, std::size_t ALast) {
        for (auto i = AFirst; i <= ALast; ++i)
            messages->AddCustomMessage(MakeRef<TOutputLine>(AName, i), group);
    };
    const auto removed = [](std::string_view AOutput, std::size_t AFirst, std::size_t ALast) {
        return TrFormat("(Lines %d to %d of the output of %s were removed from this tab.)",
                        "(Die Zeilen %d bis %d der Ausgabe von %s wurden aus diesem Reiter entfernt.)", AFirst, ALast,
                        AOutput);
    };
    messages->AddTitleMessage("> tms build", group);
    // Together with the title before and the two after it, this makes one line more than the
    // limit, so the last title sets off the removal.
    output("tms build", 1, TMessageList::MostAddOnLines - 2);
    messages->AddTitleMessage("tms build finished.", group);
    messages->AddTitleMessage("The run finished.", group);
    auto lines = Ide.MessageLines("Mine");
    // The note takes the place of one more line.
    ASSERT_EQ(lines.size(), TMessageList::MostAddOnLines / 2 + 1);
    EXPECT_THAT(std::vector(lines.begin(), lines.begin() + 3),
                ElementsAre("> tms build", removed("tms build", 1, 2'001), "tms build 2002"));
    EXPECT_THAT(std::vector(lines.end() - 2, lines.end()), ElementsAre("tms build finished.", "The run finished."));

    // Two outputs at once, after the rest of the first: one note for each, where their lines were.
    for (std::size_t i = 1; i <= 1'100; ++i) {
        output("tms update", i, i);
        output("make", i, i);
    }
    lines = Ide.MessageLines("Mine");
    // The limit is passed when i is 1000. The 1997 remaining build lines go first and widen the
    // old note to 1 to 3998. Then five of the newer lines go in the order they came, which takes
    // three of "tms update" and two of "make", since "tms update" is written first in each round.
    EXPECT_THAT(std::vector(lines.begin(), lines.begin() + 7),
                ElementsAre("> tms build", removed("tms build", 1, 3'998), "tms build finished.", "The run finished.",
                            removed("tms update", 1, 3), removed("make", 1, 2), "make 3"));
    EXPECT_EQ(Named<TVirtualStringTree>(Ide.Form("TMessageViewForm"), "MessageTreeView2").GetFirst()->Text(), lines[0]);
    Ide.Messages().Reveal(dynamic_cast<TMessageGroup&>(*group));
    Pump();
    SaveScreenshot(Ide.Form("TWorkbenchForm"), "workbench-output-lines-removed");
}

TEST_F(WorkbenchWindow, MessageGroupsAppearUnderTheNamesThatAddOnsRead)
{
    const auto messages = IdeService<IOTAMessageServices>();
    messages->AddTitleMessage("line", messages->AddMessageGroup("Mine"));
    auto& form = Ide.Form("TMessageViewForm");
    EXPECT_THAT(Named<TTabSet>(form, "MessageGroups").Tabs().ToVector(),
                ElementsAre(Tr("Build", "Erzeugen"), Tr("Output", "Ausgabe"), "Mine"));
    // The number in the tree's name is the position of its tab, so the first group added behind
    // Build and Output has tree 2.
    auto& tree = Named<TVirtualStringTree>(form, "MessageTreeView2");
    EXPECT_EQ(tree.GetFirst()->Text(), "line");
    messages->ClearAllMessages();
    EXPECT_EQ(tree.Count(), 0);
}

// Has no workbench of its own, so that a test can write to the registry before it starts one.
class WorkbenchStart : public TUiTest
{};

TEST_F(WorkbenchStart, AProblemReportedBeforeTheMessageViewIsShownInIt)
{
    const TExample example;
    const auto missing = example.Path("bplGone.so");
    // Lists a package whose file is not there, which the workbench meets while it starts and
    // before there is a message view to show the problem in.
    WriteRegistryString(TRegistryRoot::rrCurrentUser, std::string(BaseRegistryKey) + "\\Known Packages", missing, "");
    const TTestWorkbench ide;
    auto& form = ide.Form("TMessageViewForm");
    const auto* line = Named<TVirtualStringTree>(form, "MessageTreeView1").GetFirst();
    ASSERT_NE(line, nullptr);
    EXPECT_THAT(line->Text(), HasSubstr(missing));
    EXPECT_EQ(Named<TTabSet>(form, "MessageGroups").TabIndex(), 1) << "the Output tab is in front";
}

TEST_F(WorkbenchWindow, ClosingAsksAboutChangesAndAnotherThreadSeesTheQuestion)
{
    Ide.OpenEditor(Example.Unit()).SetContent("changed");
    {
        const TModalAnswer answer([](TForm&) {
            // The handler runs on the main thread while the question is open, and join keeps that
            // thread blocked. The registry must therefore answer from its own data: a call that
            // waited for the main thread would never return.
            std::thread([] {
                const auto windows = WindowRegistry::TopLevelWindows();
                ASSERT_EQ(windows.size(), 2U);
                // The question comes first and the main window second, disabled for as long as the
                // modal form is open.
                EXPECT_FALSE(windows[1].Enabled);
                EXPECT_EQ(WindowRegistry::ReadContent(windows[0].Handle).Buttons.size(), 3U);
            }).join();
        });
        Ide.Execute("FileExitCommand");
        EXPECT_THAT(answer.Texts,
                    Contains(TrFormat("Save changes to %s?", "Änderungen an %s speichern?", "InvoiceModel.pas")));
    }
    // The handler pressed no button, and an unanswered question must not let the program end.
    EXPECT_FALSE(Application().Terminated());

    // The first answer has gone out of scope with its block, so this one alone handles the next
    // question. Yes saves the text before the editor closes.
    const TModalAnswer answer(mrYes);
    Ide.Execute("FileCloseCommand");
    EXPECT_EQ(ReadBytes(Example.Unit()), "changed");
    EXPECT_FALSE(Ide.Modules().CurrentEditor());
}

TEST_F(WorkbenchWindow, ClosingTabsKeepsTheProjectAndTheCurrentModuleRight)
{
    Ide.Open(Example.Unit());
    Ide.Open(Example.Program());
    Ide.Execute("FileCloseCommand");
    // Closing the last view of the program leaves its project open with no views, and the unit
    // opened earlier becomes current again.
    EXPECT_EQ(Ide.Workspace().ActiveProject()->Editor()->GetEditViewCount(), 0);
    EXPECT_EQ(IdeService<IOTAModuleServices>()->CurrentModule()->GetFileName(), Example.Unit());
}

TEST_F(WorkbenchWindow, TheProjectTreeFollowsTheSourceAndRunsVerbs)
{
    Ide.Open(Example.Group());
    Ide.OpenEditor(Example.Program()).SetContent("program Invoice; uses Extra in 'Extra.pas'; begin end.");
    // Nothing was saved and Extra.pas was never written, so the tree must have taken the unit from
    // the text in the editor.
    EXPECT_EQ(NodeOf(Projects(), "Extra.pas").Parent()->Text(), "Invoice");

    // The selection comes before the popup, since the verbs belong to the selected node and the
    // items are read after DoPopup.
    Projects().SetSelected(&NodeOf(Projects(), "InvoiceTests"));
    auto& menu = *Projects().PopupMenu();
    menu.DoPopup();
    const auto remove = std::ranges::find(menu.Items().Items(), "RemoveProjectsFromGroup", [](TMenuItem* AItem) {
        return dynamic_cast<IOTALocalMenu&>(*AItem).GetVerb();
    });
    ASSERT_NE(remove, menu.Items().Items().end());
    (*remove)->Click();
    EXPECT_THROW(NodeOf(Projects(), "InvoiceTests"), EArgumentException);
    EXPECT_THAT(Ide.Workspace().Group()->ListedFiles(), ElementsAre(Example.Project()));
}

TEST_F(WorkbenchWindow, AProjectsFilesAreAddedRenamedAndRemovedInTheTree)
{
    Ide.Open(Example.Group());
    Example.Write("Invoice/Extra.pas", "unit Extra;\r\ninterface\r\nimplementation\r\nend.\r\n");
    // A failed assertion inside the lambda leaves only the lambda, so the test goes on and reports
    // its later checks too. Click returns after the verb's dialog is closed, which is why the
    // callers set up their answer first.
    const auto runVerb = [this](std::string_view ANode, std::string_view AVerb) {
        Projects().SetSelected(&NodeOf(Projects(), ANode));
        auto& menu = *Projects().PopupMenu();
        menu.DoPopup();
        const auto item = std::ranges::find(menu.Items().Items(), AVerb, [](TMenuItem* AItem) {
            return dynamic_cast<IOTALocalMenu&>(*AItem).GetVerb();
        });
        ASSERT_NE(item, menu.Items().Items().end()) << AVerb;
        (*item)->Click();
    };
    {
        // The line feed at the end acts as Enter in the file name box and so confirms the dialog.
        // The block ends this answer before the next verb needs a different one.
        const TModalAnswer files([](TForm& AFiles) { SendText(Named<TEdit>(AFiles, "edtFileName"), "Extra.pas\n"); });
        runVerb("Invoice", "AddToProject");
    }
    EXPECT_EQ(NodeOf(Projects(), "Extra.pas").Parent()->Text(), "Invoice");
    {
        const TModalAnswer name([](TForm& AQuery) {
            Named<TEdit>(AQuery, "Edit").SetText("Extras.pas");
            PressButton(AQuery, "OK");
        });
        runVerb("Extra.pas", "Rename");
    }
    // The rename has to reach the file's name on disk and the unit name in its first line, not
    // just the node.
    EXPECT_THAT(ReadBytes(Example.Path("Invoice/Extras.pas")), HasSubstr("unit Extras;"));
    EXPECT_EQ(NodeOf(Projects(), "Extras.pas").Parent()->Text(), "Invoice");
    {
        const TModalAnswer yes([](TForm& AQuestion) { PressButton(AQuestion, mrYes); });
        runVerb("Extras.pas", "RemoveFromProject");
    }
    EXPECT_THROW(NodeOf(Projects(), "Extras.pas"), EArgumentException);
    Ide.Screenshot("workbench-project-files");
}

TEST_F(WorkbenchWindow, TheProjectTreeFollowsAProjectFileThatIsSavedAndReloaded)
{
    Ide.Open(Example.Group());
    Example.Write("Invoice/Notes.txt", "");
    Example.Write("Invoice/Readme.txt", "");
    auto& invoice = *Ide.Workspace().ActiveProject();
    invoice.AddFile(Example.Path("Invoice/Notes.txt"), false);
    invoice.Save(false, false);
    EXPECT_EQ(NodeOf(Projects(), "Notes.txt").Parent()->Text(), "Invoice");

    // Swaps the name in the saved project file behind the project's back, so the tree can learn of
    // Readme.txt only through Refresh.
    WriteBytes(Example.Project(), ReplaceAll(ReadBytes(Example.Project()), "Notes.txt", "Readme.txt"));
    invoice.Refresh(false);
    EXPECT_EQ(NodeOf(Projects(), "Readme.txt").Parent()->Text(), "Invoice");
    EXPECT_THROW(NodeOf(Projects(), "Notes.txt"), EArgumentException);
}

TEST_F(WorkbenchWindow, AFileListedUnderAnotherIsNestedBelowItInTheTree)
{
    Ide.Open(Example.Group());
    Example.Write("Invoice/Icons.rc", "");
    Example.Write("Invoice/Notes.txt", "");
    Example.Write("Invoice/More.txt", "");
    auto& invoice = *Ide.Workspace().ActiveProject();
    invoice.AddFile(Example.Path("Invoice/Icons.rc"), true);
    invoice.AddFileWithParent(Example.Path("Invoice/Notes.txt"), false, "Icons.rc");
    // The parent here is itself a nested file, which makes the tree three levels deep below the
    // project.
    invoice.AddFileWithParent(Example.Path("Invoice/More.txt"), false, "Notes.txt");
    ASSERT_TRUE(PumpUntil([&] {
        // NodeOf throws while the node is not there yet. The handler turns that into another round
        // of waiting, as the exception would otherwise end the test.
        try {
            return NodeOf(Projects(), "More.txt").Parent()->Text() == "Notes.txt";
        } catch (const EArgumentException&) {
            return false;
        }
    }));
    EXPECT_EQ(NodeOf(Projects(), "Notes.txt").Parent()->Text(), "Icons.rc");
    EXPECT_EQ(NodeOf(Projects(), "Icons.rc").Parent()->Text(), "Invoice");
    Ide.Screenshot("workbench-nested-files");
    invoice.RemoveFile(Example.Path("Invoice/Icons.rc"));
    ASSERT_TRUE(PumpUntil([&] { return NodeOf(Projects(), "Notes.txt").Parent()->Text() == "Invoice"; }))
        << "a file whose parent left the project moves up";
}

TEST_F(WorkbenchWindow, DrawsCodeMarksAndMessagesInBothThemes)
{
    Ide.Open(Example.Group());
    Ide.Screenshot("workbench-welcome");
    auto& editor = Ide.OpenEditor(Example.Program());
    // Taken before the marks are added, so the comparison below fails if none of them is drawn.
    const auto plain = Code().Screenshot().ToPng();
    editor.Marks().Add(lfBreakpoint, 17);
    editor.Marks().Add(lfDisabledBreakpoint, 18);
    editor.Marks().Add(lfExecutionPoint, 19);
    EXPECT_NE(Code().Screenshot().ToPng(), plain);

    editor.View()->SetBlock({3, 8}, {16, 9});
    Ide.Messages().Add(Ide.Messages().BuildGroup(),
                       {.Text = std::string(InRunLanguage("A warning", "Eine Warnung")), .Kind = otamkWarn});
    InEachTheme([&](TTheme ATheme) {
        Ide.Screenshot(ATheme == thDark ? "workbench-dark" : "workbench-light");
        // The point lies near the right edge, away from short lines of code, and must show the
        // window colour of the theme being drawn.
        EXPECT_EQ(Code().Screenshot().Pixel(Code().Width() - 40, 30), ColorToRGB(clWindow));
    });
}

// The style draws the float and close buttons of a pane's title bar as glyphs of its own. The glyph is what a button
// shows more than without its icon, and it stands out as a row's picture must, from the title bar behind it: an eighth
// of its pixels, and at least three, at MarkContrast, hovered, pressed or neither.
TEST_F(WorkbenchWindow, TheButtonsOfAPanesTitleBarStandOutHoveredPressedOrNotInEitherTheme)
{
    Ide.Open(Example.Group());
    Pump();
    auto* dock = qobject_cast<QDockWidget*>(WidgetOf(*Projects().ParentForm()).parentWidget());
    ASSERT_NE(dock, nullptr);
    // Only direct children are taken, as the form docked inside may have buttons of its own.
    const auto buttons = dock->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(buttons.size(), 2) << "float and close";
    // On the title bar as the pane draws it.
    const auto shot = [&](QAbstractButton& AButton) { return FromQt(dock->grab(AButton.geometry()).toImage()); };
    // Draws the button with and without its icon and compares pixel by pixel. glyph counts the
    // pixels that differ and standing those among them with enough contrast to the ground. The
    // icon is put back before the counting, so the next state starts from the full button.
    const auto glyphOf = [&](QAbstractButton& AButton) {
        const auto drawn = shot(AButton);
        const auto icon = AButton.icon();
        AButton.setIcon(QIcon());
        const auto ground = shot(AButton);
        AButton.setIcon(icon);
        int glyph = 0;
        int standing = 0;
        for (int y = 0; y < drawn.Height(); ++y)
            for (int x = 0; x < drawn.Width(); ++x)
                if (drawn.Pixel(x, y) != ground.Pixel(x, y)) {
                    ++glyph;
                    standing += ContrastRatio(drawn.Pixel(x, y), ground.Pixel(x, y)) >= MarkContrast;
                }
        return std::pair{glyph, standing};
    };
    InEachTheme([&](TTheme ATheme) {
        Pump();
        for (auto* button : buttons) {
            for (const auto* state : {"normal", "hovered", "pressed"}) {
                // Hover is set through the attribute that Qt's styles read, so no real mouse
                // pointer is needed.
                button->setAttribute(Qt::WA_UnderMouse, state != std::string_view("normal"));
                button->setDown(state == std::string_view("pressed"));
                const auto [glyph, standing] = glyphOf(*button);
                const auto where = fmt::format("{} {}, theme {}", FromQt(button->objectName()), state, int(ATheme));
                // Multiplying avoids the rounding of a division: a glyph of 41 pixels needs 6 that
                // stand out, while 41 / 8 would let 5 pass. A button without any glyph passes with
                // 0 >= 0, which the minimum of three below catches.
                EXPECT_GE(standing * 8, glyph) << where << ": " << standing << " of " << glyph;
                EXPECT_GE(standing, 3) << where;
            }
            button->setDown(false);
            button->setAttribute(Qt::WA_UnderMouse, false);
        }
    });
}

TEST_F(WorkbenchWindow, APaneOpenedFromTheMenuTakesTheFocusAndOneThatOpensByItselfLeavesIt)
{
    Ide.Open(Example.Group());
    DoubleClick(Projects(), "InvoiceModel.pas");
    ASSERT_TRUE(Code().Focused());
    // The messages are revealed by the program and not by a command, so the focus must stay in the
    // code.
    Ide.Messages().Add(Ide.Messages().BuildGroup(), {.Text = "A warning", .Kind = otamkWarn});
    Ide.Messages().Reveal(Ide.Messages().BuildGroup());
    Pump();
    EXPECT_TRUE(Code().Focused()) << "a build's messages";
    ASSERT_TRUE(Ide.Execute("ViewProjectManagerCommand"));
    Pump();
    EXPECT_TRUE(Projects().Focused());
}

TEST(WorkbenchToolBar, GivesEachButtonAnAcceleratorOfItsOwnInBothLanguages)
{
    for (const auto language : {TLanguage::lgEnglish, TLanguage::lgGerman}) {
        TTestWorkbench ide({.Language = language});
        std::map<char, std::string> captions;
        for (const TControl* button : Named<TToolBar>(ide.Window(), "MainToolBar").Controls()) {
            const auto& caption = button->Caption();
            const auto mark = caption.find('&');
            // Skips captions without a mark, and those that end in it, where no letter follows.
            if (mark == caption.npos || mark + 1 >= caption.size())
                continue;
            // Letters are compared in lower case, so "&Run" and "P&rint" would clash on r. On a
            // clash emplace adds nothing and returns the earlier entry, which the message then
            // names.
            const auto [other, added] = captions.emplace(LowerCase(caption[mark + 1]), caption);
            EXPECT_TRUE(added) << caption << " and " << other->second;
        }
        // Guards against a toolbar whose buttons carry no marks, for which the loop would find no
        // clash.
        EXPECT_GE(captions.size(), 8u);
    }
}

using TestWorkbenchLook = TUiTest;

// Checks the order of the sources: options given by the test win over the environment, the
// environment fills in what they leave open, and slStored passes over the environment to what is
// stored. The inner blocks end one workbench before the next begins.
TEST_F(TestWorkbenchLook, IsTheRunsWhereTheTestChoosesNone)
{
    {
        const TScopedEnvironmentVariable german("KELM_TEST_LANGUAGE", "de");
        const TScopedEnvironmentVariable dark("KELM_TEST_THEME", "dark");
        {
            const TTestWorkbench ide;
            EXPECT_EQ(Language(), TLanguage::lgGerman);
            EXPECT_TRUE(Application().German);
            EXPECT_EQ(CurrentTheme(), thDark);
        }
        {
            const TTestWorkbench ide({.Language = TLanguage::lgEnglish, .Theme = thLight});
            EXPECT_EQ(Language(), TLanguage::lgEnglish);
            EXPECT_FALSE(Application().German);
            EXPECT_EQ(CurrentTheme(), thLight);
        }
        const TTestWorkbench stored({}, TStartLook::slStored);
        EXPECT_EQ(Language(), TLanguage::lgEnglish) << "nothing stored says German";
        EXPECT_EQ(CurrentTheme(), thLight);
    }
    const TScopedEnvironmentVariable unknown("KELM_TEST_THEME", "grey");
    EXPECT_THROW(TTestWorkbench(), EArgumentException);
}

} // namespace
} // namespace Kelm::Workbench
