// An agent's piece of work from plan to proof, across the to-do, search and editor tools.
#include "mcp/tests/support/ProjectFixture.h"
#include "platform/ui/ListView.h"
#include "workbench/modules/SourceEditor.h"

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using testing::HasSubstr;

class AgentAtWork : public TProjectToolTest
{};

TEST_F(AgentAtWork, PlansSearchesEditsSavesAndRecordsTheProof)
{
    const auto planned = Answer("drav_add", R"({"project": "Invoice", "title": "Lower the tax rates",
        "status": "in_progress", "criteria": [{"text": "The rates are 16 and 5", "kind": "review"}]})");
    const auto hit = Answer("text_search", R"({"pattern": "TaxPercent:"})")["matches"][0];
    const auto file = Path(hit["file"].AsString());
    const auto original = ReadBytes(file);
    const auto read = TJson::Object({{"file", file}});
    const auto line = "  " + hit["text"].AsString(); // The search trims it.
    const auto edit =
        TJson::Object({{"file", file}, {"oldText", line}, {"newText", ReplaceAll(line, "19, 7", "16, 5")}});

    Succeed("editor_open_file", TJson::Object({{"fileName", file}}));
    EXPECT_THAT(Refusal("editor_replace_block", edit), HasSubstr("has not been read"));
    Succeed("editor_get_lines_range", read);

    auto& editor = Ide.OpenEditor(file);
    const auto typed = original + "// The user's own line.\r\n";
    editor.SetContent(typed);
    EXPECT_THAT(Refusal("editor_replace_block", edit), HasSubstr("changed since"));
    EXPECT_EQ(editor.GetContent(), typed);

    Succeed("editor_get_lines_range", read);
    Succeed("editor_replace_block", edit);
    EXPECT_THAT(editor.Buffer().LineText(hit["line"].AsInt()), testing::EndsWith("(16, 5);"));
    EXPECT_EQ(ReadBytes(file), original);
    Succeed("editor_save_current_file", read);
    EXPECT_EQ(ReadBytes(file), editor.GetContent());

    const auto linked = Answer(
        "drav_add_link", R"({"project": "Invoice", "id": "A0001", "type": "file", "target": "InvoiceModel.pas"})");
    auto proof = TJson::Parse(
        R"({"project": "Invoice", "id": "A0001", "criterionId": "C1", "state": "passed", "evidence": "L1"})");
    const auto stored = Read(".todo/A0001.json");
    EXPECT_THAT(Refusal("drav_verify_criterion", proof.Set("expectedRevision", planned["revision"])),
                HasSubstr("nothing was written"));
    EXPECT_EQ(Read(".todo/A0001.json"), stored);
    Succeed("drav_verify_criterion", proof.Set("expectedRevision", linked["revision"]));
    EXPECT_EQ(Answer("drav_list", R"({"project": "Invoice", "limit": 1})")["items"][0]["criteria"], "1/1");

    const auto& shown = Named<TListView>(Ide.Form("TDockableForm"), "lvTodos");
    EXPECT_TRUE(PumpUntil([&] { return shown.Count() == 1; }));
    Ide.Screenshot("agent-at-work");
}

} // namespace
} // namespace Kelm::Mcp
