#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/runtime/DateTime.h"
#include "todo/model/Kelm.Drav.Criteria.h"
#include "todo/model/Kelm.Drav.Links.h"
#include "todo/model/Kelm.Drav.Workflow.h"
#include "todo/service/Kelm.Drav.Windows.h"
#include "todo/tests/ServiceFixture.h"

#include <thread>

namespace Kelm::Drav {
namespace {

using namespace testing;
using namespace std::chrono_literals;

class TodoService : public TServiceFixture
{
protected:
    /// Each reply must be the error beside it, and none of the calls may write or announce anything.
    void ExpectRefused(const std::function<std::vector<std::pair<std::string, std::string>>()>& ACalls)
    {
        // The calls arrive wrapped in a function because a finished list of replies would have run
        // them before these snapshots were taken. Checks that a test makes inside the function are
        // covered by the snapshots too.
        const auto files = Files();
        const int events = Events;
        for (const auto& [reply, error] : ACalls())
            EXPECT_THAT(ErrorOf(reply), StartsWith(error));
        EXPECT_EQ(Files(), files);
        EXPECT_EQ(Events, events);
    }

    using TCases = std::vector<std::pair<std::string, std::string>>;
    // Stamps read 2025-03-07T14:05:09 until a test advances the clock.
    TFakeClock Clock{FromLocal({2025, 3, 7, 14, 5, 9})};
};

TEST_F(TodoService, KeepsAClosedProjectUntilItIsInvalidated)
{
    Add();
    ActiveProject.clear();
    // The project is already closed here, but the service goes on using the folder it has found.
    EXPECT_EQ(Service->ProjectName(), "Shop");
    EXPECT_EQ(Service->TodoDir(), Project.Path(".todo"));

    Service->InvalidateProjectDir();
    // One event comes from Add and one from the invalidation.
    EXPECT_EQ(Events, 2);
    EXPECT_EQ(Service->TodoDir(), "");
    EXPECT_EQ(Service->ClearDone(), R"({"error":"No active project"})");
    EXPECT_EQ(Service->ListTodos("", "").ToString(), R"({"error":"No active project"})");
    // Without a project this reply still has its three lists, with the error added behind them.
    EXPECT_EQ(MemberNames(Service->GetIncomingRelations("A0001")),
              "blocked_by_others related_from_others duplicate_targets error");
}

TEST_F(TodoService, OnlyCompactRepliesEscapeNonAsciiLetters)
{
    // The emoji is U+1F600, which lies beyond four hex digits and is therefore written as the
    // surrogate pair D83D DE00.
    EXPECT_EQ(Service->GetTodo("Ü😀"), R"({"error":"Todo not found: \u00DC\uD83D\uDE00"})");
    // The full to-do is indented, has CRLF line ends and keeps its letters as they are.
    EXPECT_THAT(Service->GetTodo(Add("Ü")), HasSubstr("\"title\": \"Ü\",\r\n"));
    EXPECT_EQ(Service->SetNotes("a0001", ""), R"({"success":true,"id":"a0001","project":"Shop"})");
    EXPECT_THAT(MemberNames(TJson::Parse(Service->GetTodo("A0001"))), EndsWith("status_set notes project projectDir"));
    EXPECT_EQ(Service->DeleteTodo("A0001"), R"({"deleted":"A0001","project":"Shop"})");
    // Deleting a to-do leaves neither its JSON nor a notes file behind.
    EXPECT_THAT(Files(), IsEmpty());
}

TEST_F(TodoService, CompletionTimeFollowsTheStatus)
{
    const auto id = Add();
    SetStatus(id, "Done");
    EXPECT_THAT(MemberNames(Stored(id)), EndsWith("sort_key status_set status completedAt updatedAt"));
    Clock.Advance(1h);
    SetStatus(id, "cancelled");
    // Going from one closed status to another keeps the first completion time. The hour added to
    // the clock shows in updatedAt alone, and reopening empties completedAt.
    EXPECT_EQ(Stored(id)["completedAt"], "2025-03-07T14:05:09");
    EXPECT_EQ(Stored(id)["updatedAt"], "2025-03-07T15:05:09");
    SetStatus(id, "open");
    EXPECT_EQ(Stored(id)["completedAt"], "");
}

TEST_F(TodoService, UpdateSkipsEmptyFieldsAndReplaceClearsThem)
{
    Put("A1.json", R"({"title": "t", "owner": "ann", "status": "tbd", "priority": "urgent"})");
    // "urgent" is no valid priority, but it is what the file already holds, so passing it back
    // unchanged is accepted.
    Service->UpdateTodo("A1", "", "d", "", "urgent", "c", "", dcsMcp, false);
    EXPECT_EQ(
        Stored("A1").ToString(),
        R"({"id":"A1","title":"t","owner":"ann","status":"tbd","description":"d","priority":"urgent","category":"c","updatedAt":"2025-03-07T14:05:09"})");
    // Here an empty text clears title, description, category and owner, while an empty status
    // still means no change. The exact texts also fix the order of members: those that a call sets
    // stand behind those it leaves alone.
    Service->ReplaceTodo("A1", "", "", "", "Low", "", "", dcsMcp, false);
    EXPECT_EQ(
        Stored("A1").ToString(),
        R"({"id":"A1","status":"tbd","title":"","description":"","priority":"low","category":"","owner":"","updatedAt":"2025-03-07T14:05:09"})");
}

TEST_F(TodoService, BadFieldsAreRefused)
{
    // The sort key "H" is there to make the third AddTodo fail, since a new to-do needs a key
    // placed after the last one.
    Put("A1.json", R"({"priority": "urgent", "sort_key": "H"})");
    ExpectRefused([&] {
        return TCases{
            {Service->AddTodo("", "", "urgent", "", "", {}, dcsMcp),
             "Invalid priority: urgent. Valid values: critical, high, normal, low"},
            {Service->AddTodo("", "", "", "", "", {{"C1", "x"}}, dcsMcp),
             "AddTodo: criterion 1: A new criterion gets its id from the service (got C1)"},
            {Service->AddTodo("", "", "", "", "", {}, dcsMcp), "AddTodo: Sort key \"H\" or \"\" contains characters"},
            {SetStatus("A1", "closed"),
             "Invalid status: closed. Valid values: open, tbd, in_progress, testing, done, cancelled, deferred, ext"},
            {Service->UpdateTodo("A1", "t", "", "done", "Urgent", "", "", dcsMcp, false), "Invalid priority: Urgent."},
            {Service->ReplaceTodo("A1", "t", "", "", "", "", "", dcsMcp, false), "Invalid priority: ."}};
    });
}

TEST_F(TodoService, ListsInKeyOrderAndFilters)
{
    Put("A0010.json", R"({"id": "A0010", "sort_key": "b", "status": "Open", "category": "Übung"})");
    Put("A0002.json", R"({"id": "A0002", "sort_key": "b", "status": "done", "category": " übung"})");
    Put("A0020.json", R"({"id": "A0020", "sort_key": 9})");
    // The number 9 is read as the key "9" and sorts before "b". The two equal keys are ordered by
    // id.
    EXPECT_EQ(Pluck(Service->ListTodos(" All ", "")["items"]), "A0020 A0002 A0010");
    EXPECT_EQ(Pluck(Service->ListTodos("open", "")["items"]), "A0010");
    // Case is ignored, also for Ü, but the blank at the start of A0002's stored category keeps it
    // from matching.
    EXPECT_EQ(Pluck(Service->ListTodos("", "übung")["items"]), "A0010");
    EXPECT_THAT(Service->ListTodos("closed", "")["error"].Text(),
                StartsWith("Invalid status filter: closed. Valid values: all, open,"));
}

TEST_F(TodoService, ReportsEachModificationOnce)
{
    const auto changes = [&] { return TJson::Parse(Service->CheckModified())["changedIds"].ToString(); };
    Add(), Add(), Add();
    // The first call has nothing to compare with. It records the present state and reports no
    // changes, although three to-dos exist.
    EXPECT_EQ(TJson::Parse(Service->CheckModified()), TJson::Object({{"changedIds", TJson::Array()},
                                                                     {"project", "Shop"},
                                                                     {"projectDir", Project.Path()},
                                                                     {"modified", false},
                                                                     {"baseline", "created"}}));

    Put("A0003.md", "notes");
    // The notes file counts as part of its to-do. A date this far ahead is newer than anything the
    // test writes, and its 60 milliseconds must survive up to the reply.
    SetFileModified(Project.Path(".todo/A0003.md"), FromLocal({2200, 1, 2, 3, 4, 5, 60}));
    Add();
    Service->DeleteTodo("A0001");
    // The new and the changed to-do come first and the deleted one last. The same call also moves
    // the baseline on, which is why the next one finds nothing.
    EXPECT_EQ(changes(), R"(["A0003","A0004","A0001"])");
    EXPECT_EQ(changes(), "[]");
    // A0001 is gone, so index 1 is A0003, and its time is that of the notes, the later of its two
    // files.
    EXPECT_EQ(Service->GetTimestamps()["items"][1].ToString(),
              R"({"id":"A0003","modified":"2200-01-02T03:04:05.060"})");

    Service->InvalidateProjectDir();
    // Invalidating also drops the baseline, so the next call starts a new one.
    EXPECT_EQ(TJson::Parse(Service->CheckModified())["baseline"], "created");
}

TEST_F(TodoService, RelatesTodosWithoutCycles)
{
    Add(), Add(), Add();
    // The ids are in lower case on purpose: the search for cycles must still follow A0001 to A0002
    // to A0003 and back to A0001.
    Service->SetRelations("A0002", drkBlockedBy, {"a0003"});
    Service->SetRelations("A0003", drkBlockedBy, {"a0001"});
    ExpectRefused([&] {
        return TCases{{Service->SetRelations("A0001", drkRelatesTo, {"a0001"}), "Self-reference not allowed for A0001"},
                      {Service->SetRelations("A0009", drkRelatesTo, {"X8", "A0002", "X9"}),
                       "Unknown todo id(s): X8, X9. Pass ids"},
                      {Service->SetRelations("A0001", drkBlockedBy, {"A0002"}),
                       "Cycle detected in blocked_by relation for A0001"},
                      {Service->SetRelations("A0009", drkBlockedBy, {}), "Todo not found: A0009"}};
    });

    // A to-do can be the duplicate of one other, so the first id is taken and A0003 is dropped.
    Service->SetRelations("A0002", drkDuplicateOf, {"A0001", "A0003"});
    // The stored list keeps the id as it was passed, while the incoming relations below name the
    // to-do by its proper id.
    EXPECT_EQ(Service->GetRelations("A0002").ToString(),
              R"({"blocked_by":["a0003"],"relates_to":[],"duplicate_of":"A0001"})");
    EXPECT_EQ(Service->GetIncomingRelations("A0001").ToString(),
              R"({"blocked_by_others":["A0003"],"related_from_others":[],"duplicate_targets":["A0002"]})");
    Service->SetRelations("A0002", drkDuplicateOf, {});
    EXPECT_THAT(Stored("A0002").ToString(), HasSubstr(R"("duplicate_of":null)"));
}

TEST_F(TodoService, ARelationToADeletedTodoDoesNotStopTheNextChange)
{
    Add(), Add(), Add();
    Service->SetRelations("A0003", drkBlockedBy, {"A0001"});
    Service->SetRelations("A0003", drkRelatesTo, {"A0002"});
    Service->UpdateTodo("A0001", "", "", "done", "", "", "", dcsIde, false);
    // From here on A0003 points to two to-dos that no longer exist: the finished A0001 and the
    // deleted A0002.
    Service->ClearDone();
    Service->DeleteTodo("A0002");

    // The dangling ids are accepted because A0003 already holds them. An id that is unknown and
    // also new to the list, such as X9 below, is refused.
    EXPECT_EQ(ErrorOf(Service->SaveTodo("A0003", "renamed", "", "", "normal", "", "", {"A0001"}, {"A0002"}, "", {}, {},
                                        {}, {}, false)),
              "");
    EXPECT_EQ(ErrorOf(Service->SetRelations("A0003", drkBlockedBy, {"A0001", "A0003"})),
              "Self-reference not allowed for A0003");
    EXPECT_THAT(ErrorOf(Service->SetRelations("A0003", drkRelatesTo, {"a0002", "X9"})),
                StartsWith("Unknown todo id(s): X9. "))
        << "ids ignore case";
    // The new to-do becomes A0004, as the number of a deleted one is not given out again here.
    Add();
    EXPECT_EQ(ErrorOf(Service->SetRelations("A0003", drkRelatesTo, {"A0002", "A0004"})), "");
    EXPECT_EQ(Service->GetRelations("A0003").ToString(),
              R"({"blocked_by":["A0001"],"relates_to":["A0002","A0004"],"duplicate_of":null})");
}

TEST_F(TodoService, AMoveRewritesOnlyTheMovedTodo)
{
    Put("A.json", R"({"id": "A", "sort_key": "b"})");
    Put("B.json", R"({"id": "B", "sort_key": "d"})");
    const auto others = Files();
    Put("C.json", R"({"id": "C", "sort_key": "f"})");
    // Each row holds the neighbour before C, the neighbour after it, and the key expected for C.
    // After A means between "b" and "d", which gives "c". With B before it and nothing behind, the
    // key grows to "d1", and ahead of A it becomes "6", since digits sort before letters.
    const std::array<const char*, 3> moves[] = {
        {"a", "", "c"}, {"", "A", "6"}, {"B", "", "d1"}, {"", "B", "c"}, {"A", "B", "c"}};
    for (const auto& [before, after, key] : moves)
        EXPECT_EQ(TJson::Parse(Service->MoveTodo("c", before, after))["sort_key"], key);
    // The files of A and B must be the same to the byte.
    EXPECT_THAT(Files(), IsSupersetOf(others));

    // D has no sort key, so it cannot serve as a neighbour until the keys are rebalanced.
    Put("D.json", R"({"id": "D"})");
    ExpectRefused([&] {
        return TCases{{Service->MoveTodo("", "A", ""), "MoveTodo: ATodoId is empty"},
                      {Service->MoveTodo("C", "", ""), "MoveTodo: give ABeforeId, AAfterId or both"},
                      {Service->MoveTodo("C", "c", ""), "MoveTodo: cannot place C next to itself"},
                      {Service->MoveTodo("C", "X", "Y"), "Todo not found: X"},
                      {Service->MoveTodo("C", "", "D"), "MoveTodo: the todo that should follow has no sort_key"},
                      {Service->MoveTodo("C", "B", "A"),
                       "MoveTodo: anchor sort_keys not strictly ordered (before \"d\", after \"b\")"}};
    });
    EXPECT_EQ(Service->RebalanceOrder(), R"({"rebalanced":4,"project":"Shop"})");
    // The same move was refused above and works now that D has a key.
    Service->MoveTodo("C", "", "D");
    EXPECT_EQ(Order(), "C D A B");
}

TEST_F(TodoService, EditsLinks)
{
    const auto id = Add();
    const auto linkId = [](const std::string& AReply) { return TJson::Parse(AReply)["linkId"].Text(); };
    // The id L7 is ignored, since the service numbers links itself, and the path inside the
    // project is stored relative to it.
    EXPECT_EQ(linkId(Service->AddLink(id, {"L7", "file", Project.Path("gone.pas")}, "")), "L1");
    // The last argument names the link to insert before, so L2 ends up ahead of L1.
    EXPECT_EQ(linkId(Service->AddLink(id, {"", "url", "a"}, " l1 ")), "L2");
    EXPECT_EQ(linkId(Service->UpdateLink(id, {"l2", "url", "b"})), "L2");
    EXPECT_EQ(Pluck(Stored(id)["links"], "target"), "b gone.pas");
    EXPECT_EQ(Pluck(Service->GetLinks(id, true)["links"], "state"), "unchecked missing");

    // Without this second, a needless write would store the same updatedAt and the comparison of
    // files could not notice it.
    Clock.Advance(1s);
    ExpectRefused([&] {
        // This call and the next succeed without changing anything: L2 already has these values
        // and L1 is already last. Neither may touch the file.
        EXPECT_EQ(linkId(Service->UpdateLink(id, {"L2", "url", "b"})), "L2");
        EXPECT_EQ(linkId(Service->MoveLink(id, "L1", "")), "L1");
        return TCases{{Service->AddLink(id, {"", "url", "a"}, "L9"), "AddLink: Link not found: L9"},
                      {Service->UpdateLink(id, {"", "url", "a"}), "UpdateLink: Link id is required"},
                      {Service->UpdateLink(id, {"L1", "url", ""}), "UpdateLink: Link target must not be empty"},
                      {Service->RemoveLink(id, ""), "RemoveLink: Link not found: "},
                      {Service->MoveLink(id, "L1", "l1"), "MoveLink: A link cannot be moved before itself: L1"}};
    });
    Service->MoveLink(id, "L1", "L2");
    Service->RemoveLink(id, "L2");
    // L2 is free again, yet the new link becomes L3, so an old reference to L2 cannot point to a
    // different link.
    Service->AddLink(id, {"", "url", "c"}, "");
    EXPECT_EQ(Pluck(Stored(id)["links"]), "L1 L3");
}

TEST_F(TodoService, EditsAndVerifiesCriteria)
{
    const auto id = Add();
    Service->AddLink(id, {"", "log", "build.log"}, "");
    Service->AddCriterion(id, {"", "builds", true, "build"}, "");
    // The second criterion is inserted before C1, which therefore stands at index 1.
    Service->AddCriterion(id, {"", "tested", true, "test"}, "c1");
    EXPECT_EQ(TJson::Parse(Service->VerifyCriterion(id, "c1", "Passed ", "agent", "green", "l1"))["criterionId"], "C1");
    // "c01" is understood as C1. The state "failed" passed along is ignored: an update changes
    // text, kind and required, while the state and its record belong to VerifyCriterion.
    Service->UpdateCriterion(id, {"c01", "builds cleanly", false, "build", "", "failed"});
    EXPECT_EQ(Service->GetCriteria(id)["criteria"][1], TJson::Parse(R"({"id": "C1", "text": "builds cleanly",
        "required": false, "kind": "build", "state": "passed", "record":
        {"at": "2025-03-07T14:05:09", "by": "agent", "source": "mcp", "note": "green", "evidence": "L1"}})"));

    ExpectRefused([&] {
        return TCases{
            {Service->AddCriterion(id, {"", "x", true, "test", "", "passed"}, ""),
             "AddCriterion: A new criterion starts open"},
            {Service->UpdateCriterion(id, {"C9", "x"}), "UpdateCriterion: Criterion not found: C9"},
            {Service->MoveCriterion(id, "C1", "C1"), "MoveCriterion: A criterion cannot be moved before itself: C1"},
            {Service->VerifyCriterion(id, "C1", "open", "me", "why", ""),
             "VerifyCriterion: Resetting a criterion to open"},
            {Service->VerifyCriterion(id, "C2", "failed", "me", "", "L2"),
             "VerifyCriterion: Criterion evidence L2 is not a link of this todo. Links: L1"}};
    });
    // A reset is accepted without a name and a note, where the call above that gave them was
    // refused. It also removes the record.
    Service->VerifyCriterion(id, "C1", "open", "", "", "");
    Service->MoveCriterion(id, "C2", "");
    EXPECT_EQ(Pluck(Stored(id)["criteria"]), "C1 C2");
    EXPECT_FALSE(Stored(id)["criteria"][0].Has("record"));
    Service->RemoveCriterion(id, "C2");
    EXPECT_EQ(Service->GetCriteria(id)["summary"]["total"], 1);
}

TEST_F(TodoService, ATodoMovesThroughTheAcceptanceRules)
{
    Service->SetWorkflow(WorkflowTemplateText("acceptance"));
    const auto id = Add();
    Service->AddCriterion(id, {"", "builds", true, "build"}, "");
    // Notes of nothing but blanks and line ends count as empty.
    Service->SetNotes(id, " \r\n");
    const auto brokenRules = [](const std::string& AReply) {
        return Pluck(TJson::Parse(AReply)["violations"], "rule");
    };

    // AOverride is set, but the reply says that this refusal cannot be overridden, so the status
    // stays open.
    EXPECT_EQ(
        SetStatus(id, "in_progress", dcsMcp, true),
        R"({"error":"UpdateTodo: status change open -> in_progress rejected by the project rules: a todo leaves open only with notes, and its notes are empty",)"
        R"("violations":[{"rule":"notes","reason":"a todo leaves open only with notes, and its notes are empty","subject":"in_progress"}],)"
        R"("from":"open","to":"in_progress","overridable":false})");
    Service->SetNotes(id, "plan");
    EXPECT_EQ(ErrorOf(SetStatus(id, "in_progress", dcsMcp)), "");
    // The source defaults to dcsIde here. The criterion C1, not yet passed, is what stands in the
    // way.
    const auto rejection = ParseRuleRejection(SetStatus(id, "testing"));
    ASSERT_TRUE(rejection);
    EXPECT_TRUE(rejection->Overridable);
    EXPECT_EQ(rejection->Violations.at(0).Subject, "C1");

    // The same change goes through with the override, which leaves a record of the broken rules in
    // status_override.
    EXPECT_FALSE(ParseRuleRejection(SetStatus(id, "testing", dcsIde, true)));
    EXPECT_EQ(MemberNames(Stored(id)["status_override"]), "at by source from to violations");
    Service->VerifyCriterion(id, "C1", "passed", "agent", "", "");
    // The criterion has passed by now, so the one rule left is that this step belongs to the IDE.
    EXPECT_EQ(brokenRules(SetStatus(id, "done", dcsMcp)), "ide_only");
    EXPECT_EQ(ErrorOf(SetStatus(id, "done")), "");
    // A change that keeps the rules clears the record of the earlier override.
    EXPECT_FALSE(Stored(id).Has("status_override"));

    // Creating a to-do counts as a change from "new". This file allows "tbd" as the target, so a
    // to-do created as open is refused.
    Service->SetWorkflow(R"({"version": 1, "transitions": {"new": ["tbd"]}})");
    ExpectRefused([&] {
        return TCases{
            {Service->AddTodo("", "", "", "", "", {}, dcsIde), "AddTodo: status change new -> open rejected"}};
    });
}

TEST_F(TodoService, AFaultyRulesFileIsReportedButNeitherEnforcedNorRepaired)
{
    EXPECT_EQ(MemberNames(TJson::Parse(Service->SetWorkflow(R"({"version":1,"x":2})"))),
              "file exists active stamp template rules templates project projectDir");
    // The member x is written out with the rest. The file gets a byte order mark, CRLF line ends
    // and an indent of two blanks.
    EXPECT_EQ(Files()["_workflow.json"], "\xEF\xBB\xBF{\r\n  \"version\": 1,\r\n  \"x\": 2\r\n}");
    ExpectRefused([&] {
        return TCases{{Service->SetWorkflow("[]"), "SetWorkflow: the file must hold one JSON object"}};
    });

    Put("_workflow.json", "{oops");
    // Add has to work despite the broken file, and the status change reports the problem as
    // workflow_error.
    EXPECT_THAT(TJson::Parse(SetStatus(Add(), "done"))["workflow_error"].Text(),
                StartsWith("_workflow.json: invalid JSON: "));
    EXPECT_EQ(Service->GetWorkflow()["text"], "{oops");
    // Blank text takes the rules away, and the reply then lacks stamp, template and rules.
    EXPECT_EQ(MemberNames(TJson::Parse(Service->SetWorkflow(" "))), "file exists active templates project projectDir");
}

TEST_F(TodoService, SaveMergesWithWhatAnAgentDidMeanwhile)
{
    const auto id = Add(), other = Add();
    Service->SetWorkflow(R"({"version": 1, "conditions": {"done": {"criteria": ["*"]}}})");
    Service->AddCriterion(id, {"", "reviewed", true, "review"}, "");
    // This is the state that an editor would have loaded. The agent's link is added after it.
    const auto loaded = CriterionList.Read(Stored(id));
    Service->AddLink(id, {"", "url", "the agent's"}, "");
    const auto save = [&](const std::string& AStatus, const TStringArray& ABlockers, const TDravLinks& ALinks,
                          const TDravCriteria& ACriteria) {
        // The empty list behind ALinks says that no links were there at loading. The agent's link
        // is thus recognised as new and not taken for one that the user removed.
        return Service->SaveTodo(id, "title", "", AStatus, "High", "", "", ABlockers, {}, "", ALinks, {}, ACriteria,
                                 loaded, false);
    };
    auto passed = loaded;
    passed[0].State = "passed";
    passed[0].HasProof = true;
    // L1 is the agent's link, so the evidence holds only if the save merges it in.
    passed[0].Proof.Evidence = "L1";

    ExpectRefused([&] {
        // Mistakes in different parts are reported together, one line each, with the part named in
        // front.
        EXPECT_THAT(SplitLines(ErrorOf(save("x", {"X9"}, {{"", "url", ""}}, passed))),
                    ElementsAre(StartsWith("fields: Invalid status: x."),
                                StartsWith("blocked_by: Unknown todo id(s): X9."),
                                "links: Link 1: Link target must not be empty"));
        return TCases{{save("done", {}, {}, loaded), "SaveTodo: status change open -> done rejected"}};
    });

    // The criterion passes in the same save that sets the status to done, so the rule has to be
    // checked against the new criteria.
    EXPECT_EQ(ErrorOf(save("done", {other}, {{"", "url", "mine"}}, passed)), "");
    const auto todo = Stored(id);
    // The user's link comes first but is numbered L2, because the agent's link already has L1.
    EXPECT_EQ(Pluck(todo["links"]), "L2 L1");
    // The proof named nobody, so the current user is entered.
    EXPECT_EQ(todo["criteria"][0]["record"]["by"], UserName());
    EXPECT_THAT(
        MemberNames(todo),
        EndsWith(
            "owner status completedAt blocked_by relates_to duplicate_of links link_seq criteria criteria_seq status_set updatedAt"));
}

TEST_F(TodoService, CallbacksMayFailCallTheServiceAndUnregisterEachOther)
{
    std::string seen;
    // The second callback holds this by reference, because the handle it must remove is known only
    // after the third has been registered.
    TTodosChangedHandle last = 0;
    EXPECT_EQ(Service->RegisterCallback(nullptr), 0);
    // The exception must end up in the log and not keep the callbacks after it from running.
    Service->RegisterCallback([] { throw EConvertError("boom"); });
    Service->RegisterCallback([&] {
        // Reading the list from inside a notification must work, and it already shows the new
        // to-do.
        seen = Order();
        Service->UnregisterCallback(last);
    });
    last = Service->RegisterCallback([] { ADD_FAILURE() << "called after it was unregistered"; });

    Add();
    EXPECT_EQ(seen, "A0001");
    EXPECT_EQ(Events, 1);
    EXPECT_THAT(Log, ElementsAre("NotifyChanged: subscriber raised EConvertError: boom"));
}

// Records the calls in order, and writes "wrong thread" in place of a call that does not come in
// on the main thread.
struct TRecordingWindows : IDravWindows
{
    TStringArray Calls;

