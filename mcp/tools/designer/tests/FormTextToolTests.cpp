/*
 * Changes the example's main form as a whole text and moves it between designer, text view and
 * code, always through the tools. A written text leaves a snapshot behind, and a restore takes the
 * latest state back and uses that snapshot up, so the tests follow the snapshot count along with
 * the text. Refusals matter as much as successes: a text that does not read, or a form that shows
 * its text view, has to leave the form, the view and the snapshots as they were. The tests compare
 * the form's text before and after rather than single properties, so a side effect elsewhere in
 * the form shows up too.
 */
#include "mcp/tests/support/McpWorkbench.h"
#include "platform/ide/EditView.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Services.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Actions.h"
#include "workbench/core/Texts.h"

#include <gmock/gmock.h>

namespace Kelm::Testing {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

/// The example's form application with its main form in the designer.
class FormTextTools : public TMcpWorkbenchTest
{
protected:
    FormTextTools()
    {
        Ide.Open(Example.Path("Notes/Notes.dproj"));
        Ide.Open(Example.Path("Notes/Main.pas"));
    }

    std::string FormText() { return Succeed("designer_get_dfm_text", R"({"file":"Main"})").Text; }
    // Expects the tool to accept the text. Tests of refused texts pass the same two arguments to
    // Fail instead.
    TJson Write(const std::string& AText)
    {
        return Succeed("designer_set_dfm_text", TJson::Object({{"file", "Main"}, {"dfmText", AText}})).Json();
    }
    /// The build messages, in whose group the workbench also reports a form it cannot read.
    std::vector<std::string> BuildLines() const { return Ide.MessageLines(Workbench::Tr("Build", "Erzeugen")); }

