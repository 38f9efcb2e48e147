// The colour of a control whose class library gives it one of its own. Main thread only.
#pragma once

#include "platform/ui/Control.h"

namespace Kelm::Published {

/// A panel's clBtnFace or an edit's clWindow: what the tools read and the default that stored forms leave out, while
/// the theme draws the control until somebody sets a colour.
template <TColor AClassColor>
TColor OwnColor(const TControl& AControl)
{
    return AControl.Color() == clDefault ? AClassColor : AControl.Color();
}

} // namespace Kelm::Published
