/*
 * Calls file_search, text_search and text_replace by name with JSON arguments and checks the
 * answers and refusals an agent would get. The fixture fills a project folder with small files
 * that differ in encoding, line breaks and spelling of the extension, plus a link that leads back
 * up and a pipe. The tests then add or overwrite files for their own case. A derived fixture
 * starts the same folder in German to compare the two languages of an error.
 */
#include "mcp/tests/support/ProjectFixture.h"
#include "platform/runtime/Encoding.h"

#include <sys/stat.h>

#include <filesystem>

namespace Kelm::Mcp {
namespace {

using namespace Testing;
using testing::HasSubstr;

// The expected paths, line numbers and counts in the tests follow from the files written here, so
// a further file ending in .txt would change several of them.
class SearchTools : public TProjectToolTest
{
protected:
    explicit SearchTools(Workbench::TStartup AStartup = {}) : TProjectToolTest(std::move(AStartup))
    {
        // Three lines, ended by CRLF, a lone CR and a lone LF. The spaces around the first one
        // show where a line is trimmed and where it is kept.
        Write("a.txt", "  A|B  \r\nÄpfel\rb\n");
        // UTF-16 with its byte-order mark, and an extension in capitals that "*.txt" still has to
        // match.
        Write("sub/b.TXT", "\xFF\xFE" + Encode("one\r\näpfel", encUtf16LE));
        // The target is relative to the link's own folder, so it leads from sub back to the top. A
        // walk that followed it would meet a.txt again.
        std::filesystem::create_directory_symlink("..", Path("sub/cycle"));
        // Matches "*.txt" by name but is no regular file. Opening a pipe to read it would block
        // until something writes to it.
        EXPECT_EQ(mkfifo(Path("pipe.txt").c_str(), 0600), 0);
    }

