/*
 * Drives the project file tools (add, remove, rename, list, save) through an MCP client against a
 * sample Delphi project open in an IDE, and checks reply text, editor buffers and files on disk.
 * The first fixture puts comments into the program's uses clause, since keeping such text through
 * the IDE's own rewrite is what many of the tests compare. The second builds on it with a package
 * whose clause has conditional directives. An add, remove or rename leaves the project source
 * changed in the IDE, and it reaches the disk with a save, so a test that compares bytes on disk
 * calls editor_save_all first.
 */
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/tools/project/tests/ProjectToolTest.h"
#include "platform/ide/Editor.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/os/DataProtection.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/TimeLimits.h"
#include "workbench/core/Texts.h"

namespace Kelm::Testing {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

/// Invoice.dpr with comments and a blank line in its clause and above it, which the IDE's rewrite drops.
const std::string CommentedClause = "uses\r\n  SysUtils, // the runtime\r\n\r\n  { the model }\r\n"
                                    "  InvoiceModel in 'InvoiceModel.pas',\r\n"
                                    "  InvoiceReport in 'InvoiceReport.pas'; // printing\r\n";

// Each test starts with Extra.pas on disk but in no project, and with a program source whose
// comments exist in the editor buffer and not yet on disk. A test that needs a settled state on
// disk must save first.
class FileTools : public TInvoiceToolTest
{
protected:
    FileTools()
    {
        // Adding by the name "Extra.pas" needs a real file beside the project, because the add
        // refuses a path that does not exist.
        Example.Write("Invoice/Extra.pas", "unit Extra;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n");
        // The search text must match the sample program's clause to the byte, line breaks
        // included. If the sample changes, nothing is replaced here and the tests that look for
        // CommentedClause fail.
        SetProgram(ReplaceAll(Program(),
                              "uses\r\n  SysUtils,\r\n  InvoiceModel in 'InvoiceModel.pas',\r\n"
                              "  InvoiceReport in 'InvoiceReport.pas';\r\n",
                              CommentedClause));
        // This remark stands above the uses clause rather than in it, so the tests can tell
        // whether the text before the clause survives as well.
        SetProgram(ReplaceAll(Program(), "{$IFDEF", "// console\r\n{$IFDEF"));
    }

