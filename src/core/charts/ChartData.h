#pragma once
// Chart content as plain data: points with a label and a colour, arrows, axis ranges. The chart
// builders of this folder fill them from the measurement records, and the window only draws them,
// so every rule about what a chart shows is tested without a window.
#include <cstdint>
#include <string>
#include <vector>

namespace fm {

// 0xRRGGBB.
using ChartColour = uint32_t;

namespace chart_colour {
inline constexpr ChartColour Default = 0xFFFFFFFF; // the series' own colour
inline constexpr ChartColour Blue = 0x0000FF;
inline constexpr ChartColour Grey = 0x808080;      // 8421504: invalid verticals
inline constexpr ChartColour Red = 0xFF0000;
inline constexpr ChartColour Green = 0x008000;
inline constexpr ChartColour Yellow = 0xFFFF00;
inline constexpr ChartColour Teal = 0x008080;
inline constexpr ChartColour LightCyan = 0xA6CAF0;
inline constexpr ChartColour Black = 0x000000;
} // namespace chart_colour

struct ChartPoint {
    double x = 0;
    double y = 0;
    std::string label;                          // 8-bit text
    ChartColour colour = chart_colour::Default;
};

struct ChartSeries {
    std::vector<ChartPoint> points;

    void add(double x, double y, std::string label = {}, ChartColour colour = chart_colour::Default) {
        points.push_back(ChartPoint{x, y, std::move(label), colour});
    }
    void clear() { points.clear(); }
    bool empty() const { return points.empty(); }
    size_t size() const { return points.size(); }
};

// An arrow from (x0, y0) to (x1, y1) with an optional value label at its head.
struct ChartArrow {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string label;
    ChartColour colour = chart_colour::Default;
};

// An axis either follows its data (automatic) or runs from minimum to maximum. increment 0 leaves
// the tick spacing to the chart.
struct AxisRange {
    bool automatic = true;
    double minimum = 0;
    double maximum = 0;
    double increment = 0;

    static AxisRange Fixed(double minimum, double maximum, double increment = 0) {
        return AxisRange{false, minimum, maximum, increment};
    }
};

} // namespace fm