    // Sets the mask because the tool's default of "*.pas" would pass over all the files of the
    // fixture.
    TJson Search(TJsonArgument AArguments)
    {
        return Answer("text_search", AArguments.Value.Set("filePattern", "*.txt"));
    }
};

TEST_F(SearchTools, FilesAreFoundOnceAndCountedBeyondTheLimit)
{
    EXPECT_EQ(Answer("file_search", R"({"pattern": "*.txt"})")["matches"], TJson::Array({"a.txt", "sub/b.TXT"}));
    // Leaves a.txt alone: the other text file is in a subfolder, and the pipe beside it does not
    // count.
    EXPECT_EQ(Answer("file_search", R"({"pattern": "*.txt", "recursive": false})")["totalFound"], 1);
    EXPECT_THAT(Succeed("file_search", R"({"pattern": "?.txt", "maxResults": 1})").Text,
                HasSubstr(R"("count":1,"totalFound":2,"truncated":true)"));
    EXPECT_THAT(Refusal("file_search", R"({"pattern": "*", "path": "/no/such"})"), HasSubstr("search path not found"));
}

TEST_F(SearchTools, LinesMatchALiteralOrAnExpression)
{
    // The first two rows separate the modes: as a literal, "a|b" finds just the line that contains
    // the bar, while the expression finds the line "b", as the first line starts with spaces. The
    // last row stays empty because lines are searched one at a time, so a pattern with a line
    // break fits none.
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

    // Goes round the helper to leave the mask at its default, which does not fit a.txt and must be
    // ignored for a single file. The largest int for context and timeout checks that adding or
    // multiplying does not overflow.
    const auto single = Answer("text_search", TJson::Object({{"pattern", "äpfel"},
                                                             {"path", Path("a.txt")},
                                                             {"maxResults", 1},
                                                             {"contextLines", INT_MAX},
                                                             {"timeoutSeconds", INT_MAX}}));
    EXPECT_EQ(single["matches"].ToString(),
              R"([{"file":"a.txt","line":2,"text":"Äpfel","context":["1:   A|B  ","2: Äpfel","3: b"]}])");
    // True although the file has no second match: it says that the limit was reached, not that
    // more was found.
    EXPECT_EQ(single["truncated"], true);
    EXPECT_EQ(single["timedOut"], false);
    Fail("text_search", TJson::Object({{"pattern", "x"}, {"path", Path("pipe.txt")}}));
}

TEST_F(SearchTools, LinesThatAnExpressionCannotHandleAreReported)
{
    // Above the limit of 65536 bytes. The fourth line of the file is short, but its final "!"
    // makes the expression try the countless ways to split 100 letters into ones and twos. The
    // generous timeout keeps the deadline from ending the search first.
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
    // The length is given because the text contains a zero byte, at which the constructor would
    // otherwise stop.
    Write("binary.txt", std::string("x\0y needle\n", 11));
    const auto answer = Answer("text_search", R"({"pattern": "needle", "filePattern": "*.txt", "contextLines": 1})");
    EXPECT_EQ(Listed(answer["matches"], "line"), "1 2");
    const auto& cut = answer["matches"][0];
    // The line is 2 spaces, 5000 letters, the 6 of the match and 5000 more, 10008 in all. The
    // match starts at character 5003; 300 before it, the match and 694 after it make the 1000
    // shown, from 4703 to 5702.
    EXPECT_EQ(cut["text"], before.substr(0, 300) + "Needle" + after.substr(0, 694));
    EXPECT_EQ(cut["textCut"], "the line has 10008 characters; text holds characters 4703 to 5702, around the match");
    // Context is cut from the start of the line instead: 2 spaces and 998 letters are 1000
    // characters too.
    EXPECT_EQ(cut["context"][0], "1:   " + before.substr(0, 998) + " [cut: the line has 10008 characters]");
    EXPECT_EQ(answer["matches"][1]["text"], "short needle");
    EXPECT_FALSE(answer["matches"][1].Has("textCut"));
    EXPECT_EQ(answer["skipped"], TJson::Array({"binary.txt: binary file matches"}));

    // The quick search for a part of the literal misses no letter that only Unicode folds to it.
    EXPECT_EQ(Listed(Search(R"({"pattern": "KELVIN"})")["matches"], "line"), "3");
}

/// Pins German: it checks the Kelm tab's German beside the English that agents read.
class SearchToolsInGerman : public SearchTools
{
protected:
    SearchToolsInGerman() : SearchTools({.Language = Workbench::TLanguage::lgGerman}) {}
};

TEST_F(SearchToolsInGerman, ARefusalShowsInGermanInTheKelmTabWhileAgentsReadItInEnglish)
{
    // Two equal lines make "aa" ambiguous. As every call below is refused, the file stays the same
    // for all the rows.
    Write("c.txt", "aa\naa\n");
    const auto replace = [&](const char* AArguments) {
        return TJson::Parse(AArguments).Set("filePath", Path("c.txt"));
    };
    // Each row has the tool, its arguments, and the English and German text. The row with the bad
    // expression checks that the reason nested in the message is translated along with its frame.
    ExpectShownErrors({
        {"file_search", TJson::Object({{"pattern", "*"}, {"path", "/no/such"}}),
         "Error: search path not found or empty: /no/such", "Fehler: Suchpfad nicht gefunden oder leer: /no/such"},
        {"text_search", TJson::Object({{"pattern", "("}, {"regex", true}}),
         "Error: invalid regular expression \"(\": Error in regular expression at offset 1: missing closing "
         "parenthesis",
         "Fehler: Ungültiger regulärer Ausdruck \"(\": Fehler im regulären Ausdruck an Position 1: schließende "
         "Klammer fehlt"},
        {"text_replace", replace(R"({"oldText": "x", "newText": ""})"),
         "Error: oldText not found in " + Path("c.txt") + ". Nothing was changed.",
         "Fehler: oldText nicht gefunden in " + Path("c.txt") + ". Nichts wurde geändert."},
        {"text_replace", replace(R"({"oldText": "aa", "newText": ""})"),
         "Error: oldText is ambiguous - it occurs 2 times in " + Path("c.txt"),
         "Fehler: oldText ist mehrdeutig - es kommt 2-mal in " + Path("c.txt") + " vor: "},
        {"text_replace", replace(R"({"oldText": "aa", "newText": "", "occurrence": 1, "replaceAll": true})"),
         "Error: replaceAll and occurrence are mutually exclusive",
         "Fehler: replaceAll und occurrence schließen einander aus"},
        {"text_replace", TJson::Object({{"filePath", "none.txt"}, {"oldText", "a"}, {"newText", ""}}),
         "Error: File not found: ", "Fehler: Datei nicht gefunden: "},
    });
}

} // namespace
} // namespace Kelm::Mcp
