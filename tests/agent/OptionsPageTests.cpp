// The options pages that name the programs which the IDE runs take no input from tools, although the dialog is open
// to them.
#include "tests/agent/AgentFixture.h"

namespace Kelm::Testing {
namespace {

using testing::HasSubstr;

// Opens the options dialog before each test and closes it afterwards, keeping its window handle
// for the calls in between.
class GuardedOptionsPages : public TAgentTest
{
protected:
    GuardedOptionsPages()
    {
        const auto opened = Agent.CallTool("ide_invoke_menu", R"({"path": "ToolsMenu|ToolsOptionsItem"})").Json();
        Dialog = opened["newWindows"][0]["hwnd"];
    }

    ~GuardedOptionsPages() override { Succeed("ide_close_window", TJson::Object({{"hwnd", Dialog}})); }

    // Adds the dialog's handle to a copy of the arguments. The answer comes back unchecked,
    // through CallTool rather than Succeed, because the refusals under test arrive as an "error"
    // member.
    TJson Act(const TJsonArgument& AArguments)
    {
        auto arguments = AArguments.Value;
        return Agent.CallTool("ide_control_action", arguments.Set("hwnd", Dialog)).Json();
    }

    /// Shows the page under "Kelm" whose caption starts with AStart, in either language.
    void ShowPage(std::string_view AStart)
    {
        const auto tree = Act(R"({"control": "PageTree", "action": "select_item", "value": "Kelm"})");
        // Selecting "Kelm" returns the tree's nodes with their paths. The first path that begins
        // with, say, "Kelm|Inkseal" wins, so AStart must be long enough to tell the pages apart.
        for (const auto& node : tree["state"]["nodes"].Items())
            if (node["path"].AsString().starts_with("Kelm|" + std::string(AStart))) {
                const auto shown = Act(TJson::Object(
                    {{"control", "PageTree"}, {"action", "select_item"}, {"value", node["path"].AsString()}}));
                // ASSERT_EQ and FAIL need a function that returns void, and they leave only this
                // function, not the test that called it.
                ASSERT_EQ(shown["state"]["selectedPath"], node["path"]) << shown.ToString();
                return;
            }
        FAIL() << "no page " << AStart << ": " << tree.ToString();
    }

    TJson Dialog;
};

TEST_F(GuardedOptionsPages, RefuseToolsOnEveryControl)
{
    const struct
    {
        const char *Page, *Control, *Action, *Value;
    } refused[] = {
        {"Inkseal", "edtSignTool", "set_text", "/opt/other/signtool"},
        {"Inkseal", "edtAdditional", "set_text", "/p"},
        {"Inkseal", "rbProviderCertFile", "check", "true"},
        {"SmartSetup", "edtFolder", "set_text", "/opt/other"},
        {"SmartSetup", "btnBrowse", "click", ""},
    };
    for (const auto& [page, control, action, value] : refused) {
        ShowPage(page);
        auto arguments = TJson::Object({{"control", control}, {"action", action}});
        // The click on btnBrowse has an empty value in the table and is sent without the member.
        if (*value)
            arguments.Add("value", value);
        EXPECT_THAT(Act(arguments)["error"].AsString(), HasSubstr("changed only by a person, not by a tool"))
            << page << " " << control;
    }
}

} // namespace
} // namespace Kelm::Testing
