/*
 * Tests the MCP tools that describe and operate the controls of IDE windows, mostly on a form
 * built for the purpose and partly on the main form, docked forms and editors. A test sends a tool
 * call through a client, compares the JSON answer, and often reads the control itself to see that
 * answer and control agree. Refusals are tested as closely as successes: hidden, disabled,
 * reserved or ambiguous controls must give a precise error and stay unchanged. The last tests put
 * a modal dialog in the way, before an action or because of it, so there the order of opening,
 * calling and closing matters.
 */
#include "mcp/core/windows/Kelm.MCP.Window.Dialogs.h"
#include "mcp/tests/support/McpWorkbench.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.Controls.h"
#include "platform/os/Files.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ModalExemption.h"
#include "platform/ui/Pages.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/core/ClassInfo.h"
#include "workbench/core/Texts.h"
#include "workbench/editor/EditorPage.h"
#include "workbench/editor/Editors.h"

#include <gmock/gmock.h>

#include <tuple>

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using testing::HasSubstr;

/// A dialog of the IDE with a control of every kind that the tools tell apart.
class TOptionsForm : public TForm
{
public:
    // Positions matter here: the tools judge by them whether a person could reach a control. The
    // first page is in front, so what lies on the second one is not shown until a test switches.
    TOptionsForm()
    {
        SetName("OptionsForm");
        SetCaption("Options");
        SetBounds(100, 100, 600, 400);
        Pages.SetName("Pages");
        Pages.SetParent(this);
        Pages.SetBounds(0, 0, 600, 300);
        // The "&" marks the access key and is not part of the caption that the tools report,
        // "General".
        auto& general = Pages.AddPage("GeneralSheet", "&General");
        auto& hidden = Pages.AddPage("AdvancedSheet", "Advanced");
        Secret.SetParent(&hidden);
        Secret.SetName("SecretBox");
        // Far is left out, because its parent is the scroll box and not the page.
        for (auto* control : std::initializer_list<TControl*>{&Title, &Password, &Lines, &Tree, &Projects, &Apply,
                                                              &First, &Second, &Locked, &OffEdge, &Scroller})
            control->SetParent(&general);
        Title.SetName("TitleEdit");
        Title.SetBounds(0, 0, 100, 20);
        Password.SetName("PasswordEdit");
        Password.SetPasswordChar('*');
        // A text that must not turn up in an answer; the description test checks that the field
        // has no "text" at all.
        Password.SetText("hidden text");
        Password.SetBounds(0, 25, 100, 20);
        Lines.SetName("Lines");
        Lines.SetBounds(110, 0, 100, 80);
        // "7" is an entry whose text looks like an index. With three entries there is no index 7,
        // so selecting "7" works just by its text.
        for (const char* line : {"One", "7", "Three"})
            Lines.Items().Add(line);
        Tree.SetName("UnitTree");
        Tree.SetBounds(220, 0, 150, 120);
        auto& unit = Tree.Add("Units");
        Tree.AddChild(&unit, "Main.pas");
        Projects.SetName("ProjectTree");
        Projects.SetBounds(380, 0, 150, 150);
        auto& group = Projects.Add("Group");
        // The inner call returns the node "Example", to which "Invoice" is added: Group, Example,
        // Invoice, three levels deep.
        Projects.AddChild(&Projects.AddChild(&group, "Example"), "Invoice");
        Apply.SetName("ApplyButton");
        Apply.SetCaption("Apply");
        Apply.SetBounds(0, 200, 80, 25);
        Apply.OnClick = [this] { ++Applied; };
        First.SetName("FirstRadio");
        // Both radio buttons have the same parent and so form one group.
        First.SetBounds(100, 200, 80, 20);
        Second.SetName("SecondRadio");
        Second.SetBounds(100, 225, 80, 20);
        Locked.SetName("LockedBox");
        Locked.SetBounds(200, 200, 80, 20);
        Locked.SetEnabled(false);
        OffEdge.SetName("OffEdgeButton");
        OffEdge.SetCaption("Beyond");
        // Starts at 620 on a form 600 wide, so the whole button lies beyond the right edge
        // although it is visible and enabled.
        OffEdge.SetBounds(620, 200, 80, 25);
        Scroller.SetName("Scroller");
        Scroller.SetBounds(300, 200, 200, 60);
        Far.SetName("FarButton");
        Far.SetCaption("Far below");
        Far.SetParent(&Scroller);
        Far.OnClick = [this] { ++Applied; };
        // The space of 300 pushes the button far below the 60 that the box shows, so it can be
        // reached just by scrolling.
        Scroller.SetLayout(Column({Space(300), Far}));
    }

