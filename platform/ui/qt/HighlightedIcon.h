// The icon of a row in a list, a menu or a drop-down list, drawn for the highlighted row too. Private to platform/ui;
// main thread only.
#pragma once

#include "platform/ui/Bitmap.h"

#include <QIcon>

namespace Kelm {

/// The picture as the row shows it, and on the selection's ground of a highlighted row, where an icon made to stand out
/// from the window's ground may fade into it, on a rim as a list's rows draw it. No icon for an empty picture.
QIcon HighlightedIconOf(const TBitmap& APicture);

} // namespace Kelm
