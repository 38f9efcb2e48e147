/*
 * Reads the server's resources as a client would and checks what they tell about open modules,
 * message logs and skills. The module and log tests first change the IDE through its own services
 * and then parse the resource, so they cover the way from the IDE's state to the JSON. Failed
 * reads come back as an error member in that JSON.
 */
#include "mcp/core/ide/Kelm.MCP.Ide.Trees.h"
#include "mcp/tests/support/McpWorkbench.h"
#include "platform/ide/Editor.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Messages.h"
#include "platform/ide/Module.h"
#include "platform/ui/Form.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using testing::HasSubstr;

class Resources : public TMcpWorkbenchTest
{
protected:
    TJson Read(const std::string& AUri) { return TJson::Parse(Client.ReadResource(AUri)); }
};

TEST_F(Resources, OpenModulesAreAnnouncedAndDescribed)
{
    // Listening starts before the unit is opened, because the notification could otherwise pass
    // before anyone waits for it.
    auto stream = Client.Listen();
    Ide.Open(Example.Unit());
    stream.WaitFor("notifications/resources/updated", "delphi-ide://open-modules");
    IdeService<IOTAModuleServices>()->FindModule(Example.Unit())->GetModuleFileEditor(0)->MarkModified();
    Ide.Open(Example.Project());

    const auto open = Read("delphi-ide://open-modules");
    EXPECT_EQ(open["unsavedChanges"], true);
    EXPECT_EQ(open["modules"][0],
              TJson::Object({{"fileName", Example.Unit()}, {"moduleFileCount", 1}, {"modified", true}}));
    // Null and not false: the answer gives no verdict on the project instead of calling it
    // unmodified.
    EXPECT_TRUE(open["modules"][1]["modified"].IsNull());
    EXPECT_TRUE(open.Has("hint"));
}

TEST_F(Resources, ALogGivesItsNewestLinesAfterFiltering)
{
    const auto messages = IdeService<IOTAMessageServices>();
    const auto group = messages->AddMessageGroup("Find References");
    for (int i = 1; i <= 250; ++i)
        messages->AddTitleMessage(fmt::format("Line {}", i), group);

    const auto log = Read("delphi-ide://logs/find-references");
    // Of 250 lines the newest 200 are given, so the list begins at 250 - 200 + 1 = 51.
    EXPECT_EQ(log["truncated"], true);
    EXPECT_EQ(log["lines"][0], "Line 51");
    EXPECT_EQ(Read("delphi-ide://logs/Find%20References?Contains=line%2025")["lines"],
              TJson::Array({"Line 25", "Line 250"}));
    EXPECT_EQ(Read("delphi-ide://logs/kelm?contains=Watching%20skills")["matchedLines"], 1);
    EXPECT_EQ(Read("delphi-ide://logs")["logs"][0]["key"], "build");

    for (auto [rest, error] : {std::pair{"0?grep=x", "unknown filter"},
                               {"0?contains=", "empty contains filter"},
                               {"?contains=x", "missing log key"},
                               {"nope", "valid keys: build, output, "}})
        EXPECT_THAT(Read(std::string("delphi-ide://logs/") + rest)["error"].AsString(), HasSubstr(error));
}

TEST_F(Resources, AnUnreadableLogIsAnErrorNotAnEmptyLog)
{
    // A plain component whose name is like that of a message tree. It is found as the last view,
    // but there are no lines to read from it.
    TComponent notATree(FindMessageViewForm());
    notATree.SetName("MessageTreeView99");
    const auto last = FindMessageTreeViews(FindMessageViewForm()).size() - 1;
    EXPECT_THAT(Read(fmt::format("delphi-ide://logs/{}", last))["error"].AsString(), HasSubstr("could not be read"));
}

TEST_F(Resources, TheShippedSkillsAreAllOffered)
{
    EXPECT_EQ(Client.Request("skills/list").Result()["skills"].Count(), 5u);
    EXPECT_THAT(Client.Greeting()["instructions"].AsString(), HasSubstr("- ide-editing: "));
}

} // namespace
} // namespace Kelm::Mcp
