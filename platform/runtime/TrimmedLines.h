// The trimming of a view that keeps only its newest lines, such as a tab of the message view or a progress window:
// lines of a program's output go first, each run of them replaced by one note that names them, and the view's own
// lines, such as a step's heading or a run's outcome, go only when no line of output is left, counted in the first
// line. Any thread; the caller guards its lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Kelm {

/// Where a line of a program's output stands in that output: its name and the line's number, from 1.
struct TOutputLinePlace
{
    std::string Output;
    std::size_t Number = 0;
};

/// Which lines of an output a note stands for.
struct TRemovedOutput
{
    std::string Output;
    std::size_t First = 0;
    std::size_t Last = 0;
};

/// A line as such a view keeps it; a view with more to a line has members of these names.
struct TKeptLine
{
    std::string Text;
    /// Of a line of a program's output.
    std::optional<TOutputLinePlace> Output = {};
    /// Of a note that stands where lines of an output went.
    std::optional<TRemovedOutput> RemovedOutput = {};
};

namespace TrimmedLinesDetail {

/// Takes the lines of output into the note of their output among the notes at the end of AKept, when they follow
/// that note's lines, else into a new note. True when a note was added.
template <class TLine, class TNoteText>
bool NoteRemovedOutput(std::vector<TLine>& AKept, const TRemovedOutput& ALines, const TNoteText& ANoteText)
{
    for (auto note = AKept.rbegin(); note != AKept.rend() && note->RemovedOutput; ++note) {
        if (auto& removed = *note->RemovedOutput; removed.Output == ALines.Output && removed.Last < ALines.First) {
            removed.Last = ALines.Last;
            note->Text = ANoteText(removed);
            return false;
        }
    }
    TLine note{};
    note.Text = ANoteText(ALines);
    note.RemovedOutput = ALines;
    AKept.push_back(std::move(note));
    return true;
}

template <class TLine>
std::optional<TRemovedOutput> OutputLinesOf(const TLine& ALine)
{
    if (ALine.Output)
        return TRemovedOutput{ALine.Output->Output, ALine.Output->Number, ALine.Output->Number};
    return ALine.RemovedOutput;
}

} // namespace TrimmedLinesDetail

/// Makes ALines ACount lines shorter, the oldest lines of output first: ANoteText(TRemovedOutput) words the note that
/// names them, and a note already there (one that the source of the lines left, too) takes the lines that follow it.
/// Only then the oldest other lines go; ARemoved counts them over all calls, and ACountText(ARemoved) words the first
/// line that says so.
template <class TLine, class TNoteText, class TCountText>
void RemoveOldestLines(std::vector<TLine>& ALines, std::size_t ACount, std::size_t& ARemoved,
                       const TNoteText& ANoteText, const TCountText& ACountText)
{
    std::vector<TLine> kept;
    kept.reserve(ALines.size());
    std::size_t fewer = 0;
    for (auto& line : ALines) {
        if (const auto output = TrimmedLinesDetail::OutputLinesOf(line); fewer < ACount && output)
            fewer += TrimmedLinesDetail::NoteRemovedOutput(kept, *output, ANoteText) ? 0 : 1;
        else
            kept.push_back(std::move(line));
    }
    if (fewer < ACount) {
        // The first line says how many went before it, also when it is itself one of those that go now.
        const std::size_t counted = ARemoved > 0 ? 1 : 0;
        const auto others = std::min(ACount - fewer - counted, kept.size() - counted);
        const auto first = kept.begin() + static_cast<std::ptrdiff_t>(counted);
        kept.erase(first, first + static_cast<std::ptrdiff_t>(others));
        ARemoved += others;
        if (counted) {
            kept.front().Text = ACountText(ARemoved);
        } else {
            TLine count{};
            count.Text = ACountText(ARemoved);
            kept.insert(kept.begin(), std::move(count));
        }
    }
    ALines = std::move(kept);
}

} // namespace Kelm
