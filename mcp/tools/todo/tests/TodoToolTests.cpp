/*
 * Calls the to-do tools through a test client on an example project and checks their answers,
 * their refusals and what a later read finds stored. The main fixture gives its tests one to-do,
 * A0001, and its helpers add the project argument to each call, so most tests pass only the
 * arguments they are about. Races are staged with hooks on file writes, which let another agent's
 * call or a person's button press fall into the middle of a change. Further fixtures open two
 * projects, switch to German or start without a to-do, and the two plain tests at the end use none
 * of them.
 */
#include "common/plugin/Kelm.Plugin.SettingsFiles.h"
#include "host/tests/support/TestHost.h"
#include "mcp/tests/support/ProjectFixture.h"
#include "mcp/tools/database/Kelm.MCP.Db.Store.h"
#include "mcp/tools/todo/Kelm.MCP.Drav.LinkParams.h"
#include "platform/os/DataProtection.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/WriteSeam.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Menus.h"

#include <filesystem>

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;
using namespace std::chrono_literals;

class TodoTools : public TProjectToolTest
{
protected:
    explicit TodoTools(TOpening AOpening = TOpening::Project) : TProjectToolTest({}, AOpening)
    {
        // Takes the id A0001, on which the helpers below rely; what a test adds itself continues
        // with A0002.
        Ask("drav_add", R"({"title": "Round taxes"})");
    }

    // The name has spaces around it, another case and a file extension, so each call made through
    // Ask or Refused also checks that such a spelling still means the project Invoice.
    static TJson InProject(TJsonArgument AArguments) { return AArguments.Value.Set("project", " invoice.DPROJ "); }
    TJson Ask(std::string_view ATool, const TJsonArgument& AArguments = {})
    {
        return Answer(ATool, InProject(AArguments));
    }
    // The counterpart of Ask for calls that must fail. It returns the JSON of the refusal, from
    // which tests read members such as error, currentRevision or createdId.
    TJson Refused(std::string_view ATool, const TJsonArgument& AArguments = {})
    {
        return Fail(ATool, InProject(AArguments)).Json();
    }
    TJson Stored() { return Ask("drav_get", R"({"id": "A0001"})"); }
    /// A change of the first to-do, whose answer must end with the revision that a read then shows.
    TJson Change(std::string_view ATool, TJsonArgument AArguments)
    {
        // The id is set here, so callers pass only what they change. Comparing the last member
        // with a fresh read catches a tool that takes its revision before its final write: the
        // agent's next call with that revision would be refused as stale.
        auto answer = Ask(ATool, AArguments.Value.Set("id", "A0001"));
        EXPECT_EQ(answer.Members().back(), (TJsonMember{"revision", Stored()["revision"]})) << ATool;
        return answer;
    }
};

TEST_F(TodoTools, EveryToolRefusesAnotherProject)
{
    int tools = 0;
    // The names come from the server's own list, so a new drav_ tool is tested here without being
    // added by hand.
    const auto offered = Client.List("tools/list", "tools");
    for (const auto& tool : offered.Items())
        if (const auto name = tool["name"].AsString(); name.starts_with("drav_")) {
            // With every other argument that it needs, so that it gets as far as the project.
            auto arguments = TJson::Object({{"project", "InvoiceTests"}});
            // The value "1" fits few of these arguments. The refusal must still begin with the
            // project mismatch, which shows that the project is judged before an id is looked up.
            for (const auto& required : tool["inputSchema"]["required"].Items())
                if (required != "project")
                    arguments.Set(required.AsString(), "1");
            EXPECT_THAT(Refusal(name, arguments), StartsWith("project mismatch")) << name;
            ++tools;
        }
    // Without the count, the test would also pass if no tool were listed at all. It has to be
    // raised when a tool is added.
    EXPECT_EQ(tools, 21);
}

