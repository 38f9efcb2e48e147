// A rectangle, rounded rectangle or ellipse drawn with a pen and a brush of its own. Main thread only.
#pragma once

#include "platform/ui/Control.h"

namespace Kelm {

class TShape;

/// The class library's pen and brush kinds, by their stored names; the canvas has pens and brushes of its own.
enum TStoredPenStyle {
    psStoredSolid,
    psStoredDash,
    psStoredDot,
    psStoredDashDot,
    psStoredDashDotDot,
    psStoredClear,
    psStoredInsideFrame,
    psStoredUserStyle,
    psStoredAlternate
};
enum TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
TTypeInfo TypeInfoOf(TStoredPenStyle);
TTypeInfo TypeInfoOf(TPenMode);
TTypeInfo TypeInfoOf(TBrushStyle);
TTypeInfo TypeInfoOf(TShapeType);

/// Parts of a shape: a change repaints it.
class TShapePart : public TPersistent
{
public:
    explicit TShapePart(TShape& AShape) : FShape(AShape) {}
    void PropertyWritten() override;

private:
    TShape& FShape;
};

class TShapePen : public TShapePart
{
public:
    KELM_PUBLISHED
    using TShapePart::TShapePart;
    std::string ClassName() const override { return "TPen"; }

    TColor Color = clBlack;
    TPenMode Mode = pmCopy;
    TStoredPenStyle Style = psStoredSolid;
    int Width = 1;
};

class TShapeBrush : public TShapePart
{
public:
    KELM_PUBLISHED
    using TShapePart::TShapePart;
    std::string ClassName() const override { return "TBrush"; }

    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

class TShape : public TControl
{
public:
    KELM_PUBLISHED
    explicit TShape(TComponent* AOwner = nullptr);

    TShapePen& Pen() { return FPen; }
    TShapeBrush& Brush() { return FBrush; }
    const TShapePen& Pen() const { return FPen; }
    const TShapeBrush& Brush() const { return FBrush; }
    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType AValue);

private:
    TShapePen FPen{*this};
    TShapeBrush FBrush{*this};
    TShapeType FShape = stRectangle;
};

} // namespace Kelm
