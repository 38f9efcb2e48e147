/*
 * Turns SVG path data into lines and cubic curves by eating the text from the front. A command
 * letter comes off first, then its parameter groups for as long as a number follows. Current
 * point, figure start and last control point carry over between groups, since relative
 * coordinates, closing and smooth curves depend on them. Quadratic curves are raised to cubic
 * ones, and arcs are cut into cubic pieces.
 */
#include "about/Kelm.CompLib.Logo.SvgPath.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>

namespace Kelm::About {
namespace {

using std::numbers::pi;

TPointF operator+(TPointF ALeft, TPointF ARight)
{
    return {ALeft.X + ARight.X, ALeft.Y + ARight.Y};
}

TPointF operator-(TPointF ALeft, TPointF ARight)
{
    return {ALeft.X - ARight.X, ALeft.Y - ARight.Y};
}

TPointF operator*(TPointF APoint, double AFactor)
{
    return {APoint.X * AFactor, APoint.Y * AFactor};
}

struct TArc
{
    TPointF Radii;
    double RotationDeg;
    bool IsLarge;
    bool Sweep;
};

TPointF Rotated(TPointF APoint, double AAngle)
{
    return {APoint.X * std::cos(AAngle) - APoint.Y * std::sin(AAngle),
            APoint.X * std::sin(AAngle) + APoint.Y * std::cos(AAngle)};
}

/// The endpoint-to-centre conversion of the SVG implementation notes, worked on the unit circle; then one Bézier
/// curve for each quarter turn.
void AddArc(TGraphicsPath& APath, TPointF AFrom, const TArc& AArc, TPointF ATo)
{
    const double rotation = AArc.RotationDeg * pi / 180;
    // Half the chord, turned into the ellipse's own axes with the chord's middle as origin, so the
    // two ends lie at half and -half.
    const auto half = Rotated((AFrom - ATo) * 0.5, -rotation);
    TPointF radii{std::abs(AArc.Radii.X), std::abs(AArc.Radii.Y)};
    // Radii too small to span the chord grow together until they just do: 5 and 5 for ends 20
    // apart give a factor of 2, hence 10 and 10.
    radii = radii * std::max(1.0, std::hypot(half.X / radii.X, half.Y / radii.Y));

    const TPointF from{half.X / radii.X, half.Y / radii.Y};
    // The centre lies at right angles to the chord, root times the half chord away. Rounding can
    // push the difference just below zero, where the square root would give no number.
    const double root = std::sqrt(std::max(0.0, 1 / (from.X * from.X + from.Y * from.Y) - 1));
    const auto centre = TPointF{from.Y, -from.X} * (AArc.IsLarge == AArc.Sweep ? -root : root);
    const double start = std::atan2(from.Y - centre.Y, from.X - centre.X);
    double sweep = std::atan2(-from.Y - centre.Y, -from.X - centre.X) - start;
    // The difference of the angles may run the wrong way round. For the half circle from (240, 0)
    // to (324, 0) with the sweep flag set, -180 degrees become +180, drawn in two pieces.
    if (AArc.Sweep != (sweep > 0))
        sweep += AArc.Sweep ? 2 * pi : -2 * pi;

    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (pi / 2) - 1e-9)));
    const double step = sweep / pieces;
    const double handle = 4.0 / 3 * std::tan(step / 4);
    const auto pointAt = [&](double angle, double alongTangent) {
        const auto unit = centre + Rotated({1, alongTangent}, angle);
        return (AFrom + ATo) * 0.5 + Rotated({unit.X * radii.X, unit.Y * radii.Y}, rotation);
    };
    for (int i = 0; i < pieces; ++i) {
        const double angle = start + i * step;
        APath.CurveTo(pointAt(angle, handle), pointAt(angle + step, -handle), pointAt(angle + step, 0));
    }
}

class TSvgPath
{
public:
    explicit TSvgPath(std::string_view AData) : FRest(AData) {}

    TGraphicsPath Parse()
    {
        while (SkipSeparators() && std::isalpha(static_cast<unsigned char>(FRest.front()))) {
            FRelative = std::islower(FRest.front()) != 0;
            auto command = static_cast<char>(std::toupper(FRest.front()));
            FRest.remove_prefix(1);
            if (command == 'Z')
                Close();
            // Further pairs after a move are lines, so "M0 0 10 10" moves, then draws.
            for (; AtNumber(); command = command == 'M' ? 'L' : command) {
                ReadParameters(command);
                // Noted after each group, so that a second group in one S or T mirrors the control
                // point of the first.
                FPrev = command;
            }
            FPrev = command;
        }
        return std::move(FPath);
    }

private:
    /// False at the end of the data.
    bool SkipSeparators()
    {
        FRest.remove_prefix(std::min(FRest.find_first_not_of(" \t\r\n,"), FRest.size()));
        return !FRest.empty();
    }

