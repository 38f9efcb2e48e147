/*
 * Paints the plug-in's pictures with vector code instead of loading them. Drawings pairs each name
 * with a function that composes the helpers above it, such as Sheet, Badge and Folder, from back
 * to front. Draw runs one such function on a fresh bitmap under a scaling transform, and the TDM
 * constructor fills the collection and then the image list from the results. The order of the
 * table carries through to the list, where TSbomImage picks by position.
 */
#include "sbom/plugin/ui/Tools.DM.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Path.h"

#include <functional>

namespace Kelm::Sbom {

TDM* DM = nullptr;

namespace {

// Every picture is drawn on a square of 32 units and scaled to its size, so both sizes share one drawing.
using TDrawing = std::function<void(TCanvas&)>;

constexpr TColor Paper = Rgb(250, 250, 247);
constexpr TColor Ink = Rgb(70, 84, 102);
constexpr TColor Blue = Rgb(41, 110, 190);
constexpr TColor Green = Rgb(46, 150, 80);
constexpr TColor Red = Rgb(200, 55, 59);
constexpr TColor Amber = Rgb(226, 160, 40);
constexpr TColor FolderYellow = Rgb(232, 186, 72);

TRectF Box(double ALeft, double ATop, double ARight, double ABottom)
{
    return {ALeft, ATop, ARight, ABottom};
}

/// A sheet with a folded corner.
void Sheet(TCanvas& ACanvas, TColor AEdge = Ink)
{
    TGraphicsPath sheet;
    sheet.AddPolygon({{6, 2}, {20, 2}, {27, 9}, {27, 30}, {6, 30}});
    ACanvas.FillPath(sheet, TFill(Paper));
    ACanvas.StrokePath(sheet, TFill(AEdge), 1.6);
    // The outline already cuts the corner from (20, 2) to (27, 9); these two strokes complete the
    // triangle of the flap, so the shared points must change together.
    TGraphicsPath fold;
    fold.AddPolyline({{20, 2}, {20, 9}, {27, 9}});
    ACanvas.StrokePath(fold, TFill(AEdge), 1.4);
}

void Lines(TCanvas& ACanvas, double ATop, int ACount, TColor AColor = Ink)
{
    for (int line = 0; line < ACount; ++line) {
        TGraphicsPath path;
        // Lines are 4.5 units apart and every second one ends at 19 instead of 23, like a ragged
        // paragraph: from 12, four lines lie at 12, 16.5, 21 and 25.5.
        const double y = ATop + line * 4.5;
        path.AddPolyline({{10, y}, {line % 2 ? 19.0 : 23.0, y}});
        ACanvas.StrokePath(path, TFill(AColor), 1.6);
    }
}

void Badge(TCanvas& ACanvas, TRectF ACircle, TColor AColor)
{
    TGraphicsPath circle;
    circle.AddEllipse(ACircle);
    ACanvas.FillPath(circle, TFill(AColor));
    // The rim is centred on the circle's edge, so 0.7 units of it lie outside and set the badge
    // off from the sheet beneath.
    ACanvas.StrokePath(circle, TFill(clWhite), 1.4);
}

void Tick(TCanvas& ACanvas, std::vector<TPointF> APoints, double AWidth)
{
    // Strokes any open polyline in white, also the crosses and the stem of the "i", so it needs a
    // coloured shape painted before it.
    TGraphicsPath tick;
    tick.AddPolyline(APoints);
    ACanvas.StrokePath(tick, TFill(clWhite), AWidth);
}

void Folder(TCanvas& ACanvas)
{
    TGraphicsPath back;
    back.AddPolygon({{2, 7}, {12, 7}, {15, 10}, {30, 10}, {30, 27}, {2, 27}});
    ACanvas.FillPath(back, TFill(Rgb(204, 150, 40)));
    TGraphicsPath front;
    front.AddPolygon({{2, 13}, {30, 13}, {30, 27}, {2, 27}});
    ACanvas.FillPath(front, TFill(FolderYellow));
    // Stroking the union gives one outline without a line along the front's upper edge at y = 13.
    // It comes last so that neither fill covers its inner half.
    ACanvas.StrokePath(back.United(front), TFill(Rgb(150, 104, 20)), 1.2);
}

/// A coloured band across the lower part of a sheet with a short word on it.
void Band(TCanvas& ACanvas, TColor AColor, std::string_view AWord)
{
    TGraphicsPath band;
    band.AddRoundRect(Box(2, 16, 30, 27), 2);
    ACanvas.FillPath(band, TFill(AColor));
    ACanvas.Font.Size = 7;
    ACanvas.Font.Style = {fsBold};
    ACanvas.Font.Color = clWhite;
    ACanvas.TextRect({2, 16, 30, 27}, AWord, {.Alignment = taCenter, .Layout = tlCenter});
}

const std::vector<std::pair<std::string, TDrawing>>& Drawings()
{
    // Built on the first call and kept, so the returned reference stays valid. Positions matter:
    // entry n must match value n of TSbomImage, for example "Link" at 4 and siLink. A new picture
    // therefore needs its enum value at the same place, and "XML" has to remain last.
    static const std::vector<std::pair<std::string, TDrawing>> drawings = {
        {"Generall\\Logo",
         [](TCanvas& ACanvas) {
             TGraphicsPath shield;
             // The outline is symmetrical about x = 16: the second curve mirrors the points of the
             // first, (28, 23) against (4, 23), so a change on one side needs its counterpart.
             shield.MoveTo({16, 2}).LineTo({28, 6}).LineTo({28, 15});
             shield.CurveTo({28, 23}, {22, 28}, {16, 30}).CurveTo({10, 28}, {4, 23}, {4, 15}).LineTo({4, 6}).Close();
             ACanvas.FillPath(shield, TFill({16, 2}, {16, 30}, {{0, Rgb(60, 140, 220)}, {1, Rgb(30, 84, 160)}}));
             for (int row = 0; row < 3; ++row) {
                 TGraphicsPath line;
                 const double y = 10 + row * 5.5;
                 line.AddPolyline({{10, y}, {row == 2 ? 18.0 : 22.0, y}});
                 ACanvas.StrokePath(line, TFill(clWhite), 2.2);
             }
         }},
        {"Generall\\OK",
         [](TCanvas& ACanvas) {
             Badge(ACanvas, Box(2, 2, 30, 30), Green);
             Tick(ACanvas, {{9, 16.5}, {14, 21.5}, {23, 11}}, 3.4);
         }},
        {"Generall\\missed",
         [](TCanvas& ACanvas) {
             Badge(ACanvas, Box(2, 2, 30, 30), Red);
             // Two separate strokes, because a single polyline through the four points would also
             // join the ends of the cross.
             Tick(ACanvas, {{10.5, 10.5}, {21.5, 21.5}}, 3.4);
             Tick(ACanvas, {{21.5, 10.5}, {10.5, 21.5}}, 3.4);
         }},
        {"Generall\\sbom",
         [](TCanvas& ACanvas) {
             Sheet(ACanvas);
             Lines(ACanvas, 12, 4, Blue);
             // Painted after the lines, since it covers the right ends of the two lower ones.
             Badge(ACanvas, Box(17, 19, 30, 32), Green);
             Tick(ACanvas, {{20, 25.5}, {22.8, 28.2}, {27, 22.6}}, 2);
         }},
        {"Link",
         [](TCanvas& ACanvas) {
             // A pale rim under the links keeps them apart from a blue selection, wide enough for whole pixels of it.
             for (const auto& [color, width] : {std::pair{Paper, 7.5}, {Blue, 3.0}})
                 for (const auto shift : {0.0, 9.0}) {
                     // Colour is the outer loop, so both pale rims are down before any blue. The
                     // other way round, the rim of the second link would cut through the blue of
                     // the first.
                     TGraphicsPath link;
                     link.AddRoundRect(Box(3 + shift, 11, 20 + shift, 21), 5);
                     // Turns the links by about 22 degrees; the last two numbers bring the middle
                     // of the pair, (16, 16), back to about (16.1, 16.0). The widths leave a rim
                     // of (7.5 - 3) / 2 = 2.25 units on either side of the blue.
                     ACanvas.StrokePath(link.Transformed({0.92, -0.38, 0.38, 0.92, -4.7, 7.4}), TFill(color), width);
                 }
         }},
        {"About",
         [](TCanvas& ACanvas) {
             Badge(ACanvas, Box(2, 2, 30, 30), Blue);
             TGraphicsPath dot;
             dot.AddEllipse(Box(14, 7, 18, 11));
             ACanvas.FillPath(dot, TFill(clWhite));
             Tick(ACanvas, {{16, 14.5}, {16, 24}}, 3.6);
         }},
        {"Explorer",
         [](TCanvas& ACanvas) {
             Folder(ACanvas);
             TGraphicsPath lens;
             lens.AddEllipse(Box(14, 12, 25, 23));
             ACanvas.FillPath(lens, TFill(Rgb(220, 236, 250)));
             ACanvas.StrokePath(lens, TFill(Ink), 2.2);
             TGraphicsPath handle;
             // Starts on the rim of the lens, at its lower right, and runs outwards, so it has to
             // move with the lens.
             handle.AddPolyline({{23.5, 21.5}, {29, 27}});
             ACanvas.StrokePath(handle, TFill(Ink), 3.4);
         }},
        {"VirtualSBOMFolder",
         [](TCanvas& ACanvas) {
             Folder(ACanvas);
             TGraphicsPath sheet;
             sheet.AddRoundRect(Box(9, 15, 23, 25), 1.5);
             ACanvas.FillPath(sheet, TFill(Paper));
             // Gives four dashes, at 9, 12.5, 16 and 19.5; the next value, 23, ends the loop, so
             // no dash passes the right edge of the sheet.
             for (double x = 9; x < 23; x += 3.5) {
                 TGraphicsPath dash;
                 dash.AddPolyline({{x, 15}, {x + 2, 15}});
                 ACanvas.StrokePath(dash, TFill(Blue), 1.4);
                 TGraphicsPath lower;
                 lower.AddPolyline({{x, 25}, {x + 2, 25}});
                 ACanvas.StrokePath(lower, TFill(Blue), 1.4);
             }
             Lines(ACanvas, 18.5, 2, Blue);
         }},
        {"project",
         [](TCanvas& ACanvas) {
             TGraphicsPath box;
             box.AddPolygon({{16, 3}, {29, 9}, {29, 23}, {16, 29}, {3, 23}, {3, 9}});
             ACanvas.FillPath(box, TFill(Rgb(196, 150, 96)));
             TGraphicsPath top;
             top.AddPolygon({{16, 3}, {29, 9}, {16, 15}, {3, 9}});
             // Pale enough to stand out from a selected row, where the dark edges do not.
             ACanvas.FillPath(top, TFill(Rgb(242, 216, 176)));
             TGraphicsPath edges;
             // The three inner edges meet at (16, 15), the corner nearest the viewer. The outer
             // outline is stroked after them and covers their ends.
             edges.AddPolyline({{3, 9}, {16, 15}, {29, 9}});
             edges.AddPolyline({{16, 15}, {16, 29}});
             ACanvas.StrokePath(edges, TFill(Rgb(120, 84, 40)), 1.2);
             ACanvas.StrokePath(box, TFill(Rgb(120, 84, 40)), 1.4);
         }},
        {"PDF",
         [](TCanvas& ACanvas) {
             Sheet(ACanvas);
             // Two lines, at 8 and 12.5, are all that fit: a third at 17 would vanish under the
             // band, which begins at 16.
             Lines(ACanvas, 8, 2);
             Band(ACanvas, Red, "PDF");
         }},
        {"XML", [](TCanvas& ACanvas) {
             Sheet(ACanvas);
             Lines(ACanvas, 8, 2);
             Band(ACanvas, Amber, "XML");
         }}};
    return drawings;
}

TBitmap Draw(const TDrawing& ADrawing, int ASize)
{
    TBitmap bitmap(ASize, ASize);
    auto& canvas = bitmap.Canvas();
    // The divisor must be floating point: at 16 pixels the scale is 0.5, where integer division
    // would give 0 and an empty picture.
    const double scale = ASize / 32.0;
    canvas.Transform({scale, 0, 0, scale, 0, 0});
    ADrawing(canvas);
    return bitmap;
}

} // namespace

TDM::TDM() : TComponent(nullptr)
{
    SetName("DM");
    // Adds in table order, because the loop below copies by index. With eleven pictures it takes 0
    // to 9, which are exactly the values from siLogo to siPDF.
    for (const auto& [name, drawing] : Drawings())
        ImageCollection.Add(name, {Draw(drawing, 16), Draw(drawing, 32)});
    // The last picture, "XML", is drawn where it is needed and has no place in the list.
    for (int index = 0; index + 1 < ImageCollection.Count(); ++index)
        Images.Add(ImageCollection.Best(index, Images.Width));
}

} // namespace Kelm::Sbom