TEST_F(TodoTools, EveryWriteRefusesAStaleRevision)
{
    // Read before the two changes below, each of which gives the to-do a new revision, so this one
    // is out of date when the loop uses it.
    const auto stale = Stored()["revision"];
    // These two create the link L1 and the criterion C1 that calls in the loop name, so that those
    // calls have something they could change.
    Change("drav_add_link", R"({"type": "url", "target": "https://example.org"})");
    Change("drav_add_criterion", R"({"text": "Builds", "kind": "build"})");
    const auto before = Stored();
    // Apart from the revision these calls are meant to be valid, so the refusal has to come from
    // it. Each refusal must carry the current revision, which also shows that the calls before it
    // wrote nothing.
    for (auto [tool, arguments] : {std::pair{"drav_update", R"({"title": "x"})"},
                                   {"drav_delete", "{}"},
                                   {"drav_set_notes", R"({"content": "x"})"},
                                   {"drav_set_relations", R"({"kind": "relates_to"})"},
                                   {"drav_add_link", R"({"type": "file", "target": "x"})"},
                                   {"drav_update_link", R"({"linkId": "L1", "note": "x"})"},
                                   {"drav_remove_link", R"({"linkId": "L1"})"},
                                   {"drav_add_criterion", R"({"text": "x", "kind": "test"})"},
                                   {"drav_update_criterion", R"({"criterionId": "C1", "text": "x"})"},
                                   {"drav_remove_criterion", R"({"criterionId": "C1"})"},
                                   {"drav_verify_criterion", R"({"criterionId": "C1", "state": "passed"})"}})
        EXPECT_EQ(
            Refused(tool, TJson::Parse(arguments).Set("id", "A0001").Set("expectedRevision", stale))["currentRevision"],
            before["revision"])
            << tool;
    EXPECT_EQ(Stored(), before);
    // The cross-check: with the current revision a write goes through, so the tools do not simply
    // refuse whatever carries an expectedRevision.
    EXPECT_EQ(
        Change("drav_update", TJson::Object({{"owner", "ann"}, {"expectedRevision", before["revision"]}}))["owner"],
        "ann");
}

TEST_F(TodoTools, TwoAgentsWritingFromOneRevisionCannotBothSucceed)
{
    const auto revision = Stored()["revision"];
    auto rival = Connect();
    // Ties the rival's call to the moment when A0001.json is written by the update below, so it
    // must be set up before that update. Both calls name the same expected revision; only one may
    // win.
    TRivalAtWrite race(rival, "A0001.json", "drav_update",
                       InProject(TJson::Object({{"id", "A0001"}, {"title", "Rival"}, {"expectedRevision", revision}})));
    const auto first = Change("drav_update", TJson::Object({{"title", "First"}, {"expectedRevision", revision}}));
    const auto refused = race.Await();
    EXPECT_TRUE(refused.IsError) << refused.Text;
    // The loser learns the revision that the winner's write produced, not the one that both
    // started from.
    EXPECT_EQ(refused.Json()["currentRevision"], first["revision"]);
    EXPECT_EQ(Stored()["title"], "First");
}

/// The entry of the to-do window's context menu that opens the edit dialog of the selected row.
TMenuItem& EditEntry()
{
    // Searches the forms by component name, so the window has to exist already; the test below
    // calls drav_show first for that reason. The entry belongs to its form and is valid only as
    // long as that form.
    for (TForm* form : Screen::Forms())
        if (auto* entry = dynamic_cast<TMenuItem*>(FindNamedComponent(*form, "miEdit")))
            return *entry;
    throw std::runtime_error("no to-do window");
}

TEST_F(TodoTools, APersonsSaveDuringAnAgentsWriteKeepsTheAgentsChange)
{
    // Creates the window and selects A0001, so that the edit entry has a row to open.
    Ask("drav_show", R"({"id": "A0001"})");
    auto agent = Connect();
    // Atomic because the main thread sets it while the thread that writes the agent's change may
    // be polling it.
    std::atomic<bool> saved = false;
    // Must be in place before the click further down opens the dialog. The whole race then runs
    // inside this callback, while the dialog is open.
    TModalAnswer editor([&](TForm& AForm) {
        // Only the title is edited. The owner is left alone, so the save has to take it from the
        // stored to-do.
        Named<TEdit>(AForm, "edtTitle").SetText("Renamed");
        // The person presses OK while the agent's change is being written. Unless the dialog reads what it keeps of
        // the stored to-do in one step with its write, it reads the owner from before the agent's change and writes
        // that back.
        std::atomic_flag pressed;
        const TScopedWriteHook pressOk([&](TWriteStep AStep, const std::string& APath) {
            // Only the first creation of A0001.json presses the button. The flag is tested last,
            // so writes of other files do not use it up, and the dialog's own save of the same
            // file does not press a second time.
            if (AStep != TWriteStep::wsCreate || !APath.ends_with("A0001.json") || pressed.test_and_set())
                return 0;
            // The button belongs to the main thread and the hook may run on another one, so the
            // press is queued rather than made here.
            MainThread::Queue([&] {
                Named<TButton>(AForm, "btnOK").Press();
                saved = true;
            });
            // A write on the main thread ends before the press can run. One on another thread waits for the press,
            // though not for ever, in case the dialog's save waits for this very write.
            if (!MainThread::IsCurrent())
                static_cast<void>(SleepUntil([&] { return saved.load(); }, 30s));
            // Zero lets the write go on; other tests here return an error code to make it fail.
            return 0;
        });
        // Started without waiting for the answer, because this thread has to keep pumping
        // messages: the queued press runs only then.
        auto change = agent.StartTool("drav_update", InProject(R"({"id": "A0001", "owner": "agent"})"));
        EXPECT_TRUE(PumpUntil([&] { return change.IsAnswered() && saved; }));
        EXPECT_FALSE(change.AwaitTool().IsError);
    });
    EditEntry().Click();
    // Without a press there was no race, and the checks below would say nothing about it.
    ASSERT_TRUE(saved);
    const auto stored = Stored();
    // The title comes from the person and the owner from the agent; if either save had overwritten
    // the other, one of the two would be missing.
    EXPECT_EQ(stored["title"], "Renamed");
    EXPECT_EQ(stored["owner"], "agent");
}

/// Both projects of the example's group are open, the first one active; each has its own to-do list.
class TodoToolsInAGroup : public TodoTools
{
protected:
    TodoToolsInAGroup() : TodoTools(TOpening::Group) {}

    // Uses Answer directly, since Ask would name Invoice. The tools refuse a project that is not
    // active, hence the switch there and back; Invoice is active again afterwards.
    void AddToTheOtherProject(std::initializer_list<const char*> ATitles)
    {
        Succeed("project_set_active", R"({"project": "InvoiceTests"})");
        for (const auto* title : ATitles)
            Answer("drav_add", TJson::Object({{"project", "InvoiceTests"}, {"title", title}}));
        Succeed("project_set_active", R"({"project": "Invoice"})");
    }
    // Leaves AProject active, so a later Ask works only if that was Invoice.
    TJson StoredIn(const std::string& AProject, const std::string& AId)
    {
        Succeed("project_set_active", TJson::Object({{"project", AProject}}));
        return Answer("drav_get", TJson::Object({{"project", AProject}, {"id", AId}}));
    }
};

TEST_F(TodoToolsInAGroup, ACallKeepsToTheProjectThatWasActiveWhenItBegan)
{
    // Ids are counted per project. Invoice holds A0001 from the fixture, so its next to-do is
    // A0002, an id that "Other second" already has in InvoiceTests.
    AddToTheOtherProject({"Other first", "Other second"});
    auto rival = Connect();
    // Another agent switches the active project as soon as the new to-do has been created, before its notes and its
    // status are written: these must still go to the new to-do, not to the other project's one of the same id.
    TRivalAtWrite switchProject(rival, "Invoice/.todo/A0002.json", "project_set_active",
                                TJson::Object({{"project", "InvoiceTests"}}));
    const auto added = Ask("drav_add", R"({"title": "Print", "note": "Layout", "status": "in_progress"})");
    EXPECT_FALSE(switchProject.Await().IsError);
    EXPECT_EQ(added["project"], "Invoice");
    const auto other = StoredIn("InvoiceTests", "A0002");
    // Had the later steps followed the switch, this to-do would now be in progress and carry the
    // notes.
    EXPECT_EQ(other["status"], "open");
    EXPECT_FALSE(other.Has("notes"));
    const auto created = StoredIn("Invoice", "A0002");
    EXPECT_EQ(created["status"], "in_progress");
    EXPECT_EQ(created["notes"], "Layout");
    // The answer's revision is that of the finished to-do, after notes and status, although
    // another project was active by then.
    EXPECT_EQ(created["revision"], added["revision"]);
}

TEST_F(TodoTools, AddWritesNotesAndCriteriaBeforeTheStatus)
{
    // With this rule a to-do may leave the status open only if it has notes.
    Write(".todo/_workflow.json", R"({"version": 1, "leave_open_requires_notes": true})");
    EXPECT_EQ(Ask("drav_get_workflow")["active"], true);
    // A new to-do starts as open, so asking for testing breaks the rule when there is no note. The
    // list afterwards shows that the to-do created for this call was taken away again.
    EXPECT_TRUE(Refused("drav_add", R"({"title": "Bare", "status": "testing"})").Has("violations"));
    EXPECT_EQ(Listed(Ask("drav_list")["items"]), "A0001");

    // The same status passes here only because the note is stored before the status is changed.
    const auto added = Ask("drav_add", R"({"title": "Full", "status": "testing", "note": "a\nb\rc",
        "criteria": [{"text": "Builds", "kind": "build"}, {"text": "Nice", "kind": "user", "required": false}]})");
    const auto todo = Ask("drav_get", TJson::Object({{"id", added["id"]}}));
    EXPECT_EQ(todo["status"], "testing");
    // A lone line feed and a lone carriage return both come back as a full CR LF pair.
    EXPECT_EQ(todo["notes"], "a\r\nb\r\nc");
    EXPECT_EQ(Listed(todo["criteria"], "required"), "true false");
    EXPECT_EQ(todo["revision"], added["revision"]);
    EXPECT_THAT(
        Listed(todo),
        EndsWith("notes project projectDir relations incoming_relations links criteria criteriaSummary revision"));
    // The counter behind the criterion ids stays internal, and a to-do without criteria has no
    // such member rather than an empty one.
    EXPECT_FALSE(todo.Has("criteria_seq") || Stored().Has("criteria"));
}

