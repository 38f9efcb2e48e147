// signtool: which one is used, whether a run can start, the sign and verify command lines of a run and their masked
// copies, and the child process that runs one of them (TSignToolProcess). Main thread, except where noted.
//
// Only masked lines are shown or logged. The child gets the masked argument vector too; the real text of the
// arguments that carry a secret reaches it through an inherited pipe (signing/shared/Kelm.Inkseal.SecretHandOver.h).
#pragma once

#include "platform/os/Process.h"
#include "signing/core/Kelm.Inkseal.Settings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kelm::Inkseal {

struct TSignTarget
{
    std::string FileName;
    std::string WorkFileName; ///< Empty: FileName itself is signed.
    std::string Description;
    std::string Url;
    std::string RunName;

    const std::string& EffectiveFileName() const { return WorkFileName.empty() ? FileName : WorkFileName; }
};

struct TSignCommand
{
    std::string CommandLine;
    std::vector<std::string> RemovedVariables;
    std::vector<std::string> TempFiles;

    void DeleteTempFiles();
};

std::string FindSignTool(const std::string& AConfiguredPath);
/// Any thread.
bool CheckSigningReady(const TInksealSettings& ASettings, Loc::TBilingual& AError);
bool CheckClientCertificate(const std::string& AThumbprint, Loc::TBilingual& AError);
/// A 64-bit x64 program: a PE file, or, for our own signtool, an ELF file.
bool IsX64Executable(const std::string& APath);

bool BuildSignCommand(const TInksealSettings& ASettings, const TSignTarget& ATarget, TSignCommand& ACommand,
                      Loc::TBilingual& AError);
bool BuildVerifyCommandLine(const TInksealSettings& ASettings, const std::string& AFileName, std::string& ACommandLine,
                            Loc::TBilingual& AError);
bool BuildToolCommandLine(const TInksealSettings& ASettings, const std::string& AArguments, std::string& ACommandLine,
                          Loc::TBilingual& AError);

/// The token PIN and the file password replaced by "***", each whole. Any thread.
std::string MaskCommandLine(std::string_view ACommandLine);
/// Always quoted, by the rule of the C runtime.
std::string QuoteArgument(std::string_view AText);
bool OutputMentionsTimestampServer(std::string_view AOutput);
std::string SignRequestLabel(const TSignTarget& ATarget);

struct TSignToolResult
{
    bool Success = false;
    int ExitCode = -1;
    std::string Output;
    std::string CommandLine; ///< Masked.
    bool TimedOut = false;
    bool Cancelled = false;
    Loc::TBilingual ErrorMessage; ///< Empty when the tool ran to its end.
    std::string Diagnostic;
};

/// One outside command line as a child with null input; both output streams in one text. It never blocks: the owner
/// polls it from a timer.
class TSignToolProcess
{
public:
    explicit TSignToolProcess(std::string AToolName);
    /// Cancels a running child.
    ~TSignToolProcess();
    TSignToolProcess(const TSignToolProcess&) = delete;
    TSignToolProcess& operator=(const TSignToolProcess&) = delete;

    /// A time-out of 0 or less is 180 s.
    bool Start(const std::string& ACommandLine, int ATimeoutSeconds,
               const std::vector<std::string>& ARemovedVariables = {});
    /// True while the child runs.
    bool Poll();
    void Cancel();
    bool Running() const { return FRunning; }
    std::string CurrentOutput() const;
    TSignToolResult ResultInfo() const;

private:
    void Drain();
    void Finish();
    void Kill();
    void TakeBytes(std::string_view ABytes);

    std::string FToolName;
    std::unique_ptr<TChildProcess> FChild;
    std::string FDecoded;   ///< The output up to its last complete line.
    std::string FUndecoded; ///< The bytes after it.
    uint64_t FStartTick = 0;
    uint32_t FTimeoutMs = 0;
    bool FRunning = false;
    std::string FCommandLine;
    int FExitCode = -1;
    bool FTimedOut = false;
    bool FCancelled = false;
    Loc::TBilingual FErrorMessage;
};

/// The process's environment without the named variables, compared ignoring case.
std::vector<std::string> FilteredEnvironmentRemovals(const std::vector<std::string>& ARemovedVariables);

} // namespace Kelm::Inkseal
