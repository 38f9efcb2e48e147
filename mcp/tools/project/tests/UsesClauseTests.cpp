/*
 * Checks the functions that find, compare and rewrite the uses clause of a program or the contains
 * clause of a package, and the repair of a project source that the IDE has written anew. The
 * clause tests pass plain strings in and compare the returned text byte for byte, line breaks and
 * comments included. The repair tests run on TFakeSourceEditor in a fixed order:
 * CaptureProjectSource takes the old text, SetContent plays the IDE's rewrite, and a RepairAfter
 * function then merges the two through the editor. The editor's Steps tells how many writers that
 * took.
 */
#include "mcp/tools/project/files/Kelm.MCP.Project.SourceRepair.h"
#include "mcp/tools/project/files/Kelm.MCP.Project.UsesClause.h"
#include "platform/ide/EditView.h"
#include "platform/ide/Module.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using Testing::Crlf;
using testing::ElementsAre;

// Holds what a plain text search would trip over: a byte order mark, "uses" in a comment before
// the clause and in a string behind it, a comment on its own line, a form comment, and a remark
// behind the semicolon. Several tests derive their expected text from it with ReplaceAll, so a
// changed line here must be changed in their search strings too.
const auto Program = Crlf("\xEF\xBB\xBF{ uses Fake; } program P;\n\n{$R *.res} // icon\n\nuses\n"
                          "  SysUtils, // runtime\n\n  { the model }\n  App.Model in 'App.Model.pas',\n"
                          "  Main in 'Main.pas' {MainForm}; // the form\n\nbegin\n  Writeln('uses X;');\nend.\n");

TEST(UsesClause, FindsTheClauseOutsideCommentsAndStringsWithTheCommentBehindIt)
{
    // The flag picks the keyword: false looks for "uses", true for the "contains" of a package.
    const auto span = FindClauseSpan(Program, false);
    ASSERT_TRUE(span);
    EXPECT_TRUE(span->In(Program).starts_with("uses\r\n  SysUtils"));
    // The span runs past the semicolon to the end of the remark on that line, so whoever replaces
    // the clause replaces its last remark with it.
    EXPECT_TRUE(span->In(Program).ends_with("{MainForm}; // the form"));

    const auto package = Crlf("package K;\n\nrequires\n  rtl;\n\ncontains\n  U in 'U.pas'; x := 1;\n\nend.\n");
    const auto contains = FindClauseSpan(package, true);
    ASSERT_TRUE(contains);
    // Code behind the semicolon is no remark, so here the span stops at the semicolon and "x :=
    // 1;" stays out.
    EXPECT_EQ(contains->In(package), "contains\r\n  U in 'U.pas';");
    EXPECT_FALSE(FindClauseSpan("program P; begin end.", false));

    // Only the clause is taken from the second text: the name L is ignored, and K, the requires
    // clause and "x := 1;" stay as they were.
    EXPECT_EQ(*ReplaceClause(package, Crlf("package L;\ncontains A;\nend."), true),
              Crlf("package K;\n\nrequires\n  rtl;\n\ncontains A; x := 1;\n\nend.\n"));
}

TEST(UsesClause, ComparesCodeWithoutCommentsAndBlanks)
{
    const auto split = SplitCodeAndComments("{$R *.res} // icon\r\n(* old *) { $R } uses a, 'b c';");
    // Blanks go and letters become capitals, but quoted text keeps both, as 'b c' shows. A
    // directive counts as code only if the dollar sign follows the brace at once: {$R *.res} is
    // code, { $R } is a comment.
    EXPECT_EQ(split.Code, "{$R*.RES}USESA,'b c';");
    EXPECT_THAT(split.Comments, ElementsAre("// icon", "(* old *)", "{ $R }"));
    // Units that the branches of a conditional name between the same separators are what the IDE writes apart.
    EXPECT_EQ(ClauseUnits("program P; uses {$IFDEF X} a in 'a.pas' {Form1} {$ELSE} b {$ENDIF}, // c\r\n C.d;", false),
              ClauseUnits("program P;\r\nuses\r\n  A in 'A.PAS',\r\n  B,\r\n  c.D;", false));
    // Here the quoted path is in capitals too, so entries that differ only in the case of their
    // file name compare as equal. The rtl of the requires clause is not among the units.
    EXPECT_THAT(*ClauseUnits("package K; requires rtl; contains x in 'x.pas'; end.", true),
                ElementsAre("X IN 'X.PAS'"));
    EXPECT_FALSE(ClauseUnits("program P; begin end.", false));
}