TEST_F(TodoTools, AddTellsWhatStaysWhenAStepFails)
{
    {
        // Fails the notes file alone, as if the disk were full. The to-do, A0002, has been created
        // by then, so the call succeeds and reports the lost note in noteError. The block ends
        // this hook before the next case.
        const TScopedWriteHook noNotes(
            [](TWriteStep, const std::string& APath) { return APath.ends_with(".md") ? ENOSPC : 0; });
        EXPECT_THAT(Listed(Ask("drav_add", R"({"title": "x", "note": "y"})")), EndsWith("noteError revision"));
    }
    // A failed add normally removes what it created. With deleting denied it cannot, so the
    // refusal must name the to-do that is left over: A0003, as A0002 was used above.
    const TScopedWriteHook noDeleting(
        [](TWriteStep AStep, const std::string&) { return AStep == TWriteStep::wsDelete ? EACCES : 0; });
    const auto answer = Refused("drav_add", R"({"title": "x", "status": "nonsense"})");
    EXPECT_THAT(answer["error"].AsString(),
                testing::AllOf(StartsWith("Invalid status"), HasSubstr("A0003 was created and stays")));
    EXPECT_EQ(answer["createdId"], "A0003");
    EXPECT_TRUE(FileExists(Path(".todo/A0003.json")));
}

