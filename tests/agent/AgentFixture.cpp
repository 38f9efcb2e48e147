/*
 * Prepares the example's database connection and wraps the tool calls that agent tests repeat.
 * Most helpers go through Succeed, so a refused call is reported with its tool name and answer.
 */
#include "tests/agent/AgentFixture.h"

namespace Kelm::Testing {

TAgentExample::TAgentExample()
{
    // An empty file is a valid, empty SQLite database, so Books.db needs no content.
    const auto connection = TJson::Object({{"name", "Books"},
                                           {"enabled", true},
                                           {"driverId", "SQLite"},
                                           {"databases", TJson::Array({Write("Books.db", "")})}});
    Write("Invoice/Invoice.db.json", TJson::Object({{"connections", TJson::Array({connection})}}).ToString());
}

TToolReply TAgentTest::Succeed(std::string_view ATool, const TJsonArgument& AArguments)
{
    auto reply = Agent.CallTool(ATool, AArguments);
    // EXPECT records the failure and goes on, so the caller still gets the reply.
    EXPECT_FALSE(reply.IsError) << ATool << ": " << reply.Text;
    return reply;
}

TJson TAgentTest::ForProject(TJsonArgument AArguments)
{
    return AArguments.Value.Set("project", "Invoice");
}

TJson TAgentTest::ForUnit(TJsonArgument AArguments) const
{
    return AArguments.Value.Set("file", Example.Unit());
}

void TAgentTest::ReadUnit()
{
    Succeed("editor_open_file", TJson::Object({{"fileName", Example.Unit()}}));
    Succeed("editor_get_lines_range", ForUnit());
}

int TAgentTest::LineOf(std::string_view AText) const
{
    return LineOfText(Example.Unit(), AText);
}

void TAgentTest::RunTo(std::string_view ALineText)
{
    // Set before the run, so the program cannot pass the line first.
    Succeed("debug_add_breakpoint", TJson::Object({{"fileName", Example.Unit()}, {"lineNumber", LineOf(ALineText)}}));
    Succeed("debug_run", ForProject(R"({"wait_for_window": false})"));
    // The call stack is refused until the program halts, so the first success ends the wait. A
    // failed ASSERT leaves only this function, not the calling test.
    ASSERT_TRUE(WaitUntil([&] { return !Agent.CallTool("debug_get_call_stack").IsError; })) << Workbench.Output();
}

void TAgentTest::ConnectDatabase()
{
    Succeed("db_connect", TJson::Object({{"connection", "Books"}, {"database", Example.Path("Books.db")}}));
}

} // namespace Kelm::Testing