    /// The last "end" closes the form: a component goes in front of it.
    static std::string WithComponent(const std::string& AText, const std::string& AComponent)
    {
        // Needs a text that holds an "end": without one rfind gives npos, and the second substr
        // throws std::out_of_range.
        const auto end = AText.rfind("end");
        return AText.substr(0, end) + AComponent + AText.substr(end);
    }
};

TEST_F(FormTextTools, WriteAFormsTextWithASnapshotThatRestores)
{
    // Aligned controls take their size from the form once the designer shows it.
    Succeed("designer_toggle_view", R"({"file":"Main","view":"form"})");
    // Read only after the switch to the designer, so that the sizes which the designer sets are in
    // the text that the restore is compared with.
    const auto before = FormText();
    ASSERT_THAT(before, StartsWith("object MainForm: TMainForm\r\n"));

    const auto changed = WithComponent(before, "  object Extra: TButton\r\n    Caption = 'Grüße'\r\n  end\r\n");
    const auto answer = Write(changed);
    EXPECT_EQ(answer["written"], true);
    EXPECT_EQ(answer["module"].AsString(), Example.Path("Notes/Main.pas"));
    EXPECT_EQ(answer["snapshotCount"], 1);
    EXPECT_EQ(answer["addedComponents"], TJson::Parse(R"(["Extra"])"));
    EXPECT_THAT(answer["warning"].AsString(), HasSubstr("adds component(s) the form did not have: Extra"));
    EXPECT_FALSE(answer.Has("viewWarning")) << answer.ToString();
    // The text goes in with the letters themselves and comes out in ASCII: ü is character 252 and
    // ß is 223, so 'Grüße' reads back as 'Gr', two codes and 'e'.
    EXPECT_THAT(FormText(), HasSubstr("Caption = 'Gr'#252#223'e'"));

    // The write named the module "Main" and the restore names it "Main.pas"; both reach the same
    // snapshot. It is the only one, so none remains and the next restore is refused.
    const auto restored = Succeed("designer_restore_dfm", R"({"file":"Main.pas"})").Json();
    EXPECT_EQ(restored["restored"], true);
    EXPECT_EQ(restored["remainingSnapshots"], 0);
    EXPECT_EQ(FormText(), before);
    EXPECT_EQ(Fail("designer_restore_dfm", R"({"file":"Main"})").Text, "Error: No snapshot available for Main.pas");
}

TEST_F(FormTextTools, AFailedRestoreKeepsItsSnapshot)
{
    Write(WithComponent(FormText(), "  object Extra: TButton\r\n  end\r\n"));
    // The restore looks its view switch up by this name. Renaming the action makes the switch
    // unavailable without touching the form or its snapshot.
    TCustomAction* swap = IdeService<INTAServices>()->GetActionList()->Find("ViewSwapSourceFormCommand");
    ASSERT_TRUE(swap);
    swap->SetName("SwapHidden");
    EXPECT_THAT(Fail("designer_restore_dfm", R"({"file":"Main"})").Text,
                HasSubstr("ViewSwapSourceFormCommand (switch between form and text view) is not available"));
    // The old name has to be back before the second restore. That one succeeds and leaves 0
    // snapshots, which shows that the failed attempt had not used up the single one.
    swap->SetName("ViewSwapSourceFormCommand");
    EXPECT_EQ(Succeed("designer_restore_dfm", R"({"file":"Main"})").Json()["remainingSnapshots"], 0);
    EXPECT_THAT(FormText(), Not(HasSubstr("Extra")));
}

TEST_F(FormTextTools, ATextThatDoesNotReadIsRefusedSayingWhereAndNothingIsWritten)
{
    const auto before = FormText();
    const struct
    {
        std::string Text;
        const char* Refusal;
    } cases[] = {
        {"object X: TForm\n  Width = \nend", "Error: Invalid DFM: The form text does not read at line 2: a value of "
                                             "Width expected - nothing was written"},
        {"object X: TForm\r\n  object B: TButton\r\n  end\r\n",
         "Error: Invalid DFM: The form text does not read at line 3: \"end\" expected, not the end of the text - "
         "nothing was written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Fail("designer_set_dfm_text", TJson::Object({{"file", "Main"}, {"dfmText", c.Text}})).Text,
                  c.Refusal);
    }
    EXPECT_EQ(FormText(), before);
    EXPECT_EQ(Fail("designer_restore_dfm", R"({"file":"Main"})").Text, "Error: No snapshot available for Main.pas")
        << "a refused text takes no snapshot";
}

TEST_F(FormTextTools, ATextViewThatDoesNotReadStaysSaysWhereAndTheRestoreLeavesItAlone)
{
    // A person types into the form's text view what does not read.
    const auto broken = WithComponent(FormText(), "  object Extra: TButton\r\n    Left = \r\n  end\r\n");
    // The broken text is built before this switch, because the tool refuses to read the form's
    // text while the text view shows.
    ASSERT_TRUE(Ide.Execute("ViewSwapSourceFormCommand"));
    const auto view = IdeService<IOTAEditorServices>()->GetTopView();
    ASSERT_TRUE(view && view->GetBuffer());
    ASSERT_EQ(view->GetBuffer()->GetFileName(), Example.Path("Notes/Main.dfm"));
    {
        // The writer lives in a scope of its own, so it is released before the tools look at the
        // buffer. The largest position deletes the whole content, however long it is.
        const auto writer = view->GetBuffer()->CreateUndoableWriter();
        writer->DeleteTo(std::numeric_limits<int32_t>::max());
        writer->Insert(broken);
    }

    EXPECT_THAT(Fail("designer_get_dfm_text", R"({"file":"Main"})").Text,
                HasSubstr("shows its text view - switch back with designer_toggle_view view=form"));
    const auto toggled = Fail("designer_toggle_view", R"({"file":"Main","view":"form"})").Text;
    EXPECT_EQ(toggled, "Error: the form still shows its text view, because its text does not read as a form (the "
                       "message view says where) - the text must be corrected in that view before the form can show "
                       "in the designer");
    EXPECT_THAT(toggled, Not(HasSubstr("designer_toggle_view"))) << "another switch would meet the same text";
    EXPECT_THAT(BuildLines(), testing::ElementsAre(testing::AllOf(
                                  HasSubstr("Main.dfm"),
                                  HasSubstr(InRunLanguage("a value of Left expected", "ein Wert für Left erwartet")))))
        << "one entry for one fault, at the line of the missing value";

    // The text view is where a person mends the text: a restore neither writes into it nor takes its snapshot.
    EXPECT_THAT(Fail("designer_restore_dfm", R"({"file":"Main"})").Text,
                HasSubstr("shows its text view - switch back with designer_toggle_view view=form"));
    // Asks for twice the length of the broken text, so that anything added behind it would make
    // the comparison fail too.
    EXPECT_EQ(view->GetBuffer()->CreateReader()->GetText(0, broken.size() * 2), broken)
        << "the text view keeps what it holds";
}

TEST_F(FormTextTools, ToggleBetweenTheFormItsTextAndTheCode)
{
    // The view's name is taken in any case of letters, as "CODE" and "Form" show, but not with a
    // blank in front of it.
    EXPECT_EQ(Succeed("designer_toggle_view", R"({"file":"Main","view":"CODE"})").Text,
              "Switched to code view: Main.pas");
    EXPECT_EQ(Succeed("designer_toggle_view", R"({"file":"Main","view":"Form"})").Text,
              "Switched to form view: Main.dfm");
    EXPECT_EQ(Fail("designer_toggle_view", R"({"file":"Main","view":" form"})").Text,
              "Error: view must be \"form\" or \"code\"");

    // The swap command brings up the form's text view, which is neither of the tool's two views.
    // Asking for "form" leads back from it, and the answer then says so instead of reporting a
    // plain switch.
    ASSERT_TRUE(Ide.Execute("ViewSwapSourceFormCommand"));
    EXPECT_THAT(Fail("designer_get_dfm_text", R"({"file":"Main"})").Text,
                StartsWith("Error: the form of Main shows its text view"));
    EXPECT_EQ(Succeed("designer_toggle_view", R"({"file":"Main","view":"form"})").Text,
              "Switched the form back from its text view to the designer: Main.pas");
    EXPECT_THAT(FormText(), StartsWith("object MainForm: TMainForm"));
}

} // namespace
} // namespace Kelm::Testing
