/*
 * Stores an outline as a list of steps, to which the building methods append, returning the path
 * so that calls chain. Geometry is left to Qt: ToQt replays the steps into a QPainterPath, and
 * FromClosed reads shapes and unions back as steps. Nothing is cached, so United and Bounds
 * convert anew on each call.
 */
#include "platform/ui/Path.h"

#include "platform/ui/qt/Graphics.h"

namespace Kelm {
namespace {

/// For paths whose figures are all closed.
TGraphicsPath FromClosed(const QPainterPath& APath)
{
    const auto pointAt = [&](int index) { return TPointF{APath.elementAt(index).x, APath.elementAt(index).y}; };
    TGraphicsPath path;
    // A curve takes three elements, i to i + 2. The last two are of a data type that none of the
    // tests match, so the loop passes over them. No pvClose comes out, as Qt stores a closed
    // figure by returning to its start.
    for (int i = 0; i < APath.elementCount(); ++i) {
        if (APath.elementAt(i).isMoveTo())
            path.MoveTo(pointAt(i));
        else if (APath.elementAt(i).isLineTo())
            path.LineTo(pointAt(i));
        else if (APath.elementAt(i).isCurveTo())
            path.CurveTo(pointAt(i), pointAt(i + 1), pointAt(i + 2));
    }
    return path;
}

} // namespace

QPainterPath ToQt(const TGraphicsPath& APath)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const auto& step : APath.Steps()) {
        if (step.Verb == TGraphicsPath::pvMove)
            path.moveTo(ToQt(step.End));
        else if (step.Verb == TGraphicsPath::pvLine)
            path.lineTo(ToQt(step.End));
        else if (step.Verb == TGraphicsPath::pvCurve)
            path.cubicTo(ToQt(step.Control1), ToQt(step.Control2), ToQt(step.End));
        else
            path.closeSubpath();
    }
    return path;
}

TGraphicsPath& TGraphicsPath::MoveTo(TPointF APoint)
{
    FSteps.push_back({pvMove, APoint});
    return *this;
}

TGraphicsPath& TGraphicsPath::LineTo(TPointF APoint)
{
    // The first step must set a starting point, or Qt would draw a line from 0, 0.
    FSteps.push_back({FSteps.empty() ? pvMove : pvLine, APoint});
    return *this;
}

TGraphicsPath& TGraphicsPath::CurveTo(TPointF AControl1, TPointF AControl2, TPointF AEnd)
{
    FSteps.push_back({pvCurve, AEnd, AControl1, AControl2});
    return *this;
}

TGraphicsPath& TGraphicsPath::Close()
{
    FSteps.push_back({pvClose});
    return *this;
}

TGraphicsPath& TGraphicsPath::AddPolyline(const std::vector<TPointF>& APoints)
{
    // The address test finds the first point, which starts a new figure even when the path already
    // has steps.
    for (const auto& point : APoints)
        FSteps.push_back({&point == APoints.data() ? pvMove : pvLine, point});
    return *this;
}

TGraphicsPath& TGraphicsPath::AddPolygon(const std::vector<TPointF>& APoints)
{
    return AddPolyline(APoints).Close();
}

// Qt limits the radius to half of each side: 8 on a 40 by 10 rectangle gives 8 across and 5 down.
TGraphicsPath& TGraphicsPath::AddRoundRect(const TRectF& ARect, double ARadius)
{
    QPainterPath shape;
    shape.addRoundedRect(ToQt(ARect), ARadius, ARadius);
    return AddPath(FromClosed(shape));
}

TGraphicsPath& TGraphicsPath::AddEllipse(const TRectF& ARect)
{
    QPainterPath shape;
    shape.addEllipse(ToQt(ARect));
    return AddPath(FromClosed(shape));
}

TGraphicsPath& TGraphicsPath::AddPath(const TGraphicsPath& AOther)
{
    FSteps.insert(FSteps.end(), AOther.FSteps.begin(), AOther.FSteps.end());
    return *this;
}

TGraphicsPath TGraphicsPath::Transformed(const TMatrix& AMatrix) const
{
    auto path = *this;
    // Moves and lines have their unused control points mapped too, which does not matter because
    // ToQt reads only their End.
    for (auto& step : path.FSteps)
        step = {step.Verb, AMatrix.Map(step.End), AMatrix.Map(step.Control1), AMatrix.Map(step.Control2)};
    return path;
}

TGraphicsPath TGraphicsPath::United(const TGraphicsPath& AOther) const
{
    return FromClosed(ToQt(*this).united(ToQt(AOther)));
}

// Encloses the curves themselves, not their control points, which may lie further out.
TRectF TGraphicsPath::Bounds() const
{
    const auto bounds = ToQt(*this).boundingRect();
    return {bounds.left(), bounds.top(), bounds.right(), bounds.bottom()};
}

} // namespace Kelm
