// Drawing and measuring. Main thread only.
//
// A control gets a canvas while it paints, and a bitmap has one. A canvas made on its own only measures text.
#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Path.h"

#include <optional>

namespace Kelm {

class TBitmap;
struct TCanvasTarget;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
/// Where wrapped text may break a word that is wider than its line: a label keeps it whole, and lets it stand out.
enum TWordBreak { wbAnywhere, wbBetweenWordsOnly };
TTypeInfo TypeInfoOf(TAlignment);
TTypeInfo TypeInfoOf(TTextLayout);
TTypeInfo TypeInfoOf(TCheckBoxState);

/// "&" is always drawn as it is.
struct TTextFormat
{
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    /// Breaks lines at spaces, and a word that is wider than the rectangle anywhere.
    bool WordWrap = false;
    /// One line, cut with an ellipsis when too long. With WordWrap: the last line that fits ends in an ellipsis when
    /// text is left over.
    bool Ellipsis = false;
};

enum TPenStyle { psSolid, psDash, psDot, psClear };

struct TPen
{
    TColor Color = clWindowText;
    int Width = 1;
    TPenStyle Style = psSolid;
};

struct TBrush
{
    /// clNone fills nothing.
    TColor Color = clWindow;
    int Alpha = 255;
};

class TCanvas
{
public:
    TCanvas();
    explicit TCanvas(const TCanvasTarget& ATarget);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    ~TCanvas();

    TFont Font;
    TPen Pen;
    TBrush Brush;

    int TextWidth(std::string_view AText) const;
    /// The advances of the text's characters, each taken alone: without kerning or shaping, so close to TextWidth in
    /// most scripts but not exact, and far cheaper for a long run of texts.
    int AdvanceSum(std::string_view AText) const;
    /// The height of a line in Font.
    int TextHeight(std::string_view AText = {}) const;
    /// From the top of a line to its base line.
    int TextAscent() const;
    /// The room the text takes when broken at line ends and wrapped at AWidth, as TextRect wraps it by default.
    /// With AMostHeight, only the lines down to the first that reaches below it count.
    TSize MeasureText(std::string_view AText, int AWidth, TWordBreak ABreak = wbAnywhere,
                      std::optional<int> AMostHeight = std::nullopt) const;
    /// One line with its top left corner at the point. Text never has a background.
    void TextOut(int AX, int AY, std::string_view AText);
    void TextRect(const TRect& ARect, std::string_view AText, const TTextFormat& AFormat = {});

    void FillRect(const TRect& ARect);
    void FillRect(const TRect& ARect, TColor AColor);
    /// One pixel wide, inside the rectangle.
    void FrameRect(const TRect& ARect, TColor AColor);
    void InvertRect(const TRect& ARect);
    /// With Pen, leaving out the last point.
    void Line(TPoint AFrom, TPoint ATo);
    /// These four are filled with Brush and outlined with Pen.
    void Rectangle(const TRect& ARect);
    void RoundRect(const TRect& ARect, int ACornerWidth, int ACornerHeight);
    void Polygon(const std::vector<TPoint>& APoints);

    void FillPath(const TGraphicsPath& APath, const TFill& AFill);
    /// With round joins and ends.
    void StrokePath(const TGraphicsPath& APath, const TFill& AFill, double AWidth = 1);

    void Draw(int AX, int AY, const TBitmap& ABitmap);
    /// Scales smoothly.
    void StretchDraw(const TRect& ARect, const TBitmap& ABitmap);
    void DrawCheckBox(const TRect& ARect, TCheckBoxState AState, bool AEnabled = true);

    /// Clips and transforms add up until the enclosing TCanvasState ends.
    void Clip(const TRect& ARect);
    void Clip(const TGraphicsPath& APath);
    void Translate(double ADx, double ADy);
    void Transform(const TMatrix& AMatrix);
    /// The part that needs painting.
    TRect ClipRect() const;

private:
    friend class TCanvasState;
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

/// Puts a canvas's clip, transform, font, pen and brush back when it ends.
class TCanvasState
{
public:
    explicit TCanvasState(TCanvas& ACanvas);
    TCanvasState(const TCanvasState&) = delete;
    TCanvasState& operator=(const TCanvasState&) = delete;
    ~TCanvasState();

private:
    TCanvas& FCanvas;
    TFont FFont;
    TPen FPen;
    TBrush FBrush;
};

} // namespace Kelm
