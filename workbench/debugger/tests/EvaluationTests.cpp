/*
 * Checks how the debugger reads, computes, assigns and calls while a compiled Pascal program is
 * halted. A test runs the program to a marked line, sends expressions through Program and compares
 * the text that comes back, in which "error: " marks a failure and "deferred: " an answer that had
 * to wait for code to run in the program. Tests that assign or call then mostly let the program
 * run on, and its output and exit code show whether it took the change and came through unharmed.
 */
#include "workbench/debugger/tests/DebuggedProgram.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Kelm::Debug {

namespace {

using namespace testing;
using TCases = std::initializer_list<std::pair<std::string, std::string>>;

// The test framework builds a new fixture for each test, so the program is compiled and started
// afresh and no test sees a value that another one assigned.
struct Evaluation : Test
{
    // Unlike Program.Read, this lets the expression run code of the program: Shape.Twice gives 8
    // here, but an error about side effects through Read.
    std::string Call(const std::string& AExpression)
    {
        return Program.Evaluate({.Expression = AExpression, .AllowSideEffects = true});
    }

    // The answer is the new value as the target's type shows it, not the text that was assigned:
    // $10 assigned to Number comes back as 16.
    std::string Assign(const std::string& ATarget, const std::string& AValue)
    {
        return Program.Evaluate({.Expression = ATarget, .NewValue = AValue, .AllowSideEffects = true});
    }

    /// The fixture's own exception shows that the chain of handlers is intact.
    void RunToTheEnd()
    {
        // Step throws if the program ends without halting, so the exception must still be to come.
        // PassException hands it back to the program, whose own handler writes the last line;
        // without an intact chain of handlers the program would not end with 0.
        Program.Step(ormRun);
        EXPECT_EQ(Program.Halt.ExceptionClass, "EConvertError");
        Program.Session->PassException();
        EXPECT_EQ(Program.WaitForEnd().ExitCode, 0);
        EXPECT_EQ(Program.Output.back(), "handled");
    }