    void Record(std::string ACall) { Calls.push_back(MainThread::IsCurrent() ? std::move(ACall) : "wrong thread"); }
    TStringArray GetSelectedTodoIds() override { return Calls; }
    void Show() override { Record("show"); }
    void ShowAndSelect(const std::string& AId) override { Record("select " + AId); }
    void ShowTodoEditDialog(const std::string& ADir, const std::string& AId) override { Record(ADir + ' ' + AId); }
};

TEST_F(TodoService, WindowOperationsRunOnTheMainThread)
{
    TRecordingWindows windows;
    Service->SetWindows(&windows);
    std::atomic<bool> done = false;
    // The calls come from a second thread while the main one waits below. The thread is declared
    // last, so it is joined before done and windows are destroyed.
    const std::jthread caller([&] {
        Service->ShowDockForm();
        Service->ShowEditor("");
        Service->ShowEditor("A1");
        Service->ShowAndSelect("A2");
        // There are four calls but three entries, since ShowEditor with an empty id opens nothing.
        EXPECT_THAT(Service->GetSelectedIds(), ElementsAre("show", Project.Path(".todo A1"), "select A2"));
        done = true;
    });
    EXPECT_TRUE(Testing::WaitUntil([&] { return done.load(); }));
}

} // namespace
} // namespace Kelm::Drav
