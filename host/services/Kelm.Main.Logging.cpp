#include "host/services/Kelm.Main.Logging.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace Kelm {
namespace {

Loc::TWording LevelWording(TKelmLogLevel ALevel)
{
    switch (ALevel) {
    case TKelmLogLevel::llDebug:
        return {"Log.Level.Debug", "Debug"};
    case TKelmLogLevel::llWarning:
        return {"Log.Level.Warning", "Warning"};
    case TKelmLogLevel::llError:
        return {"Log.Level.Error", "Error"};
    default:
        return {"Log.Level.Info", "Info"};
    }
}

std::string LineText(const TKelmLogLine& ALine, std::string_view ALevel, std::string_view AMessage)
{
    return fmt::format("[{}] [{}] [{}] {}", FormatDateTime("hh:nn:ss.zzz", ALine.Timestamp), ALine.Source, ALevel,
                       AMessage);
}

TKelmLogLine DroppedLinesWarning(std::size_t ACount)
{
    auto text =
        Loc::FormatBoth("Log.LinesDropped",
                        "%d log lines were discarded: the Kelm log could not deliver them in time and keeps at most %d "
                        "undelivered lines.",
                        ACount, TKelmLogger::MaxWaitingLines);
    return {Now(), std::string(HostLogSource), std::move(text.Shown), TKelmLogLevel::llWarning,
            std::move(text.English)};
}

TKelmLogLine DroppedOutputNote(const TDateTime& AWhen, const std::string& ASource, std::size_t ACount)
{
    auto text = Loc::FormatBoth("Log.OutputDropped",
                                "%d lines of the output that %s passed on were discarded: the Kelm log could not "
                                "deliver them in time and keeps at most %d undelivered lines; the lines of the suite "
                                "itself are kept.",
                                ACount, ASource, TKelmLogger::MaxWaitingLines);
    return {AWhen, std::string(HostLogSource), std::move(text.Shown), TKelmLogLevel::llWarning,
            std::move(text.English)};
}

} // namespace

std::string TKelmLogLine::Text() const
{
    const auto level = LevelWording(Level);
    return LineText(*this, Loc::Text(level.Key, level.English), Message);
}

std::string TKelmLogLine::EnglishText() const
{
    return LineText(*this, LevelWording(Level).English, EnglishMessage.empty() ? Message : EnglishMessage);
}

void TKelmLogger::Post(std::string_view ASource, const Loc::TBilingual& AText, TKelmLogLevel ALevel, TOrigin AOrigin)
{
    TWaiting waiting{{Now(), std::string(ASource), AText.Shown, ALevel, AText.English}, AOrigin};
    const std::lock_guard lock(FSync);
    if (FQueue.size() < MaxWaitingLines) {
        FQueue.push_back(std::move(waiting));
    } else if (AOrigin == TOrigin::loOutput) {
        DropOutput(waiting.Line.Source, FQueue.end());
    } else if (const auto output = std::ranges::find(FQueue, TOrigin::loOutput, &TWaiting::Origin);
               output != FQueue.end()) {
        DropOutput(output->Line.Source, output);
        FQueue.push_back(std::move(waiting));
    } else {
        ++FDropped;
    }
    if (!std::exchange(FDrainPosted, true))
        FCalls.Queue([this] { Drain(); });
}

void TKelmLogger::DropOutput(const std::string& ASource, std::vector<TWaiting>::iterator AAt)
{
    if (FDroppedOutput[ASource]++ > 0) {
        if (AAt != FQueue.end())
            FQueue.erase(AAt);
        return;
    }
    TWaiting note{{Now(), std::string(HostLogSource), {}, TKelmLogLevel::llWarning}, TOrigin::loSuite, ASource};
    if (AAt != FQueue.end())
        *AAt = std::move(note);
    else
        FQueue.push_back(std::move(note));
}

void TKelmLogger::Drain()
{
    try {
        if (const auto lines = TakeWaitingLines(); !lines.empty()) {
            RememberEnglish(lines);
            FDeliver(lines);
        }
    } catch (...) {
        // There is nowhere left to report that the log failed.
    }
}

std::string TKelmLogger::EnglishLine(std::string_view ALine) const
{
    const std::lock_guard lock(FEnglishSync);
    const auto english = FEnglish.find(std::string(ALine));
    return english != FEnglish.end() ? english->second : std::string(ALine);
}

// Only lines whose forms differ are kept: in an English IDE that is none.
void TKelmLogger::RememberEnglish(const std::vector<TKelmLogLine>& ALines)
{
    const std::lock_guard lock(FEnglishSync);
    for (const auto& line : ALines) {
        auto shown = line.Text();
        auto english = line.EnglishText();
        if (shown == english || !FEnglish.insert_or_assign(shown, std::move(english)).second)
            continue;
        FEnglishOrder.push_back(std::move(shown));
        if (FEnglishOrder.size() > MaxEnglishLines) {
            FEnglish.erase(FEnglishOrder.front());
            FEnglishOrder.pop_front();
        }
    }
}

std::vector<TKelmLogLine> TKelmLogger::TakeWaitingLines()
{
    const std::lock_guard lock(FSync);
    FDrainPosted = false;
    std::vector<TKelmLogLine> lines;
    lines.reserve(FQueue.size() + 1);
    for (auto& waiting : FQueue)
        lines.push_back(waiting.DroppedOutputOf.empty()
                            ? std::move(waiting.Line)
                            : DroppedOutputNote(waiting.Line.Timestamp, waiting.DroppedOutputOf,
                                                FDroppedOutput[waiting.DroppedOutputOf]));
    FQueue.clear();
    FDroppedOutput.clear();
    if (const auto dropped = std::exchange(FDropped, 0))
        lines.push_back(DroppedLinesWarning(dropped));
    return lines;
}

} // namespace Kelm
