// Outlines, transforms and fills for anti-aliased drawing with TCanvas. Plain values.
#pragma once

#include "platform/runtime/Geometry.h"
#include "platform/ui/Colors.h"

#include <vector>

namespace Kelm {

/// x' = M11 x + M21 y + Dx, y' = M12 x + M22 y + Dy.
struct TMatrix
{
    double M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;

    static TMatrix Translation(double ADx, double ADy) { return {1, 0, 0, 1, ADx, ADy}; }
    TPointF Map(TPointF P) const { return {M11 * P.X + M21 * P.Y + Dx, M12 * P.X + M22 * P.Y + Dy}; }
};

/// Filled by the winding rule.
class TGraphicsPath
{
public:
    enum TVerb { pvMove, pvLine, pvCurve, pvClose };
    struct TStep
    {
        TVerb Verb;
        TPointF End = {}, Control1 = {}, Control2 = {};
    };

    TGraphicsPath& MoveTo(TPointF APoint);
    TGraphicsPath& LineTo(TPointF APoint);
    TGraphicsPath& CurveTo(TPointF AControl1, TPointF AControl2, TPointF AEnd);
    TGraphicsPath& Close();
    TGraphicsPath& AddPolyline(const std::vector<TPointF>& APoints);
    TGraphicsPath& AddPolygon(const std::vector<TPointF>& APoints);
    TGraphicsPath& AddRoundRect(const TRectF& ARect, double ARadius);
    TGraphicsPath& AddEllipse(const TRectF& ARect);
    TGraphicsPath& AddPath(const TGraphicsPath& AOther);

    TGraphicsPath Transformed(const TMatrix& AMatrix) const;
    /// The outline around both shapes.
    TGraphicsPath United(const TGraphicsPath& AOther) const;
    TRectF Bounds() const;
    const std::vector<TStep>& Steps() const { return FSteps; }

private:
    std::vector<TStep> FSteps;
};

struct TGradientStop
{
    double Position = 0; ///< 0 to 1
    TColor Color = clBlack;
    int Alpha = 255;
};

/// One colour, or a linear or radial gradient.
struct TFill
{
    TFill(TColor AColor, int AAlpha = 255) : Stops{{0, AColor, AAlpha}} {}
    TFill(TPointF AFrom, TPointF ATo, std::vector<TGradientStop> AStops)
        : From(AFrom), To(ATo), Stops(std::move(AStops))
    {}

    static TFill Radial(TPointF ACentre, double ARadius, std::vector<TGradientStop> AStops)
    {
        TFill fill(ACentre, ACentre, std::move(AStops));
        fill.Radius = ARadius;
        return fill;
    }

    TPointF From, To;
    std::vector<TGradientStop> Stops;
    /// Above 0 for a radial gradient, which spreads around From.
    double Radius = 0;
};

} // namespace Kelm
