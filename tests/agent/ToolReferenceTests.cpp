// docs/tools.md is written from what a running workbench lists; a changed definition must come with a new one.
#include "platform/os/Process.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Kelm::Testing {
namespace {

TEST(ToolReference, IsWhatTheWorkbenchLists)
{
    const TScratchFolder user;
    const TChildWorkbench workbench({.UserFolder = user.Path()});

    const auto reference = RunAndCapture(
        {NodeProgram(),
         {SourcePath("scripts/tool-reference.mjs"), fmt::format("http://localhost:{}/mcp", workbench.Port())}});
    ASSERT_TRUE(reference.Succeeded()) << reference.Output;
    EXPECT_EQ(reference.Output, ReadBytes(SourcePath("docs/tools.md")))
        << "Write docs/tools.md anew with scripts/tool-reference.mjs.";
}

} // namespace
} // namespace Kelm::Testing
