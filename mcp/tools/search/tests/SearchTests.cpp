#include "mcp/tests/support/ProjectFixture.h"
#include "mcp/tools/search/Kelm.MCP.Search.h"
#include "platform/os/Path.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Encoding.h"

#include <fmt/format.h>

#include <sys/stat.h>

#include <filesystem>

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using namespace std::chrono_literals;
using testing::HasSubstr;

class SearchTools : public TProjectToolTest
{
protected:
    SearchTools()
    {
        Write("a.txt", "  A|B  \r\nÄpfel\rb\n");
        Write("sub/b.TXT", "\xFF\xFE" + Encode("one\r\näpfel", encUtf16LE));
        std::filesystem::create_directory_symlink("..", Path("sub/cycle"));
        EXPECT_EQ(mkfifo(Path("pipe.txt").c_str(), 0600), 0);
    }

    TJson Search(TJsonArgument AArguments)
    {
        return Answer("text_search", AArguments.Value.Set("filePattern", "*.txt"));
    }
};

TEST_F(SearchTools, FilesAreFoundOnceAndCountedBeyondTheLimit)
{
    EXPECT_EQ(Answer("file_search", R"({"pattern": "*.txt"})")["matches"], TJson::Array({"a.txt", "sub/b.TXT"}));
    EXPECT_EQ(Answer("file_search", R"({"pattern": "*.txt", "recursive": false})")["totalFound"], 1);
    EXPECT_THAT(Succeed("file_search", R"({"pattern": "?.txt", "maxResults": 1})").Text,
                HasSubstr(R"("count":1,"totalFound":2,"truncated":true)"));
    EXPECT_THAT(Refusal("file_search", R"({"pattern": "*", "path": "/no/such"})"), HasSubstr("search path not found"));
}

TEST_F(SearchTools, LinesMatchALiteralOrAnExpression)
{
    for (auto [arguments, texts] : {std::pair{R"({"pattern": "a|b"})", "A|B"},
                                    {R"({"pattern": "^a|^b", "regex": true})", "b"},
                                    {R"({"pattern": "ÄPFEL"})", "Äpfel äpfel"},
                                    {R"({"pattern": "\\bäpfel\\b", "regex": true})", "Äpfel äpfel"},
                                    {R"({"pattern": "äpfel", "caseSensitive": true})", "äpfel"},
                                    {R"({"pattern": "pfel", "maxResults": 1})", "Äpfel"},
                                    {R"({"pattern": "one\r\näpfel"})", ""}})
        EXPECT_EQ(Listed(Search(arguments)["matches"], "text"), texts) << arguments;
    EXPECT_THAT(Refusal("text_search", R"({"pattern": "(", "regex": true})"),
                HasSubstr(R"(invalid regular expression "(": )"));

    const auto single = Answer("text_search", TJson::Object({{"pattern", "äpfel"},
                                                             {"path", Path("a.txt")},
                                                             {"maxResults", 1},
                                                             {"contextLines", INT_MAX},
                                                             {"timeoutSeconds", INT_MAX}}));
    EXPECT_EQ(single["matches"].ToString(),
              R"([{"file":"a.txt","line":2,"text":"Äpfel","context":["1:   A|B  ","2: Äpfel","3: b"]}])");
    EXPECT_EQ(single["truncated"], true);
    EXPECT_EQ(single["timedOut"], false);
    Fail("text_search", TJson::Object({{"pattern", "x"}, {"path", Path("pipe.txt")}}));
}

TEST_F(SearchTools, LinesThatAnExpressionCannotHandleAreReported)
{
    const std::string longLine(70'000, 'a');
    Write("a.txt", "aa\n" + longLine + "\n" + longLine + "\n" + std::string(100, 'a') + "!\na");
    const auto answer = Search(R"({"pattern": "^(a|aa)+$", "regex": true, "timeoutSeconds": 600})");
    EXPECT_EQ(Listed(answer["matches"], "line"), "1 5");
    EXPECT_EQ(answer["skipped"][0], "a.txt: 2 line(s) longer than 64 KiB not matched by the regex (first: line 2)");
    EXPECT_THAT(answer["skipped"][1].AsString(), HasSubstr("gave up (first: line 4)"));
}

TEST_F(SearchTools, ALongLineIsShownAroundItsMatchAndABinaryFileIsOnlyNamed)
{
    const std::string before(5000, 'a'), after(5000, 'b');
    Write("long.txt", "  " + before + "Needle" + after + "\nshort needle\n\u212Aelvin");
    Write("binary.txt", std::string("x\0y needle\n", 11));
    const auto answer = Answer("text_search", R"({"pattern": "needle", "filePattern": "*.txt", "contextLines": 1})");
    EXPECT_EQ(Listed(answer["matches"], "line"), "1 2");
    const auto& cut = answer["matches"][0];
    EXPECT_EQ(cut["text"], before.substr(0, 300) + "Needle" + after.substr(0, 694));
    EXPECT_EQ(cut["textCut"], "the line has 10008 characters; text holds characters 4703 to 5702, around the match");
    EXPECT_EQ(cut["context"][0], "1:   " + before.substr(0, 998) + " [cut: the line has 10008 characters]");
    EXPECT_EQ(answer["matches"][1]["text"], "short needle");
    EXPECT_FALSE(answer["matches"][1].Has("textCut"));
    EXPECT_EQ(answer["skipped"], TJson::Array({"binary.txt: binary file matches"}));

    // The quick search for a part of the literal misses no letter that only Unicode folds to it.
    EXPECT_EQ(Listed(Search(R"({"pattern": "KELVIN"})")["matches"], "line"), "3");
}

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
    std::vector<std::string> order;
    ForEachMatchingFile(
        folder.Path(), "*.pas", TSearchDepth::sdRecursive, [] { return false; },
        [&](const std::string& APath) { order.push_back(ExtractRelativePath(folder.Path(), APath)); });

    for (const size_t limit : {1, 50, 1000}) {
        TTextSearch search({.Pattern = R"(found \d+\.\d)",
                            .IsRegex = true,
                            .MaxResults = limit,
                            .Deadline = TickCount() + 600'000,
                            .IsWanted = [] { return true; }});
        search.SearchFolder(folder.Path(), "*.pas");
        std::vector<std::string> matches, skipped;
        for (const auto& name : order) {
            if (matches.size() == limit)
                break;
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
        EXPECT_EQ(search.State(), limit == 1000 ? ssRunning : ssFull) << limit;
    }
}

TEST(TextSearch, TheDeadlineAndAStopEndASingleMatchAndAWalk)
{
    const TScratchFolder folder;
    // Matching the second line would take minutes.
    folder.Write("slow/a.pas", "a1\n" + std::string(4000, 'a') + "\na2");
    for (int i = 0; i < 20; ++i)
        folder.Write("idle/" + std::to_string(i) + "/other.txt", "");

    for (auto [name, lines] : {std::pair{"slow", "1"}, {"idle", ""}})
        for (auto expected : {ssTimedOut, ssAborted}) {
            TFakeClock clock(CurrentTime());
            int questions = 0;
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
