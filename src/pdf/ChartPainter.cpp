/*
 * Draws one of three cross-section charts onto a QPainter. PaintCrossSectionChart gathers the data
 * ranges, turns them into axis ranges through FromAxis or Automatic, and cuts the plot area out of
 * rect to leave room for labels. It then builds a Plot that maps data to device coordinates, draws
 * the grid and tick labels from AxisTicks and TickText, and draws the chart's series clipped to
 * the area. Every chart ranges its x axis over the same five series. The painter's state is saved
 * on entry and restored on exit.
 */
#include "pdf/ChartPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "pdf/ReportPainter.h"
#include "support/Format.h"

namespace fm::pdf {

namespace {

// ChartColour packs red, green and blue as 0xRRGGBB, so 0x00A000 gives 0,160,0; the Default value
// picks the caller's fallback instead.
QColor ColourOf(ChartColour c, QColor fallback) {
    if (c == chart_colour::Default) return fallback;
    return QColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF));
}

// Starts inverted (lo = +inf, hi = -inf), so it reads as empty until a finite value is taken. NaN
// and infinities are skipped, and a NaN bound also counts as empty.
struct Range {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void take(double v) {
        if (!std::isfinite(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    void take(const ChartSeries& s, bool x) {
        for (const auto& p : s.points) take(x ? p.x : p.y);
    }
    bool empty() const { return !(lo <= hi); }
};

// The window's rule for an automatic axis: the data with 5 % room, and 0 kept as the edge when
// all data lie on one side of it.
Range Automatic(Range r) {
    // With no finite data the result is a unit range, so mapping still has a span.
    if (r.empty()) return Range{0, 1};
    double margin = (r.hi - r.lo) * 0.05;
    // A single value has no span, so the margin becomes a tenth of its size, at least 0.5.
    if (!(margin > 0)) margin = std::max(0.5, std::fabs(r.lo) * 0.1);
    // Data 2..12 gives a margin of 0.5 and a range of 0..12.5; -3..-1 gives -3.1..0; -2..8 gives
    // -2.5..8.5.
    return Range{r.lo >= 0 ? std::min(r.lo, 0.0) : r.lo - margin, r.hi <= 0 ? std::max(r.hi, 0.0) : r.hi + margin};
}

Range FromAxis(const AxisRange& a, const Range& data) {
    if (a.automatic) return Automatic(data);
    Range r{a.minimum, a.maximum};
    // Equal manual limits would give zero span, so both widen by a tenth of the minimum, at least
    // 0.5 (20..20 becomes 18..22).
    if (!(r.hi > r.lo)) {
        const double pad = std::max(0.5, std::fabs(r.lo) * 0.1);
        r.lo -= pad;
        r.hi += pad;
    }
    return r;
}

QString TickText(double v, double step) {
    // As many decimals as the step needs (1.9 -> one, 0.25 -> two, 5 -> none).
    int decimals = 0;
    while (decimals < 6) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled)) break;
        ++decimals;
    }
    // Adding steps can leave a tiny nonzero value where zero is meant; snapping it stops "-0.00"
    // from being printed.
    if (std::fabs(v) < step * 1e-6) v = 0;
    return QString::fromStdString(strf("%.*f", decimals, v));
}

class Plot {
public:
    Plot(QPainter& p, const QRectF& area, Range x, Range y) : p_(p), area_(area), x_(x), y_(y) {}
    // Linear map from data to the area with y flipped: y.lo lies on the bottom edge and y.hi on
    // the top.
    QPointF Map(double x, double y) const {
        return QPointF(area_.left() + (x - x_.lo) / (x_.hi - x_.lo) * area_.width(),
                       area_.bottom() - (y - y_.lo) / (y_.hi - y_.lo) * area_.height());
    }
    QPainterPath Line(const ChartSeries& s) const {
        QPainterPath path;
        bool first = true;
        for (const auto& pt : s.points) {
            // A non-finite point ends the current stroke, and the next finite point starts a new
            // subpath, leaving a gap instead of a line through it.
            if (!std::isfinite(pt.x) || !std::isfinite(pt.y)) {
                first = true;
                continue;
            }
            if (first) path.moveTo(Map(pt.x, pt.y));
            else path.lineTo(Map(pt.x, pt.y));
            first = false;
        }
        return path;
    }
    const QRectF& area() const { return area_; }
    QPainter& painter() { return p_; }

private:
    QPainter& p_;
    QRectF area_;
    Range x_, y_;
};

