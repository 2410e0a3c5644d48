#pragma once
// The series, clicks and menus of the main window's charts: the three stacked charts of the
// "Graphics" page and the vertical charts. Everything shown comes from the core's chart data
// (core/charts); this class only turns it into Qt Charts series and items, keeps the axes, and
// handles zoom, panning, ActiveChart, PopupMenuGraphSettings, the warning-marker menu, lblXY,
// lbPercent, the "Legend.." button, the tab strip and the graph-axis dialog.
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ChartViews.h"
#include "core/charts/ChartData.h"
#include "core/workspace/WorkspaceCharts.h"

class QAction;
class QAbstractSeries;
class QAreaSeries;
class QChart;
class QChartView;
class QColor;
class QImage;
class QPen;
class QLabel;
class QLineSeries;
class QMenu;
class QPushButton;
class QScatterSeries;
class QTabWidget;
class QValueAxis;
class QWidget;
class QXYSeries;

namespace fm {
class Workspace;
class GraphAxes;
}

namespace fm::app::charts {

class ArrowItem;
class BarItem;
class GraphSettingsDialog;

// The widgets the main window built for the charts.
struct ChartWidgets : ChartSet {
    QWidget* tsGraphics = nullptr;
    QTabWidget* PageControl = nullptr; // the vertical chart pages
};

class ChartsController : public QObject {
public:
    ChartsController(Workspace& workspace, const ChartWidgets& widgets, QWidget* window);
    ~ChartsController() override;

    // The "Graphics" page for the measurement on show (part of ShowMeasurement); hides lbPercent.
    void ShowMeasurement();
    // The power-law series' legend name from the workspace's title (after a load or a language change).
    void ShowPowerLawTitle();
    // The vertical charts and the "Vertical" marker of the depth chart for a vertical view the
    // window computed (the Tarvo profile is read from the verticals file once, there).
    void ShowVertical(const VerticalView& view);

    // A warning item was chosen: the window selects the "Verticals Data" page and the row of the
    // vertical.
    std::function<void(int vertical)> onWarningChosen;

    // The chart on which a mouse button was last released; none before the first click and after
    // a click on the tab strip.
    QChartView* ActiveChart() const;
    void UndoZoom(); // "Undo &Zoom" on ActiveChart
    void SetAxis();  // "Set &Axis.." on ActiveChart

    QMenu* PopupMenuGraphSettings = nullptr;
    QAction* mnuUndoZoom = nullptr;
    QAction* mnuSetAxis = nullptr;
    QMenu* PopupMenuWarnings = nullptr;
    GraphSettingsDialog* FormGraphSettings = nullptr;
    QLabel* lblXY = nullptr;
    QLabel* lbPercent = nullptr;
    QPushButton* btnLegend = nullptr;

    // Series by their design names ("SeriesSpeed", "SeriesVelocityX", ...), items by chart.
    QXYSeries* Series(const QString& name) const;
    QAreaSeries* Area(const QString& name) const;
    ArrowItem* SpeedVector() const { return speedVector_; }
    ArrowItem* ZoxVelocity() const { return zoxVelocity_; }
    BarItem* QWidth() const { return qWidth_; }
    // The labels of the warning markers, index by index with the series' points.
    const std::vector<std::string>& WarningLabels(bool twoOrMore) const { return twoOrMore ? labels2_ : labels1_; }
    // The axis-limit interface of a chart (what the graph-axis dialog works on).
    GraphAxes* AxesOf(QChartView* view) const;

    struct AxisState; // one axis of a chart: automatic or fixed, its tick spacing, its home range

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ChartState;
    class Axes;

    ChartState& State(QChartView* view) const;
    QLineSeries* AddLine(QChartView* view, const char* name, const QString& title, const QPen& pen);
    QScatterSeries* AddScatter(QChartView* view, const char* name, const QString& title, const QImage& marker);
    QAreaSeries* AddArea(QChartView* view, const char* name, const QString& title, const QColor& colour);
    void SetPoints(QXYSeries* series, const ChartSeries& data);
    void SetArea(QAreaSeries* area, const ChartSeries& level, double bottom);
    void SetRange(ChartState& chart, AxisState& axis, const AxisRange& range);
    void Automatic(ChartState& chart, AxisState& axis);
    void KeepHome(ChartState& chart);
    void FitHeights();
    void PlaceLegendButton();
    // A left click on a point or bar that answers clicks; true when one was hit (no zoom then).
    bool HandleClick(QChartView* view, const QPoint& viewportPos, const QPoint& globalPos);
    int PointAt(QChartView* view, QXYSeries* series, const QPointF& chartPos, double radius) const;
    void ShowXY(QChartView* view, QXYSeries* series, const QPointF& point);
    void ShowPercent(double value, const QPoint& viewportPos);
    void WarningClicked(bool twoOrMore, int index, const QPoint& globalPos);
    void ClearPointVertical();

    Workspace& ws_;
    ChartWidgets w_;
    QWidget* window_;
    std::map<QChartView*, std::unique_ptr<ChartState>> charts_;
    std::map<QString, QXYSeries*> series_;
    std::map<QString, QAreaSeries*> areas_;
    ArrowItem* speedVector_ = nullptr;
    ArrowItem* zoxVelocity_ = nullptr;
    BarItem* qWidth_ = nullptr;
    std::vector<std::string> labels1_, labels2_;
    QPointer<QChartView> activeChart_;
    QPoint panFrom_;
    bool panning_ = false;
    bool panMoved_ = false;
};

} // namespace fm::app::charts