TEST(UsesClause, TakesTheIdesEntryOnlyFromTheClause)
{
    const auto text = Crlf("{ Main program of the app }\nprogram P;\n// Main: the start\nuses\n  MainTools,\n"
                           "  Main in 'src\\Main.pas' {MainForm},\n  Other;\nbegin\nend.\n");
    // The name must match a whole entry, in any case: "main" passes over both comments and
    // MainTools. The entry comes back with its path and form comment, but without the comma.
    EXPECT_EQ(FindIdeEntryText(text, false, "main"), "Main in 'src\\Main.pas' {MainForm}");
    EXPECT_EQ(FindIdeEntryText(text, false, "Other"), "Other");
    // A dotted name is not the same as one written without the dot, so MainTools is no match, and
    // no match gives an empty string.
    EXPECT_EQ(FindIdeEntryText(text, false, "Main.Tools"), "");
    EXPECT_EQ(FindIdeEntryText(text, false, "Missing"), "");
}

TEST(UsesClause, InsertsTheEntryBeforeTheSemicolon)
{
    // The old semicolon becomes a comma in its place, before the remark. "// the form" thus stays
    // beside Main, and the new entry gets a line of its own with the semicolon behind it.
    EXPECT_EQ(*InsertClauseEntry(Program, false, "New in 'New.pas'"),
              ReplaceAll(Program, "{MainForm}; // the form\r\n", "{MainForm}, // the form\r\n  New in 'New.pas';\r\n"));
    // A clause on one line stays on one line.
    EXPECT_EQ(*InsertClauseEntry("program P; uses A, B; begin end.", false, "C"),
              "program P; uses A, B, C; begin end.");
    // The remaining code of the last line, here "x", moves behind the new semicolon.
    EXPECT_EQ(*InsertClauseEntry(Crlf("program P;\nuses\n  A,\n  B; x\n"), false, "C"),
              Crlf("program P;\nuses\n  A,\n  B,\n  C; x\n"));
    EXPECT_FALSE(InsertClauseEntry("program P; begin end.", false, "C"));
}

TEST(UsesClause, PutsANewClauseWhereTheIdePutItAndKeepsTheTextAround)
{
    // Before is the text with its comments, After the IDE's text with the new clause. The result
    // is Before with the clause set in at the matching place: in the first case "// icon" and the
    // blank line above requires survive, and contains lands behind "rtl;".
    const struct
    {
        std::string Before, After, Expected;
        bool IsDpk;
    } cases[] = {
        {Crlf("package K;\n\n{$R *.res} // icon\n\nrequires\n  rtl;\n\nend.\n"),
         Crlf("package K;\n\n{$R *.res}\nrequires\n  rtl;\n\ncontains\n  U in 'U.pas';\n\nend.\n"),
         Crlf("package K;\n\n{$R *.res} // icon\n\nrequires\n  rtl;\n\ncontains\n  U in 'U.pas';\n\nend.\n"), true},
        {Crlf("program P;\n{ main }\nbegin\nend.\n"), Crlf("program P;\n\nuses\n  U in 'U.pas';\n\nbegin\nend.\n"),
         Crlf("program P;\n{ main }\nuses\n  U in 'U.pas';\n\nbegin\nend.\n"), false}};
    for (const auto& [before, after, expected, isDpk] : cases)
        EXPECT_EQ(InsertNewClause(before, after, isDpk), expected) << before;
    // There is no result if the old text already has a clause, or if the code around it differs,
    // as with P and Q below: then no place in the old text surely matches the one in the new.
    EXPECT_FALSE(InsertNewClause(Program, Program, false)) << "a clause that was there";
    EXPECT_FALSE(
        InsertNewClause(Crlf("program P;\nbegin\nend.\n"), Crlf("program Q;\n\nuses U;\n\nbegin\nend.\n"), false))
        << "other code";
}