void Crosses(Plot& plot, const ChartSeries& s, const QPen& pen, double size) {
    plot.painter().setPen(pen);
    for (const auto& pt : s.points) {
        const QPointF c = plot.Map(pt.x, pt.y);
        // Draws an X whose arms reach `size` device units from the centre along both axes.
        plot.painter().drawLine(c + QPointF(-size, -size), c + QPointF(size, size));
        plot.painter().drawLine(c + QPointF(-size, size), c + QPointF(size, -size));
    }
}

void Triangles(Plot& plot, const ChartSeries& s, QColor fill, QColor rim, double size, double pen) {
    for (const auto& pt : s.points) {
        const QPointF c = plot.Map(pt.x, pt.y);
        QPainterPath path;
        // Upward triangle: the apex is `size` above the centre and the base 0.8 `size` below it,
        // filled and outlined.
        path.moveTo(c + QPointF(0, -size));
        path.lineTo(c + QPointF(size, size * 0.8));
        path.lineTo(c + QPointF(-size, size * 0.8));
        path.closeSubpath();
        plot.painter().setPen(QPen(rim, pen));
        plot.painter().setBrush(fill);
        plot.painter().drawPath(path);
    }
    // Reset so that later shapes drawn with this painter are not filled.
    plot.painter().setBrush(Qt::NoBrush);
}

} // namespace

