/*
 * Draws the stock icons from coordinates and keeps pictures in lists and named collections. An
 * icon's figures are looked up in a table, gathered into paths and scaled from the grid to the
 * target rectangle. An image list stores a drawing function for each picture, so bitmaps and stock
 * icons share one numbering and one way of drawing. A collection holds each picture in several
 * sizes, from which a list takes the one that suits its own size.
 */
#include "platform/ui/Images.h"

#include "platform/runtime/Exceptions.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kelm {
namespace {

// The icons are drawn on a grid of 16 by 16.
constexpr double GridSize = 16;

using TFigure = std::vector<TPointF>;

// The numbers are x and y in turn, and their count must be even: the loop steps by two and ends
// only when it meets the end exactly.
TFigure Line(std::initializer_list<double> ACoordinates)
{
    TFigure points;
    for (const auto* value = ACoordinates.begin(); value != ACoordinates.end(); value += 2)
        points.push_back({value[0], value[1]});
    return points;
}

TFigure Loop(std::initializer_list<double> ACoordinates)
{
    auto points = Line(ACoordinates);
    // Repeating the first point closes the outline for stroking, so at least one point must be
    // given.
    points.push_back(points.front());
    return points;
}

TFigure Box(double ALeft, double ATop, double ARight, double ABottom)
{
    return Loop({ALeft, ATop, ARight, ATop, ARight, ABottom, ALeft, ABottom});
}

/// Degrees run clockwise from three o'clock.
TFigure Arc(double AX, double AY, double ARadius, int AFrom = 0, int ATo = 360)
{
    TFigure points;
    // A point every 10 degrees, both ends included: a full circle has 37 points, the last on the
    // first. The span should be a multiple of 10, or the arc stops short of ATo. Angles below 0 or
    // above 360 work too, as in 180 to 420 for the question mark.
    for (int degrees = AFrom; degrees <= ATo; degrees += 10) {
        const double angle = degrees * std::numbers::pi / 180;
        points.push_back({AX + ARadius * std::cos(angle), AY + ARadius * std::sin(angle)});
    }
    return points;
}

TFigure Dot(double AX, double AY)
{
    // The circle is half a unit across, so it is the stroke's width that makes it a visible spot:
    // about 1.8 units with a stroke of 1.3.
    return Arc(AX, AY, 0.25);
}

// The table below fills this by position, so the order of the members matters: strokes, colour,
// solids.
struct TIconShape
{
    std::vector<TFigure> Strokes;
    TColor Color = clWindowText;
    /// Filled in the colour; the strokes on it are white.
    std::vector<TFigure> Solids = {};
};

const TIconShape& ShapeOf(TStockIcon AIcon)
{
    constexpr auto green = HtmlColor(0x2FA04E), red = HtmlColor(0xD9433B), blue = HtmlColor(0x3584E4),
                   amber = HtmlColor(0xDB9A12);
    // Built at the first call and kept. Many strokes lie on half units because at 16 pixels that
    // is the middle of a pixel: a stroke 1.3 wide at 4.5 covers 3.85 to 5.15, which fills pixel 4
    // and barely touches its neighbours. Straight edges of solids lie on whole units instead, so
    // that they end between pixels.
    static const std::map<TStockIcon, TIconShape> shapes = {
        // Filled bars two pixels wide, where a stroke on the centre line would fall between two rows of pixels and
        // show neither in its colour.
        {siAdd, {{}, green, {Box(7, 3, 9, 13), Box(3, 7, 7, 9), Box(9, 7, 13, 9)}}},
        {siRemove, {{}, red, {Box(3, 7, 13, 9)}}},
        {siDelete,
         {{Line({2.5, 4.5, 13.5, 4.5}), Line({4, 4.5, 4.5, 14, 11.5, 14, 12, 4.5}),
           Line({6, 4.5, 6, 2, 10, 2, 10, 4.5})}}},
        {siEdit, {{Loop({2.5, 13.5, 3, 10.5, 11, 2.5, 13.5, 5, 5.5, 13})}}},
        {siCopy, {{Box(5.5, 5.5, 13.5, 14.5), Line({2.5, 10.5, 2.5, 2.5, 10.5, 2.5})}}},
        {siFile,
         {{Loop({3.5, 1.5, 9.5, 1.5, 12.5, 4.5, 12.5, 14.5, 3.5, 14.5}), Line({6, 8.5, 10, 8.5}),
           Line({6, 11.5, 10, 11.5})}}},
        {siFolder, {{}, amber, {Loop({1, 2.5, 6, 2.5, 7.5, 4.5, 15, 4.5, 15, 13.5, 1, 13.5})}}},
        {siOpen,
         {{Line({1.5, 13.5, 1.5, 2.5, 6, 2.5, 7.5, 4.5, 12.5, 4.5, 12.5, 7.5}),
           Loop({1.5, 13.5, 4, 7.5, 15, 7.5, 12.5, 13.5})},
          amber}},
        {siSave,
         {{Loop({2.5, 2.5, 11.5, 2.5, 13.5, 4.5, 13.5, 13.5, 2.5, 13.5}), Box(5.5, 9.5, 10.5, 13.5),
           Line({5.5, 2.5, 5.5, 5.5, 9.5, 5.5})},
          blue}},
        {siUndo,
         {{Line({5.5, 2.5, 2.5, 5.5, 5.5, 8.5}), Line({2.5, 5.5, 9.5, 5.5}), Arc(9.5, 9.5, 4, -90, 90),
           Line({9.5, 13.5, 6, 13.5})}}},
        {siRedo,
         {{Line({10.5, 2.5, 13.5, 5.5, 10.5, 8.5}), Line({13.5, 5.5, 6.5, 5.5}), Arc(6.5, 9.5, 4, 90, 270),
           Line({6.5, 13.5, 10, 13.5})}}},
        {siRefresh, {{Arc(8, 8, 5.5, 20, 330), Line({13.5, 2, 13.5, 5.5, 10, 5.5})}, blue}},
        {siSearch, {{Arc(6.5, 6.5, 4.5), Line({10, 10, 14, 14})}}},
        {siFilter, {{Loop({2, 2.5, 14, 2.5, 9.5, 8, 9.5, 13.5, 6.5, 12, 6.5, 8})}}},
        {siSettings,
         {{Line({2, 4.5, 8.5, 4.5}), Arc(10.5, 4.5, 2), Line({12.5, 4.5, 14, 4.5}), Line({2, 11.5, 3.5, 11.5}),
           Arc(5.5, 11.5, 2), Line({7.5, 11.5, 14, 11.5})}}},
        {siUp, {{Line({8, 13, 8, 3}), Line({4, 7, 8, 3, 12, 7})}}},
        {siDown, {{Line({8, 3, 8, 13}), Line({4, 9, 8, 13, 12, 9})}}},
        {siLeft, {{Line({13, 8, 3, 8}), Line({7, 4, 3, 8, 7, 12})}}},
        {siRight, {{Line({3, 8, 13, 8}), Line({9, 4, 13, 8, 9, 12})}}},
        {siRun, {{}, green, {Loop({4, 2, 14, 8, 4, 14})}}},
        {siPause, {{}, blue, {Box(4, 3, 7, 13), Box(9, 3, 12, 13)}}},
        {siStop, {{}, red, {Box(3, 3, 13, 13)}}},
        {siBuild, {{Box(1.5, 8.5, 8, 13.5), Box(8, 8.5, 14.5, 13.5), Box(4.5, 3.5, 11.5, 8.5)}}},
        // A solid mark: a stroke of its width across the pixels at a slant shows hardly a pixel in its full colour.
        {siCheck, {{}, green, {Loop({1.8, 8.6, 3.4, 7, 6.5, 10.1, 12.6, 4, 14.2, 5.6, 6.5, 13.3})}}},
        {siClose, {{Line({4, 4, 12, 12}), Line({12, 4, 4, 12})}}},
        {siInfo, {{Dot(8, 4.6), Line({8, 7.5, 8, 11.8})}, blue, {Arc(8, 8, 7.5)}}},
        {siWarning, {{Line({8, 6, 8, 9.8}), Dot(8, 12.4)}, amber, {Loop({8, 0.8, 15.6, 14.6, 0.4, 14.6})}}},
        {siError, {{Line({5.3, 5.3, 10.7, 10.7}), Line({10.7, 5.3, 5.3, 10.7})}, red, {Arc(8, 8, 7.5)}}},
        {siQuestion,
         {{Arc(8, 6.2, 2.3, 180, 420), Line({9.15, 8.2, 8, 9, 8, 9.6}), Dot(8, 12.2)}, blue, {Arc(8, 8, 7.5)}}},
        {siSuccess, {{Line({4.6, 8.3, 7, 10.7, 11.4, 5.6})}, green, {Arc(8, 8, 7.5)}}},
        {siDot, {{}, clGrayText, {Arc(8, 8, 4.5)}}},
        {siPackage,
         {{Loop({8, 1.5, 14, 4.5, 14, 11.5, 8, 14.5, 2, 11.5, 2, 4.5}), Line({2, 4.5, 8, 7.5, 14, 4.5}),
           Line({8, 7.5, 8, 14.5})},
          amber}},
        {siProject,
         {{Box(1.5, 2.5, 14.5, 13.5), Line({1.5, 5.5, 14.5, 5.5}), Line({4.5, 8, 6.5, 9.5, 4.5, 11})}, blue}},
        {siDownload, {{Line({8, 2, 8, 10}), Line({4.5, 7, 8, 10.5, 11.5, 7}), Line({2.5, 13.5, 13.5, 13.5})}, blue}},
        {siLock, {{Box(3.5, 7.5, 12.5, 14.5), Arc(8, 5, 3, 180, 360), Line({5, 5, 5, 7.5}), Line({11, 5, 11, 7.5})}}},
        {siLink,
         {{Line({6.5, 3.5, 2.5, 3.5, 2.5, 13.5, 12.5, 13.5, 12.5, 9.5}), Line({7, 9, 13.5, 2.5}),
           Line({9.5, 2.5, 13.5, 2.5, 13.5, 6.5})},
          blue}},
        {siServer, {{Box(2.5, 2.5, 13.5, 6.5), Box(2.5, 9.5, 13.5, 13.5), Dot(5, 4.5), Dot(5, 11.5)}}},
        {siHome, {{Line({1.5, 8, 8, 2, 14.5, 8}), Line({3.5, 6.5, 3.5, 13.5, 12.5, 13.5, 12.5, 6.5})}}},
    };
    // Throws std::out_of_range for an icon without a row, so a new TStockIcon value needs one
    // above.
    return shapes.at(AIcon);
}

TGraphicsPath PathOf(const std::vector<TFigure>& AFigures)
{
    TGraphicsPath path;
    for (const auto& figure : AFigures)
        path.AddPolyline(figure);
    return path;
}

} // namespace

