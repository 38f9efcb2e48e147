/*
 * Puts the debugger into the menus and owns it, together with its windows, for the life of this
 * feature. The Run command either continues a halted process or checks, builds and starts the
 * active project; pausing, stepping and evaluating then work on that process. Breakpoints need no
 * process, only an editor line, and can also be toggled from the gutter. The actions dereference
 * the process, the editor or the breakpoint without a test of their own, because each relies on
 * the Enabled condition registered beside it.
 */
#include "workbench/debugger/views/RunCommands.h"

#include "platform/runtime/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "workbench/app/Workbench.h"
#include "workbench/configurations/RunSettings.h"
#include "workbench/core/Texts.h"
#include "workbench/editor/Editors.h"
#include "workbench/modules/EditView.h"
#include "workbench/shell/Commands.h"

namespace Kelm::Workbench {

namespace {

constexpr char RunnablePlatform[] = "Linux64";

// Turns the run settings into a launch, or throws with a message for the user. BuildAndStart calls
// it before the build, so a project that cannot run here is refused without being compiled first.
Debug::TLaunch LaunchOf(const TProject& AProject)
{
    const auto settings = ReadRunSettings(AProject);
    // The comparison ignores case, so "linux64" passes as well.
    if (!SameText(settings.Platform, RunnablePlatform))
        throw TrError<EInvalidOpException>(
            "A %s program cannot be run on this system. Select the platform %s.",
            "Ein %s-Programm kann auf diesem System nicht ausgeführt werden. Wählen Sie die Plattform %s.",
            settings.Platform, RunnablePlatform);
    if (settings.Program.empty())
        throw TrError<EInvalidOpException>(
            "A library needs a host application to run. Name one in the project's options.",
            "Eine Bibliothek braucht eine Host-Anwendung. Geben Sie sie in den Projektoptionen an.");
    return {settings.Program, settings.Arguments, settings.WorkingFolder, settings.Environment,
            settings.IncludeSystemVariables};
}

} // namespace

// The windows and the gutter hook refer to FDebugger, which is declared before them and so is
// built first and destroyed last. The hook calls straight into the debugger's breakpoint list;
// moving its declaration above FDebugger would let it outlive that list.
TRunCommands::TRunCommands(TWorkbench& AWorkbench)
    : FWorkbench(AWorkbench), FDebugger(AWorkbench.Modules()), FWindows(AWorkbench, FDebugger),
      FGutterClick(
          AWorkbench.Modules().OnGutterClick.Connect(std::bind_front(&TBreakpointList::Toggle, &FDebugger.Breakpoints)))
{
    AWorkbench.Services().Add(&FDebugger);
    AddRunCommands();
    AddStepCommands();
    AddBreakpointCommands();
    AddWindowCommands();
}

TRunCommands::~TRunCommands()
{
    // Members are destroyed only after this body, so the session ends while the windows that watch
    // it still exist.
    FDebugger.Stop();
}

void TRunCommands::AddRunCommands()
{
    auto& commands = FWorkbench.Commands();
    // One key serves both cases. While a process runs without being halted, IsHalted and CanStart
    // are both false, so the command is disabled and cannot start a second session.
    commands.Add(mnRun, {.Name = "RunRunCommand",
                         .Caption = Tr("&Run", "S&tart"),
                         .ShortCut = "F9",
                         .Icon = siRun,
                         .OnToolBar = true,
                         .Execute = [this] { IsHalted() ? FDebugger.Process()->Run(ormRun) : BuildAndStart(); },
                         .Enabled = [this] { return IsHalted() || CanStart(); }});
    commands.Add(mnRun, {.Name = "RunPauseCommand",
                         .Caption = Tr("P&ause", "P&ause"),
                         .Icon = siPause,
                         .OnToolBar = true,
                         .Execute = [this] { FDebugger.Process()->Pause(); },
                         .Enabled = [this] { return FDebugger.Process() && !IsHalted(); }});
    // Unlike Pause, this is enabled for a halted process as well as for a running one.
    commands.Add(mnRun, {.Name = "RunResetCommand",
                         .Caption = Tr("Sto&p", "A&bbrechen"),
                         .ShortCut = "Ctrl+F2",
                         .Icon = siStop,
                         .OnToolBar = true,
                         .Execute = [this] { FDebugger.Stop(); },
                         .Enabled = [this] { return FDebugger.Process() != nullptr; }});
}

void TRunCommands::AddStepCommands()
{
    // Gives the step commands their common action and condition, so that each call states only its
    // mode and its texts. AMode is captured by value because the action runs long after this
    // function has returned.
    const auto add = [this](TOTARunMode AMode, TCommand ACommand) {
        ACommand.Execute = [this, AMode] { FDebugger.Process()->Run(AMode); };
        ACommand.Enabled = [this] { return IsHalted(); };
        FWorkbench.Commands().Add(mnRun, std::move(ACommand));
    };
    add(ormStmtStepOver, {.Name = "RunStepOverCommand",
                          .Caption = Tr("Step &Over", "&Gesamte Routine"),
                          .ShortCut = "F8",
                          .BeginsGroup = true});
    add(ormStmtStepInto,
        {.Name = "RunTraceIntoCommand", .Caption = Tr("Trace &Into", "&Einzelne Anweisung"), .ShortCut = "F7"});
    add(ormRunUntilReturn, {.Name = "RunUntilReturnCommand",
                            .Caption = Tr("Run &Until Return", "Bis zur &Rückkehr"),
                            .ShortCut = "Shift+F8"});
}

void TRunCommands::AddBreakpointCommands()
{
    // The code menu belongs to the editors' feature, which must therefore exist before this one is
    // constructed.
    auto& codeMenu = FWorkbench.Feature<TEditors>().CodeMenu().Items();
    codeMenu.AddSeparator();
    // Registering a command returns what the code menu takes, so the same command appears in both
    // menus. This lambda captures locals by reference and must not be kept beyond this function,
    // whereas the actions passed to it capture only this.
    const auto add = [&](TCommand ACommand) { codeMenu.Add(FWorkbench.Commands().Add(mnRun, std::move(ACommand))); };
    const auto atBreakpoint = [this] { return BreakpointAtCursor() != nullptr; };

    // A line above 0 implies an editor in front, which is why the action can dereference
    // CurrentEditor.
    add({.Name = "RunToggleBreakpointCommand",
         .Caption = Tr("&Toggle Breakpoint", "&Haltepunkt umschalten"),
         .ShortCut = "F5",
         .BeginsGroup = true,
         .Execute = [this] { FDebugger.Breakpoints.Toggle(*FWorkbench.Modules().CurrentEditor(), CursorLine()); },
         .Enabled = [this] { return CursorLine() > 0; }});
    add({.Name = "RunEnableBreakpointCommand",
         .Caption = Tr("Enable or Disa&ble Breakpoint", "Haltepunkt (de)a&ktivieren"),
         .Execute = [this] { BreakpointAtCursor()->SetEnabled(!BreakpointAtCursor()->GetEnabled()); },
         .Enabled = atBreakpoint});
    add({.Name = "RunBreakpointConditionCommand",
         .Caption = Tr("Breakpoint Co&ndition...", "Haltepunkt-Bedi&ngung..."),
         .Execute = [this] { EditCondition(); },
         .Enabled = atBreakpoint});
    add({.Name = "RunEvalModCommand",
         .Caption = Tr("&Evaluate/Modify", "Aus&werten/Ändern"),
         .ShortCut = "Ctrl+F7",
         .BeginsGroup = true,
         .Execute = [this] { Evaluate(); },
         .Enabled = [this] { return IsHalted(); }});
}

void TRunCommands::AddWindowCommands()
{
    auto& commands = FWorkbench.Commands();
    commands.Add(mnView, {.Name = "ViewCallStackCommand",
                          .Caption = Tr("&Call Stack", "Aufruf-&Stack"),
                          .Execute = [this] { FWindows.ShowCallStack(true); }});
    commands.Add(mnView, {.Name = "ViewEventLogCommand", .Caption = Tr("&Events", "&Ereignisse"), .Execute = [this] {
                              FWindows.ShowEventLog(true);
                          }});
}

// The three conditions rule out a second session, a start without a project and a build on top of
// a running one.
bool TRunCommands::CanStart() const
{
    return !FDebugger.Process() && FWorkbench.Workspace().ActiveProject() && !FWorkbench.Builder().IsBusy();
}

void TRunCommands::BuildAndStart()
{
    const TRef project(FWorkbench.Workspace().ActiveProject());
    const auto launch = LaunchOf(*project);
    // A failed build returns before the output is cleared, so the lines of the previous run stay
    // readable.
    if (!FWorkbench.Builder().CompileProject(*project, cmOTAMake, false, true))
        return;
    // As a build empties its tab, a run empties the program's: the lines of two runs would read as one.
    auto& messages = FWorkbench.Messages();
    messages.Clear(messages.OutputGroup());
    FDebugger.Start(launch);
    // If Start throws, this is not reached and the output tab does not come forward.
    messages.Reveal(messages.OutputGroup());
}

/// 0 when no editor is in front.
int TRunCommands::CursorLine() const
{
    // An editor without a view counts as no editor. Callers test for a line above 0 before they
    // use CurrentEditor or its view, so 0 must stay reserved for this case.
    const auto* editor = FWorkbench.Modules().CurrentEditor();
    return editor && editor->View() ? editor->View()->GetCursorPos().Line : 0;
}

TSourceBreakpoint* TRunCommands::BreakpointAtCursor() const
{
    // The line is tested first, since At is given a dereferenced editor.
    return CursorLine() > 0 ? FDebugger.Breakpoints.At(*FWorkbench.Modules().CurrentEditor(), CursorLine()) : nullptr;
}

void TRunCommands::EditCondition()
{
    // The breakpoint is looked up once, before the question, so the answer goes to that one and
    // not to whatever is at the cursor afterwards. Cancelling leaves the condition as it was,
    // while confirming an empty field stores an empty one.
    const TRef breakpoint(BreakpointAtCursor());
    if (const auto condition = InputQuery(Tr("Breakpoint Condition", "Haltepunkt-Bedingung"),
                                          Tr("Halt only if this is true:", "Nur anhalten, wenn dies zutrifft:"),
                                          breakpoint->GetExpression()))
        breakpoint->SetExpression(Trim(*condition));
}

void TRunCommands::Evaluate()
{
    // CursorLine serves here as the test that an editor with a view is in front; without one, an
    // empty expression is passed on. Blanks around the selected text are trimmed away.
    FWindows.ShowEvaluator(CursorLine() > 0 ? Trim(FWorkbench.Modules().CurrentEditor()->View()->SelectedText()) : "");
}

} // namespace Kelm::Workbench
