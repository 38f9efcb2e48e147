/*
 * Pins down how acceptance criteria are checked, summed up and merged, how status rules are read
 * and applied, and how worded reasons are taken apart again. Tables that pair an input with its
 * exact message drive the longer tests, so a change of wording has to be made here as well. The
 * Criterion helper supplies a valid entry from which a test departs only in the points that it is
 * about. Documents are given as text in memory, without a to-do folder.
 */
#include "todo/model/Kelm.Drav.Criteria.h"
#include "todo/model/Kelm.Drav.Reasons.h"
#include "todo/model/Kelm.Drav.Workflow.h"

#include <gmock/gmock.h>

namespace Kelm::Drav {
namespace {

using namespace testing;
using TCodec = TDravCriteriaCodec;

// Its time, name and source differ from those that the merge test passes in, so a record kept from
// storage can be told from a new one.
const TDravCriterionProof Proof{"2025-03-07T14:05:09", "agent", "mcp"};

TDravCriterion Criterion(const char* AId, const char* AKind = "test", const std::string& AState = "open")
{
    // A state other than "open" brings Proof along, because a judged criterion needs a record and
    // an open one must not have any.
    return {AId, "holds", true, AKind, "", AState, AState != "open", AState != "open" ? Proof : TDravCriterionProof{}};
}

TEST(Criteria, ValidateNamesTheFirstBrokenRule)
{
    const auto passed = [](TDravCriterionProof AProof) {
        return TDravCriterion{"", "x", true, "test", "", "passed", true, AProof};
    };
    // Members left out of the braces take their defaults, so a row can end at the member it
    // breaks. Where two rules are broken the earlier one is named: the first row has no text
    // either, yet its id is reported, while "c07 " is accepted as an id and the blank text is
    // named instead.
    const std::pair<TDravCriterion, const char*> cases[] = {
        {{"C0"}, "Invalid criterion id: C0. Criterion ids have the form C<number>"},
        {{"c07 ", " "}, "Criterion text must not be empty"},
        {{"", "x", true, "Tests"},
         "Invalid criterion kind: tests. Valid values: build, test, debug, review, user, custom"},
        {{"", "x", true, "custom"}, "Criterion kind custom needs a kind name"},
        {{"", "x", true, "test", "n"}, "A kind name is only allowed with criterion kind custom (got kind test)"},
        {{"", "x", true, "test", "", "ok"},
         "Invalid criterion state: ok. Valid values: open, passed, failed, not_applicable"},
        {{"", "x", true, "test", "", "", true},
         "An open criterion has no record; resetting it to open removes the record"},
        {{"", "x", true, "test", "", "failed"}, "Criterion state failed needs a record (who and when)"},
        {{"", "x\ry", true, "test"}, "Criterion field \"text\" must not contain line breaks"},
        {passed({"today", "me", "ide"}),
         "Criterion record \"at\" must be a date and time in ISO 8601 (yyyy-mm-ddThh:nn:ss), got: today"},
        {passed({Proof.At, " ", "ide"}), "Criterion record \"by\" must not be empty"},
        {passed({Proof.At, "me", "CI"}), "Invalid criterion record source: ci. Valid values: ide, mcp"},
        {passed({Proof.At, "me", "ide", "", "l9"}), "Criterion evidence L9 is not a link of this todo. Links: none"}};
    // Normalize runs first, so the messages quote its result: "Tests" appears as tests, "CI" as ci
    // and "l9" as L9.
    for (const auto& [criterion, problem] : cases)
        EXPECT_EQ(TCodec::Validate(TCodec::Normalize(criterion), {}), problem);

    // Evidence is looked up among the links only when it has the form of a link id. This text also
    // begins with L but passes as free wording.
    EXPECT_EQ(TCodec::Validate(passed({Proof.At, "me", "ide", "", "Log of 3 May"}), {}), std::nullopt);
    // These ids are not normalized beforehand: the comparison itself ignores case, and the message
    // quotes the second spelling.
    EXPECT_EQ(TCodec::ValidateList({Criterion("C1"), Criterion("c1")}, {}), "Duplicate criterion id: c1");
}

TEST(Criteria, SummaryCountsTheRequiredOnes)
{
    // The 3 is no object and is skipped, which leaves five. The debug entry is not required, so
    // its failure is not counted. Of the other four, build is passed and user is not applicable,
    // which makes two met; review and test have no state and count as open. A record that is no
    // object does not spoil its entry.
    const auto summary = TCodec::Summary(CriterionList.Read(TJson::Parse(R"({"criteria": [
        {"kind": "review", "record": "no object"}, {"kind": "build", "state": "passed"}, {"kind": "test"}, 3,
        {"kind": "user", "state": "Not_Applicable"}, {"kind": "debug", "state": "failed", "required": false}]})")));
    EXPECT_EQ(TCodec::SummaryToJson(summary).ToString(),
              R"({"total":5,"required":4,"met":2,"failed":0,"open":2,"pendingKinds":["test","review"]})");
    EXPECT_EQ(TCodec::SummaryText(summary), "2/4");
    // The leading blank and the capitals must not prevent a match.
    EXPECT_TRUE(TCodec::MatchesQuery(summary, " Done", true, "TEST"));
    EXPECT_FALSE(TCodec::MatchesQuery(summary, "open", true, ""));
    EXPECT_FALSE(TCodec::MatchesQuery(summary, "done", false, "build"));
}

TEST(Criteria, MergeTakesDefinitionAndRecordFromWhoeverChangedEach)
{
    const TDravCriteria loaded{Criterion("C1"), Criterion("C2"), Criterion("C3")};
    auto todo = TJson::Object();
    CriterionList.Write(todo, {Criterion("C1", "test", "passed"), Criterion("C2", "build"), Criterion("C4")});
    auto input = loaded;
    input[0].Text = "reworded";
    input[1] = Criterion("c2", "test", "failed");
    // The helper's Proof comes along with the failed state, but only this note survives; time,
    // name and source are set anew by the merge.
    input[1].Proof.Note = "red";
    input.push_back(Criterion(""));
    const auto merge = [&](const char* AUser) {
        return TCodec::MergeEdited(todo, loaded, input, {}, "2026-01-02T03:04:05", AUser);
    };

    // C1 takes its text from the user and its record from the store, C2 its kind from the store
    // and its state from the user. C3 was not edited and stays deleted. The new entry becomes C5,
    // since C4 is taken, and C4, which the editor never saw, goes to the end.
    EXPECT_EQ(TJson::ArrayOf(merge("ann").Entries, TCodec::CriterionToJson), TJson::Parse(R"([
        {"id": "C1", "text": "reworded", "required": true, "kind": "test", "state": "passed",
         "record": {"at": "2025-03-07T14:05:09", "by": "agent", "source": "mcp"}},
        {"id": "C2", "text": "holds", "required": true, "kind": "build", "state": "failed",
         "record": {"at": "2026-01-02T03:04:05", "by": "ann", "source": "ide", "note": "red"}},
        {"id": "C5", "text": "holds", "required": true, "kind": "test", "state": "open"},
        {"id": "C4", "text": "holds", "required": true, "kind": "test", "state": "open"}])"));
    // The user changed the state of C2, and that new record needs a name.
    EXPECT_EQ(merge("").Problem, "Criterion 2: the Windows user name for its record could not be determined");
    // Once C3 is edited, its deletion can no longer be followed silently and becomes a problem.
    input[2].Required = false;
    EXPECT_EQ(merge("ann").Problem, "Criterion 3: criterion not found: C3");
    // Compared with loaded and not with the store, so an untouched editor changes nothing and
    // needs no user name.
    EXPECT_TRUE(TCodec::MergeEdited(todo, loaded, loaded, {}, "", "").Unchanged);
}

TEST(Rules, AFaultyDocumentIsExplainedAndRestrictsNothing)
{
    // The ide_only rule put in front is valid and would by itself forbid setting done through the
    // MCP. The check at the end of the loop thus shows that one faulty member disables the sound
    // ones too.
    const auto withVersion = [](const std::string& AMembers) {
        return R"({"version": 1, "ide_only": ["done"], )" + AMembers + "}";
    };
    // The expected texts are beginnings, which lets the parser's own words follow "invalid JSON:
    // ". Status keys are normalized before they are compared, so "Open" and "open" collide. The
    // word new is accepted as a key of transitions, but not in ide_only or conditions.
    const std::pair<std::string, const char*> cases[] = {
        {" \n", "the file is empty"},
        {"{", "invalid JSON: "},
        {"[]", "the file must hold one JSON object"},
        {"{}", "version: missing (expected 1)"},
        {R"({"version": "1"})", "version: \"1\" is not supported (expected 1)"},
        {R"({"version": 1, "ide_only": ["new"]})",
         "ide_only[0]: unknown status \"new\" (valid: open, tbd, in_progress,"},
        {withVersion(R"("template": 3)"), "template: must be a text"},
        {withVersion(R"("transitions": null)"),
         "transitions: must be an object of status: [allowed target status, ...]"},
        {withVersion(R"("transitions": {"Open": [], "open": []})"), "transitions.open: given more than once"},
        {withVersion(R"("transitions": {"new": "open"})"), "transitions.new: must be a list of status values"},
        {withVersion(R"("transitions": {"x": []})"),
         "transitions.x: unknown status (valid: open, tbd, in_progress, testing, done, cancelled, deferred, ext, and new for a new todo)"},
        {withVersion(R"("conditions": {"new": {}})"), "conditions.new: unknown status"},
        {withVersion(R"("conditions": {"done": []})"),
         "conditions.done: must be an object such as {\"criteria\": [\"build\"]}"},
        {withVersion(R"("conditions": {"done": {"criteria": ["tests"]}})"),
         "conditions.done.criteria[0]: unknown kind \"tests\" (valid: build, test, debug, review, user, custom, or * for all kinds)"},
        {withVersion(R"("transitions": {"open": []}, "leave_open_requires_notes": 1)"),
         "leave_open_requires_notes: must be true or false"}};
    for (const auto& [text, problem] : cases) {
        TDravWorkflow rules;
        EXPECT_THAT(rules.LoadFromText(text), Optional(StartsWith(problem)));
        EXPECT_FALSE(rules.Active());
        EXPECT_THAT(rules.CheckTransition("open", "done", {}, false, dcsMcp), IsEmpty()) << text;
    }
}

TEST(Rules, TheAcceptanceTemplateJudgesChangesAndStates)
{
    TDravWorkflow rules;
    // The template's name is found despite the blank and the capital. ASSERT is used because
    // without rules the checks below would have nothing to judge.
    ASSERT_EQ(rules.LoadFromText(WorkflowTemplateText(" Acceptance")), std::nullopt);
    auto optional = Criterion("C3", "build");
    optional.Required = false;
    // Only C1 stands in the way of done: C2 is not applicable, which counts as met, and C3 is open
    // but not required.
    const TDravCriteria criteria{Criterion("C1"), Criterion("C2", "build", "not_applicable"), optional};

    // All violations are reported, not just the first, in the order transition, source, notes,
    // criteria.
    EXPECT_EQ(
        JoinViolationReasons(rules.CheckTransition("Open ", "done", criteria, false, dcsMcp), "\n"),
        "open -> done is not an allowed status change (allowed from open: in_progress, tbd, deferred, cancelled)\n"
        "status done is set only in the IDE, not through the MCP\n"
        "a todo leaves open only with notes, and its notes are empty\n"
        "done needs criterion C1 holds (test), which is open");
    // Missing notes matter only when a to-do leaves open, which this one has already done.
    EXPECT_THAT(rules.CheckTransition("in_progress", "testing", criteria, false, dcsMcp), IsEmpty());
    // The same status in another spelling is no change, so even the ban on done through the MCP
    // does not apply.
    EXPECT_THAT(rules.CheckTransition("done", "DONE", criteria, false, dcsMcp), IsEmpty());

    // The stamp says in_progress while the status is done, which shows a change made past the
    // service. The time is repeated as it stands, whether or not it is a date.
    EXPECT_EQ(
        JoinViolationReasons(rules.CheckState("done", TDravStatusStamp{"in_progress", "noon", "mcp"}, {}, false), "\n"),
        "the status was changed from in_progress to done outside the todo service (last set at noon through mcp)\n"
        "in_progress -> done is not an allowed status change (allowed from in_progress: testing, tbd, open, deferred, cancelled)\n"
        "the todo left open without notes");
    // Without a status and a stamp there is nothing to judge.
    EXPECT_THAT(rules.CheckState("", std::nullopt, criteria, false), IsEmpty());
}

TEST(Reasons, GiveBackTheValuesTheyWereWordedWith)
{
    // The values come back in the order in which the wording takes them. The transition names its
    // old status twice but returns it once, and a path may contain a blank.
    const std::tuple<const TDravReasonWording*, std::string, TStringArray> cases[] = {
        {&Reasons::Transition,
         "open -> done is not an allowed status change (allowed from open: tbd, deferred)",
         {"open", "done", "tbd, deferred"}},
        {&Reasons::Criterion,
         "done needs criterion C1 holds (test), which is open",
         {"done", "C1 holds (test)", "open"}},
        {&Reasons::Bypass,
         "the status was changed from a to b outside the todo service (last set at noon through mcp)",
         {"a", "b", "noon", "mcp"}},
        {&Reasons::LeftWithoutNotes, "the todo left open without notes", {"open"}},
        {&Reasons::BeyondEnd, "line 9 beyond end of /a b.pas (3 lines)", {"9", "/a b.pas", "3"}},
        {&Reasons::NoFileGiven, "no file given", {}},
    };
    for (const auto& [wording, reason, values] : cases) {
        const auto parts = ReadReason(reason);
        // Stops the test here, since the next lines dereference parts.
        ASSERT_TRUE(parts) << reason;
        EXPECT_EQ(parts->Wording, wording) << reason;
        EXPECT_EQ(parts->Values, values) << reason;
    }
    // The first text has the right form, but its old status is a in one place and c in the other,
    // so it cannot come from the wording. The second breaks off early.
    for (const auto* other :
         {"a -> b is not an allowed status change (allowed from c: d)", "the todo left open", "someone's own words"})
        EXPECT_FALSE(ReadReason(other)) << other;
}

} // namespace
} // namespace Kelm::Drav
