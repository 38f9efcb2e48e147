/*
 * Log calls go to the host's log and, except for debug lines, on to `WriteLogLine`, which appends
 * to "mcp.log" under one file lock. Errors are also kept in memory, in slots that each have a lock
 * of their own, so the last ones can be read without touching the file. `RecordStopReason` fills
 * only such a slot and writes to neither log.
 */
#include "mcp/core/server/Kelm.MCP.FileLog.h"

#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "platform/os/AppendFile.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"

#include <fmt/format.h>

#include <mutex>
#include <optional>

namespace Kelm::Mcp {

namespace {

constexpr uint64_t LargestLogFile = 2 * 1024 * 1024;

/// One of the remembered lines.
class TLastLine
{
public:
    void Set(TLogRecord ARecord)
    {
        const std::lock_guard lock(FLock);
        FRecord = std::move(ARecord);
    }

    // Hands out a copy made under the lock; empty until the first `Set`.
    std::optional<TLogRecord> Get() const
    {
        const std::lock_guard lock(FLock);
        return FRecord;
    }

private:
    mutable std::mutex FLock;
    std::optional<TLogRecord> FRecord;
};

TLastLine AnyError, ServerError, ToolError, StopReason;
std::mutex FileLock;
/// Under the lock.
std::optional<TAppendFile> LogFile;

// Keeps two old files. ".1" has to move to ".2" first, or the second move would overwrite it. Call
// with `FileLock` held.
void Rotate(const std::string& APath)
{
    if (FileExists(APath + ".1"))
        MoveFile(APath + ".1", APath + ".2", TIfExists::ieReplace);
    MoveFile(APath, APath + ".1", TIfExists::ieReplace);
}

// One record fills both slots, so text and time agree. The slots are locked one after the other,
// so a reader may briefly find the new error in AKind and still the older one in `AnyError`.
void LogError(TLastLine& AKind, const Loc::TBilingual& AText)
{
    PluginLog(TKelmLogLevel::llError, AText);
    WriteLogLine("error", AText.English);
    const TLogRecord record{AText.English, CurrentTime()};
    AKind.Set(record);
    AnyError.Set(record);
}

} // namespace

std::string LogFilePath()
{
    return CombinePath(ConfigDir(), "mcp.log");
}

void WriteLogLine(std::string_view ALevel, std::string_view AText)
{
    try {
        const auto line = fmt::format("{} [{}] [{}] {}\r\n", FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", Now()),
                                      CurrentThreadId(), ALevel, AdjustLineBreaks(AText, " "));
        const auto path = LogFilePath();
        const std::lock_guard lock(FileLock);
        // The size is taken before the append, so the last line may carry the file past the limit:
        // at exactly 2,097,152 bytes it still grows, and the next call rotates it.
        const auto facts = GetFileFacts(path);
        if (!facts)
            ForceDirectories(ExtractFileDir(path));
        else if (facts->Size > LargestLogFile)
            Rotate(path);
        // The file stays open from line to line while its name leads to it.
        if (!LogFile || !facts || facts->Size > LargestLogFile || LogFile->Path() != path ||
            LogFile->Identity() != facts->Identity) {
            // After a rotation `facts` still holds the old size, which forces the reopening here.
            // If opening throws, `LogFile` stays empty and the next call tries again.
            LogFile.reset();
            LogFile.emplace(path);
        }
        LogFile->Append(line);
    } catch (const std::exception&) {
        // A log that cannot be written must not fail the call it describes.
    }
}

void LogServerDebug(const Loc::TBilingual& AText)
{
    PluginLog(TKelmLogLevel::llDebug, AText);
}

void LogServerInfo(const Loc::TBilingual& AText)
{
    PluginLog(TKelmLogLevel::llInfo, AText);
    WriteLogLine("info", AText.English);
}

void LogServerWarning(const Loc::TBilingual& AText)
{
    PluginLog(TKelmLogLevel::llWarning, AText);
    WriteLogLine("warning", AText.English);
}

void LogServerError(const Loc::TBilingual& AText)
{
    LogError(ServerError, AText);
}

void LogToolError(const Loc::TBilingual& AText)
{
    LogError(ToolError, AText);
}

void RecordStopReason(std::string_view AText)
{
    StopReason.Set({std::string(AText), CurrentTime()});
}

std::optional<TLogRecord> LastLoggedError()
{
    return AnyError.Get();
}

std::optional<TLogRecord> LastServerError()
{
    return ServerError.Get();
}

std::optional<TLogRecord> LastToolError()
{
    return ToolError.Get();
}

std::optional<TLogRecord> LastStopReason()
{
    return StopReason.Get();
}

} // namespace Kelm::Mcp