// A checkout may bring a link along; no writer of the IDE follows one to a settings file that only a person changes.
TEST_F(TodoTools, NoNoteIsWrittenThroughALinkToASettingsFile)
{
    const auto key = DataProtectionKeyPath();
    ForceDirectories(ExtractFileDir(key));
    WriteBytes(key, "SECRET-KEY-TEXT-0123456789abcdef");
    const auto notes = Path(".todo/A0001.md");
    // Compared by content before and after, so the test needs no knowledge of what the settings
    // file holds.
    for (const auto& file : {key, SuiteSettingsFile("smartsetup.json")}) {
        const auto before = TryReadFileBytes(file);
        // The link takes the place of the notes file of A0001, so a write that followed it would
        // replace the content of the protected file.
        std::filesystem::create_symlink(file, notes);
        EXPECT_THAT(Refused("drav_set_notes", R"({"id": "A0001", "content": "known"})")["error"].AsString(),
                    HasSubstr(notes + " leads to " + file + ": " + file + " holds"));
        EXPECT_EQ(TryReadFileBytes(file), before) << file;
        // Removes the link itself, not the file it leads to. The next round needs the path free,
        // since creating a link over an existing one throws.
        std::filesystem::remove(notes);
    }
    // The same call works once the link is gone, so it was the link that caused the refusals.
    Ask("drav_set_notes", R"({"id": "A0001", "content": "known"})");
    EXPECT_EQ(Stored()["notes"], "known");
}

