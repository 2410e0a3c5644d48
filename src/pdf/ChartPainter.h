#pragma once
// The three cross-section charts drawn from the core's chart data with QPainter: lines, markers,
// arrows, bars and axes are vector paths and the labels are text, so a PDF keeps them sharp and
// searchable. The colours and series follow the window's charts.
#include <QRectF>
#include <QString>

#include "core/charts/CrossSection.h"

class QPainter;

namespace fm::pdf {

enum class CrossSectionChart { Speed, DischargePerVertical, Depth };

// Paints one chart into rect (device units); dotsPerPoint scales pens and fonts; leftTitle is the
// caption of the left axis (with its unit).
void PaintCrossSectionChart(QPainter& painter, const QRectF& rect, double dotsPerPoint, const CrossSectionCharts& data,
                            CrossSectionChart which, const QString& leftTitle);

// Tick values of an axis from lo to hi: about `count` steps of 1, 2 or 5 times a power of ten,
// or the given increment when it is positive.
std::vector<double> AxisTicks(double lo, double hi, int count, double increment = 0);

} // namespace fm::pdf
