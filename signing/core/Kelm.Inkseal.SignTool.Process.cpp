#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/CommandLine.h"
#include "platform/os/Environment.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Text.h"
#include "signing/core/Kelm.Inkseal.InksealServer.h"
#include "signing/core/Kelm.Inkseal.ReasonWordings.h"
#include "signing/core/Kelm.Inkseal.SignTool.h"
#include "signing/shared/Kelm.Inkseal.SecretHandOver.h"

namespace Kelm::Inkseal {
namespace {

using namespace std::chrono_literals;

constexpr int DefaultTimeoutSeconds = 180;
/// The whole stop, from the request to the end of the child, takes no longer than this.
constexpr auto KillWait = 2000ms;
/// How long a child that was asked to end may take to clean up before it is killed: a time-out stays a time-out.
constexpr auto StopGrace = 500ms;

/// Console tools here write UTF-8; anything else is taken for the ANSI code page.
std::string DecodeToolOutput(std::string_view ABytes)
{
    return ABytes.empty() ? std::string() : DecodeAnyText(ABytes);
}

std::string VariableName(std::string_view AEntry)
{
    const auto equals = AEntry.find('=', 1);
    return std::string(equals == std::string_view::npos ? AEntry : AEntry.substr(0, equals));
}

} // namespace

std::vector<std::string> FilteredEnvironmentRemovals(const std::vector<std::string>& ARemovedVariables)
{
    std::vector<std::string> removals;
    for (const auto& entry : GetEnvironmentStrings()) {
        const auto name = VariableName(entry);
        if (std::ranges::any_of(ARemovedVariables,
                                [&](const std::string& ARemoved) { return SameText(ARemoved, name); }))
            removals.push_back(name);
    }
    return removals;
}

TSignToolProcess::TSignToolProcess(std::string AToolName) : FToolName(std::move(AToolName)) {}

TSignToolProcess::~TSignToolProcess()
{
    Cancel();
}

bool TSignToolProcess::Start(const std::string& ACommandLine, int ATimeoutSeconds,
                             const std::vector<std::string>& ARemovedVariables)
{
    FCommandLine = ACommandLine;
    FErrorMessage = {};
    FExitCode = -1;
    FTimedOut = FCancelled = false;
    FTimeoutMs = static_cast<uint32_t>(ATimeoutSeconds > 0 ? ATimeoutSeconds : DefaultTimeoutSeconds) * 1000;

    auto real = SplitCommandLine(ACommandLine);
    auto masked = SplitCommandLine(MaskCommandLine(ACommandLine));
    try {
        if (real.empty() || real.size() != masked.size())
            throw EArgumentException("the command line cannot be split");
        TProcessOptions options{.Program = real.front(), .Environment = FilteredEnvironmentRemovals(ARemovedVariables)};
        real.erase(real.begin());
        masked.erase(masked.begin());
        if (const auto secrets = SecretArguments(real, masked); !secrets.empty()) {
            options.InheritedInputs = {EncodeSecrets(secrets)};
            options.Environment.push_back(std::string(SecretsVariable) + "=" +
                                          std::to_string(InheritedInputDescriptor(0)));
        }
        options.Arguments = std::move(masked);
        FChild = std::make_unique<TChildProcess>(options);
    } catch (const std::exception& error) {
        FChild.reset();
        // Without a descriptor left the pipes cannot be made; anything else keeps the program from starting.
        const auto* osError = dynamic_cast<const EOSError*>(&error);
        FErrorMessage = osError && osError->ErrorCode == ErrorTooManyOpenFiles
                            ? Loc::FormatBoth(SigningReasons::PipeFailed.Key, SigningReasons::PipeFailed.English,
                                              Loc::SysErrorText(osError->ErrorCode))
                            : Loc::FormatBoth(SigningReasons::StartFailed.Key, SigningReasons::StartFailed.English,
                                              FToolName, Loc::ErrorText(error));
        return false;
    }
    FRunning = true;
    FStartTick = TickCount();
    return true;
}

void TSignToolProcess::TakeBytes(std::string_view ABytes)
{
    FUndecoded += ABytes;
    // Complete lines are decoded once and kept; a character cut by a read waits for its rest.
    if (const auto lineEnd = FUndecoded.rfind('\n'); lineEnd != std::string::npos) {
        FDecoded += DecodeToolOutput(std::string_view(FUndecoded).substr(0, lineEnd + 1));
        FUndecoded.erase(0, lineEnd + 1);
    }
}

void TSignToolProcess::Drain()
{
    while (FChild) {
        const auto piece = FChild->Read(0ms);
        if (!piece || piece->Output.empty())
            return;
        TakeBytes(piece->Output);
    }
}

bool TSignToolProcess::Poll()
{
    if (!FRunning)
        return false;
    Drain();
    if (FChild->Wait(0ms)) {
        Finish();
        return false;
    }
    if (TickCount() - FStartTick > FTimeoutMs) {
        FTimedOut = true;
        FErrorMessage =
            Loc::FormatBoth(SigningReasons::Timeout.Key, SigningReasons::Timeout.English, FToolName, FTimeoutMs / 1000);
        Kill();
        return false;
    }
    return true;
}

void TSignToolProcess::Finish()
{
    Drain();
    if (const auto code = FChild->Wait(0ms); code && FExitCode == -1)
        FExitCode = *code;
    FRunning = false;
    FChild.reset();
}

// A killed child counts as having exited with 1, whatever signal ended it. It is asked first, so that it removes its
// scratch files; the answer waits for it to be gone.
void TSignToolProcess::Kill()
{
    FChild->Stop(StopGrace);
    (void)FChild->Wait(KillWait - StopGrace);
    FExitCode = 1;
    Finish();
}

void TSignToolProcess::Cancel()
{
    if (!FRunning)
        return;
    FCancelled = true;
    FErrorMessage = Loc::FormatBoth(SigningReasons::ToolCancelled.Key, SigningReasons::ToolCancelled.English);
    Kill();
}

std::string TSignToolProcess::CurrentOutput() const
{
    return FDecoded + DecodeToolOutput(FUndecoded);
}

TSignToolResult TSignToolProcess::ResultInfo() const
{
    TSignToolResult result;
    result.ExitCode = FExitCode;
    result.Output = CurrentOutput();
    result.CommandLine = MaskCommandLine(FCommandLine);
    result.TimedOut = FTimedOut;
    result.Cancelled = FCancelled;
    result.ErrorMessage = FErrorMessage;
    result.Success = !FRunning && !FTimedOut && !FCancelled && FErrorMessage.English.empty() && FExitCode == 0;
    result.Diagnostic = LastBrassquillLine(result.Output);
    return result;
}

} // namespace Kelm::Inkseal
