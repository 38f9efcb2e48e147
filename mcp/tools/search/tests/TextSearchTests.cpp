/*
 * Runs TTextSearch directly on scratch folders, without the tool around it, to check what its
 * speed must not change. One test compares the answer for many files with a list worked out file
 * by file, another puts overlong lines at awkward places, and the last ends searches by deadline
 * and by stop. The first two set a deadline ten minutes away so that a slow machine does not alter
 * the result, while the last moves a fake clock itself.
 */
#include "mcp/tests/support/Listed.h"
#include "mcp/tools/search/Kelm.MCP.Search.h"
#include "platform/os/Path.h"
#include "platform/runtime/DateTime.h"
#include "tests/support/TestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using namespace std::chrono_literals;

/// Files in many folders, some with a line too long for the expression before their matches.
TEST(TextSearch, ManyFilesAnswerAsIfSearchedOneAfterTheOther)
{
    const TScratchFolder folder;
    for (int i = 0; i < 240; ++i) {
        std::string text = i % 5 == 0 ? std::string(70'000, 'x') + "\n" : "first\n";
        for (int match = 0; match < i % 4; ++match)
            text += fmt::format("other\r\nFound {}.{}\r", i, match);
        folder.Write(fmt::format("d{}/f{}.pas", i % 3, i), text);
    }
    // Taken from the walk itself, so the test demands the same order without assuming which one it
    // is.
    std::vector<std::string> order;
    ForEachMatchingFile(
        folder.Path(), "*.pas", TSearchDepth::sdRecursive, [] { return false; },
        [&](const std::string& APath) { order.push_back(ExtractRelativePath(folder.Path(), APath)); });

    // The limits stop the search at the first match, somewhere among the files, and not at all, as
    // 1000 is above the 360 matches there are.
    for (const size_t limit : {1, 50, 1000}) {
        TTextSearch search({.Pattern = R"(found \d+\.\d)",
                            .IsRegex = true,
                            .MaxResults = limit,
                            .Deadline = TickCount() + 600'000,
                            .IsWanted = [] { return true; }});
        search.SearchFolder(folder.Path(), "*.pas");
        std::vector<std::string> matches, skipped;
        for (const auto& name : order) {
            // Files after the one that filled the limit may leave no trace, not even a note about
            // a long line, however far other threads have got with them.
            if (matches.size() == limit)
                break;
            // Reads the number back from the name: "d1/f16.pas" gives 16.
            const int i = std::stoi(name.substr(name.find("/f") + 2));
            if (i % 5 == 0)
                skipped.push_back(name + ": 1 line(s) longer than 64 KiB not matched by the regex (first: line 1)");
            for (int match = 0; match < i % 4 && matches.size() < limit; ++match)
                matches.push_back(fmt::format("{}:{}:Found {}.{}", name, 3 + 2 * match, i, match));
        }
        std::vector<std::string> found;
        for (const auto& match : search.Matches().Items())
            found.push_back(
                fmt::format("{}:{}:{}", match["file"].AsString(), match["line"].ToString(), match["text"].AsString()));
        EXPECT_EQ(found, matches) << limit;
        EXPECT_EQ(search.Skipped(), skipped) << limit;
        // A search that came to its end without being stopped still has the state it started with.
        EXPECT_EQ(search.State(), limit == 1000 ? ssRunning : ssFull) << limit;
    }
}

/// Large files of short lines are searched for the literal alone; a long line is still reported wherever it stands.
TEST(TextSearch, ALineTooLongForTheExpressionIsReportedAfterAnyNumberOfShortOnes)
{
    const TScratchFolder folder;
    std::string shortLines, letters;
    for (int i = 0; i < 8000; ++i)
        shortLines += "other line\r\n";
    // Longer than the limit in bytes, not in characters.
    for (int i = 0; i < 30'000; ++i)
        letters += "\u00e4";
    const std::pair<const char*, std::string> files[] = {
        {"a-match.pas", shortLines + "Found 1.2\r\n" + shortLines},
        {"b-late.pas", shortLines + std::string(70'000, 'x') + "\r\n"},
        {"c-breaks-by-cr.pas", std::string(8000, '\r') + std::string(70'000, 'x') + "\r"},
        {"d-at-the-limit.pas", std::string(65'536, 'x') + "\n" + std::string(65'537, 'x')},
        {"e-long-in-bytes-alone.pas", shortLines + letters + " Found 5.6"},
    };
    for (const auto& [name, text] : files)
        folder.Write(name, text);

    TTextSearch search({.Pattern = R"(found \d+\.\d)",
                        .IsRegex = true,
                        .MaxResults = 50,
                        .Deadline = TickCount() + 600'000,
                        .IsWanted = [] { return true; }});
    search.SearchFolder(folder.Path(), "*.pas");
    EXPECT_EQ(Listed(search.Matches(), "file"), "a-match.pas e-long-in-bytes-alone.pas");
    EXPECT_EQ(Listed(search.Matches(), "line"), "8001 8001");
    const auto note = [](const std::string& AName, int ALine) {
        return AName + ": 1 line(s) longer than 64 KiB not matched by the regex (first: line " + std::to_string(ALine) +
               ")";
    };
    EXPECT_EQ(search.Skipped(), (TStringArray{note("b-late.pas", 8001), note("c-breaks-by-cr.pas", 8001),
                                              note("d-at-the-limit.pas", 2)}));
}

TEST(TextSearch, TheDeadlineAndAStopEndASingleMatchAndAWalk)
{
    const TScratchFolder folder;
    // Matching the second line would take minutes.
    folder.Write("slow/a.pas", "a1\n" + std::string(4000, 'a') + "\na2");
    // No file here fits the mask, so the walk itself has to notice the deadline or the stop; there
    // is no line search to do it.
    for (int i = 0; i < 20; ++i)
        folder.Write("idle/" + std::to_string(i) + "/other.txt", "");

    for (auto [name, lines] : {std::pair{"slow", "1"}, {"idle", ""}})
        for (auto expected : {ssTimedOut, ssAborted}) {
            // Set up before the deadline is computed below, so that both use the same clock.
            TFakeClock clock(CurrentTime());
            int questions = 0;
            // Each question moves the clock by 200 ms, so five of them use up the 1000 ms before
            // the tenth would answer no. With 0 ms time stands still, and that tenth answer ends
            // the search. A plain counter is enough because one thread asks at a time.
            const auto isWanted = [&] {
                clock.Advance(expected == ssTimedOut ? 200ms : 0ms);
                return ++questions < 10;
            };
            TTextSearch search({.Pattern = R"(\w*\w*\d)",
                                .IsRegex = true,
                                .MaxResults = 50,
                                .Deadline = TickCount() + 1000,
                                .IsWanted = isWanted});
            search.SearchFolder(folder.Path(name), "*.pas");
            EXPECT_EQ(search.State(), expected) << name;
            EXPECT_EQ(Listed(search.Matches(), "line"), lines) << name;
        }
}

} // namespace
} // namespace Kelm::Mcp
