/*
 * Calls the workbench's window tools the way an agent does, with JSON arguments, and checks the
 * JSON answers together with the real state of forms, docks and files. The first fixture runs the
 * workbench inside the test process, so its tests can create forms, read their handles and queue
 * work on the main thread. The later fixtures start a child workbench on a test desktop and speak
 * to it through a client, which is needed where a window must belong to another process, the main
 * thread must be halted or a display scale applies. Dock and window changes need the event loop to
 * run before they can be read, hence the waits and pumps between a call and its check.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/windows/Kelm.MCP.App.Capture.h"
#include "mcp/core/windows/Kelm.MCP.App.CaptureFile.h"
#include "mcp/core/windows/Kelm.MCP.App.WindowUtils.h"
#include "mcp/tests/support/McpWorkbench.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TreeView.h"
#include "platform/x11/testing/TestDesktop.h"
#include "platform/x11/testing/TestWindow.h"
#include "tests/support/ShownText.h"
#include "workbench/core/Texts.h"
#include "workbench/docking/DockSite.h"
#include "workbench/testing/ChildWorkbench.h"
#include "workbench/testing/MainMenu.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <optional>
#include <thread>

#include <sys/ptrace.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using testing::HasSubstr;
using namespace std::string_literals;

/// The entry of the window with that handle or title; null without one.
TJson ListedWindow(const TJson& AList, const TJson& AHandleOrTitle)
{
    // The first match in list order wins, so a title shared by two windows gives the earlier one.
    // Tests that create forms of their own pass the handle where that matters.
    for (const auto& window : AList["windows"].Items())
        if (window["hwnd"] == AHandleOrTitle || window["title"] == AHandleOrTitle)
            return window;
    return TJson();
}

/// A folder name below the capture folder that no other run of these tests uses: every run of the user shares that
/// folder.
std::string OwnCaptureSubfolder(std::string_view AName)
{
    // With process id 4711, "shots" becomes "shots-4711". An id is unique only among running
    // processes and may come back later, so the tests also remove their folder when they are done.
    return fmt::format("{}-{}", AName, CurrentProcessId());
}

class WindowTools : public TMcpWorkbenchTest
{
protected:
    // Switches session commands on for the whole fixture. That alone does not permit them: a call
    // must also name the class in "allow", as the tab selection below does and the refused closing
    // of the main window does not.
    WindowTools() : TMcpWorkbenchTest(TJson::Parse(R"({"ideWindowControl":{"sessionCommands":true}})")) {}

    /// The panes' titles in the workbench's language, as agents read and name them.
    const std::string Messages = Workbench::Tr("Messages", "Meldungen");
    const std::string Projects = Workbench::Tr("Projects", "Projekte");
    const std::string Events = Workbench::Tr("Events", "Ereignisse");
    // Built from Messages, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    const std::string MessagesByTitle = TJson::Object({{"caption", Messages}}).ToString();

    // The handle as a JSON value, which compares directly with the "hwnd" fields of the answers.
    TJson Handle(const TForm& AForm) { return TJson(AForm.Handle()); }
    // AMore is pasted in unchanged before the closing brace, so it must begin with a comma: for
    // handle 77, the text ,"all":true gives {"hwnd":77,"all":true}. The doubled braces are how fmt
    // writes a literal one.
    std::string Arguments(const TForm& AForm, std::string_view AMore = "")
    {
        return fmt::format(R"({{"hwnd":{}{}}})", AForm.Handle(), AMore);
    }
};

TEST_F(WindowTools, ListTheMainWindowFirstAndHiddenFormsOnlyWhenAsked)
{
    // Not shown at any point in this test, yet it has a handle to look for in both lists.
    TForm hidden;
    hidden.SetName("HiddenForm");
    hidden.SetCaption("Hidden");
    const auto list = Succeed("ide_list_open_windows").Json();
    const auto& main = list["windows"][0];
    EXPECT_EQ(main["isMain"], true);
    EXPECT_EQ(main["windowClass"], "other");
    EXPECT_EQ(main["covered"], false);
    EXPECT_EQ(list["count"], list["windows"].Count());
    EXPECT_EQ(list["vclDetails"], true);
    EXPECT_EQ(list["coordinates"], "DPI-virtualized screen pixels (96 DPI)");
    // A docked pane has an entry of its own although it is not a top-level window.
    const auto messages = ListedWindow(list, Messages);
    EXPECT_EQ(messages["docked"], true) << list.ToString();
    EXPECT_EQ(messages["topLevel"], false);
    // The key is left out for other windows rather than set to false, so a reader must test for
    // its presence.
    EXPECT_FALSE(messages.Has("isMain"));

    EXPECT_TRUE(ListedWindow(list, Handle(hidden)).IsNull());
    // With "all" the same form appears, and formVisible tells it apart from the shown ones.
    const auto all = Succeed("ide_list_open_windows", R"({"all":true})").Json();
    EXPECT_EQ(ListedWindow(all, Handle(hidden))["formVisible"], false);
    EXPECT_EQ(ListedWindow(all, Handle(hidden))["name"], "HiddenForm");
}

TEST_F(WindowTools, AFormAboveAnotherIsNamedAsItsCover)
{
    TForm lower, upper;
    lower.SetCaption("Lower");
    upper.SetCaption("Upper");
    // Read as left, top, width and height, the lower form spans 100 to 400 across and 100 to 300
    // down, the upper one starts at 150, 150, so they share an area of 250 by 150.
    lower.SetBounds(100, 100, 300, 200);
    upper.SetBounds(150, 150, 300, 200);
    // The order matters: the form shown last lies on top, and the cover is expected to be the
    // upper one.
    ShowAndWait(lower);
    ShowAndWait(upper);
    const auto list = Succeed("ide_list_open_windows").Json();
    const auto covers = ListedWindow(list, Handle(lower))["coveredBy"];
    // Stops the test here if the list is empty or longer, because the lines below read its first
    // entry.
    ASSERT_EQ(covers.Count(), 1u) << list.ToString();
    EXPECT_EQ(covers[0]["hwnd"], Handle(upper));
    EXPECT_EQ(covers[0]["processId"], CurrentProcessId());
    EXPECT_EQ(covers[0]["ideProcess"], true);
}

TEST_F(WindowTools, ShowAHiddenFormAndLeaveAShownOneAlone)
{
    TForm form;
    form.SetCaption("Sometimes");
    auto shown = Succeed("ide_show_window", Arguments(form)).Json();
    EXPECT_EQ(shown["method"], "show");
    EXPECT_EQ(shown["wasVisible"], false);
    EXPECT_EQ(shown["shown"], true);
    EXPECT_TRUE(form.Visible());

    // The lower-case caption still finds "Sometimes". As the form is already visible nothing is
    // done to it, which the answer tells by having no "method" at all.
    shown = Succeed("ide_show_window", R"({"caption":"sometimes"})").Json();
    EXPECT_FALSE(shown.Has("method"));
    EXPECT_EQ(shown["wasVisible"], true);
    EXPECT_EQ(shown["hwnd"], Handle(form));
}

TEST_F(WindowTools, TakeAHandleOnlyAsAWholeNumber)
{
    TForm form;
    // For a handle of 4195 the refused values are 4195.5, 1.5 and 4195e-1, which is 419.5. The
    // error repeats the number as it was sent, not a rounded or normalised form of it.
    const auto handle = std::to_string(form.Handle());
    // The handle below a fraction would be another window, or none.
    for (const auto& fraction : {handle + ".5", std::string("1.5"), handle + "e-1"})
        EXPECT_EQ(Fail("ide_show_window", R"({"hwnd":)" + fraction + "}").Json()["error"],
                  "hwnd is not a window handle: " + fraction)
            << fraction;
    // A refused handle must not have been cut down to the whole number before it, which would have
    // shown this form.
    EXPECT_FALSE(form.Visible());
    // A fraction of zero still leaves a whole number, so 4195.0 names the same window as 4195.
    EXPECT_EQ(Succeed("ide_show_window", R"({"hwnd":)" + handle + ".0}").Json()["hwnd"], Handle(form));
    EXPECT_TRUE(form.Visible());
}

TEST_F(WindowTools, ShowAClosedPaneThroughItsOwnWayToTheFront)
{
    // Asks for a fresh list at each call, and with "all", so that the pane is found whether it is
    // open or closed.
    const auto width = [&] {
        return ListedWindow(Succeed("ide_list_open_windows", R"({"all":true})").Json(), Projects)["rect"]["w"];
    };
    // Taken before the pane closes, as the reference for the comparison at the end.
    const auto opened = width();
    EXPECT_EQ(Succeed("ide_close_window", TJson::Object({{"caption", Projects}})).Json()["hidden"], true);
    EXPECT_EQ(ListedWindow(Succeed("ide_list_open_windows", R"({"all":true})").Json(), Projects)["visible"], false);
    EXPECT_FALSE(Ide.Docks().IsOpen(Ide.Form("TProjectManagerForm")))
        << "the pane closes with its form, as with its close button, rather than staying open and empty";
    const auto shown = Succeed("ide_show_window", TJson::Object({{"caption", Projects}})).Json();
    EXPECT_EQ(shown["method"], "forceShow") << shown.ToString();
    EXPECT_EQ(shown["tabSelected"], false) << "the pane has its side to itself, so it has no tab to choose";
    EXPECT_EQ(shown["shown"], true);
    EXPECT_EQ(shown["docked"], true);
    // Lets the docks lay themselves out again before the width is read.
    Pump();
    EXPECT_EQ(width(), opened) << "the pane comes back as wide as it was";
}

TEST_F(WindowTools, BringAPaneBackFromBehindTheTabOfAnother)
{
    // Opens the event log in the same bottom dock as the messages, where it becomes the tab in
    // front and hides them.
    ClickMenuEntryNamed("ViewEventLogCommand");
    Pump();
    const auto hidden = ListedWindow(Succeed("ide_list_open_windows").Json(), Messages);
    EXPECT_EQ(hidden["visible"], false) << "the event log lies in front of it";
    EXPECT_EQ(hidden["rect"], TJson::Parse(R"({"x":0,"y":0,"w":0,"h":0})")) << "its bounds cannot be read";
    EXPECT_THAT(Fail("ide_capture_window", MessagesByTitle).Json()["error"].AsString(),
                testing::StartsWith("The window is not visible: it is docked in a tab that is not in front"));
    // Reads the tab strip anew from the control tree, so the same lambda serves before and after
    // the tab changes.
    const auto strip = [&] {
        return Succeed("ide_get_controls", R"({"target":"main","control":"BottomDockTabs"})").Json()["tree"];
    };
    const auto before = strip();
    EXPECT_EQ(before["class"], "TDockTabs") << before.ToString();
    EXPECT_EQ(before["showing"], true);
    EXPECT_EQ(before["tabs"], TJson::Array({Messages, Events}));
    // Tab indexes count from zero in the order of "tabs": 1 is the event log, 0 the messages.
    EXPECT_EQ(before["tabIndex"], 1);

    const auto shown = Succeed("ide_show_window", MessagesByTitle).Json();
    EXPECT_EQ(shown["method"], "forceShow");
    // True here because the pane shares its dock and a tab had to be chosen, unlike the project
    // pane above, which stands alone and answers false.
    EXPECT_EQ(shown["tabSelected"], true);
    Pump();
    EXPECT_EQ(ListedWindow(Succeed("ide_list_open_windows").Json(), Messages)["visible"], true);
    EXPECT_EQ(strip()["tabIndex"], 0);
    EXPECT_EQ(Succeed("ide_capture_window", MessagesByTitle).Json()["method"], "printWindowRoot");
    EXPECT_EQ(Succeed("ide_show_window", MessagesByTitle).Json()["tabSelected"], true)
        << "a pane in front keeps its tab chosen";

    // The tab is named in lower case and found all the same. The call passes because it names the
    // command class that the fixture has switched on.
    const auto back = Succeed("ide_control_action", TJson::Object({{"target", "main"},
                                                                   {"control", "BottomDockTabs"},
                                                                   {"action", "select_tab"},
                                                                   {"value", LowerCase(Events)},
                                                                   {"allow", TJson::Array({"sessionCommands"})}}))
                          .Json();
    EXPECT_EQ(back["state"]["tabIndex"], 1) << back.ToString();
    Pump();
    EXPECT_EQ(ListedWindow(Succeed("ide_list_open_windows").Json(), Messages)["visible"], false)
        << "the tab strip brought the event log forward as a click does";
    // An unknown tab name is refused with the name repeated, rather than leaving the strip as it
    // is without a word.
    EXPECT_THAT(Fail("ide_control_action", R"({"target":"main","control":"BottomDockTabs","action":"select_tab",
        "value":"Nothing","allow":["sessionCommands"]})")
                    .Json()["error"]
                    .AsString(),
                HasSubstr(R"(the tab set has no tab "Nothing")"));
}

TEST_F(WindowTools, ShowTheServerWindowThroughItsOwnTool)
{
    // Before it is first opened the pane is missing from the default list, so the entry found
    // further down comes from the tool call.
    EXPECT_TRUE(
        ListedWindow(Succeed("ide_list_open_windows").Json(), ShownText("Dock.McpServer", "MCP Server")).IsNull());
    EXPECT_EQ(Succeed("mcp_show_window").Text, "MCP Server window opened");
    Pump();
    const auto server =
        ListedWindow(Succeed("ide_list_open_windows").Json(), ShownText("Dock.McpServer", "MCP Server"));
    EXPECT_EQ(server["visible"], true) << server.ToString();
    EXPECT_EQ(server["docked"], true);
    EXPECT_EQ(Succeed("mcp_show_window").Text, "MCP Server window opened") << "again, with nothing to do";
}

TEST_F(WindowTools, CloseReportsWhetherTheWindowWentOrOnlyHid)
{
    TForm kept;
    kept.SetCaption("Kept");
    ShowAndWait(kept);
    // Without a close handler the form only hides. The object lives on, so its visibility can
    // still be asked after the call.
    auto answer = Succeed("ide_close_window", Arguments(kept)).Json();
    EXPECT_EQ(answer["hidden"], true);
    EXPECT_EQ(answer["closed"], false);
    EXPECT_THAT(answer["hint"].AsString(), HasSubstr("ide_show_window"));
    EXPECT_FALSE(kept.Visible());

    // Allocated with new because caFree makes the form delete itself on closing; a form on the
    // stack would be destroyed a second time at the end of the scope. The pointer must not be used
    // after the close call.
    auto* freed = new TForm;
    freed->SetCaption("Freed");
    freed->OnClose = [](TCloseAction& AAction) { AAction = caFree; };
    ShowAndWait(*freed);
    answer = Succeed("ide_close_window", R"({"caption":"Freed"})").Json();
    EXPECT_EQ(answer["closed"], true);
    EXPECT_EQ(answer["hint"], "The window closed.");
}

TEST_F(WindowTools, CloseRefusesTheMainWindowUnlessNamedAndWhatIsBelowADialog)
{
    // The setting is on but the call lacks "allow", so the refusal complains about the missing
    // name of the class and not about the setting.
    EXPECT_THAT(Fail("ide_close_window", R"({"target":"main"})").Json()["error"].AsString(),
                HasSubstr(R"(The command is of class "sessionCommands". Operating such commands is switched on, but)"));
    // This call lacks "allow" as well, yet the answer speaks of the range: 20000 lies above 10000,
    // and arguments are checked before the permission.
    EXPECT_THAT(Fail("ide_close_window", R"({"target":"main","waitMs":20000})").Json()["error"].AsString(),
                HasSubstr(R"(Invalid value for "waitMs": 20000 - must be between 0 and 10000.)"));

    TForm dialog;
    dialog.SetCaption("Question");
    // ShowModal returns only when the dialog closes. Called directly it would hold this thread
    // before the agent could start, so it is queued and begins once the main thread serves its
    // queue.
    MainThread::Queue([&] { dialog.ShowModal(); });
    RunAgent(Port, [this](TMcpClient& AAgent) {
        // The agent may ask before the queued dialog is up, so it repeats the question until a
        // blocking window is reported.
        EXPECT_TRUE(WaitUntil([&] { return AAgent.CallTool("ide_list_dialogs").Json().Has("blockingHandle"); }));
        const auto refusal = AAgent.CallTool("ide_show_window", MessagesByTitle);
        EXPECT_THAT(refusal.Json()["error"].AsString(), HasSubstr("a modal dialog is open above it"));
        // The dialog itself may be closed while it blocks the rest. This also ends the queued
        // ShowModal and gives the main thread back to the test.
        EXPECT_FALSE(AAgent.CallTool("ide_close_window", R"({"caption":"Question"})").IsError);
    });
}

// Adds nothing to TForm but a type of its own, so whatever introspection lists for it has to come
// from the base class.
class TPlainBaseForm : public TForm
{};

TEST_F(WindowTools, IntrospectionListsAtMostFiftyEntriesOfWhatTheTargetNames)
{
    // The form ends up with 80 menu items and one plain component, 81 in all. The answer lists 50
    // of them but gives the full number in totalComponents.
    TForm form;
    form.SetName("CrowdedForm");
    for (int index = 0; index < 80; ++index)
        (new TMenuItem(&form))->SetName(fmt::format("Item{}", index));
    (new TComponent(&form))->SetName("Plain");
    const auto components = Succeed("ide_introspect", R"({"target":"components:TForm"})").Json();
    EXPECT_EQ(components["form"], "CrowdedForm (TForm)") << "the first form of that class";
    // Form names are matched without regard to case. The entries come in the order of creation, so
    // index 3 holds "Item3".
    const auto crowded = Succeed("ide_introspect", R"({"target":"components:crowdedform"})").Json();
    EXPECT_EQ(crowded["count"], 50);
    EXPECT_EQ(crowded["totalComponents"], 81);
    EXPECT_EQ(crowded["items"][3]["name"], "Item3");

    EXPECT_EQ(Succeed("ide_introspect", R"({"target":"FORMS"})").Json()["type"], "forms");
    const auto actions = Succeed("ide_introspect", R"({"target":"actions:SAVE"})").Json();
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_GT(actions["count"].AsInt64(), 0);
    for (const auto& action : actions["items"].Items())
        EXPECT_THAT(action["name"].AsString(), testing::ContainsRegex("[Ss]ave"));
    // The total counts the actions before the filter, so it has to exceed the number that match
    // "SAVE".
    EXPECT_GT(actions["totalActions"].AsInt64(), actions["count"].AsInt64());
    EXPECT_EQ(Succeed("ide_introspect", R"({"target":"rtti:CrowdedForm"})").Json()["class"], "TForm");
    // A form of its own class, which has no table of its own, is named by that class, with the inherited methods.
    TPlainBaseForm derived;
    derived.SetName("DerivedForm");
    const auto inherited = Succeed("ide_introspect", R"({"target":"rtti:DerivedForm"})").Json();
    EXPECT_EQ(inherited["class"], "TPlainBaseForm");
    EXPECT_EQ(inherited["items"][0]["name"], "Create");
    // Declared after the form, so it is destroyed before its owner.
    TTreeView tree(&form);
    tree.SetName("Tree");
    // A component without a name. The targets below that end in a dot name nothing after it and
    // must be refused rather than find this one.
    new TComponent(&form);
    const auto methods = Succeed("ide_introspect", R"({"target":"rtti:CrowdedForm.Tree"})").Json()["items"];
    EXPECT_EQ(methods[0], TJson::Parse(R"({"name":"Create","kind":"mkConstructor","visibility":"mvPublic",)"
                                       R"("paramCount":1})"));
    // Gives null when no method has that name, so a missing method fails the comparison that
    // follows.
    const auto named = [&](std::string_view AName) {
        for (const auto& method : methods.Items())
            if (method["name"] == AName)
                return method;
        return TJson();
    };
    EXPECT_EQ(named("GetFirst")["kind"], "mkFunction");
    EXPECT_EQ(named("ClearSelection")["kind"], "mkProcedure");
    EXPECT_EQ(named("GetNext")["paramCount"], 1);

    // Each pair is a target and the start of its error; the rest of the message is left open. The
    // blank after "forms " is deliberate: targets are not trimmed, so it counts as unknown.
    const std::pair<const char*, const char*> refused[] = {
        {"forms ", "Error: Unknown target: forms . Use: forms"},
        {"popup:CrowdedForm", "Error: Format: popup:FormName.MenuComponentName"},
        {"popup:CrowdedForm.Plain", "Error: Component is not a menu: TComponent"},
        {"rtti:CrowdedForm.Nothing", "Error: Object not found: CrowdedForm.Nothing"},
        {"rtti:CrowdedForm.", "Error: Object not found: CrowdedForm."},
        {"popup:CrowdedForm.", "Error: Component not found: "},
        {"children:Nowhere", "Error: Form not found: Nowhere"}};
    for (const auto& [target, error] : refused)
        EXPECT_THAT(Fail("ide_introspect", TJson::Object({{"target", target}})).Json()["error"].AsString(),
                    testing::StartsWith(error))
            << target;
}

bool IsPngFile(const std::string& APath)
{
    return ReadFileBytes(APath).starts_with("\x89PNG\r\n\x1a\n");
}

TEST_F(WindowTools, CaptureAFormAsItDrawsItselfAndADockedOneCutFromItsRoot)
{
    const auto main = Succeed("ide_capture_window", R"({"target":"main"})").Json();
    EXPECT_EQ(main["method"], "printWindow");
    EXPECT_EQ(main["origin"], "window");
    // One image pixel stands for one unit of the listed rectangle, so an agent can map a point in
    // the image to the window without scaling.
    EXPECT_EQ(main["screenshot"]["width"], main["windowRect"]["w"]);
    EXPECT_TRUE(IsPngFile(main["screenshot"]["path"].AsString()));
    EXPECT_THAT(main["screenshot"]["path"].AsString(), testing::StartsWith(CaptureFolder() + "/kelm_mcp_ide_"));
    EXPECT_EQ(main["coordinates"], "DPI-virtualized screen pixels (96 DPI)");

    const auto messages = Succeed("ide_capture_window", MessagesByTitle).Json();
    EXPECT_EQ(messages["method"], "printWindowRoot");
    EXPECT_EQ(messages["topLevel"], false);
    EXPECT_EQ(messages["screenshot"]["height"], messages["windowRect"]["h"]);
    // Shows that the pane was cut out: an image of the whole root window would be as high as the
    // main window.
    EXPECT_LT(messages["windowRect"]["h"].AsInt64(), main["windowRect"]["h"].AsInt64());

    const auto client = Succeed("ide_capture_window", R"({"target":"main","part":"client"})").Json();
    EXPECT_EQ(client["origin"], "client");
    // The client area is given relative to the image. For a client capture the image begins at
    // that area, so its corner is 0, 0.
    EXPECT_EQ(client["clientRect"]["x"], 0);
    EXPECT_EQ(client["clientRect"]["y"], 0);
    EXPECT_EQ(client["clientRect"]["w"], client["windowRect"]["w"]);
    EXPECT_EQ(Succeed("ide_capture_window", R"({"target":"main","part":"frame"})").Json()["origin"], "window");

    // Has no content to draw, so its image is of one colour. That is reported as a note and not as
    // a failure.
    TForm blank;
    blank.SetCaption("Blank");
    ShowAndWait(blank);
    const auto uniform = Succeed("ide_capture_window", R"({"caption":"Blank"})").Json();
    EXPECT_EQ(uniform["uniform"], true);
    EXPECT_EQ(uniform["note"], "PrintWindow gave an image of a single colour") << "off the screen it stands";
    // Once hidden, the same form is refused rather than answered with what it looked like before.
    blank.Hide();
    EXPECT_THAT(Fail("ide_capture_window", R"({"caption":"Blank"})").Json()["error"].AsString(),
                testing::StartsWith("The window is not visible"));
}

TEST_F(WindowTools, ACaptureThatCannotBeWrittenLeavesNoFolderItMade)
{
    const auto own = OwnCaptureSubfolder("unwritten");
    {
        // Called for the steps of a write; a returned error number makes that step fail and 0 lets
        // it go on. Only writing the image fails, so the folders have already been made when the
        // error comes.
        const TScopedWriteHook diskFull([](TWriteStep AStep, const std::string& APath) {
            return AStep == TWriteStep::wsWrite && APath.ends_with(".png") ? ENOSPC : 0;
        });
        Fail("ide_capture_window", TJson::Object({{"target", "main"}, {"path", own + "/deep/shot.png"}}));
    }
    // Looks at the topmost new folder, so both it and "deep" below it must have been taken away
    // again.
    EXPECT_FALSE(PathExists(CaptureFolder() + "/" + own));
    // The hook ended with its block, so the same path now succeeds. This shows that nothing but
    // the failed write stood in the way before.
    const auto written =
        Succeed("ide_capture_window", TJson::Object({{"target", "main"}, {"path", own + "/deep/shot.png"}}));
    EXPECT_TRUE(IsPngFile(CaptureFolder() + "/" + own + "/deep/shot.png")) << written.Text;
    std::filesystem::remove_all(CaptureFolder() + "/" + own);
}

TEST_F(WindowTools, AFormDrawsItselfAtOnceForACaptureAskedOnTheMainThread)
{
    TForm form;
    form.SetCaption("Drawn");
    form.SetBounds(50, 50, 220, 140);
    ShowAndWait(form);
    // The form must have been shown and registered by now, because the result of Find is used
    // without a check.
    const auto rect = WindowRegistry::Find(form.Handle())->Rect;
    const auto own = OwnCaptureSubfolder("unit");
    const auto path = CaptureFilePath(own + "/drawn.png", "");
    // The capture is called directly here, below the tool that makes missing folders, so the test
    // has to make this one itself.
    ForceDirectories(ExtractFileDir(path));
    TRectCaptureResult result;
    std::string error;
    ASSERT_TRUE(TAppCapture::TryCaptureRectToPng(form.Handle(), cmPrintWindow, rect, path, result, error)) << error;
    EXPECT_EQ(result.Width, rect.Width());
    EXPECT_TRUE(IsPngFile(path));
    // An empty rectangle is refused with a reason of its own, although the form and the path are
    // the same that worked just before.
    EXPECT_FALSE(TAppCapture::TryCaptureRectToPng(form.Handle(), cmPrintWindow, {}, path, result, error));
    EXPECT_EQ(error, "the area to capture is empty");
    std::filesystem::remove_all(CaptureFolder() + "/" + own);
}

TEST_F(WindowTools, AMainThreadThatStallsRightAfterItsAnswerIsToldAsUnreachable)
{
    using namespace std::chrono_literals;
    // The first job sleeps 500 ms, well within these 3 s, so the call's probe still gets its
    // answer. The listing that follows gets only 200 ms and runs out, because the main thread
    // serves nothing by then.
    const TScopedTimeLimit probe(TimeLimits::Mcp::IdeResponse, 3s);
    const TScopedTimeLimit listing(TimeLimits::Mcp::IdeFormsListing, 200ms);
    for (const auto& [tool, arguments] :
         {std::pair{"ide_list_open_windows", "{}"}, {"ide_capture_window", R"({"target":"main"})"}}) {
        auto call = Client.StartTool(tool, TJson::Parse(arguments));
        // Filled by the inner queued job through a reference, so the wait below must see it before
        // this pass of the loop ends.
        std::optional<TToolReply> reply;
        // The call's probe is queued while the first job sleeps, so the second one comes after it: from there on this
        // thread serves nothing until the call is answered.
        MainThread::Queue([&] {
            std::this_thread::sleep_for(500ms);
            MainThread::Queue([&] { reply = AnswerWhileTheIdeIsBusy(call); });
        });
        ASSERT_TRUE(WaitUntil([&] { return reply.has_value(); })) << tool;
        const auto answer = reply->Json();
        if (SameText(tool, "ide_list_open_windows")) {
            EXPECT_EQ(answer["vclDetails"], false) << answer.ToString();
            EXPECT_EQ(answer["vclReason"], "the IDE main thread did not respond within 200 ms");
        } else {
            // Whether the capture succeeds or is refused is left open here; either way the answer
            // has to name the window it was about.
            EXPECT_NE(answer["hwnd"], TJson(nullptr)) << answer.ToString();
        }
    }
}

TEST_F(WindowTools, CaptureOnlyBelowTheTemporaryFolderAndReplaceNothingButImages)
{
    const auto own = OwnCaptureSubfolder("shots");
    // A relative path counts from the capture folder, and the folders missing on the way are made.
    const auto relative =
        Succeed("ide_capture_window", TJson::Object({{"target", "main"}, {"path", own + "/here/main.png"}})).Json();
    const auto written = CaptureFolder() + "/" + own + "/here/main.png";
    EXPECT_EQ(relative["screenshot"]["path"], written);
    EXPECT_TRUE(IsPngFile(written));
    std::filesystem::remove_all(CaptureFolder() + "/" + own);

    const TScratchFolder folder;
    // Already begins as a PNG image, so the refusals below can only come from where it lies and
    // not from what it holds.
    const auto outside = folder.Write("outside.png", "\x89PNG\r\n\x1a\nold");
    const auto linksName = OwnCaptureSubfolder("links");
    const auto links = CaptureFolder() + "/" + linksName;
    std::filesystem::create_directories(links);
    std::filesystem::create_symlink(outside, links + "/file.png");
    std::filesystem::create_symlink(folder.Path(), links + "/folder");
    // Three ways out of the capture folder: a step up, a link to a file and a link to a folder on
    // the way. The links have to be resolved to be noticed, since their paths look as if they
    // stayed inside.
    for (const auto& path : {"../outside.png"s, linksName + "/file.png", linksName + "/folder/outside.png"})
        EXPECT_THAT(
            Fail("ide_capture_window", TJson::Object({{"target", "main"}, {"path", path}})).Json()["error"].AsString(),
            HasSubstr("leads out of the temporary folder"))
            << path;
    EXPECT_EQ(folder.Read("outside.png"), "\x89PNG\r\n\x1a\nold");
    std::filesystem::remove_all(links);

    // The target is judged by its content: the link is called link.png, but it leads to source
    // text and is refused like the source file itself.
    const auto source = folder.Write("Unit1.pas", "unit Unit1;");
    std::filesystem::create_symlink(source, folder.Path("link.png"));
    for (const auto& path : {source, folder.Path("link.png")}) {
        const auto refusal = Fail("ide_capture_window", TJson::Object({{"target", "main"}, {"path", path}})).Json();
        EXPECT_THAT(refusal["error"].AsString(), HasSubstr("is no PNG image; it is left alone")) << path;
        EXPECT_EQ(refusal["hwnd"], TJson(GetIdeMainWindow()));
    }
    EXPECT_EQ(folder.Read("Unit1.pas"), "unit Unit1;");

    // Nor a settings file that only a person changes, not even one that does not exist yet, nor a folder in its place.
    for (const auto& file : GuardedSettingsFiles()) {
        // These files may or may not exist where the test runs, so the state before the calls is
        // the measure: an existing one must remain, and a missing one must not appear as a file or
        // as a folder.
        const bool existed = FileExists(file.Path);
        // Below a file that exists, making the folder fails of itself.
        for (const auto& path : existed ? TStringArray{file.Path} : TStringArray{file.Path, file.Path + "/a.png"})
            EXPECT_THAT(Fail("ide_capture_window", TJson::Object({{"target", "main"}, {"path", path}}))
                            .Json()["error"]
                            .AsString(),
                        HasSubstr(" holds "))
                << path;
        EXPECT_EQ(FileExists(file.Path), existed) << file.Path;
        EXPECT_FALSE(DirectoryExists(file.Path)) << file.Path;
    }

    // Eleven bytes long, so a size above 100 proves that the image was replaced. The absolute path
    // is accepted in the very folder that a relative path was not allowed to reach.
    const auto image = folder.Write("earlier.png", "\x89PNG\r\n\x1a\nold");
    Succeed("ide_capture_window", TJson::Object({{"target", "main"}, {"path", image}}));
    EXPECT_GT(ReadFileBytes(image).size(), 100u);
}

/// A workbench on a desktop of its own with a window manager, and an agent connected to it.
class WindowToolsOnADesktop : public testing::Test
{
protected:
    // The order of these members matters: the workbench needs the desktop's environment and the
    // agent the workbench's port. They are destroyed the other way round, so the desktop goes
    // last.
    const TTestDesktop Desktop{{.Accessibility = false}};
    TChildWorkbench Workbench{{.Environment = Desktop.Environment(), .OnScreen = true}};
    TMcpClient Agent{Workbench.Port()};
};

TEST_F(WindowToolsOnADesktop, NameTheWindowsOfOtherProgramsThatCoverTheIdeAndLeaveThemAlone)
{
    TJson main;
    // The child may answer before its window has a size, so the list is asked again until the
    // width is above zero.
    ASSERT_TRUE(WaitUntil([&] {
        const auto list = Agent.CallTool("ide_list_open_windows").Json();
        main = list["windows"][0];
        return main["rect"]["w"].AsInt64() > 0;
    }));
    const auto rect = main["rect"];
    // Created by the test process, which is a different one from the child workbench, and placed
    // 20 pixels inside its main window so that the two overlap.
    const TTestWindow cover(0, "Another program", rect["x"].AsInt64() + 20, rect["y"].AsInt64() + 20);
    TJson covers;
    EXPECT_TRUE(WaitUntil([&] {
        covers = Agent.CallTool("ide_list_open_windows").Json()["windows"][0]["coveredBy"];
        return covers.Count() > 0;
    }));
    EXPECT_EQ(covers[0]["hwnd"], cover.Handle);
    EXPECT_EQ(covers[0]["title"], "Another program");
    EXPECT_EQ(covers[0]["processId"], CurrentProcessId());
    EXPECT_EQ(covers[0]["ideProcess"], false);

    // A valid handle is not enough: the tools look at the process that owns the window, and the
    // error leads the agent to the tools meant for other programs.
    EXPECT_EQ(Agent.CallTool("ide_close_window", fmt::format(R"({{"hwnd":{}}})", cover.Handle)).Json()["error"],
              fmt::format("Window {} does not belong to the IDE process - for the running application use the app_* "
                          "tools.",
                          cover.Handle));
    EXPECT_EQ(Agent.CallTool("ide_click_dialog", fmt::format(R"({{"button":"OK","handle":{}}})", cover.Handle))
                  .Json()["error"],
              fmt::format("window handle {} does not belong to the IDE process", cover.Handle));
    Workbench.Stop();
}

/// Stops only the main thread of a process, as a long operation of the IDE holds it; its other threads go on.
class TStalledMainThread
{
public:
    // On Linux the main thread's id equals the process id, so tracing that id touches this one
    // thread. The kernel accepts later requests only from the thread that attached, so the object
    // must be created and destroyed on the same one.
    explicit TStalledMainThread(int AProcessId) : FThread(AProcessId)
    {
        EXPECT_EQ(ptrace(PTRACE_SEIZE, FThread, nullptr, nullptr), 0) << std::strerror(errno);
        // Seizing attaches without stopping anything; it takes this second request to halt the
        // thread.
        EXPECT_EQ(ptrace(PTRACE_INTERRUPT, FThread, nullptr, nullptr), 0) << std::strerror(errno);
        int status = 0;
        // The halt takes effect some time after the request. Without this wait the thread could
        // still serve a call that the test expects to go unanswered.
        EXPECT_EQ(waitpid(FThread, &status, __WALL), FThread);
    }
    // Detaching lets the thread run on from where it was halted.
    ~TStalledMainThread() { ptrace(PTRACE_DETACH, FThread, nullptr, nullptr); }
    // A copy would detach the same thread a second time.
    TStalledMainThread(const TStalledMainThread&) = delete;
    TStalledMainThread& operator=(const TStalledMainThread&) = delete;

private:
    int FThread;
};

TEST_F(WindowToolsOnADesktop, CaptureAStalledIdeFromTheScreenOnlyWhileNothingCoversIt)
{
    TJson drawn;
    // Waits until the window draws itself with real content, because this image is the reference
    // for the one copied from the screen.
    ASSERT_TRUE(WaitUntil([&] {
        drawn = Agent.CallTool("ide_capture_window", R"({"target":"main"})").Json();
        return drawn["method"] == "printWindow" && !drawn.Has("uniform");
    })) << drawn.ToString();
    const auto rect = drawn["windowRect"];
    EXPECT_EQ(drawn["screenshot"]["width"], rect["w"]);

    {
        // From here to the end of the block the main thread stands still. The server's other
        // threads still answer, only without the details that need the main thread.
        const TStalledMainThread stalled(Workbench.ProcessId());
        EXPECT_EQ(Agent.CallTool("ide_list_open_windows").Json()["vclDetails"], false);
        const auto screen = Agent.CallTool("ide_capture_window", R"({"target":"main"})").Json();
        EXPECT_EQ(screen["method"], "screen") << screen.ToString();
        EXPECT_THAT(screen["note"].AsString(),
                    testing::StartsWith("the window's thread did not respond within 500 ms, so the window cannot draw "
                                        "itself - copied from the screen instead"));
        EXPECT_EQ(screen["screenshot"]["height"], rect["h"]);
        EXPECT_EQ(screen["clientRect"].ToString(), drawn["clientRect"].ToString())
            << "both images show the window without its frame, the client area below the menu bar";

        TTestWindow cover(0, "Another program", 0, 0);
        // Moved 40 pixels inside the main window. The drawn image would not be affected by that,
        // but a copy of the screen would show this window in it.
        cover.Move(static_cast<int>(rect["x"].AsInt64()) + 40, static_cast<int>(rect["y"].AsInt64()) + 40);
        TJson refusal;
        // It takes a moment until the cover is in its new place, and a capture before that may
        // still succeed, so the call is repeated until it is refused.
        EXPECT_TRUE(WaitUntil([&] {
            refusal = Agent.CallTool("ide_capture_window", R"({"target":"main"})").Json();
            return refusal.Has("coveredBy");
        })) << refusal.ToString();
        EXPECT_THAT(refusal["error"].AsString(),
                    HasSubstr("and a copy of the screen would show the windows that cover it (coveredBy)."));
        EXPECT_EQ(refusal["coveredBy"][0]["title"], "Another program");
        EXPECT_EQ(refusal["coveredBy"][0]["ideProcess"], false);
        EXPECT_EQ(refusal["hwnd"], drawn["hwnd"]);
    }
    Workbench.Stop();
}

/// The environment of a workbench on a display scale, as on a screen of high density: the display server counts
/// device pixels, each logical pixel of the widgets spans the scale.
std::vector<std::string> Scaled(std::vector<std::string> AEnvironment, std::string_view AScale)
{
    // For a scale of "1.25" this adds QT_SCALE_FACTOR=1.25, so a widget 400 logical pixels wide
    // covers 500 on the display. The list is taken by value, and the caller's own stays as it was.
    AEnvironment.push_back(fmt::format("QT_SCALE_FACTOR={}", AScale));
    return AEnvironment;
}

// Starts a desktop and a workbench of its own for each scale, because the variable has to be in
// the environment when the child process starts.
class WindowToolsAtADisplayScale : public testing::TestWithParam<std::string_view>
{
protected:
    const TTestDesktop Desktop{{.Accessibility = false}};
    TChildWorkbench Workbench{{.Environment = Scaled(Desktop.Environment(), GetParam()), .OnScreen = true}};
    TMcpClient Agent{Workbench.Port()};
};

TEST_P(WindowToolsAtADisplayScale, ListAndCaptureTheMainWindowAsTheScreenHasIt)
{
    TJson listed;
    ASSERT_TRUE(WaitUntil([&] {
        listed = Agent.CallTool("ide_list_open_windows").Json()["windows"][0];
        return listed["rect"]["w"].AsInt64() > 0;
    }));
    TJson expected;
    // Compares the tool's rectangle with the place the display server reports. Both are read again
    // in each round, since the window may still be moving; a window not yet found counts as an
    // empty rectangle.
    EXPECT_TRUE(WaitUntil([&] {
        expected = RectJson(ShownWindowPlace(Workbench.ProcessId(), listed["title"].AsString()).value_or(TRect()));
        listed = Agent.CallTool("ide_list_open_windows").Json()["windows"][0];
        return listed["rect"] == expected;
    })) << "listed "
        << listed["rect"].ToString() << ", the server has " << expected.ToString();

    TJson drawn;
    ASSERT_TRUE(WaitUntil([&] {
        drawn = Agent.CallTool("ide_capture_window", R"({"target":"main"})").Json();
        return drawn["method"] == "printWindow" && !drawn.Has("uniform");
    })) << drawn.ToString();
    EXPECT_EQ(drawn["windowRect"], expected);
    EXPECT_EQ(drawn["screenshot"]["width"], expected["w"]) << "the image holds the whole window";
    EXPECT_EQ(drawn["screenshot"]["height"], expected["h"]);

    // The unscaled workbench calls its coordinates virtualized to 96 DPI; here they are the device
    // pixels that the display server counts.
    EXPECT_EQ(drawn["coordinates"], "physical screen pixels (per-monitor DPI aware)");

    const auto pane = Agent.CallTool("ide_capture_window", R"({"form":"ProjectManagerForm"})").Json();
    // Looks the pane up by the handle from the capture's answer, so both rectangles are certain to
    // belong to the same window.
    const auto paneRect = ListedWindow(Agent.CallTool("ide_list_open_windows").Json(), pane["hwnd"])["rect"];
    EXPECT_EQ(pane["windowRect"], paneRect);
    EXPECT_EQ(pane["screenshot"]["width"], paneRect["w"]) << "a docked pane is cut whole from its window's image";
    EXPECT_EQ(pane["screenshot"]["height"], paneRect["h"]);
    Workbench.Stop();
}

// Test names may not contain a dot, so "1.25" needs a word instead. A third scale needs a name of
// its own in this lambda, or it would also be called OneAndAQuarter and clash with the first.
INSTANTIATE_TEST_SUITE_P(OneAndAQuarterAndTwo, WindowToolsAtADisplayScale, testing::Values("1.25", "2"),
                         [](const auto& AScale) { return AScale.param == "2" ? "Two" : "OneAndAQuarter"; });

} // namespace
} // namespace Kelm::Mcp
