// What the window manager is told of a form's frame: its buttons and whether the user may size it. Main thread only.
#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/qt/Peer.h"

namespace Kelm {

/// A dialog's frame has no minimise button, nor a maximise button unless the user may size it; other windows leave
/// their buttons to the window manager.
Qt::WindowFlags FrameFlags(TFormBorderStyle AStyle, bool AModal);

/// Whether the user may change the size of a window of this border style.
bool UserSizeable(TFormBorderStyle AStyle);

/// Pins the window at its present size, which the window manager then offers neither to resize nor to maximise, or
/// lets the user size it again.
void PinWindowSize(TControlPeer& APeer, bool APinned);

/// While it lives, code may give a pinned window another size, at which it stays pinned.
class TWindowResize
{
public:
    explicit TWindowResize(TControlPeer& APeer);
    ~TWindowResize();
    TWindowResize(const TWindowResize&) = delete;
    TWindowResize& operator=(const TWindowResize&) = delete;

private:
    TControlPeer& FPeer;
};

} // namespace Kelm
