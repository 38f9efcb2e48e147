/*
 * After construction the bytes change only in Perform, which replaces one range, patches the line
 * index, emits OnChange and hands back the inverse splice. Apply, Undo and Redo work on steps made
 * of these inverses; a step is flipped in place each time it runs, so the same object serves both
 * directions. FApplied splits FSteps into the steps that can be undone and those that can be
 * redone, and FSavedAt is the position that matches the file.
 */
#include "workbench/text/TextBuffer.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/Unicode.h"

#include <algorithm>
#include <ranges>

namespace Kelm::Workbench {

namespace {

bool StartsLine(std::string_view ABytes, std::size_t AOffset)
{
    // AOffset must be at least 1. A CR counts only when no LF follows, so CR LF gives one start,
    // behind the LF.
    const char before = ABytes[AOffset - 1];
    return before == '\n' || (before == '\r' && (AOffset == ABytes.size() || ABytes[AOffset] != '\n'));
}

} // namespace

std::size_t TTextChange::Map(std::size_t AOffset) const
{
    // A pure insertion pushes a position at its offset behind the new text: 3 bytes inserted at 10
    // move 10 to 13. If 2 bytes at 10 are replaced by 3, then 10 and 11 map to 10, and 12 to 13.
    if (AOffset <= Offset && (AOffset < Offset || RemovedBytes > 0))
        return AOffset;
    return AOffset < Offset + RemovedBytes ? Offset : AOffset - RemovedBytes + InsertedBytes;
}

TTextBuffer::TTextBuffer(std::string ABytes) : FBytes(std::move(ABytes)), FLineStarts{0}
{
    UpdateLineStarts(0, 0, FBytes.size());
}

std::size_t TTextBuffer::LineIndex(int ALine) const
{
    return static_cast<std::size_t>(std::clamp(ALine, 1, LineCount()) - 1);
}

std::size_t TTextBuffer::LineStart(int ALine) const
{
    return FLineStarts[LineIndex(ALine)];
}

std::size_t TTextBuffer::LineEnd(int ALine) const
{
    const auto index = LineIndex(ALine);
    if (index + 1 == FLineStarts.size())
        return FBytes.size();
    const auto line = std::string_view(FBytes).substr(FLineStarts[index], FLineStarts[index + 1] - FLineStarts[index]);
    return FLineStarts[index + 1] - (line.ends_with("\r\n") ? 2 : 1);
}

std::string_view TTextBuffer::LineText(int ALine) const
{
    const auto start = LineStart(ALine);
    return std::string_view(FBytes).substr(start, LineEnd(ALine) - start);
}

int TTextBuffer::LineAt(std::size_t AOffset) const
{
    // Counts the starts up to AOffset; inside a byte-order mark that is 0, hence the max.
    return std::max(1, static_cast<int>(std::ranges::upper_bound(FLineStarts, AOffset) - FLineStarts.begin()));
}

std::size_t TTextBuffer::CharacterStart(std::size_t AOffset) const
{
    const int line = LineAt(AOffset);
    const auto start = LineStart(line);
    const auto offset = std::clamp(AOffset, start, LineEnd(line));
    // A UTF-8 sequence has at most 4 bytes, so its first byte is at most 3 back. With a 3-byte
    // character at 5, offset 7 returns 5, since 3 > 2.
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, offset - start); ++back)
        if (Utf8SequenceLength(FBytes, offset - back) > back)
            return offset - back;
    return offset;
}

std::string_view TTextBuffer::LineBreakNear(int ALine) const
{
    if (LineCount() == 1)
        return "\r\n";
    const int line = std::clamp(ALine, 1, LineCount() - 1);
    const auto end = LineEnd(line);
    return std::string_view(FBytes).substr(end, LineStart(line + 1) - end);
}

void TTextBuffer::Apply(TTextEdits ASplices, TUndoMode AMode)
{
    // Trimming compares with the bytes from before the call, so it is finished before the first
    // Perform.
    for (auto& splice : ASplices)
        splice = WithoutUnchangedEnds(std::move(splice));
    std::erase_if(ASplices, [](const TTextEdit& ASplice) { return ASplice.Length == 0 && ASplice.Text.empty(); });
    if (ASplices.empty())
        return;

    const bool typing = AMode == TUndoMode::umTyping && ASplices.size() == 1;
    if (typing && ContinuesTyping(ASplices.front())) {
        // Only the stored inverse grows: after typing a and then b at 10, it removes 2 bytes there
        // instead of 1.
        FSteps.back().Splices.front().Length += Perform(ASplices.front()).Length;
    } else {
        // The saved point lies among the redo steps about to be dropped; if it were kept, new
        // steps could reach its number with different text and look unmodified.
        if (FSavedAt > FApplied)
            FSavedAt.reset();
        FSteps.resize(FApplied);
        // Back to front, so that no splice moves the offset of one that is still to run.
        std::ranges::reverse(ASplices);
        TStep step{std::move(ASplices), typing};
        Flip(step);
        FSteps.push_back(std::move(step));
        ++FApplied;
    }
    OnStep.Emit();
}