/// A program whose uses clause is AClause.
std::string ProgramWith(std::string_view AClause)
{
    return Crlf("program P;\nuses\n" + std::string(AClause) + "\nbegin\nend.\n");
}

TEST(UsesClause, RemovesOneEntryAndKeepsEveryOtherByte)
{
    struct TCase
    {
        const char* Unit;
        std::string Expected;
    };
    // An entry in the middle goes with the comma behind it. The last one goes with the comma
    // before it, and the semicolon moves up: without Main the clause ends in "App.Model in
    // 'App.Model.pas';".
    for (const auto& [unit, expected] : std::initializer_list<TCase>{
             {"App.Model", ReplaceAll(Program, "  App.Model in 'App.Model.pas',\r\n", "")},
             // The remark behind an entry on a line of its own goes with it.
             {"SysUtils", ReplaceAll(Program, "  SysUtils, // runtime\r\n", "")},
             {"Main", ReplaceAll(Program, ",\r\n  Main in 'Main.pas' {MainForm}; // the form", ";")},
         }) {
        const auto removal = RemoveClauseEntry(Program, false, unit);
        EXPECT_EQ(removal.Outcome, roRemoved) << unit;
        EXPECT_EQ(removal.Text, expected) << unit;
    }
    // A comment goes with the entry if it starts and closes on the entry's line and belongs to it
    // alone. "{ a } (* and *)" behind A goes, while "{ a" that closes a line further down stays,
    // as does "// both" behind A and B.
    const struct
    {
        const char* Clause;
        const char* Unit;
        const char* Expected;
    } remarks[] = {
        {"  A, { a } (* and *)\n  B;", "A", "  B;"},
        // A comment of its own line stays, as does one behind two entries.
        {"  A,\n  // about B\n  B, // b\n  C;", "B", "  A,\n  // about B\n  C;"},
        {"  A, B, // both\n  C;", "B", "  A, // both\n  C;"},
        {"  A, // a\n\n  { the model }\n  B; // b", "B", "  A; // a\n\n  { the model }"},
        {"  A, B; // both", "B", "  A; // both"},
        {"  A, { a\n  and more }\n  B;", "A", "  { a\n  and more }\n  B;"},
        {"  A, // a\n  B {$IFDEF X} // b\n  {$ENDIF};", "A", "  B {$IFDEF X} // b\n  {$ENDIF};"},
    };
    for (const auto& [clause, unit, expected] : remarks)
        EXPECT_EQ(RemoveClauseEntry(ProgramWith(clause), false, unit).Text, ProgramWith(expected)) << clause;

    // The semicolon takes the place of the comma behind A. Put behind "// the last", it would be
    // part of that comment, and the clause would have no end.
    const auto withComment = Crlf("program P;\nuses\n  A,\n  // the last\n  B in 'B.pas'; // b\nbegin\nend.\n");
    EXPECT_EQ(RemoveClauseEntry(withComment, false, "b").Text,
              Crlf("program P;\nuses\n  A;\n  // the last\nbegin\nend.\n"));
    // A uses clause without a unit does not compile, so the sole entry is reported instead of
    // removed.
    EXPECT_EQ(RemoveClauseEntry("program P; uses A; begin end.", false, "A").Outcome, roOnlyEntry);
    EXPECT_EQ(RemoveClauseEntry(Program, false, "Missing").Outcome, roNotFound);
}