    // Finds the editor through the IDE's module list, so the file must already be open there as a
    // module; the result of the lookup is used at once. Index 0 is the editor of the source text.
    static TRef<IOTASourceEditor> Editor(const std::string& AFile)
    {
        const auto module = IdeService<IOTAModuleServices>()->FindModule(AFile);
        return Supports<IOTASourceEditor>(module->GetModuleFileEditor(0));
    }
    // Reads the buffer in the IDE, unsaved changes included. For the text on disk the tests use
    // Example.Read, and the two differ between a change and the next save.
    std::string Program() const { return Supports<IOTAEditorContent>(Editor(Example.Program()))->GetContent(); }
    // Replaces the whole buffer and does not save. It can be const because it changes the IDE's
    // state and no member of the fixture.
    void SetProgram(std::string ABytes) const
    {
        Supports<IOTAEditorContent>(Editor(Example.Program()))->SetContent(std::move(ABytes));
    }
    // ForInvoice fills in the project, so callers pass just the tool's other arguments. A test
    // that names a different project, such as "Nope", calls Succeed or Fail itself. With ASucceeds
    // false the call is expected to fail, and the reply holds the error.
    TToolReply Text(std::string_view ATool, TJson AArguments, bool ASucceeds = true)
    {
        return ASucceeds ? Succeed(ATool, ForInvoice(std::move(AArguments)))
                         : Fail(ATool, ForInvoice(std::move(AArguments)));
    }
};

TEST_F(FileTools, AddingAUnitKeepsTheCommentsOfTheClauseAndAboveIt)
{
    const auto reply = Text("project_add_file", TJson::Object({{"path", "Extra.pas"}}));
    EXPECT_THAT(reply.Text, AllOf(StartsWith("Added to project: Extra.pas | NOTE: the IDE rewrote the uses clause"),
                                  HasSubstr("written back with the new entry inserted"),
                                  HasSubstr("dropped comments or blank lines before the uses clause")));
    // The former last entry swaps its semicolon for a comma in place, so "// printing" stays on
    // the line of InvoiceReport, and the new entry takes over the semicolon.
    EXPECT_THAT(Program(), HasSubstr(ReplaceAll(CommentedClause, "'InvoiceReport.pas'; // printing\r\n",
                                                "'InvoiceReport.pas', // printing\r\n  Extra in 'Extra.pas';\r\n")));
    EXPECT_THAT(Program(), HasSubstr("// console\r\n{$IFDEF"));
    // The three bytes in front are the UTF-8 byte order mark; it must still be the first thing in
    // the source after the text has been written back.
    EXPECT_TRUE(Program().starts_with("\xEF\xBB\xBF{ Prints a sample invoice."));
    EXPECT_TRUE(Program().ends_with("end.\r\n"));
    EXPECT_THAT(Call("project_list_units")["units"].ToString(),
                HasSubstr("\"fileName\":\"" + Example.Path("Invoice/Extra.pas")));
    // The add changes the project in the IDE alone: the new entry is in the buffer, while the file
    // on disk does not name the unit until a save.
    EXPECT_THAT(Example.Read("Invoice/Invoice.dpr"), Not(HasSubstr("Extra")));

    // A second add of the same file is an error that names it, so a repeated call cannot put a
    // duplicate entry into the clause.
    EXPECT_THAT(Text("project_add_file", TJson::Object({{"path", "Extra.pas"}}), false).Text,
                AllOf(StartsWith("Error: "), HasSubstr("Extra.pas")));
}

// A file of a project opens for a double click in the project's tree, where a picture of the IDE would show it.
TEST_F(FileTools, TheKeyOfStoredSecretsJoinsNoProject)
{
    const auto key = DataProtectionKeyPath();
    if (!FileExists(key))
        WriteBytes(key, std::string(32, 'k'));
    EXPECT_THAT(Text("project_add_file", TJson::Object({{"path", key}}), false).Text, HasSubstr("No tool reads it"));
    // Looks for the bare file name, so an entry would be found however the project wrote its
    // folder.
    EXPECT_THAT(Call("project_list_files")["files"].ToString(), Not(HasSubstr(ExtractFileName(key))));
}

// The counterpart of the first test: a program without comments or blank lines gives the IDE
// nothing to drop, so neither reply may speak of dropped text.
TEST_F(FileTools, ANoteTellsOfDroppedTextOnlyWhereTheIdeDroppedSome)
{
    const std::string head = "program Invoice;\r\nuses\r\n";
    SetProgram(head + "  SysUtils;\r\nbegin\r\nend.\r\n");
    // The order counts, because the removal takes out the entry that the add has just made. The
    // add accepts a name relative to the project, while the removal is given the full path.
    const std::pair<std::string, std::string> calls[] = {{"project_add_file", "Extra.pas"},
                                                         {"project_remove_file", Example.Path("Invoice/Extra.pas")}};
    for (const auto& [tool, path] : calls) {
        const auto reply = Text(tool, TJson::Object({{"path", path}}));
        EXPECT_THAT(reply.Text, Not(HasSubstr("dropped"))) << tool;
        // The head ends behind the "uses" line, so this also catches a blank line or a directive
        // slipped in between the program line and the clause.
        EXPECT_TRUE(Program().starts_with(head)) << tool;
    }
}

TEST_F(FileTools, FindFilesInAnyLetterCaseAndNameThemAsTheProjectHoldsThem)
{
    // The first 29 characters are "Added to project: " (18), "Extra.pas" (9) and " |" (2). Asked
    // for as extra.PAS, the file is reported as it is spelled on disk.
    EXPECT_EQ(Text("project_add_file", TJson::Object({{"path", "extra.PAS"}})).Text.substr(0, 29),
              "Added to project: Extra.pas |");
    const auto renamed =
        Call("project_rename_file", TJson::Object({{"oldPath", "EXTRA.pas"}, {"newPath", "Extras.pas"}}));
    EXPECT_EQ(renamed["to"], Example.Path("Invoice/Extras.pas"));
    EXPECT_THAT(Text("project_remove_file", TJson::Object({{"path", Example.Path("Invoice/EXTRAS.PAS")}})).Text,
                StartsWith("Removed from project: Extras.pas |"));
    // "Extra" is also the start of "Extras", so one check covers the name before the rename and
    // the one after it.
    EXPECT_THAT(Program(), Not(HasSubstr("Extra")));
}

// An add that makes the IDE raise a dialog answers with an error that describes the dialog while
// the add itself is still pending. The agent then clicks a button in a second call, and the add
// runs to its end after its own answer has already gone out.
TEST_F(FileTools, AQuestionOfTheIdeWhileAddingIsTheAnswer)
{
    // The form directive and the .dfm file make this a unit with a form, which is what leads the
    // IDE to ask about the framework.
    Example.Write("Invoice/Main.pas", "unit Main;\r\ninterface\r\nimplementation\r\n{$R *.dfm}\r\nend.\r\n");
    Example.Write("Invoice/Main.dfm", "object Main: TMain\r\nend\r\n");
    RunAgent(Port, [](TMcpClient& AAgent) {
        const auto asked = AAgent.CallTool("project_add_file", R"({"path": "Main.pas", "project": "Invoice"})");
        EXPECT_TRUE(asked.IsError);
        EXPECT_THAT(asked.Text,
                    StartsWith("Error: project_add_file (Main.pas) is waiting for an IDE dialog it raised: "
                               "TMessageForm (\"" +
                               Workbench::Tr("Enable Framework", "Framework aktivieren") + "\"). Question: \""));
        const auto no = Workbench::Tr("No", "Nein");
        EXPECT_THAT(asked.Text, HasSubstr("Buttons: " + Workbench::Tr("Yes", "Ja") + ", " + no +
                                          ". Answer it with ide_click_dialog(handle "));
        // The click names just the button and leaves out the handle that the reply offers, which
        // is enough while a single dialog is open.
        EXPECT_FALSE(AAgent.CallTool("ide_click_dialog", TJson::Object({{"button", no}})).IsError);
    });
    // The add finishes on its own time, so the program source may be read only once its late
    // result has arrived. ASSERT ends the test here if it does not.
    ASSERT_TRUE(AwaitLateResult("project_add_file", "Added to project: Main.pas"));
    // The name in braces is the form's, taken from "object Main" in the .dfm file.
    EXPECT_THAT(Program(), HasSubstr("  Main in 'Main.pas' {Main};"));
}

TEST_F(FileTools, AnAddThatGetsNoTurnInTimeSaysSoAndGoesOnLater)
{
    // Shortens the wait to 200 ms, which the message below gives as 0.2 s. The object has to live
    // until the call has been answered, so it is a local of the whole test.
    const TScopedTimeLimit soon(TimeLimits::Mcp::FileAdd, std::chrono::milliseconds(200));
    auto call = Client.StartTool("project_add_file", R"({"path": "Extra.pas", "project": "Invoice"})");
    EXPECT_EQ(
        AnswerWhileTheIdeIsBusy(call).Text,
        "Error: project_add_file (Extra.pas) did not finish within 0.2 s, and no IDE dialog could be named as the "
        "cause. The add may still complete - check the project with project_list_files; the outcome is written "
        "to the Kelm tab of the IDE message window.");
    // The time limit ends the wait for an answer and not the add: once the IDE is free again, the
    // unit still goes into the project.
    EXPECT_TRUE(AwaitLateResult("project_add_file", "Added to project: Extra.pas"));
    EXPECT_THAT(Program(), HasSubstr("  Extra in 'Extra.pas';"));
}

TEST_F(FileTools, NamesTheFileThatWasNotFound)
{
    // The error gives the resolved path as well as the name that was sent, so an agent can see
    // which folder a relative name was taken from.
    EXPECT_EQ(Text("project_add_file", TJson::Object({{"path", "Gone.pas"}}), false).Text,
              "Error: File not found: " + Example.Path("Invoice/Gone.pas") +
                  " (resolved from \"Gone.pas\" against project Invoice.dproj)");
    // The length of 10 is needed because of the zero byte: 5 characters before it, the byte itself
    // and 4 after it. Built without a length, the string would end at "/Gone" and the check for
    // control characters would not be reached.
    EXPECT_EQ(Text("project_add_file", TJson::Object({{"path", std::string("/Gone\0.pas", 10)}}), false).Text,
              "Error: path must not contain a control character.");
    EXPECT_THAT(Fail("project_add_file", TJson::Object({{"path", "Extra.pas"}, {"project", "Nope"}})).Text,
                HasSubstr("Nope"));
    // InvoiceModel.pas is in the project, yet its bare name is refused: a removal wants the full
    // path, while an add or a rename resolves a relative name against the project.
    EXPECT_THAT(Text("project_remove_file", TJson::Object({{"path", "InvoiceModel.pas"}}), false).Text,
                AllOf(StartsWith("Error: File not in project: InvoiceModel.pas | NOTE: Use project_list_files")));
}

TEST_F(FileTools, RemovingAUnitTakesOnlyItsEntryOut)
{
    const auto reply = Text("project_remove_file", TJson::Object({{"path", Example.Path("Invoice/InvoiceModel.pas")}}));
    EXPECT_THAT(reply.Text, AllOf(StartsWith("Removed from project: InvoiceModel.pas | NOTE:"),
                                  HasSubstr("written back with the entry removed")));
    // The entry's own line goes, and the comment on the line above it stays, although it was
    // written about the removed unit.
    EXPECT_THAT(Program(), HasSubstr(ReplaceAll(CommentedClause, "  InvoiceModel in 'InvoiceModel.pas',\r\n", "")));

    // The remark behind the last entry, where the IDE puts that entry's own, goes with it.
    (void)Text("project_remove_file", TJson::Object({{"path", Example.Path("Invoice/InvoiceReport.pas")}}));
    // With the last entry gone, SysUtils ends the clause. Its comma becomes the semicolon in
    // place, in front of "// the runtime", and the blank line and the model comment stay where
    // they were.
    EXPECT_THAT(Program(),
                HasSubstr("uses\r\n  SysUtils; // the runtime\r\n\r\n  { the model }\r\n\r\nprocedure Run;"));
    EXPECT_THAT(Program(), Not(HasSubstr("printing")));
}

TEST_F(FileTools, AFileNestedUnderARemovedUnitStaysWithoutAParent)
{
    // Settles the fixture's unsaved change first, so that the project file edited below matches
    // what the IDE holds.
    Succeed("editor_save_all");
    // One nested as the IDE writes it, one by the add.
    Example.Write("Invoice/InvoiceModel.txt", "Notes on the model\r\n");
    Example.Write("Invoice/InvoiceModel.md", "# The model\r\n");
    // Nests the text file under the unit through DependentOn, the element that must vanish when
    // its parent leaves the project.
    EditProjectFile("<DCCReference Include=\"InvoiceModel.pas\"/>\r\n",
                    "<DCCReference Include=\"InvoiceModel.pas\"/>\r\n        <None Include=\"InvoiceModel.txt\">\r\n"
                    "            <DependentOn>InvoiceModel.pas</DependentOn>\r\n        </None>\r\n");
    (void)Text("project_add_file", TJson::Object({{"path", "InvoiceModel.md"}, {"parent", "InvoiceModel.pas"}}));
    (void)Text("project_remove_file", TJson::Object({{"path", Example.Unit()}}));
    Succeed("editor_save_all");
    // Without a parent the nested item shrinks to a single self-closing element. That
    // InvoiceModel.pas appears nowhere proves that neither its own reference nor a DependentOn
    // pointing to it is left.
    EXPECT_THAT(Example.Read("Invoice/Invoice.dproj"),
                AllOf(HasSubstr("        <None Include=\"InvoiceModel.txt\"/>\r\n"),
                      HasSubstr("<None Include=\"InvoiceModel.md\"/>"), Not(HasSubstr("InvoiceModel.pas"))));
    EXPECT_THAT(Call("project_list_files")["files"].ToString(), HasSubstr(Example.Path("Invoice/InvoiceModel.txt")));
}

TEST_F(FileTools, ASaveNamesEveryFileItWritesAndRewritesNoneThatItLeavesUnchanged)
{
    // Writes the fixture's pending change of the program source now; otherwise the options save
    // below would write the program too and list it.
    Succeed("editor_save_all");
    // A file counts as written if it is gone, was replaced by another file or has a new time
    // stamp. Comparing contents would miss a rewrite with the same bytes, which is the very case
    // to catch.
    const auto written = [](const std::string& AFile, const TFileFacts& ABefore) {
        const auto now = GetFileFacts(AFile);
        return !now || now->Identity != ABefore.Identity || now->Modified != ABefore.Modified;
    };
    // Taken after the save and before the option is set, so any difference later comes from the
    // calls in between.
    const auto program = *GetFileFacts(Example.Program());
    const auto project = *GetFileFacts(Example.Project());
    const auto set = Set(TJson::Object({{"option", "defines"}, {"value", "TRACE"}}));
    EXPECT_TRUE(set["changed"].AsBool());
    EXPECT_EQ(set["written"], TJson::Array({Example.Project()}));
    EXPECT_TRUE(written(Example.Project(), project));
    EXPECT_FALSE(written(Example.Program(), program)) << "a build would take the program for changed";

    (void)Text("project_add_file", TJson::Object({{"path", "Extra.pas"}}));
    const auto saved = Succeed("editor_save_all").Json();
    // Stops before the entry is indexed. There is one entry for two written files, because saving
    // the program also writes the project file that belongs to it.
    ASSERT_EQ(saved["files"].Count(), 1U) << saved.ToString();
    EXPECT_EQ(saved["files"][0]["file"], Example.Program());
    EXPECT_EQ(saved["files"][0]["written"], TJson::Array({Example.Program(), Example.Project()}));
    EXPECT_THAT(Example.Read("Invoice/Invoice.dproj"), HasSubstr("Extra.pas"));
}

// The project's save writes the program source that an earlier add left changed in the IDE.
TEST_F(FileTools, AnOptionsSaveNamesTheProgramSourceItWritesToo)
{
    // With nothing pending from the fixture, the add that follows is the sole cause of a changed
    // program source.
    Succeed("editor_save_all");
    (void)Text("project_add_file", TJson::Object({{"path", "Extra.pas"}}));
    const auto set = Set(TJson::Object({{"option", "defines"}, {"value", "TRACE"}}));
    EXPECT_EQ(set["written"], TJson::Array({Example.Program(), Example.Project()})) << set.ToString();
    EXPECT_EQ(set["option"].AsString(), "defines");
    EXPECT_THAT(Example.Read("Invoice/Invoice.dpr"), HasSubstr("Extra in 'Extra.pas'"));
    // Setting the value that is already there changes nothing, so no file is written and the list
    // is empty.
    EXPECT_EQ(Set(TJson::Object({{"option", "defines"}, {"value", "TRACE"}}))["written"], TJson::Array({}));
}

TEST_F(FileTools, AProjectSourceWithLineFeedsIsConvertedFirst)
{
    // Leaves the buffer with bare line feeds throughout, which the add has to turn into CRLF and
    // mention in its reply.
    SetProgram(ReplaceAll(Program(), "\r\n", "\n"));
    const auto reply = Text("project_add_file", TJson::Object({{"path", "Extra.pas"}}));
    EXPECT_THAT(reply.Text, HasSubstr("line break(s) that were not CRLF"));
    EXPECT_THAT(Program(), HasSubstr(Crlf("  { the model }\n")));

    // The add has converted the source, so the line feeds must be put back before the rename can
    // be tested on them.
    SetProgram(ReplaceAll(Program(), "\r\n", "\n"));
    // Every CRLF has just become a lone line feed, so the number of line feeds is the number of
    // breaks to convert. It has to be counted before the rename, which changes the text.
    const auto breaks = static_cast<int64_t>(std::ranges::count(Program(), '\n'));
    const auto renamed =
        Call("project_rename_file", TJson::Object({{"oldPath", "Extra.pas"}, {"newPath", "Extras.pas"}}));
    EXPECT_EQ(renamed["lineEndingsConverted"]["Invoice.dproj"].AsInt(), breaks);
}

TEST_F(FileTools, ListsEveryFileWithTheResource)
{
    // An empty file will do, since the list is checked for its path and not for what it holds.
    Example.Write("Invoice/Invoice.res", "");
    const auto files = Call("project_list_files");
    EXPECT_EQ(files["count"].AsInt(), static_cast<int64_t>(files["files"].Count()));
    EXPECT_THAT(files["files"].ToString(), HasSubstr(Example.Path("Invoice/Invoice.res")));
}

TEST_F(FileTools, ARenameSwitchesEveryProjectAndPutsTheirClausesBack)
{
    // Gives the unit a form file, so the rename has a pair to move: Billing.pas and Billing.dfm.
    Example.Write("Invoice/InvoiceModel.dfm", "object Model: TModel\r\nend\r\n");
    const auto answer =
        Call("project_rename_file", TJson::Object({{"oldPath", "InvoiceModel.pas"}, {"newPath", "Billing.pas"}}));
    EXPECT_TRUE(answer["success"].AsBool()) << answer.ToString();
    EXPECT_EQ(answer["to"].AsString(), Example.Path("Invoice/Billing.pas"));
    EXPECT_EQ(answer["unit"].AsString(), "Billing");
    EXPECT_EQ(answer["formFile"]["to"].AsString(), Example.Path("Invoice/Billing.dfm"));
    EXPECT_EQ(answer["projects"].ToString(), R"(["Invoice.dproj","InvoiceTests.dproj"])");
    EXPECT_EQ(answer["usesClauseRestored"].ToString(), R"(["Invoice.dproj"])"); // The other had no comments.
    // The unit's file is renamed on disk at once, while the changed project sources stay unsaved
    // in the IDE. That is why the checks below read the program from the buffer and the unit from
    // disk.
    EXPECT_FALSE(answer["saved"].AsBool());
    EXPECT_THAT(Program(), HasSubstr("  { the model }\r\n  Billing in 'Billing.pas',\r\n"));
    EXPECT_THAT(Example.Read("Invoice/Billing.pas"), HasSubstr("unit Billing;"));
    EXPECT_FALSE(FileExists(Example.Unit()));

    // These run on the state after the rename, where Billing.pas exists and InvoiceModel.pas does
    // not. The pair Gone.pas and GONE.pas shows the order of the checks: a missing source is
    // reported before two names that differ in letter case alone.
    ExpectRefusals(
        {{"project_rename_file", R"({"oldPath": "Billing.pas", "newPath": "BILLING.pas"})", "name the same file"},
         {"project_rename_file", R"({"oldPath": "Gone.pas", "newPath": "New.pas"})", "oldPath not found"},
         {"project_rename_file", R"({"oldPath": "Gone.pas", "newPath": "GONE.pas"})", "oldPath not found"},
         {"project_rename_file", R"({"oldPath": "Billing.pas", "newPath": "InvoiceReport.pas"})",
          "newPath already exists"},
         {"project_rename_file", R"({"oldPath": "Billing.pas", "newPath": "No/New.pas"})",
          "directory of newPath does not exist"}});
}

// As a Windows IDE may leave it: the other project of the group names the unit in another letter case.
TEST_F(FileTools, ARenameSwitchesAProjectThatNamesTheFileInAnotherLetterCase)
{
    const auto program = Example.Path("InvoiceTests/InvoiceTests.dpr");
    const auto project = Example.Path("InvoiceTests/InvoiceTests.dproj");
    // The files are edited on disk next, so the IDE must have no pending change that a later save
    // would write over them.
    Succeed("editor_save_all");
    for (const auto& file : {program, project})
        Edit(file, "..\\Invoice\\InvoiceModel.pas", "..\\invoice\\invoicemodel.PAS");
    // Read after the edits, so the comparison at the end covers everything but the renamed entry,
    // to the byte.
    const auto before = ReadBytes(program);
    const auto items = ReadBytes(project);
    // Opens the group anew, so that the IDE takes in the files just edited instead of the state it
    // had loaded.
    Succeed("project_open", TJson::Object({{"path", Example.Group()}, {"newGroup", true}}));

    const auto answer =
        Call("project_rename_file", TJson::Object({{"oldPath", "InvoiceModel.pas"}, {"newPath", "Billing.pas"}}));
    EXPECT_TRUE(answer["success"].AsBool()) << answer.ToString();
    EXPECT_EQ(answer["projects"].ToString(), R"(["Invoice.dproj","InvoiceTests.dproj"])");
    Succeed("editor_save_all");
    // The new entry is written with the real spelling of the folder, "..\Invoice\", and does not
    // inherit the "..\invoice\" of the entry it replaces.
    EXPECT_EQ(ReadBytes(program), ReplaceAll(before, "InvoiceModel in '..\\invoice\\invoicemodel.PAS'",
                                             "Billing in '..\\Invoice\\Billing.pas'"));
    EXPECT_EQ(ReadBytes(project), ReplaceAll(items, "..\\invoice\\invoicemodel.PAS", "..\\Invoice\\Billing.pas"));
}

TEST_F(FileTools, ARenamePutsBackTheClauseOfAProjectThatItDidNotWhollySwitch)
{
    const auto program = Example.Path("InvoiceTests/InvoiceTests.dpr");
    const auto project = Example.Path("InvoiceTests/InvoiceTests.dproj");
    Succeed("editor_save_all");
    // A project file that a merge left naming the unit twice: the IDE switches one item and writes the clause anew.
    const std::string item = "<DCCReference Include=\"..\\Invoice\\InvoiceModel.pas\"/>";
    // The second path goes into InvoiceTests and back out, so it names the same file as the first
    // in different words; a comparison of the plain strings would take them for two files.
    Edit(project, item,
         item + "\r\n        <DCCReference Include=\"..\\InvoiceTests\\..\\Invoice\\InvoiceModel.pas\"/>");
    // Puts a comment and a blank line above the clause and a comment inside it, so the IDE's
    // rewrite has something to lose in this project too.
    Edit(program, "\r\nuses\r\n  TinyMoney,",
         "\r\n// The units under test.\r\n\r\nuses\r\n  TinyMoney, // money first");
    const auto before = ReadBytes(program);
    Succeed("project_open", TJson::Object({{"path", Example.Group()}, {"newGroup", true}}));

    // The rename counts as failed because one reference is left, but the work on the clauses must
    // still be done: both projects get their comments back.
    const auto reply = Fail("project_rename_file",
                            ForInvoice(TJson::Object({{"oldPath", "InvoiceModel.pas"}, {"newPath", "Billing.pas"}})));
    const auto answer = reply.Json();
    EXPECT_THAT(answer["error"].AsString(), HasSubstr("project InvoiceTests.dproj still references InvoiceModel.pas"));
    EXPECT_EQ(answer["usesClauseRestored"].ToString(), R"(["Invoice.dproj","InvoiceTests.dproj"])");
    Succeed("editor_save_all");
    // Apart from the one entry, the program is what it was before, comments and blank lines
    // included, even though the tool reported an error.
    EXPECT_EQ(ReadBytes(program), ReplaceAll(before, "InvoiceModel in '..\\Invoice\\InvoiceModel.pas'",
                                             "Billing in '..\\Invoice\\Billing.pas'"));
}

TEST_F(FileTools, AUnitRenamedWhileAnotherAgentChangesItOnDiskKeepsTheChange)
{
    auto rival = Connect();
    // Must exist before the text_replace below, whose write to InvoiceReport.pas is the moment the
    // rival's rename is meant to meet. Await then hands over the result of that rename.
    TRivalAtWrite race(rival, "InvoiceReport.pas", "project_rename_file",
                       ForInvoice(TJson::Object({{"oldPath", "InvoiceReport.pas"}, {"newPath", "Printing.pas"}})));
    Succeed("text_replace", TJson::Object({{"filePath", Example.Path("Invoice/InvoiceReport.pas")},
                                           {"oldText", "PrintTax(AInvoice);"},
                                           {"newText", "PrintTax(AInvoice); // checked"}}));
    const auto renamed = race.Await();
    EXPECT_FALSE(renamed.IsError) << renamed.Text;
    // Unless the rename waits for the change, the change writes the unit back under its old name.
    EXPECT_FALSE(FileExists(Example.Path("Invoice/InvoiceReport.pas")));
    // The edit has to turn up under the new name, since a rename that moved the earlier text would
    // lose it.
    EXPECT_THAT(Example.Read("Invoice/Printing.pas"), HasSubstr("PrintTax(AInvoice); // checked"));
}

TEST_F(FileTools, ARenamedUnitWithoutAUnitLineIsReportedWithTheNameTheProjectsExpect)
{
    // A file without a unit line leaves the rename no name to change, though the project entry can
    // still be switched.
    Example.Write("Invoice/Extra.pas", "{ Only declarations, included elsewhere. }\r\n");
    (void)Text("project_add_file", TJson::Object({{"path", "Extra.pas"}}));
    const auto reply =
        Fail("project_rename_file", ForInvoice(TJson::Object({{"oldPath", "Extra.pas"}, {"newPath", "Billing.pas"}})));
    const auto answer = reply.Json();
    // The gap in "unit ;" is the empty name that was found. The error is a report and not a
    // rollback: the file keeps its new name and the project already refers to it.
    EXPECT_EQ(answer["error"].AsString(),
              "The file was renamed, but Billing.pas declares \"unit ;\" - the projects expect Billing.")
        << answer.ToString();
    EXPECT_EQ(answer["unit"].AsString(), "");
    EXPECT_EQ(answer["projects"].ToString(), R"(["Invoice.dproj"])");
    EXPECT_TRUE(FileExists(Example.Path("Invoice/Billing.pas")));
}

TEST_F(FileTools, ARenameNeverReachesTheServersSettings)
{
    // Two settings files, each tried as the target and as the source, make four calls. As a target
    // the file would be overwritten, as a source it would be moved away from the server.
    for (const auto& settings : {Mcp::ConfigDir() + "/mcp-config.json", Mcp::ConfigDir() + "/inkseal.json"})
        for (const auto& [from, to] :
             {std::pair{Example.Unit(), settings}, {settings, Example.Path("Invoice/New.pas")}}) {
            const auto reply =
                Fail("project_rename_file", ForInvoice(TJson::Object({{"oldPath", from}, {"newPath", to}})));
            EXPECT_THAT(reply.Json()["error"].AsString(), HasSubstr(settings + " holds")) << from;
        }
    EXPECT_TRUE(FileExists(Example.Unit()));
}

TEST_F(FileTools, ARenameThatFailsLeavesUnitFormAndEditorAsTheyWere)
{
    Example.Write("Invoice/InvoiceModel.dfm", "object Model: TModel\r\nend\r\n");
    const auto unit = Example.Read("Invoice/InvoiceModel.pas");
    // Lies one folder above the unit, so the form file would have to move along as well.
    const auto target = Example.Path("Elsewhere.pas");
    // Fails with an I/O error any write step that touches the target path and lets the others
    // through, so the rename breaks off midway. It must outlive both rounds of the loop.
    const TScopedWriteHook unwritable([&](TWriteStep, const std::string& APath) { return APath == target ? EIO : 0; });
    // The second round has the unit open in an editor, which adds a buffer that must also come
    // back to its old name and text.
    for (const bool open : {false, true}) {
        if (open)
            Succeed("editor_open_file", TJson::Object({{"fileName", Example.Unit()}}));
        const auto reply =
            Fail("project_rename_file", ForInvoice(TJson::Object({{"oldPath", Example.Unit()}, {"newPath", target}})));
        EXPECT_THAT(reply.Json()["error"].AsString(), HasSubstr("Elsewhere.pas")) << open;
        EXPECT_EQ(Example.Read("Invoice/InvoiceModel.pas"), unit);
        EXPECT_TRUE(FileExists(Example.Path("Invoice/InvoiceModel.dfm")));
        EXPECT_FALSE(FileExists(Example.Path("Elsewhere.dfm")));
        EXPECT_FALSE(FileExists(target));
        if (open) {
            // Finding the editor under the old path shows that the module was not left with the
            // new name. The buffer must also count as unmodified, or the next save would write a
            // unit that nobody changed.
            const auto editor = Editor(Example.Unit());
            EXPECT_EQ(Supports<IOTAEditorContent>(editor)->GetContent(), unit);
            EXPECT_FALSE(editor->GetModified());
        }
    }
}

/// A package whose last unit is built only where CPUX64 is not defined: the comma in front of it belongs to that
/// condition, as the IDE leaves it in the sources of a real component library.
class ConditionalUnits : public FileTools
{
protected:
    ConditionalUnits()
    {
        // Derives the project file from the sample component package. The Form elements hold
        // "$ENDIF", a directive standing where a form's name would be. SynLegacy has an item here
        // but no entry in the clause of Package; a later test names it in a branch.
        Example.Write(
            "Syn/Syn.dproj",
            ReplaceAll(ReplaceAll(Example.Read("MyComponents/MyComponents.dproj"), "MyComponents.dpk", "Syn.dpk"),
                       "<DCCReference Include=\"MyThing.pas\"/>",
                       "<DCCReference Include=\"SynUnicode.pas\"/>\r\n        <DCCReference "
                       "Include=\"SynUsp10.pas\">\r\n            <Form>$ENDIF</Form>\r\n        "
                       "</DCCReference>\r\n        <DCCReference Include=\"SynLegacy.pas\">\r\n            "
                       "<Form>$ENDIF</Form>\r\n        </DCCReference>"));
        Example.Write("Syn/Syn.dpk", Package);
        // SynExtra gets a file but no item in the project, so it is free to be added.
        for (const auto* unit : {"SynUnicode", "SynUsp10", "SynLegacy", "SynExtra"})
            Example.Write(fmt::format("Syn/{}.pas", unit),
                          fmt::format("unit {};\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n", unit));
        Ide.Open(Example.Path("Syn/Syn.dproj"));
    }

