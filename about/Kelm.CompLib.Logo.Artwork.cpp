/*
 * Builds the logo's parts, each a path with its own fill, in units where the letter is 330 high.
 * Straight parts are plain corner lists, while curved ones are parsed from SVG path data and then
 * shifted into place. The finished parts are joined into one path, whose bounds give the renderer
 * its scale and centre.
 */
#include "about/Kelm.CompLib.Logo.Artwork.h"

#include "about/Kelm.CompLib.Logo.SvgPath.h"

namespace Kelm::About {
namespace {

// All figures run clockwise: where two overlap, opposite windings would cancel and cut a hole into the sides.

constexpr TColor Teal = HtmlColor(0x1F7A8C);

TGraphicsPath Polygon(const std::vector<TPointF>& ACorners)
{
    return TGraphicsPath().AddPolygon(ACorners);
}

/// The curved parts are drawn around the letter's left middle.
TGraphicsPath Curved(std::string_view AData)
{
    return ParseSvgPath(AData).Transformed(TMatrix::Translation(0, 165));
}

TFill Gradient(TPointF AFrom, TColor AFromColor, TPointF ATo, TColor AToColor)
{
    return {AFrom, ATo, {{0, AFromColor}, {1, AToColor}}};
}

TLogoGeometry BuildGeometry()
{
    TLogoGeometry geometry;
    // The fills are not shifted along with the curved data: the upper strip starts at y -125,
    // lands at 40, and so its gradient has to begin at 40.
    geometry.Parts = {
        {Polygon({{0, 30}, {30, 0}, {78, 0}, {78, 330}, {0, 330}}), Teal},
        {Polygon({{96, 129}, {198, 0}, {294, 0}, {168, 156}, {96, 156}}),
         Gradient({96, 156}, Teal, {294, 0}, HtmlColor(0x6FD6C8))},
        {Polygon({{96, 174}, {168, 174}, {294, 330}, {198, 330}, {96, 201}}), Teal},
        {Curved("M240 0a42 42 0 0 1 84 0a42 42 0 0 1-84 0z"),
         TFill::Radial({270, 152}, 60, {{0, HtmlColor(0xFFD98A)}, {1, HtmlColor(0xE8821E)}}), 3},
        {Curved("M29-115q0-10 10-10t10 10V-20q0 10-10 10t-10-10z"), Gradient({0, 40}, clWhite, {0, 155}, clSilver)},
        {Curved("M29 20c0-13 20-13 20 0v105c0 13-20 13-20 0z"),
         Gradient({0, 175}, clWhite, {0, 300}, HtmlColor(0xA0A0A0))}};
    for (const auto& part : geometry.Parts)
        geometry.Combined.AddPath(part.Path);
    geometry.Bounds = geometry.Combined.Bounds();
    return geometry;
}

} // namespace

const TLogoGeometry& LogoGeometry()
{
    static const TLogoGeometry geometry = BuildGeometry();
    return geometry;
}

} // namespace Kelm::About
