/*
 * Keeps line marks in step with a text buffer. Each mark stores its line and the byte offset where
 * that line starts; a buffer change goes through Follow, which works out the new line from the old
 * offset and then refreshes both. OnChange fires only when a mark was added, removed or moved to
 * another line.
 */
#include "workbench/modules/LineMarks.h"

namespace Kelm::Workbench {

TLineMarks::TLineMarks(TTextBuffer& ABuffer)
    : FBuffer(ABuffer), FBufferChanged(ABuffer.OnChange.Connect([this](const auto& AChange) { Follow(AChange); }))
{}

TMarkId TLineMarks::Add(TCodeEditorLineFlag AFlag, int ALine)
{
    const auto id = FNextId++;
    const auto start = FBuffer.LineStart(ALine);
    // The line is read back from the offset, so both fields describe the same place.
    FMarks.emplace(id, TMark{AFlag, FBuffer.LineAt(start), start});
    OnChange.Emit();
    return id;
}

void TLineMarks::Remove(TMarkId AId)
{
    if (FMarks.erase(AId) > 0)
        OnChange.Emit();
}

void TLineMarks::RemoveAll(TCodeEditorLineFlag AFlag)
{
    if (std::erase_if(FMarks, [&](const auto& AEntry) { return AEntry.second.Flag == AFlag; }) > 0)
        OnChange.Emit();
}

std::optional<int> TLineMarks::LineOf(TMarkId AId) const
{
    const auto found = FMarks.find(AId);
    return found == FMarks.end() ? std::nullopt : std::optional(found->second.Line);
}

TCodeEditorLineFlags TLineMarks::FlagsAt(int ALine) const
{
    TCodeEditorLineFlags flags;
    for (const auto& [id, mark] : FMarks)
        if (mark.Line == ALine)
            flags.set(mark.Flag);
    return flags;
}

void TLineMarks::Follow(const TTextChange& AChange)
{
    bool moved = false;
    for (auto& [id, mark] : FMarks) {
        // A rewrite of several lines (a reload, say) leaves the marks within it on their line numbers where it can.
        const bool rewritten =
            mark.LineStart > AChange.Offset && mark.LineStart < AChange.Offset + AChange.RemovedBytes;
        const int line = rewritten ? std::min(mark.Line, FBuffer.LineAt(AChange.Offset + AChange.InsertedBytes))
                                   : FBuffer.LineAt(AChange.Map(mark.LineStart));
        moved |= line != mark.Line;
        mark = {mark.Flag, line, FBuffer.LineStart(line)};
    }
    if (moved)
        OnChange.Emit();
}

} // namespace Kelm::Workbench
