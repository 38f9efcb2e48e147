/*
 * Frames a run from the raw arguments to the exit code and carries its output. RunTool checks the
 * engine and the options, calls the tool's own function, turns an exception into an error line and
 * finally lets WithOutputChecked correct the code. Lines for both streams pass through WriteLine,
 * which remembers the first loss on the standard output. ConsoleLog feeds the engine's lines into
 * the same path or into the live TLogHold, and keeps the last error text for EngineFailure. This
 * state is shared by the whole process.
 */
#include "sbom/cli/SBOM.CLIUtils.h"

#include "platform/os/Environment.h"
#include "platform/os/Heap.h"
#include "platform/os/OsError.h"
#include "platform/runtime/Unicode.h"
#include "sbom/engine/contract/EngineContract.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/version/FileVersionInfo.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

namespace Kelm::Sbom::Cli {
namespace {

constexpr std::string_view HelpSwitches[] = {"help", "h", "?"};

/// The errno of the first line that did not reach the standard output: a script that keeps the result of a run
/// must not take a truncated one for success.
int OutputFailure = 0;

/// Flushed at once, so that the lines of both streams keep their order in a build log.
void WriteLine(std::FILE* AStream, std::string_view AText)
{
    const auto line = std::string(AText) + '\n';
    // The flush belongs to the test: fwrite may only fill the buffer, and a full disk then shows
    // when the buffer is written out.
    const bool written = std::fwrite(line.data(), 1, line.size(), AStream) == line.size() && std::fflush(AStream) == 0;
    // Only the first failure is kept, and errno is read before another call can change it. A loss
    // on the error stream does not count.
    if (!written && AStream == stdout && OutputFailure == 0)
        OutputFailure = errno;
}

/// A run whose output was lost has failed, unless its code says so already.
int WithOutputChecked(int AExitCode)
{
    if (OutputFailure == 0)
        return AExitCode;
    PrintError("cannot write to the standard output: " + SysErrorMessage(Win32ErrorOf(OutputFailure)));
    // ecGaps stays 4 when output was lost, while ecSuccess becomes 1.
    return AExitCode == ecSuccess ? ecToolError : AExitCode;
}

std::string ToolVersion()
{
    const auto version = TFileVersionInfo::Read(ProgramPath()).FixedVersion;
    return version.empty() ? "?" : version;
}

void CheckEngineContract()
{
    // RunTool calls this before it looks at the options, so a contract problem ends even a request
    // for help with an error.
    if (const auto problem = EngineContractProblem(true, SBOM_GetContractVersion()); !problem.empty())
        throw EUsageError(problem);
}

void CheckArguments(const TTool& ATool, const TArguments& AArguments)
{
    std::vector<std::string_view> known(ATool.Options.begin(), ATool.Options.end());
    known.insert(known.end(), std::begin(HelpSwitches), std::end(HelpSwitches));
    if (const auto invalid = AArguments.FirstInvalidArgument(known); !invalid.empty())
        throw EUsageError(fmt::format("unknown option \"{}\" - see {} -help", invalid, ATool.Name));
}

} // namespace

void TTool::ShowUsage() const
{
    PrintLine(
        fmt::format("{} v{} (engine v{}) - KELM SBOM Generator: {}", Name, ToolVersion(), EngineVersion(), Purpose));
    PrintLine("Copyright (c) Quarnel Systems");
    PrintLine(Usage);
}

int TTool::RefuseWithout(std::string_view AOption) const
{
    // The error line goes to the error stream, the usage that follows to the standard output.
    PrintError(fmt::format("missing required option -{}=<file>", AOption));
    PrintLine("");
    ShowUsage();
    return ecToolError;
}

int RunTool(const TTool& ATool, int AArgumentCount, char** AArguments,
            const std::function<int(const TArguments&)>& ARun)
{
    PreferHugeHeapPages();
    // Wrapped in a lambda so that a normal return and a caught exception both pass through
    // WithOutputChecked.
    const auto run = [&] {
        try {
            const TArguments arguments(TStringArray(AArguments + 1, AArguments + AArgumentCount));
            CheckEngineContract();
            CheckArguments(ATool, arguments);
            // No arguments at all, or a help switch at any position, shows the usage with exit
            // code 0: "-project=a.dproj -help" generates nothing.
            if (!arguments.IsEmpty() &&
                std::ranges::none_of(HelpSwitches, [&](auto name) { return arguments.HasSwitch(name); }))
                return ARun(arguments);
            ATool.ShowUsage();
            // The casts to int give the lambda one return type; a bare enumerator would clash with
            // the int of ARun.
            return int(ecSuccess);
        } catch (const std::exception& error) {
            PrintError(error.what());
            return int(ecToolError);
        }
    };
    return WithOutputChecked(run());
}

void PrintLine(std::string_view AText)
{
    WriteLine(stdout, AText);
}

void PrintIfGiven(std::string_view ALabel, std::string_view AValue)
{
    if (!AValue.empty())
        PrintLine(std::string(ALabel).append(AValue));
}

void PrintToErrorStream(std::string_view AText)
{
    WriteLine(stderr, AText);
}

void PrintError(std::string_view AText)
{
    PrintToErrorStream(std::string("Error: ").append(AText));
}

namespace {

// Points to the lines of the live TLogHold, which owns them; null while lines go straight to the
// output.
TStringArray* HeldLines = nullptr;
/// The engine's last error line, which says what its bare "engine error" result means.
std::string LastEngineError;

} // namespace

void ConsoleLog(std::int32_t ALevel, const char16_t* AMessage)
{
    // Remembered without its prefix, and also when the line itself is held back and later dropped.
    if (ALevel == llError)
        LastEngineError = ToUtf8(AMessage);
    auto line = std::string(LogLevelPrefix(ALevel)) + ToUtf8(AMessage);
    if (HeldLines)
        HeldLines->push_back(std::move(line));
    else
        PrintLine(line);
}

TLogHold::TLogHold()
{
    HeldLines = &FLines;
}

TLogHold::~TLogHold()
{
    HeldLines = nullptr;
}

void TLogHold::Print()
{
    // Holding ends before the first line is printed, so later engine lines go straight out. The
    // exchange empties the store, and a second Print writes nothing.
    HeldLines = nullptr;
    for (const auto& line : std::exchange(FLines, {}))
        PrintLine(line);
}

std::string EngineVersion()
{
    std::array<char16_t, 64> buffer{};
    return SBOM_GetVersion(buffer.data(), buffer.size()) < 1 ? "?" : ToUtf8(buffer.data());
}

int EngineExitCode(std::int32_t AResult)
{
    // A result of -3 becomes 103, which keeps negative engine results apart from the tool's own
    // codes 0 to 6.
    return 100 + std::abs(AResult);
}

int EngineFailure(std::string_view AExport, std::int32_t AResult)
{
    // The remembered text is the latest error of the whole run, so it is added only to the result
    // that says nothing by itself.
    if (AResult == erEngineError && !LastEngineError.empty())
        PrintError(fmt::format("{} returned {}: {}", AExport, AResult, LastEngineError));
    else
        PrintError(fmt::format("{} returned {}", AExport, AResult));
    return EngineExitCode(AResult);
}

EUsageError UnknownProfile(std::string_view AProfile)
{
    return EUsageError(fmt::format("unknown profile \"{}\" - use cyclonedx, bsi or cisa-2026", AProfile));
}

} // namespace Kelm::Sbom::Cli