TEST(UsesClause, RemovesAnEntryWithTheSeparatorOfItsOwnConditionOrNotAtAll)
{
    // An entry can go only with a comma that stands under the same condition. In "A {$IFNDEF
    // CPUX64}, B {$ENDIF};" B and its comma are compiled together, so both go. A cannot: where
    // CPUX64 is defined, the comma and B drop out, and "uses ;" would be left.
    const struct
    {
        const char* Clause;
        const char* Unit;
        const char* Expected; ///< The clause afterwards, or the directive in the way.
    } cases[] = {
        // Which units the other condition compiles stays as it was: no directive goes, none moves across a comma.
        {"  A in 'A.pas' {$IFNDEF CPUX64},\n  B in 'B.pas' {$ENDIF};", "B",
         "  A in 'A.pas' {$IFNDEF CPUX64}\n  {$ENDIF};"},
        {"  C,\n  A in 'A.pas' {$IFNDEF CPUX64},\n  B in 'B.pas' {$ENDIF};", "A",
         "  C\n  {$IFNDEF CPUX64},\n  B in 'B.pas' {$ENDIF};"},
        {"  A {$IFDEF X}, B {$ENDIF}, C;", "B", "  A {$IFDEF X} {$ENDIF}, C;"},
        {"  {$IFDEF LINUX} A, {$ENDIF}\n  B;", "A", "  {$IFDEF LINUX} {$ENDIF}\n  B;"},
        {"  A,\n  {$IFDEF X}\n  B,\n  {$ENDIF}\n  C;", "B", "  A,\n  {$IFDEF X}\n  {$ENDIF}\n  C;"},
        // Each comma beside the entry belongs to another condition than the entry.
        {"  A in 'A.pas' {$IFNDEF CPUX64},\n  B in 'B.pas' {$ENDIF};", "A", "{$IFNDEF CPUX64}"},
        {"  A,\n  {$IFDEF LINUX}\n  B in 'B.pas'\n  {$ENDIF};", "B", "{$IFDEF LINUX}"},
        {"  {$IFDEF X} A, {$ENDIF} B;", "B", "{$ENDIF}"},
        // The branches name their units between the same two separators: without one of them, the other condition
        // would stand between a separator and the ";" with nothing.
        {"  C,\n  {$IFDEF MSWINDOWS}\n  A in 'A.pas'\n  {$ELSE}\n  B in 'B.pas'\n  {$ENDIF};", "B",
         "{$IFDEF MSWINDOWS}"},
        {"  C,\n  {$IF Defined(X)} A {$ELSE} B {$IFEND},\n  D;", "A", "{$IF Defined(X)}"},
        {"  {$IFDEF X} A {$ELSEIF Y} B {$ELSE} D {$ENDIF};", "D", "{$IFDEF X}"},
        // An included file may bring entries and their separators: the directive stays where it stands.
        {"  A,\n  B in 'B.pas'\n  {$I more.inc};", "B", "  A\n  {$I more.inc};"},
        {"  A,\n  B {$I more.inc},\n  C;", "B", "  A\n  {$I more.inc},\n  C;"},
        {"  A {$INCLUDE more.inc},\n  C;", "A", "{$INCLUDE more.inc}"},
        // A unit in the other branch leaves the neighbour's own comma as it was.
        {"  C,\n  {$IFDEF X} A {$ELSE} B {$ENDIF},\n  D;", "D", "  C,\n  {$IFDEF X} A {$ELSE} B {$ENDIF};"},
    };
    for (const auto& [clause, unit, expected] : cases) {
        const auto removal = RemoveClauseEntry(ProgramWith(clause), false, unit);
        // Expected serves two kinds of case: one that begins with "{$" is the directive to be
        // reported. An expected clause must therefore keep its leading blanks, even where a
        // directive comes first in it.
        if (std::string_view(expected).starts_with("{$")) {
            EXPECT_EQ(removal.Outcome, roSharesConditional) << clause;
            EXPECT_EQ(removal.Directive, expected) << clause;
        } else {
            EXPECT_EQ(removal.Outcome, roRemoved) << clause;
            EXPECT_EQ(removal.Text, ProgramWith(expected)) << clause;
        }
    }
}

