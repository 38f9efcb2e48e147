/*
 * Tests the text side of DFM editing: escaping characters beyond ASCII, warning about components
 * that a new text adds or drops, and the store of earlier texts kept for each file. The first two
 * work on plain strings; the store needs real files, because it tells them apart by resolved path.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.DfmText.h"
#include "mcp/tools/designer/Kelm.MCP.Designer.Snapshots.h"
#include "tests/support/TestSupport.h"

#include <unistd.h>

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using testing::ElementsAre;

// Turns a refusal into a string that can be compared. Text that is let through yields "accepted",
// so a missing refusal shows up as a mismatch.
std::string RefusalOf(std::string_view AText)
{
    try {
        EscapeDfmText(AText);
    } catch (const EToolRefusal& refusal) {
        return refusal.what();
    }
    return "accepted";
}

TEST(DfmText, EscapesWhatLiesBeyondAsciiInStringValuesOnly)
{
    // An escaped character closes the quotes and they reopen after it: ü becomes '#252 and ß #223.
    // The emoji U+1F600 lies beyond 16 bits and is written as its two UTF-16 halves, 55357 and
    // 56832.
    for (const auto& [text, escaped] :
         {std::pair{"Caption = 'Grüße'", "Caption = 'Gr'#252#223'e'"},
          {"Caption = 'é'", "Caption = #233"},
          {"Caption = 'ä'''", "Caption = #228''''"},
          {"Caption = ''", "Caption = ''"},
          {"Caption = 'x'#13#10'y'", "Caption = 'x'#13#10'y'"},
          {"Caption = '😀'", "Caption = #55357#56832"},
          {"object A: TB\r\n  Hint = 'it''s'\nend", "object A: TB\r\n  Hint = 'it''s'\nend"}})
        EXPECT_EQ(EscapeDfmText(text), escaped) << text;

    EXPECT_EQ(RefusalOf("object A: TB\n  Größe = 1"), "Invalid DFM: character U+00F6 outside a string in line 2 - only "
                                                      "string values can carry characters beyond ASCII");
    EXPECT_EQ(RefusalOf("object A: TB\n\n  Caption = 'open\n  end"), "Invalid DFM: string not closed in line 3");
    EXPECT_EQ(RefusalOf("Caption = 'x"), "Invalid DFM: string not closed in line 1");
}

TEST(DfmText, ExplainsComponentsThatTheNewTextAddsOrDrops)
{
    const auto before = "object Form1: TForm1\n  object Button1: TButton\n  end\n  object Panel1: TPanel\n  end\nend";
    // Button1 in other case is the same component, and inline counts like object. The nameless
    // object and the word objectX give no name.
    const auto after = "object Form1: TForm1\n  inline Frame1: TFrame1\n  end\n  OBJECT button1: TButton\n  end\n"
                       "  object : TNoName\n  end\n  objectX: TY\nend";
    EXPECT_THAT(DfmComponentNames(after), ElementsAre("Form1", "Frame1", "button1"));

    auto answer = TJson::Object();
    const auto warning = ComponentChangeWarning(answer, before, after);
    EXPECT_EQ(answer, TJson::Parse(R"({"addedComponents":["Frame1"],"removedComponents":["Panel1"]})"));
    EXPECT_EQ(warning, "The new DFM text adds component(s) the form did not have: Frame1 - the unit has no published "
                       "field for them, so saving the form makes the IDE ask (modal) whether to remove them. Add "
                       "components with designer_add_component instead, which writes the field too. It drops "
                       "component(s) the form had: Panel1 - their published fields stay in the unit. Remove "
                       "components with designer_delete_component instead.");

    // Without changes the answer gets no empty lists either.
    auto same = TJson::Object();
    EXPECT_EQ(ComponentChangeWarning(same, before, before), "");
    EXPECT_EQ(same.Count(), 0U);
}

TEST(DfmSnapshots, KeepTenPerFileByRealPath)
{
    const Testing::TScratchFolder folder;
    const auto unit = folder.Write("Unit1.pas", "");
    const auto other = folder.Write("Unit2.pas", "");
    const auto link = folder.Path() + "/Link.pas";
    ASSERT_EQ(symlink(unit.c_str(), link.c_str()), 0);

    TDfmSnapshotManager store;
    // Pushed first, so a limit shared by all files would drop this text.
    store.Push(other, "other");
    for (int push = 1; push <= 11; ++push) {
        // Odd pushes use the file, even ones the link. The count reaches 10 only if both lead to
        // one entry.
        store.Push(push % 2 ? unit : link, "text " + std::to_string(push));
        EXPECT_EQ(store.CountFor(unit), std::min(push, 10)) << "a link names the same file";
    }
    EXPECT_EQ(store.CountFor(other), 1U);
    EXPECT_EQ(store.CountFor(folder.Path() + "/unit1.pas"), 0U) << "another file, though only the case differs";

    EXPECT_EQ(store.Peek(link), "text 11");
    EXPECT_EQ(store.CountFor(unit), 10U) << "a look leaves it there";
    store.Drop(unit);
    EXPECT_EQ(store.Peek(unit), "text 10");
    // Nine drops empty the store only if "text 1" is already gone.
    for (int drop = 0; drop < 9; ++drop)
        store.Drop(unit);
    EXPECT_EQ(store.Peek(unit), std::nullopt) << "the oldest went when the eleventh came";
    EXPECT_EQ(store.Peek(other), "other");
}

} // namespace
} // namespace Kelm::Mcp
