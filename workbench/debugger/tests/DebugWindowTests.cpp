/*
 * Drives the debugger through the workbench's commands and windows, with a real example program
 * compiled, run and halted underneath. The fixture opens the example's project; a test then sets
 * breakpoints or rewrites a source file, runs a command and pumps events until the process has
 * halted, ended or printed what is awaited. Modal questions are answered by a `TModalAnswer`,
 * which has to exist before the events that open the question are pumped. What counts is what a
 * user would see: line marks, window texts, output lines and the log.
 */
#include "platform/ide/IdeServices.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ListView.h"
#include "tests/support/OutputLines.h"
#include "workbench/core/Texts.h"
#include "workbench/debugger/services/Debugger.h"
#include "workbench/debugger/views/EventLog.h"
#include "workbench/modules/EditView.h"
#include "workbench/shell/Commands.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Workbench {

namespace {

using namespace Testing;
using namespace testing;

// In the example's model.
constexpr int QuantityLine = 51;

struct DebugWindows : TUiTest
{
    DebugWindows() { Ide.Open(Example.Project()); }

    TDebugger& Debugger() const { return *Supports<TDebugger>(IdeService<IOTADebuggerServices>()); }
    // Opens the unit again if its tab is closed, which the test of a breakpoint that outlives its
    // tab relies on.
    TCodeEditorLineFlags FlagsAt(int ALine) { return Ide.OpenEditor(Example.Unit()).Marks().FlagsAt(ALine); }
    // Returns once the program has halted or is gone, so that the caller can look at a settled
    // state. Tests that need the program while it is still running use `Ide.Execute` instead.
    void Execute(std::string_view ACommand)
    {
        ASSERT_TRUE(Ide.Execute(ACommand));
        ASSERT_TRUE(PumpUntil([&] { return !Debugger().Process() || Debugger().Process()->IsHalted(); }));
    }

    void RaiseAnException()
    {
        // The literal is no amount of money, so `ParseMoney` raises its exception. Its "&" must
        // come through to the question's text unchanged.
        WriteBytes(Example.Unit(), ReplaceAll(ReadBytes(Example.Unit()), "ParseMoney(APrice)", "ParseMoney('a&b')"));
        // Without pumping: the question must not open before the test has somebody to answer it.
        ASSERT_TRUE(Ide.Commands().Actions().Find("RunRunCommand")->Execute());
    }