TEST(UsesClause, NamesTheConditionUnderWhichTheClauseEnds)
{
    // An empty string means that the clause ends under no condition: {$ENDIF} comes before the
    // semicolon here. A text without any clause gives no value at all, as the last check shows.
    EXPECT_EQ(ConditionalAtClauseEnd("program P; uses A {$IFDEF X}, B {$ENDIF}; begin end.", false), "");
    // The first clause found counts. Its semicolon stands between {$IFDEF X} and {$ELSE}, so the
    // opening directive is the answer.
    EXPECT_EQ(ConditionalAtClauseEnd("program P; {$IFDEF X} uses A; {$ELSE} uses B; {$ENDIF} begin end.", false),
              "{$IFDEF X}");
    EXPECT_EQ(ConditionalAtClauseEnd("package K; contains (*$IFDEF X*) A; (*$ENDIF*) end.", true), "(*$IFDEF X*)");
    EXPECT_FALSE(ConditionalAtClauseEnd("program P; begin end.", false));
}

TEST(UsesClause, MergesTheDirectivesThatTheIdeChangedIntoTheOldText)
{
    // The text of a package up to where its contains clause would begin, with a comment, a remark
    // and blank lines that the IDE's versions below lack.
    const auto head = Crlf("package K;\n\n{$R *.res}\n// runtime only\n\nrequires\n  rtl, // base\n\n  vcl;\n\n");
    const auto withScript = head + "{$R 'E.res' 'E.rc'}\r\n";
    // The first two cases are each other's reverse: one adds the script directive to head and
    // gives withScript, the other drops it and gives head again, with the comments kept both ways.
    // A case without Merged stands for a change that must not be merged.
    const struct
    {
        std::string Old, New;
        std::optional<std::string> Merged;
    } cases[] = {
        // The IDE's text without the comments and blank lines, with the directive of a new .rc above the clause.
        {head, Crlf("package K;\n\n{$R *.res}\nrequires\n  rtl,\n  vcl;\n{$R 'E.res' 'E.rc'}\n\n"), withScript},
        {withScript, Crlf("package K;\n\n{$R *.res}\nrequires\n  rtl,\n  vcl;\n\n"), head},
        {"program P; {$R *.res} ", Crlf("program P;\n\n{$R *.res}\n{$R 'E.res' 'E.rc'}\n\n"),
         "program P; {$R *.res} {$R 'E.res' 'E.rc'} "},
        // A changed requires clause is more than a directive.
        {head, Crlf("package K;\n\n{$R *.res}\nrequires\n  rtl,\n  vcl,\n  xml;\n\n"), std::nullopt},
    };
    for (const auto& [old, changed, merged] : cases)
        EXPECT_EQ(MergeDirectiveChanges(old, changed), merged) << changed;
}

TEST(UsesClause, RenamesAnEntryAndKeepsItsFormComment)
{
    // The new entry brings no form comment, so {MainForm} is carried over. Below, the new entry
    // has {Other} of its own, which is used as given.
    EXPECT_EQ(*RenameClauseEntry(Program, false, "main", "App.Main in 'App.Main.pas'"),
              ReplaceAll(Program, "Main in 'Main.pas' {MainForm}", "App.Main in 'App.Main.pas' {MainForm}"));
    EXPECT_EQ(*RenameClauseEntry(Program, false, "App.Model", "Model in 'it''s.pas' {Other}"),
              ReplaceAll(Program, "App.Model in 'App.Model.pas'", "Model in 'it''s.pas' {Other}"));
    EXPECT_FALSE(RenameClauseEntry(Program, false, "Missing", "X"));
}

