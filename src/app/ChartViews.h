#pragma once
// The chart widgets of the main window: the three stacked cross-section charts of the "Graphics"
// page and the vertical charts beside the vertical panel. The window creates the charts with
// their titles, axes and backgrounds; charts::ChartsController adds the series and fills them
// from the core's chart data.
#include <QString>
#include <array>

class QChart;
class QChartView;
class QPixmap;
class QTabWidget;
class QWidget;

namespace fm::app {

// The main window's charts by name.
struct ChartSet {
    // Cross-section charts in the order of the graphics export: 1 ChartSpeed, 2 ChartQSeg,
    // 3 ChartDepth.
    QChartView* ChartSpeed = nullptr;
    QChartView* ChartQSeg = nullptr;
    QChartView* ChartDepth = nullptr;
    // Vertical charts.
    QChartView* ChartProfileVx = nullptr;
    QChartView* ChartAmplitude = nullptr;
    QChartView* ChartBeamV = nullptr;
    QChartView* ChartZOX = nullptr;
};

class ChartViews : public ChartSet {
public:
    // Builds the three cross-section charts into graphicsPage and the vertical chart pages
    // "Velocity", "Amplitudes", "Beam Velocities" and "Velocities" into verticalPages.
    ChartViews(QWidget* graphicsPage, QTabWidget* verticalPages);

    QWidget* tsVelocity = nullptr;
    QWidget* tsAmplitudes = nullptr;
    QWidget* tsBeamVelocities = nullptr;
    QWidget* tsZOXGraph = nullptr;

    // Left-axis titles of the three cross-section charts (with their unit texts).
    void SetLeftAxisTitles(const QString& speed, const QString& qseg, const QString& depth);

    // Picture of cross-section chart 1..3 as the graphics export saves it: charts 1 and 2 with a
    // bottom margin of 5 while the picture is taken.
    QPixmap Picture(int chart) const;

    std::array<QChartView*, 3> crossSection() const { return {ChartSpeed, ChartQSeg, ChartDepth}; }
};

} // namespace fm::app
