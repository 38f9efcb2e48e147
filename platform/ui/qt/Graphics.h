// The Qt side of bitmaps and paths. Private to platform/ui.
#pragma once

#include "platform/ui/Canvas.h"
#include "platform/ui/qt/Bridge.h"

#include <QPainter>
#include <QPainterPath>

namespace Kelm {

struct TBitmap::TImpl
{
    QImage Image;
    std::optional<QPainter> Painter;
    std::optional<TCanvas> Canvas;

    void Assign(const QImage& AImage);
};

QPainterPath ToQt(const TGraphicsPath& APath);
Qt::Alignment ToQt(TAlignment AAlignment, TTextLayout ALayout);

} // namespace Kelm