    // Declared before the workbench and therefore destroyed after it: the workbench that has the
    // project open goes first.
    TExample Example;
    TTestWorkbench Ide;
};

TEST_F(DebugWindows, APersonStopsStepsAndChangesAValue)
{
    Ide.Modules().OnGutterClick.Emit(Ide.OpenEditor(Example.Unit()), QuantityLine);
    // Nothing is being debugged yet, so there is nothing to step over and the command must be
    // refused.
    EXPECT_FALSE(Ide.Execute("RunStepOverCommand"));
    Execute("RunRunCommand");
    // The halt comes before the line is executed, so the breakpoint and the execution point share
    // it.
    EXPECT_TRUE(FlagsAt(QuantityLine)[lfBreakpoint] && FlagsAt(QuantityLine)[lfExecutionPoint]);

    ASSERT_TRUE(Ide.Execute("RunEvalModCommand"));
    auto& evaluator = Ide.Form("TEvaluateView");
    auto& result = Named<TMemo>(evaluator, "memResult");
    Named<TEdit>(evaluator, "edtExpression").SetText("AQuantity");
    Named<TButton>(evaluator, "btnEvaluate").Press();
    EXPECT_EQ(result.Text(), "1");
    Named<TEdit>(evaluator, "edtNewValue").SetText("7");
    Named<TButton>(evaluator, "btnModify").Press();
    Execute("RunStepOverCommand");
    EXPECT_TRUE(!FlagsAt(QuantityLine)[lfExecutionPoint] && FlagsAt(QuantityLine + 1)[lfExecutionPoint]);
    // Evaluate was not pressed again: the window has to show the new value by itself.
    EXPECT_EQ(result.Text(), "7");
    Ide.Screenshot("debugger-halted");

    Named<TEdit>(evaluator, "edtExpression").SetText("Bill.Customer");
    // Row 1 is the caller, here the main program. Selecting it must both show its source and
    // evaluate the expression just typed in its frame, again without a press of Evaluate.
    Named<TListView>(Ide.Form("TCallStackView"), "lvFrames").SetItemIndex(1);
    EXPECT_EQ(Ide.Modules().CurrentEditor()->GetFileName(), Example.Program());
    EXPECT_EQ(result.Text(), "'Ada Example'");
    // Why an expression has no value is said in the window's language.
    Named<TEdit>(evaluator, "edtExpression").SetText("Bill.Customer + ");
    Named<TButton>(evaluator, "btnEvaluate").Press();
    EXPECT_EQ(result.Text(),
              Tr("Syntax error: the expression is incomplete", "Syntaxfehler: Der Ausdruck ist unvollständig"));
    Ide.Screenshot("debugger-evaluation-error");

    // The breakpoint command works on the line at the cursor. After it the program must run to its
    // end without another halt.
    Ide.OpenEditor(Example.Unit()).ShowAt(QuantityLine);
    ASSERT_TRUE(Ide.Execute("RunEnableBreakpointCommand"));
    Execute("RunRunCommand");
    EXPECT_FALSE(Debugger().Process());
    // The 7 written in the evaluator has reached the program itself, which would otherwise have
    // printed the quantity 1.
    EXPECT_THAT(Ide.MessageLines(Ide.Messages().OutputGroup().GetGroupName()), Contains(StartsWith("7 x Keyboard")));
    // With the process gone, the execution point must have left the line it was last stepped to.
    EXPECT_EQ(FlagsAt(QuantityLine + 1), TCodeEditorLineFlags());
    ASSERT_TRUE(Ide.Execute("ViewEventLogCommand"));
    Ide.Screenshot("debugger-events");
}

TEST_F(DebugWindows, ABuildWaitsUntilTheUserHasStoppedTheDebuggedProgram)
{
    Debugger().Breakpoints.Add(Example.Unit(), QuantityLine);
    Execute("RunRunCommand");
    ASSERT_TRUE(Debugger().Process());
    // Taken now, because the name is still needed after the process is gone.
    const auto program = Debugger().Process()->GetExeName();
    // The identity changes when the file is replaced, the time when it is written in place;
    // together they show either kind of build. A missing file gives an empty pair.
    const auto fingerprint = [&] {
        const auto facts = GetFileFacts(program);
        return facts ? std::pair(facts->Identity, facts->Modified) : std::pair(TFileIdentity(), TFileTime());
    };
    const auto built = fingerprint();
    {
        // The block ends this answer before the next one, which says yes, is set up.
        const TModalAnswer goOn([](TForm& AQuestion) {
            SaveScreenshot(AQuestion, "debugger-build-question");
            PressButton(AQuestion, mrNo);
        });
        // The command counts as executed although the answer is no; what shows the refusal is the
        // halted process and the unchanged file.
        ASSERT_TRUE(Ide.Execute("ProjectCompileCommand"));
        EXPECT_THAT(goOn.Texts,
                    testing::Contains(Workbench::TrFormat(
                        "%s is being debugged. Stop the debug session first?",
                        "%s wird gerade untersucht. Die Debug-Sitzung zuerst beenden?", ExtractFileName(program))));
    }
    EXPECT_TRUE(Debugger().Process() && Debugger().Process()->IsHalted());
    EXPECT_EQ(fingerprint(), built);

    const TModalAnswer stop(mrYes);
    ASSERT_TRUE(Ide.Execute("ProjectBuildCommand"));
    EXPECT_FALSE(Debugger().Process());
    EXPECT_NE(fingerprint(), built);
}

TEST_F(DebugWindows, EachRunStartsTheOutputAfresh)
{
    const auto output = [&] { return Ide.MessageLines(Ide.Messages().OutputGroup().GetGroupName()); };
    for (int run = 0; run < 2; ++run) {
        Execute("RunRunCommand");
        // The last line is awaited separately, since the end of the process does not say that its
        // output has been shown.
        ASSERT_TRUE(PumpUntil([&] { return !output().empty() && Contains(output().back(), "Total"); })) << run;
    }
    // Both runs print this line once, so a count of 2 would mean that the first run's output had
    // stayed.
    EXPECT_EQ(std::ranges::count(output(), "Invoice for Ada Example"), 1);
}

TEST_F(DebugWindows, AStoppedProgramLeavesWhatItPrintedLast)
{
    // The program says that it has printed its prompt, and then waits for input that never comes.
    const auto waiting = Example.Path("waiting");
    // The file is created only after the flush, so its existence proves that the prompt has left
    // the program's own buffer. Without the flush, stopping the program could lose the text before
    // the workbench had a chance to read it.
    WriteBytes(Example.Program(), "program Invoice;\nvar S: string; F: Text;\nbegin\n  Writeln('ready');\n"
                                  "  Write('name? ');\n  Flush(Output);\n  Assign(F, '" +
                                      waiting + "');\n  Rewrite(F);\n  Close(F);\n  Readln(S);\nend.\n");
    const auto output = [&] { return Ide.MessageLines(Ide.Messages().OutputGroup().GetGroupName()); };
    ASSERT_TRUE(Ide.Execute("RunRunCommand"));
    ASSERT_TRUE(PumpUntil([&] { return FileExists(waiting); }));
    ASSERT_TRUE(Ide.Execute("RunResetCommand"));
    EXPECT_FALSE(Debugger().Process());
    // The prompt has no line end, yet it must appear as a line of its own.
    EXPECT_THAT(output(), ElementsAre("ready", "name? "));
}

TEST_F(DebugWindows, AFloodOfOutputKeepsTheNewestLinesAndNamesTheOthers)
{
    constexpr std::size_t printed = 10'000;
    WriteBytes(Example.Program(), "program Invoice;\nvar I: Integer;\nbegin\n  for I := 1 to " +
                                      std::to_string(printed) + " do\n    Writeln('line ', I);\nend.\n");
    const auto output = [&] { return Ide.MessageLines(Ide.Messages().OutputGroup().GetGroupName()); };
    ASSERT_TRUE(Ide.Execute("RunRunCommand"));
    const auto last = "line " + std::to_string(printed);
    // Both conditions are needed: the process may end while its last lines are still on their way.
    ASSERT_TRUE(PumpUntil([&] { return !Debugger().Process() && !output().empty() && output().back() == last; }));
    // An empty text means that the lines shown and those reported as removed add up to all that
    // were printed.
    EXPECT_EQ(MisaccountedOutput(output(), "Invoice", printed), "");
    Ide.Screenshot("debugger-output-lines-removed");
}

TEST_F(DebugWindows, TheEventLogLetsRoutineEventsGoFirstAndCountsInItsFirstLineAllThatWent)
{
    ASSERT_TRUE(Ide.Execute("ViewEventLogCommand"));
    auto& log = dynamic_cast<TDebugLogView&>(Ide.Form("TDebugLogView"));
    const auto& tree = Named<TVirtualStringTree>(log, "LogTree");
    const auto removed = [](int ACount) {
        return TrFormat("(%d older events were removed from this log, those of threads and modules first.)",
                        "(%d ältere Ereignisse wurden aus diesem Protokoll entfernt, zuerst die von Threads und "
                        "Modulen.)",
                        ACount);
    };
    // Needs at least two rows in the log, as neither node is checked for null.
    const auto firstTwo = [&] { return std::pair{tree.GetFirst()->Text(), tree.GetFirst()->GetNext()->Text()}; };
    log.Add("Process Start");
    for (int i = 1; i <= 10'000; ++i)
        log.Add(std::to_string(i), TEventWeight::ewRoutine);
    // Of 10,001 events the routine ones 1 to 5000 are gone. "Process Start" is older than all of
    // them but stays, and 5001 follows it.
    EXPECT_EQ(firstTwo(), std::pair(removed(5'000), std::string("Process Start")));
    EXPECT_EQ(tree.GetFirst()->GetNext()->GetNext()->Text(), "5001");
    // Without routine events left the oldest others go; the count takes in all that went of the 25,001 events.
    for (int i = 0; i < 15'000; ++i)
        log.Add("halt " + std::to_string(i));
    // The 5,005 rows are the notice and 5,004 events, "halt 9996" to "halt 14999". That leaves
    // 25,001 - 5,004 = 19,997 as removed: the notice adds up all removals, not just the last.
    EXPECT_EQ(tree.Count(), 5'005);
    EXPECT_EQ(firstTwo(), std::pair(removed(25'001 - 5'004), std::string("halt 9996")));
    Ide.Screenshot("debugger-events-removed");
}

TEST_F(DebugWindows, ABreakpointFollowsEditsAndOutlivesItsTab)
{
    const auto breakpoint = Debugger().Breakpoints.Add(Example.Unit(), QuantityLine);
    auto& editor = Ide.OpenEditor(Example.Unit());
    editor.CreateUndoableWriter()->Insert("\r\n");
    editor.Module()->Save(false, true);
    editor.Module()->CloseModule(true);
    EXPECT_EQ(breakpoint->GetLineNumber(), QuantityLine + 1);
    EXPECT_TRUE(FlagsAt(QuantityLine + 1)[lfBreakpoint]);
}

TEST_F(DebugWindows, BreakAtAnExceptionShowsWhereItWasRaised)
{
    RaiseAnException();
    TModalAnswer answer([](TForm& ADialog) {
        SaveScreenshot(ADialog, "debugger-exception");
        Named<TButton>(ADialog, "btnBreak").Press();
    });
    // The question opens while events are pumped here, and its Break button has to leave the
    // program halted instead of letting it go on.
    ASSERT_TRUE(PumpUntil([&] { return Debugger().Process()->IsHalted(); }));
    EXPECT_THAT(answer.Texts, testing::Contains(Workbench::TrFormat(
                                  "Project %s raised exception class %s with message '%s'.",
                                  "Im Projekt %s ist eine Exception der Klasse %s mit der Meldung '%s' aufgetreten.",
                                  "Invoice", "EMoneyError", "\"a&b\" is not an amount of money")));
    auto& editor = *Ide.Modules().CurrentEditor();
    // The editor must have come to the `raise` statement by itself, with the cursor and the
    // execution point on the same line.
    const auto line = editor.GetLineState(editor.View()->GetCursorPos().Line);
    EXPECT_THAT(line->Text, HasSubstr("raise EMoneyError"));
    EXPECT_TRUE(line->Flags[lfExecutionPoint]);
}

TEST_F(DebugWindows, TheQuestionGoesAwayWithItsProcess)
{
    RaiseAnException();
    TModalAnswer answer([&](TForm& ADialog) {
        // No button is pressed: stopping the process has to cancel the open question by itself,
        // and at once, since the result is checked right after the call.
        Debugger().Stop();
        EXPECT_EQ(ADialog.ModalResult(), mrCancel);
    });
    EXPECT_TRUE(PumpUntil([&] { return !Debugger().Process(); }));
}

} // namespace

} // namespace Kelm::Workbench
