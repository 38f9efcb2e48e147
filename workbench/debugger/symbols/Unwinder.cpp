#include "workbench/debugger/symbols/Unwinder.h"

#include "platform/os/Path.h"

#include <fmt/format.h>

#include <cstring>

namespace Kelm::Debug {

namespace {

constexpr size_t MaxFrames = 1000;
constexpr size_t MaxPrologueSize = 48;
constexpr int64_t SlotSize = 8;
constexpr char MainProgramName[] = "$main";

constexpr char Return = '\xC3';
/// "mov $15,%rax; syscall": the system's return from a signal handler, as both run-time libraries have it.
constexpr std::string_view SignalReturn("\x48\xC7\xC0\x0F\x00\x00\x00\x0F\x05", 9);
constexpr char PushFramePointer = '\x55';
constexpr char HighRegisterPrefix = '\x41';
constexpr std::string_view SetFramePointer = "\x48\x89\xE5";

struct TStackAdjustment
{
    std::string_view Opcode;
    size_t OperandSize;
};

/// "lea -N(%rsp),%rsp" and "sub $N,%rsp", short and long.
constexpr TStackAdjustment StackAdjustments[] = {
    {"\x48\x8D\x64\x24", 1}, {"\x48\x8D\xA4\x24", 4}, {"\x48\x83\xEC", 1}, {"\x48\x81\xEC", 4}};

bool IsPush(char AByte)
{
    return (AByte & 0xF8) == 0x50;
}

int64_t ReservedBytes(std::string_view ACode)
{
    for (const auto& [opcode, size] : StackAdjustments)
        if (ACode.starts_with(opcode) && ACode.size() >= opcode.size() + size) {
            int32_t operand = static_cast<int8_t>(ACode[opcode.size()]);
            if (size == sizeof operand)
                std::memcpy(&operand, ACode.data() + opcode.size(), size);
            return std::abs(int64_t(operand));
        }
    return 0;
}

/// ACode is the part of the prologue that has run.
TFrameRule RuleFromPrologue(std::string_view ACode)
{
    TFrameRule rule;
    for (;;) {
        const bool high = ACode.starts_with(HighRegisterPrefix);
        if (ACode.size() <= size_t(high) || !IsPush(ACode[high]))
            break;
        rule.BaseOffset += SlotSize;
        if (ACode.front() == PushFramePointer)
            rule.SavedFramePointer = -rule.BaseOffset;
        ACode.remove_prefix(1 + high);
    }
    rule.BaseFromFramePointer = ACode.starts_with(SetFramePointer);
    if (!rule.BaseFromFramePointer)
        rule.BaseOffset += ReservedBytes(ACode);
    return rule;
}

TFrameRule RuleFor(const TFrame& AFrame, bool AIsTop, TProgramSymbols& ASymbols, const TProcessMemory& AMemory)
{
    const uint64_t inside = AFrame.Pc - !AIsTop;
    if (AIsTop && AMemory.Read(AFrame.Pc, 1) == std::string(1, Return))
        return {};
    if (const auto rule = ASymbols.FrameRuleAt(inside))
        return *rule;
    const auto symbol = ASymbols.SymbolAt(inside);
    const auto start = AFrame.Routine ? AFrame.Routine->Start : symbol ? symbol->Start : AFrame.Pc;
    return RuleFromPrologue(AMemory.Read(start, std::min(MaxPrologueSize, AFrame.Pc - start)).value_or(""));
}

bool IsSignalReturn(uint64_t APc, const TProcessMemory& AMemory)
{
    return AMemory.Read(APc, SignalReturn.size()) == SignalReturn;
}

/// The registers of the interrupted code, which the system keeps in the context above the handler's return: after
/// the flags, the link and the alternate stack, the general registers in its order.
std::optional<TFrame> InterruptedFrame(const TFrame& ASignalReturn, const TProcessMemory& AMemory)
{
    constexpr uint64_t Registers = 40;
    constexpr uint64_t FramePointer = 10, StackPointer = 15, Pc = 16;
    const auto reg = [&](uint64_t AIndex) {
        return AMemory.ReadNumber(ASignalReturn.StackPointer + Registers + AIndex * SlotSize);
    };
    const auto pc = reg(Pc), stackPointer = reg(StackPointer), framePointer = reg(FramePointer);
    if (!pc || !stackPointer || !framePointer || *stackPointer <= ASignalReturn.StackPointer)
        return std::nullopt;
    return TFrame{*pc, *stackPointer, *framePointer};
}

} // namespace

TFrames Unwind(TFrame ATop, TProgramSymbols& ASymbols, const TProcessMemory& AMemory)
{
    TFrames frames;
    TFrame frame = ATop;
    // The innermost frame and one that a signal interrupted stand where their thread does, not after a call.
    for (bool standing = true;;) {
        // A return address may already belong to the next line or routine.
        const uint64_t inside = frame.Pc - !standing;
        frame.Routine = ASymbols.RoutineAt(inside);
        frame.Position = ASymbols.PositionAt(inside);
        const auto rule = RuleFor(frame, standing, ASymbols, AMemory);
        frame.Base = (rule.BaseFromFramePointer ? frame.FramePointer : frame.StackPointer) + rule.BaseOffset;
        frames.push_back(frame);
        // The handler of a signal returns through code that gives the interrupted code back its registers.
        const auto interrupted = frames.size() < MaxFrames && IsSignalReturn(frame.Pc, AMemory)
                                     ? InterruptedFrame(frame, AMemory)
                                     : std::nullopt;
        standing = interrupted.has_value();
        if (interrupted) {
            frame = *interrupted;
            continue;
        }

        const auto caller = AMemory.ReadNumber(frame.Base - SlotSize);
        const bool isOutermost = frame.Routine && frame.Routine->Name == MainProgramName;
        if (isOutermost || frames.size() == MaxFrames || frame.Base <= frame.StackPointer || !caller ||
            !ASymbols.IsMapped(*caller))
            return frames;
        const auto saved = rule.SavedFramePointer;
        frame = {*caller, frame.Base, saved ? AMemory.ReadNumber(frame.Base + *saved).value_or(0) : frame.FramePointer};
    }
}

size_t FirstFrameWithSource(const TFrames& AFrames)
{
    const auto found = std::ranges::find_if(AFrames, [](const TFrame& AFrame) { return bool(AFrame.Position); });
    return found == AFrames.end() ? 0 : found - AFrames.begin();
}

std::string RoutineName(const TFrame& AFrame, TProgramSymbols& ASymbols)
{
    if (const auto* routine = AFrame.Routine) {
        if (routine->Name == MainProgramName)
            return ExtractFileStem(routine->Unit->SourceFile);
        return routine->Owner ? routine->Owner->Name + "." + routine->Name : ReadableSymbolName(routine->Name);
    }
    const auto symbol = ASymbols.SymbolAt(AFrame.Pc);
    return symbol ? ReadableSymbolName(symbol->Name) : fmt::format("${:X}", AFrame.Pc);
}

} // namespace Kelm::Debug
