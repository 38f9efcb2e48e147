/*
 * Collects the tool names that a running workbench lists, then searches the files under mcp/ref
 * for words shaped like tool names and reports each mention that fits none of them.
 */
#include "platform/os/Directory.h"
#include "platform/runtime/Regex.h"
#include "platform/runtime/Text.h"
#include "tests/agent/AgentFixture.h"

#include <set>

namespace Kelm::Testing {
namespace {

using ShippedTexts = TAgentTest;

TEST_F(ShippedTexts, NameOnlyToolsThatExist)
{
    std::set<std::string> known{"file_path", "mcp_tool"}; // Words of the hooks' own format.
    const auto tools = Agent.List("tools/list", "tools");
    for (const auto& tool : tools.Items())
        known.insert(tool["name"].AsString());

    // A name that ends in "_*" stands for a family.
    const TRegex toolName(R"(\b((?:app|db|debug|drav|editor|file|hook|ide|mcp|net|project|text)_[a-z_]*)(\*?))");
    int mentions = 0;
    for (const auto& file : ListFiles(SourcePath("mcp/ref"), "*", TSearchDepth::sdRecursive)) {
        const auto text = ReadBytes(file);
        for (const auto& match : toolName.Matches(text)) {
            const auto name = match.Group(1);
            // The first known name not less than the mention: the mention itself if it exists or,
            // for a family such as "debug_*", the first name beginning with "debug_" if there is
            // one.
            const auto next = known.lower_bound(name);
            const bool isFamily = !match.Group(2).empty();
            EXPECT_TRUE(next != known.end() && (isFamily ? next->starts_with(name) : *next == name))
                << file << " names " << match.Group();
            ++mentions;
        }
    }
    // Without a single mention the loop would pass while checking nothing.
    EXPECT_GT(mentions, 0);
}

} // namespace
} // namespace Kelm::Testing
