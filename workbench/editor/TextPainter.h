// Lays out and paints the lines that an edit view shows, with the margin beside them. It keeps no text of its own.
// Main thread only.
#pragma once

#include "platform/ui/Colors.h"
#include "workbench/modules/EditView.h"
#include "workbench/modules/SourceEditor.h"
#include "workbench/text/Highlighter.h"

#include <QFont>
#include <QTextLayout>
#include <optional>

class QPainter;

namespace Kelm::Workbench {

class TTextPainter
{
public:
    TTextPainter(TSourceEditor& AEditor, TEditView& AView);

    int LineHeight() const { return FLineHeight; }
    int CharWidth() const { return FCharWidth; }
    int GutterWidth() const;
    /// Where the text begins when it is not scrolled sideways.
    int TextLeft() const { return GutterWidth() + FCharWidth; }

    /// Distances from the start of the line, in pixels.
    int XOf(std::size_t AOffset);
    std::size_t OffsetAt(int ALine, int AX);

    /// Returns the width of the widest line painted.
    int Paint(QPainter& APainter, const QRect& AArea, int AScrollX, bool AShowCaret);

private:
    void LayOut(QTextLayout& ALayout, int ALine, const QList<QTextLayout::FormatRange>& AColours = {}) const;
    int IndexIn(int ALine, std::size_t AOffset) const;
    QList<QTextLayout::FormatRange> ColoursOf(int ALine);
    int PaintText(QPainter& APainter, int ALine, QPoint AOrigin, bool AShowCaret);
    /// What the line is painted on where the view has no selection; none for the window's own colour.
    std::optional<TColor> LineTint(int ALine) const;
    bool HoldsSelection(int ALine) const;
    void PaintBackground(QPainter& APainter, int ALine, const QRect& ARow) const;
    void PaintGutter(QPainter& APainter, int ALine, int ATop) const;

    TSourceEditor& FEditor;
    TEditView& FView;
    THighlighter FHighlighter;
    QFont FFont;
    int FLineHeight;
    int FCharWidth;
};

} // namespace Kelm::Workbench