void DrawStockIcon(TCanvas& ACanvas, const TRect& ARect, TStockIcon AIcon, TColor AColor)
{
    const auto& shape = ShapeOf(AIcon);
    // Only the icon's own colour goes through MarkColor; a colour given by the caller is used as
    // it is.
    const auto color = AColor == clDefault ? MarkColor(shape.Color) : AColor;
    const TCanvasState state(ACanvas);
    // Maps the grid onto the rectangle: for one of 32 by 32 at (10, 20) the scale is 2 and the
    // grid's centre (8, 8) lands on (26, 36). A rectangle that is not square stretches the icon.
    ACanvas.Transform(
        {ARect.Width() / GridSize, 0, 0, ARect.Height() / GridSize, double(ARect.Left), double(ARect.Top)});
    ACanvas.FillPath(PathOf(shape.Solids), color);
    // Drawn after the solids so that the marks lie on top. With solids the chosen colour belongs
    // to them and the strokes are white and wider; without, the strokes carry the colour.
    ACanvas.StrokePath(PathOf(shape.Strokes), shape.Solids.empty() ? color : clWhite, shape.Solids.empty() ? 1.3 : 1.6);
}

TBitmap StockIconBitmap(TStockIcon AIcon, int ASize, TColor AColor)
{
    TBitmap bitmap(ASize, ASize);
    DrawStockIcon(bitmap.Canvas(), {0, 0, ASize, ASize}, AIcon, AColor);
    return bitmap;
}

