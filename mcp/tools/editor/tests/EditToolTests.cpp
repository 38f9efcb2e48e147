/*
 * Exercises the editor tools as an agent does, by tool name and JSON arguments, and compares the
 * results byte for byte. Most tests start with Load, which puts bytes into Sample.pas and also
 * counts as the read that the editing tools demand. Bytes gives the editor buffer and Read the
 * file on disk, which lets a test tell an edit from a save. The last two tests run with a German
 * IDE and compare the Kelm tab with the English answers.
 */
#include "mcp/tools/editor/tests/EditorFixture.h"
#include "platform/runtime/TimeLimits.h"

namespace Kelm::Testing {
namespace {

using testing::HasSubstr;
using EditTools = TEditorToolTest;

constexpr char Replace[] = "editor_replace_block";
constexpr char Insert[] = "editor_insert_block";
constexpr char Delete[] = "editor_delete_block";

TEST_F(EditTools, ChangeOnlyTheirBlockInOneUndoStep)
{
    // New text is given with LF and lands as CRLF. The delete case on an LF file keeps its LF
    // breaks, although its oldText is written with CRLF.
    const struct
    {
        const char *Before, *Tool, *Arguments, *After;
    } cases[] = {
        {"\uFEFFa\r\n\xE4\r\n", Replace, R"({"oldText":"a\n","newText":"x\ny\n"})", "\uFEFFx\r\ny\r\n\xE4\r\n"},
        {"a\r\nb\r\n", Replace, R"({"oldText":"a","newText":"\n"})", "\r\nb\r\n"},
        {"a\r\nb", Replace, R"({"oldText":"b","newText":""})", "a"},
        {"a\r\na\r\na", Replace, R"({"oldText":"a\na","newText":"x"})", "x\r\na"},
        {"a\r\nb\r\na", Replace, R"({"oldText":"a","newText":"x","nearLine":9})", "a\r\nb\r\nx"},
        {"  a\r\n\ta", Replace, R"({"oldText":"a","newText":"x\n\ny","matchMode":"ignore-indent","occurrence":"ALL"})",
         "  x\r\n\r\n  y\r\n\tx\r\n\r\n\ty"},
        {"\uFEFFa\r\nb\r\n", Replace, R"({"wholeFile":true,"newText":"\uFEFFx"})", "\uFEFFx\r\n"},
        {"a\r\nb", Insert, R"({"afterText":"b","text":"x"})", "a\r\nb\r\nx\r\n"},
        {"b\r\nb", Insert, R"({"beforeText":"b","text":"x\n\n","occurrence":2})", "b\r\nx\r\n\r\nb"},
        {"\uFEFFa", Insert, R"({"atStart":true,"text":"x"})", "\uFEFFx\r\na"},
        {"a", Insert, R"({"atEnd":true,"text":"x"})", "a\r\nx"},
        {"\uFEFF", Insert, R"({"atEnd":true,"text":"x"})", "\uFEFFx\r\n"},
        {"a\nend.\n\nb\n", Delete, R"({"oldText":"end.\r\n\r\n"})", "a\nb\n"},
        {"a\r\nx\r\nx", Delete, R"({"oldText":"x","occurrence":"all"})", "a\r\n"}};
    for (const auto& [before, tool, arguments, after] : cases) {
        SCOPED_TRACE(arguments);
        Load(before);
        Succeed(tool, InSample(arguments));
        EXPECT_EQ(Bytes(), after);
        // An edit changes the buffer only; the file on disk keeps its bytes until a save.
        EXPECT_EQ(Read("Sample.pas"), before);
        // A single undo has to restore everything, also where several occurrences were replaced at
        // once.
        Sample().Buffer().Undo();
        EXPECT_EQ(Bytes(), before);
    }
}

TEST_F(EditTools, ReportLineNumbersConversionAndEncoding)
{
    Load("a\nb\ra\r\n");
    auto answer = Answer(Replace, InSample(R"({"oldText":"a","newText":"ä\nö","occurrence":"all"})"));
    EXPECT_EQ(Bytes(), "ä\r\nö\r\nb\r\nä\r\nö\r\n");
    EXPECT_THAT(answer["encodingWarning"].AsString(), HasSubstr("has no UTF-8 BOM"));
    // Checked on its own above; the file entry is dropped as well, so that the rest can be
    // compared as a whole.
    answer.Remove("encodingWarning");
    answer.Remove("file");
    EXPECT_EQ(answer, TJson::Parse(R"({"replaced":2,"changed":true,"lineDelta":2,"totalLines":5,
        "lineEndingsConverted":2,"undoHistoryCleared":true,"replacements":[
        {"matchedStartLine":1,"matchedEndLine":1,"newStartLine":1,"newEndLine":2},
        {"matchedStartLine":3,"matchedEndLine":3,"newStartLine":4,"newEndLine":5}]})"));
    // Replacing a text by itself succeeds but has to be reported as no change.
    EXPECT_EQ(Answer(Replace, InSample(R"({"oldText":"b","newText":"b"})"))["changed"], false);
    EXPECT_EQ(Answer(Insert, InSample(R"({"afterText":"b","text":"c"})"))["insertedAtLine"], 4);
}

TEST_F(EditTools, WarnOfTheAnsiCodePageOnlyForAFileWithoutMark)
{
    using namespace std::string_literals;
    // The workbench keeps a UTF-16 file in UTF-16, as its mark says.
    const std::pair<std::string, bool> cases[] = {{"a\r\n"s, true},
                                                  {"\xFF\xFE\x61\0\r\0\n\0"s, false},
                                                  {"\xFE\xFF\0\x61\0\r\0\n"s, false},
                                                  {"\xEF\xBB\xBF\x61\r\n"s, false}};
    // The s suffix on the cases keeps the zero bytes of UTF-16 text, at which a plain character
    // pointer would end. The letter a is written \x61 because directly behind a hex escape it
    // would be taken for one more hex digit.
    for (const auto& [bytes, warns] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        Load(bytes);
        // The new character lies outside ASCII, so its bytes depend on the encoding; only the file
        // without a mark leaves that open and earns the warning.
        const auto answer = Answer(Replace, InSample(R"({"oldText":"a","newText":"\u00e4"})"));
        EXPECT_EQ(answer.Has("encodingWarning"), warns);
    }
}

TEST_F(EditTools, ExplainWhyNothingWasChanged)
{
    // Behind a UTF-8 mark a stray byte stays in the buffer; a file without one would be read as ANSI.
    const std::string bytes = "\uFEFFbegin\r\n  x := 1;\r\nbegin\r\nf\xFCr\r\n";
    Load(bytes);
    for (auto [tool, arguments, error] :
         {std::tuple{Delete, R"({"oldText":"begin"})", R"(2 times: #1 at line 1 ("begin"); #2 at line 3 ("begin"). )"},
          {Delete, R"({"oldText":"begin","nearLine":2})", "equally close to nearLine 2"},
          {Delete, R"({"oldText":"begin","occurrence":3})", "occurs only 2 time(s)"},
          {Delete, R"({"oldText":"begin","occurrence":0})", "or a positive number"},
          {Delete, R"({"oldText":"begin\nend"})", "complete line at line(s) 1, 3 - "},
          {Delete, R"({"oldText":"x :="})", "INSIDE line(s) 2. oldText"},
          {Delete, R"({"oldText":"f\uFFFDr"})",
           "Line 4 contains bytes that are not valid UTF-8 (0xFC at byte column 2)"},
          {Delete, R"({"oldText":"y","occurrence":"all"})", "Nothing was deleted."},
          {Replace, R"({"newText":"y"})", "oldText is required"},
          {Insert, R"({"text":"y","afterText":"z"})",
           R"(afterText not found in the file. Its first line ("z") occurs nowhere)"},
          {Insert, R"({"text":"y"})", "must be explicit"},
          {Insert, R"({"text":"y","atEnd":true,"atStart":true})", "mutually exclusive"}})
        EXPECT_THAT(Refusal(tool, InSample(arguments)), HasSubstr(error));
    // One check at the end covers all cases: no refusal may have altered the buffer, the stray
    // byte included.
    EXPECT_EQ(Bytes(), bytes);
}

TEST_F(EditTools, EachAgentEditsOnlyWhatItHasSeen)
{
    // The two stateless clients are set up alike except for the name, yet each has to read the
    // file for itself.
    const auto stateless = [&](const char* AName) {
        return TMcpClient(Port, {.ProtocolVersion = std::string(McpStatelessVersion), .Name = AName});
    };
    const auto append = [](TMcpClient& AAgent) {
        return AAgent.CallTool(Insert, InSample(R"({"atEnd":true,"text":"x"})"));
    };
    Load("a");
    // One client with a connection of its own kind and two stateless ones, all different from the
    // fixture's Client, whose read was made by Load.
    TMcpClient agents[] = {Connect(), stateless("one"), stateless("two")};
    for (auto& agent : agents) {
        // Holds for the second and third agent too, although another agent has read the file
        // before them: a read is not shared.
        EXPECT_THAT(append(agent).Text, HasSubstr("Sample.pas has not been read"));
        agent.CallTool("editor_get_unit_source", R"({"fileName":"Sample"})");
        EXPECT_FALSE(append(agent).IsError);
        // A second edit without a new read is accepted, because an agent's own edit does not make
        // its read stale.
        EXPECT_FALSE(append(agent).IsError);
    }
    // Client read the file when it held just "a"; the edits of the others have made that read
    // stale.
    EXPECT_THAT(append(Client).Text, HasSubstr("changed since this session last read it"));
    // This agent has read and edited the file, but the third agent changed it afterwards.
    EXPECT_THAT(append(agents[1]).Text, HasSubstr("changed since this session last read it"));
    // One line at the start plus two from each of three agents makes 7; the refused calls have
    // added none.
    EXPECT_EQ(Sample().GetLinesInBuffer(), 7);
}

TEST_F(EditTools, ReadLinesAndTheirState)
{
    const auto all = Load("\uFEFFa\r\n\xFF\nc\r\n");
    EXPECT_EQ(all["lines"], TJson::Array({"a", "\uFFFD", "c"}));
    EXPECT_EQ(all["invalidUtf8Lines"], TJson::Array({2}));
    // Asking past the end is no error: the answer is an empty range whose endLine is one less than
    // startLine, 40 - 1 = 39. With no line returned, invalidUtf8Lines is left out.
    const auto beyond = Answer("editor_get_lines_range", InSample(R"({"startLine":40})"));
    EXPECT_EQ(Listed(beyond), "file startLine totalLines lines endLine");
    EXPECT_EQ(beyond["endLine"], 39);
    EXPECT_EQ(Succeed("editor_get_line_count", InSample()).Text, "3");
    EXPECT_EQ(Answer("editor_get_visible_range", InSample())["bottomLine"], 3);
    Sample().Marks().Add(lfBreakpoint, 3);
    EXPECT_EQ(Answer("editor_get_line_state", InSample(R"({"line":3})"))["hasBreakpoint"], true);
    EXPECT_EQ(Refusal("editor_get_line_state", InSample(R"({"line":4})")), "Error: Line 4 not accessible");
}

TEST_F(EditTools, ASaveKeepsTheBytesOfEveryLineNobodyEdited)
{
    const auto read = Load("// f\xC3\xBCr\r\nx\xE4y\r\nend.\r\n");
    EXPECT_EQ(read["lines"], TJson::Array({"// für", "x\uFFFDy", "end."}));
    EXPECT_EQ(read["invalidUtf8Lines"], TJson::Array({2}));
    // The edit leaves the line with the stray byte alone. Were the file written back from its
    // decoded text, 0xE4 would come out as the three bytes of U+FFFD.
    Succeed(Replace, InSample(R"({"oldText":"end.","newText":"end. // \u2603"})"));
    Succeed("editor_save_current_file", InSample());
    EXPECT_EQ(Read("Sample.pas"), "// f\xC3\xBCr\r\nx\xE4y\r\nend. // \xE2\x98\x83\r\n");
}

TEST_F(EditTools, AFileWhoseBytesDoNotComeBackFromItsTextIsNeverSaved)
{
    using namespace std::string_literals;
    // Two UTF-16 files that cannot be rebuilt from their text: the first holds half of a surrogate
    // pair, the second ends in a single byte where a unit takes two. The literals are split after
    // \xFE because the a would otherwise count as a hex digit.
    for (const auto& bytes : {"\xFF\xFE"
                              "a\0\r\0\n\0\0\xD8\r\0\n\0"s,
                              "\xFF\xFE"
                              "a\0\r\0\n\0b"s}) {
        Load(bytes);
        Succeed(Replace, InSample(R"({"oldText":"a","newText":"c"})"));
        // The edit itself is accepted; it is the save that refuses, and it has to do so before the
        // file on disk is touched.
        EXPECT_THAT(Fail("editor_save_current_file", InSample()).Text, HasSubstr("Nothing was written"));
        EXPECT_EQ(Read("Sample.pas"), bytes);
    }
}

TEST_F(EditTools, EveryReaderTakesAFileAlike)
{
    // All three files lack a mark. The first holds no valid UTF-8 sequence and is read as ANSI,
    // where 0x80 is the euro sign. The second has a valid one and is read as UTF-8 in spite of its
    // stray byte. The third is UTF-16, and its length of 12 bytes is given because the constructor
    // would stop at the first zero byte.
    const std::pair<std::string, std::string> cases[] = {{"// f\xFCr \x80\r\n", "// für €"},
                                                         {"// f\xC3\xBCr\r\nx\xE4y\r\n", "// für"},
                                                         {std::string("/\0/\0 \0\xE4\0\r\0\n\0", 12), "// ä"}};
    for (const auto& [bytes, firstLine] : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const auto open = Load(bytes);
        EXPECT_EQ(open["lines"][0], firstLine);
        // The same bytes under a name that is not opened, so the call below has to read from disk
        // while Sample is read from its buffer.
        Write("Closed.pas", bytes);
        const auto closed = Succeed("editor_get_unit_source", R"({"fileName":"Closed.pas"})").Text;
        EXPECT_EQ(closed, Succeed("editor_get_unit_source", R"({"fileName":"Sample"})").Text);
        EXPECT_TRUE(closed.starts_with(firstLine + "\r\n"));
        // file_read puts the line number, padded to five places, and a tab before the text.
        EXPECT_EQ(Answer("file_read", R"({"filePath":"Closed.pas","endLine":1})")["content"], "    1\t" + firstLine);
        // Searching for the decoded line shows that the search decodes the file like the readers
        // do; on undecoded bytes "ä" would not be found in the UTF-16 file.
        const auto found = Answer("text_search", TJson::Object({{"pattern", firstLine}, {"path", Path("Closed.pas")}}));
        EXPECT_EQ(found["matches"].Count(), 1u);
    }
}

TEST_F(EditTools, WriteExactlyAtTheCursorAndOverTheSelection)
{
    Load("\uFEFF\t\U0001F600\xE4"
         "ab\r\n\tcd");
    EXPECT_EQ(Fail("editor_replace_selection", InSample(R"({"text":"x"})")).Text, "Error: No text selected");
    // Given as column and line with the later end first; the answer has to put them in order. The
    // "b" is at column 6 because the tab, the stray byte and the "a" take one column each and the
    // emoji two.
    Sample().View()->SetBlock({3, 2}, {6, 1});
    EXPECT_EQ(Succeed("editor_get_selection", InSample()).Text,
              R"({"text":"b\r\n\tc","startLine":1,"startCol":6,"endLine":2,"endCol":3})");
    // The "\n" is written as CRLF and counted in that form.
    EXPECT_EQ(Succeed("editor_replace_selection", InSample(R"({"text":"\n"})")).Text,
              "Replaced selection with 2 characters");
    Succeed("editor_set_cursor_position", InSample(R"({"line":2,"col":0})"));
    Succeed("editor_insert_text", InSample(R"({"text":"x"})"));
    EXPECT_EQ(Bytes(), "\uFEFF\t\U0001F600\xE4"
                       "a\r\nxd");
    // The cursor has moved behind the inserted character, from column 1 to 2.
    EXPECT_EQ(Answer("editor_get_cursor_position", InSample())["col"], 2);
}

TEST_F(EditTools, SayWhereTheCursorCameToStand)
{
    Load("ab\r\ncd\r\n");
    const struct
    {
        const char* Asked;
        const char* Answer;
    } cases[] = {
        {R"({"line":2,"col":3})", "Cursor set to line 2, col 3"},
        {R"({"line":9999,"col":1})", "Cursor set to line 3, col 1 - line 9999, col 1 lies past the end of the file or "
                                     "of its line, so the cursor stands at the nearest position"},
        {R"({"line":1,"col":50})", "Cursor set to line 1, col 3 - line 1, col 50 lies past the end of the file or of "
                                   "its line, so the cursor stands at the nearest position"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Asked);
        EXPECT_EQ(Succeed("editor_set_cursor_position", InSample(c.Asked)).Text, c.Answer);
    }
}

/// Pins German: it checks the Kelm tab's German beside the English that agents read.
class EditToolsInGerman : public TEditorToolTest
{
protected:
    EditToolsInGerman() : TEditorToolTest({.Language = Workbench::TLanguage::lgGerman}) {}
};

TEST_F(EditToolsInGerman, ARefusalShowsInGermanInTheKelmTabWhileAgentsReadItInEnglish)
{
    Load("\uFEFFbegin\r\n  x := 1;\r\nbegin\r\nf\xFCr\r\n");
    // Open in the IDE but never read, which is the state that the refusal for Unread.pas in the
    // table needs.
    Write("Unread.pas", "a");
    Ide.OpenEditor(Path("Unread.pas"));
    const auto sample = [](const char* AArguments) { return InSample(AArguments); };
    ExpectShownErrors({
        {Delete, sample(R"({"oldText":"begin"})"), "Error: oldText is ambiguous - it occurs 2 times: #1 at line 1",
         "Fehler: oldText ist mehrdeutig - es kommt 2-mal vor: #1 at line 1"},
        {Delete, sample(R"({"oldText":"begin\nend"})"),
         "Error: oldText not found in the file. Its first line (\"begin\") occurs as a complete line at line(s) 1, 3",
         "Fehler: oldText nicht in der Datei gefunden. Seine erste Zeile (\"begin\") steht als ganze Zeile in Zeile(n) "
         "1, 3 - der Unterschied liegt also weiter unten im Block"},
        {Delete, sample(R"({"oldText":"f\uFFFDr"})"),
         "Line 4 contains bytes that are not valid UTF-8 (0xFC at byte column 2)",
         "Zeile 4 enthält Bytes, die kein gültiges UTF-8 sind (0xFC in Bytespalte 2)"},
        {Delete, sample(R"({"oldText":"y","occurrence":"all"})"),
         "Error: oldText not found in the file. Nothing was deleted.",
         "Fehler: oldText nicht in der Datei gefunden. Nichts wurde gelöscht."},
        {Delete, sample(R"({"oldText":"begin","occurrence":0})"),
         "Error: occurrence must be \"all\" or a positive number, got \"0\"",
         "Fehler: occurrence muss \"all\" oder eine positive Zahl sein, nicht \"0\""},
        {Insert, sample(R"({"text":"y"})"), "Error: give exactly one of afterText",
         "Fehler: Geben Sie genau eines von afterText, beforeText, atEnd=true oder atStart=true an"},
        {Insert, TJson::Object({{"file", "Unread"}, {"text", "y"}, {"atEnd", true}}),
         "Error: Unread.pas has not been read from the IDE buffer in this session.",
         "Fehler: Unread.pas wurde in dieser Sitzung nicht aus dem Puffer der IDE gelesen."},
        {"editor_get_lines_range", TJson::Object({{"file", "Nowhere.pas"}}),
         "Error: file is not open in the IDE: Nowhere.pas - open it first (editor_open_file)",
         "Fehler: Die Datei ist in der IDE nicht geöffnet: Nowhere.pas - öffnen Sie sie zuerst (editor_open_file)"},
        {"editor_open_file", TJson::Object({{"fileName", "none.pas"}}),
         "Error: File not found: " + Path("none.pas") + " (resolved from \"none.pas\")",
         "Fehler: Datei nicht gefunden: " + Path("none.pas") + " (aufgelöst aus \"none.pas\")"},
        {"editor_close_file", TJson::Object({{"fileName", "Invoice.dproj"}}),
         "Error: Invoice.dproj belongs to the project " + Example.Project(),
         "Fehler: Invoice.dproj gehört zum Projekt " + Example.Project() +
             " - es zu schließen, würde das ganze Projekt mit all seinen Dateien schließen"},
    });
    // The IDE's reason why it did not save a file that another program changed comes in both languages; a failed
    // editor_save_all shows it inside its answer.
    Sample().SetContent("new");
    // The buffer has unsaved content and the file beneath it now differs, the state in which the
    // IDE refuses to save.
    Write("Sample.pas", "theirs");
    const auto changed = Path("Sample.pas") + " was changed by another program.";
    // editor_save_all does not fail with this message but carries it as the error of one entry, so
    // the tab shows it with the exception's class name in front.
    ExpectShownErrors({
        {"editor_save_current_file", InSample(), changed,
         "Fehler: " + Path("Sample.pas") + " wurde von einem anderen Programm geändert."},
        {"editor_save_all", TJson::Object(), changed,
         "\"error\":\"EInvalidOpException: " + Path("Sample.pas") + " wurde von einem anderen Programm geändert."},
    });
}

TEST_F(EditToolsInGerman, AnErrorThatComesAfterTheCallHasReturnedShowsInGermanToo)
{
    // Cuts the limit from 30 s to 200 ms for this test, which is why the message below speaks of
    // 0.2 s. It has to be in place before the call starts.
    const TScopedTimeLimit soon(TimeLimits::Mcp::FileOpen, std::chrono::milliseconds(200));
    // Started without waiting for the answer, so that the IDE can be kept busy until the limit has
    // passed.
    auto call = Client.StartTool("editor_open_file", R"({"fileName":"none.pas"})");
    EXPECT_THAT(AnswerWhileTheIdeIsBusy(call).Text,
                testing::StartsWith("Error: editor_open_file (none.pas) is still running in the IDE main thread"));
    // The caller has its answer already, so the real outcome, a missing file, can only be seen in
    // the log.
    EXPECT_TRUE(AwaitLogLine("editor_open_file ist nach der Antwort des Aufrufs fertig geworden: Fehler: Datei nicht "
                             "gefunden: " +
                             Path("none.pas") + " (aufgelöst aus \"none.pas\")"));
    // The refusal that the agent got in English on time-out is logged in German as well.
    EXPECT_TRUE(AwaitLogLine("Fehler: editor_open_file (none.pas) läuft nach 0.2 s noch im Hauptthread der IDE"));
    // So does what a late success answers.
    auto opened = Client.StartTool("editor_open_file", R"({"fileName":"Sample.pas"})");
    // The agent is told of an error although the open succeeds in the end; the log line below is
    // where the success shows.
    EXPECT_THAT(AnswerWhileTheIdeIsBusy(opened).Text, testing::StartsWith("Error: editor_open_file (Sample.pas)"));
    EXPECT_TRUE(AwaitLogLine("editor_open_file ist nach der Antwort des Aufrufs fertig geworden: Geöffnet: " +
                             Path("Sample.pas")));
}

} // namespace
} // namespace Kelm::Testing