/// A buffer that counts its undo steps: one for each writer that changed it.
class TFakeSourceEditor : public TInterfacedObject<IOTASourceEditor, IOTAEditorContent>
{
public:
    TFakeSourceEditor(std::string AFile, std::string ABytes) : FFile(std::move(AFile)), FBytes(std::move(ABytes)) {}

    int Steps = 0;

    std::string GetFileName() const override { return FFile; }
    // Follows the writers alone, so text set with SetContent does not count as a modification.
    bool GetModified() const override { return Steps > 0; }
    void MarkModified() override {}
    TRef<IOTAModule> GetModule() const override { return nullptr; }
    void Show() override {}
    TRef<IOTAEditReader> CreateReader() override { return MakeRef<TReader>(*this); }
    // The writer refers to this editor, which must outlive it, and its changes show in the buffer
    // only once the last reference to it is gone.
    TRef<IOTAEditWriter> CreateUndoableWriter() override { return MakeRef<TWriter>(*this); }
    int GetLinesInBuffer() const override { return 0; }
    int GetEditViewCount() const override { return 0; }
    TRef<IOTAEditView> GetEditView(int) const override { return nullptr; }
    std::string GetContent() const override { return FBytes; }
    // Plays the IDE's own rewrite: the bytes change, but Steps does not, so a test counts just the
    // writers of the repair.
    void SetContent(std::string ABytes) override { FBytes = std::move(ABytes); }

private:
    struct TReader : TInterfacedObject<IOTAEditReader>
    {
        explicit TReader(const TFakeSourceEditor& AEditor) : Editor(AEditor) {}
        std::string GetText(size_t APosition, size_t ACount) const override
        {
            // substr throws for a start beyond the end, so a read from there gives an empty string
            // instead.
            return APosition < Editor.FBytes.size() ? Editor.FBytes.substr(APosition, ACount) : std::string();
        }
        const TFakeSourceEditor& Editor;
    };

    struct TWriter : TInterfacedObject<IOTAEditWriter>
    {
        explicit TWriter(TFakeSourceEditor& AEditor) : Editor(AEditor) {}
        // The edit takes effect here, with the text behind At kept. On "abcdef", CopyTo(2),
        // DeleteTo(4) and Insert("X") give "ab" + "X" + "ef". Until then FBytes is untouched, so
        // positions count in the old text throughout. std::min covers a DeleteTo beyond the end.
        ~TWriter() override
        {
            Editor.FBytes = Result + Editor.FBytes.substr(std::min(At, Editor.FBytes.size()));
            ++Editor.Steps;
        }
        void CopyTo(size_t APosition) override
        {
            // Positions must not go back: the length is unsigned, so an APosition below At would
            // wrap round to a huge count.
            Result += Editor.FBytes.substr(At, APosition - At);
            At = APosition;
        }
        void DeleteTo(size_t APosition) override { At = APosition; }
        void Insert(std::string_view AText) override { Result += AText; }
        TFakeSourceEditor& Editor;
        std::string Result;
        size_t At = 0;
    };

    std::string FFile;
    std::string FBytes;
};

