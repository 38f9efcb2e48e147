#include "mcp/tools/project/files/Kelm.MCP.Project.UsesClause.h"

#include <gmock/gmock.h>

namespace Kelm::Mcp {
namespace {

using testing::ElementsAre;

std::string Crlf(std::string_view AText)
{
    return ReplaceAll(AText, "\n", "\r\n");
}

const auto Program = Crlf("\xEF\xBB\xBF{ uses Fake; } program P;\n\n{$R *.res} // icon\n\nuses\n"
                          "  SysUtils, // runtime\n\n  { the model }\n  App.Model in 'App.Model.pas',\n"
                          "  Main in 'Main.pas' {MainForm}; // the form\n\nbegin\n  Writeln('uses X;');\nend.\n");

TEST(UsesClause, FindsTheClauseOutsideCommentsAndStringsWithTheCommentBehindIt)
{
    const auto span = FindClauseSpan(Program, false);
    ASSERT_TRUE(span);
    EXPECT_TRUE(span->In(Program).starts_with("uses\r\n  SysUtils"));
    EXPECT_TRUE(span->In(Program).ends_with("{MainForm}; // the form"));

    const auto package = Crlf("package K;\n\nrequires\n  rtl;\n\ncontains\n  U in 'U.pas'; x := 1;\n\nend.\n");
    const auto contains = FindClauseSpan(package, true);
    ASSERT_TRUE(contains);
    EXPECT_EQ(contains->In(package), "contains\r\n  U in 'U.pas';");
    EXPECT_FALSE(FindClauseSpan("program P; begin end.", false));

    EXPECT_EQ(*ReplaceClause(package, Crlf("package L;\ncontains A;\nend."), true),
              Crlf("package K;\n\nrequires\n  rtl;\n\ncontains A; x := 1;\n\nend.\n"));
}

TEST(UsesClause, ComparesCodeWithoutCommentsAndBlanks)
{
    const auto split = SplitCodeAndComments("{$R *.res} // icon\r\n(* old *) { $R } uses a, 'b c';");
    EXPECT_EQ(split.Code, "{$R*.RES}USESA,'b c';");
    EXPECT_THAT(split.Comments, ElementsAre("// icon", "(* old *)", "{ $R }"));
    EXPECT_EQ(ClauseCodeText("uses {$IFDEF X} a in 'a.pas' {Form1}, // c\r\n b;"), "USESAIN'A.PAS',B;");
}

TEST(UsesClause, TakesTheIdesEntryOnlyFromTheClause)
{
    const auto text = Crlf("{ Main program of the app }\nprogram P;\n// Main: the start\nuses\n  MainTools,\n"
                           "  Main in 'src\\Main.pas' {MainForm},\n  Other;\nbegin\nend.\n");
    EXPECT_EQ(FindIdeEntryText(text, false, "main"), "Main in 'src\\Main.pas' {MainForm}");
    EXPECT_EQ(FindIdeEntryText(text, false, "Other"), "Other");
    EXPECT_EQ(FindIdeEntryText(text, false, "Main.Tools"), "");
    EXPECT_EQ(FindIdeEntryText(text, false, "Missing"), "");
}

TEST(UsesClause, InsertsTheEntryBeforeTheSemicolon)
{
    EXPECT_EQ(*InsertClauseEntry(Program, false, "New in 'New.pas'"),
              ReplaceAll(Program, "{MainForm}; // the form\r\n", "{MainForm}, // the form\r\n  New in 'New.pas';\r\n"));
    EXPECT_EQ(*InsertClauseEntry("program P; uses A, B; begin end.", false, "C"),
              "program P; uses A, B, C; begin end.");
    EXPECT_EQ(*InsertClauseEntry(Crlf("program P;\nuses\n  A,\n  B; x\n"), false, "C"),
              Crlf("program P;\nuses\n  A,\n  B,\n  C; x\n"));
    EXPECT_FALSE(InsertClauseEntry("program P; begin end.", false, "C"));
}

TEST(UsesClause, RemovesOneEntryAndKeepsEveryOtherByte)
{
    struct TCase
    {
        const char* Unit;
        std::string Expected;
    };
    for (const auto& [unit, expected] : std::initializer_list<TCase>{
             {"App.Model", ReplaceAll(Program, "  App.Model in 'App.Model.pas',\r\n", "")},
             {"SysUtils", ReplaceAll(Program, "SysUtils, ", "")},
             {"Main", ReplaceAll(Program, ",\r\n  Main in 'Main.pas' {MainForm}", "")},
         }) {
        const auto removal = RemoveClauseEntry(Program, false, unit);
        EXPECT_EQ(removal.Outcome, roRemoved) << unit;
        EXPECT_EQ(removal.Text, expected) << unit;
    }

    const auto withComment = Crlf("program P;\nuses\n  A,\n  // the last\n  B in 'B.pas'; // b\nbegin\nend.\n");
    EXPECT_EQ(RemoveClauseEntry(withComment, false, "b").Text,
              Crlf("program P;\nuses\n  A;\n  // the last\nbegin\nend.\n"));
    EXPECT_EQ(RemoveClauseEntry("program P; uses A; begin end.", false, "A").Outcome, roOnlyEntry);
    EXPECT_EQ(RemoveClauseEntry(Program, false, "Missing").Outcome, roNotFound);
}

TEST(UsesClause, DeclinesARemovalThatWouldLeaveADirectiveAlone)
{
    const auto conditional =
        Crlf("program P;\nuses\n  A,\n  {$IFDEF LINUX}\n  B in 'B.pas'\n  {$ENDIF};\nbegin\nend.\n");
    EXPECT_EQ(RemoveClauseEntry(conditional, false, "B").Outcome, roUnbalancedDirective);

    const auto inside = Crlf("program P;\nuses\n  {$IFDEF LINUX} A, {$ENDIF}\n  B;\nbegin\nend.\n");
    const auto removal = RemoveClauseEntry(inside, false, "A");
    EXPECT_EQ(removal.Outcome, roRemoved);
    EXPECT_EQ(removal.Text, Crlf("program P;\nuses\n  {$IFDEF LINUX} {$ENDIF}\n  B;\nbegin\nend.\n"));
}

TEST(UsesClause, RenamesAnEntryAndKeepsItsFormComment)
{
    EXPECT_EQ(*RenameClauseEntry(Program, false, "main", "App.Main in 'App.Main.pas'"),
              ReplaceAll(Program, "Main in 'Main.pas' {MainForm}", "App.Main in 'App.Main.pas' {MainForm}"));
    EXPECT_EQ(*RenameClauseEntry(Program, false, "App.Model", "Model in 'it''s.pas' {Other}"),
              ReplaceAll(Program, "App.Model in 'App.Model.pas'", "Model in 'it''s.pas' {Other}"));
    EXPECT_FALSE(RenameClauseEntry(Program, false, "Missing", "X"));
}

} // namespace
} // namespace Kelm::Mcp
