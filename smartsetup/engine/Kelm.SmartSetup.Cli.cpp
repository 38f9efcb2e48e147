#include "smartsetup/engine/Kelm.SmartSetup.Cli.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "smartsetup/engine/Kelm.SmartSetup.Servers.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Kelm::SmartSetup {
namespace {

using std::chrono::milliseconds;

/// U+FFFD, which stands for bytes that were not UTF-8.
constexpr std::string_view ReplacementUtf8 = "\xEF\xBF\xBD";

/// How long a run waits for output before it looks at the cancel flag and the clock again.
constexpr milliseconds PollWait = 40ms;

std::mutex ObserverLock;
std::shared_ptr<const TTmsCommandObserver> Observer;

void NotifyObserver(const std::string& ALogged)
{
    std::shared_ptr<const TTmsCommandObserver> observer;
    {
        const std::lock_guard lock(ObserverLock);
        observer = Observer;
    }
    if (observer)
        (*observer)(ALogged);
}

/// Well-formed output needs no decoding; a U+FFFD in it still counts as a flaw.
std::string TakeValidOutput(std::string&& ABytes, bool& AFlawed)
{
    if (ABytes.find(ReplacementUtf8) != std::string::npos)
        AFlawed = true;
    return std::move(ABytes);
}

/// A run in which tms was not started, for AReason.
TTmsResult Unstarted(Loc::TBilingual AReason)
{
    TTmsResult result;
    result.Output = AReason.English;
    result.Refusal = std::move(AReason);
    return result;
}

/// Why the arguments cannot reach tms unchanged, or nothing.
Loc::TBilingual RefuseArguments(const TTmsArgs& AArgs, const std::string& ALogged)
{
    for (const auto& arg : AArgs) {
        if (arg.find('"') != std::string::npos)
            return Loc::FormatBoth("Cli.ArgumentQuoted",
                                   "An argument contains a double quote and cannot be passed to tms.exe unchanged: %s",
                                   ALogged);
        if (arg.empty())
            return Loc::FormatBoth("Cli.ArgumentEmpty", "An argument is empty and cannot be passed to tms.exe: %s",
                                   ALogged);
    }
    return {};
}

/// Cuts the output into complete lines as it grows. The cut is made at a line-feed byte, so a character of several
/// bytes is never split between two decodes.
class TLineSplitter
{
public:
    TLineSplitter(const std::string& ABuffer, const TTmsLineProc& AOnLine, bool& AFlawed)
        : FBuffer(ABuffer), FOnLine(AOnLine), FFlawed(AFlawed)
    {}

    /// After bytes were appended: hands over every line that is now complete.
    void Grown()
    {
        if (!FOnLine)
            return;
        // Only the new bytes are searched, so that one long line costs no more than many short ones.
        const auto fresh = std::string_view(FBuffer).substr(FScanned).rfind('\n');
        const auto lineFeed = fresh == std::string_view::npos ? fresh : FScanned + fresh;
        FScanned = FBuffer.size();
        if (lineFeed == std::string::npos)
            return;
        const auto bytes = std::string_view(FBuffer).substr(FConsumed, lineFeed + 1 - FConsumed);
        FConsumed = lineFeed + 1;
        if (IsValidUtf8(bytes))
            return HandOver(bytes);
        HandOver(DecodeTmsOutput(bytes, FFlawed));
    }

    /// At the end: a last line without line feed, also when it is empty after trimming. AAllValid: the whole output
    /// is UTF-8, and so then is its last line.
    void Finish(bool AAllValid)
    {
        if (!FOnLine || FConsumed >= FBuffer.size())
            return;
        const auto rest = std::string_view(FBuffer).substr(FConsumed);
        if (!AAllValid)
            FLine = TrimmedRight(DecodeTmsOutput(rest, FFlawed));
        else if (FConsumed == 0 && TrimmedRight(rest).size() == rest.size())
            return FOnLine(FBuffer); // output of one line, as large as it may be, is not copied
        else
            FLine.assign(TrimmedRight(rest));
        FOnLine(FLine);
    }

private:
    /// Each line ends in a line feed.
    void HandOver(std::string_view AText)
    {
        for (size_t start = 0; start < AText.size();) {
            const auto end = AText.find('\n', start);
            FLine.assign(TrimmedRight(AText.substr(start, end - start)));
            FOnLine(FLine);
            start = end + 1;
        }
    }

    static std::string_view TrimmedRight(std::string_view ALine)
    {
        while (!ALine.empty() && static_cast<unsigned char>(ALine.back()) <= ' ')
            ALine.remove_suffix(1);
        return ALine;
    }

    const std::string& FBuffer;
    const TTmsLineProc& FOnLine;
    bool& FFlawed;
    size_t FConsumed = 0;
    size_t FScanned = 0;
    std::string FLine; ///< Reused, so that many short lines cost no allocation each.
};

class TTmsCli : public TInterfacedObject<ITmsCli>
{
public:
    explicit TTmsCli(std::string_view AFolder) : FFolder(ExcludeTrailingPathDelimiter(Trim(AFolder))) {}

    std::string Folder() const override { return FFolder; }

    std::string ExePath() const override
    {
        const auto exe = CombinePath(FFolder, "tms.exe");
        const auto bare = CombinePath(FFolder, "tms");
        return !FileExists(exe) && FileExists(bare) ? bare : exe;
    }

