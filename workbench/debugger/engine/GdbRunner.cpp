/*
 * Runs routines of the halted program on behalf of an expression being evaluated, by handing gdb C
 * call expressions for the halted thread. Arguments, results and temporary strings live in a
 * scratch area below that thread's stack pointer, and the calls use the stack below it. The
 * constructor prepares breakpoints, scheduling and stack pointer, and the destructor puts them
 * back, so the object has to live until the last result has been read. User routines go through
 * Call, which guards them with an exception frame; the run-time library's own helpers go through
 * CallLibrary without one. Both end in Run, which enforces the time limit and the taking back.
 */
#include "workbench/debugger/engine/GdbRunner.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/Failure.h"
#include "workbench/core/Texts.h"

#include <fmt/format.h>

namespace Kelm::Debug {

namespace {

/// Below its stack pointer a routine may keep this much.
constexpr uint64_t RedZone = 128;
// Scratch values fill this area from the top down, starting beneath the red zone, while called
// code gets its stack from the bottom of it on. Neither can overwrite the other.
constexpr uint64_t ScratchSize = 8192;
constexpr uint64_t Alignment = 16;

// The run-time library's exception frame.
constexpr size_t ExceptFrameSize = 24;
constexpr uint64_t ExceptFrameNext = 8;
constexpr uint64_t TryExceptFrame = 1;
/// Nothing is mapped there, so an exception that lands on it faults, and gdb takes the call back.
constexpr uint64_t LandingAddress = 0x10;

std::string PointerBytes(uint64_t AValue)
{
    return OrdinalValue(BuiltInType("Pointer"), AValue).Bytes;
}

/// The C type that is passed the same way.
const char* CTypeOf(const TType& AType)
{
    // Whatever is not a float travels in an integer register, so one 64-bit integer type serves
    // ordinals, pointers and strings alike.
    if (AType.Kind != tyFloat)
        return "long";
    return AType.Size == sizeof(float) ? "float" : AType.Size == sizeof(double) ? "double" : "long double";
}

std::string CallText(const char* AResult, uint64_t AEntry, const TStringArray& ATypes, const TStringArray& AArguments)
{
    // For example `((long(*)(long,long))0x401000)(0x1UL,0x2UL)`. The cast spells out the whole
    // signature, so gdb needs no debug information for the routine at that address.
    return fmt::format("(({}(*)({})){:#x})({})", AResult, ATypes.empty() ? "void" : Join(ATypes, ","), AEntry,
                       Join(AArguments, ","));
}

bool IsWide(const TType& AString)
{
    return AString.Target->Size == 2;
}

std::string StringRoutine(const TType& AString, std::string_view AOperation)
{
    // A two-byte string type and "assign" give fpc_unicodestr_assign, a one-byte one
    // fpc_ansistr_assign.
    return fmt::format("fpc_{}_{}", IsWide(AString) ? "unicodestr" : "ansistr", AOperation);
}

} // namespace

TGdbRunner::TGdbRunner(TTarget& ATarget, TBreakpointTable& ABreakpoints, int AThread, int ASystemThread,
                       std::chrono::milliseconds ALimit, std::stop_token ATakeBack)
    : FTarget(ATarget), FBreakpoints(ABreakpoints), FReader(ATarget.Memory), FThread(AThread),
      FSystemThread(ASystemThread), FLimit(ALimit),
      FNear(ATarget.Frames(AThread)[FirstFrameWithSource(ATarget.Frames(AThread))].Pc),
      FStackPointer(ATarget.Register(AThread, rgStackPointer)), FFree((FStackPointer - RedZone) & ~(Alignment - 1)),
      FTakeBack(std::move(ATakeBack))
{
    FBreakpoints.Suspend();
    // Only the halted thread may run during a call; the others would otherwise move on while the
    // user sees them as halted.
    FTarget.Gdb.Execute("-gdb-set scheduler-locking on");
    SetStackPointer(FStackPointer - ScratchSize);
}

// The strings go first, because releasing them takes calls that still need the lowered stack
// pointer, the locked scheduler and the suspended breakpoints.
TGdbRunner::~TGdbRunner()
{
    // Each may fail because the process or gdb is gone, which the session hears of by itself.
    for (const auto& string : FStrings)
        CatchFailure([&] { CallLibrary(StringRoutine(*string.Type, "decr_ref"), {*string.Address}); });
    CatchFailure([&] { SetStackPointer(FStackPointer); });
    CatchFailure([&] { FTarget.Gdb.Execute("-gdb-set scheduler-locking off"); });
    CatchFailure([&] { FBreakpoints.Resume(); });
}

std::string TGdbRunner::Command(const std::string& AExpression) const
{
    return fmt::format("-data-evaluate-expression --thread {} --frame 0 --language c {}", FThread,
                       QuoteMi(AExpression));
}

void TGdbRunner::SetStackPointer(uint64_t AValue)
{
    FTarget.Gdb.Execute(Command(fmt::format("$rsp={:#x}", AValue)));
}

uint64_t TGdbRunner::Allocate(size_t ASize)
{
    // Rounds up to more than was asked for: 8 bytes take 16, and 16 take 32. The next address
    // stays aligned, and at least one zero byte follows each value.
    const auto size = (ASize + Alignment) & ~(Alignment - 1);
    if (size > FFree - (FStackPointer - ScratchSize))
        throw Workbench::TrError<EEvaluationError>("The values are too large for a call from the debugger",
                                                   "Die Werte sind zu groß für einen Aufruf aus dem Debugger");
    // Nothing is given back before the runner ends, so every call of one evaluation draws on the
    // same area.
    FFree -= size;
    FReader.Write(FFree, std::string(size, '\0'));
    return FFree;
}

// The result is a string variable in scratch memory that holds one reference, which the destructor
// releases. An empty text stays a nil pointer and needs no call.
TValue TGdbRunner::NewString(const TType& AType, const std::string& AText)
{
    // Recorded before any call is made, so that the destructor also deals with it if setting the
    // length or writing the text fails.
    const auto string = FStrings.emplace_back(VariableAt(AType, Allocate(AType.Size)));
    const auto bytes = IsWide(AType) ? Encode(AText, encUtf16LE) : AText;
    if (!bytes.empty()) {
        // The length counts characters, not bytes: ten bytes of UTF-16 make a length of 5. The
        // zeroed variable is a valid empty string for the library to start from.
        CallLibrary(StringRoutine(AType, "setlength"), {*string.Address, bytes.size() / AType.Target->Size, 0});
        FReader.Write(FReader.PointerAt(*string.Address), bytes);
    }
    return string;
}

void TGdbRunner::AssignString(const TValue& AVariable, const std::string& AText)
{
    const auto string = NewString(*AVariable.Type, AText);
    // The library does the reference counting here: the variable gets a reference of its own and
    // drops its old text, and the temporary keeps its own until the destructor runs.
    CallLibrary(StringRoutine(*AVariable.Type, "assign"), {*AVariable.Address, FReader.PointerAt(*string.Address)});
}

std::string TGdbRunner::Argument(const TValue& AValue)
{
    // Negative values pass as their 64-bit pattern, so -1 becomes 0xffffffffffffffffUL.
    if (AValue.Type->Kind != tyFloat)
        return fmt::format("{:#x}UL", static_cast<uint64_t>(FReader.Ordinal(AValue)));
    // Through memory, so that no digit is lost.
    const auto place = Allocate(sizeof(long double));
    FReader.Write(place, FReader.BytesOf(AValue));
    return fmt::format("*({}*){:#x}", CTypeOf(*AValue.Type), place);
}

// The returned value lies in scratch memory and is readable only while the runner exists. Without
// AResult its type is null, which tells the caller that there is no value to show.
TValue TGdbRunner::Call(uint64_t AEntry, const std::vector<TValue>& AArguments, const TType* AResult)
{
    TStringArray types, arguments;
    for (const auto& value : AArguments) {
        types.push_back(CTypeOf(*value.Type));
        arguments.push_back(Argument(value));
    }
    const char* resultType = AResult ? CTypeOf(*AResult) : "long";
    // The expression itself stores the result here, at full precision, instead of it being parsed
    // from gdb's printed answer. The slot is large enough for any type that CTypeOf names.
    const auto result = Allocate(sizeof(long double));
    const auto reply =
        RunCatching(fmt::format("*({}*){:#x}={}", resultType, result, CallText(resultType, AEntry, types, arguments)));
    if (!reply.Error.empty())
        ThrowAbandoned(reply);
    return {.Type = AResult, .Address = result};
}

// Only the end of the process throws here. Other failures come back in the reply's Error, so that
// RunCatching can repair the exception list before anything is thrown.
TCallReply TGdbRunner::Run(const std::string& AExpression)
{
    auto reply = FTarget.Gdb.ExecuteCall(Command(AExpression), FLimit, FTakeBack, [this] {
        // The calls that tidy up after one that was taken back run as usual.
        if (FTakeBack.stop_requested())
            FTakeBack = {};
        else
            FOutOfTime = true;
        // Goes to the very thread that runs the call, as the scheduler lock holds all the others.
        FTarget.Interrupt(FSystemThread);
    });
    if (reply.Stop["reason"].AsString().starts_with("exited"))
        throw EProgramEnded();
    return reply;
}

// The symbol is looked up from the halted code's address. A routine that returns nothing still
// fills the result slot, and its callers ignore the value.
uint64_t TGdbRunner::CallLibrary(const std::string& AName, std::initializer_list<uint64_t> AArguments)
{
    const auto entry = FTarget.Symbols.FindSymbol(FNear, AName);
    if (entry == 0)
        throw Workbench::TrError<EEvaluationError>(
            "No code can be run here: the program does not contain %s",
            "Hier kann kein Code ausgeführt werden: Das Programm enthält %s nicht", AName);
    TStringArray arguments;
    for (const auto argument : AArguments)
        arguments.push_back(fmt::format("{:#x}UL", argument));
    const auto result = Allocate(sizeof(uint64_t));
    const auto call = CallText("long", entry, TStringArray(arguments.size(), "long"), arguments);
    if (const auto reply = Run(fmt::format("*(long*){:#x}={}", result, call)); !reply.Error.empty())
        ThrowAbandoned(reply);
    return FReader.PointerAt(result);
}

/// Inside a `try` of our own; an exception would otherwise leave through the halted routine's handlers.
TCallReply TGdbRunner::RunCatching(const std::string& AExpression)
{
    const auto frame = Allocate(ExceptFrameSize);
    const auto buffer = Allocate(JumpBufferSize);
    FReader.Write(buffer + JumpBufferStackPointer, PointerBytes(FStackPointer - 2 * ScratchSize));
    FReader.Write(buffer + JumpBufferPc, PointerBytes(LandingAddress));
    const auto push = [&] { CallLibrary("fpc_pushexceptaddr", {TryExceptFrame, buffer, frame}); };

    push();
    // The frame that was on top before ours, read while the link is still intact; it is needed if
    // the call is abandoned.
    const auto outer = FReader.PointerAt(frame + ExceptFrameNext);
    auto reply = Run(AExpression);
    if (!reply.Error.empty()) {
        // An abandoned routine leaves its own frames on the list; this puts ours on top of the original again.
        push();
        // The second push linked our frame to whatever was on top by then, an abandoned frame or
        // even ours itself. With the link set back to the outer frame, the pop below leaves the
        // list as the halted program had it.
        FReader.Write(frame + ExceptFrameNext, PointerBytes(outer));
    }
    CallLibrary("fpc_popaddrstack", {});
    return reply;
}

void TGdbRunner::ThrowAbandoned(const TCallReply& AReply)
{
    const auto& signal = AReply.Stop["signal-name"].AsString();
    // This has to come before the signals are looked at, as landing there is itself a fault and
    // would be reported as one.
    if (MiNumber(AReply.Stop["frame"]["addr"]) == LandingAddress) {
        const auto exception = CallLibrary("fpc_popobjectstack", {});
        throw Workbench::TrError<EEvaluationError>(
            "The call raised exception class %s with message '%s'",
            "Der Aufruf hat eine Exception der Klasse %s mit der Meldung '%s' ausgelöst",
            FReader.ClassNames(exception).front(), FReader.ExceptionMessage(exception));
    }
    // Also when the program is resumed while the call runs.
    if (IsInterrupt(signal))
        throw FOutOfTime
            ? Workbench::TrError<EEvaluationError>("The call did not return in time and was abandoned",
                                                   "Der Aufruf kehrte nicht rechtzeitig zurück und wurde aufgegeben")
            : Workbench::TrError<EEvaluationError>("The call was interrupted and abandoned",
                                                   "Der Aufruf wurde unterbrochen und aufgegeben");
    if (!signal.empty())
        throw Workbench::TrError<EEvaluationError>("The call was abandoned: %s", "Der Aufruf wurde aufgegeben: %s",
                                                   AReply.Stop["signal-meaning"].AsString());
    // Without a signal, gdb's own error text is all there is to tell; both callers make sure that
    // it is not empty.
    throw EEvaluationError(SplitLines(AReply.Error).front());
}

} // namespace Kelm::Debug
