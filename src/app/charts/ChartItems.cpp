/*
 * Draws overlays on a Qt chart. PlotItem ties a graphics item to a series, maps data points
 * through that series' axes and repaints when the plot area or a value axis range changes.
 * ArrowItem paints labelled arrows and BarItem paints bars and finds the bar under a point, both
 * on that base. The marker functions draw small triangle, cross and dot images.
 */
#include "app/charts/ChartItems.h"
#include "app/Pictures.h"

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QChart>
#include <QPainter>
#include <QPainterPath>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace fm::app::charts {

// Colours are packed as 0xRRGGBB, e.g. 0x3366CC gives red 0x33, green 0x66 and blue 0xCC; the
// Default value returns the fallback instead.
QColor ToQColor(ChartColour colour, QColor fallback) {
    if (colour == chart_colour::Default) return fallback;
    return QColor(static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>(colour & 0xFF));
}

PlotItem::PlotItem(QChart* chart, QAbstractSeries* anchor) : QGraphicsObject(chart), chart_(chart), anchor_(anchor) {
    setZValue(50);
    // prepareGeometryChange is needed because boundingRect follows the plot area; without it the
    // scene would keep a stale rectangle.
    auto follow = [this] {
        prepareGeometryChange();
        update();
    };
    QObject::connect(chart, &QChart::plotAreaChanged, this, follow);
    // Only value axes attached at construction are watched; other axis types do not trigger a
    // repaint.
    for (QAbstractAxis* axis : anchor->attachedAxes())
        if (auto* v = qobject_cast<QValueAxis*>(axis)) QObject::connect(v, &QValueAxis::rangeChanged, this, follow);
}

// Labels may reach 60 px beyond the plot area.
QRectF PlotItem::boundingRect() const { return chart_->plotArea().adjusted(-60, -20, 60, 20); }

QPointF PlotItem::Map(double x, double y) const { return chart_->mapToPosition(QPointF(x, y), anchor_); }

ArrowItem::ArrowItem(QChart* chart, QAbstractSeries* anchor, QColor colour)
    : PlotItem(chart, anchor), colour_(colour) {
    setAcceptedMouseButtons(Qt::NoButton);
}

void ArrowItem::SetArrows(std::vector<ChartArrow> arrows) {
    arrows_ = std::move(arrows);
    update();
}

void ArrowItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QFont font = painter->font();
    // Labels use a font one point below the painter's, but never under 7 points.
    font.setPointSizeF(std::max(7.0, font.pointSizeF() - 1));
    painter->setFont(font);
    const QFontMetricsF fm(font);
    for (const ChartArrow& a : arrows_) {
        const QColor c = ToQColor(a.colour, colour_);
        const QPointF from = Map(a.x0, a.y0), to = Map(a.x1, a.y1);
        // Shafts stay inside the plot area (zoom); labels may reach into the chart's margin.
        painter->setClipRect(chart_->plotArea());
        painter->setPen(QPen(c, 2));
        painter->drawLine(from, to);
        const QPointF d = to - from;
        const double length = std::hypot(d.x(), d.y());
        // A shaft shorter than 1 px gets no head, which also keeps the division by length away
        // from zero.
        if (length >= 1) {
            // Head: a filled triangle of 9 px along the shaft.
            const QPointF u = d / length, n(-u.y(), u.x());
            // The head is 9 px long, or the shaft's length if shorter, and spreads 0.45 of that to
            // each side, e.g. 4.05 px for a full head.
            const double head = std::min(9.0, length);
            QPainterPath path;
            path.moveTo(to);
            path.lineTo(to - u * head + n * head * 0.45);
            path.lineTo(to - u * head - n * head * 0.45);
            path.closeSubpath();
            painter->fillPath(path, c);
        }
        painter->setClipping(false);
        // The label shows only when the tip lies in the plot area grown by 1 px, so arrows zoomed
        // out of view lose their labels.
        if (!a.label.empty() && chart_->plotArea().adjusted(-1, -1, 1, 1).contains(to)) {
            painter->setPen(Qt::black);
            const QString text = QString::fromLatin1(a.label.c_str());
            // The label sits beyond the head, on the side the arrow points to.
            const double w = fm.horizontalAdvance(text);
            // A leftward arrow ends its label 2 px before the tip, e.g. a 30 px label at tip x 200
            // starts at 168.
            const double x = d.x() >= 0 ? to.x() + 2 : to.x() - w - 2;
            // Half the ascent moves the baseline down so the text sits roughly centred on the tip.
            painter->drawText(QPointF(x, to.y() + fm.ascent() / 2 - 1), text);
        }
    }
    painter->restore();
}