    TPageControl Pages{this};
    TCheckBox Secret{this};
    TEdit Title{this};
    TEdit Password{this};
    TListBox Lines{this};
    TTreeView Tree{this};
    TVirtualStringTree Projects{this};
    TButton Apply{this};
    TRadioButton First{this};
    TRadioButton Second{this};
    TCheckBox Locked{this};
    TButton OffEdge{this};
    TScrollBox Scroller{this};
    TButton Far{this};
    // Counts the clicks on Apply and on Far. It stays at 0 as long as each refused click really
    // did nothing.
    int Applied = 0;
};

class ControlTools : public TMcpWorkbenchTest
{
protected:
    // Form is a member, so it is complete when this body runs, and each test starts with the
    // dialog on screen.
    ControlTools() { ShowAndWait(Form); }

    // Returns the answer without checking for an error, so successes and refusals are read in the
    // same way. An empty value is left out of the arguments, so a call with "" tests a missing
    // value, not an empty one.
    TJson Act(std::string_view AControl, std::string_view AAction, std::string_view AValue = {})
    {
        auto arguments = TJson::Object({{"form", "OptionsForm"}, {"control", AControl}, {"action", AAction}});
        if (!AValue.empty())
            arguments.Add("value", AValue);
        return Client.CallTool("ide_control_action", arguments).Json();
    }

    TOptionsForm Form;
};

/// A tree class of the IDE's kind whose table gives no node text, as a view of messages may.
const TClassInfo& TextlessTreeClass()
{
    // Copies the class information of the real tree, makes that class its parent and removes the
    // "Text" property, so the tree is still of the known kind but cannot be asked for texts. It is
    // static because SetRuntimeClass is given its address.
    static const TClassInfo info = [] {
        auto textless = TVirtualStringTree::StaticClass();
        textless.Name = "TMessagesTree";
        textless.Parent = &TVirtualStringTree::StaticClass();
        std::erase_if(textless.IndexedProperties, [](const auto& AProperty) { return AProperty.Name == "Text"; });
        return textless;
    }();
    return info;
}

TJson Child(const TJson& ANode, std::string_view AName)
{
    // Looks at direct children and compares names exactly; a control further down needs nested
    // calls, page by page. Without a match the result is a null value.
    for (const auto& child : ANode["children"].Items())
        if (child["name"] == AName)
            return child;
    return TJson();
}

TEST_F(ControlTools, DescribeTheControlsWithTheirStateAndNeverAPassword)
{
    const auto answer = Succeed("ide_get_controls", R"({"form":"OptionsForm"})").Json();
    EXPECT_EQ(answer["source"], "vcl");
    EXPECT_EQ(answer["window"]["name"], "OptionsForm");
    const auto pages = Child(answer["tree"], "Pages");
    EXPECT_EQ(pages["activePage"], "GeneralSheet");
    EXPECT_EQ(pages["tabs"][0]["caption"], "General");
    // The box is on the page behind, so it is described but marked as not showing.
    EXPECT_EQ(Child(Child(pages, "AdvancedSheet"), "SecretBox")["showing"], false);
    const auto general = Child(pages, "GeneralSheet");
    // The description says that the field is masked instead of giving its text or leaving the
    // field out.
    EXPECT_EQ(Child(general, "PasswordEdit")["masked"], true);
    EXPECT_FALSE(Child(general, "PasswordEdit").Has("text"));
    EXPECT_EQ(Child(general, "Lines")["items"][1], "7");
    const auto projects = Child(general, "ProjectTree");
    EXPECT_EQ(projects["virtualTree"], true);
    EXPECT_EQ(projects["nodes"][0]["path"], "Group");
    EXPECT_EQ(projects["nodes"][0]["hasChildren"], true);
    EXPECT_EQ(Child(general, "LockedBox")["enabled"], false);

    // Depth 0 describes the control alone: it counts 2 children, the two pages, but the answer
    // holds 1 node.
    const auto shallow = Succeed("ide_get_controls", R"({"form":"OptionsForm","control":"Pages","depth":0})").Json();
    EXPECT_EQ(shallow["tree"]["childCount"], 2);
    EXPECT_EQ(shallow["tree"]["nodeCount"], 1);
    // A limit on the nodes does not make the call fail; the answer is cut and says so.
    const auto cut = Succeed("ide_get_controls", R"({"form":"OptionsForm","maxNodes":1})").Json();
    EXPECT_EQ(cut["tree"]["truncated"], true);
    EXPECT_THAT(Fail("ide_get_controls", R"({"form":"OptionsForm","control":"Nothing"})").Json()["error"].AsString(),
                HasSubstr(R"(No control named "Nothing" in this window)"));
}

