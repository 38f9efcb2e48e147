/*
 * Supplies the full text of a cut-off list cell when the list asks for a hint.
 */
#include "common/ide/Kelm.OTAHelper.ListView.CutCells.h"

#include "common/hints/Kelm.CompLib.MarkdownBalloonHint.h"
#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"

namespace Kelm {

TCutCellHint::TCutCellHint(TListView& AListView)
    : FListView(AListView), FHook(AListView.HintRequested.Connect([this](THintInfo& hint) { Fill(hint); }))
{}

void TCutCellHint::Fill(THintInfo& AHint) const
{
    // A hint that is already filled in wins.
    if (!AHint.Text.empty())
        return;
    auto cell = FListView.CutCellAt(AHint.CursorPos);
    if (cell.Text.empty())
        return;
    // Cell text is plain, so it is converted first; otherwise its characters could be read as
    // markdown.
    AHint.Text = UsesMdHint(FListView) ? TKelmMarkdownBalloonHint::EncodeHint(MarkdownOfPlainText(cell.Text))
                                       : std::move(cell.Text);
    // Limits the hint to this cell, so that the next cell asks for its own.
    AHint.CursorRect = cell.Rect;
}

} // namespace Kelm
