#include "host/services/Kelm.Main.Logging.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"

#include <fmt/format.h>

#include <utility>

namespace Kelm {
namespace {

std::string LevelText(TKelmLogLevel ALevel)
{
    switch (ALevel) {
    case TKelmLogLevel::llDebug:
        return Loc::Text("Log.Level.Debug", "Debug");
    case TKelmLogLevel::llWarning:
        return Loc::Text("Log.Level.Warning", "Warning");
    case TKelmLogLevel::llError:
        return Loc::Text("Log.Level.Error", "Error");
    default:
        return Loc::Text("Log.Level.Info", "Info");
    }
}

TKelmLogLine DroppedLinesWarning(std::size_t ACount)
{
    return {Now(), std::string(HostLogSource),
            Loc::Format("Log.LinesDropped",
                        "%d log lines were discarded: the Kelm log could not deliver them in time and keeps at most %d "
                        "undelivered lines.",
                        ACount, TKelmLogger::MaxWaitingLines),
            TKelmLogLevel::llWarning};
}

} // namespace

std::string TKelmLogLine::Text() const
{
    return fmt::format("[{}] [{}] [{}] {}", FormatDateTime("hh:nn:ss.zzz", Timestamp), Source, LevelText(Level),
                       Message);
}

void TKelmLogger::Post(std::string_view ASource, std::string_view AMessage, TKelmLogLevel ALevel)
{
    TKelmLogLine line{Now(), std::string(ASource), std::string(AMessage), ALevel};
    const std::lock_guard lock(FSync);
    if (FQueue.size() < MaxWaitingLines)
        FQueue.push_back(std::move(line));
    else
        ++FDropped;
    if (!std::exchange(FDrainPosted, true))
        FCalls.Queue([this] { Drain(); });
}

void TKelmLogger::Drain()
{
    try {
        if (const auto lines = TakeWaitingLines(); !lines.empty())
            FDeliver(lines);
    } catch (...) {
        // There is nowhere left to report that the log failed.
    }
}

std::vector<TKelmLogLine> TKelmLogger::TakeWaitingLines()
{
    const std::lock_guard lock(FSync);
    FDrainPosted = false;
    if (const auto dropped = std::exchange(FDropped, 0))
        FQueue.push_back(DroppedLinesWarning(dropped));
    return std::exchange(FQueue, {});
}

} // namespace Kelm
