#include "platform/ui/Canvas.h"

#include "platform/runtime/Unicode.h"
#include "platform/ui/qt/Graphics.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

#include <array>
#include <cmath>

namespace Kelm {
namespace {

/// Lines broken at spaces, and inside a word only where the word alone is wider than the line, unless AKeepWords.
/// Measuring and drawing share it, so that a text takes exactly the room that was measured for it.
/// With AMostHeight the lines end with the first one that reaches below it (the second, if the first does), and only
/// the start of a long text is laid out: the whole of a title of some ten thousand letters took seconds, and what
/// lies below the room is never seen.
class TWrappedText
{
public:
    TWrappedText(const QString& AText, const QFont& AFont, int AWidth, Qt::Alignment AAlignment = Qt::AlignLeft,
                 bool AKeepWords = false, std::optional<int> AMostHeight = std::nullopt)
        : FText(QString(AText).remove('\r').replace('\n', QChar::LineSeparator)), FLayout(FText, AFont)
    {
        QTextOption option(AAlignment & Qt::AlignHorizontal_Mask);
        option.setWrapMode(AKeepWords ? QTextOption::WordWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
        FLayout.setTextOption(option);
        const int width = std::max(AWidth, 1);
        if (AMostHeight) {
            // A letter takes a pixel at least, so the lines hold no more letters than they have pixels. Should marks
            // without width leave that start short of the room, the whole text is laid out after all.
            const auto room = qsizetype(width) * (*AMostHeight / QFontMetrics(AFont).lineSpacing() + 3);
            if (FText.size() > room) {
                const auto whole = std::exchange(FText, FText.left(room));
                if (LayOut(width, AMostHeight))
                    return;
                FText = whole;
            }
        }
        LayOut(width, AMostHeight);
    }

    TSize Size() const { return {int(std::ceil(FWidth)), int(std::ceil(FHeight))}; }

    /// Lines that would leave the rectangle are clipped; with AElide the last line that fits ends in an ellipsis
    /// instead when text is left over.
    void Draw(QPainter& APainter, const QRect& ARect, Qt::Alignment AAlignment, bool AElide)
    {
        const int count = FLayout.lineCount();
        int shown = count;
        while (AElide && shown > 1 && FLayout.lineAt(shown - 1).rect().bottom() > ARect.height())
            --shown;
        double top = ARect.top();
        if (shown == count && AAlignment & Qt::AlignVCenter)
            top += (ARect.height() - FHeight) / 2;
        else if (shown == count && AAlignment & Qt::AlignBottom)
            top += ARect.height() - FHeight;

        APainter.save();
        APainter.setClipRect(ARect, Qt::IntersectClip);
        for (int i = 0; i < shown - (shown < count ? 1 : 0); ++i)
            FLayout.lineAt(i).draw(&APainter, {double(ARect.left()), top});
        if (shown < count)
            DrawElided(APainter, FLayout.lineAt(shown - 1), {double(ARect.left()), top}, ARect.width());
        APainter.restore();
    }

private:
    /// Lays FText out anew; true if a line reaches below AMostHeight.
    bool LayOut(int AWidth, std::optional<int> AMostHeight)
    {
        FLayout.setText(FText);
        FHeight = 0;
        FWidth = 0;
        FLayout.beginLayout();
        bool below = false;
        for (auto line = FLayout.createLine(); line.isValid(); line = FLayout.createLine()) {
            line.setLineWidth(AWidth);
            line.setPosition({0, FHeight});
            FHeight += line.height();
            FWidth = std::max(FWidth, line.naturalTextWidth());
            // A second line tells the drawing that the first one is cut, should it already reach below.
            if ((below = AMostHeight && FHeight > *AMostHeight && FLayout.lineCount() > 1))
                break;
        }
        FLayout.endLayout();
        return below;
    }

    void DrawElided(QPainter& APainter, const QTextLine& ALine, QPointF AOrigin, int AWidth) const
    {
        const QFontMetricsF metrics(FLayout.font());
        const auto rest = FText.mid(ALine.textStart()).replace(QChar::LineSeparator, ' ');
        APainter.drawText(AOrigin + QPointF(0, ALine.y() + ALine.ascent()),
                          metrics.elidedText(rest, Qt::ElideRight, AWidth));
    }

    QString FText;
    QTextLayout FLayout;
    double FHeight = 0;
    double FWidth = 0;
};

QBrush ToQt(const TFill& AFill)
{
    if (AFill.Stops.size() == 1)
        return Kelm::ToQt(AFill.Stops[0].Color, AFill.Stops[0].Alpha);
    QGradient gradient = QLinearGradient(AFill.From.X, AFill.From.Y, AFill.To.X, AFill.To.Y);
    if (AFill.Radius > 0)
        gradient = QRadialGradient(AFill.From.X, AFill.From.Y, AFill.Radius);
    for (const auto& stop : AFill.Stops)
        gradient.setColorAt(stop.Position, Kelm::ToQt(stop.Color, stop.Alpha));
    return gradient;
}

QPen ToQt(const TPen& APen)
{
    constexpr Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::NoPen};
    return {Kelm::ToQt(APen.Color), double(APen.Width), styles[APen.Style], Qt::FlatCap, Qt::MiterJoin};
}

/// The path of an outline that lies just inside the rectangle.
QRectF OutlineOf(const TRect& ARect, const TPen& APen)
{
    const double inset = APen.Style == psClear ? 0 : APen.Width / 2.0;
    return QRectF(Kelm::ToQt(ARect)).adjusted(inset, inset, -inset, -inset);
}

} // namespace

Qt::Alignment ToQt(TAlignment AAlignment, TTextLayout ALayout)
{
    constexpr Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    constexpr Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return horizontal[AAlignment] | vertical[ALayout];
}

struct TCanvas::TImpl
{
    struct TResolvedFont
    {
        TFont Source;
        QFont Font = ToQt(Source);
        QFontMetrics Metrics{Font};
        /// Of single characters: text that is laid out a character at a time asks for them again and again, and
        /// each answer costs a shaping of its own. Those of ASCII are looked up most and sit in an array.
        mutable std::unordered_map<char32_t, int> Advances;
        mutable std::array<int, 128> AsciiAdvances = [] {
            std::array<int, 128> unknown{};
            unknown.fill(-1);
            return unknown;
        }();