TEST(SourceRepair, PutsTheOldClauseBackWithTheNewEntryInOneStep)
{
    const auto before = Crlf(
        "\xEF\xBB\xBFprogram P;\n\n// icon\n{$R *.res}\n\nuses\n  A, // first\n\n  B in 'B.pas';\n\nbegin\nend.\n");
    const auto editor = MakeRef<TFakeSourceEditor>("/src/P/P.dpr", before);
    // Must come before SetContent, since the repair needs the old text to put back.
    const auto source = CaptureProjectSource(editor);
    // The IDE's text names the new unit nowhere, so the entry is made from its path, whose quote is doubled.
    editor->SetContent(Crlf("\xEF\xBB\xBFprogram P;\n\n{$R *.res}\n\nuses\n  A,\n  B in 'B.pas';\n\nbegin\nend.\n"));
    const auto note = RepairAfterAdd(source, "/src/P/it's/C.pas");
    EXPECT_THAT(note, testing::HasSubstr("written back with the new entry inserted"));
    EXPECT_THAT(note, testing::HasSubstr("dropped comments or blank lines before the uses clause"));
    // The path is written relative to the folder of the project, with a backslash:
    // "/src/P/it's/C.pas" becomes "it's\C.pas" before its quote is doubled. The remark "// first"
    // and the blank line are back as well.
    EXPECT_EQ(editor->GetContent(), ReplaceAll(before, "'B.pas';", "'B.pas',\r\n  C in 'it''s\\C.pas';"));
    EXPECT_EQ(editor->Steps, 1);

    // Where the text has not changed since the capture, there is nothing to repair and no note; an
    // empty capture gives none either.
    EXPECT_EQ(RepairAfterAdd(CaptureProjectSource(editor), "/src/P/D.pas"), "");
    EXPECT_EQ(RepairAfterAdd({}, "/src/P/D.pas"), "");
}

TEST(SourceRepair, KeepsTheIdesTextWhereTheEntryCannotGo)
{
    const auto only = Crlf("program P;\nuses\n  A in 'A.pas'; // a\nbegin\nend.\n");
    const auto editor = MakeRef<TFakeSourceEditor>("/src/P/P.dpr", only);
    const auto source = CaptureProjectSource(editor);
    editor->SetContent(Crlf("program P;\nuses\n;\nbegin\nend.\n"));
    EXPECT_THAT(RepairAfterRemove(source, "/src/P/A.pas"), testing::HasSubstr("the entry was the ONLY one"));
    // No writer was made: the old clause still names A, and without A it would be empty, so the
    // IDE's text is left alone.
    EXPECT_EQ(editor->Steps, 0);

    const auto lf = MakeRef<TFakeSourceEditor>("/src/P/P.dpr", "program P;\nuses A;\nbegin\nend.\n");
    // Counts the breaks that are a bare line feed; this text has four lines, each ending in one.
    EXPECT_EQ(CaptureProjectSource(lf).Converted, 4u);
    EXPECT_THAT(LineBreakNote(4), testing::HasSubstr("had 4 line break(s) that were not CRLF"));
}

TEST(SourceRepair, PutsBackAClauseThatTheIdeWroteAnewWithoutTheRenamedEntry)
{
    const auto before = Crlf("program P;\n\nuses\n  A, // first\n\n  B in 'B.pas';\n\nbegin\nend.\n");
    const auto editor = MakeRef<TFakeSourceEditor>("/src/P/P.dpr", before);
    const auto source = CaptureProjectSource(editor);
    // A project that the IDE did not switch: the clause is written anew with the same units.
    editor->SetContent(Crlf("program P;\n\nuses\n  A,\n  B in 'B.pas';\n\nbegin\nend.\n"));
    // The IDE's clause still has the units A and B, so just the lost remark and blank line come
    // back; C.pas is not entered.
    EXPECT_EQ(RepairAfterRename(source, "/src/P/B.pas", "/src/P/C.pas").Code, rrRestored);
    EXPECT_EQ(editor->GetContent(), before);
    // Where it changed the units otherwise, its text stays.
    const auto other = CaptureProjectSource(editor);
    editor->SetContent(Crlf("program P;\n\nuses\n  A;\n\nbegin\nend.\n"));
    // With B gone, the clause matches neither the old units nor the renamed ones, and putting the
    // old text back would undo a change that the IDE made.
    EXPECT_EQ(RepairAfterRename(other, "/src/P/B.pas", "/src/P/C.pas").Code, rrNotRestored);
    EXPECT_EQ(editor->GetContent(), Crlf("program P;\n\nuses\n  A;\n\nbegin\nend.\n"));
}

} // namespace
} // namespace Kelm::Mcp