int TImageList::Add(const TBitmap& ABitmap)
{
    // The function holds its own TBitmap object, so the caller's may go; fitting to the list's
    // size happens at each drawing.
    FImages.emplace_back([ABitmap](TCanvas& canvas, const TRect& rect) { canvas.StretchDraw(rect, ABitmap); });
    return Count() - 1;
}

int TImageCollection::Add(const std::string& AName, std::vector<TBitmap> ASizes)
{
    // Best relies on this order, narrowest first. An empty set of sizes is accepted here and fails
    // only in Best.
    std::sort(ASizes.begin(), ASizes.end(), [](const TBitmap& A, const TBitmap& B) { return A.Width() < B.Width(); });
    FEntries.push_back({AName, std::move(ASizes)});
    return Count() - 1;
}

int TImageCollection::IndexOf(std::string_view AName) const
{
    // Add does not check for duplicate names; the first entry of a name is the one found.
    const auto found =
        std::find_if(FEntries.begin(), FEntries.end(), [&](const TEntry& AEntry) { return AEntry.Name == AName; });
    return found == FEntries.end() ? -1 : static_cast<int>(found - FEntries.begin());
}

const TBitmap& TImageCollection::Best(int AIndex, int APixels) const
{
    const auto& sizes = FEntries.at(AIndex).Sizes;
    if (sizes.empty())
        throw EInvalidOpException("The picture " + Name(AIndex) + " has no size");
    // The first size that covers the request in both directions wins: of square pictures of 16, 24
    // and 48, a request for 20 gives 24. For 64 none is large enough and the widest, 48, is
    // returned.
    for (const auto& size : sizes)
        if (size.Width() >= APixels && size.Height() >= APixels)
            return size;
    return sizes.back();
}

