/*
 * Tests two independent parts: the sort keys that order a list and the graph that tells whether a
 * to-do can be worked on. TLexoRank makes text keys that fall between two neighbours, so a move
 * needs one new key and no renumbering. TDravReadinessGraph is filled with AddTodo and then asked
 * through Evaluate and BlockMarkOf, and may be changed between questions. The random tests use
 * fixed seeds, so a failure can be repeated.
 */
#include "todo/model/Kelm.Drav.LexoRank.h"
#include "todo/model/Kelm.Drav.Readiness.h"

#include <gmock/gmock.h>

#include <random>
#include <set>

namespace Kelm::Drav {
namespace {

using namespace testing;

TEST(LexoRank, ChoosesTheKeysThatStoredListsExpect)
{
    // An empty key means an open end. Between a and c the middle b is free; a and b are adjacent,
    // so the key grows to ai. At the end of the list h gets a 1 appended, abcd counts up to abce,
    // abzz carries over to ac, and zzzz, which cannot count up, becomes zzzz1.
    const std::array<const char*, 3> cases[] = {
        {"", "", "i"},    {"", "h", "9"},    {"a", "c", "b"},      {"a", "b", "ai"},   {"a", "b0", "ai"},
        {"a", "b1", "b"}, {"1", "12", "11"}, {"h", "h01", "h00i"}, {"i", "i1", "i0i"}, {"az", "b", "azi"},
        {"h", "", "h1"},  {"i1", "", "i11"}, {"abcd", "", "abce"}, {"abzz", "", "ac"}, {"zzzz", "", "zzzz1"}};
    for (const auto& [before, after, key] : cases)
        EXPECT_EQ(TLexoRank::KeyBetween(before, after), key) << before << ".." << after;
}

TEST(LexoRank, SaysWhyNoKeyFits)
{
    // Between h and h000 lie only h0 and h00. Keys ending in 0 are not given out, because nothing
    // fits between h and h0.
    const std::array<const char*, 3> cases[] = {{"h", "h", "No sort key fits"},
                                                {"h", "h000", "No sort key fits"},
                                                {"", "000", "No sort key fits"},
                                                {"H", "", "characters outside 0-9/a-z"}};
    for (const auto& row : cases)
        EXPECT_THAT([&] { TLexoRank::KeyBetween(row[0], row[1]); },
                    ThrowsMessage<ELexoRankExhausted>(HasSubstr(row[2])));
}

TEST(LexoRank, AlwaysLeavesRoomBetweenItsOwnKeys)
{
    std::mt19937 random(1);
    std::vector<std::string> keys;
    for (int round = 0; round < 2000; ++round) {
        // Every third key goes to the very front, where the room shrinks fastest; the others go
        // anywhere, the end included.
        const size_t position = round % 3 == 0 ? 0 : random() % (keys.size() + 1);
        keys.insert(keys.begin() + position, TLexoRank::KeyBetween(position > 0 ? keys[position - 1] : "",
                                                                   position < keys.size() ? keys[position] : ""));
    }
    // Finding no neighbours with left >= right proves that the keys rise strictly, without
    // duplicates.
    EXPECT_EQ(std::ranges::adjacent_find(keys, std::greater_equal()), keys.end());
}

TEST(LexoRank, SpreadsInitialKeysRoundingHalvesToEven)
{
    EXPECT_THAT(TLexoRank::InitialKeys(0), IsEmpty());
    EXPECT_THAT(TLexoRank::InitialKeys(1), ElementsAre("h"));
    // The keys run from 1 to y, the digits 1 to 34, in steps of 33/4. The third lies at 16.5,
    // which rounds to the even 16, and 1 + 16 = 17 is h; rounding up would give i.
    EXPECT_THAT(TLexoRank::InitialKeys(5), ElementsAre("1", "9", "h", "q", "y"));
    // One character has room for 34 keys, from 1 to y, so 35 keys need two characters.
    const std::tuple<int, const char*, const char*> ends[] = {
        {34, "1", "y"}, {35, "11", "yz"}, {36, "11", "z1"}, {700, "01w", "zy4"}};
    for (const auto& [count, first, last] : ends) {
        EXPECT_EQ(TLexoRank::InitialKeys(count).front(), first);
        EXPECT_EQ(TLexoRank::InitialKeys(count).back(), last);
    }
    for (int count = 2; count < 800; ++count) {
        const auto keys = TLexoRank::InitialKeys(count);
        ASSERT_EQ(std::ranges::adjacent_find(keys, std::greater_equal()), keys.end()) << count;
        ASSERT_TRUE(std::ranges::none_of(keys, [](const auto& AKey) { return AKey.ends_with('0'); })) << count;
    }
}

TEST(Readiness, FollowsFromTheStatusAndTheBlockers)
{
    // Ids and statuses are written in mixed case on purpose, as both match in any case. Done names
    // Open before that is added, so the order of adding does not matter.
    TDravReadinessGraph graph;
    graph.AddTodo("Done", "Done", {"Open"});
    graph.AddTodo("Gone", "cancelled", {});
    graph.AddTodo("Open", "open", {});
    graph.AddTodo("Freed", "tbd", {"done", "GONE"});
    graph.AddTodo("Waits", "in_progress", {"open", "X9", "Gone"});
    graph.AddTodo("Parked", "deferred", {"Waits"});

    // The mark looks only at the blockers: done is closed yet marked as blocked, since Open is
    // still open. Freed is released because its blockers are done or cancelled. X9 was never added
    // and has no mark.
    const std::tuple<const char*, TDravReadiness, TDravBlockMark> cases[] = {
        {"done", trClosed, dbmBlocked},   {"Open", trReady, dbmNone},         {"Freed", trReady, dbmReleased},
        {"Waits", trBlocked, dbmBlocked}, {"Parked", trInactive, dbmBlocked}, {"X9", trInactive, dbmNone}};
    for (const auto& [id, readiness, mark] : cases) {
        EXPECT_EQ(graph.Evaluate(id).Readiness, readiness) << id;
        EXPECT_EQ(graph.BlockMarkOf(id), mark) << id;
    }
    const auto waits = graph.Evaluate("Waits");
    // Blockers are named as the to-do spells them, hence open. The unknown X9 counts as an open
    // blocker too, while the cancelled one is reported but does not block.
    EXPECT_THAT(waits.OpenBlockers, ElementsAre("open", "X9"));
    EXPECT_THAT(waits.UnknownBlockers, ElementsAre("X9"));
    EXPECT_THAT(waits.CancelledBlockers, ElementsAre("Gone"));
    EXPECT_THAT(graph.Evaluate("Parked").RootCauses, ElementsAre("open", "X9"));
    EXPECT_FALSE(graph.Contains("X9"));

    // This replaces Open, and the answer for Parked, already worked out above, must follow the
    // change.
    graph.AddTodo("OPEN", "done", {});
    EXPECT_THAT(graph.Evaluate("Parked").RootCauses, ElementsAre("X9"));
}

/// The plain recursive walk, against which the cached and iterative one is checked.
struct TReferenceWalk
{
    const std::vector<std::vector<int>>& Blockers;
    // Path holds the nodes of the current route and Visited those reached on any route.
    std::set<int> Path{}, Visited{};
    std::vector<std::string> Roots{};
    bool InCycle = false;