TEST_F(TodoTools, FaultyArgumentsChangeNothing)
{
    const auto before = Ask("drav_list");
    for (auto [tool, arguments, error] :
         {std::tuple{"drav_add", R"({"title": ""})", "Error: title is required"},
          {"drav_add", R"({"title": " \t"})", "Error: title is required"},
          {"drav_update", R"({"id": "A0001", "title": " \t"})", "Error: title is blank"},
          {"drav_add", R"({"title": "x", "criteria": {}})", "criteria must be a JSON array"},
          {"drav_add", R"({"title": "x", "criteria": [{}, 1]})", "criteria[1] must be an object"},
          {"drav_add", R"({"title": "x", "criteria": [{"state": "open"}]})", "criteria[0]: unknown field state."},
          {"drav_add", R"({"title": "x", "criteria": [{"required": null}]})", "required must be true or false"},
          {"drav_get", R"({"id": "A0009"})", "Todo not found: A0009"},
          {"drav_list", R"({"changedWithinDays": -1})", "must be at least 0"},
          {"drav_list", R"({"view": "all"})", "Valid values"},
          {"drav_move", R"({"todo_id": "A0001", "before_id": " "})", "give before_id, after_id or both"},
          {"drav_set_relations", R"({"id": "A0001", "kind": "parent"})", R"(Invalid kind: "parent".)"},
          {"drav_add_link", R"({"id": "A0001", "type": "file", "target": " "})", "target is required"},
          {"drav_add_link", R"({"id": "A0001", "type": "file", "target": "x", "line": -1})",
           R"(Invalid value for "line")"},
          {"drav_update_link", R"({"id": "A0001", "linkId": "L1", "note": ""})", "Nothing to change"},
          {"drav_update_link", R"({"id": "A0001", "linkId": "L7", "line": 0})", "Link not found: L7"},
          {"drav_update_criterion", R"({"id": "A0009", "criterionId": "C1", "text": "x"})", "Todo not found"},
          {"drav_verify_criterion", R"({"id": "A0001", "criterionId": "C1"})", "state is required"}})
        EXPECT_THAT(Refused(tool, arguments)["error"].AsString(), HasSubstr(error));
    // Compares the whole list, so neither a leftover to-do nor a half-made change goes unnoticed.
    EXPECT_EQ(Ask("drav_list"), before);
}

