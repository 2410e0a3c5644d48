#pragma once
// The program's own pictures, drawn rather than shipped: the window icon (the same design as
// data/flowmere.svg) and the three instruments of the file-selection dialog.
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <type_traits>

#include "core/workspace/PageLayout.h"

namespace fm::app {

QIcon AppIcon();

// A transparent picture (QPixmap or QImage) of width x height pixels, drawn by `draw(QPainter&)`;
// the painter is antialiased unless `antialiased` is false.
template <typename Picture, typename Draw>
Picture DrawnPicture(int width, int height, Draw draw, bool antialiased = true) {
    Picture picture = [&] {
        if constexpr (std::is_same_v<Picture, QImage>)
            return QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        else
            return Picture(width, height);
    }();
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    draw(p);
    p.end();
    return picture;
}

QPixmap InstrumentPicture(Instrument instrument);

} // namespace fm::app
