/*
 * Checks what QueryTodos selects, how it sorts, and how it explains its choice. The constructor
 * writes five small to-dos, A to E, straight to the disk, and nearly every expected text follows
 * from their fields. A test describes its question as a TDravQuery, Ask spreads that over the
 * positional arguments, and the reply is compared as JSON or as a list of ids. A fixed clock makes
 * the filters by age repeatable. Changing a field of one of the five files can therefore alter the
 * result of several tests.
 */
#include "platform/runtime/DateTime.h"
#include "todo/service/Kelm.Drav.Query.h"
#include "todo/tests/ServiceFixture.h"

namespace Kelm::Drav {
namespace {

using namespace testing;

class TodoQueries : public TServiceFixture
{
protected:
    TodoQueries()
    {
        // The sort keys give the order A E C D B. A has createdAt but no updatedAt, and its two
        // links differ in type, so a link filter has to match type and target on the same link.
        Put("A.json", R"({"status": "open", "priority": "low", "sort_key": "1", "title": "Größe", "category": "UI",
            "createdAt": "2025-03-06T00:00:00", "links": [{"type": "file", "target": "src\\Main.pas"}, {"type": "url", "target": "x"}]})");
        // B is ready although it names a blocker, because E is cancelled. Its status tbd differs
        // from the open in status_set, which the test of the rules needs.
        Put("B.json", R"({"status": "tbd", "priority": "High", "sort_key": "5", "blocked_by": ["E"], "owner": "Ann",
            "updatedAt": "2025-03-07T00:00:00", "status_set": {"status": "open"}})");
        // C waits for D, which waits for A, and for X9, which does not exist.
        Put("C.json",
            R"({"status": "open", "sort_key": "3", "blocked_by": ["D", "X9"], "updatedAt": "2025-02-28T14:05:08"})");
        Put("D.json", R"({"status": "Testing", "priority": "normal", "sort_key": "4", "blocked_by": ["a"],
            "criteria": [{"kind": "test"}, {"kind": "build", "state": "failed"}]})");
        // E is one second younger than C. Seven days before the clock's time is exactly
        // 2025-02-28T14:05:09, so recently_changed still includes E and leaves C out.
        Put("E.json",
            R"({"status": "cancelled", "priority": "critical", "sort_key": "2", "updatedAt": "2025-02-28T14:05:09"})");
        Put("E.md", "about the GRÖßE");
    }

    TJson Ask(const TDravQuery& AQuery)
    {
        return Service->QueryTodos(AQuery.Statuses, AQuery.Readiness, AQuery.Priorities, AQuery.Category, AQuery.Owner,
                                   AQuery.Text, AQuery.LinkType, AQuery.LinkTarget, AQuery.PendingKind, AQuery.View,
                                   AQuery.Sort, AQuery.ChangedWithinDays, AQuery.Limit, AQuery.Full);
    }

    TFakeClock Clock{FromLocal({2025, 3, 7, 14, 5, 9})};
};

TEST_F(TodoQueries, FilterAndSort)
{
    // Blanks and case in the arguments do not matter, and "SRC/main" also finds src\Main.pas. The
    // text "größe" finds A by its title and E by its notes. D has no date, so it sorts last by
    // "updated" and is missing even from the widest ChangedWithinDays, whose int maximum must not
    // overflow.
    const std::pair<TDravQuery, const char*> cases[] = {
        {{}, "A E C D B"},
        {{.Sort = "id", .Limit = 2}, "A B"},
        {{.Sort = " Priority"}, "E B D A C"},
        {{.Sort = "updated"}, "B A E C D"},
        {{.Statuses = {" OPEN", "testing"}}, "A C D"},
        {{.Statuses = {"open"}, .Readiness = {"blocked", "closed"}}, "C"},
        {{.Priorities = {"high"}}, "B"},
        {{.Category = " ui"}, "A"},
        {{.Owner = "ann"}, "B"},
        {{.Text = "größe"}, "A E"},
        {{.LinkType = "File", .LinkTarget = "SRC/main"}, "A"},
        {{.LinkType = "url", .LinkTarget = "main"}, ""},
        {{.PendingKind = "test"}, "D"},
        {{.ChangedWithinDays = 1}, "B"},
        {{.ChangedWithinDays = std::numeric_limits<int>::max()}, "A E C B"},
        {{.View = "ready"}, "B A"},
        {{.View = "blocked"}, "C"},
        {{.View = "needs_review"}, "D"},
        {{.View = "recently_changed"}, "B A E"},
        {{.View = "unverified"}, "D"}};
    // The pointer difference is the index of the row, which tells the failing case apart.
    for (const auto& row : cases)
        EXPECT_EQ(Pluck(Ask(row.first)["items"]), row.second) << "row " << &row - cases;
}