TEST_F(ControlTools, OperateAsAPersonWouldAndReadTheStateBack)
{
    auto answer = Act("ApplyButton", "click");
    EXPECT_EQ(answer["started"], true);
    EXPECT_EQ(answer["finished"], true);
    EXPECT_EQ(answer["hint"], "The action ran; \"state\" shows the control afterwards.");
    EXPECT_EQ(Form.Applied, 1);

    // The umlaut and the sharp s must come through the JSON call and back unchanged.
    EXPECT_EQ(Act("TitleEdit", "set_text", "Grüße")["state"]["text"], "Grüße");
    EXPECT_EQ(Form.Title.Text(), "Grüße");
    EXPECT_EQ(Act("Lines", "select_item", "7")["state"]["selected"], "7") << "the text before the index";
    // No entry has the text "2", so it is taken as an index counted from 0, which gives the third
    // entry.
    EXPECT_EQ(Act("Lines", "select_item", "2")["state"]["selected"], "Three");
    EXPECT_EQ(Act("UnitTree", "select_item", "Units|Main.pas")["state"]["selectedPath"], "Units|Main.pas");
    EXPECT_EQ(Act("SecondRadio", "check")["state"]["checked"], true);

    answer = Act("ProjectTree", "select_item", "Group|Example|Invoice");
    EXPECT_FALSE(answer.Has("actionError")) << answer.ToString();
    EXPECT_EQ(answer["state"]["selectedPath"], "Group|Example|Invoice") << "by a posted click, parents expanded";
    // A text without "|" is also found below the top level, and the answer gives the full path of
    // the node.
    EXPECT_EQ(Act("ProjectTree", "select_item", "Invoice")["state"]["selectedPath"], "Group|Example|Invoice");

    // The tab is found by its caption regardless of case, while the answer names the page. This
    // step must come before the next one, since the check box can be operated just while its page
    // is in front.
    EXPECT_EQ(Act("Pages", "select_tab", "advanced")["state"]["activePage"], "AdvancedSheet");
    EXPECT_EQ(Act("SecretBox", "check")["state"]["checked"], true) << "now its page is in front";
}