std::vector<double> AxisTicks(double lo, double hi, int count, double increment) {
    std::vector<double> ticks;
    // An empty, zero-width, reversed or non-finite range gives no ticks.
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return ticks;
    double step = increment;
    // The given increment is dropped when it is not positive or would give more than 50 ticks.
    if (!(step > 0) || (hi - lo) / step > 50) {
        const double raw = (hi - lo) / std::max(1, count);
        const double power = std::pow(10.0, std::floor(std::log10(raw)));
        const double f = raw / power;
        // Rounds the raw step up to 1, 2, 5 or 10 times its power of ten: 0..12.5 with count 5
        // gives raw 2.5, f 2.5 and a step of 5.
        step = (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * power;
    }
    // The 1e-9 slack keeps a bound that is a multiple of the step despite rounding. The example
    // above gives ticks 0, 5 and 10.
    for (double v = std::ceil(lo / step - 1e-9) * step; v <= hi + step * 1e-9; v += step) ticks.push_back(v);
    return ticks;
}

void PaintCrossSectionChart(QPainter& painter, const QRectF& rect, double pt, const CrossSectionCharts& c,
                            CrossSectionChart which, const QString& leftTitle) {
    // The code below changes pen, brush, font, clip and transform; the matching restore hands the
    // caller back its state.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = ReportFont(7.5);
    painter.setFont(font);
    // Metrics are taken against the painter's device, so widths come out in the same device units
    // as rect.
    const QFontMetricsF fm(font, painter.device());

    // Data ranges.
    Range xs, ys, right;
    // The x range covers the same five series in every chart, so the three charts line up
    // horizontally.
    for (const ChartSeries* s : {&c.speed, &c.lateralSpeed, &c.qSeg, &c.depth, &c.areas}) xs.take(*s, true);
    switch (which) {
    case CrossSectionChart::Speed:
        ys.take(c.speed, false);
        ys.take(c.lateralSpeed, false);
        for (const auto& a : c.speedVector) {
            ys.take(a.y0);
            ys.take(a.y1);
        }
        break;
    case CrossSectionChart::DischargePerVertical:
        ys.take(c.qSeg, false);
        right.take(c.qWidth, false);
        // Keeps 0 in the share axis so the bars rise from a visible base. A lone 30 % share then
        // gives 0..31.5 instead of a zero-span range.
        if (!c.qWidth.empty()) right.take(0);
        break;
    case CrossSectionChart::Depth:
        for (const ChartSeries* s : {&c.depth, &c.areas, &c.warnings, &c.warnings2}) ys.take(*s, false);
        // The ice and slush lines widen the range only when ice is active, which is also when they
        // are drawn below.
        if (c.iceActive) {
            ys.take(c.iceBottom, false);
            ys.take(c.slushBoundary, false);
        }
        break;
    }
    const Range x = FromAxis(c.bottomAxis, xs);
    // The manual depth-axis settings apply only to the depth chart and only when it has depth
    // data; every other case ranges automatically.
    const Range y = which == CrossSectionChart::Depth && !c.depth.empty() ? FromAxis(c.depthLeftAxis, ys) : Automatic(ys);
    const Range r = Automatic(right);

    // Plot area: room for the tick labels and the axis title on the left, labels below.
    const double labelW = fm.horizontalAdvance(QStringLiteral("-0000.00"));
    const double hasRight = which == CrossSectionChart::DischargePerVertical && !c.qWidth.empty();
    // The left margin fits the widest expected tick label plus the rotated title. The right margin
    // holds the percent labels only when share bars are drawn, and the bottom margin holds the x
    // labels.
    QRectF area = rect.adjusted(labelW + fm.height() * 1.6, fm.height() * 0.8, -(hasRight ? labelW : fm.height()),
                                -fm.height() * 1.8);
    Plot plot(painter, area, x, y);

    // Grid, ticks and labels.
    painter.setPen(QPen(QColor(225, 225, 225), 0.5 * pt));
    // A manual bottom axis keeps its own increment; an automatic one passes 0 so that AxisTicks
    // chooses the step.
    const auto xt = AxisTicks(x.lo, x.hi, 10, c.bottomAxis.automatic ? 0 : c.bottomAxis.increment);
    const auto yt = AxisTicks(y.lo, y.hi, 5);
    for (double v : xt) painter.drawLine(plot.Map(v, y.lo), plot.Map(v, y.hi));
    for (double v : yt) painter.drawLine(plot.Map(x.lo, v), plot.Map(x.hi, v));
    painter.setPen(QPen(Qt::black, 0.8 * pt));
    painter.drawRect(area);
    // The tick spacing decides how many decimals the labels get; with fewer than two ticks, a step
    // of 1 gives whole numbers.
    const double xStep = xt.size() > 1 ? xt[1] - xt[0] : 1, yStep = yt.size() > 1 ? yt[1] - yt[0] : 1;
    for (double v : xt) {
        const QString t = TickText(v, xStep);
        const QPointF at = plot.Map(v, y.lo);
        // Each x label is centred under its tick, one ascent plus 2 points below the frame.
        painter.drawText(QPointF(at.x() - fm.horizontalAdvance(t) / 2, area.bottom() + fm.ascent() + 2 * pt), t);
    }
    for (double v : yt) {
        const QString t = TickText(v, yStep);
        const QPointF at = plot.Map(x.lo, v);
        // Each y label is right-aligned 3 points left of the frame and roughly centred on its grid
        // line.
        painter.drawText(QPointF(area.left() - fm.horizontalAdvance(t) - 3 * pt, at.y() + fm.ascent() / 2 - pt), t);
    }
    painter.save();
    // Rotating by -90 makes the title read upward, and shifting by half its width centres it on
    // the plot's vertical middle.
    painter.translate(rect.left() + fm.ascent(), area.center().y() + fm.horizontalAdvance(leftTitle) / 2);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), leftTitle);
    painter.restore();

    // Data outside a manual axis range is cut off at the frame.
    painter.setClipRect(area);
    switch (which) {
    case CrossSectionChart::Speed: {
        const QColor green(0, 160, 0);
        for (const ChartArrow& a : c.speedVector) {
            const QColor col = ColourOf(a.colour, green);
            const QPointF from = plot.Map(a.x0, a.y0), to = plot.Map(a.x1, a.y1);
            painter.setPen(QPen(col, 1.2 * pt));
            painter.drawLine(from, to);
            const QPointF d = to - from;
            const double length = std::hypot(d.x(), d.y());
            // Arrows shorter than one point get no head. Otherwise the head is at most 5 points
            // long, with a half-width of 0.45 of its length: a 20-point arrow gets a 5-point head
            // spreading 2.25 points to each side.
            if (length >= pt) {
                const QPointF u = d / length, n(-u.y(), u.x());
                const double head = std::min(5.0 * pt, length);
                QPainterPath path;
                path.moveTo(to);
                path.lineTo(to - u * head + n * head * 0.45);
                path.lineTo(to - u * head - n * head * 0.45);
                path.closeSubpath();
                painter.fillPath(path, col);
            }
        }
        // Lateral speed is drawn first and the main speed last, so the red line and its crosses
        // sit on top.
        QPen lateral(Qt::blue, 1.0 * pt, Qt::DotLine);
        painter.setPen(lateral);
        painter.drawPath(plot.Line(c.lateralSpeed));
        painter.setBrush(Qt::blue);
        painter.setPen(Qt::NoPen);
        for (const auto& p : c.lateralSpeed.points) painter.drawEllipse(plot.Map(p.x, p.y), 1.5 * pt, 1.5 * pt);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::red, 1.2 * pt));
        painter.drawPath(plot.Line(c.speed));
        Crosses(plot, c.speed, QPen(Qt::red, 0.9 * pt), 2.5 * pt);
        break;
    }
    case CrossSectionChart::DischargePerVertical: {
        if (hasRight) {
            // Share bars on their own axis (percent), half as wide as the closest spacing.
            Plot bars(painter, area, x, r);
            std::vector<double> px;
            for (const auto& p : c.qWidth.points) px.push_back(bars.Map(p.x, 0).x());
            std::sort(px.begin(), px.end());
            double gap = area.width() / 10;
            for (size_t i = 1; i < px.size(); ++i)
                if (px[i] - px[i - 1] > 0.5 * pt) gap = std::min(gap, px[i] - px[i - 1]);
            // Each bar is half as wide as the closest spacing between distinct positions, and gaps
            // under half a point count as one position. The spacing starts at a tenth of the area,
            // and a bar is never narrower than 1.6 points: verticals 40 points apart give bars 20
            // points wide.
            const double hw = std::max(0.8 * pt, gap * 0.25);
            for (const auto& p : c.qWidth.points) {
                const QColor col = ColourOf(p.colour, Qt::green);
                const QPointF base = bars.Map(p.x, 0), top = bars.Map(p.x, p.y);
                painter.setPen(QPen(col.darker(160), 0.5 * pt));
                painter.setBrush(col);
                // min and max order the corners, so negative shares draw downward from the base.
                painter.drawRect(QRectF(QPointF(base.x() - hw, std::min(base.y(), top.y())),
                                        QPointF(base.x() + hw, std::max(base.y(), top.y()))));
            }
            painter.setBrush(Qt::NoBrush);
        }
        // The discharge line is drawn after the bars so it stays visible over them.
        painter.setPen(QPen(Qt::black, 1.2 * pt));
        painter.drawPath(plot.Line(c.qSeg));
        if (hasRight) {
            // The percent labels sit right of the frame, outside the clip region set above.
            painter.setClipping(false);
            const auto rt = AxisTicks(r.lo, r.hi, 5);
            const double rStep = rt.size() > 1 ? rt[1] - rt[0] : 1;
            Plot bars(painter, area, x, r);
            painter.setPen(QPen(Qt::black, 0.8 * pt));
            for (double v : rt) {
                const QPointF at = bars.Map(x.hi, v);
                painter.drawText(QPointF(area.right() + 3 * pt, at.y() + fm.ascent() / 2 - pt), TickText(v, rStep) + "%");
            }
        }
        break;
    }
    case CrossSectionChart::Depth: {
        // The bed: the depth line with the ground below it shaded.
        if (!c.depth.empty()) {
            // The ground polygon follows the depth line, then closes along the bottom edge (y.lo)
            // between the first and last depth points.
            QPainterPath ground = plot.Line(c.depth);
            const auto& pts = c.depth.points;
            ground.lineTo(plot.Map(pts.back().x, y.lo));
            ground.lineTo(plot.Map(pts.front().x, y.lo));
            ground.closeSubpath();
            painter.fillPath(ground, QColor(215, 205, 185));
        }
        // Layer order: ground, areas, ice and slush, then the depth line and its crosses, with the
        // warning triangles last so nothing covers them.
        painter.setPen(QPen(QColor(0, 128, 128), 0.9 * pt));
        painter.drawPath(plot.Line(c.areas));
        if (c.iceActive) {
            painter.setPen(QPen(Qt::blue, 1.5 * pt));
            painter.drawPath(plot.Line(c.iceBottom));
            painter.setPen(QPen(QColor(0x66, 0xcc, 0xee), 1.2 * pt, Qt::DashDotLine));
            painter.drawPath(plot.Line(c.slushBoundary));
        }
        painter.setPen(QPen(Qt::red, 1.2 * pt));
        painter.drawPath(plot.Line(c.depth));
        Crosses(plot, c.depth, QPen(Qt::red, 0.9 * pt), 2.5 * pt);
        Triangles(plot, c.warnings, Qt::yellow, Qt::red, 4 * pt, 0.9 * pt);
        Triangles(plot, c.warnings2, Qt::red, QColor(128, 0, 0), 4 * pt, 0.9 * pt);
        break;
    }
    }
    painter.restore();
}

} // namespace fm::pdf