BarItem::BarItem(QChart* chart, QAbstractSeries* anchor) : PlotItem(chart, anchor) {
    setAcceptedMouseButtons(Qt::NoButton);
}

void BarItem::SetBars(const ChartSeries& bars) {
    bars_ = bars;
    update();
}

// Half width is a quarter of the smallest mapped spacing above 0.5 px, capped at 40 px; e.g. bars
// at 100, 130 and 190 px give gap 30 and half width 7.5 px, never under 1.5.
double BarItem::halfWidth() const {
    std::vector<double> xs;
    for (const auto& p : bars_.points) xs.push_back(Map(p.x, 0).x());
    std::sort(xs.begin(), xs.end());
    double gap = 40;
    for (size_t i = 1; i < xs.size(); ++i)
        if (xs[i] - xs[i - 1] > 0.5) gap = std::min(gap, xs[i] - xs[i - 1]);
    // A single bar has no spacing, so a tenth of the plot width also bounds it.
    if (xs.size() == 1) gap = std::min(gap, chart_->plotArea().width() / 10);
    return std::max(1.5, gap * 0.25); // half of a bar that is 50 % of the spacing
}

QRectF BarItem::BarRect(int index) const {
    const ChartPoint& p = bars_.points.at(static_cast<size_t>(index));
    const double hw = halfWidth();
    const QPointF base = Map(p.x, 0), top = Map(p.x, p.y);
    // min and max keep the height positive when a negative value puts the top below the baseline.
    return QRectF(QPointF(base.x() - hw, std::min(base.y(), top.y())),
                  QPointF(base.x() + hw, std::max(base.y(), top.y())));
}

int BarItem::BarAt(const QPointF& chartPos) const {
    for (size_t i = 0; i < bars_.points.size(); ++i) {
        QRectF r = BarRect(static_cast<int>(i));
        // A bar of a small share is still easy to hit.
        if (r.height() < 4) r.setTop(r.bottom() - 4);
        if (r.contains(chartPos)) return static_cast<int>(i);
    }
    // -1 when no bar is hit; with overlapping bars the lowest index wins.
    return -1;
}

void BarItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setClipRect(chart_->plotArea());
    for (size_t i = 0; i < bars_.points.size(); ++i) {
        // Bars without their own colour are green, outlined in a darker shade.
        const QColor c = ToQColor(bars_.points[i].colour, Qt::green);
        painter->setPen(QPen(c.darker(160), 1));
        painter->setBrush(c);
        painter->drawRect(BarRect(static_cast<int>(i)));
    }
    painter->restore();
}

QImage TriangleMarker(QColor fill, QColor rim, int size) {
    return DrawnPicture<QImage>(size, size, [&](QPainter& p) {
        QPainterPath path;
        // The corners are inset 1 px so the 1.5 px rim stays inside the image.
        path.moveTo(size / 2.0, 1);
        path.lineTo(size - 1, size - 1);
        path.lineTo(1, size - 1);
        path.closeSubpath();
        p.fillPath(path, fill);
        p.setPen(QPen(rim, 1.5));
        p.drawPath(path);
    });
}

QImage CrossMarker(QColor colour, int size) {
    return DrawnPicture<QImage>(size, size, [&](QPainter& p) {
        p.setPen(QPen(colour, 1.6));
        p.drawLine(QPointF(1, 1), QPointF(size - 1, size - 1));
        p.drawLine(QPointF(1, size - 1), QPointF(size - 1, 1));
    });
}

QImage DotMarker(QColor colour, int size) {
    return DrawnPicture<QImage>(size, size, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // The half-pixel inset keeps the antialiased edge of the dot inside the image.
        p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    });
}

} // namespace fm::app::charts
