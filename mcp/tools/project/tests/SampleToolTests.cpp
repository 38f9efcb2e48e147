// The tool that docs/adding-a-tool.md shows, called through the real dispatcher, and the check that the document shows
// it as it stands here. MisspeltArgument.cmake checks that the same tool with a misspelt argument does not compile.
#include "host/tests/support/TestHost.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/core/tests/ToolCalls.h"
#include "workbench/testing/Example.h"
#include "workbench/testing/TestModel.h"

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

struct TCountUnitsArgs
{
    TArg<std::string> Project{"project", "Name or path of the project.", Required};
};

TMcpToolResult CountUnits(const TCountUnitsArgs& AArgs)
{
    return WithOpenProject(ArgString(AArgs.Project), [](IOTAProject& AProject) {
        return JsonResult(TJson::Object({{"units", AProject.GetModuleCount()}}));
    });
}

void RegisterUnitTools(TToolRegistry& ARegistry)
{
    ARegistry.Add({.Name = "project_count_units",
                   .Description = "Counts the units of a project.",
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  CountUnits);
}

TEST(SampleTool, CountsTheUnitsOfTheNamedProject)
{
    const Testing::TTestHost host;
    const Testing::TExample example;
    Testing::TTestModel ide;
    const THandOverScope handOver;
    ide.Workspace.Open(example.Project());
    TToolRegistry tools;
    RegisterUnitTools(tools);
    const auto& tool = *tools.Items()[0];
    ASSERT_EQ(tool.Params.size(), 1);
    EXPECT_TRUE(tool.Params[0].Required);

    EXPECT_EQ(Call(tool, R"({"project": "Invoice"})").Text, R"({"units":2})");
    const auto refused = Call(tool, R"({"project": "Ledger"})");
    EXPECT_TRUE(refused.IsError);
    EXPECT_THAT(refused.Text, testing::HasSubstr("project not found: Ledger"));

    EXPECT_THAT(Testing::CodeThatFilesLack("docs/adding-a-tool.md",
                                           {Testing::SourcePath("mcp/tools/project/tests/SampleToolTests.cpp")}),
                testing::IsEmpty());
}

} // namespace
} // namespace Kelm::Mcp
