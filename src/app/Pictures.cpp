/*
 * Paints the program's pictures with QPainter at run time instead of loading them. The icon design
 * is drawn on a 64-unit grid scaled to each requested size, and AppIcon collects six sizes in one
 * QIcon. InstrumentPicture paints a shared water background on a white 96-pixel square, then the
 * sketch that the enum value selects.
 */
#include "app/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace fm::app {

namespace {

// A river cross-section: blue water in a brown bed, three red verticals.
QPixmap IconPixmap(int size) {
    return DrawnPicture<QPixmap>(size, size, [&](QPainter& p) {
        // All coordinates below are on a 64 by 64 grid; at size 16 the scale is 0.25, so the
        // 62-unit rounded square becomes 15.5 pixels.
        p.scale(size / 64.0, size / 64.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf4, 0xf7, 0xfb));
        p.drawRoundedRect(QRectF(1, 1, 62, 62), 10, 10);
        // The water outline is a straight surface at y 20 and two cubic curves that meet at the
        // bottom point (32, 54).
        QPainterPath water;
        water.moveTo(6, 20);
        water.lineTo(58, 20);
        water.cubicTo(54, 44, 40, 54, 32, 54);
        water.cubicTo(24, 54, 10, 44, 6, 20);
        // The gradient runs vertically over the water's height, from the surface at 20 to the
        // bottom at 54.
        QLinearGradient g(0, 20, 0, 54);
        g.setColorAt(0, QColor(0x4f, 0xa3, 0xe0));
        g.setColorAt(1, QColor(0x1b, 0x4f, 0x9c));
        p.setBrush(g);
        p.drawPath(water);
        // The same path is stroked again with no fill, which draws the bed line on top of the
        // gradient's edge.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x7a, 0x4e, 0x22), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(water);
        // The middle line reaches 52, while the two outer lines stop at 44.
        p.setPen(QPen(QColor(0xd9, 0x2b, 0x2b), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18, 20), QPointF(18, 44));
        p.drawLine(QPointF(32, 20), QPointF(32, 52));
        p.drawLine(QPointF(46, 20), QPointF(46, 44));
    });
}

// The background shared by every instrument picture: water from y 30 down, a surface line at 30,
// and a bed band over the bottom 10 pixels (86 to 96).
void Water(QPainter& p) {
    p.fillRect(QRectF(0, 30, 96, 66), QColor(0x9c, 0xc9, 0xf0));
    p.setPen(QPen(QColor(0x2b, 0x6c, 0xb5), 2));
    p.drawLine(QPointF(0, 30), QPointF(96, 30));
    p.fillRect(QRectF(0, 86, 96, 10), QColor(0x9a, 0x73, 0x4a));
}

} // namespace

QIcon AppIcon() {
    QIcon icon;
    // Each size gets its own rendering of the design rather than a scaled copy of one bitmap.
    for (int s : {16, 24, 32, 48, 64, 128}) icon.addPixmap(IconPixmap(s));
    return icon;
}

QPixmap InstrumentPicture(Instrument instrument) {
    QPixmap pm(96, 96);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    Water(p);
    p.setPen(QPen(Qt::black, 1.5));
    switch (instrument) {
    case Instrument::Tarvo: {
        // A profiler at the surface looking down with three beams.
        p.setBrush(QColor(0xe0, 0x8a, 0x1e));
        p.drawRect(QRectF(38, 22, 20, 14));
        p.setPen(QPen(QColor(0xd9, 0x2b, 0x2b), 1.5, Qt::DashLine));
        p.drawLine(QPointF(44, 36), QPointF(26, 84));
        p.drawLine(QPointF(48, 36), QPointF(48, 84));
        p.drawLine(QPointF(52, 36), QPointF(70, 84));
        break;
    }
    case Instrument::Zox: {
        // A point meter on a wading rod.
        p.setPen(QPen(QColor(0x55, 0x55, 0x55), 3));
        p.drawLine(QPointF(48, 8), QPointF(48, 86));
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(0x2e, 0x8b, 0x57));
        p.drawRoundedRect(QRectF(34, 58, 30, 10), 4, 4);
        p.setPen(QPen(QColor(0x1b, 0x4f, 0x9c), 2));
        // Three flow arrows at the left, each a horizontal stroke with a short slanted head ending
        // 3 pixels higher.
        for (int y : {44, 52, 76}) {
            p.drawLine(QPointF(10, y), QPointF(24, y));
            p.drawLine(QPointF(24, y), QPointF(20, y - 3));
        }
        break;
    }
    case Instrument::Torvel: {
        // A hand-held unit showing a table.
        p.setBrush(QColor(0x44, 0x44, 0x55));
        p.drawRoundedRect(QRectF(26, 6, 44, 62), 6, 6);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(31, 12, 34, 40));
        p.setPen(QPen(QColor(0x88, 0x88, 0x88), 1));
        // Horizontal rules every 6 pixels from 18 to 48 and one column divider at x 45, all inside
        // the white screen rectangle that spans 12 to 52.
        for (int y = 18; y < 52; y += 6) p.drawLine(QPointF(31, y), QPointF(65, y));
        p.drawLine(QPointF(45, 12), QPointF(45, 52));
        break;
    }
    }
    return pm;
}

} // namespace fm::app
