// The suite's entries on the IDE's splash screen and in its about box. Main thread only.
#pragma once

#include "platform/ui/Bitmap.h"

namespace Kelm {

void RegisterSplash();
/// Registering twice adds one entry.
void RegisterAboutBox();
void UnregisterAboutBox();

/// The 24 x 24 form of a logo, with clFuchsia, the IDE's key colour, wherever it is less than half opaque. Empty for
/// a smaller one.
TBitmap MakeSmallLogo(const TBitmap& ALogo);

} // namespace Kelm
