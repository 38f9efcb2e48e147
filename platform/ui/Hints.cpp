/*
 * A hint creates its one window at the first ShowHint, splits the text into title and description,
 * and lets the window place itself at the pointer. The window works out the room first, then asks
 * the hint for a size, and only then chooses below, above or beside. Painting goes back to the
 * hint, so a derived hint can change size and look without touching the placing.
 */
#include "platform/ui/Hints.h"

#include "platform/ui/Application.h"
#include "platform/ui/qt/Graphics.h"
#include "platform/ui/qt/Peer.h"

#include <algorithm>

namespace Kelm {
namespace {

constexpr int PointerHeight = 20;
// Between the pointer and a hint beside it.
constexpr int SideGap = 16;
constexpr int HintPadding = 6;
constexpr int HintTextWidth = 400;

} // namespace

TCustomHintWindow::TCustomHintWindow(TCustomHint& AHint) : TCustomControl(&AHint), FHint(AHint)
{
    auto& widget = WidgetOf(*this);
    widget.setWindowFlags(Qt::ToolTip | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    widget.setAttribute(Qt::WA_ShowWithoutActivating);
    Peer().IsWindow = true;
    Hide();
}

void TCustomHintWindow::PopupAt(TPoint AScreenPoint)
{
    // The pointer counts as a rectangle without width, 20 high: at (500, 300) a hint below starts
    // at 320 and one above ends at 300.
    Place(TRect::At(AScreenPoint, {0, PointerHeight}), FHint.Style == bhsBalloon);
}

void TCustomHintWindow::PopupAt(const TRect& AScreenRect)
{
    Place(AScreenRect, FHint.Style == bhsBalloon);
}

void TCustomHintWindow::Place(const TRect& AAround, bool ACentered)
{
    const auto area = Screen::WorkArea(AAround.CenterPoint());
    const int below = area.Bottom - AAround.Bottom;
    const int above = AAround.Top - area.Top;
    // Must be set before SetHintSize, so that a hint can read Room() while it works out its size.
    FRoom = {area.Width(), std::max({below, above, 0})};
    FHint.SetHintSize(*this);
    if (!ACentered && Height() > FRoom.Height && PlaceBeside(AAround, area))
        return;
    const int width = std::min(Width(), FRoom.Width);
    const int height = std::min(Height(), FRoom.Height);
    // Below is preferred. With 160 free below and 900 above, a hint 100 high stays below, while
    // one 200 high goes above.
    FPopAbove = height > below && above > below;
    const int left = ACentered ? AAround.CenterPoint().X - width / 2 : AAround.Left;
    const int top = FPopAbove ? AAround.Top - height : AAround.Bottom;
    SetBounds(std::max(area.Left, std::min(left, area.Right - width)), std::max(area.Top, top), width, height);
    Show();
    // A window that is already shown may keep its size and get new text, so it is told to repaint.
    Invalidate();
}

bool TCustomHintWindow::PlaceBeside(const TRect& AAround, const TRect& AArea)
{
    // What is too tall for the room above or below may have the whole height on the wider side of the pointer.
    const int leftRoom = AAround.Left - SideGap - AArea.Left;
    const int rightRoom = AArea.Right - AAround.Right - SideGap;
    const auto overUnder = FRoom;
    FRoom = {std::max({leftRoom, rightRoom, 0}), AArea.Height()};
    FHint.SetHintSize(*this);
    // On failure both the room and the size go back to what Place had, since Place carries on with
    // them.
    if (Height() > FRoom.Height || Width() > FRoom.Width) {
        FRoom = overUnder;
        FHint.SetHintSize(*this);
        return false;
    }
    FPopAbove = false;
    const int left = rightRoom >= leftRoom ? AAround.Right + SideGap : AAround.Left - SideGap - Width();
    // The height check above keeps the upper limit from falling below the lower one, which
    // std::clamp requires.
    const int top = std::clamp(AAround.CenterPoint().Y - Height() / 2, AArea.Top, AArea.Bottom - Height());
    SetBounds(left, top, Width(), Height());
    Show();
    Invalidate();
    return true;
}

void TCustomHintWindow::SetShape(const TGraphicsPath& AShape)
{
    const QRegion region(ToQt(AShape).toFillPolygon().toPolygon(), Qt::WindingFill);
    if (auto& widget = WidgetOf(*this); widget.mask() != region)
        widget.setMask(region);
}

void TCustomHintWindow::SetAlpha(int AAlpha)
{
    FAlpha = AAlpha;
    WidgetOf(*this).setWindowOpacity(AAlpha / 255.0);
}

void TCustomHintWindow::Paint(TCanvas& ACanvas)
{
    FHint.PaintHint(*this, ACanvas);
}

TCustomHint::TCustomHint(TComponent* AOwner) : TComponent(AOwner) {}

TCustomHint::~TCustomHint()
{
    // The window holds a reference to this hint, so it has to go while the hint's members still
    // exist.
    DestroyComponents();
}

void TCustomHint::ShowHint(const std::string& AText)
{
    if (!FWindow)
        FWindow = new TCustomHintWindow(*this);
    const auto bar = AText.find('|');
    // Without a bar the whole text becomes the title. Only the first bar splits, so "|a|b" gives
    // an empty title and the description "a|b".
    FWindow->Title = AText.substr(0, bar);
    FWindow->Description = bar == AText.npos ? std::string() : AText.substr(bar + 1);
    FWindow->PopupAt(Screen::CursorPos());
}

void TCustomHint::HideHint()
{
    if (FWindow)
        FWindow->Hide();
}

std::string TCustomHint::HintOfPlainText(const std::string& AText) const
{
    return "|" + AText;
}

std::string TCustomHint::HintText(const TCustomHintWindow& AWindow) const
{
    if (AWindow.Title.empty() || AWindow.Description.empty())
        return AWindow.Title + AWindow.Description;
    return AWindow.Title + "\r\n\r\n" + AWindow.Description;
}

void TCustomHint::SetHintSize(TCustomHintWindow& AWindow)
{
    const auto text = TCanvas().MeasureText(HintText(AWindow), HintTextWidth);
    // PaintHint insets by the same padding; changing one alone would make the text wrap
    // differently from how it was measured.
    AWindow.SetBounds(0, 0, text.Width + 2 * HintPadding, text.Height + 2 * HintPadding);
}

void TCustomHint::PaintHint(TCustomHintWindow& AWindow, TCanvas& ACanvas)
{
    ACanvas.Brush.Color = clInfoBk;
    ACanvas.Pen.Color = clWindowFrame;
    ACanvas.Font.Color = clInfoText;
    ACanvas.Rectangle(AWindow.ClientRect());
    ACanvas.TextRect(AWindow.ClientRect().Inflated(-HintPadding, -HintPadding), HintText(AWindow), {.WordWrap = true});
}

} // namespace Kelm
