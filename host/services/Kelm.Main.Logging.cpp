/*
 * Collects log lines from any thread in one bounded queue and hands them on in batches. Post and
 * PostOutput fill the queue under FSync, and the first of them after a delivery schedules a Drain.
 * In a full queue, lines of program output give way before the suite's own, and a note takes the
 * place of each run that went. Drain empties the queue under the lock, then remembers the English
 * forms and delivers with the lock released, so posting threads do not wait for the view.
 */
#include "host/services/Kelm.Main.Logging.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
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
    // Covers llInfo and any value outside the enumeration.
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

TKelmLogLine DroppedOutputNote(const TDateTime& AWhen, const std::string& ASource, const std::string& AOutput,
                               std::size_t AFirst, std::size_t ALast)
{
    // A range of 7 to 7 gives the wording for one line, 6 to 9 the one for several.
    auto text = AFirst == ALast
                    ? Loc::FormatBoth("Log.OutputLineDropped",
                                      "Line %d of the output of %s that %s passed on was discarded: the Kelm log could "
                                      "not deliver it in time and keeps at most %d undelivered lines.",
                                      AFirst, AOutput, ASource, TKelmLogger::MaxWaitingLines)
                    : Loc::FormatBoth("Log.OutputLinesDropped",
                                      "Lines %d to %d of the output of %s that %s passed on were discarded: the Kelm "
                                      "log could not deliver them in time and keeps at most %d undelivered lines.",
                                      AFirst, ALast, AOutput, ASource, TKelmLogger::MaxWaitingLines);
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
    // An empty English message means that both forms are the same.
    return LineText(*this, LevelWording(Level).English, EnglishMessage.empty() ? Message : EnglishMessage);
}

void TKelmLogger::Post(std::string_view ASource, const Loc::TBilingual& AText, TKelmLogLevel ALevel)
{
    TWaiting waiting{{Now(), std::string(ASource), AText.Shown, ALevel, AText.English}};
    const std::lock_guard lock(FSync);
    if (FQueue.size() < MaxWaitingLines) {
        Queue(std::move(waiting));
    } else if (FWaitingOutput > 0) {
        // Searches from the back for the newest line of output. FWaitingOutput is above zero, so
        // there is one; notes do not match, as their Line has no Output.
        const auto output = std::ranges::find_if(FQueue.rbegin(), FQueue.rend(),
                                                 [](const TWaiting& AWaiting) { return !!AWaiting.Line.Output; });
        // The base of a reverse iterator lies one past its element: for the element at index 4 it
        // is 5, and the step back gives 4.
        DropWaitingOutput(std::prev(output.base()));
        Queue(std::move(waiting));
    } else {
        // Nothing can give way, so the line is only counted. The total is reported at the end of
        // the next batch.
        ++FDropped;
        AskForDelivery();
    }
}

// Once an output has lost a line, its later lines go too until the next delivery, so that what went stays one run.
void TKelmLogger::PostOutput(std::string_view ASource, TOutputPlace APlace, std::string_view ALine)
{
    TOutputKey key{std::string(ASource), APlace.Output};
    const std::lock_guard lock(FSync);
    if (const auto dropped = FDroppedOutput.find(key); dropped != FDroppedOutput.end()) {
        dropped->second.Last = APlace.Number;
        AskForDelivery();
    } else if (FQueue.size() >= MaxWaitingLines) {
        FDroppedOutput.emplace(key, TDroppedRange{APlace.Number, APlace.Number});
        // The note has no text yet, because its range can still grow; TakeWaitingLines writes it.
        // Notes come on top of the limit, at most one per output.
        Queue({{Now(), std::string(HostLogSource), {}, TKelmLogLevel::llWarning}, std::move(key)});
    } else {
        Queue({{Now(), std::string(ASource), std::string(ALine), TKelmLogLevel::llInfo, {}, std::move(APlace)}});
        ++FWaitingOutput;
    }
}

void TKelmLogger::Queue(TWaiting ALine)
{
    // The caller holds FSync, here and in AskForDelivery.
    FQueue.push_back(std::move(ALine));
    AskForDelivery();
}

void TKelmLogger::AskForDelivery()
{
    // The flag lets one scheduled call serve a whole burst: 500 lines before the next delivery
    // schedule a single Drain.
    if (!std::exchange(FDrainPosted, true))
        FCalls.Queue([this] { Drain(); });
}

// The line at AAt is its output's newest that waits, and every later one went: the run of lines that went now starts
// there, and the note moves to that place.
void TKelmLogger::DropWaitingOutput(std::vector<TWaiting>::iterator AAt)
{
    // Copied out first, since the assignment of the note below overwrites the line.
    TOutputKey key{AAt->Line.Source, AAt->Line.Output->Output};
    const auto number = AAt->Line.Output->Number;
    --FWaitingOutput;
    TWaiting note{{AAt->Line.Timestamp, std::string(HostLogSource), {}, TKelmLogLevel::llWarning}, key};
    if (const auto [dropped, first] = FDroppedOutput.try_emplace(key, TDroppedRange{number, number}); !first) {
        dropped->second.First = number;
        // Must come before the new note is stored. That one stands nearer the front under the same
        // key, so the search would find it instead of the old one.
        const auto old = std::ranges::find(FQueue, std::optional(key), &TWaiting::DroppedOf);
        *AAt = std::move(note);
        // The old note lies behind AAt, so the queue keeps its length apart from the line that
        // Post adds next.
        FQueue.erase(old);
        return;
    }
    *AAt = std::move(note);
}

void TKelmLogger::Drain()
{
    try {
        // A scheduled call may find nothing, when a direct Drain was quicker.
        if (const auto lines = TakeWaitingLines(); !lines.empty()) {
            // Before the delivery, so that a line can be looked up as soon as it is shown.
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
    // The key is the complete line with time, source and level, so a bare message is not found and
    // comes back unchanged.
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
        // A text already known gets its new English form but no second place in the order, which
        // therefore lists each key of the map once.
        if (shown == english || !FEnglish.insert_or_assign(shown, std::move(english)).second)
            continue;
        FEnglishOrder.push_back(std::move(shown));
        // The line that makes it 10,001 pushes out the one remembered first.
        if (FEnglishOrder.size() > MaxEnglishLines) {
            FEnglish.erase(FEnglishOrder.front());
            FEnglishOrder.pop_front();
        }
    }
}

std::vector<TKelmLogLine> TKelmLogger::TakeWaitingLines()
{
    const std::lock_guard lock(FSync);
    // Reset under the same lock that empties the queue, so a line posted right afterwards
    // schedules its own delivery.
    FDrainPosted = false;
    std::vector<TKelmLogLine> lines;
    // One more for the warning about counted lines.
    lines.reserve(FQueue.size() + 1);
    for (auto& waiting : FQueue) {
        if (!waiting.DroppedOf) {
            lines.push_back(std::move(waiting.Line));
            continue;
        }
        const auto& [source, output] = *waiting.DroppedOf;
        // Every note has its range here, as both are entered and cleared together under FSync.
        const auto& dropped = FDroppedOutput.at(*waiting.DroppedOf);
        lines.push_back(DroppedOutputNote(waiting.Line.Timestamp, source, output, dropped.First, dropped.Last));
    }
    FQueue.clear();
    FWaitingOutput = 0;
    // Cleared only after the loop has read the ranges. From now on, outputs that had lost lines
    // are queued again.
    FDroppedOutput.clear();
    if (const auto dropped = std::exchange(FDropped, 0))
        lines.push_back(DroppedLinesWarning(dropped));
    return lines;
}

} // namespace Kelm
