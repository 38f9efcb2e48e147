/*
 * Checks, without a window, which columns and cards BuildColumns makes of the files in a scratch
 * folder, and how the settings file is read and saved. The tests write files first and then ask
 * for columns, which reads the folder anew. The settings from that reading stay in Data, where a
 * test can save them or ask for the move targets.
 */
#include "platform/os/WriteSeam.h"
#include "platform/runtime/Json.h"
#include "tests/support/TestSupport.h"
#include "todo/kanban/Kelm.DravKanban.Columns.h"

#include <gmock/gmock.h>

namespace Kelm::Drav {
namespace {

using testing::ElementsAre;

class KanbanColumns : public testing::Test
{
protected:
    // Reloads at each call, so files written since the last one count, the settings included.
    std::vector<TBoardColumn> Columns()
    {
        Data.Reload();
        return BuildColumns(Data);
    }

    TStringArray Headings()
    {
        TStringArray headings;
        std::ranges::transform(Columns(), std::back_inserter(headings), &TBoardColumn::HeaderText);
        return headings;
    }

    Testing::TScratchFolder Folder;
    // Has to follow Folder, whose path it takes when it is initialised.
    TKanbanData Data{.TodoDir = Folder.Path()};
};

TEST_F(KanbanColumns, EveryStatusHasAColumnAlsoAnUnknownOne)
{
    Folder.Write("A1.json", "{}");
    Folder.Write("A2.json", R"({"status":"review"})");
    Folder.Write("A3.json", R"({"status":""})");
    Folder.Write("A4.json", R"({"status":"DONE"})");
    Folder.Write("A5.json", "[]");
    Folder.Write("A1~.json", "{}");
    // A1 has no status and counts as open, while the empty one of A3 gets a column of its own.
    // "DONE" is recognised and hidden with done. A5 is not an object and "A1~" not a to-do, so
    // neither shows up.
    EXPECT_THAT(Headings(), ElementsAre("Backlog  (1)", "TBD  (0)", "In Progress  (0 / 3)", "Testing  (0)",
                                        "Deferred  (0)", "External  (0)", "review  (1)", "(no status)  (1)"));
    EXPECT_EQ(Columns()[0].Cards[0].Title, "[A1] (untitled)");
}

TEST_F(KanbanColumns, OtherAxesHaveOnlyTheValuesInUse)
{
    Folder.Write("_kanban.json", R"({"group_by":"Category"})");
    int number = 0;
    for (const std::string category : {"zeta", "FEATURE", "feature", "Alpha", ""})
        Folder.Write("A" + std::to_string(++number) + ".json", R"({"category":")" + category + "\"}");
    Folder.Write("B1.json", R"({"category":"old","status":"cancelled"})");

    // Both spellings of feature share a column under the one met first. The configured value comes
    // first, then the others by alphabet, then the cards without one. "old" is missing because its
    // only card is cancelled.
    EXPECT_THAT(Headings(), ElementsAre("FEATURE  (2)", "Alpha  (1)", "zeta  (1)", "(no category)  (1)"));
    EXPECT_EQ(Columns()[0].HeaderColor, HtmlColor(0x1976D2));
    EXPECT_EQ(MoveTargets(Data).size(), 8u) << "five configured ones, and three more in use or filtered out";
}

TEST_F(KanbanColumns, CardsShowBlockersAndCriteriaAndAreKnownByTheirFile)
{
    Folder.Write("A1.json", R"({"sort_key":"c","blocked_by":["A2"],"priority":"High"})");
    Folder.Write("A2.json", R"({"id":"A1","sort_key":"b","blocked_by":["A3"],"links":[{},"x"],
                                "criteria":[{"id":"C1","text":"t","kind":"test","state":"failed"}]})");
    Folder.Write("A3.json", R"({"status":"done"})");
    const auto cards = Columns()[0].Cards;

    // The file name is the key, although A2.json claims the id A1. It comes first because its sort
    // key "b" precedes "c".
    EXPECT_EQ(cards[0].Key, "A2");
    EXPECT_EQ(cards[0].Mark, HtmlColor(0x4CAF50));
    std::string body;
    for (const auto& line : cards[0].Lines)
        for (const auto& piece : line)
            body += piece.Text;
    EXPECT_EQ(body, "Status: openLinks: 1Criteria: 0/1 1 failed");
    // A1 waits for A2, which is still open, and is marked red. A2 waits only for A3, which is
    // done, so it is not.
    EXPECT_EQ(cards[1].Mark, clRed);
    EXPECT_EQ(cards[1].Stroke, clRed);
}

TEST_F(KanbanColumns, TheFirstSchemaIsCompletedAndSavedAsTheCurrentOne)
{
    Folder.Write("_kanban.json", R"({"show_done":true,"hidden_statuses":["ext",1,""],
        "columns":[{"status":"done","wip_limit":"2"},3,{"status":"open","title":"Later","wip_limit":1.5,"color":"red"}]})");
    // Each missing status follows its predecessor in the default order. The limit "2" is accepted
    // as text, 1.5 gives none, and cancelled is in the settings but not shown.
    const TStringArray expected{"done  (0 / 2)", "Deferred  (0)",        "External  (0)", "Later  (0)",
                                "TBD  (0)",      "In Progress  (0 / 3)", "Testing  (0)"};
    EXPECT_EQ(Headings(), expected);
    // "red" is not of the form "#" and six digits, so the heading gets no colour.
    EXPECT_EQ(Columns()[3].HeaderColor, clNone);

    SaveKanbanSettings(Folder.Path(), Data.Settings);
    EXPECT_EQ(TJson::Parse(Folder.Read("_kanban.json").substr(3))["views"]["status"]["hidden_values"],
              TJson::Array({"ext"}));
    EXPECT_EQ(Headings(), expected);
}

TEST_F(KanbanColumns, SettingsSurviveAFailedSaveAndUnreadableOnesAreLeftAlone)
{
    Folder.Write("_kanban.json", "{}");
    {
        // The fault ends with this block, so the writes further down work normally again.
        const TWriteFault fault(2);
        EXPECT_ANY_THROW(SaveKanbanSettings(Folder.Path(), DefaultKanbanSettings()));
    }
    EXPECT_EQ(Folder.Read("_kanban.json"), "{}");

    Folder.Write("_kanban.json", "<<<<<<< HEAD");
    EXPECT_THAT(LoadKanbanSettings(Folder.Path()).Problem, testing::HasSubstr("cannot be read"));
    EXPECT_ANY_THROW(SaveKanbanSettings(Folder.Path(), DefaultKanbanSettings()));
    EXPECT_EQ(Folder.Read("_kanban.json"), "<<<<<<< HEAD");
}

} // namespace
} // namespace Kelm::Drav