    TDebuggedProgram Program{"Values"};
};

TEST_F(Evaluation, ShowsValuesAsPascalWritesThem)
{
    Program.RunTo("all set");
    // The names and values cover what differs between Pascal and gdb's own notation. Names ignore
    // case, as in sMaLl; a quote within a text is doubled and control characters stand outside the
    // quotes as #13#10; Huge is 2^64 - 1 and would show as -1 if it were read as signed; Link.X
    // works without the ^ that Pascal allows to be left out.
    for (const auto& [expression, value] : TCases{{"Number", "-42"},
                                                  {"sMaLl", "200"},
                                                  {"Huge", "18446744073709551615"},
                                                  {"Flag", "True"},
                                                  {"Ratio", "0.1"},
                                                  {"Wide", "2.5"},
                                                  {"Price", "19.99"},
                                                  {"Letter", "'x'"},
                                                  {"Text", "'it''s'#13#10"},
                                                  {"Empty", "''"},
                                                  {"Unicode", "'€'"},
                                                  {"Short", "'short'"},
                                                  {"Chars", "'zero'"},
                                                  {"Color", "clGreen"},
                                                  {"Colors", "[clRed, clBlue]"},
                                                  {"Point", "(X: 1; Y: 2; Name: 'p')"},
                                                  {"Link^.Y + Link.X", "3"},
                                                  {"Row", "(10, 20, 30)"},
                                                  {"Grid", "((1, 2), (3, 4))"},
                                                  {"Grid[1, 0]", "3"},
                                                  {"ByColor[clBlue]", "7"},
                                                  {"Points", "((X: 0; Y: 0; Name: ''), (X: 1; Y: 2; Name: 'p'))"},
                                                  {"Open", "(7, 8)"},
                                                  {"ByRef", "5"},
                                                  {"Counter", "5"},
                                                  {"Limit", "12"},
                                                  {"Greeting", "'hi'"},
                                                  {"Nothing", "nil"},
                                                  {"Shape.Name", "'square'"},
                                                  {"Shape.FEdge", "1.5"},
                                                  {"Shape.Made", "2"},
                                                  {"TSquare.Made", "2"},
                                                  {"List.FCount", "1"}})
        EXPECT_EQ(Program.Read(expression), value) << expression;
    // The address of the object differs from run to run, so only its form is compared.
    EXPECT_THAT(Program.Read("Shape"),
                MatchesRegex(R"(TSquare\(\$[0-9A-F]+\) \(FName: 'square'; FSides: 4; FEdge: 1.5\))"));
    EXPECT_EQ(Program.Frames().front().Header, "Show(5, (7, 8))");
}

TEST_F(Evaluation, KnowsPascalsOperatorsAndLiterals)
{
    Program.RunTo("all set");
    // The results follow from Pascal's rules. Division truncates toward zero, so -42 div 5 is -8
    // and leaves -2 for mod; shl binds tighter than or, so 16 or 1 gives 17; Byte(-42) keeps the
    // low eight bits, 256 - 42 = 214. The last case works only if "and" stops at its false left
    // side, as reading a field of nil is an error.
    for (const auto& [expression, value] : TCases{{"$FF + 2 * 3", "261"},
                                                  {"Number div 5", "-8"},
                                                  {"Number mod 5", "-2"},
                                                  {"7 / 2", "3.5"},
                                                  {"1.5e-1 * 2", "0.3"},
                                                  {"1 shl 4 or 1", "17"},
                                                  {"not Flag", "False"},
                                                  {"-Number", "42"},
                                                  {"Huge > 1", "True"},
                                                  {"Ratio = 0.1", "True"},
                                                  {"'abc' + Letter + #33", "'abcx!'"},
                                                  {"Point.Name <> 'p'", "False"},
                                                  {"Text[1]", "'i'"},
                                                  {"Length(Text)", "6"},
                                                  {"Length(Points)", "2"},
                                                  {"High(Row)", "3"},
                                                  {"High(Open)", "1"},
                                                  {"Low(TColor)", "clRed"},
                                                  {"Ord(Color)", "1"},
                                                  {"Chr(65)", "'A'"},
                                                  {"SizeOf(TPoint)", "16"},
                                                  {"TColor(2)", "clBlue"},
                                                  {"Byte(Number)", "214"},
                                                  {"Color in Colors", "False"},
                                                  {"Letter in ['a'..'z']", "True"},
                                                  {"Colors - [clRed]", "[clBlue]"},
                                                  {"Shape is TSquare", "True"},
                                                  {"(Shape as TSquare).FEdge", "1.5"},
                                                  {"@Point = Link", "True"},
                                                  {"Assigned(Nothing) and (Nothing.FSides > 0)", "False"}})
        EXPECT_EQ(Program.Read(expression), value) << expression;
}

TEST_F(Evaluation, ExplainsWhatItCannotEvaluate)
{
    Program.RunTo("all set");
    // The last two expressions below would create this file if a part of them reached gdb as a
    // command, one through a line break and one through a gdb function. That it does not exist
    // afterwards proves more than the error text does.
    const auto marker = Program.Folder.Path("marker");
    // Read allows no side effects, so the routines Twice and Parse are refused here rather than
    // called. The 5000 parentheses must be turned down for their length, before anything tries to
    // follow their nesting.
    for (const auto& [expression, reason] : TCases{{"Unknown", "Undeclared identifier: 'Unknown'"},
                                                   {"1 +", "incomplete"},
                                                   {"'open", "Unterminated"},
                                                   {"Number div 0", "Division by zero"},
                                                   {"Row[4]", "out of range (1..3)"},
                                                   {"Nothing.FSides", "nil"},
                                                   {"TShape.FSides", "TShape is a type, not a value"},
                                                   {"Number + Text", "Incompatible types"},
                                                   {"PPoint(8)^.X", "Inaccessible"},
                                                   {"Shape.Twice", "side effects"},
                                                   {"Parse('1')", "side effects"},
                                                   {std::string(5000, '('), "too long"},
                                                   {"1\"\nshell touch " + marker, "Syntax error"},
                                                   {"$_shell(\"touch " + marker + "\")", "Syntax error"}})
        EXPECT_THAT(Program.Read(expression), AllOf(StartsWith("error: "), HasSubstr(reason))) << expression;
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(Evaluation, SeesEnclosingRoutinesSelfAndCallers)
{
    // RunTo adds its own breakpoint to this list and removes only that one, so "in method" stays
    // set for the Step further down.
    Program.Launch.Breakpoints = {Program.BreakpointAt("in method")};
    Program.RunTo("in nested");
    EXPECT_EQ(Program.Read("Number"), "-42");

    Program.Step(ormRun);
    EXPECT_EQ(Program.Read("FSides + Self.FSides"), "8");
    EXPECT_EQ(Program.Read("Made"), "2");
    EXPECT_THAT(Program.Read("Number"), HasSubstr("Undeclared"));
    // Frame 0 is the method, which does not know Number; frame 1 is its caller. The program has
    // added 1 to the variable since the first halt, so -41 also shows that the value is read anew
    // and not remembered.
    EXPECT_EQ(Program.Evaluate({.Frame = 1, .Expression = "Number"}), "-41");
}

TEST_F(Evaluation, AssignsWhatFitsAndTheProgramSeesIt)
{
    Program.RunTo("all set");
    // A value may use what the target holds before the assignment: ByRef is 5, so ByRef + 1 gives
    // 6. The last two cases are deferred because a long string needs memory from the program's own
    // heap manager, so code has to run; a short string such as Short is written in place.
    const std::string cases[][3] = {{"Number", "$10", "16"},
                                    {"ByRef", "ByRef + 1", "6"},
                                    {"Flag", "False", "False"},
                                    {"Ratio", "3", "3"},
                                    {"Price", "0.5", "0.5"},
                                    {"Letter", "'y'", "'y'"},
                                    {"Color", "clBlue", "clBlue"},
                                    {"Colors", "[clGreen]", "[clGreen]"},
                                    {"Points[0].X", "9", "9"},
                                    {"TShape.Made", "Shape.Made + 1", "3"},
                                    {"Link", "nil", "nil"},
                                    {"Short", "'ab'", "'ab'"},
                                    {"Text", "'new'", "deferred: 'new'"},
                                    {"Unicode", "'äöü'", "deferred: 'äöü'"}};
    for (const auto& [target, value, result] : cases)
        EXPECT_EQ(Assign(target, value), result) << target;
    // These have to be refused as Pascal would refuse them, for their range, their type, or
    // because the target is a constant. An assignment that slipped through to Number or Short
    // would leave a value that the program never gave it.
    for (const auto& [target, value] : TCases{{"Small", "256"},
                                              {"Number", "'a'"},
                                              {"Number", "1.5"},
                                              {"Color", "1"},
                                              {"Limit", "1"},
                                              {"Point", "Point"},
                                              {"Shape", "List"},
                                              {"Short", "'too long a text'"}})
        EXPECT_THAT(Assign(target, value), StartsWith("error: ")) << target << " := " << value;

    RunToTheEnd();
    // Number was set to 16 and the program adds 1 before it writes, hence 17; "new" is the text
    // assigned above and 6 the new value of ByRef.
    EXPECT_EQ(Program.Output.front(), "17 new square 3 6");
}

TEST_F(Evaluation, CallsRoutinesAndAccessMethods)
{
    Program.Launch.Breakpoints = {Program.BreakpointAt("in method")};
    Program.RunTo("all set");
    // Each answer must carry "deferred: ", which Evaluate puts only before a result that came
    // through the callback. The numbers follow from the object: Twice is 2 * 4 sides, and Area(2)
    // is 1.5 * 1.5 * 2 = 4.5. In the first case the sum can be worked out only once the call has
    // returned.
    for (const auto& [expression, value] : TCases{{"Parse(' 12') + 1", "13"},
                                                  {"Shape.Area(2)", "4.5"},
                                                  {"Shape.Describe('a ')", "'a square'"},
                                                  {"Shape.Twice", "8"},
                                                  {"Shape.Scaled(3)", "30"},
                                                  {"Shape.Corners[3]", "(X: 3; Y: -3; Name: 'square')"},
                                                  {"List.Count", "1"},
                                                  {"List.Text", "'a'#10"},
                                                  {"Bump(Number)", "(no value)"},
                                                  {"Shape.Rename('kept')", "(no value)"}})
        EXPECT_EQ(Call(expression), "deferred: " + value) << expression;

    EXPECT_EQ(Program.Step(ormRun), Program.Line("in method")) << "breakpoints are back";
    RunToTheEnd();
    // Bump changed the variable itself and not a copy: -42 became -41, and the program's own
    // addition makes it -40. Text still ends in #13#10 here, which breaks the first line in two.
    EXPECT_THAT(Program.Output, ElementsAre("-40 it's", " kept 1 5", "9", "handled"));
}

TEST_F(Evaluation, ACallThatFailsLeavesTheProgramSound)
{
    // Has to be set before RunTo, which starts the session with Launch. It bounds the wait for
    // Misbehave(2), which does not come back by itself.
    Program.Launch.CallLimit = std::chrono::seconds(1);
    Program.RunTo("all set");
    EXPECT_EQ(
        Call("Parse('y')"),
        "deferred: error: The call raised exception class EConvertError with message '\"y\" is an invalid integer'");
    EXPECT_THAT(Call("Misbehave(1)"), HasSubstr("Segmentation fault"));
    EXPECT_THAT(Call("Misbehave(2)"), HasSubstr("did not return in time"));
    EXPECT_THAT(Call("Parse(1, 2)"), HasSubstr("Wrong number of arguments"));
    EXPECT_EQ(
        Call("Shape.ClassName"),
        "deferred: error: 'ClassName' cannot be called from the debugger: it was not linked, or has no debug information");
    RunToTheEnd();
}

TEST_F(Evaluation, ACallThatEndsTheProgramEndsTheSessionWithItsExitCode)
{
    Program.RunTo("all set");
    // The call cannot return any more, so its callback has to be answered by the end of the
    // session; otherwise Evaluate would report "deferred: nothing".
    EXPECT_EQ(Call("Misbehave(3)"), "deferred: error: The program ended during the call");
    EXPECT_EQ(Program.WaitForEnd().ExitCode, 3);
}

TEST(OptimisedEvaluation, ShowsTrueValuesOrSaysWhyNot)
{
    TDebuggedProgram program("Registers", "src", "-O2");
    program.RunTo("summed");
    // Which variables survive optimisation is up to the compiler, so a true value and the reason
    // for its absence both pass. What must not appear is a stale number from a register that has
    // been used for something else.
    for (const auto* variable : {"Subtotal", "Item"})
        EXPECT_THAT(program.Read(variable), AnyOf("210", "20", HasSubstr("inaccessible here due to optimization")))
            << variable;
    EXPECT_EQ(program.Evaluate({.Expression = "Twice(3)", .AllowSideEffects = true}), "deferred: 6");
}

} // namespace

} // namespace Kelm::Debug