TEST_F(ControlTools, RefuseWhatAPersonCouldNotDo)
{
    // Each entry holds control, action and value, then a part of the expected error. Where a
    // choice exists, the error lists it: "Group|Nothing" names the nodes below "Group", while
    // "Nothing" alone names those at the top level. "false" is refused for a radio button because
    // its group would be left without a selection.
    const std::pair<std::array<const char*, 3>, const char*> refused[] = {
        {{"SecretBox", "check", ""}, "the control is not shown: it is hidden, or on a tab page that is not in front"},
        {{"LockedBox", "check", ""}, "the control is disabled"},
        {{"OffEdgeButton", "click", ""}, "the control is not shown: it lies beyond the edge of its window"},
        {{"FirstRadio", "check", "false"}, "a radio button is cleared by selecting another one of its group"},
        {{"PasswordEdit", "set_text", "x"}, "the control is a password field - a person enters passwords"},
        {{"Lines", "select_item", "Four"}, R"(the list box has no entry "Four")"},
        {{"ProjectTree", "select_item", "Group|Nothing"}, R"(no node "Nothing" below "Group" - available: "Example")"},
        {{"ProjectTree", "select_item", "Nothing"}, R"(the tree has no node "Nothing" - top-level nodes: "Group";)"},
        {{"UnitTree", "select_item", "9"}, R"(the tree view has no node "9" - top-level nodes: "Units";)"},
        {{"Pages", "select_tab", "Missing"}, R"(the page control has no tab "Missing")"},
        {{"ApplyButton", "select_item", "x"}, "select_item needs a list box, combo box, list view or tree view"},
        {{"General.ApplyButton", "click", ""}, R"(No control named "General.ApplyButton")"},
        {{"ApplyButton", "jump", ""}, R"(Unknown action "jump" - the actions are "click", "check", "set_text")"}};
    for (const auto& [call, error] : refused)
        EXPECT_THAT(Act(call[0], call[1], call[2])["error"].AsString(), HasSubstr(error)) << call[0] << " " << call[1];
    EXPECT_FALSE(Form.Secret.Checked());

    // Reserved after the table, so the title field is an ordinary control until here.
    WindowRegistry::ReserveForPerson(Form.Title.Handle());
    EXPECT_THAT(Act("TitleEdit", "set_text", "x")["error"].AsString(),
                HasSubstr("the control is changed only by a person, not by a tool"));
    // Naming the same button in two ways is refused even though both would lead to it.
    EXPECT_THAT(Fail("ide_control_action",
                     R"({"form":"OptionsForm","control":"ApplyButton","element":"Apply","action":"click"})")
                    .Json()["error"]
                    .AsString(),
                HasSubstr("Name the control with exactly one of control, automationId or element."));
    // Several refused calls above were aimed at the Apply button; none of them may have clicked
    // it.
    EXPECT_EQ(Form.Applied, 0);
}

TEST_F(ControlTools, AControlThatItsBoxHasScrolledAwayIsNotShowingAndIsScrolledToForAnAction)
{
    const auto far = [&] {
        return Child(Succeed("ide_get_controls", R"({"form": "OptionsForm", "control": "Scroller"})").Json()["tree"],
                     "FarButton");
    };
    // "visible" and "showing" differ here: the button is not hidden, but its box has scrolled it
    // out of sight.
    EXPECT_EQ(far()["visible"], true);
    EXPECT_EQ(far()["showing"], false) << far().ToString();
    // Unlike OffEdgeButton, which no scrolling can bring into view, this button is scrolled to
    // first and then clicked.
    const auto clicked = Act("FarButton", "click");
    EXPECT_EQ(clicked["state"]["showing"], true) << clicked.ToString();
    EXPECT_EQ(Form.Applied, 1);
}

TEST_F(ControlTools, AReservedPageReservesEverythingOnIt)
{
    // Reserves the window of the first page, not the controls on it, so the refusals below must
    // come from looking at the parents.
    WindowRegistry::ReserveForPerson(Form.Pages.Page(0).Handle());
    for (const auto& [control, action, value] :
         {std::tuple{"TitleEdit", "set_text", "x"}, std::tuple{"ApplyButton", "click", ""},
          std::tuple{"FirstRadio", "check", ""}, std::tuple{"Lines", "select_item", "Three"}})
        EXPECT_THAT(Act(control, action, value)["error"].AsString(),
                    HasSubstr("the control is changed only by a person, not by a tool"))
            << control;
    // The error text alone would not prove that nothing happened, so the controls are read
    // directly as well.
    EXPECT_EQ(Form.Applied, 0);
    EXPECT_EQ(Form.Title.Text(), "");
    EXPECT_FALSE(Form.First.Checked());

    // The page control itself is not reserved, just one of its pages, so switching is still
    // allowed. The check below depends on it.
    Act("Pages", "select_tab", "advanced");
    EXPECT_EQ(Act("SecretBox", "check")["state"]["checked"], true) << "the other page is not reserved";
}

