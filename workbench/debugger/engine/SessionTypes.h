// What goes into a debug session and what comes out. Plain data that may travel between threads.
#pragma once

#include "platform/ide/Debugger.h"
#include "platform/runtime/TimeLimits.h"

#include <chrono>
#include <optional>
#include <vector>

namespace Kelm::Debug {

struct TBreakpointSpec
{
    /// Chosen by the IDE.
    int Id = 0;
    std::string File;
    int Line = 0;
    bool Enabled = true;
    std::string Condition{};
};

struct TLaunch
{
    /// The full path.
    std::string Program;
    std::vector<std::string> Arguments{};
    /// Empty: ours.
    std::string WorkingFolder{};
    /// "NAME=value"
    std::vector<std::string> Environment{};
    bool InheritEnvironment = true;
    std::vector<TBreakpointSpec> Breakpoints{};

    std::string Gdb = "gdb";
    std::chrono::milliseconds AnswerLimit = TimeLimits::Debugger::GdbAnswer.Value();
    std::chrono::milliseconds CallLimit = TimeLimits::Debugger::Call.Value();
};

struct TThreadSnapshot
{
    /// The system's, as everywhere in a session's interface.
    int Id = 0;
    std::string Name;
    /// The innermost first; never empty.
    std::vector<TOTACallFrame> Frames;
};

enum THaltReason { hrBreakpoint, hrStep, hrPause, hrException, hrFault };

struct THalt
{
    THaltReason Reason = hrPause;
    int ThreadId = 0;
    /// The class of an exception, or the signal of a fault.
    std::string ExceptionClass{};
    /// Its message; at a breakpoint, why the condition could not be evaluated; after a step, why it went nowhere.
    std::string Message{};
    /// That reason as a German window shows it; empty where it has none of its own.
    std::string GermanMessage{};
    /// Where the halted thread stands: the address of its innermost frame.
    uint64_t Address = 0;
    std::vector<TThreadSnapshot> Threads{};
};

struct TSessionEnd
{
    std::optional<int> ExitCode{};
    /// The signal that killed the process.
    std::string Signal{};
    /// What went wrong with the debugger itself.
    std::string Failure{};
};

/// What a session says of a process that has ended without a report of its exit code or signal.
inline constexpr char ProcessEndedHaltedText[] = "The process ended while it was halted.";
inline constexpr char ProcessEndedUnreportedText[] = "The process has ended, and gdb has not said how.";

/// Why a step ended where it did: it had nowhere to go, or its thread has gone.
inline constexpr char NoSourceToStepText[] =
    "No frame of the thread has source, so the step has nowhere to go; the thread stays where it is.";
inline constexpr char NoSourceToStepGerman[] =
    "Kein Frame des Threads hat Quelltext, der Schritt hat also kein Ziel; der Thread bleibt, wo er ist.";

inline constexpr char ThreadEndedInStepText[] = "The thread ended during the step, so the program halted where it was.";
inline constexpr char ThreadEndedInStepGerman[] =
    "Der Thread endete während des Schritts, daher hielt das Programm an, wo es gerade war.";

/// Why an evaluation that ran code in the process has no result.
inline constexpr char ProgramEndedDuringCallText[] = "The program ended during the call";
inline constexpr char ProgramEndedDuringCallGerman[] = "Das Programm endete während des Aufrufs";

struct TEvaluationRequest
{
    int ThreadId = 0;
    /// From 0; without one, the innermost frame that has source.
    std::optional<size_t> Frame{};
    std::string Expression;
    /// Makes it an assignment to the expression.
    std::optional<std::string> NewValue{};
    bool AllowSideEffects = false;
};

} // namespace Kelm::Debug
