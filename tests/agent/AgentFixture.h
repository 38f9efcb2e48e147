// The built workbench as a child process with the example open, and an agent connected to it.
#pragma once

#include "platform/mcp/testing/McpClient.h"
#include "workbench/testing/ChildWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Testing {

/// The example, with an empty SQLite database as connection "Books".
struct TAgentExample : TExample
{
    TAgentExample();
};

class TAgentTest : public testing::Test
{
protected:
    TAgentTest() = default;
    /// AEnvironment is the workbench's, as "NAME=value".
    explicit TAgentTest(std::vector<std::string> AEnvironment)
        : Workbench({.Arguments = {Example.Project()}, .Environment = std::move(AEnvironment)})
    {}

    /// Fails the test, and shows the answer, if the call is refused.
    TToolReply Succeed(std::string_view ATool, const TJsonArgument& AArguments = {});
    /// The arguments with the example's project added.
    static TJson ForProject(TJsonArgument AArguments = {});
    /// The arguments with the example's unit added as "file".
    TJson ForUnit(TJsonArgument AArguments = {}) const;
    /// Opens the example's unit and reads it, as an edit demands.
    void ReadUnit();
    /// The number of the first line of the example's unit that holds the text.
    int LineOf(std::string_view AText) const;
    /// Starts the example under the debugger and waits until it halts in the line of its unit that holds the text.
    void RunTo(std::string_view ALineText);
    void ConnectDatabase();

    const TAgentExample Example;
    TChildWorkbench Workbench{{.Arguments = {Example.Project()}}};
    TMcpClient Agent{Workbench.Port()};
};

} // namespace Kelm::Testing