TEST_F(TodoQueries, ItemsExplainTheirReadiness)
{
    const auto items = Ask({.Sort = "id"})["items"];
    // The root causes follow the chain to its end: D is itself blocked by "a", so "a" stands in
    // its place, while the unknown X9 is its own root.
    EXPECT_EQ(items[2], TJson::Parse(R"({"id": "C", "title": "", "status": "open", "priority": "", "category": "",
        "readiness": "blocked", "openBlockers": ["D", "X9"], "unknownBlockers": ["X9"], "rootCauses": ["a", "X9"]})"));
    EXPECT_THAT(items[3].ToString(), HasSubstr(R"("criteria":"0/2","criteriaFailed":1,"readiness":"inactive")"));

    // A and D now block each other, which adds blockerCycle. With Full, the stored members come
    // first and the computed ones after them.
    Put("A.json", R"({"status": "open", "blocked_by": ["D"]})");
    EXPECT_EQ(MemberNames(Ask({.View = "needs_review", .Full = true})["items"][0]),
              "id status priority sort_key blocked_by criteria criteriaSummary readiness openBlockers blockerCycle");
}

TEST_F(TodoQueries, NextGivesFiveWithTheirReasons)
{
    // Five new to-dos join the ready A and B, which makes the total 7, yet the view returns 5
    // without being given a limit.
    for (int i = 0; i < 5; ++i)
        Add();
    const auto reply = Ask({.View = "Next"});
    EXPECT_THAT(reply.ToString(),
                HasSubstr(R"(],"total":7,"returned":5,"view":"next","sort":"priority","project":"Shop")"));
    EXPECT_EQ(reply["items"][0]["reason"], "ready, no open blockers, priority High, position 1 of 7");
}

TEST_F(TodoQueries, UnverifiedAlsoListsWhatBreaksTheRules)
{
    Put("_workflow.json", R"({"version": 1, "leave_open_requires_notes": true})");
    const auto items = Ask({.View = "unverified"})["items"];
    EXPECT_EQ(Pluck(items), "D B");
    // B has left open without notes and without a matching status_set, so it breaks two rules.
    EXPECT_EQ(Pluck(items[1]["violations"], "rule"), "bypass notes");

    Put("_workflow.json", "");
    EXPECT_EQ(Ask({.View = "unverified"})["workflow_error"], "_workflow.json: the file is empty");
    // A plain query does not mention the faulty rules file.
    EXPECT_FALSE(Ask({}).Has("workflow_error"));
}

TEST_F(TodoQueries, AllBadArgumentsAreReportedTogether)
{
    // The values are positional, in the field order of TDravQuery. An empty entry in the readiness
    // list counts as a bad value, not as a missing filter.
    EXPECT_THAT(
        SplitTrimmed(
            Ask({{"open", "bogus"}, {""}, {"x"}, "", "", "", "Wiki", "", "y", "all", "z", -1, -1})["error"].Text(),
            ";"),
        ElementsAre(StartsWith("Invalid status: bogus. "),
                    "Invalid readiness: . Valid values: ready, blocked, inactive, closed",
                    StartsWith("Invalid priority: x. "), StartsWith("Invalid view: all. "),
                    StartsWith("Invalid sort: z. "), StartsWith("Invalid link type: Wiki. "),
                    StartsWith("Invalid pending kind: y. "), "changedWithinDays must not be negative",
                    "limit must not be negative"));
}

} // namespace
} // namespace Kelm::Drav
