/*
 * Runs the tools of a build and hands their output on as whole lines of UTF-8 while they run. The
 * quiet variant goes through the same runner, but collects the lines and reports them only on
 * failure.
 */
#include "workbench/compiler/BuildTools.h"

#include "platform/os/CommandLine.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"

#include <fmt/format.h>

namespace Kelm::Workbench {

// APurpose ends the sentence "It is needed ...", so it has to be worded to fit.
std::string RequireTool(std::string_view AName, std::string_view APurpose)
{
    if (auto path = FindTool(AName))
        return *path;
    throw EBuildError(fmt::format("{} was not found on the PATH. It is needed {}.", AName, APurpose));
}

std::string CommandLineOf(const TProcessOptions& AProcess)
{
    return QuoteArgument(AProcess.Program) + " " + JoinCommandLine(AProcess.Arguments);
}

int RunBuildTool(const TProcessOptions& AProcess, const TBuildListener& AListener, const TLineHandler& AOnLine)
{
    const auto passOn = [&](std::string_view ALines) {
        for (const auto bytes : SplitLineViews(ALines)) {
            // Decided line by line, so one line in another encoding leaves the rest as they are.
            auto line = IsValidUtf8(bytes) ? std::string(bytes) : Decode(bytes, encAnsi);
            if (AOnLine)
                AOnLine(line);
            else
                AListener.Report({okLog, std::move(line)});
        }
    };
    std::string begun;
    // Pieces may end in mid-line, so the unfinished rest waits in `begun`. "ab\ncd" passes on "ab"
    // and keeps "cd"; "e\n" then passes on "cde". Without a line break `complete` is 0 and the
    // whole piece waits.
    const auto onOutput = [&](std::string_view APiece) {
        const auto complete = APiece.rfind('\n') + 1;
        if (complete > 0)
            passOn(std::exchange(begun, {}).append(APiece.substr(0, complete)));
        begun += APiece.substr(complete);
    };
    const auto result = RunAndCapture(AProcess, {.Cancelled = AListener.Cancelled, .OnOutput = onOutput});
    // The last line may have come without a line break.
    passOn(begun);
    if (result.End == TProcessEnd::peCancelled)
        throw EAbort("The build was cancelled.");
    return result.ExitCode;
}

void RunQuietly(const TProcessOptions& AProcess, const TBuildListener& AListener)
{
    // With the command line first, `lines.back()` below exists even for a tool that printed
    // nothing.
    TStringArray lines{CommandLineOf(AProcess)};
    const int exitCode = RunBuildTool(AProcess, AListener, [&](std::string_view ALine) { lines.emplace_back(ALine); });
    if (exitCode == 0)
        return;
    for (const auto& line : lines)
        AListener.Report({okLog, line});
    throw EBuildError(
        fmt::format("{} exited with code {}: {}", ExtractFileName(AProcess.Program), exitCode, lines.back()));
}

bool WriteIfChanged(const std::string& APath, std::string_view ABytes)
{
    // A file that cannot be read equals no content, not even an empty one, and so is written.
    if (TryReadFileBytes(APath) == ABytes)
        return false;
    ReplaceFileBytes(APath, ABytes);
    return true;
}

} // namespace Kelm::Workbench
