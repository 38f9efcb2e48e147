/*
 * Compiles a Pascal program with fpc in a scratch folder, runs it in a TSession and turns the
 * session's events into state that a test can wait for. Both constructors set Source and call
 * Compile, which sets Launch.Program; changes to Launch count only until Start, which builds the
 * session from it. The callbacks store output, thread ids, halts and the end, and WaitForHalt and
 * WaitForEnd wait on what they stored. Step, Frames and Evaluate work from the latest Halt, so
 * they need a halt before them.
 */
#include "workbench/debugger/tests/DebuggedProgram.h"

#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

#include <sys/syscall.h>

namespace Kelm::Debug {

using namespace Testing;

TDebuggedProgram::TDebuggedProgram(const std::string& AFixture, const std::string& AFolder,
                                   const std::string& ASwitches)
    : Source(Folder.Write(AFolder + "/" + AFixture + ".pas",
                          ReadBytes(SourcePath("workbench/debugger/tests/fixtures/" + AFixture + ".pas"))))
{
    Compile(ASwitches);
}

namespace {

std::string CopyBeside(const TScratchFolder& AFolder, const std::vector<std::string>& AFiles)
{
    for (const auto& file : AFiles)
        AFolder.Write(ExtractFileName(file), ReadBytes(file));
    return AFolder.Path(ExtractFileName(AFiles.front()));
}

} // namespace

TDebuggedProgram::TDebuggedProgram(const std::vector<std::string>& AFiles) : Source(CopyBeside(Folder, AFiles))
{
    Compile("-O-");
}

void TDebuggedProgram::Compile(const std::string& ASwitches)
{
    // fpc runs in the folder of Source and gets the bare file name, so units that lie beside it
    // are found. ASwitches is passed as one argument, whatever spaces it holds.
    const auto result = RunAndCapture({.Program = "fpc",
                                       .Arguments = {"-gw3", ASwitches, ExtractFileName(Source)},
                                       .WorkingFolder = ExtractFileDir(Source)});
    if (!result.Succeeded())
        throw Exception(result.Output);
    Launch.Program = ChangeFileExt(Source, "");
}

int TDebuggedProgram::Line(const std::string& AComment) const
{
    const auto lines = SplitLines(ReadBytes(Source));
    for (size_t index = 0; index < lines.size(); ++index)
        if (lines[index].ends_with("// " + AComment))
            return static_cast<int>(index + 1);
    throw Exception("No line is marked " + AComment);
}

TBreakpointSpec TDebuggedProgram::BreakpointAt(const std::string& AComment, std::string ACondition)
{
    // Ids count up from 1 within one object, so the first breakpoint that a test makes can be
    // asked for as 1.
    return {++FLastBreakpointId, Source, Line(AComment), true, std::move(ACondition)};
}

void TDebuggedProgram::Start()
{
    Session = std::make_unique<TSession>(
        Launch, TSessionEvents{
                    .OnThreadStarted = [this](int AId) { Threads.push_back(AId); },
                    .OnThreadEnded = [this](int AId) { std::erase(Threads, AId); },
                    .OnModuleLoaded = [](std::string) {},
                    .OnModuleUnloaded = [](std::string) {},
                    .OnOutput = [this](TStringArray ALines) { std::ranges::move(ALines, std::back_inserter(Output)); },
                    .OnBreakpointsChanged = [] {},
                    .OnHalted =
                        [this](THalt AHalt) {
                            Halt = std::move(AHalt);
                            FNewHalt = true;
                        },
                    .OnEnded = [this](TSessionEnd AEnd) { FEnd = std::move(AEnd); }});
}

const THalt& TDebuggedProgram::WaitForHalt()
{
    // The exchange uses the halt up, so that the next call waits for a new one instead of
    // returning this one again. When the session ends without a fresh halt, the exception names
    // the last known place and the reason.
    if (!WaitUntil([this] { return FNewHalt || FEnd; }) || !std::exchange(FNewHalt, false))
        throw Exception("The program did not halt after " +
                        (Halt.Threads.empty() ? "its start" : Frames().front().Header) + ". " +
                        (FEnd ? FEnd->Failure : ""));
    return Halt;
}

const TSessionEnd& TDebuggedProgram::WaitForEnd()
{
    // A halt ends this wait too, so that an unwanted one fails the test at once and names its
    // place.
    if (!WaitUntil([this] { return FNewHalt || FEnd; }) || !FEnd)
        throw Exception("The program did not end. " + (FNewHalt ? Frames().front().Header : ""));
    return *FEnd;
}

void TDebuggedProgram::RunTo(const std::string& AComment)
{
    const auto breakpoint = BreakpointAt(AComment);
    Launch.Breakpoints.push_back(breakpoint);
    Start();
    WaitForHalt();
    // Left in the session, it would halt a later run again wherever a loop or recursion comes back
    // to this line.
    Session->RemoveBreakpoint(breakpoint.Id);
}

int TDebuggedProgram::Step(TOTARunMode AMode)
{
    Session->Resume(AMode, Halt.ThreadId);
    WaitForHalt();
    return Frames().front().LineNumber;
}

const std::vector<TOTACallFrame>& TDebuggedProgram::Frames() const
{
    return std::ranges::find(Halt.Threads, Halt.ThreadId, &TThreadSnapshot::Id)->Frames;
}

bool TDebuggedProgram::IsAsleep() const
{
    // The file begins with the number of the system call that the first thread is blocked in, such
    // as 230 for clock_nanosleep on x86-64. For a thread that runs it says "running", which is no
    // number and becomes -1.
    const auto call = ReadBytes(fmt::format("/proc/{}/syscall", Session->ProcessId()));
    const auto number = StrToIntDef(call.substr(0, call.find(' ')), -1);
    return number == SYS_nanosleep || number == SYS_clock_nanosleep;
}

std::string TDebuggedProgram::Evaluate(TEvaluationRequest ARequest)
{
    const auto describe = [](const TOTAEvaluation& AResult) {
        return (AResult.Outcome == erOK ? "" : "error: ") + AResult.Text;
    };
    ARequest.ThreadId = Halt.ThreadId;
    // Shared with the callback, because an answer may still come after the wait below has given up
    // and this method has returned.
    const auto late = std::make_shared<std::optional<TOTAEvaluation>>();
    const auto result = Session->Evaluate(ARequest, [late](TOTAEvaluation AResult) { *late = std::move(AResult); });
    if (result.Outcome != erDeferred)
        return describe(result);
    return "deferred: " + (WaitUntil([&] { return *late || FEnd; }) && *late ? describe(**late) : "nothing");
}

} // namespace Kelm::Debug