    void From(int ANode)
    {
        Path.insert(ANode);
        for (const int blocker : Blockers[ANode]) {
            // Path must be asked first: a node on the route is usually in Visited too, and the
            // cycle would be missed.
            if (Path.contains(blocker))
                InCycle = true;
            else if (Visited.insert(blocker).second)
                Blockers[blocker].empty() ? Roots.push_back(std::to_string(blocker)) : From(blocker);
        }
        // Leaving the route here keeps two ways to the same node from looking like a cycle.
        Path.erase(ANode);
    }
};

TEST(Readiness, FindsTheRootCausesAndCyclesOfAnyGraph)
{
    std::mt19937 random(2);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::vector<int>> blockers(12);
        TDravReadinessGraph graph;
        for (size_t node = 0; node < blockers.size(); ++node) {
            std::vector<std::string> ids;
            // The first three nodes have no blockers, which guarantees root causes and keeps the
            // modulo below from dividing by 0 for node 0.
            for (int count = node < 3 ? 0 : random() % 4; count > 0; --count) {
                // Mostly a lower node is picked, which cannot close a cycle; about one pick in six
                // may be any node, even the same one.
                blockers[node].push_back(random() % (random() % 6 == 0 ? blockers.size() : node));
                ids.push_back(std::to_string(blockers[node].back()));
            }
            graph.AddTodo(std::to_string(node), "open", ids);
        }
        // All nodes are asked of one graph, so answers cached for earlier nodes are used and
        // checked as well.
        for (int node = 0; node < std::ssize(blockers); ++node) {
            TReferenceWalk expected{blockers};
            expected.From(node);
            const auto info = graph.Evaluate(std::to_string(node));
            ASSERT_EQ(info.RootCauses, expected.Roots) << round;
            ASSERT_EQ(info.InCycle, expected.InCycle) << round;
        }
    }
}

TEST(Readiness, WalksAChainFarLongerThanTheStackIsDeep)
{
    constexpr int Length = 150'000;
    TDravReadinessGraph graph;
    // Each to-do waits for the next. The last one waits for 150000, which is not added and is
    // therefore the only root cause.
    for (int node = 0; node < Length; ++node)
        graph.AddTodo(std::to_string(node), "open", {std::to_string(node + 1)});
    EXPECT_THAT(graph.Evaluate("0").RootCauses, ElementsAre(std::to_string(Length)));

    // Adding that to-do with 0 as its blocker closes the chain into a ring, after an answer has
    // already been given.
    graph.AddTodo(std::to_string(Length), "open", {"0"});
    EXPECT_TRUE(graph.Evaluate("0").InCycle);
}

} // namespace
} // namespace Kelm::Drav
