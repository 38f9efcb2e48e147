/*
 * Measures and paints lines through the same kind of Qt layout, so that clicks, caret and drawn
 * text agree on positions. A layout holds one line, cut at LongestShownLine, and counts in UTF-16
 * units, while the buffer's offsets count bytes; IndexIn converts between them. Paint draws tints,
 * selection, text and caret row by row, then the gutter on top. Colours come from the highlighter,
 * for Pascal files only, and are adjusted to the ground they stand on.
 */
#include "workbench/editor/TextPainter.h"

#include "platform/os/Path.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/qt/Bridge.h"
#include "workbench/theming/Accents.h"

#include <QFontMetrics>
#include <QPainter>

namespace Kelm::Workbench {

namespace {

constexpr int FontPoints = 10;
constexpr int TabColumns = 4;
constexpr int MarkWidth = 20;
/// Laying out a line costs its whole length, and generated files have lines of megabytes.
constexpr std::size_t LongestShownLine = 20'000;

std::string_view ShownText(const TTextBuffer& ABuffer, int ALine)
{
    // Layout, offsets and colours all take their text from here, so their indexes fit the same cut
    // line.
    return ABuffer.LineText(ALine).substr(0, LongestShownLine);
}

/// One unit for each that the view counts, and none that would break the line.
QString ToDisplay(std::string_view AText)
{
    auto text = QString::fromStdU16String(ToUtf16(AText));
    // Tabs stay, since LayOut sets tab stops for them.
    for (auto& unit : text)
        if ((unit < u' ' && unit != u'\t') || unit == QChar::LineSeparator || unit == QChar::ParagraphSeparator)
            unit = QChar::ReplacementCharacter;
    return text;
}

bool IsPascalFile(const std::string& APath)
{
    return MatchText(ExtractFileExt(APath), {".pas", ".pp", ".inc", ".dpr", ".dpk", ".lpr"});
}

std::optional<TIDEThemeColor> AccentOf(TTokenKind AKind)
{
    switch (AKind) {
    case TTokenKind::tkKeyword:
        return itcBlue;
    case TTokenKind::tkNumber:
        return itcViolet;
    case TTokenKind::tkString:
        return itcOrange;
    case TTokenKind::tkComment:
        return itcGreen;
    case TTokenKind::tkDirective:
        return itcYellow;
    // Other kinds get no format and are drawn with the pen that PaintText sets.
    default:
        return std::nullopt;
    }
}

TColor Tint(TColor AColor, double AShare)
{
    // The tints are mixed with clWindow, so they follow a light or a dark window.
    return BlendColors(clWindow, AColor, AShare);
}

const TColor ExecutionPointColor = HtmlColor(0xE8B100);

TColor GutterColor()
{
    return Tint(clWindowText, 0.04);
}

TColor SelectionColor()
{
    return Tint(clHighlight, 0.32);
}

void PaintMarks(QPainter& APainter, const TCodeEditorLineFlags& AFlags, QPointF ACenter)
{
    APainter.setRenderHint(QPainter::Antialiasing);
    // A breakpoint hides the dot of a compiled line. Gray means disabled and hollow means invalid,
    // so a line with both flags gets a hollow gray ring.
    if (AFlags[lfBreakpoint] || AFlags[lfInvalidBreakpoint] || AFlags[lfDisabledBreakpoint]) {
        const auto colour = ToQt(AccentColor(AFlags[lfDisabledBreakpoint] ? itcGray : itcRed));
        APainter.setPen(QPen(colour, 1.5));
        APainter.setBrush(AFlags[lfInvalidBreakpoint] ? QBrush() : QBrush(colour));
        APainter.drawEllipse(ACenter, 4.5, 4.5);
    } else if (AFlags[lfCompiled]) {
        APainter.setPen(Qt::NoPen);
        APainter.setBrush(ToQt(AccentColor(itcBlue)));
        APainter.drawEllipse(ACenter, 2.0, 2.0);
    }
    // Not part of the chain above: the arrow is drawn over a breakpoint, and its outline in the
    // window's colour sets it off from the disc.
    if (AFlags[lfExecutionPoint]) {
        APainter.setPen(ToQt(clWindow));
        APainter.setBrush(ToQt(LegibleOn(ExecutionPointColor, GutterColor(), MarkContrast)));
        APainter.drawPolygon(QPolygonF({ACenter + QPointF(-3, -6), ACenter + QPointF(8, 0), ACenter + QPointF(-3, 6)}));
    }
}

} // namespace

// The font is declared before the two sizes measured from it, and members are set up in that
// order. The 2 extra pixels of line height leave room for PaintText to draw the text 1 pixel down.
TTextPainter::TTextPainter(TSourceEditor& AEditor, TEditView& AView)
    : FEditor(AEditor), FView(AView), FHighlighter(AEditor.Buffer()), FFont(MonospaceFontName, FontPoints),
      FLineHeight(QFontMetrics(FFont).height() + 2), FCharWidth(QFontMetrics(FFont).horizontalAdvance(u'0'))
{}

int TTextPainter::GutterWidth() const
{
    const auto digits = std::max<int>(3, static_cast<int>(std::to_string(FView.Buffer().LineCount()).size()));
    return MarkWidth + (digits + 1) * FCharWidth;
}

void TTextPainter::LayOut(QTextLayout& ALayout, int ALine, const QList<QTextLayout::FormatRange>& AColours) const
{
    QTextOption option;
    // Without wrapping, the single createLine below takes the whole text, which is why the other
    // methods can rely on lineAt(0).
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setTabStopDistance(TabColumns * QFontMetricsF(FFont).horizontalAdvance(u'0'));
    ALayout.setText(ToDisplay(ShownText(FView.Buffer(), ALine)));
    ALayout.setFont(FFont);
    ALayout.setTextOption(option);
    ALayout.setFormats(AColours);
    ALayout.beginLayout();
    ALayout.createLine();
    ALayout.endLayout();
}

int TTextPainter::IndexIn(int ALine, std::size_t AOffset) const
{
    const auto start = FView.Buffer().LineStart(ALine);
    // An offset before the line gives 0, and one past it gives the length of the shown text,
    // because substr stops there. Within the line, bytes become UTF-16 units: 3 bytes into "äb" in
    // UTF-8 is index 2.
    return static_cast<int>(Utf16Length(ShownText(FView.Buffer(), ALine).substr(0, std::max(AOffset, start) - start)));
}

int TTextPainter::XOf(std::size_t AOffset)
{
    const int line = FView.Buffer().LineAt(AOffset);
    QTextLayout layout;
    // Laid out without colours, yet as wide as the painted line, since ColoursOf sets nothing but
    // foregrounds.
    LayOut(layout, line);
    return qRound(layout.lineAt(0).cursorToX(IndexIn(line, AOffset)));
}

std::size_t TTextPainter::OffsetAt(int ALine, int AX)
{
    // Lines count from 1. A point above the first line or below the last is taken as on that line.
    const int line = std::clamp(ALine, 1, FView.Buffer().LineCount());
    QTextLayout layout;
    LayOut(layout, line);
    return FView.CharPosToPos({layout.lineAt(0).xToCursor(AX), line});
}

QList<QTextLayout::FormatRange> TTextPainter::ColoursOf(int ALine)
{
    QList<QTextLayout::FormatRange> colours;
    if (!IsPascalFile(FEditor.GetFileName()))
        return colours;
    const auto text = ShownText(FView.Buffer(), ALine);
    // A selection that covers part of the line makes the colours read on it, outside it as well.
    const auto ground = HoldsSelection(ALine) ? SelectionColor() : LineTint(ALine).value_or(clWindow);
    // Offset and index advance together, so each stretch is converted once; this needs the tokens
    // in rising order. In "{ä} end" the keyword starts at byte 5, and the 4 units before it give
    // index 4.
    std::size_t offset = 0;
    int index = 0;
    for (const auto& token : FHighlighter.TokensOf(ALine)) {
        const auto accent = AccentOf(token.Kind);
        // Tokens beyond the cut have no text in the layout.
        if (!accent || token.Offset >= text.size())
            continue;
        index += static_cast<int>(Utf16Length(text.substr(offset, token.Offset - offset)));
        offset = token.Offset;
        QTextCharFormat format;
        format.setForeground(ToQt(LegibleOn(AccentColor(*accent), ground)));
        colours.push_back({index, static_cast<int>(Utf16Length(token.Text)), format});
    }
    return colours;
}

int TTextPainter::Paint(QPainter& APainter, const QRect& AArea, int AScrollX, bool AShowCaret)
{
    APainter.fillRect(AArea, ToQt(clWindow));
    // Includes a last row that is only partly visible: 100 pixels at 18 a line give 100 / 18 = 5,
    // so six rows are painted.
    const int lastLine = std::min(FView.Buffer().LineCount(), FView.GetTopRow() + AArea.height() / FLineHeight);
    const auto topOf = [this](int ALine) { return (ALine - FView.GetTopRow()) * FLineHeight; };

    int widest = 0;
    for (int line = FView.GetTopRow(); line <= lastLine; ++line) {
        PaintBackground(APainter, line, {0, topOf(line), AArea.width(), FLineHeight});
        widest = std::max(widest, PaintText(APainter, line, {TextLeft() - AScrollX, topOf(line)}, AShowCaret));
    }
    // Drawn after the text, because lines scrolled sideways run to the left under the gutter.
    APainter.fillRect(0, 0, GutterWidth(), AArea.height(), ToQt(GutterColor()));
    for (int line = FView.GetTopRow(); line <= lastLine; ++line)
        PaintGutter(APainter, line, topOf(line));
    return widest;
}

std::optional<TColor> TTextPainter::LineTint(int ALine) const
{
    // The first match wins: execution point, error, breakpoint, highlight, and last the cursor's
    // line, which is tinted only without a selection.
    const auto flags = FEditor.Marks().FlagsAt(ALine);
    if (flags[lfExecutionPoint])
        return Tint(ExecutionPointColor, 0.28);
    if (flags[lfError] || flags[lfBreakpoint])
        return Tint(AccentColor(itcRed), flags[lfError] ? 0.25 : 0.12);
    if (flags[lfHighlighted])
        return Tint(AccentColor(itcGreen), 0.18);
    if (!FView.HasSelection() && FView.Buffer().LineAt(FView.Cursor()) == ALine)
        return Tint(clWindowText, 0.05);
    return std::nullopt;
}

bool TTextPainter::HoldsSelection(int ALine) const
{
    const auto& buffer = FView.Buffer();
    // A selection that ends right at the start of a line does not hold it: for a line from 21 to
    // 30, selecting 5 to 21 leaves it out and 5 to 22 takes it in.
    return FView.HasSelection() && FView.SelectionStart() <= buffer.LineEnd(ALine) &&
           FView.SelectionEnd() > buffer.LineStart(ALine);
}

void TTextPainter::PaintBackground(QPainter& APainter, int ALine, const QRect& ARow) const
{
    if (const auto tint = LineTint(ALine))
        APainter.fillRect(ARow, ToQt(*tint));
}

int TTextPainter::PaintText(QPainter& APainter, int ALine, QPoint AOrigin, bool AShowCaret)
{
    const auto& buffer = FView.Buffer();
    QTextLayout layout;
    LayOut(layout, ALine, ColoursOf(ALine));
    const auto xOf = [&](std::size_t AOffset) {
        return AOrigin.x() + qRound(layout.lineAt(0).cursorToX(IndexIn(ALine, AOffset)));
    };

    if (HoldsSelection(ALine)) {
        // Ends that lie on other lines are limited to this one by IndexIn.
        const int left = xOf(FView.SelectionStart());
        // One more character's width shows that the line break is selected too, so an empty line
        // inside a selection is still visible.
        const int right = xOf(FView.SelectionEnd()) + (FView.SelectionEnd() > buffer.LineEnd(ALine) ? FCharWidth : 0);
        APainter.fillRect(left, AOrigin.y(), right - left, FLineHeight, ToQt(SelectionColor()));
    }
    APainter.setPen(ToQt(clWindowText));
    layout.draw(&APainter, AOrigin + QPoint(0, 1));
    if (AShowCaret && buffer.LineAt(FView.Cursor()) == ALine)
        APainter.fillRect(xOf(FView.Cursor()) - 1, AOrigin.y(), 2, FLineHeight, ToQt(clWindowText));
    // Independent of scrolling, as the widget sizes its horizontal scroll bar by it.
    return qRound(layout.lineAt(0).naturalTextWidth());
}

void TTextPainter::PaintGutter(QPainter& APainter, int ALine, int ATop) const
{
    APainter.setFont(FFont);
    APainter.setPen(ToQt(FView.Buffer().LineAt(FView.Cursor()) == ALine ? clWindowText : clGrayText));
    // The numbers end one character before the gutter's edge, and the marks are centred in the
    // first MarkWidth pixels.
    APainter.drawText(QRect(0, ATop, GutterWidth() - FCharWidth, FLineHeight), Qt::AlignRight | Qt::AlignVCenter,
                      QString::number(ALine));
    PaintMarks(APainter, FEditor.Marks().FlagsAt(ALine), QPointF(MarkWidth / 2.0, ATop + FLineHeight / 2.0));
}

} // namespace Kelm::Workbench
