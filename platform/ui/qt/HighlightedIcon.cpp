#include "platform/ui/qt/HighlightedIcon.h"

#include "platform/ui/PictureContrast.h"
#include "platform/ui/qt/Bridge.h"

#include <QPixmap>

namespace Kelm {

QIcon HighlightedIconOf(const TBitmap& APicture)
{
    if (APicture.Empty())
        return {};
    QIcon icon(QPixmap::fromImage(ToQt(APicture)));
    TBitmap highlighted(APicture.Width(), APicture.Height());
    DrawStandingOut(highlighted.Canvas(), {0, 0}, APicture, ColorToRGB(clHighlight));
    // Menus draw a highlighted entry's icon in the active mode, item views a selected row's in the selected one.
    for (const auto mode : {QIcon::Active, QIcon::Selected})
        icon.addPixmap(QPixmap::fromImage(ToQt(highlighted)), mode);
    return icon;
}

} // namespace Kelm