    TTmsResult Run(const TTmsArgs& AArgs, milliseconds ATimeout, const TTmsLineProc& AOnLine) override
    {
        TTmsResult result;
        const auto logged = TmsCommandLineForLog(AArgs);
        NotifyObserver(logged);
        if (auto refusal = RefuseArguments(AArgs, logged); !refusal.English.empty())
            return Unstarted(std::move(refusal));
        const auto exePath = ExePath();
        if (!FileExists(exePath))
            return Unstarted(Loc::FormatBoth("Cli.ProgramMissing", "tms.exe not found: %s", exePath));
        if (FCancelRequest.load()) {
            result.Cancelled = true;
            return result;
        }
        try {
            TChildProcess child({.Program = exePath, .Arguments = AArgs, .WorkingFolder = FFolder});
            Collect(child, ATimeout, AOnLine, result);
        } catch (const EOSError& error) {
            return Unstarted(
                Loc::FormatBoth("Cli.StartFailed", "CreateProcess failed (%d): %s", error.ErrorCode, logged));
        }
        return result;
    }

    TTmsResult ListInstalled() override { return Run({"list", "-json", "-detailed"}, {}, nullptr); }
    TTmsResult ListRemote() override { return Run({"list-remote", "-json"}, {}, nullptr); }
    TTmsResult Info() override { return Run({"info"}, TimeLimits::SmartSetup::TmsInfo.Value(), nullptr); }

    bool Probe(std::string& AMessage) override
    {
        if (FFolder.empty()) {
            AMessage = Loc::Text("Cli.NoFolder", "No TMS SmartSetup folder configured.");
            return false;
        }
        if (!DirectoryExists(FFolder)) {
            AMessage = Loc::Format("Cli.FolderMissing", "Folder does not exist: %s", FFolder);
            return false;
        }
        const auto result = Info();
        if (result.TimedOut) {
            AMessage =
                Loc::Format("Cli.InfoTimedOut", "tms info did not finish within %s {0:second|seconds} and was stopped.",
                            TimeLimits::SmartSetup::TmsInfo.SecondsText());
            return false;
        }
        AMessage = result.Said().Shown;
        if (!result.Succeeded() && AMessage.empty())
            AMessage = Loc::Format("Cli.InfoFailed", "tms info failed (exit code %d).", result.ExitCode);
        return result.Succeeded();
    }

    void Cancel() override { FCancelRequest.store(true); }

private:
    void Collect(TChildProcess& AChild, milliseconds ATimeout, const TTmsLineProc& AOnLine, TTmsResult& AResult)
    {
        std::string buffer;
        TLineSplitter lines(buffer, AOnLine, AResult.EncodingFlawed);
        const auto start = TickCount();
        std::optional<int> exitCode;
        for (;;) {
            if (FCancelRequest.load()) {
                AResult.Cancelled = true;
                exitCode = Kill(AChild);
                break;
            }
            if (ATimeout.count() > 0 && TickCount() - start > static_cast<uint64_t>(ATimeout.count())) {
                AResult.TimedOut = true;
                exitCode = Kill(AChild);
                break;
            }
            if (const auto piece = AChild.Read(PollWait)) {
                buffer += piece->Output;
                lines.Grown();
            } else if ((exitCode = AChild.Wait(PollWait))) {
                break; // ended, and all it wrote is read; a descendant that holds the pipe is not waited for
            }
        }
        AResult.ExitCode = exitCode.value_or(-1);
        const bool valid = IsValidUtf8(buffer);
        lines.Finish(valid);
        AResult.Output = valid ? TakeValidOutput(std::move(buffer), AResult.EncodingFlawed)
                               : DecodeTmsOutput(buffer, AResult.EncodingFlawed);
    }

    /// Ends tms and all it has started. Reported as Windows reports a process terminated with exit code 1.
    static int Kill(TChildProcess& AChild)
    {
        AChild.Kill();
        return AChild.Wait(TimeLimits::SmartSetup::TmsKillWait.Value()) ? 1 : StillActive;
    }

    const std::string FFolder;
    std::atomic<bool> FCancelRequest = false;
};

} // namespace

Loc::TBilingual TTmsResult::Said() const
{
    if (ExitCode == NotStarted)
        return {Trim(Refusal.Shown), Trim(Refusal.English)};
    return Loc::Untranslated(Trim(Output));
}

TRef<ITmsCli> NewTmsCli(std::string_view AFolder)
{
    return MakeRef<TTmsCli>(AFolder);
}

void SetTmsCommandObserver(TTmsCommandObserver AObserver)
{
    auto observer = AObserver ? std::make_shared<const TTmsCommandObserver>(std::move(AObserver)) : nullptr;
    const std::lock_guard lock(ObserverLock);
    Observer = std::move(observer);
}

std::string DecodeTmsOutput(std::string_view ABytes, bool& AFlawed)
{
    if (ABytes.empty())
        return {};
    auto text = Decode(ABytes, encUtf8);
    if (text.find(ReplacementUtf8) != std::string::npos)
        AFlawed = true;
    return text;
}

std::string ReadUtf8TextFile(std::string_view APath, bool& AFlawed)
{
    AFlawed = false;
    std::string_view bytes;
    const auto content = ReadFileBytes(APath);
    bytes = content;
    if (bytes.size() > 2 && bytes.starts_with(Utf8Bom))
        bytes.remove_prefix(3);
    return DecodeTmsOutput(bytes, AFlawed);
}

} // namespace Kelm::SmartSetup
