/*
 * Runs the workbench as a child process on a test desktop and drives it through a tool client,
 * checking what the app and ide tools report against what the desktop and its accessibility bus
 * show. The main fixture swaps the example project's program for one with known widgets, starts
 * the workbench and connects the client; Run then starts that program under the debugger. Effects
 * are read back from the program's own labels, such as "Count: 1", and awaited where input takes
 * its own time to arrive. Further fixtures vary the display scale, a time limit, the user's
 * settings and the language.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/tests/support/McpWorkbench.h"
#include "platform/atspi/Accessibility.h"
#include "platform/mcp/testing/McpClient.h"
#include "platform/os/Process.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/x11/ForeignWindows.h"
#include "platform/x11/testing/TestDesktop.h"
#include "platform/x11/testing/TestWindow.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <filesystem>

namespace Kelm::Testing {

namespace {

using namespace testing;
using namespace std::chrono_literals;

/// The element or control of the tree that bears the name, depth first; null when there is none.
TJson Element(const TJson& ANode, std::string_view AName)
{
    // The whole name has to match, which keeps the button "Count" apart from the label "Count: 0".
    // A node is tried before its children and earlier siblings before later ones, so of two
    // elements with one name the first is returned.
    if (ANode["name"] == AName)
        return ANode;
    for (const auto& child : ANode["children"].Items())
        if (auto found = Element(child, AName); !found.IsNull())
            return found;
    return {};
}

/// Whether an element of the tree shows that text as its value.
bool HasValue(const TJson& ANode, std::string_view AValue)
{
    return ANode["value"] == AValue || std::ranges::any_of(ANode["children"].Items(), [&](const TJson& AChild) {
               return HasValue(AChild, AValue);
           });
}

/// Width and height from a PNG file's header.
std::pair<int, int> PngSize(const std::string& APath)
{
    const auto bytes = ReadBytes(APath);
    EXPECT_TRUE(bytes.starts_with("\x89PNG")) << APath;
    // PNG stores its numbers with the highest byte first: the bytes 00 00 03 84 give 3 * 256 + 132
    // = 900. The cast to uint8_t matters, since 0x84 in a signed char would be negative and spoil
    // the other bits.
    const auto number = [&](size_t AOffset) {
        return int(uint8_t(bytes.at(AOffset))) << 24 | int(uint8_t(bytes[AOffset + 1])) << 16 |
               int(uint8_t(bytes[AOffset + 2])) << 8 | int(uint8_t(bytes[AOffset + 3]));
    };
    // An 8 byte signature and the 4 byte length and 4 byte type of the first chunk come before the
    // width, which therefore starts at 16; the height follows at 20.
    return {number(16), number(20)};
}

/// The example's program replaced by a window of Qt widgets whose handlers are Pascal, its widget library beside the
/// program that the build makes, on a desktop with the accessibility bus, and the workbench showing its windows there.
class AppTools : public Test
{
protected:
    /// AWorkbench's environment goes beside the desktop's.
    explicit AppTools(TChildOptions AWorkbench = {}) : Workbench(Prepare(std::move(AWorkbench))) {}

    // Called while Workbench is being initialised, so everything that the child reads at its start
    // has to be in place when this returns: the program's source, the widget library and the
    // environment.
    TChildOptions Prepare(TChildOptions AWorkbench)
    {
        WriteBytes(Example.Program(), ReadBytes(SourcePath("mcp/tools/app/tests/fixtures/Widgets.pas")));
        // The folder has to be made first, since no build has run yet and copy_file creates none.
        const auto output = Example.Path("Invoice/Linux64/Debug");
        std::filesystem::create_directories(output);
        std::filesystem::copy_file(BinPath("../tests/FixtureWidgets.so"), output + "/FixtureWidgets.so");
        // Appended to what the caller asked for, so that a derived fixture's variables, such as a
        // display scale, reach the workbench along with the desktop's.
        std::ranges::copy(Desktop.Environment(), std::back_inserter(AWorkbench.Environment));
        AWorkbench.Arguments = {Example.Group()};
        AWorkbench.OnScreen = true;
        return AWorkbench;
    }

    // For calls that should succeed. An error is recorded as a failure with the tool's text, but
    // the test goes on with the error's JSON, in which the expected members are missing.
    TJson Call(std::string_view ATool, const TJsonArgument& AArguments = {})
    {
        const auto reply = Client.CallTool(ATool, AArguments);
        EXPECT_FALSE(reply.IsError) << ATool << ": " << reply.Text;
        return reply.Json();
    }
    // The counterpart of Call, for calls that should be refused: a success is the failure here,
    // and the error text is handed back to be compared.
    std::string Error(std::string_view ATool, const TJsonArgument& AArguments = {})
    {
        const auto reply = Client.CallTool(ATool, AArguments);
        EXPECT_TRUE(reply.IsError) << ATool << ": " << reply.Text;
        return reply.Json()["error"].AsString();
    }

    /// Starts the fixture and waits until its controls are on the bus.
    void Run(std::string_view AParameters = "")
    {
        // The parameters shape the fixture program: the tests that pass "3 twin", "3 ask" and "3
        // sleepy" go on to use a second window, and the one that passes "20" an entry of that
        // number.
        Call("debug_run", TJson::Object({{"project", "Invoice"}, {"parameters", AParameters}}));
        // A failed ASSERT leaves just this function, not the test that called it, so the test's
        // later checks still run and may fail in turn.
        ASSERT_TRUE(WaitUntil([&] { return !Element(Tree(), "Count").IsNull(); })) << Tree().ToString();
    }
    /// The main window as the bus offers it.
    TJson MainWindowOnTheBus()
    {
        // Asked for with great depth and many nodes, because Element sees no more than the answer
        // holds: a node cut off by a limit would look like one that does not exist.
        return Call("ide_get_controls",
                    R"({"target": "main", "source": "uia", "depth": 20, "maxNodes": 3000})")["tree"];
    }
    TJson Tree(const TJsonArgument& AArguments = {})
    {
        // Goes to the client directly, not through Call, because it is polled while the program is
        // still starting. An error answer then simply has no tree, and Element finds nothing in
        // it, without a failure being recorded.
        return Client.CallTool("app_get_ui_tree", AArguments).Json()["tree"];
    }
    bool TreeShows(std::string_view AName)
    {
        return WaitUntil([&] { return !Element(Tree(), AName).IsNull(); });
    }

    // The order of these members is the order of construction and must stay: Prepare reads Desktop
    // and Example while Workbench is initialised, and Client needs the port of a workbench that
    // exists. Destruction runs backwards, so the workbench ends before its desktop does.
    TTestDesktop Desktop;
    TExample Example;
    TChildWorkbench Workbench;
    TMcpClient Client{Workbench.Port()};
};

TEST_F(AppTools, TheIdesOwnWindowIsReadFromTheAccessibilityBusWhenAsked)
{
    const auto answer = Call("ide_get_controls", R"({"target": "main", "source": "uia", "depth": 3})");
    EXPECT_EQ(answer["source"], "uia");
    EXPECT_EQ(answer["tree"]["type"], "Window");
    EXPECT_THAT(answer["tree"]["name"].AsString(), HasSubstr("Kelm Workbench"));
    EXPECT_FALSE(Element(answer["tree"], "Save").IsNull()) << answer.ToString();
    // The member "incomplete" marks a tree for which a request went unanswered, so its absence
    // says that the reading was not cut short that way.
    EXPECT_FALSE(answer["tree"].Has("incomplete"));
    const auto pane = Call("ide_get_controls", R"({"form": "ProjectManagerForm", "source": "uia", "depth": 1})");
    EXPECT_EQ(pane["tree"]["rect"],
              Call("ide_get_controls", R"({"form": "ProjectManagerForm", "depth": 0})")["tree"]["rect"])
        << "a docked pane is the part of the frame that it fills";
    // A control's component name has no meaning on the bus. The combination has to be refused,
    // since ignoring it would return the whole window as if it were the control.
    EXPECT_THAT(Error("ide_get_controls", R"({"target": "main", "source": "uia", "control": "ProjectTree"})"),
                HasSubstr("does not apply to UI Automation"));
}

TEST_F(AppTools, TheProjectTreeOffersTheItemsThatItShowsOnTheAccessibilityBus)
{
    const auto shown =
        Call("ide_get_controls", R"({"form": "ProjectManagerForm", "control": "ProjectTree"})")["tree"]["nodes"];
    // Without this the loop below would pass on an empty tree having compared nothing.
    ASSERT_GT(shown.Count(), 1u) << shown.ToString();
    const auto bus = Call("ide_get_controls", R"({"form": "ProjectManagerForm", "source": "uia", "depth": 6})")["tree"];
    // The control tools' answer is the reference here, and each of its top nodes has to be on the
    // bus under the same text. Nodes nested deeper are not compared.
    for (const auto& node : shown.Items()) {
        const auto item = Element(bus, node["text"].AsString());
        ASSERT_FALSE(item.IsNull()) << node.ToString() << "\n" << bus.ToString();
        EXPECT_EQ(item["type"], "TreeItem") << item.ToString();
    }
}

TEST_F(AppTools, APaneBehindAnotherTabIsNotTakenForTheWholeFrame)
{
    const auto windows = Call("ide_list_open_windows", R"({"all": true})")["windows"];
    // Searches by the projected "name" member, comparing it with a JSON string, and yields an
    // iterator into the list that the next lines dereference.
    const auto toDo = std::ranges::find(windows.Items(), TJson("ToDoListWindow"),
                                        [](const TJson& AWindow) { return AWindow["name"]; });
    ASSERT_NE(toDo, windows.Items().end());
    // The precondition of the test: were the pane in front, the refusals below would not be
    // expected.
    ASSERT_EQ((*toDo)["visible"], false) << "docked behind another tab";

    EXPECT_THAT(Error("ide_get_controls", R"({"form": "ToDoListWindow", "source": "uia"})"),
                HasSubstr("could not resolve element"));
    // The frame holds the main window's tool bar, whose button would open a dialog. By the window's handle too.
    const auto notShown = "UIA: the element is not shown: it is hidden, or on a tab page that is not in front";
    EXPECT_THAT(
        Error("ide_control_action", R"({"form": "ToDoListWindow", "element": "New Unit...", "action": "click"})"),
        HasSubstr(notShown));
    EXPECT_THAT(Error("ide_control_action",
                      TJson::Object({{"hwnd", (*toDo)["hwnd"]}, {"element", "New Unit..."}, {"action", "click"}})),
                HasSubstr(notShown));
    // A click that had fallen through to the tool bar's button would have left its dialog open, so
    // this shows that the refusals came before any action.
    EXPECT_EQ(Call("ide_list_dialogs")["blocked"], false);
}

/// What the workbench offers on the bus, read in this process as an assistive program reads it.
class TBusView
{
public:
    TBusView(int AProcessId, const std::string& AWindowTitle)
    {
        // A missing window is recorded as a failure without ending the test. FWindow then stays a
        // default reference, and later searches start from that.
        if (auto window = FBus.FindWindow(static_cast<uint32_t>(AProcessId), AWindowTitle))
            FWindow = std::move(*window);
        else
            ADD_FAILURE() << "no window \"" << AWindowTitle << "\" on the bus";
    }

    /// The first object, depth first, whose name contains the text, of that role if one is given.
    std::optional<TAccessibleRef> Find(std::string_view AText, std::optional<uint32_t> ARole = std::nullopt)
    {
        // Starts the count for one whole search; the recursion shares it by reference, so the
        // limit holds for the tree and not for each branch.
        int count = 0;
        return Find(FWindow, AText, ARole, count);
    }

    // Asks the bus anew on each call, so it can be polled with WaitUntil for a state that is about
    // to change.
    bool Showing(const TAccessibleRef& AObject) { return FBus.Describe(AObject).Has(AccessibleState::Showing); }
    TAccessibleRef Parent(const TAccessibleRef& AObject) { return FBus.Parent(AObject); }

    /// The names of the objects below that say they are shown.
    std::vector<std::string> ShowingBelow(const TAccessibleRef& AObject)
    {
        // The object itself is left out. Children that are not showing are descended into all the
        // same, so that a row which claims to be shown beneath a hidden parent is caught and makes
        // the IsEmpty checks fail.
        std::vector<std::string> names;
        for (const auto& child : FBus.Describe(AObject).Children) {
            const auto facts = FBus.Describe(child);
            if (facts.Has(AccessibleState::Showing))
                names.push_back(facts.Name.value_or(""));
            std::ranges::move(ShowingBelow(child), std::back_inserter(names));
        }
        return names;
    }

private:
    std::optional<TAccessibleRef> Find(const TAccessibleRef& AObject, std::string_view AText,
                                       std::optional<uint32_t> ARole, int& ACount)
    {
        const auto facts = FBus.Describe(AObject);
        // Part of a name is enough here, in the same case, unlike Element, which wants all of it.
        // An object without a name is passed over, but its children are still searched.
        if (facts.Name && facts.Name->find(AText) != std::string::npos && (!ARole || facts.Role == ARole))
            return AObject;
        // Each child adds one before it is looked at, so 2999 objects below the window are visited
        // at most; the 3000th and later ones are skipped. This ends the search even in a tree that
        // is huge or keeps changing.
        for (const auto& child : facts.Children)
            if (++ACount < 3000)
                if (auto found = Find(child, AText, ARole, ACount))
                    return found;
        return std::nullopt;
    }

    TAccessibilityBus FBus{std::chrono::seconds(5), std::chrono::seconds(5)};
    TAccessibleRef FWindow;
};

TEST_F(AppTools, WhatThePersonCannotSeeIsNotShownOnTheBusAndNoToolActsOnIt)
{
    // Reads the window list anew each time and gives null when the name is not in it, so that the
    // same lambda serves single reads and waiting.
    const auto listed = [&](std::string_view AName) {
        const auto answer = Call("ide_list_open_windows", R"({"all": true})");
        for (const auto& window : answer["windows"].Items())
            if (window["name"] == AName)
                return window;
        return TJson();
    };
    // The bus finds a window by its title, so the title is taken from the tool and not written
    // into the test.
    const auto title = listed("WorkbenchForm")["title"].AsString();
    TBusView bus(Workbench.ProcessId(), title);

    // The Kelm tab's tree lies behind the Build tab until that is chosen.
    const auto line = bus.Find("Anvilor loaded");
    ASSERT_TRUE(line.has_value());
    // The reference to the tree is kept through the whole test: the same object is asked before
    // its tab is chosen, after that, and once more when the pane has come back.
    const auto tree = bus.Parent(*line);
    // The rows exist on the bus, as Find has just met one of them; what must be missing is their
    // claim to be shown.
    EXPECT_THAT(bus.ShowingBelow(tree), IsEmpty()) << "the rows of a hidden tree";
    const auto tabs = TJson::Object(
        {{"form", "MessageViewForm"}, {"control", "MessageGroups"}, {"action", "select_tab"}, {"value", "Kelm"}});
    Call("ide_control_action", tabs);
    // The tool's answer and the state on the bus need not change together, so the rows are
    // awaited.
    EXPECT_TRUE(WaitUntil([&] { return !bus.ShowingBelow(tree).empty(); }));

    // The to-do list shares the bottom with the messages and comes in front of them.
    Call("ide_show_window", R"({"form": "ToDoListWindow"})");
    ASSERT_TRUE(WaitUntil([&] { return listed("MessageViewForm")["visible"] == false; }));
    const auto messages = listed("MessageViewForm");
    // The role narrows the search, because a name is matched by part and other objects may contain
    // "Messages" as well.
    const auto pane = bus.Find("Messages", AccessibleRole::Frame);
    ASSERT_TRUE(pane.has_value());
    EXPECT_TRUE(WaitUntil([&] { return !bus.Showing(*pane); }));
    EXPECT_THAT(bus.ShowingBelow(*pane), IsEmpty());
    // The pane's handle still names it while it is covered. The tab must be refused by the pane's
    // state, or a tool could switch something that the person does not see.
    const auto refusal =
        Client.CallTool("ide_control_action",
                        TJson::Object({{"hwnd", messages["hwnd"]}, {"element", "Output"}, {"action", "select_tab"}}));
    EXPECT_TRUE(refusal.IsError) << refusal.Text;
    Call("ide_show_window", R"({"form": "MessageViewForm"})");
    EXPECT_TRUE(WaitUntil([&] { return !bus.ShowingBelow(tree).empty(); })) << "the Kelm tab is still the one in front";
}

TEST_F(AppTools, WhatLiesOutOfSightIsNotShowingOnTheBusNorToTheControlTools)
{
    // The tool bar's drop-downs hold their entries in lists that are closed.
    const auto release = Element(MainWindowOnTheBus(), "Release");
    EXPECT_EQ(release["type"], "ListItem");
    EXPECT_EQ(release["showing"], false) << release.ToString();
    // A drop-down bears the name of its current choice, so "Debug" finds the drop-down itself,
    // while "Release" finds an entry in its closed list.
    EXPECT_EQ(Element(MainWindowOnTheBus(), "Debug")["showing"], true) << "the drop-down, named by its choice";

    // A low window leaves the end of the welcome page below the edge of its view.
    const auto title = Call("ide_list_open_windows")["windows"][0]["title"].AsString();
    // The tools have no call for the outer size that is used here, so the window is looked up on
    // the display by its title and process, and its handle goes to xdotool.
    const auto windows = ListProcessWindows(Workbench.ProcessId());
    const auto window = std::ranges::find(windows, title, &TForeignWindow::Title);
    ASSERT_NE(window, windows.end());
    // A missing or failing xdotool ends the test here; otherwise the window would keep its size
    // and the wait below would fail for a less obvious reason.
    ASSERT_EQ(
        RunAndCapture({.Program = "xdotool", .Arguments = {"windowsize", std::to_string(window->Handle), "900", "480"}})
            .ExitCode,
        0);
    const auto copyright = [&] {
        return Element(Call("ide_get_controls", R"({"target": "main", "depth": 30, "maxNodes": 3000})")["tree"],
                       "lblCopyright");
    };
    // The layout follows the new size in its own time. The lambda fetches the tree anew for each
    // try, as a stored answer would never change.
    ASSERT_TRUE(WaitUntil([&] { return copyright()["showing"] == false; })) << copyright().ToString();
    // The two members differ: the label is still visible in the sense of not being hidden, while
    // "showing" is false because it lies outside the part of the page in view.
    EXPECT_EQ(copyright()["visible"], true);
    // The label is found on the bus by its text, since component names such as "lblCopyright" are
    // what the control tools use.
    EXPECT_EQ(Element(MainWindowOnTheBus(), copyright()["text"].AsString())["showing"], false)
        << "the bus says what the control tools say";
}

/// Settings in which a person has switched on the commands that act on the whole session.
struct TSessionCommandsOn
{
    // The folder is a member of its own, so that the settings file exists as soon as this part of
    // a fixture is built and lives as long as the fixture does.
    TSessionCommandsOn()
    {
        Folder.Write("APPDATA/Quarnel Systems/KELM Delphi Tools/mcp-config.json",
                     R"({"ideWindowControl": {"sessionCommands": true}})");
    }

    TScratchFolder Folder;
};

// The order of the bases matters: bases are built as they are listed here, so the settings are
// written before the AppTools part starts the workbench with that folder.
class AppToolsOnTheSession : TSessionCommandsOn, public AppTools
{
protected:
    AppToolsOnTheSession() : AppTools({.UserFolder = Folder.Path()}) {}
};

TEST_F(AppToolsOnTheSession, AClickThatOpensADialogIsReportedWithItAlsoWhenTheBusGetsNoAnswer)
{
    // The tool bar's button shows its dialog before it answers the bus.
    const auto click = Call("ide_control_action", R"({"target": "main", "element": "New Unit...", "action": "click",
                                                      "allow": ["sessionCommands"]})");
    // Has to be an ASSERT, because the lines below take the first entry. Exactly one new window
    // also rules out that the click was delivered twice and opened a second dialog.
    ASSERT_EQ(click["newWindows"].Count(), 1u) << click.ToString();
    EXPECT_EQ(click["newWindows"][0]["modal"], true);
    // The button's handler is still inside its dialog, so the request on the bus stays unanswered.
    // The tool has to report this as a click that worked, with a note, and not as an error.
    EXPECT_THAT(click["note"].AsString(), HasSubstr("no answer while the window that appeared is open"));
    // Two tools must agree on the window: the handle reported by the click is the one that the
    // dialog list names as blocking.
    EXPECT_EQ(Call("ide_list_dialogs")["blockingHandle"], click["newWindows"][0]["hwnd"]);
    // Closes the modal dialog again, so that the workbench is not left blocked when the fixture
    // ends.
    Call("ide_click_dialog", R"({"button": "Cancel"})");
}

TEST_F(AppToolsOnTheSession, AClosedDropDownsEntryIsNotClickedButChosenThroughItsDropDown)
{
    // An entry in a closed list has no place on the screen where a person could click it, even
    // though the bus offers it by name.
    EXPECT_THAT(Error("ide_control_action", R"({"target": "main", "element": "Release", "action": "click",
                                               "allow": ["sessionCommands"]})"),
                HasSubstr("the element is not shown"));
    const auto chosen = Call("ide_control_action", R"({"target": "main", "element": "Debug", "action": "select_item",
                                                       "value": "Release", "allow": ["sessionCommands"]})");
    // The drop-down is named by its choice, so the change shows in its name: it was found as
    // "Debug" and now answers as "Release".
    EXPECT_EQ(chosen["state"]["name"], "Release") << chosen.ToString();
}

TEST_F(AppTools, TheIdesOwnControlsAreOperatedOverTheAccessibilityBusAsByAPerson)
{
    Call("ide_invoke_menu", R"({"action": "ToolsOptionsCommand"})");
    // The menu command may return before the dialog is there, so the form is asked for until it
    // stops being an error.
    ASSERT_TRUE(
        WaitUntil([&] { return !Client.CallTool("ide_get_controls", R"({"form": "OptionsDialog"})").IsError; }));
    // The bar in the value separates the levels of the page tree: the entry "MCP Server" below
    // "Kelm".
    const auto page = Call("ide_control_action",
                           R"({"form": "OptionsDialog", "control": "PageTree", "action": "select_item",
                               "value": "Kelm|MCP Server"})");
    ASSERT_FALSE(page.Has("actionError")) << page.ToString();
    // Returns the raw reply without judging it, as it serves both the attempts that must be
    // refused and the click on Cancel that must work.
    const auto act = [&](std::string_view AElement, std::string_view AAction, std::string_view AValue = "") {
        return Client.CallTool(
            "ide_control_action",
            TJson::Object({{"form", "OptionsDialog"}, {"element", AElement}, {"action", AAction}, {"value", AValue}}));
    };

    // The page writes the server's settings, which only a person changes: it is read, never operated.
    const auto uiaTree = Call("ide_get_controls", R"({"form": "OptionsDialog", "source": "uia", "depth": 30})");
    EXPECT_TRUE(HasValue(uiaTree["tree"], "/mcp")) << "the endpoint's edit shows its text";
    // Remembered and compared later, so the test does not depend on how this switch is set by
    // default.
    const auto skillsState = Element(uiaTree["tree"], "Offer the skills through the skills extension")["toggleState"];
    struct TAttempt
    {
        const char* Element;
        const char* Action;
        const char* Value;
    };
    // Check boxes and edits are tried alike. The second attempt sends text to a check box and
    // still expects the refusal about the person, so that rule has to be judged before the
    // question whether the control can take the action.
    for (const auto& [element, action, value] :
         {TAttempt{"OFFER THE SKILLS through the skills extension", "check", "false"},
          TAttempt{"offer the skills THROUGH THE SKILLS EXTENSION", "set_text", "x"}, // names match in any case
          TAttempt{"Endpoint:", "set_text", "/evil"}, TAttempt{"Port:", "set_text", "1"},
          TAttempt{"Start the server when the plugin loads", "check", "false"},
          TAttempt{"Error dialogs of the IDE", "check", ""}}) {
        const auto refused = act(element, action, value);
        EXPECT_TRUE(refused.IsError) << element;
        EXPECT_THAT(refused.Json()["error"].AsString(), HasSubstr("UIA: the control is changed only by a person"))
            << element;
    }
    // The same rule over the other route, which names components and does not go through the bus.
    // Its error has its own wording, without the "UIA" at the front.
    for (const auto* control : {"chkCtlIdeFault", "chkSkillsExtension", "edtEndpoint"}) {
        const auto refused =
            Client.CallTool("ide_control_action",
                            TJson::Object({{"form", "OptionsDialog"}, {"control", control}, {"action", "check"}}));
        EXPECT_THAT(refused.Json()["error"].AsString(), HasSubstr("changed only by a person, not by a tool"))
            << control;
    }
    // A refusal in words is not enough: the page is read again to show that no switch and no text
    // has changed.
    const auto after = Call("ide_get_controls", R"({"form": "OptionsDialog", "source": "uia", "depth": 30})")["tree"];
    EXPECT_EQ(Element(after, "Offer the skills through the skills extension")["toggleState"], skillsState);
    EXPECT_EQ(Element(after, "Error dialogs of the IDE")["toggleState"], "off");
    EXPECT_TRUE(HasValue(after, "/mcp"));

    // Each entry pairs an element and an action with the beginning of the expected error. The two
    // on Cancel use a button that is shown and enabled, so what is refused there is the action and
    // not the element.
    const auto errors = std::vector<std::pair<std::pair<std::string, std::string>, std::string>>{
        {{"Nothing of that name", "click"}, "UIA: no element matches the selector - read the names with"},
        {{"Theme:", "click"}, "UIA: the element is not shown"}, // on the first page, now behind this one
        {{"Cancel", "set_text"}, "UIA: the element takes no text (no ValuePattern)"},
        {{"Cancel", "select_item"}, "UIA: the element cannot be selected (no SelectionItemPattern)"}};
    for (const auto& [call, error] : errors)
        EXPECT_THAT(act(call.first, call.second).Json()["error"].AsString(), HasSubstr(error)) << call.first;

    const auto cancel = act("Cancel", "click");
    ASSERT_FALSE(cancel.IsError) << cancel.Text;
    EXPECT_EQ(cancel.Json()["windowClass"], "other");
    // The form can be asked for no longer once the dialog has closed, so the error is the sign of
    // success here.
    EXPECT_TRUE(WaitUntil([&] { return Client.CallTool("ide_get_controls", R"({"form": "OptionsDialog"})").IsError; }))
        << "the click went to the dialog's own button";
}

TEST_F(AppTools, AnEditIsNamedByItsCaptionOnTheBusAndTakesTextByThatName)
{
    Call("ide_invoke_menu", R"({"action": "ProjectOptionsCommand"})");
    const auto vcl = [&] { return Client.CallTool("ide_get_controls", R"({"form": "ProjectOptionsDialog"})"); };
    ASSERT_TRUE(WaitUntil([&] { return !vcl().IsError; }));
    const auto tree = Call("ide_get_controls", R"({"form": "ProjectOptionsDialog", "source": "uia", "depth": 30})");
    // Caption and edit share a name on the bus, and Element returns the first of them. The action
    // below has to look further than that first match.
    const auto caption = Element(tree["tree"], "Search path:");
    EXPECT_EQ(caption["type"], "Text") << "the caption comes first, and bears the same name";

    // The caption takes no text; the edit that it names does.
    const auto set =
        Client.CallTool("ide_control_action", R"({"form": "ProjectOptionsDialog", "element": "SEARCH PATH:",
                                         "action": "set_text", "value": "lib"})");
    ASSERT_FALSE(set.IsError) << set.Text;
    // The type shows which of the two was operated: the call gave the caption's name, in capitals,
    // and reached the edit.
    EXPECT_EQ(set.Json()["state"]["type"], "Edit");
    EXPECT_EQ(set.Json()["state"]["value"], "lib");
    // Read back through the component's own name, so that the bus is not the only witness of the
    // change.
    EXPECT_EQ(Call("ide_get_controls",
                   R"({"form": "ProjectOptionsDialog", "control": "DCC_UnitSearchPathEdit"})")["tree"]["text"],
              "lib");
    EXPECT_THAT(Error("ide_control_action", R"({"form": "ProjectOptionsDialog",
                                             "element": "An empty field inherits. Lists and commands add to what is inherited.",
                                             "action": "set_text", "value": "x"})"),
                HasSubstr("takes no text"))
        << "a label that names nothing is still found";
    // Cancelled, so that the text set above is not taken into the project.
    Call("ide_control_action", R"({"form": "ProjectOptionsDialog", "element": "Cancel", "action": "click"})");
}

TEST_F(AppTools, AnElementThatTheProgramDoesNotShowIsNotOperated)
{
    Run("20");
    const auto tree = Tree();
    EXPECT_EQ(Element(tree, "Entry 1")["showing"], true);
    EXPECT_EQ(Element(tree, "Entry 20")["showing"], false) << "scrolled out of its list";
    // The program is running and the entry exists, so the refusal comes from its being out of view
    // and not from a failed search.
    EXPECT_THAT(Error("app_invoke", R"({"name": "Entry 20", "action": "toggle"})"),
                HasSubstr("the element is not shown"));
    // An entry is chosen through its list, which shows, as a person scrolls to it.
    EXPECT_EQ(Call("app_invoke", R"({"name": "Entry 20", "action": "select"})")["success"], true);
}

TEST_F(AppTools, AnAgentOperatesTheDebuggedProgramByItsControlsAndByInput)
{
    Run();
    const auto tree = Tree();
    EXPECT_EQ(tree["type"], "Window");
    EXPECT_EQ(tree["name"], "Widgets");
    const auto button = Element(tree, "Count");
    EXPECT_EQ(button["type"], "Button");
    // With no automationId to select by, the calls below have to use the name.
    EXPECT_EQ(button["automationId"], "");
    EXPECT_EQ(button["enabled"], true);
    EXPECT_EQ(Element(tree, "Entry")["type"], "Edit");
    EXPECT_EQ(Element(tree, "Option")["type"], "CheckBox");
    EXPECT_EQ(Element(tree, "Entry 2")["type"], "ListItem");

    // The spaces and the capital are deliberate: the action is trimmed and lowered before it is
    // compared.
    EXPECT_EQ(Call("app_invoke", R"({"name": "Count", "action": " Invoke "})")["foundName"], "Count");
    // Read once, without waiting, because the action over the bus has been handled when the tool
    // answers. The clicks and keys below go through the display and are awaited instead.
    EXPECT_FALSE(Element(Tree(), "Count: 1").IsNull()) << "the call returns once the button's click has been handled";

    // The rectangle is in screen pixels, which is why the click names the origin "screen". The
    // centre is its corner plus half its size: with x 100 and width 80 the click goes to 140.
    const auto rect = button["rect"];
    const auto click = Call("app_input", TJson::Object({{"action", "click"},
                                                        {"origin", "screen"},
                                                        {"x", rect["x"].AsInt() + rect["w"].AsInt() / 2},
                                                        {"y", rect["y"].AsInt() + rect["h"].AsInt() / 2}}));
    EXPECT_EQ(click["success"], true);
    EXPECT_TRUE(TreeShows("Count: 2"));

    // Clicking near the left end of the edit gives it the focus, on which the typing below
    // depends, since "type" and "keys" name no control.
    const auto edit = Element(Tree(), "Entry")["rect"];
    Call("app_input", TJson::Object({{"action", "click"},
                                     {"origin", "screen"},
                                     {"x", edit["x"].AsInt() + 10},
                                     {"y", edit["y"].AsInt() + edit["h"].AsInt() / 2}}));
    // The length counts UTF-16 units, so the two letters beyond ASCII count once each, although
    // they take two bytes in the text that is sent.
    EXPECT_EQ(Call("app_input", R"({"action": "type", "text": "Grüße"})")["length"], 5);
    EXPECT_TRUE(TreeShows("Text: Grüße"));
    // Spaces around the plus and small letters are accepted in a key expression. The combination
    // selects the whole text, so that a single BackSpace empties the edit.
    Call("app_input", R"({"action": "keys", "keys": "ctrl + a"})");
    Call("app_input", R"({"action": "keys", "keys": "BackSpace"})");
    // Element compares whole names, so this passes just when nothing follows the colon, and not
    // while some text is left.
    EXPECT_TRUE(TreeShows("Text: "));

    Call("app_invoke", R"({"name": "Entry", "action": "setvalue", "value": "set"})");
    EXPECT_TRUE(TreeShows("Text: set"));
    Call("app_invoke", R"({"name": "Option", "action": "toggle"})");
    EXPECT_FALSE(Element(Tree(), "Checked: yes").IsNull());
    Call("app_invoke", R"({"name": "Entry 2", "action": "select"})");
}

TEST_F(AppTools, ACaptureIsTheWholeFrameUntilTheProgramStopsAnswering)
{
    Run();
    // Moves the counter away from its first value, so that the check at the end can tell a program
    // that went on from one that started afresh.
    Call("app_invoke", R"({"name": "Count", "action": "invoke"})");
    ASSERT_TRUE(TreeShows("Count: 1"));
    const auto view = Call("app_capture");
    ASSERT_EQ(view["windows"].Count(), 1u) << view.ToString();
    const auto& window = view["windows"][0];
    EXPECT_EQ(window["title"], "Widgets");
    EXPECT_EQ(window["isMain"], true);
    const auto& shot = view["screenshot"];
    EXPECT_EQ(shot["hwnd"], window["hwnd"]) << view.ToString();
    EXPECT_EQ(shot["origin"], "window");
    // The size in the answer is checked against the file itself, which also shows that the
    // returned path leads to a real PNG.
    EXPECT_EQ(PngSize(shot["path"].AsString()), std::pair(shot["width"].AsInt(), shot["height"].AsInt()));
    EXPECT_EQ(shot["windowRect"]["w"], shot["width"]);
    // The rectangle in the window list is that of the client area, while the picture spans the
    // outer frame.
    EXPECT_EQ(shot["clientRect"]["w"], window["rect"]["w"]);
    EXPECT_GT(shot["clientRect"]["y"].AsInt(), shot["clientRect"]["x"].AsInt()) << "below the title bar";
    // The client rectangle is relative to the picture's corner: with the frame at x 100 and a
    // border of 4, the window list has to say 104.
    EXPECT_EQ(shot["windowRect"]["x"].AsInt() + shot["clientRect"]["x"].AsInt(), window["rect"]["x"].AsInt());
    // With this variable set, the picture is also copied to the path that it names, where a person
    // can look at it after the test folder is gone.
    if (const char* keep = std::getenv("KELM_KEEP_CAPTURE"))
        std::filesystem::copy_file(shot["path"].AsString(), keep, std::filesystem::copy_options::overwrite_existing);

    // An existing file that is no PNG must survive. The call as a whole still succeeds, with a
    // null screenshot and the reason beside it.
    const auto notes = Example.Write("notes.txt", "not an image");
    const auto refused = Call("app_capture", TJson::Object({{"path", notes}}));
    EXPECT_TRUE(refused["screenshot"].IsNull());
    EXPECT_THAT(refused["screenshotError"].AsString(), HasSubstr("PNG"));
    EXPECT_EQ(ReadBytes(notes), "not an image");
    const auto unwritten = Call("app_capture", TJson::Object({{"path", Example.Path("shots/main.png")}}));
    EXPECT_TRUE(unwritten["screenshot"].IsNull());
    EXPECT_THAT(unwritten["screenshotError"].AsString(), HasSubstr("No such file or directory"));
    EXPECT_FALSE(std::filesystem::exists(Example.Path("shots"))) << "a capture makes no folder";
    EXPECT_TRUE(Call("app_capture", R"({"capture": false})")["screenshot"].IsNull());

    // While paused the program handles no messages, yet its windows can still be listed, so
    // app_capture answers and just lacks the picture.
    Call("debug_pause");
    const auto stalled = Call("app_capture");
    EXPECT_TRUE(stalled["screenshot"].IsNull());
    EXPECT_EQ(stalled["screenshotError"], "Target window is not responding");
    // What needs the program's answer is refused at once, and nothing is queued for later.
    for (const auto& [tool, arguments] : {std::pair{"app_input", R"({"action": "keys", "keys": "Enter"})"},
                                          {"app_get_ui_tree", "{}"},
                                          {"app_invoke", R"({"name": "Count", "action": "invoke"})"}})
        EXPECT_THAT(Error(tool, arguments), HasSubstr("The application is paused in the debugger")) << tool;
    Call("debug_continue");
    ASSERT_TRUE(TreeShows("Count: 1"));
    // The counter stands at the same value after the program runs again; an invoke that had been
    // queued during the pause would have raised it.
    EXPECT_TRUE(Element(Tree(), "Count: 2").IsNull()) << "the refused invoke was not done later";
    Call("debug_stop");
}

TEST_F(AppTools, AMinimisedProgramKeepsItsWindowAndIsNotCapturedFromTheScreen)
{
    Run();
    const auto hwnd = Call("app_capture", R"({"capture": false})")["windows"][0]["hwnd"].AsInt();
    ASSERT_EQ(RunAndCapture({.Program = "xdotool", .Arguments = {"windowminimize", std::to_string(hwnd)}}).ExitCode, 0);
    ASSERT_TRUE(WaitUntil([&] { return DescribeForeignWindow(hwnd)->Minimized; }));

    // The foreground switch has to be off, since its default would restore the window before the
    // capture and there would be nothing to refuse.
    const auto hidden = Call("app_capture", R"({"foreground": false})");
    ASSERT_EQ(hidden["windows"].Count(), 1u) << hidden.ToString();
    EXPECT_EQ(hidden["windows"][0]["isMain"], true);
    EXPECT_TRUE(hidden["screenshot"].IsNull());
    EXPECT_THAT(hidden["screenshotError"].AsString(), HasSubstr("minimized"));

    EXPECT_EQ(Call("app_input", R"({"action": "foreground"})")["hwnd"], hwnd) << "the main window without a handle";
    // Checked without waiting: the window is expected to be restored by the time app_input has
    // answered.
    EXPECT_FALSE(DescribeForeignWindow(hwnd)->Minimized);
    EXPECT_FALSE(Call("app_capture", R"({"foreground": false})")["screenshot"].IsNull());
}

TEST_F(AppTools, OfTwoWindowsWithOneTitleEachIsReadAndOperatedByItsOwnHandle)
{
    Run("3 twin");
    TJson windows;
    // The list is assigned inside the condition, so that the very answer which satisfied it, with
    // both windows, is used below. The second window may appear later than the first.
    ASSERT_TRUE(
        WaitUntil([&] { return (windows = Call("app_capture", R"({"capture": false})")["windows"]).Count() == 2; }));
    // The order of the list is not relied on; the main window is told by its mark and the twin is
    // the other one.
    const auto main = windows[windows[0]["isMain"] == true ? 0 : 1]["hwnd"];
    const auto twin = windows[windows[0]["isMain"] == true ? 1 : 0]["hwnd"];
    const auto of = [](const TJson& AHandle) { return TJson::Object({{"hwnd", AHandle}}); };
    // Each window is searched for the twin's label, which shows that the handle and not the shared
    // title decides which tree is read.
    EXPECT_TRUE(Element(Tree(of(main)), "Twin: 0").IsNull());
    EXPECT_FALSE(Element(Tree(of(twin)), "Twin: 0").IsNull());

    // The button has the same name in both windows, so the handle alone decides whose counter goes
    // up.
    Call("app_invoke", TJson::Object({{"hwnd", main}, {"name", "Count"}, {"action", "invoke"}}));
    EXPECT_FALSE(Element(Tree(of(main)), "Count: 1").IsNull());
    Call("app_invoke", TJson::Object({{"hwnd", twin}, {"name", "Count"}, {"action", "invoke"}}));
    EXPECT_FALSE(Element(Tree(of(twin)), "Twin: 1").IsNull());
    EXPECT_FALSE(Element(Tree(of(main)), "Count: 1").IsNull()) << "each button was pressed once";
}

TEST_F(AppTools, AWindowBelowTheProgramsModalDialogTakesNoInputButTheDialogDoes)
{
    Run("3 ask");
    Call("app_invoke", R"({"name": "Ask", "action": "invoke"})");
    TJson windows;
    ASSERT_TRUE(
        WaitUntil([&] { return (windows = Call("app_capture", R"({"capture": false})")["windows"]).Count() == 2; }));
    // Picked by its title, since the order of the two windows in the list is not given.
    const auto question = windows[windows[0]["title"] == "Question" ? 0 : 1]["hwnd"];
    // Reading the tree of the window below is still allowed, and it supplies a real point for the
    // click that must be refused.
    const auto rect = Element(Tree(), "Count")["rect"];

    // The three routes by which something could reach the window are tried in turn: the
    // accessibility bus, real input and posted messages.
    for (const auto& [tool, arguments] :
         {std::pair{"app_invoke", TJson::Object({{"name", "Count"}, {"action", "invoke"}})},
          {"app_input", TJson::Object({{"action", "click"},
                                       {"origin", "screen"},
                                       {"x", rect["x"].AsInt() + rect["w"].AsInt() / 2},
                                       {"y", rect["y"].AsInt() + rect["h"].AsInt() / 2}})},
          {"app_input", TJson::Object({{"action", "keys"}, {"keys", "Space"}, {"method", "postmessage"}})}})
        EXPECT_THAT(Error(tool, arguments), HasSubstr("lies below the application's modal window \"Question\""))
            << tool;
    EXPECT_FALSE(Element(Tree(), "Count: 0").IsNull()) << "nothing reached the window below";

    // The dialog itself has a button named "Count" too, and with its own handle the same invoke is
    // carried out there.
    Call("app_invoke", TJson::Object({{"hwnd", question}, {"name", "Count"}, {"action", "invoke"}}));
    EXPECT_FALSE(Element(Tree(TJson::Object({{"hwnd", question}})), "Twin: 1").IsNull());
}

/// The program's answers on the bus are awaited for a short time, so that one which stops answering shows soon.
/// The IDE and the program it runs on a display scale, as on a screen of high density: the display server, its
/// input and its images count device pixels, each logical pixel of the widgets spans the scale.
class AppToolsAtADisplayScale : public AppTools, public WithParamInterface<std::string_view>
{
protected:
    // The scale is handed over in the environment, because Qt reads it when the process starts.
    // The program run by the workbench is meant to take it over from there.
    AppToolsAtADisplayScale() : AppTools({.Environment = {fmt::format("QT_SCALE_FACTOR={}", GetParam())}}) {}
};

TEST_P(AppToolsAtADisplayScale, TheIdesWindowsLieOnTheBusWhereTheScreenAndTheControlToolsHaveThem)
{
    const auto main = Call("ide_get_controls", R"({"target": "main", "source": "uia", "depth": 1})")["tree"];
    // The expected place is read from the display and not from a tool. Should no window be found,
    // an empty rectangle makes the comparison fail instead of the test breaking off.
    EXPECT_EQ(main["rect"],
              Mcp::RectJson(ShownWindowPlace(Workbench.ProcessId(), main["name"].AsString()).value_or(TRect())));
    const auto pane = Call("ide_get_controls", R"({"form": "ProjectManagerForm", "source": "uia", "depth": 1})");
    EXPECT_EQ(pane["tree"]["rect"],
              Call("ide_get_controls", R"({"form": "ProjectManagerForm", "depth": 0})")["tree"]["rect"])
        << "a docked pane is found on the bus by its place";
}

TEST_P(AppToolsAtADisplayScale, TheProgramsControlsLieWhereTheScreenShowsThemAndAClickAtOnesCentreLandsOnIt)
{
    Run();
    EXPECT_EQ(Tree()["rect"], Call("app_capture", R"({"capture": false})")["windows"][0]["rect"])
        << "the window that the bus offers lies where the screen has the program's window";
    // The numbers of the bus go to the click unchanged. If they were logical pixels, a centre at
    // 200 on a scale of 2 would really lie at 400, and the click would miss the button.
    const auto button = Element(Tree(), "Count")["rect"];
    const auto click = Call("app_input", TJson::Object({{"action", "click"},
                                                        {"origin", "screen"},
                                                        {"x", button["x"].AsInt() + button["w"].AsInt() / 2},
                                                        {"y", button["y"].AsInt() + button["h"].AsInt() / 2}}));
    EXPECT_EQ(click["success"], true);
    EXPECT_TRUE(TreeShows("Count: 1")) << "a click at the centre of the button as the bus places it presses it";
    Call("debug_stop");
}

// Names of test instances may hold letters, digits and underscores, so "1.25" cannot serve as one
// and each scale is spelled out.
INSTANTIATE_TEST_SUITE_P(OneAndAQuarterAndTwo, AppToolsAtADisplayScale, Values("1.25", "2"),
                         [](const auto& AScale) { return AScale.param == "2" ? "Two" : "OneAndAQuarter"; });

class AppToolsWithShortRequests : public AppTools
{
protected:
    // Two seconds keep the test short and are the number that the message expected below has to
    // quote.
    AppToolsWithShortRequests()
        : AppTools({.Environment = {TimeLimitVariable({{TimeLimits::Mcp::AppAccessibleRequest, 2s}})}})
    {}
};

TEST_F(AppToolsWithShortRequests, ATreeReadEndsWhereTheProgramStoppedAnswering)
{
    Run("3 sleepy");
    TJson windows;
    ASSERT_TRUE(
        WaitUntil([&] { return (windows = Call("app_capture", R"({"capture": false})")["windows"]).Count() == 2; }));
    // The busy window has its own title, by which it is told from the main window.
    const auto sleepy = windows[windows[0]["title"] == "Sleepy" ? 0 : 1]["hwnd"];

    // Its first label keeps the program busy for longer than a request waits, and three more follow.
    const auto tree = Tree(TJson::Object({{"hwnd", sleepy}}));
    // The limit of 2s set by the fixture appears as 2000 ms, which also shows that the variable
    // reached the workbench.
    EXPECT_EQ(tree["incomplete"], "UI Automation did not answer within 2000 ms for part of the tree")
        << tree.ToString();
    // One child, though three more labels follow: had the reading gone on, each of them would have
    // cost another wait.
    EXPECT_EQ(tree["children"].Count(), 1u) << "nothing more is asked once a request has gone unanswered";
}

TEST_F(AppTools, BadInputGetsAClearAnswerAndNothingIsSent)
{
    // Asked before Run, so that no program exists yet. The arguments are complete, as app_input
    // and app_invoke check those first and would give a different error.
    EXPECT_EQ(Error("app_get_ui_tree"), "No application is currently running");
    EXPECT_EQ(Error("app_input", R"({"action": "foreground"})"), "No application is currently running");
    EXPECT_EQ(Error("app_invoke", R"({"name": "Count", "action": "invoke"})"), "No application is currently running");
    EXPECT_EQ(Error("app_capture"), "No application is currently running");
    Run();

    // A window that claims another process id, for the cases in which a handle exists but does not
    // belong to the debugged program.
    const TTestWindow foreign(4242, "Foreign", 900, 700);
    // Two cases turn on the geometry. The point -5,3 lies left of the frame and is outside the
    // window altogether. The point 0,0 is the frame's own corner, so it is inside, but left of and
    // above the client area, which posted messages cannot address.
    const auto cases = std::vector<std::pair<std::string, std::string>>{
        {R"({"action": "click", "x": 1, "y": 2})", "Parameter \"origin\" is required for click/double_click"},
        {R"({"action": "click", "x": 1, "origin": "client"})", "Parameters \"x\" and \"y\" are required"},
        {R"({"action": "click", "x": 1, "y": 2, "origin": "paper"})", "Unknown origin \"paper\""},
        {R"({"action": "keys", "keys": "  "})", "Parameter \"keys\" is required for action \"keys\""},
        {R"({"action": "keys", "keys": "Ctrl+Plus"})", "Unknown key: Plus"},
        {R"({"action": "keys", "keys": "Hyper+A"})", "Unknown modifier: Hyper"},
        {R"({"action": "paint"})", "Unknown action \"paint\" (expected click|double_click|type|keys|foreground)"},
        {R"({"action": "click", "x": -5, "y": 3, "origin": "window"})", "resolves to screen"},
        {R"({"action": "click", "x": 0, "y": 0, "origin": "window", "method": "postmessage"})",
         "lies in the non-client area"},
        {R"({"action": "foreground", "hwnd": 536870000})", "Window handle 536870000 does not exist (any more)"},
        {fmt::format(R"({{"action": "foreground", "hwnd": {}}})", foreign.Handle),
         fmt::format("Window handle {} belongs to process 4242, not to the debugged application", foreign.Handle)}};
    for (const auto& [arguments, error] : cases)
        EXPECT_THAT(Error("app_input", arguments), HasSubstr(error)) << arguments;

    // The names of app_invoke are compared with their case, so "count" does not find "Count";
    // ide_control_action accepts any case.
    EXPECT_EQ(Error("app_invoke", R"({"name": "count", "action": "invoke"})"), "UIA: no element matched the selector");
    EXPECT_EQ(Error("app_invoke", R"({"name": "Count", "action": "click"})"),
              "UIA: unknown action \"click\" (expected invoke|setvalue|toggle|select)");
    // The label is found, so the error is about what it can do and not about the selector.
    EXPECT_EQ(Error("app_invoke", R"({"name": "Count: 0", "action": "toggle"})"),
              "UIA: element does not support TogglePattern");
    EXPECT_EQ(Error("app_invoke", R"({"name": "Locked", "action": "invoke"})"),
              "UIA: the element is disabled, so the application did not carry out \"invoke\"");
    for (const auto* tool : {"app_get_ui_tree", "app_capture"})
        EXPECT_THAT(Error(tool, fmt::format(R"({{"hwnd": {}}})", foreign.Handle)), HasSubstr("belongs to process 4242"))
            << tool;
    EXPECT_TRUE(TreeShows("Count: 0")) << "nothing was clicked";
}

/// Pins German: it checks the Kelm tab's German beside the English that agents read.
struct AppToolsInGerman : TMcpWorkbenchTest
{
    AppToolsInGerman() : TMcpWorkbenchTest(TJson::Object(), {.Language = Workbench::TLanguage::lgGerman}) {}
};

TEST_F(AppToolsInGerman, AToolsErrorShowsInGermanInTheKelmTabWhileAgentsReadItInEnglish)
{
    // No program is started here. The argument errors appear all the same, because they are
    // checked before the program is looked for; app_capture, which needs no arguments, gets as far
    // as finding none. Each entry gives the tool, its arguments, the English text and the German
    // one.
    ExpectShownErrors({
        {"app_capture", TJson::Object(), "No application is currently running", "Zurzeit läuft kein Programm"},
        {"app_input", TJson::Object({{"action", "click"}, {"x", 1}, {"y", 2}}),
         "Parameter \"origin\" is required for click/double_click - x/y alone are ambiguous.",
         "Der Parameter \"origin\" ist für click/double_click erforderlich - x/y allein sind mehrdeutig."},
        {"app_input", TJson::Object({{"action", "paint"}}),
         "Unknown action \"paint\" (expected click|double_click|type|keys|foreground)",
         "Unbekannte Aktion \"paint\" (erwartet: click|double_click|type|keys|foreground)"},
        {"app_invoke", TJson::Object({{"action", "invoke"}}), "A selector is required: \"automationId\" or \"name\"",
         "Eine Auswahl ist erforderlich: \"automationId\" oder \"name\""},
    });
}

TEST_F(AppTools, InputIsNotFakedWhereAWindowOfAnotherProgramLiesAbove)
{
    Run();
    const auto rect = Element(Tree(), "Count")["rect"];
    const int x = rect["x"].AsInt() + rect["w"].AsInt() / 2;
    const int y = rect["y"].AsInt() + rect["h"].AsInt() / 2;
    // A window of 60 by 60 placed 20 to the left of and above the point covers it with room on
    // each side: it reaches from x - 20 to x + 40.
    TTestWindow cover(4242, "Cover", 0, 0, false, 60, 60);
    cover.Move(x - 20, y - 20);
    cover.KeepAbove();
    // Moving and raising are requests to the window manager, so the test waits until the display
    // itself names the cover as the topmost window at that point.
    ASSERT_TRUE(WaitUntil([&] {
        const auto top = WindowAt(x, y);
        return top && top->Handle == cover.Handle;
    })) << "the cover did not come over the button";
    const auto error =
        Error("app_input", TJson::Object({{"action", "click"}, {"origin", "screen"}, {"x", x}, {"y", y}}));
    // Whether the window manager hands the cover the focus or only the point decides which check refuses.
    EXPECT_THAT(error, AllOf(StartsWith("No input was sent: the "), HasSubstr("process 4242")));
    // The error alone could come after a click; the counter still at 0 shows that the button got
    // none.
    EXPECT_FALSE(Element(Tree(), "Count: 0").IsNull());
}

} // namespace

} // namespace Kelm::Testing