TEST_F(TodoTools, PlansAreOrderedRelatedQueriedAndCleared)
{
    // The first call has nothing to compare with and only sets the baseline. The second one
    // reports what changed since: the two added to-dos, but not A0001.
    EXPECT_EQ(Ask("drav_check_modified")["baseline"], "created");
    Ask("drav_add", R"({"title": "Second", "priority": "high"})");
    Ask("drav_add", R"({"title": "Third", "status": "done"})");
    EXPECT_EQ(Ask("drav_check_modified")["changedIds"], TJson::Array({"A0002", "A0003"}));
    // The kind is accepted in any case. The ids are split at commas, trimmed, and blank parts
    // dropped, so this text gives two ids.
    Change("drav_set_relations", R"({"kind": "BLOCKED_BY", "ids": "A0002, ,A0003 "})");
    EXPECT_EQ(Stored()["relations"]["blocked_by"], TJson::Array({"A0002", "A0003"}));
    Ask("drav_move", R"({"todo_id": "A0003", "after_id": "A0001"})");
    EXPECT_EQ(Ask("drav_rebalance")["rebalanced"], 3);

    // The last value tells whether the answer has a total. Listing by status alone gives none, and
    // a blank owner counts as not given; a limit, a sort order or one of the other filters makes
    // the call a query, which has one.
    for (auto [arguments, ids, isQuery] : {std::tuple{R"({"status": "all", "owner": " "})", "A0003 A0001 A0002", false},
                                           {R"({"status": "done"})", "A0003", false},
                                           {R"({"status": "ALL", "limit": 1})", "A0003", true},
                                           {R"({"status": "open", "sort": "priority"})", "A0002 A0001", true},
                                           {R"({"readiness": ["blocked"]})", "A0001", true},
                                           {R"({"priority": ["high"]})", "A0002", true},
                                           {R"({"text": "TAXES"})", "A0001", true}}) {
        const auto list = Ask("drav_list", arguments);
        EXPECT_EQ(Listed(list["items"]), ids) << arguments;
        EXPECT_EQ(list.Has("total"), isQuery) << arguments;
    }
    // Third is the only to-do that is done.
    EXPECT_EQ(Ask("drav_clear_done")["cleared"], 1);
    EXPECT_EQ(Listed(Ask("drav_delete", R"({"id": "A0002"})")), "deleted project");
}

TEST_F(TodoTools, AnUpdatedLinkKeepsWhatTheCallOmits)
{
    Change("drav_add_link", R"({"type": "file", "target": "InvoiceModel.pas", "line": 3, "label": "Model"})");
    // Becomes L2 but stands first. An id stays with its link and says nothing about its place.
    Change("drav_add_link", R"({"type": "db", "target": "orders", "scope": "shop", "before": "L1"})");
    Change("drav_update_link", R"({"linkId": "l1", "line": 0, "label": "", "note": "Here", "before": "L2"})");
    auto links = Stored()["links"];
    EXPECT_EQ(Listed(links), "L1 L2");
    EXPECT_EQ(links[0]["resolvedPath"], Example.Unit());
    EXPECT_EQ(links[0]["label"], "Model");
    EXPECT_FALSE(links[0].Has("line"));
    // No connection named shop exists here; the link is kept and merely marked.
    EXPECT_EQ(links[1]["connectionKnown"], false);

    // The note is written first and the move fails afterwards, as there is no L9. The refusal must
    // therefore carry the new revision, or the agent's next write would be refused as stale.
    const auto halfDone =
        Refused("drav_update_link", R"({"id": "A0001", "linkId": "L1", "note": "There", "before": "L9"})");
    EXPECT_THAT(halfDone["error"].AsString(), HasSubstr("only the move failed"));
    EXPECT_EQ(halfDone["revision"], Stored()["revision"]);
    EXPECT_EQ(Stored()["links"][0]["note"], "There");

    // END stands for the place after the last link, so L1 L2 becomes L2 L1.
    EXPECT_EQ(Listed(Change("drav_update_link", R"({"linkId": "L1", "before": "END"})")["links"]), "L2 L1");
    EXPECT_EQ(Listed(Change("drav_remove_link", R"({"linkId": "L2"})")["links"]), "L1");
}

TEST_F(TodoTools, ACriterionKeepsItsRecordThroughAnUpdate)
{
    Change("drav_add_criterion", R"({"text": "Fast", "kind": "custom", "kindName": "bench", "required": false})");
    Change("drav_verify_criterion",
           R"({"criterionId": "C1", "state": "passed", "by": " tester ", "evidence": "run 7"})");
    // " Custom" is the kind that the criterion already has, once trimmed and compared without
    // case, so its kind name has to survive.
    EXPECT_EQ(
        Change("drav_update_criterion", R"({"criterionId": "c1", "kind": " Custom"})")["criteria"][0]["kind_name"],
        "bench");
    // A kind name belongs to a custom kind only and goes with it. The required flag and the record
    // of the verification were not part of the call and stay.
    const auto criterion = Change("drav_update_criterion", R"({"criterionId": "C1", "kind": "test"})")["criteria"][0];
    EXPECT_FALSE(criterion.Has("kind_name"));
    EXPECT_EQ(criterion["required"], false);
    // The name passed in "by" is trimmed and put in brackets; it does not replace the name in
    // front of it.
    EXPECT_EQ(criterion["record"]["by"], "kelm-tests (tester)");
    EXPECT_EQ(criterion["record"]["evidence"], "run 7");
    Change("drav_remove_criterion", R"({"criterionId": "C1"})");
    // The summary disappears with the last criterion.
    EXPECT_FALSE(Stored().Has("criteriaSummary"));
}