        int Advance(std::string_view AText) const
        {
            std::size_t end = 0;
            const auto character = AText.empty() ? 0 : NextCodePoint(AText, end);
            if (AText.empty() || end != AText.size())
                return Metrics.horizontalAdvance(ToQt(AText));
            return CharacterAdvance(character, AText);
        }

        int AdvanceSum(std::string_view AText) const
        {
            int sum = 0;
            for (std::size_t offset = 0; offset < AText.size();) {
                if (const auto byte = static_cast<unsigned char>(AText[offset]);
                    byte < AsciiAdvances.size() && AsciiAdvances[byte] >= 0) {
                    sum += AsciiAdvances[byte];
                    ++offset;
                    continue;
                }
                const auto start = offset;
                const auto character = NextCodePoint(AText, offset);
                sum += CharacterAdvance(character, AText.substr(start, offset - start));
            }
            return sum;
        }

    private:
        /// AText holds just the character.
        int CharacterAdvance(char32_t ACharacter, std::string_view AText) const
        {
            if (ACharacter < AsciiAdvances.size()) {
                auto& known = AsciiAdvances[ACharacter];
                return known >= 0 ? known : known = Metrics.horizontalAdvance(ToQt(AText));
            }
            const auto [entry, isNew] = Advances.try_emplace(ACharacter);
            if (isNew)
                entry->second = Metrics.horizontalAdvance(ToQt(AText));
            return entry->second;
        }
    };

    QPainter* Painter = nullptr;
    TRect Area;
    std::deque<TResolvedFont> Fonts;
    // A canvas that only measures draws on this.
    QImage Scrap;
    std::optional<QPainter> ScrapPainter;

    QPainter& Target()
    {
        if (!Painter) {
            Scrap = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
            Painter = &ScrapPainter.emplace(&Scrap);
        }
        return *Painter;
    }

    const TResolvedFont& Resolve(TFont AFont)
    {
        AFont.Color = clBlack;
        const auto known = std::ranges::find(Fonts, AFont, &TResolvedFont::Source);
        return known != Fonts.end() ? *known : Fonts.emplace_back(TResolvedFont{std::move(AFont)});
    }