    bool AtNumber() { return SkipSeparators() && std::string_view("+-.0123456789").find(FRest.front()) != FRest.npos; }

    bool Accept(std::string_view ACharacters)
    {
        const bool found = !FRest.empty() && ACharacters.find(FRest.front()) != ACharacters.npos;
        FRest.remove_prefix(found ? 1 : 0);
        return found;
    }

    void SkipDigits() { FRest.remove_prefix(std::min(FRest.find_first_not_of("0123456789"), FRest.size())); }

    // Needs no separator where a sign or a second point ends the number: "29-115" gives 29 and
    // -115. With no number there, the result is 0.
    double ReadNumber()
    {
        SkipSeparators();
        const char* start = FRest.data() + (FRest.starts_with('+') ? 1 : 0);
        Accept("+-");
        SkipDigits();
        if (Accept("."))
            SkipDigits();
        if (Accept("eE")) {
            Accept("+-");
            SkipDigits();
        }
        double value = 0;
        std::from_chars(start, FRest.data(), value);
        return value;
    }

    TPointF Origin() const { return FRelative ? FCurrent : TPointF{}; }
    // Braces make the two reads run left to right, which the arguments of a plain call would not
    // guarantee.
    TPointF ReadPair() { return {ReadNumber(), ReadNumber()}; }
    TPointF ReadPoint() { return Origin() + ReadPair(); }

    /// The last control point mirrored at the current point, if the previous command was one of AKin.
    TPointF SmoothControl(std::string_view AKin) const
    {
        // In "M29-115q0-10 10-10t10 10" the current point (39, -125) and the control point (29,
        // -125) give (49, -125).
        return AKin.find(FPrev) == AKin.npos ? FCurrent : FCurrent * 2 - FControl;
    }

    void ReadParameters(char ACommand)
    {
        switch (ACommand) {
        case 'M':
            return MoveTo(ReadPoint());
        case 'L':
            return LineTo(ReadPoint());
        case 'H':
            return LineTo({Origin().X + ReadNumber(), FCurrent.Y});
        case 'V':
            return LineTo({FCurrent.X, Origin().Y + ReadNumber()});
        case 'C':
            return ReadCubic(ReadPoint());
        case 'S':
            return ReadCubic(SmoothControl("CS"));
        case 'Q':
            return ReadQuadratic(ReadPoint());
        case 'T':
            return ReadQuadratic(SmoothControl("QT"));
        case 'A':
            return ReadArc();
        default:
            // Takes the number off the text, or the loop in Parse would never end.
            ReadNumber();
        }
    }

    void MoveTo(TPointF APoint) { FPath.MoveTo(FStart = FCurrent = APoint); }
    void LineTo(TPointF APoint) { FPath.LineTo(FCurrent = APoint); }

    void Close()
    {
        FPath.Close();
        FCurrent = FStart;
    }

    void ReadCubic(TPointF AFirstControl)
    {
        FControl = ReadPoint();
        FCurrent = ReadPoint();
        FPath.CurveTo(AFirstControl, FControl, FCurrent);
    }

    void ReadQuadratic(TPointF AControl)
    {
        const auto end = ReadPoint();
        FPath.CurveTo(FCurrent + (AControl - FCurrent) * (2.0 / 3), end + (AControl - end) * (2.0 / 3), end);
        // The quadratic control point is kept, not one of the cubic ones, since a following T
        // mirrors it.
        FControl = AControl;
        FCurrent = end;
    }

    void ReadArc()
    {
        const TArc arc{ReadPair(), ReadNumber(), ReadNumber() != 0, ReadNumber() != 0};
        const auto end = ReadPoint();
        // Both cases must stay out of AddArc, which would divide by zero: by a radius, or by half
        // a chord of no length.
        if (arc.Radii.X == 0 || arc.Radii.Y == 0)
            FPath.LineTo(end);
        else if (end.X != FCurrent.X || end.Y != FCurrent.Y)
            AddArc(FPath, FCurrent, arc, end);
        FCurrent = end;
    }

    std::string_view FRest;
    TGraphicsPath FPath;
    TPointF FCurrent;
    TPointF FStart;
    TPointF FControl;
    bool FRelative = false;
    char FPrev = ' ';
};

} // namespace

TGraphicsPath ParseSvgPath(std::string_view AData)
{
    return TSvgPath(AData).Parse();
}

} // namespace Kelm::About