TEST_F(TodoTools, TheAgentSeesWhatItSelectedInTheWindow)
{
    Ask("drav_add", R"({"title": "Second", "note": "Why"})");
    EXPECT_EQ(Refused("drav_get_selected")["error"], "No todo selected in the Dravik window");
    // Compared as text, so the order of the members counts too.
    EXPECT_EQ(Ask("drav_show", R"({"id": "A0002"})").ToString(), R"({"shown":"A0002","project":"Invoice"})");
    // Changes A0001 while A0002 is selected: the selection must survive a change to another to-do.
    Change("drav_update", R"({"priority": "high"})");
    const auto selected = Ask("drav_get_selected");
    EXPECT_EQ(Listed(selected), "project projectDir selectedCount items");
    EXPECT_EQ(Listed(selected["items"], "notes"), "Why");

    // The window's filter hides what is done.
    Change("drav_update", R"({"status": "done"})");
    // A to-do that the filter hides and one that does not exist fail in the same way in the
    // window, but the agent needs different advice, so the two messages must differ.
    EXPECT_THAT(Refused("drav_show", R"({"id": "A0001"})")["error"].AsString(),
                HasSubstr("filter of the Dravik window"));
    EXPECT_THAT(Refused("drav_show", R"({"id": "A0009"})")["error"].AsString(), HasSubstr("todo not found: A0009"));
}

/// Pins German: the Kelm tab shows the to-do tools' refusals in German while agents read them in English.
class TodoToolsInGerman : public TProjectToolTest
{
protected:
    TodoToolsInGerman() : TProjectToolTest({.Language = Workbench::TLanguage::lgGerman})
    {
        Answer("drav_add", TJson::Object({{"project", "Invoice"}, {"title", "Round taxes"}}));
    }
};

