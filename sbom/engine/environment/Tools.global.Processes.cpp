/*
 * Runs external programs and turns each outcome into plain text, so that callers need no error
 * handling for a program that cannot start, runs too long or fails. The reason for a failure goes
 * to the log and not to the caller.
 */
#include "sbom/engine/environment/Tools.global.Processes.h"

#include "platform/os/CommandLine.h"
#include "platform/os/OsError.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

namespace Kelm::Sbom {

// An empty result is ambiguous: the program may have failed, or succeeded without printing
// anything.
std::string RunProcess(const TProcessOptions& AProcess, std::chrono::milliseconds ATimeout)
{
    TProcessResult result;
    try {
        result = RunAndCapture(AProcess, {.Timeout = ATimeout});
    } catch (const EOSError& error) {
        LOG.Log(Format(LogLines::CannotStartWin32Error.English, AProcess.Program, error.ErrorCode), llError);
        return {};
    }
    if (result.Succeeded())
        return Trim(DecodeBytesText(result.Output));

    const auto command = AProcess.Program + " " + JoinCommandLine(AProcess.Arguments);
    // On a timeout the log names the limit and leaves out the output. Otherwise both streams are
    // joined for the message, and a program that wrote nothing adds no line.
    if (result.End == TProcessEnd::peTimedOut)
        LOG.Log(Format(LogLines::DidNotFinishWithinMs.English, command, ATimeout.count()), llWarning);
    else if (const auto text = Trim(DecodeBytesText(result.Output + result.Errors)); !text.empty())
        LOG.Log(Format(LogLines::EndedWithExitCode.English, command, result.ExitCode, text), llWarning);
    return {};
}

std::vector<std::string> GitEnvironmentOverrides()
{
    return {"GIT_TERMINAL_PROMPT=0", "GCM_INTERACTIVE=never", "GIT_ASKPASS=", "SSH_ASKPASS="};
}

std::string FindInPath(std::string_view AFileName)
{
    return FindTool(AFileName).value_or("");
}

} // namespace Kelm::Sbom
