#include "mcp/tests/support/McpWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using testing::HasSubstr;

struct MenuTool : TMcpWorkbenchTest
{
    TJson Entry(const TJson& AItems, std::string_view ACaption)
    {
        for (const auto& item : AItems.Items())
            if (item["caption"] == ACaption)
                return item;
        ADD_FAILURE() << ACaption << " is not in " << AItems.ToString();
        return {};
    }
};

TEST_F(MenuTool, ReadsTheMainMenuWithoutRunningACommand)
{
    const auto top = Succeed("ide_get_menu").Json()["items"];
    const auto file = Entry(top, "File");
    EXPECT_EQ(file["name"], "FileMenu");
    EXPECT_EQ(file["hasSubmenu"], true);
    EXPECT_GT(file["itemCount"].AsInt(), 0);
    EXPECT_FALSE(file.Has("items"));
    EXPECT_EQ(Succeed("ide_get_menu", R"({"depth": 0})").Json()["items"], top) << "the top is one level shallower";

    const auto exit = Succeed("ide_get_menu", R"({"path": "file | exit..."})").Json()["entry"];
    EXPECT_EQ(exit["action"], "FileExitCommand");
    EXPECT_EQ(exit["shortcut"], "Ctrl+Q");
    EXPECT_EQ(exit["commandClass"], "sessionCommands");
    const auto view = Succeed("ide_get_menu", R"({"name": "ViewMenu", "depth": 1})").Json()["entry"];
    EXPECT_EQ(Entry(view["items"], "Events")["action"], "ViewEventLogCommand");
    EXPECT_FALSE(Entry(view["items"], "Events").Has("commandClass"));

    EXPECT_THAT(Fail("ide_get_menu", R"({"path": "File|Exit|Now"})").Json()["error"].AsString(),
                HasSubstr("no entry \"Now\" below \"File|Exit\" - available: "));
    EXPECT_EQ(Fail("ide_get_menu", R"({"path": "File", "name": "FileMenu"})").Json()["error"],
              "Name the entry by path or by name, not both.");
    EXPECT_THAT(Fail("ide_get_menu", R"({"depth": 11})").Text, HasSubstr("depth"));
}

TEST_F(MenuTool, FillsTheProjectManagersContextMenuAsItOpens)
{
    Ide.Open(Example.Group());
    Succeed("ide_show_window", R"({"form": "ProjectManagerForm"})");
    const auto answer = Succeed("ide_get_menu", R"({"form": "ProjectManagerForm", "control": "ProjectTree"})").Json();
    EXPECT_EQ(answer["source"], "contextMenu");
    EXPECT_EQ(answer["menu"]["name"], "ProjectMenu");
    EXPECT_EQ(answer["menu"]["holder"], "ProjectTree");
    EXPECT_EQ(answer["window"]["className"], "TProjectManagerForm");
    EXPECT_EQ(answer["menu"]["filledOnOpen"], true);
    // Nothing is selected, so the menu that its OnPopup fills holds no entry.
    EXPECT_EQ(answer["items"], TJson::Array()) << answer.ToString();
    EXPECT_THAT(Fail("ide_get_menu", R"({"form": "ProjectManagerForm", "control": "NoSuchControl"})").Text,
                HasSubstr("NoSuchControl"));
}

} // namespace
} // namespace Kelm::Mcp
