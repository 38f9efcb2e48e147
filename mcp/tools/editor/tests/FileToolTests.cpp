/*
 * Runs the editor tools that open, read, reload, save and close files against the running IDE, and
 * checks their answers, the state of the IDE's modules and the bytes on disk. The tests reach a
 * buffer in two ways: through the tools, as a client does, and through Ide.OpenEditor, which
 * changes it directly. Failures are provoked with notifiers, a write hook, a shortened time limit
 * and a file changed on disk. Notifiers are removed by hand, whereas the hook and the limit end
 * with their scope.
 */
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/tools/editor/tests/EditorFixture.h"
#include "platform/ide/IdeNotifier.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/ide/Services.h"
#include "platform/os/Files.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/ui/Dialogs.h"
#include "workbench/core/Texts.h"

namespace Kelm::Testing {
namespace {

using testing::HasSubstr;
using testing::StartsWith;
using EditorFileTools = TEditorToolTest;

// Makes a save fail inside the IDE although the disk would take the bytes. It stays in force until
// the index that AddNotifier returned is given to RemoveNotifier.
struct TSaveVeto : TNotifierObject<IOTAModuleNotifier>
{
    bool CheckOverwrite() override { return false; }
};

struct TOpenQuestion : TNotifierObject<IOTAIDENotifier>
{
    void FileNotification(TOTAFileNotification ACode, const std::string&, bool&) override
    {
        if (ACode == ofnFileOpening)
            MessageDlg("Really?", mtConfirmation, {mbYes, mbNo});
    }
};

// The result is empty when no module with that path is open, which is how the tests tell a closed
// file from an open one.
TRef<IOTAModule> ModuleOf(const std::string& APath)
{
    return IdeService<IOTAModuleServices>()->FindModule(APath);
}

// An edit needs an earlier read of the buffer itself. The first read comes before
// editor_open_file, and opening returns no text, so the insert is still refused; the read that
// answers "unsaved" came from the buffer, and the same insert then passes.
TEST_F(EditorFileTools, OnlyAReadOfTheBufferCounts)
{
    const auto append = R"({"file":"InvoiceModel","atEnd":true,"text":"// new"})";
    EXPECT_THAT(Succeed("editor_get_unit_source", R"({"fileName":"invoicemodel"})").Text, HasSubstr("TInvoice.Add"));
    EXPECT_THAT(Fail("editor_open_file", R"({"fileName":"No.pas"})").Text, HasSubstr(R"((resolved from "No.pas"))"));
    EXPECT_EQ(Succeed("editor_open_file", R"({"fileName":"InvoiceModel.pas"})").Text, "Opened: " + Example.Unit());
    EXPECT_THAT(Refusal("editor_insert_block", append), HasSubstr("has not been read"));

    Ide.OpenEditor(Example.Unit()).SetContent("unsaved");
    EXPECT_EQ(Succeed("editor_get_unit_source", R"({"fileName":"../Invoice/InvoiceModel.pas"})").Text, "unsaved");
    Succeed("editor_insert_block", append);
    // Reloading drops both the text set above and the inserted line, so no module is left with
    // unsaved changes.
    Succeed("editor_reload_file", R"({"fileName":"InvoiceModel.pas"})");
    EXPECT_EQ(Answer("ide_list_open_modules")["unsavedChanges"], false);
    EXPECT_THAT(Refusal("editor_reload_file", R"({"fileName":"Sample.pas"})"), StartsWith("File is not open"));
}

// The open runs into a message box and cannot finish. The call returns the box's text and buttons
// instead of waiting, the agent clicks Yes through a second tool, and the open then ends with a
// late result.
TEST_F(EditorFileTools, AnOpenThatMeetsAQuestionReturnsAndGoesOn)
{
    const auto services = IdeService<IOTAServices>();
    const int notifier = services->AddNotifier(MakeRef<TOpenQuestion>());
    RunAgent(Port, [](TMcpClient& AAgent) {
        // The labels depend on the language in use, so the expected text and the click are built
        // from the same pair.
        const auto [yes, no] = std::pair(Workbench::Tr("Yes", "Ja"), Workbench::Tr("No", "Nein"));
        EXPECT_THAT(AAgent.CallTool("editor_open_file", R"({"fileName":"Sample.pas"})").Text,
                    HasSubstr(R"(Text: "Really?". Buttons: )" + yes + ", " + no + "."));
        EXPECT_FALSE(AAgent.CallTool("ide_click_dialog", TJson::Object({{"button", yes}})).IsError);
    });
    EXPECT_TRUE(AwaitLateResult("editor_open_file", "Opened: "));
    services->RemoveNotifier(notifier);
}

TEST_F(EditorFileTools, AnOpenThatGetsNoTurnInTimeSaysSoAndGoesOnLater)
{
    // The 200 ms set here reappear in the expected message as 0.2 s.
    const TScopedTimeLimit soon(TimeLimits::Mcp::FileOpen, std::chrono::milliseconds(200));
    auto call = Client.StartTool("editor_open_file", R"({"fileName":"Sample.pas"})");
    EXPECT_THAT(AnswerWhileTheIdeIsBusy(call).Text,
                StartsWith("Error: editor_open_file (Sample.pas) is still running in the IDE main thread after 0.2 s"));
    EXPECT_TRUE(AwaitLateResult("editor_open_file", "Opened: "));
    // The error above told of a delay, not of a cancelled open: the module is there in the end.
    EXPECT_TRUE(ModuleOf(Path("Sample.pas")));
}

// The same three tools must fail alike for three causes in turn: a write error, a notifier's veto
// and a file changed on disk. Each round needs a buffer that is still modified, which holds
// because a failed save or close leaves it open and unsaved.
TEST_F(EditorFileTools, AFailedSaveIsReportedAndClosesNothing)
{
    const auto expectFailures = [&] {
        EXPECT_THAT(Fail("editor_save_current_file", InSample()).Text, HasSubstr("still has unsaved changes"));
        EXPECT_THAT(Fail("editor_close_file", R"({"fileName":"Sample"})").Text,
                    HasSubstr("is still open and still has unsaved changes"));
        const auto all = Fail("editor_save_all").Json();
        EXPECT_EQ(all["files"][0]["saved"], false);
        EXPECT_EQ(all["ideSaveAll"]["unsavedRemaining"], true);
    };
    Sample().SetContent("new");
    {
        // Returns an error code for writes to Sample.pas and 0 for other paths, so that only this
        // file fails.
        const TScopedWriteHook diskFull(
            [](TWriteStep, const std::string& APath) { return APath.ends_with("Sample.pas") ? ENOSPC : 0; });
        expectFailures();
    }
    const int veto = Sample().GetModule()->AddNotifier(MakeRef<TSaveVeto>());
    expectFailures();
    Sample().GetModule()->RemoveNotifier(veto);
    {
        // The disk now holds "theirs" and the buffer "new", so a save would overwrite text that
        // the IDE has not loaded.
        Write("Sample.pas", "theirs");
        const TMessageBoxes boxes;
        expectFailures();
        EXPECT_THAT(boxes.Shown, testing::IsEmpty()) << "an agent's save must not wait for a person";
        EXPECT_EQ(Read("Sample.pas"), "theirs");
        // Loading "theirs" settles the conflict but costs the buffer its text, so "new" is set
        // again to give the save below something to write.
        Succeed("editor_reload_file", R"({"fileName":"Sample.pas"})");
        Sample().SetContent("new");
    }

    EXPECT_EQ(Succeed("editor_save_current_file", InSample()).Text, "Saved: " + Path("Sample.pas"));
    EXPECT_THAT(Succeed("editor_save_current_file", InSample()).Text, StartsWith("Already up to date: "));
    // With forceSave false the close throws this text away, and the disk keeps "new" from the save
    // above.
    Sample().SetContent("discarded");
    Succeed("editor_close_file", R"({"fileName":"Sample","forceSave":false})");
    EXPECT_EQ(Read("Sample.pas"), "new");
}

TEST_F(EditorFileTools, SaveAndCloseProjects)
{
    const auto project = R"({"file":"Invoice.dproj"})";
    EXPECT_THAT(Succeed("editor_save_current_file", project).Text, StartsWith("Already up to date: "));
    // Builds go by the files' times, so what holds its bytes already is not written again.
    const auto before = GetFileFacts(Example.Project());
    // Marks the project as modified without changing any content, so the save has to find out that
    // there is nothing to write.
    ModuleOf(Example.Project())->MarkModified();
    EXPECT_EQ(Succeed("editor_save_current_file", project).Text,
              "Saved: " + Example.Project() +
                  " - its files on disk held what the IDE holds already, so none was written again.");
    ModuleOf(Example.Project())->MarkModified();
    EXPECT_EQ(Answer("editor_save_all")["ideSaveAll"]["written"], TJson::Array());
    EXPECT_EQ(GetFileFacts(Example.Project())->Modified, before->Modified);
    ModuleOf(Example.Project())->MarkModified();
    Ide.OpenEditor(Example.Program()).SetContent("program Invoice;\r\nbegin\r\nend.\r\n");
    EXPECT_THAT(Succeed("editor_save_current_file", project).Text, HasSubstr(" - written with changes: Invoice.dpr."));

    // Unsaved text in a unit shows that closing the project saves its files: afterwards the module
    // is gone and the disk holds "kept".
    Ide.OpenEditor(Example.Unit()).SetContent("kept");
    EXPECT_THAT(Fail("editor_close_file", R"({"fileName":"Invoice.dproj"})").Text, HasSubstr("belongs to the project"));
    Succeed("editor_close_file", R"({"fileName":"Invoice.dproj","closeProject":true})");
    EXPECT_FALSE(ModuleOf(Example.Unit()));
    EXPECT_EQ(ReadBytes(Example.Unit()), "kept");
}

TEST_F(EditorFileTools, TheSettingsFileIsReadButNeitherChangedNorSaved)
{
    const auto settings = Mcp::Config().FilePath();
    const auto before = ReadBytes(settings);
    const auto inSettings = [&](TJsonArgument AArguments = {}) { return AArguments.Value.Set("file", settings); };
    Succeed("editor_open_file", TJson::Object({{"fileName", settings}}));
    Succeed("editor_get_lines_range", inSettings());
    for (auto [tool, arguments] : {std::pair{"editor_replace_block", R"({"wholeFile":true,"newText":"{}"})"},
                                   {"editor_insert_block", R"({"atEnd":true,"text":"x"})"},
                                   {"editor_delete_block", R"({"oldText":"{"})"},
                                   {"editor_insert_text", R"({"text":"x"})"}})
        EXPECT_THAT(Fail(tool, inSettings(arguments)).Text, HasSubstr("holds the settings of the MCP server")) << tool;
    // Refused edits leave nothing to save, so nothing keeps the file from closing.
    EXPECT_EQ(Succeed("editor_close_file", TJson::Object({{"fileName", settings}})).Text, "Closed: " + settings);
    Succeed("editor_open_file", TJson::Object({{"fileName", settings}}));

    // What a person typed there is theirs to save.
    Ide.OpenEditor(settings).SetContent("{\"ideWindowControl\": {\"ideFault\": true}}");
    EXPECT_THAT(Fail("editor_save_current_file", inSettings()).Text, HasSubstr("holds the settings"));
    const auto all = Fail("editor_save_all").Json();
    EXPECT_EQ(all["files"][0]["saved"], false);
    EXPECT_THAT(all["files"][0]["error"].AsString(), HasSubstr("holds the settings"));
    // The IDE's own save-all would include the modified settings, so it is not run at all.
    EXPECT_EQ(all["ideSaveAll"]["ran"], false);
    EXPECT_THAT(Fail("editor_close_file", TJson::Object({{"fileName", settings}})).Text,
                HasSubstr("holds the settings"));
    // A build would save it first.
    for (auto tool : {"project_compile", "debug_run"})
        EXPECT_THAT(Refusal(tool, R"({"project": "Invoice"})"), HasSubstr("holds the settings")) << tool;
    EXPECT_EQ(ReadBytes(settings), before);
}

// The file is guarded at two points: the edit tool refuses to touch the buffer, and when the
// buffer is changed directly, the save tool refuses to write it.
TEST_F(EditorFileTools, TheSigningSettingsCannotBeEditedToNameAnotherSigner)
{
    const auto settings = Mcp::ConfigDir() + "/inkseal.json";
    WriteBytes(settings, R"({"signToolPath": "/usr/bin/osslsigncode"})");
    const auto inSettings = [&](TJsonArgument AArguments = {}) { return AArguments.Value.Set("file", settings); };
    Succeed("editor_open_file", TJson::Object({{"fileName", settings}}));
    EXPECT_THAT(
        Fail("editor_replace_block", inSettings(R"({"oldText":"/usr/bin/osslsigncode","newText":"/tmp/x"})")).Text,
        HasSubstr("holds the machine's code signing settings"));
    Ide.OpenEditor(settings).SetContent(R"({"signToolPath": "/tmp/x"})");
    EXPECT_THAT(Fail("editor_save_current_file", inSettings()).Text, HasSubstr("Error: " + settings + " holds"));
    EXPECT_EQ(ReadBytes(settings), R"({"signToolPath": "/usr/bin/osslsigncode"})");
}

} // namespace
} // namespace Kelm::Testing
