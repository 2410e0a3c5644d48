#pragma once
// What Qt Charts does not draw by itself, as items on a chart's plot area: arrows with value
// labels, bars at x positions with one colour per bar, and marker images (triangles with a rim,
// diagonal crosses). Items map their values through an anchor series attached to the axes they
// belong to, and follow every change of the plot area or of those axes (zoom, pan, new ranges).
#include <QColor>
#include <QGraphicsObject>
#include <QImage>
#include <QPointer>
#include <QString>
#include <vector>

#include "core/charts/ChartData.h"

class QAbstractSeries;
class QChart;
class QValueAxis;
class QXYSeries;

namespace fm::app::charts {

QColor ToQColor(ChartColour colour, QColor fallback = Qt::black);

// Base: an item over the plot area of a chart, mapped through `anchor`.
class PlotItem : public QGraphicsObject {
public:
    PlotItem(QChart* chart, QAbstractSeries* anchor);
    QRectF boundingRect() const override;

protected:
    QPointF Map(double x, double y) const;
    QChart* chart_;
    QAbstractSeries* anchor_;
};

// Arrows from (x0, y0) to (x1, y1) with their labels beside the head.
class ArrowItem : public PlotItem {
public:
    ArrowItem(QChart* chart, QAbstractSeries* anchor, QColor colour);
    void SetArrows(std::vector<ChartArrow> arrows);
    const std::vector<ChartArrow>& arrows() const { return arrows_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    std::vector<ChartArrow> arrows_;
    QColor colour_;
};

// Bars centred on their x values, from 0 to y, each in its point's colour. The bar width is half
// the smallest distance between neighbouring bars. BarAt finds the bar under a click.
class BarItem : public PlotItem {
public:
    BarItem(QChart* chart, QAbstractSeries* anchor);
    void SetBars(const ChartSeries& bars);
    const ChartSeries& bars() const { return bars_; }
    // The bar under a point of the chart's coordinates, or -1.
    int BarAt(const QPointF& chartPos) const;
    QRectF BarRect(int index) const; // in the chart's coordinates
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    ChartSeries bars_;
    double halfWidth() const;
};

// Marker images for scatter and line series.
QImage TriangleMarker(QColor fill, QColor rim, int size);
QImage CrossMarker(QColor colour, int size);
QImage DotMarker(QColor colour, int size);

} // namespace fm::app::charts
