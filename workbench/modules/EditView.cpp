/*
 * Keeps cursor and anchor as byte offsets and the scroll position as a line number, and translates
 * both from and to the one-based UTF-16 columns of the IDE interface. Edits to the buffer arrive
 * through Follow, which carries the positions along. OnChange asks for a repaint, OnReveal for
 * sideways scrolling.
 */
#include "workbench/modules/EditView.h"

#include "platform/runtime/Encoding.h"
#include "platform/runtime/Unicode.h"
#include "workbench/modules/SourceEditor.h"

#include <algorithm>

namespace Kelm::Workbench {

TEditView::TEditView(TSourceEditor& AEditor)
    : FEditor(&AEditor), FBuffer(&AEditor.Buffer()),
      FBufferChanged(FBuffer->OnChange.Connect([this](const auto& AChange) { Follow(AChange); }))
{
    Select(0, 0);
}

// The hook goes first, so no later edit reaches the view. FBuffer then points to the view's own
// empty text and is never null, so the other methods need no check for it.
void TEditView::Close()
{
    FBufferChanged.Reset();
    FEditor = nullptr;
    FBuffer = &FNoText;
    FCursor = FAnchor = 0;
    FTopRow = 1;
}

std::string_view TEditView::SelectedText() const
{
    return std::string_view(FBuffer->Bytes()).substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

// Both ends are moved back to the start of a character, so no selection cuts one in half.
void TEditView::Select(std::size_t AAnchor, std::size_t ACursor)
{
    FAnchor = FBuffer->CharacterStart(AAnchor);
    FCursor = FBuffer->CharacterStart(ACursor);
    OnChange.Emit();
}

void TEditView::SetTopRow(int ALine)
{
    FCenteredLine.reset();
    FTopRow = std::clamp(ALine, 1, FBuffer->LineCount());
    OnChange.Emit();
}

void TEditView::SetRowCount(int ACount)
{
    // At least 1, which keeps the lower bound in MoveViewToCursor from passing the upper one, as
    // std::clamp requires.
    FRowCount = std::max(1, ACount);
    if (FCenteredLine)
        Center(*FCenteredLine, 1);
}

TRef<IOTASourceEditor> TEditView::GetBuffer() const
{
    return FEditor;
}

std::optional<TOTAEditBlock> TEditView::GetBlock() const
{
    if (!HasSelection())
        return std::nullopt;
    return TOTAEditBlock{ToEditPos(SelectionStart()), ToEditPos(SelectionEnd()), Decode(SelectedText(), encUtf8)};
}

void TEditView::SetBlock(TOTAEditPos AStart, TOTAEditPos AEnd)
{
    Select(ToOffset(AStart), ToOffset(AEnd));
}

std::size_t TEditView::CharPosToPos(TOTACharPos APosition) const
{
    if (APosition.Line > FBuffer->LineCount())
        return FBuffer->Bytes().size();
    const auto units = static_cast<std::size_t>(std::max(0, APosition.CharIndex));
    return FBuffer->LineStart(APosition.Line) + Utf16ToByteOffset(FBuffer->LineText(APosition.Line), units);
}

int TEditView::GetBottomRow() const
{
    const int lastLine = FEditor ? FEditor->GetLinesInBuffer() : 1;
    return std::max(FTopRow, std::min(FTopRow + FRowCount - 1, lastLine));
}

void TEditView::Center(int ALine, int ACol)
{
    const int line = std::clamp(ALine, 1, FBuffer->LineCount());
    SetTopRow(std::min(line - FRowCount / 2, FBuffer->LineCount() - FRowCount + 1));
    // Set after SetTopRow, which clears it.
    FCenteredLine = line;
    OnReveal.Emit(ToOffset({ACol, line}));
}

void TEditView::MoveViewToCursor()
{
    const int line = FBuffer->LineAt(FCursor);
    SetTopRow(std::clamp(FTopRow, line - FRowCount + 1, line));
    OnReveal.Emit(FCursor);
}

TOTAEditPos TEditView::ToEditPos(std::size_t AOffset) const
{
    const int line = FBuffer->LineAt(AOffset);
    const auto before = FBuffer->LineText(line).substr(0, AOffset - FBuffer->LineStart(line));
    return {static_cast<int>(Utf16Length(before)) + 1, line};
}

std::size_t TEditView::ToOffset(TOTAEditPos APosition) const
{
    return CharPosToPos({std::max(1, APosition.Col) - 1, APosition.Line});
}

void TEditView::Follow(const TTextChange& AChange)
{
    // A change above the view shifts the top row, so the same text stays in sight: top row 40 with
    // FirstLine 10 and LineDelta 3 becomes 43. With LineDelta -35 it stops at 10.
    if (AChange.FirstLine + 1 < FTopRow)
        FTopRow = std::max(AChange.FirstLine, FTopRow + AChange.LineDelta);
    FTopRow = std::min(FTopRow, FBuffer->LineCount());
    Select(AChange.Map(FAnchor), AChange.Map(FCursor));
}

} // namespace Kelm::Workbench
