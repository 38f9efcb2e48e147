// How an add-on tells the IDE which frame to make for a window, a view or an options page.
#pragma once

namespace Kelm {

class TComponent;
class TFrame;

/// Makes a frame that AOwner owns.
using TFrameClass = TFrame* (*)(TComponent* AOwner);

/// `TFrameClass GetFrameClass() override { return FrameClassOf<TfrmSettings>; }`
template <typename T>
TFrame* FrameClassOf(TComponent* AOwner)
{
    return new T(AOwner);
}

} // namespace Kelm