    QPainter& ForText(const TFont& AFont)
    {
        Target().setFont(Resolve(AFont).Font);
        Painter->setPen(ToQt(AFont.Color));
        return *Painter;
    }

    QPainter& ForShape(const TPen& APen, const TBrush& ABrush)
    {
        Target().setPen(ToQt(APen));
        Painter->setBrush(ToQt(ABrush.Color, ABrush.Alpha));
        return *Painter;
    }
};

TCanvas::TCanvas() : TCanvas(TCanvasTarget()) {}

TCanvas::TCanvas(const TCanvasTarget& ATarget) : FImpl(new TImpl{ATarget.Painter, ATarget.Area})
{
    if (ATarget.Painter)
        ATarget.Painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
}

TCanvas::~TCanvas() = default;

int TCanvas::TextWidth(std::string_view AText) const
{
    return FImpl->Resolve(Font).Advance(AText);
}

int TCanvas::AdvanceSum(std::string_view AText) const
{
    return FImpl->Resolve(Font).AdvanceSum(AText);
}

int TCanvas::TextHeight(std::string_view) const
{
    return FImpl->Resolve(Font).Metrics.height();
}

int TCanvas::TextAscent() const
{
    return FImpl->Resolve(Font).Metrics.ascent();
}

TSize TCanvas::MeasureText(std::string_view AText, int AWidth, TWordBreak ABreak, std::optional<int> AMostHeight) const
{
    return TWrappedText(ToQt(AText), FImpl->Resolve(Font).Font, AWidth, Qt::AlignLeft, ABreak == wbBetweenWordsOnly,
                        AMostHeight)
        .Size();
}

void TCanvas::TextOut(int AX, int AY, std::string_view AText)
{
    FImpl->ForText(Font).drawText(AX, AY + TextAscent(), ToQt(AText));
}

void TCanvas::TextRect(const TRect& ARect, std::string_view AText, const TTextFormat& AFormat)
{
    if (ARect.IsEmpty())
        return;
    const auto alignment = ToQt(AFormat.Alignment, AFormat.Layout);
    auto text = ToQt(AText).remove('\r');
    auto& painter = FImpl->ForText(Font);
    // Centred or at the bottom, a text taller than the rectangle shows a part that needs its whole height.
    const bool fromTheTop = AFormat.Ellipsis || AFormat.Layout == tlTop;
    if (AFormat.WordWrap)
        return TWrappedText(text, FImpl->Resolve(Font).Font, ARect.Width(), alignment, false,
                            fromTheTop ? std::optional(ARect.Height()) : std::nullopt)
            .Draw(painter, ToQt(ARect), alignment, AFormat.Ellipsis);
    if (AFormat.Ellipsis)
        text = FImpl->Resolve(Font).Metrics.elidedText(text.replace('\n', ' ').replace('\t', ' '), Qt::ElideRight,
                                                       ARect.Width() + 1);
    painter.drawText(ToQt(ARect), alignment.toInt(), text);
}

void TCanvas::FillRect(const TRect& ARect)
{
    if (!ARect.IsEmpty())
        FImpl->Target().fillRect(ToQt(ARect), ToQt(Brush.Color, Brush.Alpha));
}

void TCanvas::FillRect(const TRect& ARect, TColor AColor)
{
    if (!ARect.IsEmpty())
        FImpl->Target().fillRect(ToQt(ARect), ToQt(AColor));
}

void TCanvas::FrameRect(const TRect& ARect, TColor AColor)
{
    FImpl->ForShape({AColor}, {clNone}).drawRect(OutlineOf(ARect, {}));
}

void TCanvas::InvertRect(const TRect& ARect)
{
    const TCanvasState state(*this);
    FImpl->Target().setCompositionMode(QPainter::CompositionMode_Difference);
    FillRect(ARect, clWhite);
}

void TCanvas::Line(TPoint AFrom, TPoint ATo)
{
    // A line of odd width covers whole pixels only when it runs through their middles.
    const double middle = Pen.Width % 2 / 2.0;
    const QPointF offset(AFrom.Y == ATo.Y ? 0 : middle, AFrom.X == ATo.X ? 0 : middle);
    FImpl->ForShape(Pen, Brush).drawLine(ToQt(AFrom) + offset, ToQt(ATo) + offset);
}

void TCanvas::Rectangle(const TRect& ARect)
{
    FImpl->ForShape(Pen, Brush).drawRect(OutlineOf(ARect, Pen));
}

void TCanvas::RoundRect(const TRect& ARect, int ACornerWidth, int ACornerHeight)
{
    FImpl->ForShape(Pen, Brush).drawRoundedRect(OutlineOf(ARect, Pen), ACornerWidth / 2.0, ACornerHeight / 2.0);
}

void TCanvas::Polygon(const std::vector<TPoint>& APoints)
{
    QPolygonF polygon;
    for (const auto point : APoints)
        polygon << QPointF(point.X + 0.5, point.Y + 0.5);
    FImpl->ForShape(Pen, Brush).drawPolygon(polygon);
}

void TCanvas::FillPath(const TGraphicsPath& APath, const TFill& AFill)
{
    FImpl->Target().fillPath(ToQt(APath), ToQt(AFill));
}

void TCanvas::StrokePath(const TGraphicsPath& APath, const TFill& AFill, double AWidth)
{
    FImpl->Target().strokePath(ToQt(APath), QPen(ToQt(AFill), AWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void TCanvas::Draw(int AX, int AY, const TBitmap& ABitmap)
{
    FImpl->Target().drawImage(AX, AY, ABitmap.Impl().Image);
}

void TCanvas::StretchDraw(const TRect& ARect, const TBitmap& ABitmap)
{
    // The painter's own filter looks at four pixels only, which frays a picture shrunk to less than half.
    const int ratio = qCeil(FImpl->Target().device()->devicePixelRatioF());
    if (ABitmap.Width() > 2 * ratio * ARect.Width())
        FImpl->Target().drawImage(ToQt(ARect),
                                  ABitmap.Scaled(ratio * ARect.Width(), ratio * ARect.Height()).Impl().Image);
    else
        FImpl->Target().drawImage(ToQt(ARect), ABitmap.Impl().Image);
}

void TCanvas::DrawCheckBox(const TRect& ARect, TCheckBoxState AState, bool AEnabled)
{
    constexpr QStyle::StateFlag states[] = {QStyle::State_Off, QStyle::State_On, QStyle::State_NoChange};
    QStyleOptionButton option;
    option.rect = ToQt(ARect);
    option.state = states[AState] | (AEnabled ? QStyle::State_Enabled : QStyle::State_None);
    option.palette.setCurrentColorGroup(AEnabled ? QPalette::Active : QPalette::Disabled);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &FImpl->Target());
}

void TCanvas::Clip(const TRect& ARect)
{
    FImpl->Target().setClipRect(ToQt(ARect), Qt::IntersectClip);
}

void TCanvas::Clip(const TGraphicsPath& APath)
{
    FImpl->Target().setClipPath(ToQt(APath), Qt::IntersectClip);
}

void TCanvas::Translate(double ADx, double ADy)
{
    FImpl->Target().translate(ADx, ADy);
}

void TCanvas::Transform(const TMatrix& M)
{
    FImpl->Target().setWorldTransform({M.M11, M.M12, M.M21, M.M22, M.Dx, M.Dy}, true);
}

TRect TCanvas::ClipRect() const
{
    const auto& painter = FImpl->Target();
    const auto area = painter.worldTransform().inverted().mapRect(ToQt(FImpl->Area));
    return FromQt(painter.hasClipping() ? area & painter.clipBoundingRect().toAlignedRect() : area);
}

TCanvasState::TCanvasState(TCanvas& ACanvas)
    : FCanvas(ACanvas), FFont(ACanvas.Font), FPen(ACanvas.Pen), FBrush(ACanvas.Brush)
{
    FCanvas.FImpl->Target().save();
}

TCanvasState::~TCanvasState()
{
    FCanvas.FImpl->Target().restore();
    FCanvas.Font = FFont;
    FCanvas.Pen = FPen;
    FCanvas.Brush = FBrush;
}

} // namespace Kelm
