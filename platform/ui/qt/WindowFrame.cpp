/*
 * Turns a form's border style into Qt window flags and fixes or frees the size of its window. A
 * pinned window has equal minimum and maximum sizes, which hold back a resize from code too.
 * TWindowResize therefore lifts these limits while it lives and, at its end, sets them again at
 * the size the window then has.
 */
#include "platform/ui/qt/WindowFrame.h"

namespace Kelm {
namespace {

void Unpin(QWidget& AWindow)
{
    AWindow.setMinimumSize(0, 0);
    AWindow.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

} // namespace

Qt::WindowFlags FrameFlags(TFormBorderStyle AStyle, bool AModal)
{
    if (AStyle == bsNone)
        return (AModal ? Qt::Dialog : Qt::Window) | Qt::FramelessWindowHint;
    if (AStyle == bsToolWindow || AStyle == bsSizeToolWin)
        return AModal ? Qt::WindowFlags(Qt::Dialog) : Qt::WindowFlags(Qt::Tool);
    // A modal form of any remaining style goes on to the dialog flags below.
    if (!AModal && AStyle != bsDialog)
        return Qt::Window;
    // Without the customising hint Qt sets no frame hints, and the window manager gives a dialog every button.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowMaximizeButtonHint, UserSizeable(AStyle));
    return flags;
}

bool UserSizeable(TFormBorderStyle AStyle)
{
    return AStyle != bsDialog;
}

void PinWindowSize(TControlPeer& APeer, bool APinned)
{
    // Without a widget nothing is recorded either, so PinnedSize keeps its old value.
    if (!APeer.Widget || APeer.PinnedSize == APinned)
        return;
    APeer.PinnedSize = APinned;
    if (APinned)
        APeer.Widget->setFixedSize(APeer.Widget->size());
    else
        Unpin(*APeer.Widget);
}

TWindowResize::TWindowResize(TControlPeer& APeer) : FPeer(APeer)
{
    if (FPeer.PinnedSize && FPeer.Widget)
        Unpin(*FPeer.Widget);
}

TWindowResize::~TWindowResize()
{
    if (FPeer.PinnedSize && FPeer.Widget)
        FPeer.Widget->setFixedSize(FPeer.Widget->size());
}

} // namespace Kelm
