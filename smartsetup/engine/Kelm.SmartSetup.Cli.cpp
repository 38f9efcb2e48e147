#include "smartsetup/engine/Kelm.SmartSetup.Cli.h"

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

/// Why the arguments cannot reach tms unchanged, or nothing.
std::string RefuseArguments(const TTmsArgs& AArgs, const std::string& ALogged)
{
    for (const auto& arg : AArgs) {
        if (arg.find('"') != std::string::npos)
            return Format("An argument contains a double quote and cannot be passed to tms.exe unchanged: %s", ALogged);
        if (arg.empty())
            return Format("An argument is empty and cannot be passed to tms.exe: %s", ALogged);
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
        const auto lineFeed = FBuffer.rfind('\n');
        const bool found = lineFeed != std::string::npos && lineFeed >= FScanned;
        FScanned = FBuffer.size();
        if (!found)
            return;
        const auto text =
            DecodeTmsOutput(std::string_view(FBuffer).substr(FConsumed, lineFeed + 1 - FConsumed), FFlawed);
        FConsumed = lineFeed + 1;
        for (const auto line : SplitLineFeeds(text))
            FOnLine(TrimRight(line));
    }

    /// At the end: a last line without line feed, also when it is empty after trimming.
    void Finish()
    {
        if (FOnLine && FConsumed < FBuffer.size())
            FOnLine(TrimRight(DecodeTmsOutput(std::string_view(FBuffer).substr(FConsumed), FFlawed)));
    }

private:
    static std::vector<std::string_view> SplitLineFeeds(std::string_view AText)
    {
        std::vector<std::string_view> lines;
        for (size_t start = 0; start < AText.size();) {
            const auto end = AText.find('\n', start);
            lines.push_back(AText.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

    const std::string& FBuffer;
    const TTmsLineProc& FOnLine;
    bool& FFlawed;
    size_t FConsumed = 0;
    size_t FScanned = 0;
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
        result.Output = RefuseArguments(AArgs, logged);
        if (!result.Output.empty())
            return result;
        const auto exePath = ExePath();
        if (!FileExists(exePath)) {
            result.Output = Format("tms.exe not found: %s", exePath);
            return result;
        }
        if (FCancelRequest.load()) {
            result.Cancelled = true;
            return result;
        }
        try {
            TChildProcess child({.Program = exePath, .Arguments = AArgs, .WorkingFolder = FFolder});
            Collect(child, ATimeout, AOnLine, result);
        } catch (const EOSError& error) {
            result.Output = Format("CreateProcess failed (%d): %s", error.ErrorCode, logged);
        }
        return result;
    }

    TTmsResult ListInstalled() override { return Run({"list", "-json", "-detailed"}, {}, nullptr); }
    TTmsResult ListRemote() override { return Run({"list-remote", "-json"}, {}, nullptr); }
    TTmsResult Info() override { return Run({"info"}, TimeLimits::SmartSetup::TmsInfo.Value(), nullptr); }

    bool Probe(std::string& AMessage) override
    {
        if (FFolder.empty()) {
            AMessage = "No TMS SmartSetup folder configured.";
            return false;
        }
        if (!DirectoryExists(FFolder)) {
            AMessage = Format("Folder does not exist: %s", FFolder);
            return false;
        }
        const auto result = Info();
        if (result.TimedOut) {
            AMessage = Format("tms info did not finish within %s seconds and was stopped.",
                              TimeLimits::SmartSetup::TmsInfo.SecondsText());
            return false;
        }
        AMessage = Trim(result.Output);
        if (!result.Succeeded() && AMessage.empty())
            AMessage = Format("tms info failed (exit code %d).", result.ExitCode);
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
        AResult.Output = DecodeTmsOutput(buffer, AResult.EncodingFlawed);
        lines.Finish();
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
    // U+FFFD in UTF-8
    if (text.find("\xEF\xBF\xBD") != std::string::npos)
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
