/*
 * Starts a workbench on the example project and hands its MCP address to a Node script, whose exit
 * status decides the test and whose output is shown when it fails.
 */
#include "platform/os/FileWrite.h"
#include "platform/os/Process.h"
#include "workbench/testing/ChildWorkbench.h"
#include "workbench/testing/Example.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Kelm::Testing {
namespace {

TEST(OfficialPeers, ReadResourcesHearOfChangesAndBuildAndUseAComponentPackage)
{
    const TExample example;
    const TScratchFolder user;
    // A copy in the scratch user folder, so that whatever is written there leaves the source
    // tree's mcp/ref as it was.
    const auto resources = user.Path("ProgramData/Quarnel Systems/Corvane/ref");
    CopyTree(SourcePath("mcp/ref"), resources);
    ForceDirectories(example.Path("Invoice/.todo"));
    const TChildWorkbench workbench({.Arguments = {example.Project()}, .UserFolder = user.Path()});

    const auto peer = RunAndCapture(
        {NodeProgram(),
         {SourcePath("tests/peers/mcp-workbench.test.mjs"), fmt::format("http://localhost:{}/mcp", workbench.Port()),
          resources + "/skills", example.Path("Invoice/.todo"), example.Path()}});
    EXPECT_TRUE(peer.Succeeded()) << peer.Output;
}

} // namespace
} // namespace Kelm::Testing
