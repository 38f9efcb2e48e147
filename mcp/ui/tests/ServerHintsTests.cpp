/*
 * Checks the hints of tools and skills as a reader would see them, by parsing the markdown and
 * comparing the plain text of its blocks. Show parses a hint and hands each top-level block to
 * Collect, which gathers the text and notes italics. A further test switches the language and
 * checks how byte counts are written.
 */
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.ArgDecl.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"
#include "mcp/skills/Kelm.MCP.Resource.Skills.h"
#include "mcp/ui/Kelm.MCP.ServerHints.h"

#include <gmock/gmock.h>

#include <tuple>

namespace Kelm::Mcp {
namespace {

using testing::Contains;

/// The texts a reader sees, one a block, and whether anything of it is set in italics.
struct TShownHint
{
    std::vector<std::string> Blocks;
    bool Italic = false;
};

// Walks depth first, so the pieces of text join in reading order. AItalic can only switch on here,
// so the caller starts it at false for each block.
void Collect(const TMdNode& ANode, std::string& AText, bool& AItalic)
{
    AItalic = AItalic || ANode.NodeType == ntItalic || ANode.NodeType == ntBoldItalic;
    if (ANode.NodeType == ntText || ANode.NodeType == ntInlineCode)
        AText += ANode.Text;
    for (const auto& child : ANode.Children)
        Collect(*child, AText, AItalic);
}

TShownHint Show(const std::string& AMarkdown)
{
    TShownHint shown;
    const auto document = TMdParser().Parse(AMarkdown);
    for (const auto& block : document->Children) {
        std::string text;
        bool italic = false;
        Collect(*block, text, italic);
        shown.Blocks.push_back(text);
        // Only the list of parameters sets "(required)" in italics on purpose.
        shown.Italic = shown.Italic || (italic && block->NodeType != ntUnorderedList);
    }
    return shown;
}

TEST(ServerHints, ShowNamesAndTextsOfToolsAndSkillsAsTheyStand)
{
    TToolDef tool;
    tool.Name = "ide_close_window";
    // Underscores, asterisks and brackets are markdown syntax; unescaped they could become
    // formatting and vanish from the shown text, and the comparison would fail.
    tool.Description = "Closes a window as WM_CLOSE does; name it like ide_capture_window (*not* by [title]).";
    tool.Params = {Optional("hwnd", mptInteger, "Handle from ide_list_open_windows or ide_list_dialogs.")};
    const auto toolHint = Show(ToolItemHint(tool));
    EXPECT_FALSE(toolHint.Italic) << ToolItemHint(tool);
    EXPECT_THAT(toolHint.Blocks, Contains(tool.Name));
    EXPECT_THAT(toolHint.Blocks, Contains(tool.Description));
    EXPECT_THAT(toolHint.Blocks, Contains(testing::HasSubstr("ide_list_open_windows or ide_list_dialogs.")));

    TSkillManifest skill{.Name = "db_tools_v2", .Problems = {"the field allowed_tools is not_known"}};
    const auto skillHint = Show(SkillItemHint(skill));
    EXPECT_FALSE(skillHint.Italic) << SkillItemHint(skill);
    EXPECT_THAT(skillHint.Blocks, Contains("db_tools_v2"));
    EXPECT_THAT(skillHint.Blocks, Contains("Problem: the field allowed_tools is not_known"));
}

TEST(ServerHints, WriteASizeWithTheDecimalSeparatorOfTheWindowsLanguage)
{
    // 1536 / 1024 is 1.5, and 3 << 20 is 3 * 1024 * 1024, hence 3,0 MB; 800 is below 1024 and
    // stays whole bytes.
    for (const auto& [german, bytes, shown] :
         {std::tuple{false, 1536, "1.5 KB"}, {true, 1536, "1,5 KB"}, {true, 3 << 20, "3,0 MB"}, {true, 800, "800 B"}}) {
        Loc::SetGerman(german);
        EXPECT_EQ(FormatByteSize(bytes), shown) << bytes;
    }
    // The language outlives the test, so it is set back; EXPECT_EQ goes on after a mismatch, so
    // this is still reached.
    Loc::SetGerman(false);
}

} // namespace
} // namespace Kelm::Mcp
