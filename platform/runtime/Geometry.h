// Points, sizes and rectangles: in pixels, and those of doubles also in a page's units. Plain values; any thread.
#pragma once

#include <algorithm>

namespace Kelm {

struct TPoint
{
    int X = 0;
    int Y = 0;

    bool operator==(const TPoint&) const = default;
    TPoint operator+(TPoint AOther) const { return {X + AOther.X, Y + AOther.Y}; }
    TPoint operator-(TPoint AOther) const { return {X - AOther.X, Y - AOther.Y}; }
};

struct TSize
{
    int Width = 0;
    int Height = 0;

    bool operator==(const TSize&) const = default;
};

/// Right and Bottom lie just outside the rectangle.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    static TRect At(TPoint AOrigin, TSize ASize)
    {
        return {AOrigin.X, AOrigin.Y, AOrigin.X + ASize.Width, AOrigin.Y + ASize.Height};
    }

    bool operator==(const TRect&) const = default;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    TSize Size() const { return {Width(), Height()}; }
    TPoint TopLeft() const { return {Left, Top}; }
    TPoint BottomRight() const { return {Right, Bottom}; }
    // The integer division drops the fraction, so edges 0 and 5 give 2.
    TPoint CenterPoint() const { return {Left + Width() / 2, Top + Height() / 2}; }
    // Edges in reverse order count as empty too, not just equal ones.
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // With Left 0 and Right 10, X may be 0 to 9, so rectangles that share an edge have no point in
    // common.
    bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
    // Compares edges only, so an empty rectangle that lies within these edges counts as contained.
    bool Contains(const TRect& R) const
    {
        return R.Left >= Left && R.Right <= Right && R.Top >= Top && R.Bottom <= Bottom;
    }
    // Rectangles that just touch do not intersect: 0 to 10 and 10 to 20 fail at 10 < 10.
    bool Intersects(const TRect& R) const
    {
        return !IsEmpty() && !R.IsEmpty() && R.Left < Right && Left < R.Right && R.Top < Bottom && Top < R.Bottom;
    }
    TRect Moved(int ADx, int ADy) const { return {Left + ADx, Top + ADy, Right + ADx, Bottom + ADy}; }
    // Moves both opposite sides, so a width of 10 inflated by 3 becomes 16; negative amounts
    // shrink.
    TRect Inflated(int ADx, int ADy) const { return {Left - ADx, Top - ADy, Right + ADx, Bottom + ADy}; }
    /// Shrunk to the area's size where it is larger, then moved into it.
    TRect FittedInto(const TRect& AArea) const
    {
        // The size is cut first because std::clamp needs a lower bound no greater than the upper
        // one. Edges 90 to 120 in an area from 0 to 100 keep their width of 30 and land at 70 to
        // 100.
        const TSize size{std::min(Width(), AArea.Width()), std::min(Height(), AArea.Height())};
        const int left = std::clamp(Left, AArea.Left, AArea.Right - size.Width);
        const int top = std::clamp(Top, AArea.Top, AArea.Bottom - size.Height);
        return {left, top, left + size.Width, top + size.Height};
    }
};

struct TPointF
{
    double X = 0;
    double Y = 0;
};

struct TRectF
{
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;

    static TRectF Of(const TRect& R) { return {double(R.Left), double(R.Top), double(R.Right), double(R.Bottom)}; }
    double Width() const { return Right - Left; }
    double Height() const { return Bottom - Top; }
};

} // namespace Kelm
