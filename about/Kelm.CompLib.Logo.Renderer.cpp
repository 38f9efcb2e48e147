#include "about/Kelm.CompLib.Logo.Renderer.h"

#include "about/Kelm.CompLib.Logo.Artwork.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kelm::About {
namespace {

/// Drawn larger and scaled down, which smooths the steps between the layers of the sides.
constexpr int Oversampling = 2;

constexpr TColor SideColor = Rgb(38, 38, 38);
constexpr TColor BackColor = Rgb(48, 48, 48);
constexpr TColor OutlineColor = Rgb(29, 29, 27);

struct TAngle
{
    explicit TAngle(double ADegrees)
        : Sin(std::sin(ADegrees * std::numbers::pi / 180)), Cos(std::cos(ADegrees * std::numbers::pi / 180))
    {}

    double Sin;
    double Cos;
};

double FoldedToFront(double ADegrees)
{
    return ADegrees - std::floor((ADegrees + 90) / 180) * 180;
}

/// One frame, seen by an orthographic camera that looks down on the logo.
class TScene
{
public:
    TScene(TBitmap& ATarget, const TLogoLook& ALook, double AAngleDeg)
        : FCanvas(ATarget.Canvas()), FLook(ALook), FTurn(ALook.NeverShowBack ? FoldedToFront(AAngleDeg) : AAngleDeg)
    {
        const int padding = 2 * Oversampling * FLook.Padding;
        const int lift = Oversampling * (FLook.HoverHeight + FLook.ShadowOffset);
        const int width = std::max(1, ATarget.Width() - padding);
        const int height =
            std::max(1, std::max(1, ATarget.Height() - padding) - lift - 2 * Oversampling * FLook.ShadowBlur);
        const auto& bounds = FLogo.Bounds;
        FScale = std::min(width / (bounds.Width() + 2 * FLook.Depth),
                          height / (bounds.Width() * FTilt.Sin + bounds.Height() * FTilt.Cos + FLook.Depth));
        FCentre = {ATarget.Width() / 2.0, (ATarget.Height() - lift) / 2.0};
    }

    /// Nine faint copies, a step apart, give the soft edge.
    void DrawShadow() const
    {
        const int step = std::max(1, Oversampling * FLook.ShadowBlur / 2);
        const TFill stamp(FLook.ShadowColor, std::max(1, FLook.ShadowOpacity / 9));
        const auto shadow = FLogo.Combined.Transformed(ShadowProjection());
        for (const int y : {-step, 0, step}) {
            for (const int x : {-step, 0, step})
                FCanvas.FillPath(shadow.Transformed(TMatrix::Translation(x, y)), stamp);
        }
    }

    /// From the far face to the near one. The sides are a stack of silhouettes, about a pixel apart.
    void DrawBody() const
    {
        const double depth = FLook.Depth;
        const double thickness = FScale * depth * (std::abs(FTurn.Sin) + std::abs(FTurn.Cos * FTilt.Sin));
        const int layers = static_cast<int>(std::clamp(std::ceil(thickness), 2.0, 48.0));
        const bool frontIsNear = FTurn.Cos >= 0;
        const double far = frontIsNear ? depth / 2 : -depth / 2;

        DrawSilhouette(far, frontIsNear ? BackColor : SideColor);
        for (int layer = 1; layer < layers; ++layer)
            DrawSilhouette(far - 2 * far * layer / layers, SideColor);
        if (frontIsNear)
            DrawFront();
        else
            DrawSilhouette(-far, BackColor);
    }

private:
    TPointF Pivot() const
    {
        return {(FLogo.Bounds.Left + FLogo.Bounds.Right) / 2, (FLogo.Bounds.Top + FLogo.Bounds.Bottom) / 2};
    }

    /// The matrix with that linear part which takes the logo's point AFrom to the picture's point ATo.
    static TMatrix Pinned(TMatrix AMatrix, TPointF AFrom, TPointF ATo)
    {
        const auto mapped = AMatrix.Map(AFrom);
        AMatrix.Dx = ATo.X - mapped.X;
        AMatrix.Dy = ATo.Y - mapped.Y;
        return AMatrix;
    }

    /// Of the plane AZ units behind the logo's middle.
    TMatrix Projection(double AZ) const
    {
        const double cos = FTurn.Cos < 0 ? std::min(FTurn.Cos, -0.05) : std::max(FTurn.Cos, 0.05); // Never a mere line.
        return Pinned({FScale * cos, -FScale * FTurn.Sin * FTilt.Sin, 0, FScale * FTilt.Cos}, Pivot(),
                      {FCentre.X - FScale * AZ * FTurn.Sin, FCentre.Y - FScale * AZ * cos * FTilt.Sin});
    }

    /// Casts each point along the light onto the ground, on which the logo's bottom edge stands.
    TMatrix ShadowProjection() const
    {
        const TAngle azimuth(FLook.LightAzimuthDeg), elevation(FLook.LightElevationDeg);
        const double reach = FScale / std::max(0.15, elevation.Sin / elevation.Cos);
        return Pinned(
            {FScale * FTurn.Cos, -FScale * FTilt.Sin * FTurn.Sin, reach * azimuth.Sin, reach * FTilt.Sin * azimuth.Cos},
            {Pivot().X, FLogo.Bounds.Bottom}, {FCentre.X, FCentre.Y + FLogo.Bounds.Height() / 2 * FTilt.Cos * FScale});
    }

    void DrawSilhouette(double AZ, TColor AColor) const
    {
        FCanvas.FillPath(FLogo.Combined.Transformed(Projection(AZ)), AColor);
    }

    void DrawFront() const
    {
        const auto projection = Projection(-FLook.Depth / 2.0);
        for (const auto& part : FLogo.Parts) {
            {
                // The gradient must turn with the part, but the pen must keep its width.
                const TCanvasState state(FCanvas);
                FCanvas.Transform(projection);
                FCanvas.FillPath(part.Path, part.Fill);
            }
            FCanvas.StrokePath(part.Path.Transformed(projection), OutlineColor, part.OutlineWidth);
        }
    }

    TCanvas& FCanvas;
    const TLogoLook& FLook;
    const TLogoGeometry& FLogo = LogoGeometry();
    const TAngle FTurn;
    const TAngle FTilt{static_cast<double>(FLook.CameraElevationDeg)};
    double FScale;
    TPointF FCentre;
};

} // namespace

TLogoLook TLogoLook::Clamped() const
{
    auto look = *this;
    for (int* length : {&look.ShadowBlur, &look.Padding, &look.Depth, &look.HoverHeight})
        *length = std::max(*length, 0);
    look.CameraElevationDeg = std::clamp(CameraElevationDeg, 0, 90);
    look.LightAzimuthDeg = std::clamp(LightAzimuthDeg, 0, 89);
    look.LightElevationDeg = std::clamp(LightElevationDeg, 5, 89);
    return look;
}

TBitmap RenderLogo(TSize ASize, TColor ABackground, const TLogoLook& ALook, double AAngleDeg)
{
    if (ASize.Width < 1 || ASize.Height < 1)
        return {};
    TBitmap large(Oversampling * ASize.Width, Oversampling * ASize.Height);
    large.Clear(ABackground);
    const TScene scene(large, ALook, AAngleDeg);
    if (ALook.Shadow && ALook.ShadowOpacity > 0)
        scene.DrawShadow();
    scene.DrawBody();
    return large.Scaled(ASize.Width, ASize.Height);
}

} // namespace Kelm::About