bool TTextBuffer::ContinuesTyping(const TTextEdit& ASplice) const
{
    // Joining a step at the saved point would change the bytes while FApplied still equals
    // FSavedAt, so the buffer would count as unmodified.
    if (!CanUndo() || CanRedo() || FSavedAt == FApplied || !FSteps.back().IsTyping || ASplice.Length > 0)
        return false;
    const auto& previous = FSteps.back().Splices.front();
    return previous.Offset + previous.Length == ASplice.Offset;
}

// Add-ons often rewrite a whole file to change one line; cursors, marks and the history should see only that line.
TTextEdit TTextBuffer::WithoutUnchangedEnds(TTextEdit ASplice) const
{
    const auto offset = std::min(ASplice.Offset, FBytes.size());
    auto edit = EditBetween(std::string_view(FBytes).substr(offset, ASplice.Length), ASplice.Text);
    edit.Offset += offset;
    return edit;
}

void TTextBuffer::Reset(std::string ABytes)
{
    Perform(WithoutUnchangedEnds({0, FBytes.size(), std::move(ABytes)}));
    FSteps.clear();
    FApplied = 0;
    MarkSaved();
}

std::optional<std::size_t> TTextBuffer::Undo()
{
    if (!CanUndo())
        return std::nullopt;
    const auto offset = Flip(FSteps[--FApplied]);
    OnStep.Emit();
    return offset;
}

std::optional<std::size_t> TTextBuffer::Redo()
{
    if (!CanRedo())
        return std::nullopt;
    const auto offset = Flip(FSteps[FApplied++]);
    OnStep.Emit();
    return offset;
}

void TTextBuffer::MarkSaved()
{
    FSavedAt = FApplied;
    OnStep.Emit();
}

void TTextBuffer::MarkModified()
{
    if (IsModified())
        return;
    FSavedAt.reset();
    OnStep.Emit();
}

std::size_t TTextBuffer::Flip(TStep& AStep)
{
    for (auto& splice : AStep.Splices)
        splice = Perform(splice);
    // Inverses must run in the opposite order. The front one then belongs to the splice that ran
    // last, so its offset fits the final text.
    std::ranges::reverse(AStep.Splices);
    return AStep.Splices.front().Offset + AStep.Splices.front().Length;
}

// Returns the splice that reverts this one.
TTextEdit TTextBuffer::Perform(const TTextEdit& ASplice)
{
    TTextEdit inverse{ASplice.Offset, ASplice.Text.size(), FBytes.substr(ASplice.Offset, ASplice.Length)};
    FBytes.replace(ASplice.Offset, ASplice.Length, ASplice.Text);
    ++FRevision;

    const int linesBefore = LineCount();
    const int firstLine = UpdateLineStarts(ASplice.Offset, ASplice.Length, ASplice.Text.size());
    OnChange.Emit({ASplice.Offset, ASplice.Length, ASplice.Text.size(), firstLine, LineCount() - linesBefore});
    return inverse;
}

// Whether a line starts at an offset depends on the bytes on both sides of it, so the ends of the change are
// examined too. Returns the first line that the change touched.
int TTextBuffer::UpdateLineStarts(std::size_t AOffset, std::size_t ARemoved, std::size_t AInserted)
{
    std::vector<std::size_t> fresh;
    for (auto offset = std::max<std::size_t>(AOffset, 1); offset <= AOffset + AInserted; ++offset)
        if (StartsLine(FBytes, offset))
            fresh.push_back(offset);

    // Starts at both ends of the range are dropped and looked for again. Deleting the LF at offset
    // 2 of a, CR, LF, b drops start 3 and finds start 2 behind the CR.
    const auto first = std::lower_bound(FLineStarts.begin() + 1, FLineStarts.end(), AOffset);
    const auto last = std::upper_bound(first, FLineStarts.end(), AOffset + ARemoved);
    for (auto& start : std::ranges::subrange(last, FLineStarts.end()))
        start = start - ARemoved + AInserted;

    const auto firstLine = static_cast<int>(first - FLineStarts.begin());
    FLineStarts.insert(FLineStarts.erase(first, last), fresh.begin(), fresh.end());
    FLineStarts.front() = Utf8BomLength(FBytes);
    return firstLine;
}

} // namespace Kelm::Workbench