    // With CPUX64 defined the clause reads "SynUnicode;", without it "SynUnicode, SynUsp10;". Both
    // are valid because the comma sits inside the condition and the semicolon behind it. The tests
    // compare against this text byte for byte.
    static constexpr std::string_view Package =
        "package Syn;\r\n\r\n{$R *.res}\r\n\r\nrequires\r\n  rtl;\r\n\r\ncontains\r\n"
        "  SynUnicode in 'SynUnicode.pas' {$IFNDEF CPUX64},\r\n  SynUsp10 in 'SynUsp10.pas' {$ENDIF};\r\n\r\nend.\r\n";

    std::string Source() const
    {
        return Supports<IOTAEditorContent>(Editor(Example.Path("Syn/Syn.dpk")))->GetContent();
    }
    // Passes the project by name and does not go through Text, which would point the call at
    // Invoice.
    TToolReply Remove(const std::string& AUnit, bool ASucceeds)
    {
        const auto arguments = TJson::Object({{"project", "Syn"}, {"path", Example.Path("Syn/" + AUnit)}});
        return ASucceeds ? Succeed("project_remove_file", arguments) : Fail("project_remove_file", arguments);
    }
};

TEST_F(ConditionalUnits, ARemovalKeepsWhatEachConditionCompilesOrIsRefused)
{
    // Without SynUnicode the conditional part would start with a comma that has no entry before
    // it, and a build with CPUX64 would have no unit left in the clause.
    const auto refused = Remove("SynUnicode.pas", false);
    EXPECT_THAT(refused.Text, AllOf(StartsWith("Error: SynUnicode.pas was not removed from the project: in the "
                                               "contains clause of Syn.dpk a conditional directive ({$IFNDEF CPUX64})"),
                                    HasSubstr("Nothing was changed")));
    EXPECT_EQ(Source(), Package);
    EXPECT_THAT(Call("project_list_files", TJson::Object({{"project", "Syn"}}))["files"].ToString(),
                HasSubstr("SynUnicode.pas"));

    // A rename of the same unit is allowed, because it swaps the entry's text and leaves
    // separators and directives alone.
    const auto renamed = Call("project_rename_file", TJson::Object({{"project", "Syn"},
                                                                    {"oldPath", Example.Path("Syn/SynUnicode.pas")},
                                                                    {"newPath", Example.Path("Syn/SynText.pas")}}));
    EXPECT_TRUE(renamed["success"].AsBool()) << renamed.ToString();
    EXPECT_EQ(Source(), ReplaceAll(Package, "SynUnicode in 'SynUnicode.pas'", "SynText in 'SynText.pas'"));

    EXPECT_THAT(Remove("SynUsp10.pas", true).Text, HasSubstr("written back with the entry removed"));
    // The comma goes with the unit it introduced. The condition stays as an empty pair of
    // directives, so the clause reads "SynText;" whether CPUX64 is defined or not.
    const auto expected = ReplaceAll(Package,
                                     "SynUnicode in 'SynUnicode.pas' {$IFNDEF CPUX64},\r\n  SynUsp10 in "
                                     "'SynUsp10.pas' {$ENDIF};",
                                     "SynText in 'SynText.pas' {$IFNDEF CPUX64}\r\n  {$ENDIF};");
    EXPECT_EQ(Source(), expected);
    Succeed("editor_save_all");
    EXPECT_EQ(Example.Read("Syn/Syn.dpk"), expected);
    EXPECT_TRUE(Succeed("project_compile", R"({"project": "Syn"})").Json()["success"].AsBool());
}

TEST_F(ConditionalUnits, AnEntryGoesWhereEveryConditionBuildsItOrNotAtAll)
{
    // Moves the semicolon inside the condition. An entry put in front of it would be built only
    // where CPUX64 is not defined, so the add has no place that suits both cases.
    const auto source = ReplaceAll(Package, "{$ENDIF};", ";\r\n{$ENDIF}");
    Supports<IOTAEditorContent>(Editor(Example.Path("Syn/Syn.dpk")))->SetContent(source);
    const auto refused =
        Fail("project_add_file", TJson::Object({{"project", "Syn"}, {"path", Example.Path("Syn/SynExtra.pas")}}));
    EXPECT_THAT(refused.Text, StartsWith("Error: SynExtra.pas was not added to the project: the contains clause of "
                                         "Syn.dpk ends inside the conditional directive {$IFNDEF CPUX64}"));
    EXPECT_EQ(Source(), source);
    EXPECT_THAT(Call("project_list_files", TJson::Object({{"project", "Syn"}}))["files"].ToString(),
                Not(HasSubstr("SynExtra")));
    // Creating a unit ends in the same add, so it is refused for the same reason and must not
    // leave the new file behind.
    EXPECT_THAT(Fail("project_create", TJson::Object({{"kind", "unit"}, {"name", "SynNew"}, {"project", "Syn"}}))
                    .Json()["error"]
                    .AsString(),
                StartsWith("Error: SynNew.pas was not added to the project: the contains clause of Syn.dpk ends"));
    EXPECT_FALSE(FileExists(Example.Path("Syn/SynNew.pas")));
    EXPECT_EQ(Source(), source);

    Supports<IOTAEditorContent>(Editor(Example.Path("Syn/Syn.dpk")))->SetContent(std::string(Package));
    EXPECT_THAT(
        Succeed("project_add_file", TJson::Object({{"project", "Syn"}, {"path", Example.Path("Syn/SynExtra.pas")}}))
            .Text,
        HasSubstr("written back with the new entry inserted"));
    // Here the clause ends behind the condition, so the comma goes there too: "SynUnicode,
    // SynExtra;" with CPUX64 and "SynUnicode, SynUsp10, SynExtra;" without it.
    EXPECT_EQ(Source(), ReplaceAll(Package, "{$ENDIF};", "{$ENDIF},\r\n  SynExtra in 'SynExtra.pas';"));
}

TEST_F(ConditionalUnits, UnitsThatTheBranchesNameBetweenTheSameSeparatorsStay)
{
    // Either branch supplies the one entry between the comma after SynUnicode and the final
    // semicolon, so the two units share their separators.
    const auto branches = ReplaceAll(Package,
                                     "  SynUnicode in 'SynUnicode.pas' {$IFNDEF CPUX64},\r\n  SynUsp10 in "
                                     "'SynUsp10.pas' {$ENDIF};",
                                     "  SynUnicode in 'SynUnicode.pas',\r\n  {$IFDEF MSWINDOWS}\r\n  SynUsp10 in "
                                     "'SynUsp10.pas'\r\n  {$ELSE}\r\n  SynLegacy in 'SynLegacy.pas'\r\n  {$ENDIF};");
    // Keeps the clause by itself for the last check, since the script adds a directive line above
    // it in the meantime.
    const auto clause = branches.substr(branches.find("contains"), branches.find("end.") - branches.find("contains"));
    Supports<IOTAEditorContent>(Editor(Example.Path("Syn/Syn.dpk")))->SetContent(branches);

    // Either unit alone would leave the other branch's separator with nothing behind it.
    for (const auto* unit : {"SynLegacy.pas", "SynUsp10.pas"})
        EXPECT_THAT(Remove(unit, false).Text,
                    StartsWith(fmt::format("Error: {} was not removed from the project: in the contains clause of "
                                           "Syn.dpk a conditional directive ({{$IFDEF MSWINDOWS}})",
                                           unit)));
    EXPECT_EQ(Source(), branches);

    // The IDE writes the two apart with a comma; that is no change of the entries.
    Example.Write("Syn/Extra.rc", "1 RCDATA \"Extra.bin\"\r\n");
    EXPECT_THAT(
        Succeed("project_add_file", TJson::Object({{"project", "Syn"}, {"path", Example.Path("Syn/Extra.rc")}})).Text,
        HasSubstr("its previous text was written back unchanged"));
    // A resource script has no entry in the clause; it shows up as a directive on a line of its
    // own, directly above the keyword.
    EXPECT_EQ(Source(), ReplaceAll(branches, "contains", "{$R 'Extra.res' 'Extra.rc'}\r\ncontains"));

    const auto renamed = Call("project_rename_file", TJson::Object({{"project", "Syn"},
                                                                    {"oldPath", Example.Path("Syn/SynLegacy.pas")},
                                                                    {"newPath", Example.Path("Syn/SynPosix.pas")}}));
    EXPECT_TRUE(renamed["success"].AsBool()) << renamed.ToString();
    EXPECT_THAT(Source(), HasSubstr(ReplaceAll(clause, "SynLegacy", "SynPosix")));
}

// The IDE writes the text above the clause anew for the directive of a script, without its comments and blank lines.
TEST_F(ConditionalUnits, AScriptThatComesAndGoesChangesOnlyItsDirectiveAndItsItem)
{
    // Places a comment at the end of the requires clause and another right above "contains", the
    // place where the script's directive is inserted.
    const auto package = ReplaceAll(Package, "requires\r\n  rtl;", "requires\r\n  rtl; // runtime only\r\n{ checked }");
    Supports<IOTAEditorContent>(Editor(Example.Path("Syn/Syn.dpk")))->SetContent(package);
    // The same round trip runs for a package and for a program, which differ in the keyword that
    // opens the clause.
    const struct
    {
        std::string Project, Source, Keyword;
    } projects[] = {{"Syn", Example.Path("Syn/Syn.dpk"), "contains"}, {"Invoice", Example.Program(), "uses"}};
    // Brings both sources to disk with their comments, so the bytes read in the loop equal what
    // the IDE holds.
    Succeed("editor_save_all");
    for (const auto& [name, file, keyword] : projects) {
        const auto folder = ExtractFileDir(file);
        const auto before = ReadFileBytes(file);
        const auto projectFile = ChangeFileExt(file, ".dproj");
        const auto project = ReadFileBytes(projectFile);
        WriteBytes(folder + "/Extra.rc", "1 RCDATA \"Extra.bin\"\r\n");
        const auto script = TJson::Object({{"project", name}, {"path", folder + "/Extra.rc"}});

        EXPECT_THAT(Succeed("project_add_file", script).Text,
                    HasSubstr("written back as it was, with the IDE's change of the directives"))
            << name;
        // The keyword is matched together with its line break, so the word elsewhere in the text
        // is not taken for the start of the clause.
        const auto withScript =
            ReplaceAll(before, keyword + "\r\n", "{$R 'Extra.res' 'Extra.rc'}\r\n" + keyword + "\r\n");
        EXPECT_EQ(Supports<IOTAEditorContent>(Editor(file))->GetContent(), withScript);
        const auto saved = Succeed("editor_save_all").Json();
        EXPECT_EQ(saved["files"][0]["written"], TJson::Array({file, projectFile})) << saved.ToString();
        EXPECT_EQ(ReadFileBytes(file), withScript);
        const auto item =
            "<RcCompile Include=\"Extra.rc\">\r\n            <Form>Extra.res</Form>\r\n        </RcCompile>";
        EXPECT_THAT(ReadFileBytes(projectFile), HasSubstr(item));
        // Cutting out the item, its line break and the 8 spaces of indentation must give back the
        // earlier project file, which shows that the add changed nothing else in it.
        EXPECT_EQ(ReplaceAll(ReadFileBytes(projectFile), std::string(item) + "\r\n        ", ""), project);

        Succeed("project_remove_file", script);
        EXPECT_EQ(Supports<IOTAEditorContent>(Editor(file))->GetContent(), before);
        Succeed("editor_save_all");
        // After the removal and a save both files equal their state before the add, so adding and
        // removing a script leaves no trace in either.
        EXPECT_EQ(ReadFileBytes(file), before);
        EXPECT_EQ(ReadFileBytes(projectFile), project);
    }
}

TEST_F(ConditionalUnits, ADirectiveIsNoFormName)
{
    const auto listed = Call("project_list_units", TJson::Object({{"project", "Syn"}}));
    // Three units, although the clause of the package names two: SynLegacy comes from its item in
    // the project file. Two of the three items carry "$ENDIF" as their form, which must be
    // reported as no form at all.
    ASSERT_EQ(listed["units"].Count(), 3U) << listed.ToString();
    for (const auto& unit : listed["units"].Items())
        EXPECT_EQ(unit["formName"].AsString(), "") << unit.ToString();
}

} // namespace
} // namespace Kelm::Testing