void TImageList::AddCollection(const TImageCollection& ACollection)
{
    // Picks by the list's size at this moment, so Width and Height should be set first; a later
    // change only stretches the pictures chosen here. Entry i lands at the list's former Count()
    // plus i. If an entry has no size, Best throws and the pictures before it stay in the list.
    for (int i = 0; i < ACollection.Count(); ++i)
        Add(ACollection.Best(i, std::max(Width, Height)));
}

int TImageList::Add(TStockIcon AIcon, TColor AColor)
{
    // Nothing is rendered yet: the icon is drawn from its figures at the size asked for each time,
    // and clDefault is resolved then too.
    FImages.emplace_back([=](TCanvas& canvas, const TRect& rect) { DrawStockIcon(canvas, rect, AIcon, AColor); });
    return Count() - 1;
}

void TImageList::Draw(TCanvas& ACanvas, int AX, int AY, int AIndex) const
{
    // An index out of range draws nothing, so -1 can stand for no picture.
    if (AIndex >= 0 && AIndex < Count())
        FImages[AIndex](ACanvas, TRect::At({AX, AY}, {Width, Height}));
}

TBitmap TImageList::GetBitmap(int AIndex) const
{
    // Returns a default-made bitmap for an index out of range, not one of the list's size.
    if (AIndex < 0 || AIndex >= Count())
        return {};
    TBitmap bitmap(Width, Height);
    Draw(bitmap.Canvas(), 0, 0, AIndex);
    return bitmap;
}

} // namespace Kelm