TEST_F(ControlTools, AControlOfTheMainFormActsOnTheSessionAndOneOfADockedFormOnThatForm)
{
    auto& main = *Application().MainForm();
    // The panel has a window handle of its own, which the calls below use in place of that of the
    // main form.
    TPanel bar(&main);
    bar.SetParent(&main);
    bar.SetBounds(0, 0, 40, 20);
    TButton probe(&main);
    probe.SetName("ProbeButton");
    probe.SetCaption("Probe");
    probe.SetParent(&bar);
    probe.SetBounds(0, 0, 10, 10);
    Pump();
    // The handle of a part of the main form names the main form as well.
    const auto byPart = fmt::format(R"("hwnd":{})", bar.Handle());
    // Named as the main window, by the handle of a part, by control or by element, and also for
    // closing: each way must end at the same command class. Otherwise a different spelling of the
    // target would get around the permission.
    for (const auto& [tool, arguments] :
         {std::pair{"ide_control_action", std::string(R"("target":"main","control":"ProbeButton","action":"click")")},
          {"ide_control_action", byPart + R"(,"control":"ProbeButton","action":"click")"},
          {"ide_control_action", byPart + R"(,"element":"Probe","action":"click")"},
          {"ide_close_window", byPart}}) {
        const auto refusal = Client.CallTool(tool, "{" + arguments + "}").Json();
        EXPECT_THAT(refusal["error"].AsString(), HasSubstr(R"(The command is of class "sessionCommands")"))
            << tool << " " << arguments;
    }

    // The tree is found through the main window but belongs to a form docked in it, so the action
    // is judged by that form and classed as "other". With a wait of 0 the call does not wait for
    // the click to finish.
    const auto docked =
        Client
            .CallTool("ide_control_action", R"({"target":"main","control":"ProjectTree","action":"click","waitMs":0})")
            .Json();
    EXPECT_EQ(docked["windowClass"], "other") << docked.ToString();
}