TEST_F(TodoToolsInGerman, ARefusalShowsInGermanInTheKelmTabWhileAgentsReadItInEnglish)
{
    const auto invoice = [](std::string_view AArguments) { return TJson::Parse(AArguments).Set("project", "Invoice"); };
    // Each entry gives a tool, its arguments, the English text for the agent and the German one
    // for the tab. The text about the changed revision stops at the bracket because the current
    // revision is not known beforehand.
    ExpectShownErrors({
        // What every to-do tool checks first.
        {"drav_add", invoice(R"({"title": " "})"), "Error: title is required", "Fehler: title ist erforderlich"},
        {"drav_get", invoice(R"({"id": ""})"), "Error: id is required", "Fehler: id ist erforderlich"},
        {"drav_list", TJson::Object({{"project", "InvoiceTests"}}),
         R"(project mismatch: "InvoiceTests" is not the active project - refusing)",
         R"(Falsches Projekt: "InvoiceTests" ist nicht das aktive Projekt - abgelehnt)"},
        {"drav_get", TJson::Object({{"project", " "}, {"id", "A0001"}}),
         "project parameter is required: name the project whose todos you mean.",
         "Der Parameter project ist erforderlich: Nennen Sie das Projekt, dessen Aufgaben Sie meinen."},
        {"drav_update", invoice(R"({"id": "A0001", "title": "New", "expectedRevision": "0000000000000000"})"),
         "Todo A0001 changed since revision 0000000000000000 was read (now ",
         "Die Aufgabe A0001 wurde geändert, seit Revision 0000000000000000 gelesen wurde (jetzt "},
        // The tools' own.
        {"drav_add", invoice(R"({"title": "x", "criteria": [{"text": "t", "due": 1}]})"),
         "criteria[0]: unknown field due. Valid fields:", "criteria[0]: unbekanntes Feld due. Gültige Felder:"},
        {"drav_move", invoice(R"({"todo_id": "A0001"})"), "Error: give before_id, after_id or both",
         "Fehler: Geben Sie before_id, after_id oder beide an"},
        {"drav_show", invoice(R"({"id": "A0009"})"), "Error: todo not found: A0009 - nothing was shown",
         "Fehler: Aufgabe nicht gefunden: A0009 - nichts wurde angezeigt"},
        {"drav_get_selected", invoice("{}"), "No todo selected in the Dravik window",
         "Im Dravik-Fenster ist keine Aufgabe ausgewählt"},
        {"drav_update_criterion", invoice(R"({"id": "A0001", "criterionId": "C1"})"),
         "Nothing to change: pass at least one of text, kind, required, kindName or before.",
         "Nichts zu ändern: Geben Sie mindestens eines von text, kind, required, kindName oder before an."},
        {"drav_update_link", invoice(R"({"id": "A0001", "linkId": "L7", "label": "Spec"})"), "Link not found: L7",
         "Verknüpfung nicht gefunden: L7"},
        {"drav_set_relations", invoice(R"({"id": "A0001", "kind": "parent_of"})"), R"(Invalid kind: "parent_of".)",
         R"(Ungültige Art: "parent_of".)"},
        // The plug-in's, read after the tools' own.
        {"drav_list", invoice(R"({"status": "nope"})"),
         "Invalid status filter: nope. Valid values:", "Ungültiger Statusfilter: nope. Gültige Werte:"},
    });
}

/// A project that has no to-do yet, nor a folder for them.
using TodoToolsWithoutTodos = TProjectToolTest;

TEST_F(TodoToolsWithoutTodos, AFailedFirstAddLeavesNoTodoFolder)
{
    // Checks after each refusal, so a folder left by one call cannot be blamed on a later one.
    const auto refuse = [&](const char* AArguments) {
        Fail("drav_add", TJson::Parse(AArguments).Set("project", "Invoice"));
        EXPECT_FALSE(PathExists(Path(".todo"))) << AArguments;
    };
    // The invalid status is noticed only after the to-do has been created, so in that case the
    // folder did exist and has to be removed again.
    for (const auto* arguments : {R"({"title": "x", "priority": "urgent"})", R"({"title": "x", "status": "nonsense"})",
                                  R"({"title": "x", "criteria": [{}]})"})
        refuse(arguments);
    // Set only now, so that the calls above fail because of their arguments. Here the arguments
    // are valid and the write of the to-do itself fails.
    const TScopedWriteHook noTodo(
        [](TWriteStep, const std::string& APath) { return APath.ends_with(".json") ? ENOSPC : 0; });
    refuse(R"({"title": "x"})");
}

TEST(TodoLinks, DatabaseLinksTellOfTheirConnection)
{
    TDbStore::Reload();
    TDbStore::Save({.Name = "Shop", .Enabled = false}, dsSystem);
    // Only the first link is a database link with a scope, and it matches Shop although type and
    // scope differ in case. The other two get no marks, which the lists below show as empty
    // entries: "true" followed by two separating spaces.
    auto links = TJson::Parse(R"([{"type": "DB", "scope": "shop"}, {"type": "db"}, {"type": "vcs", "scope": "shop"}])");
    AnnotateDbLinks(links);
    EXPECT_EQ(Listed(links, "connectionKnown"), "true  ");
    EXPECT_EQ(Listed(links, "connectionEnabled"), "false  ");
}

TEST(TodoService, ItsAbsenceIsARefusal)
{
    const TTestHost hostWithoutPlugins;
    // The function throws instead of returning null, so the tools may use its result without a
    // check.
    EXPECT_THAT(RequireDravService, testing::ThrowsMessage<EToolRefusal>(HasSubstr("Drav plugin not loaded")));
}

} // namespace
} // namespace Kelm::Mcp