TEST_F(ControlTools, ATreeThatGivesNoNodeTextIsNamedByIndexPaths)
{
    TVirtualStringTree messages(&Form);
    messages.SetName("MessageTree");
    messages.SetParent(&Form.Pages.Page(0));
    messages.SetBounds(380, 160, 150, 100);
    // The nodes do have texts, which the test reads directly further down; it is the class set
    // below that hides them from the tools.
    auto& build = messages.Add("Build");
    messages.AddChild(&build, "first");
    messages.AddChild(&build, "second");
    messages.SetRuntimeClass(&TextlessTreeClass());
    Pump();

    // Both positions count from 0: the first top-level node, then its second child, "second".
    const auto state = Act("MessageTree", "select_item", "#0|#1");
    ASSERT_FALSE(state.Has("error")) << state.ToString();
    EXPECT_FALSE(state.Has("actionError")) << state.ToString();
    EXPECT_EQ(state["state"]["hasText"], false);
    EXPECT_EQ(state["state"]["selectedPath"], "#0|#1");
    EXPECT_FALSE(state["state"].Has("selected")) << "no text to show";
    // Compared as a whole, so a stray text field would fail. "expanded" is true because selecting
    // the child opened its parent.
    EXPECT_EQ(state["state"]["nodes"][0],
              TJson::Parse(R"({"path":"#0","level":0,"hasChildren":true,"expanded":true})"));
    EXPECT_EQ(messages.Selected()->Text(), "second");

    // A text is refused at the first level as well as at a lower one, and an index past the end
    // names those that exist: two children, "#0" and "#1".
    const std::pair<const char*, const char*> refused[] = {
        {"Build", R"(this tree gives no node text (such as the Messages view) - address the node with an index path)"},
        {"#0|first", R"(- "first" is no index; address each level as "#" and the position, e.g. "#0|#2")"},
        {"#0|#5", R"(no node "#5" below "#0" - available: "#0", "#1")"}};
    for (const auto& [value, error] : refused)
        EXPECT_THAT(Act("MessageTree", "select_item", value)["error"].AsString(), HasSubstr(error)) << value;
}

TEST_F(ControlTools, NameAControlOfAFrameByItsPath)
{
    TForm form;
    form.SetName("FramedForm");
    TFrame left(&form), right(&form);
    left.SetName("LeftFrame");
    right.SetName("RightFrame");
    left.SetParent(&form);
    right.SetParent(&form);
    // Each button is owned by its frame, so both can have the same name within one form.
    TButton leftOk(&left), rightOk(&right);
    leftOk.SetName("OkButton");
    rightOk.SetName("OkButton");
    leftOk.SetParent(&left);
    rightOk.SetParent(&right);
    ShowAndWait(form);
    // The tool does not pick one of the two; it refuses and gives the paths with which the caller
    // can choose.
    const auto refusal = Fail("ide_get_controls", R"({"form":"FramedForm","control":"OkButton"})").Json();
    EXPECT_THAT(refusal["error"].AsString(),
                HasSubstr(R"(Several controls are named "OkButton": "LeftFrame.OkButton", "RightFrame.OkButton")"));
    // Case does not matter in a path, and the answer returns it as the names are written.
    const auto one = Succeed("ide_get_controls", R"({"form":"FramedForm","control":"rightframe.okbutton"})").Json();
    EXPECT_EQ(one["tree"]["path"], "RightFrame.OkButton");
}

class EditorControls : public TMcpWorkbenchTest
{
protected:
    // Turns on the command class "editorDesigner" in the settings for this fixture; the call that
    // switches to the design also has to name it under "allow".
    EditorControls() : TMcpWorkbenchTest(TJson::Parse(R"({"ideWindowControl":{"editorDesigner":true}})")) {}
};

TEST_F(EditorControls, TheViewTabsOfEachOpenFileAreNamedByTheirFile)
{
    Ide.Open(Example.Path("Notes/Notes.dproj"));
    // A second file with the same name in another folder, so that two open editors would get the
    // same page name.
    Example.Write("Other/Main.pas", ReadAllText(Example.Path("Notes/Main.pas")));
    // The order decides the names: Notes/Main.pas comes first and gets "Main_pas", the one in
    // Other gets "Main_pas_2".
    for (const auto* file : {"Notes/Main.pas", "Other/Main.pas", "Notes/AboutBox.pas"})
        Succeed("editor_open_file", TJson::Object({{"fileName", Example.Path(file)}}));

    const auto refusal = Fail("ide_control_action", R"({"target":"main","control":"ViewTabs","action":"select_tab",
        "value":"Design"})");
    // Three files were opened here and the fourth, Notes.dpr, is open with the project, so the
    // bare name "ViewTabs" fits four controls.
    for (const auto* path : {"EditWindow.Main_pas.ViewTabs", "EditWindow.Main_pas_2.ViewTabs",
                             "EditWindow.AboutBox_pas.ViewTabs", "EditWindow.Notes_dpr.ViewTabs"})
        EXPECT_THAT(refusal.Json()["error"].AsString(), HasSubstr(fmt::format(R"("{}")", path)));

    // The caption of the tab is translated, so the value has to be given in the language of the
    // IDE.
    const auto chosen = Succeed("ide_control_action", TJson::Object({{"target", "main"},
                                                                     {"control", "EditWindow.AboutBox_pas.ViewTabs"},
                                                                     {"action", "select_tab"},
                                                                     {"value", Workbench::Tr("Design", "Entwurf")},
                                                                     {"allow", TJson::Array({"editorDesigner"})}}));
    EXPECT_EQ(chosen.Json()["state"]["tabIndex"], 1) << chosen.Json().ToString();
    // Reads the tab from the editor page instead of asking the tool, and shows that the other file
    // kept its view at index 0.
    const auto viewOf = [&](const char* AFile) {
        auto* page = Ide.Feature<Workbench::TEditors>().PageOf(&Ide.OpenEditor(Example.Path(AFile)));
        return Named<TTabSet>(*page, "ViewTabs").TabIndex();
    };
    EXPECT_EQ(viewOf("Notes/AboutBox.pas"), 1) << "the design shows";
    EXPECT_EQ(viewOf("Notes/Main.pas"), 0);

    // The path follows the file name: after renaming, the old path finds nothing and the new one
    // does.
    Succeed("project_rename_file", R"({"project":"Notes","oldPath":"AboutBox.pas","newPath":"Credits.pas"})");
    Fail("ide_get_controls", R"({"target":"main","control":"EditWindow.AboutBox_pas.ViewTabs"})");
    Succeed("ide_get_controls", R"({"target":"main","control":"EditWindow.Credits_pas.ViewTabs"})");
}

TEST_F(ControlTools, AnActionDueWhileAQuestionIsOpenIsNotRunBelowIt)
{
    // The call found the window free; the question opened before the action was checked and ran.
    TForm question;
    question.SetCaption("Really?");
    // Set up before ShowModal, which returns just when the dialog closes; the checks therefore run
    // inside it, while the question is open.
    const TModalAnswer answer([&](TForm& AQuestion) {
        EXPECT_THAT(CheckControlAction(Form.Apply, cakClick, "").value_or(""), HasSubstr("below a modal dialog"));
        bool started = false;
        // The action checks again for itself and throws before it reports its start, so a caller
        // can tell a refused action from one that failed halfway.
        EXPECT_THROW(PerformControlAction(Form.Apply, cakClick, "", [&] { started = true; }), Exception);
        EXPECT_FALSE(started);
        // Ends ShowModal below; without a result the test would not get past it.
        AQuestion.SetModalResult(mrCancel);
    });
    question.ShowModal();
    EXPECT_EQ(Form.Applied, 0);
    EXPECT_EQ(CheckControlAction(Form.Apply, cakClick, ""), std::nullopt) << "free again once it has closed";
}

TEST_F(ControlTools, ADockedFormThatAModalFormLeavesWithinReachIsOperatedWhileItIsOpen)
{
    // As a run's window of its builds takes its Cancel while each build's progress window is modal.
    const auto docked = [](std::string_view AName) -> TForm& {
        for (auto* form : Screen::Forms())
            if (form->Name() == AName)
                return *form;
        throw std::runtime_error("no such form");
    };
    // Lasts to the end of the test, so the form stays reachable for the whole time that the
    // progress window is open.
    const TModalExemption reachable(docked("ProjectManagerForm"));
    TForm progress;
    progress.SetCaption("Building");
    const TModalAnswer building([&](TForm& AProgress) {
        RunAgent(Port, [](TMcpClient& AAgent) {
            const auto clicked = AAgent.CallTool("ide_control_action", R"({"form": "ProjectManagerForm",
                                                     "control": "ProjectTree", "action": "click"})");
            EXPECT_FALSE(clicked.IsError) << clicked.Text;
            EXPECT_EQ(clicked.Json()["finished"], true) << "no modal window of its own waits";
            // The counterpart: this form has no exemption, so the same progress window blocks it.
            EXPECT_THAT(AAgent
                            .CallTool("ide_control_action", R"({"form": "MessageViewForm",
                                            "control": "MessageGroups", "action": "select_tab", "value": "0"})")
                            .Text,
                        HasSubstr("a modal dialog is open above it"));
        });
        AProgress.SetModalResult(mrCancel);
    });
    progress.ShowModal();
}

TEST_F(ControlTools, AnActionThatOpensADialogReportsItAndDoesNotWaitForIt)
{
    TForm question;
    question.SetCaption("Really?");
    // The click handler returns just when the dialog closes, so a tool that waited for it could
    // not answer. The handler refers to a local form, so the button must not be clicked after this
    // test.
    Form.Apply.OnClick = [&] { question.ShowModal(); };
    RunAgent(Port, [](TMcpClient& AAgent) {
        const auto answer =
            AAgent.CallTool("ide_control_action", R"({"form":"OptionsForm","control":"ApplyButton","action":"click"})")
                .Json();
        EXPECT_EQ(answer["started"], true);
        EXPECT_EQ(answer["finished"], false);
        // An assertion, because the next line reads the first entry.
        ASSERT_EQ(answer["newWindows"].Count(), 1u) << answer.ToString();
        EXPECT_EQ(answer["newWindows"][0]["title"], "Really?");
        EXPECT_THAT(answer["hint"].AsString(), HasSubstr("A new IDE window appeared"));
        // Closing the dialog lets the click handler return; otherwise the question would still be
        // open when the test ends.
        EXPECT_FALSE(AAgent.CallTool("ide_close_window", R"({"caption":"Really?"})").IsError);
    });
}

} // namespace
} // namespace Kelm::Mcp
