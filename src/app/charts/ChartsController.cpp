/*
 * Builds and drives the app's charts, one ChartState per chart view, each with bottom and left
 * value axes, a hidden anchor series that positions the arrow and bar items, and the tick and
 * range rules shared by every axis. The constructor creates every series, item, menu, label and
 * event filter. ShowMeasurement and ShowVertical then fill the series from the workspace's chart
 * data, set each axis from its AxisRange, and record those ranges as the home that UndoZoom
 * returns to. The event filter turns mouse input on the viewports into bar, warning and point
 * clicks, vertical-only right-button panning, the settings menu and the active chart, and it keeps
 * the layout right on resize.
 */
#include "app/charts/ChartsController.h"

#include <QAction>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScatterSeries>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/charts/ChartItems.h"
#include "app/charts/GraphSettingsDialog.h"
#include "app/Translation.h"
#include "core/charts/CrossSection.h"
#include "core/charts/GraphSettings.h"
#include "core/charts/VerticalViews.h"
#include "core/workspace/WorkspaceCharts.h"
#include "core/workspace/Workspace.h"
#include "support/Text.h"

namespace fm::app::charts {

namespace {

// Workspace strings are held as cp1252, so they go through UTF-8 before they become a QString.
QString Text(const std::string& cp1252) { return QString::fromStdString(cp1252ToUtf8(cp1252)); }

// Returns the first value axis at that edge of the chart and skips axes of other types, or returns
// nullptr when there is none, so the constructor knows when it must create one.
QValueAxis* FirstAxis(QChart* chart, Qt::Alignment alignment) {
    for (QAbstractAxis* a : chart->axes())
        if (a->alignment() == alignment)
            if (auto* v = qobject_cast<QValueAxis*>(a)) return v;
    return nullptr;
}

// A tick spacing of 1, 2, 2.5 or 5 times a power of ten giving about `ticks` intervals.
double NiceStep(double span, int ticks) {
    // A span that is zero, negative, NaN or infinite gets a step of 1 rather than reaching log10.
    if (!(span > 0) || !std::isfinite(span)) return 1;
    const double raw = span / ticks;
    // The largest power of ten not above raw. For example, span 37 with 6 ticks gives raw 6.17 and
    // p 1; 1, 2, 2.5 and 5 are all below raw, so the step is 10. Span 12 gives raw 2, and 2 is
    // taken at once.
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * p * 1.0000001) return m * p;
    return 10 * p;
}

// Decimals that show a tick spacing exactly (2.5 -> 1, 0.1 -> 1, 20 -> 0).
int DecimalsOf(double step) {
    // Tries 0 to 5 decimals until the scaled step is an integer within a relative 1e-6. For
    // example, 2.5 fails at d=0 (0.5 left over) and passes at d=1 (25). A step needing more
    // decimals falls through to 6.
    for (int d = 0; d < 6; ++d) {
        const double scaled = step * std::pow(10.0, d);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled)) return d;
    }
    return 6;
}

} // namespace

// Per-axis state. automatic and increment come from the last AxisRange or from the dialog. homeMin
// and homeMax are the range that UndoZoom restores.
struct ChartsController::AxisState {
    QValueAxis* axis = nullptr;
    bool automatic = true;
    // An increment is only honoured while it gives between 2 and 40 intervals over the current
    // span (see UpdateTicks).
    double increment = 0; // fixed tick spacing asked for; 0 = chosen from the range
    double homeMin = 0, homeMax = 1;
};

namespace {

// Ticks follow the range (zoom, pan, the graph-axis dialog): about six intervals, or the fixed
// increment while it gives a readable number of ticks.
void UpdateTicks(ChartsController::AxisState& a) {
    // Called for every range change of a bottom or left axis, so the spacing and label format
    // always match what is visible after a zoom or pan.
    const double span = a.axis->max() - a.axis->min();
    double step = a.increment;
    // A fixed increment is dropped when it would give too many or too few ticks. Span 100 with
    // increment 1 means 100 intervals, so NiceStep(100, 6) is used instead: raw 16.7, p 10, step
    // 20.
    if (!(step > 0) || span / step > 40 || span / step < 2) step = NiceStep(span, 6);
    a.axis->setTickType(QValueAxis::TicksDynamic);
    // Ticks are stepped from the anchor; a hair above 0 keeps the rounding of that stepping from
    // labelling the zero tick "-0.0".
    a.axis->setTickAnchor(step * 1e-7);
    a.axis->setTickInterval(step);
    // Builds a printf-style format whose decimal count matches the step: step 20 gives "%.0f" and
    // step 2.5 gives "%.1f".
    a.axis->setLabelFormat(QStringLiteral("%.%1f").arg(DecimalsOf(step)));
}

// Sets a range. An axis ending at 0 ends a hair above it, so that the zero tick (stepped up from
// the anchor just above 0) is still inside and labelled "0.0", not "-0.0".
void ApplyRange(QValueAxis* axis, double lo, double hi) {
    // For example, lo -5 with hi 0 becomes -5 to 5e-6. Only a range ending exactly at 0 from below
    // is changed.
    if (hi == 0 && lo < 0) hi = -lo * 1e-6;
    axis->setRange(lo, hi);
}

} // namespace

// Everything the controller keeps for one chart view. It is heap-held in charts_, so the pointers
// to its AxisState members captured by the rangeChanged lambdas and by Axes stay valid while the
// map grows.
struct ChartsController::ChartState {
    QChartView* view = nullptr;
    AxisState bottom, left, right;
    QLineSeries* anchor = nullptr;      // bottom + left: where items map their values
    // Only ChartQSeg gets a right axis and this second anchor. On the other charts both stay null,
    // and code checks right.axis, bars and anchorRight before using them.
    QLineSeries* anchorRight = nullptr; // bottom + right (discharge shares)
    std::vector<ArrowItem*> arrows;
    BarItem* bars = nullptr;
    std::unique_ptr<Axes> axes;
    // Assumes view is set, which the constructor does before anything else.
    QChart* chart() const { return view->chart(); }
};

// The graph-axis dialog's view of one chart.
class ChartsController::Axes : public GraphAxes {
public:
    // Adapter handed to GraphSettingsDialog. Reads and writes go straight to the chart's axes, so
    // changes show as soon as the dialog makes them.
    Axes(ChartsController& c, ChartState& s) : c_(c), s_(s) {}
    bool leftAutomatic() const override { return s_.left.automatic; }
    bool leftInverted() const override { return s_.left.axis->isReverse(); }
    bool bottomAutomatic() const override { return s_.bottom.automatic; }
    double leftMinimum() const override { return s_.left.axis->min(); }
    double leftMaximum() const override { return s_.left.axis->max(); }
    double bottomMinimum() const override { return s_.bottom.axis->min(); }
    double bottomMaximum() const override { return s_.bottom.axis->max(); }
    void setLeftInverted(bool on) override { s_.left.axis->setReverse(on); }
    void setLeftAutomatic(bool on) override { setAutomatic(s_.left, on); }
    void setBottomAutomatic(bool on) override { setAutomatic(s_.bottom, on); }
    // Limits count only for an axis that is not automatic.
    void setLeftMinimum(double v) override { setLimit(s_.left, v, true); }
    // The dialog must switch automatic off before it sets limits, or the limits are ignored.
    void setLeftMaximum(double v) override { setLimit(s_.left, v, false); }
    void setBottomMinimum(double v) override { setLimit(s_.bottom, v, true); }
    void setBottomMaximum(double v) override { setLimit(s_.bottom, v, false); }

private:
    // Switching an axis to automatic recomputes its range from the data at once. Switching it off
    // keeps the current range as the starting point for the limits.
    void setAutomatic(AxisState& a, bool on) {
        a.automatic = on;
        if (on) c_.Automatic(s_, a);
    }
    // Min and max are set one at a time. rangeChanged then updates the ticks after each call.
    void setLimit(AxisState& a, double v, bool minimum) {
        if (a.automatic) return;
        if (minimum)
            a.axis->setMin(v);
        else
            a.axis->setMax(v);
    }
    ChartsController& c_;
    ChartState& s_;
};

// Registers every chart view first, because AddLine, AddScatter, AddArea and State all look the
// view up in charts_. Series, items, menus and labels come after that, and layout fitting comes
// last.
ChartsController::ChartsController(Workspace& workspace, const ChartWidgets& widgets, QWidget* window)
    : QObject(window), ws_(workspace), w_(widgets), window_(window) {
    for (QChartView* view : {w_.ChartSpeed, w_.ChartQSeg, w_.ChartDepth, w_.ChartProfileVx, w_.ChartAmplitude,
                             w_.ChartBeamV, w_.ChartZOX}) {
        auto s = std::make_unique<ChartState>();
        s->view = view;
        QChart* chart = view->chart();
        chart->legend()->hide();
        // Charts start without animation so that filling them with data is instant. Only a
        // rubber-band zoom turns animation on (see eventFilter), and the duration set here applies
        // then.
        chart->setAnimationOptions(QChart::NoAnimation);
        chart->setAnimationDuration(250);
        s->bottom.axis = FirstAxis(chart, Qt::AlignBottom);
        s->left.axis = FirstAxis(chart, Qt::AlignLeft);
        if (!s->bottom.axis) {
            s->bottom.axis = new QValueAxis(chart);
            chart->addAxis(s->bottom.axis, Qt::AlignBottom);
        }
        if (!s->left.axis) {
            s->left.axis = new QValueAxis(chart);
            chart->addAxis(s->left.axis, Qt::AlignLeft);
        }
        // The anchor has no points and no name. It only ties the items' mapping to the bottom and
        // left axes, and its empty name keeps it out of the legend in the loop further down.
        s->anchor = new QLineSeries(chart);
        s->anchor->setObjectName(QStringLiteral("anchor"));
        chart->addSeries(s->anchor);
        s->anchor->attachAxis(s->bottom.axis);
        s->anchor->attachAxis(s->left.axis);
        for (AxisState* a : {&s->bottom, &s->left}) {
            // a points into the ChartState owned by s, which moves into charts_ as a pointer, so
            // the pointer stays valid. Only bottom and left axes get this tick update.
            connect(a->axis, &QValueAxis::rangeChanged, this, [a] { UpdateTicks(*a); });
            UpdateTicks(*a);
        }
        view->setRubberBand(QChartView::RectangleRubberBand);
        // Mouse events arrive at the viewport, but resize events arrive at the view itself, so the
        // filter watches both.
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
        // Created after the axes exist, because Axes reads them on every call.
        s->axes = std::make_unique<Axes>(*this, *s);
        charts_[view] = std::move(s);
    }

    // --- ChartSpeed ---
    const QImage redCross = CrossMarker(Qt::red, 9);
    // The marker size equals the image width, so the cross image is drawn at its own 9 pixels.
    auto* speed = AddLine(w_.ChartSpeed, "SeriesSpeed", QStringLiteral("Velocity"), QPen(Qt::red, 1.5));
    speed->setLightMarker(redCross);
    speed->setMarkerSize(redCross.width());
    speed->setPointsVisible(true);
    // The arrow item maps through the speed chart's bottom+left anchor and is listed in arrows, so
    // Automatic counts its arrow ends in the ranges.
    speedVector_ = new ArrowItem(w_.ChartSpeed->chart(), State(w_.ChartSpeed).anchor, QColor(0, 160, 0));
    speedVector_->setObjectName(QStringLiteral("SeriesSpeedVector"));
    State(w_.ChartSpeed).arrows.push_back(speedVector_);
    auto* lateral =
        AddLine(w_.ChartSpeed, "SeriesLateralSpeed", QStringLiteral("Lateral velocity"), QPen(Qt::blue, 1.5, Qt::DotLine));
    // The marker size matches the 5-pixel dot image.
    lateral->setLightMarker(DotMarker(Qt::blue, 5));
    lateral->setMarkerSize(5);
    lateral->setPointsVisible(true);

    // --- ChartQSeg: discharge per vertical, shares on a hidden right axis ---
    AddLine(w_.ChartQSeg, "SeriesQSeg", QStringLiteral("Q / Vertical"), QPen(Qt::black, 1.5));
    {
        // The right axis is hidden but still has a range, because SetRange and Automatic size it
        // from the share bars mapped through anchorRight.
        ChartState& q = State(w_.ChartQSeg);
        q.right.axis = new QValueAxis(q.chart());
        q.right.axis->setTitleText(QStringLiteral("% of Total Q"));
        q.chart()->addAxis(q.right.axis, Qt::AlignRight);
        q.right.axis->setVisible(false);
        q.anchorRight = new QLineSeries(q.chart());
        q.chart()->addSeries(q.anchorRight);
        q.anchorRight->attachAxis(q.bottom.axis);
        q.anchorRight->attachAxis(q.right.axis);
        // The bars map through anchorRight, so their heights are read on the hidden right axis
        // while their x positions share the bottom axis with the discharge line.
        qWidth_ = new BarItem(q.chart(), q.anchorRight);
        qWidth_->setObjectName(QStringLiteral("SeriesQWidth"));
        qWidth_->setZValue(-1); // behind the discharge line
        q.bars = qWidth_;
    }

    // --- ChartDepth ---
    auto* depth = AddLine(w_.ChartDepth, "SeriesDepth", QStringLiteral("Depth"), QPen(Qt::red, 1.5));
    // Reuses the 9-pixel red cross from the speed chart.
    depth->setLightMarker(redCross);
    depth->setMarkerSize(redCross.width());
    depth->setPointsVisible(true);
    AddLine(w_.ChartDepth, "SeriesAreas", QStringLiteral("Areas"), QPen(QColor(0, 128, 128), 1.2));
    AddLine(w_.ChartDepth, "SeriesVertical", QStringLiteral("Vertical"), QPen(Qt::blue, 1.5, Qt::DashLine));
    auto* ice = AddLine(w_.ChartDepth, "SeriesIceBottom", QStringLiteral("Ice"), QPen(Qt::blue, 2));
    auto* slush = AddLine(w_.ChartDepth, "SeriesSlushBoundary", QStringLiteral("Slush"),
                          QPen(QColor(0x66, 0xcc, 0xee), 1.5, Qt::DashDotLine));
    // Ice and slush lines start hidden. ShowMeasurement shows them only when the cross section has
    // ice. A hidden series is also left out of Automatic's range.
    ice->setVisible(false);
    slush->setVisible(false);
    // Warning markers use the built-in triangle shape instead of an image. The colours and sizes
    // set here override the transparent border that AddScatter gives.
    auto* w1 = AddScatter(w_.ChartDepth, "SeriesWarnings", QStringLiteral("Warning"), QImage());
    w1->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    w1->setColor(Qt::yellow);
    w1->setBorderColor(Qt::red);
    w1->setPen(QPen(Qt::red, 1.5));
    w1->setMarkerSize(14);
    // The second warning series has the same shape in stronger colours. Clicks check it before the
    // first (see HandleClick).
    auto* w2 = AddScatter(w_.ChartDepth, "SeriesWarnings2", QStringLiteral("Warnings"), QImage());
    w2->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    w2->setColor(Qt::red);
    w2->setBorderColor(QColor(128, 0, 0));
    w2->setPen(QPen(QColor(128, 0, 0), 1.5));
    w2->setMarkerSize(14);

    // --- ChartProfileVx ---
    AddArea(w_.ChartProfileVx, "SeriesBottomArea", QStringLiteral("Bottom"), QColor(160, 160, 160));
    // Its colour is replaced on each Tarvo vertical with the vertical's own colour.
    auto* vx = AddScatter(w_.ChartProfileVx, "SeriesVelocityX", QStringLiteral("Vx"), QImage());
    vx->setMarkerSize(8);
    vx->setColor(Qt::blue);
    // Titled by the workspace with the exponent ("Powerlaw [%d]", translated there).
    KeepUntranslated(AddLine(w_.ChartProfileVx, "SeriesPowerlaw", QStringLiteral("Powerlaw [6]"),
                             QPen(ToQColor(PowerLawSeriesColour), 2)));
    AddLine(w_.ChartProfileVx, "SeriesMeanV", QStringLiteral("Mean Vel."), QPen(QColor(0, 140, 0), 1.5, Qt::DashLine));
    // Square markers tell beam-3 velocities apart from the round Vx markers on the same axes.
    auto* beam3 = AddScatter(w_.ChartProfileVx, "SeriesVelocityBeam3", QStringLiteral("V Beam3"), QImage());
    beam3->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    beam3->setMarkerSize(7);
    beam3->setColor(QColor(255, 140, 0));
    // Unused cells in grey. HandleClick does not look at this series.
    auto* discard = AddScatter(w_.ChartProfileVx, "SeriesVxDiscard", QStringLiteral("Unused cells"), QImage());
    discard->setMarkerSize(6);
    discard->setColor(QColor(190, 190, 190));

    // --- ChartAmplitude ---
    AddArea(w_.ChartAmplitude, "SeriesBottomArea2", QStringLiteral("Bottom"), QColor(160, 160, 160));
    AddLine(w_.ChartAmplitude, "SeriesAmp1", QStringLiteral("Beam1"), QPen(Qt::red, 1.5));
    AddLine(w_.ChartAmplitude, "SeriesAmp2", QStringLiteral("Beam2"), QPen(Qt::blue, 1.5));
    AddLine(w_.ChartAmplitude, "SeriesAmp3", QStringLiteral("Beam3"), QPen(QColor(0, 150, 0), 1.5));
    AddLine(w_.ChartAmplitude, "SeriesBeamDepth", QStringLiteral("DepthFromBeams"), QPen(Qt::black, 1.5, Qt::DashLine));
    // The amplitude chart's bottom axis gets a fixed range from the start. ShowVertical sets it
    // again on each Tarvo vertical.
    SetRange(State(w_.ChartAmplitude), State(w_.ChartAmplitude).bottom, AxisRange::Fixed(0, AmplitudeAxisMaximum));

    // --- ChartBeamV ---
    AddLine(w_.ChartBeamV, "SeriesBeam1", QStringLiteral("Beam1"), QPen(Qt::red, 1.5));
    AddLine(w_.ChartBeamV, "SeriesBeam2", QStringLiteral("Beam2"), QPen(Qt::blue, 1.5));
    AddLine(w_.ChartBeamV, "SeriesBeam3", QStringLiteral("Beam3"), QPen(QColor(0, 150, 0), 1.5));

    // --- ChartZOX ---
    AddArea(w_.ChartZOX, "SeriesBottomArea3", QStringLiteral("Bottom"), QColor(160, 160, 160));
    // Velocity arrows of a point vertical, mapped through the ZOX chart's anchor like the speed
    // vector.
    zoxVelocity_ = new ArrowItem(w_.ChartZOX->chart(), State(w_.ChartZOX).anchor, Qt::blue);
    zoxVelocity_->setObjectName(QStringLiteral("SeriesZOXVelocity"));
    State(w_.ChartZOX).arrows.push_back(zoxVelocity_);
    {
        // Room on the right for the value label of the longest arrow.
        QMargins m = w_.ChartZOX->chart()->margins();
        // Only ever widens the margin: a larger margin that is already set stays.
        m.setRight(std::max(m.right(), 48));
        w_.ChartZOX->chart()->setMargins(m);
    }
    AddLine(w_.ChartZOX, "SeriesVertical2", QStringLiteral("Vertical"), QPen(Qt::blue, 1.5));
    AddLine(w_.ChartZOX, "SeriesZOXIce", QStringLiteral("Ice"), QPen(QColor(0, 170, 230), 2.5));

    // The chart frames of the window are not data: keep them out of the legends.
    for (auto& [view, s] : charts_)
        for (QAbstractSeries* series : view->chart()->series())
            if (series->name().isEmpty())
                for (QLegendMarker* m : view->chart()->legend()->markers(series)) m->setVisible(false);

    // --- Menus, labels, dialog ---
    PopupMenuGraphSettings = new QMenu(window_);
    // Object names on the menus, actions and labels let them be found by name, as the series are
    // in series_.
    PopupMenuGraphSettings->setObjectName(QStringLiteral("PopupMenuGraphSettings"));
    mnuUndoZoom = PopupMenuGraphSettings->addAction(QStringLiteral("Undo &Zoom"));
    mnuUndoZoom->setObjectName(QStringLiteral("mnuUndoZoom"));
    mnuSetAxis = PopupMenuGraphSettings->addAction(QStringLiteral("Set &Axis.."));
    mnuSetAxis->setObjectName(QStringLiteral("mnuSetAxis"));
    // Both actions act on ActiveChart, the chart last released on, and do nothing while there is
    // none.
    connect(mnuUndoZoom, &QAction::triggered, this, [this] { UndoZoom(); });
    connect(mnuSetAxis, &QAction::triggered, this, [this] { SetAxis(); });
    PopupMenuWarnings = new QMenu(window_);
    // The warning menu is rebuilt on every warning click (see WarningClicked).
    PopupMenuWarnings->setObjectName(QStringLiteral("PopupMenu"));

    // A single dialog is reused for every chart. SetAxis points it at the active chart's Axes
    // before each exec.
    FormGraphSettings = new GraphSettingsDialog(window_);

    // Each label is a hidden child of the window, not of a chart, so it can be placed anywhere
    // over the window and stays above the charts after raise.
    auto label = [this](const char* name) {
        auto* l = new QLabel(window_);
        l->setObjectName(QString::fromLatin1(name));
        l->setStyleSheet(QStringLiteral("QLabel { background: #ffffe0; color: black; border: 1px solid #808080; "
                                        "padding: 1px 3px; }"));
        l->hide();
        return l;
    };
    lblXY = label("lblXY");
    lbPercent = label("lbPercent");

    // A child of the ProfileVx view. PlaceLegendButton keeps it in the top-right corner on every
    // resize of that view.
    btnLegend = new QPushButton(QStringLiteral("Legend.."), w_.ChartProfileVx);
    btnLegend->setObjectName(QStringLiteral("btnLegend"));
    btnLegend->setFocusPolicy(Qt::NoFocus);
    btnLegend->adjustSize();
    // Toggles the ProfileVx legend and docks it on the right. The other charts keep their legends
    // hidden.
    connect(btnLegend, &QPushButton::clicked, this, [this] {
        QLegend* legend = w_.ChartProfileVx->chart()->legend();
        legend->setAlignment(Qt::AlignRight);
        legend->setVisible(!legend->isVisible());
    });
    PlaceLegendButton();

    // The tab strip of the vertical chart pages: white tabs with blue captions, 4 px in and 2 down.
    if (w_.PageControl) {
        // Styles only the tab strip. The filter installed on it lets a tab click clear
        // ActiveChart.
        w_.PageControl->tabBar()->setStyleSheet(
            QStringLiteral("QTabBar::tab { background: white; color: blue; border: 1px solid #a0a0a0; "
                           "border-bottom: none; padding: 2px 8px 3px 4px; margin-right: 1px; }"
                           "QTabBar::tab:selected { font-weight: bold; }"
                           "QTabBar::tab:!selected { margin-top: 2px; }"));
        w_.PageControl->tabBar()->installEventFilter(this);
    }
    // Resizes of the graphics page call FitHeights again, which needs this filter.
    if (w_.tsGraphics) w_.tsGraphics->installEventFilter(this);
    // Called once here because the page may already have its size before any resize event.
    FitHeights();
}

ChartsController::~ChartsController() = default;

// Null once the chart view is gone, or after a tab click.
QChartView* ChartsController::ActiveChart() const { return activeChart_.data(); }

// Only for views registered in the constructor. Callers pass only those views.
ChartsController::ChartState& ChartsController::State(QChartView* view) const { return *charts_.at(view); }

// Returns nullptr for a view that is not one of the charts, for callers that may pass any view.
GraphAxes* ChartsController::AxesOf(QChartView* view) const {
    auto it = charts_.find(view);
    return it == charts_.end() ? nullptr : it->second->axes.get();
}

// Looks a series up by object name. It returns nullptr for an unknown name, and the callers here
// dereference the result directly, so names must match those given in the constructor.
QXYSeries* ChartsController::Series(const QString& name) const {
    auto it = series_.find(name);
    return it == series_.end() ? nullptr : it->second;
}

QAreaSeries* ChartsController::Area(const QString& name) const {
    auto it = areas_.find(name);
    return it == areas_.end() ? nullptr : it->second;
}

// Every line is attached to the chart's bottom and left axes, so Automatic counts it there and the
// axis ranges decide where it is drawn.
QLineSeries* ChartsController::AddLine(QChartView* view, const char* name, const QString& title, const QPen& pen) {
    ChartState& s = State(view);
    auto* series = new QLineSeries(s.chart());
    series->setObjectName(QString::fromLatin1(name));
    series->setName(title);
    series->setPen(pen);
    s.chart()->addSeries(series);
    series->attachAxis(s.bottom.axis);
    series->attachAxis(s.left.axis);
    series_[series->objectName()] = series;
    return series;
}

QScatterSeries* ChartsController::AddScatter(QChartView* view, const char* name, const QString& title,
                                             const QImage& marker) {
    ChartState& s = State(view);
    auto* series = new QScatterSeries(s.chart());
    series->setObjectName(QString::fromLatin1(name));
    series->setName(title);
    // A transparent border leaves only the fill or the marker image visible. Callers that need a
    // rim set one afterwards.
    series->setBorderColor(Qt::transparent);
    if (!marker.isNull()) series->setLightMarker(marker);
    s.chart()->addSeries(series);
    series->attachAxis(s.bottom.axis);
    series->attachAxis(s.left.axis);
    series_[series->objectName()] = series;
    return series;
}

QAreaSeries* ChartsController::AddArea(QChartView* view, const char* name, const QString& title, const QColor& colour) {
    ChartState& s = State(view);
    // The upper and lower line series are parented to the chart. The area's own points are set
    // later, as a pair, through SetArea.
    auto* area = new QAreaSeries(new QLineSeries(s.chart()), new QLineSeries(s.chart()));
    area->setParent(s.chart());
    area->setObjectName(QString::fromLatin1(name));
    area->setName(title);
    area->setBrush(colour);
    area->setPen(QPen(colour.darker(130), 1));
    s.chart()->addSeries(area);
    area->attachAxis(s.bottom.axis);
    area->attachAxis(s.left.axis);
    // Areas are kept apart from series_ because QAreaSeries is not a QXYSeries.
    areas_[area->objectName()] = area;
    return area;
}

// Copies all points into a list and replaces the series in one call, so the chart updates once and
// not once per point. An empty ChartSeries clears the series.
void ChartsController::SetPoints(QXYSeries* series, const ChartSeries& data) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(data.size()));
    for (const ChartPoint& p : data.points) points.append(QPointF(p.x, p.y));
    series->replace(points);
}

// The grey bed area: from the level line down to the bottom of the chart.
void ChartsController::SetArea(QAreaSeries* area, const ChartSeries& level, double bottom) {
    // The lower edge is the bottom value, or the level itself where the level lies lower. For
    // example, with bottom -10 a level point at -4 gives a band from -4 down to -10, while a point
    // at -12 gives a band of no height.
    QList<QPointF> upper, lower;
    for (const ChartPoint& p : level.points) {
        upper.append(QPointF(p.x, p.y));
        lower.append(QPointF(p.x, std::min(bottom, p.y)));
    }
    area->upperSeries()->replace(upper);
    area->lowerSeries()->replace(lower);
}

// The increment is stored even for an automatic range, so UpdateTicks can use it when the new
// range fires rangeChanged.
void ChartsController::SetRange(ChartState& chart, AxisState& axis, const AxisRange& range) {
    axis.increment = range.increment;
    if (range.automatic) {
        axis.automatic = true;
        Automatic(chart, axis);
        return;
    }
    axis.automatic = false;
    double lo = range.minimum, hi = range.maximum;
    // For example, 3 to 3 becomes 2.5 to 3.5 (pad 0.5), and 20 to 20 becomes 18 to 22 (pad 10
    // percent of 20).
    if (!(hi > lo)) { // a range of nothing would hide the data
        const double pad = std::max(0.5, std::fabs(lo) * 0.1);
        lo -= pad;
        hi += pad;
    }
    ApplyRange(axis.axis, lo, hi);
}

// An automatic axis spans the data of everything attached to it, with a small margin.
void ChartsController::Automatic(ChartState& chart, AxisState& axis) {
    // A horizontal axis reads x values and a vertical axis reads y values. Points that are not
    // finite are skipped.
    const bool horizontal = axis.axis->orientation() == Qt::Horizontal;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    auto take = [&](double x, double y) {
        const double v = horizontal ? x : y;
        if (!std::isfinite(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    // Only visible series attached to this very axis count. An area counts only its upper edge,
    // because its lower edge is derived from the axis.
    for (QAbstractSeries* series : chart.chart()->series()) {
        if (!series->isVisible() || !series->attachedAxes().contains(axis.axis)) continue;
        if (auto* xy = qobject_cast<QXYSeries*>(series)) {
            for (const QPointF& p : xy->points()) take(p.x(), p.y());
        } else if (auto* area = qobject_cast<QAreaSeries*>(series)) {
            for (const QPointF& p : area->upperSeries()->points()) take(p.x(), p.y());
        }
    }
    // Arrows map through the bottom+left anchor, so their start and end points count only on those
    // two axes.
    const bool onAnchor = chart.anchor->attachedAxes().contains(axis.axis);
    if (onAnchor)
        for (ArrowItem* item : chart.arrows)
            for (const ChartArrow& a : item->arrows()) {
                take(a.x0, a.y0);
                take(a.x1, a.y1);
            }
    // Share bars count only on the axes of anchorRight. On the vertical axis 0 is also taken, so
    // the bars' base is always in range.
    if (chart.bars && chart.anchorRight->attachedAxes().contains(axis.axis)) {
        for (const ChartPoint& p : chart.bars->bars().points) take(p.x, p.y);
        if (!horizontal && !chart.bars->bars().empty()) take(0, 0); // bars stand on 0
    }
    // No usable data at all gives 0 to 1.
    if (!std::isfinite(lo)) {
        lo = 0;
        hi = 1;
    }
    // The margin is 5 percent of the span. When all values are equal it is max(0.5, 10 percent of
    // |lo|). For example, values 7 to 7 give a margin of 0.7.
    double margin = (hi - lo) * 0.05;
    if (!(margin > 0)) margin = std::max(0.5, std::fabs(lo) * 0.1);
    // Data on one side of 0 keeps 0 as its edge, so bars and lines on twin axes share the base.
    ApplyRange(axis.axis, lo >= 0 ? std::min(lo, 0.0) : lo - margin, hi <= 0 ? std::max(hi, 0.0) : hi + margin);
}

// Call this after the ranges are final. UndoZoom later returns each existing axis to the range
// recorded here.
void ChartsController::KeepHome(ChartState& chart) {
    for (AxisState* a : {&chart.bottom, &chart.left, &chart.right})
        if (a->axis) {
            a->homeMin = a->axis->min();
            a->homeMax = a->axis->max();
        }
}

// Fills the three cross-section charts. The order matters: zoom is reset first, points, arrows and
// bars are set before any automatic range reads them, and home ranges are taken last.
void ChartsController::ShowMeasurement() {
    lbPercent->hide();
    lblXY->hide();
    const CrossSectionCharts c = BuildCrossSection(ws_);

    for (QChartView* v : {w_.ChartSpeed, w_.ChartQSeg, w_.ChartDepth}) v->chart()->zoomReset();
    SetPoints(Series("SeriesSpeed"), c.speed);
    speedVector_->SetArrows(c.speedVector);
    SetPoints(Series("SeriesLateralSpeed"), c.lateralSpeed);
    SetPoints(Series("SeriesQSeg"), c.qSeg);
    qWidth_->SetBars(c.qWidth);
    SetPoints(Series("SeriesDepth"), c.depth);
    SetPoints(Series("SeriesAreas"), c.areas);
    // The vertical marker is cleared for the new measurement. ShowVertical draws it again for the
    // selected vertical.
    SetPoints(Series("SeriesVertical"), ChartSeries{});
    SetPoints(Series("SeriesWarnings"), c.warnings);
    SetPoints(Series("SeriesWarnings2"), c.warnings2);
    // The label lists run parallel to the warning points by index, because PointAt returns an
    // index that WarningClicked looks up here.
    labels1_.clear();
    labels2_.clear();
    for (const auto& p : c.warnings.points) labels1_.push_back(p.label);
    for (const auto& p : c.warnings2.points) labels2_.push_back(p.label);
    SetPoints(Series("SeriesIceBottom"), c.iceBottom);
    SetPoints(Series("SeriesSlushBoundary"), c.slushBoundary);
    // The visibility is set before the ranges below, so hidden ice lines do not widen the depth
    // axis.
    Series("SeriesIceBottom")->setVisible(c.iceActive);
    Series("SeriesSlushBoundary")->setVisible(c.iceActive);

    for (QChartView* v : {w_.ChartSpeed, w_.ChartQSeg, w_.ChartDepth}) {
        ChartState& s = State(v);
        // All three charts share one bottom range from the cross section, so their x positions
        // line up.
        SetRange(s, s.bottom, c.bottomAxis);
    }
    ChartState& speed = State(w_.ChartSpeed);
    // A default AxisRange is taken as automatic here, so these axes fit their data.
    SetRange(speed, speed.left, AxisRange{});
    ChartState& q = State(w_.ChartQSeg);
    SetRange(q, q.left, AxisRange{});
    SetRange(q, q.right, AxisRange{});
    ChartState& depth = State(w_.ChartDepth);
    // Without depth points the cross section's depth range has nothing to frame, so the axis falls
    // back to automatic.
    SetRange(depth, depth.left, c.depth.empty() ? AxisRange{} : c.depthLeftAxis);
    for (QChartView* v : {w_.ChartSpeed, w_.ChartQSeg, w_.ChartDepth}) KeepHome(State(v));

    ShowPowerLawTitle();
}

void ChartsController::ShowPowerLawTitle() {
    // An empty title keeps the series' current name, the placeholder title at first.
    const QString title = Text(ws_.summary.powerLawSeriesTitle);
    if (!title.isEmpty()) Series("SeriesPowerlaw")->setName(title);
}

// Empties the ZOX chart's arrows, bed area and ice line. Its axis ranges stay as they are.
void ChartsController::ClearPointVertical() {
    zoxVelocity_->SetArrows({});
    // With no level points the bottom value is never used, so 0 is passed.
    SetArea(Area("SeriesBottomArea3"), ChartSeries{}, 0);
    SetPoints(Series("SeriesZOXIce"), ChartSeries{});
}

// Updates the charts of the selected vertical. A Tarvo vertical fills the profile, amplitude and
// beam charts, and a point vertical fills the ZOX chart. Both can recolour the vertical marker on
// the depth chart.
void ChartsController::ShowVertical(const VerticalView& view) {
    lblXY->hide();
    QXYSeries* marker = Series("SeriesVertical");
    // Draws the vertical's marker line on the depth chart in the vertical's colour, or blue when
    // that colour cannot be mapped.
    auto showMarker = [&](const ChartSeries& m, ChartColour colour) {
        SetPoints(marker, m);
        QPen pen = marker->pen();
        pen.setColor(ToQColor(colour, Qt::blue));
        marker->setPen(pen);
    };

    // With nothing selected the charts keep what they show, and only the coordinate label is
    // hidden.
    if (view.kind == VerticalView::Kind::None) return;
    if (view.kind == VerticalView::Kind::Tarvo) {
        const TarvoProfileView& v = view.tarvo;
        // Unchanged content leaves all three charts as they are, including any zoom.
        if (!v.contentChanged) return;
        showMarker(v.verticalMarker, v.colour);
        const QColor colour = ToQColor(v.colour, Qt::blue);
        auto* vx = Series("SeriesVelocityX");
        vx->setColor(colour);
        SetPoints(vx, v.vx);
        SetPoints(Series("SeriesVxDiscard"), v.unusedCells);
        SetPoints(Series("SeriesVelocityBeam3"), v.vBeam3);
        SetPoints(Series("SeriesAmp1"), v.amp1);
        SetPoints(Series("SeriesAmp2"), v.amp2);
        SetPoints(Series("SeriesAmp3"), v.amp3);
        SetPoints(Series("SeriesBeamDepth"), v.depthFromBeams);
        SetPoints(Series("SeriesBeam1"), v.beam1);
        SetPoints(Series("SeriesBeam2"), v.beam2);
        SetPoints(Series("SeriesBeam3"), v.beam3);

        ChartState& vxChart = State(w_.ChartProfileVx);
        ChartState& amp = State(w_.ChartAmplitude);
        ChartState& beams = State(w_.ChartBeamV);
        // Zoom is reset before the early return, so even a missing cell shows the full view of the
        // new points.
        for (ChartState* s : {&vxChart, &amp, &beams}) s->chart()->zoomReset();
        // The ranges and home ranges keep their earlier values in this case.
        if (v.result < 0) return; // a missing cell: the cells drawn so far stay
        SetRange(vxChart, vxChart.bottom, v.velocityAxis);
        SetPoints(Series("SeriesPowerlaw"), v.profile.powerLaw);
        SetPoints(Series("SeriesMeanV"), v.profile.meanVelocity);
        if (v.profile.leftAxisSet) {
            // The three charts share one depth axis range, so their rows line up across the page.
            for (ChartState* s : {&vxChart, &amp, &beams}) SetRange(*s, s->left, v.profile.leftAxis);
        }
        SetRange(beams, beams.bottom, AxisRange{});
        SetRange(amp, amp.bottom, AxisRange::Fixed(0, AmplitudeAxisMaximum));
        // Read after the left range is set, so the bed area reaches down to the new bottom edge of
        // the chart.
        const double bottom = vxChart.left.axis->min();
        SetArea(Area("SeriesBottomArea"), v.profile.bottomArea, bottom);
        SetArea(Area("SeriesBottomArea2"), v.profile.bottomArea2, amp.left.axis->min());
        // Records home only after every range above is final.
        for (ChartState* s : {&vxChart, &amp, &beams}) KeepHome(*s);
        return;
    }

    const PointVerticalView& v = view.point;
    // Out of range leaves everything as it was. Any other outcome first clears the ZOX chart, so a
    // vertical that cannot be shown leaves no old arrows behind.
    if (v.outcome == PointVerticalOutcome::OutOfRange) return;
    ClearPointVertical();
    if (v.verticalMarkerSet) showMarker(v.verticalMarker, v.colour);
    // Only a shown vertical gets arrows, ranges and home ranges. Other outcomes stop after the
    // marker.
    if (v.outcome != PointVerticalOutcome::Shown) return;

    ChartState& zox = State(w_.ChartZOX);
    zox.chart()->zoomReset();
    // Arrows are set before the ranges, so an automatic range can include their ends.
    zoxVelocity_->SetArrows(v.arrows);
    SetRange(zox, zox.bottom, v.bottomAxis);
    SetRange(zox, zox.left, v.leftAxis);
    // Like the Tarvo case, the bed area is filled after the left range, so it reaches the chart's
    // bottom edge.
    SetArea(Area("SeriesBottomArea3"), v.bottomArea, zox.left.axis->min());
    SetPoints(Series("SeriesZOXIce"), v.ice);
    auto* vertical2 = Series("SeriesVertical2");
    SetPoints(vertical2, v.vertical2);
    QPen pen = vertical2->pen();
    pen.setColor(ToQColor(v.colour, Qt::blue));
    vertical2->setPen(pen);
    KeepHome(zox);
}

// zoomReset alone does not restore ranges that were set directly, so each existing axis is set
// back to its home as well. This goes through setRange, not ApplyRange, and the ticks follow
// through rangeChanged.
void ChartsController::UndoZoom() {
    if (!activeChart_) return;
    ChartState& s = State(activeChart_);
    s.chart()->zoomReset();
    for (AxisState* a : {&s.bottom, &s.left, &s.right})
        if (a->axis) a->axis->setRange(a->homeMin, a->homeMax);
}

// Modal: the dialog changes the chart's axes through Axes while it is open.
void ChartsController::SetAxis() {
    if (!activeChart_) return;
    FormGraphSettings->SetChart(AxesOf(activeChart_));
    FormGraphSettings->exec();
}

void ChartsController::FitHeights() {
    if (!w_.tsGraphics) return;
    // The two upper charts get a third of the page less the strip at the bottom; the depth chart
    // takes the rest.
    const int h = std::max(30, (w_.tsGraphics->height() - 24) / 3);
    w_.ChartSpeed->setFixedHeight(h);
    w_.ChartQSeg->setFixedHeight(h);
}

void ChartsController::PlaceLegendButton() {
    const QSize size = btnLegend->sizeHint();
    // Keeps the button 6 px from the right edge and 4 px from the top. raise keeps it above the
    // view's viewport.
    btnLegend->setGeometry(w_.ChartProfileVx->width() - size.width() - 6, 4, size.width(), size.height());
    btnLegend->raise();
}

void ChartsController::ShowXY(QChartView* view, QXYSeries* series, const QPointF& point) {
    lblXY->setText(QString::fromStdString(PointCoordinatesText(point.x(), point.y())));
    lblXY->adjustSize();
    // The point goes from data through the series' axes to chart coordinates, then to scene, view
    // and window coordinates. The label's top-left corner lands on the clicked point.
    const QPointF inChart = view->chart()->mapToPosition(point, series);
    const QPoint inView = view->mapFromScene(view->chart()->mapToScene(inChart));
    lblXY->move(view->viewport()->mapTo(window_, inView));
    lblXY->show();
    lblXY->raise();
}

void ChartsController::ShowPercent(double value, const QPoint& viewportPos) {
    lbPercent->setText(QString::fromStdString(SharePercentText(value)));
    lbPercent->adjustSize();
    // Shifts the label 15 px up and left of the click, so it sits by the bar instead of under the
    // cursor.
    lbPercent->move(w_.ChartQSeg->viewport()->mapTo(window_, viewportPos) - QPoint(15, 15));
    lbPercent->show();
    lbPercent->raise();
}

void ChartsController::WarningClicked(bool twoOrMore, int index, const QPoint& globalPos) {
    const auto& labels = twoOrMore ? labels2_ : labels1_;
    // An index outside the labels list is ignored. The lists are refilled with the points in
    // ShowMeasurement.
    if (index < 0 || index >= static_cast<int>(labels.size())) return;
    const WarningMenu menu = ParseWarningLabel(labels[static_cast<size_t>(index)]);
    // The menu is cleared and rebuilt on each click, so the actions, each with a connection to one
    // vertical, belong only to the last warning clicked.
    PopupMenuWarnings->clear();
    for (const std::string& item : menu.items) {
        QAction* a = PopupMenuWarnings->addAction(Text(item));
        a->setData(menu.vertical);
        const int vertical = menu.vertical;
        connect(a, &QAction::triggered, this, [this, vertical] {
            // The callback is optional. Without it, choosing an item does nothing.
            if (onWarningChosen) onWarningChosen(vertical);
        });
    }
    // A label without menu items shows no menu, though the click still counts as handled.
    if (!menu.items.empty()) PopupMenuWarnings->popup(globalPos);
}

// Finds the point of a visible series nearest to a chart-coordinate position, within radius pixels
// measured after mapping each point through the series' axes. It returns -1 when none is that
// close.
int ChartsController::PointAt(QChartView* view, QXYSeries* series, const QPointF& chartPos, double radius) const {
    if (!series->isVisible()) return -1;
    const QList<QPointF> points = series->points();
    int best = -1;
    double bestDistance = radius;
    for (int i = 0; i < points.size(); ++i) {
        const QPointF at = view->chart()->mapToPosition(points[i], series);
        const double d = std::hypot(at.x() - chartPos.x(), at.y() - chartPos.y());
        // With <=, a later point at the same distance replaces an earlier one. For example, with
        // radius 9, points 4 px and 4 px away give the second.
        if (d <= bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Returns true only when the press hit something. eventFilter then swallows the press, so no
// rubber-band zoom starts.
bool ChartsController::HandleClick(QChartView* view, const QPoint& viewportPos, const QPoint& globalPos) {
    const QPointF chartPos = view->chart()->mapFromScene(view->mapToScene(viewportPos));
    if (view == w_.ChartQSeg) {
        const int bar = qWidth_->BarAt(chartPos);
        if (bar < 0) return false;
        // The value shown is the bar's y value, the same value drawn on the hidden share axis.
        ShowPercent(qWidth_->bars().points[static_cast<size_t>(bar)].y, viewportPos);
        return true;
    }
    if (view == w_.ChartDepth) {
        // Warnings2 is tried first, so where markers of both series overlap, the stronger marker
        // wins. The radius of 9 px fits the 14 px triangles.
        for (bool two : {true, false}) {
            const int i = PointAt(view, Series(two ? "SeriesWarnings2" : "SeriesWarnings"), chartPos, 9);
            if (i >= 0) {
                WarningClicked(two, i, globalPos);
                return true;
            }
        }
        return false;
    }
    if (view == w_.ChartProfileVx) {
        // Vx points take precedence over beam-3 points within 6 px.
        for (const char* name : {"SeriesVelocityX", "SeriesVelocityBeam3"}) {
            QXYSeries* series = Series(name);
            const int i = PointAt(view, series, chartPos, 6);
            if (i >= 0) {
                ShowXY(view, series, series->at(i));
                return true;
            }
        }
    }
    return false;
}

// Handles the events of every watched object. Resize and tab events are passed on after they are
// noted, while chart mouse input is mostly consumed here.
bool ChartsController::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (w_.tsGraphics && watched == w_.tsGraphics && type == QEvent::Resize) {
        FitHeights();
        return false;
    }
    if (watched == w_.ChartProfileVx && type == QEvent::Resize) {
        PlaceLegendButton();
        return false;
    }
    if (w_.PageControl && watched == w_.PageControl->tabBar()) {
        // Only a release on the tab bar clears the active chart, so the menu actions do nothing
        // until a chart is released on again.
        if (type == QEvent::MouseButtonRelease) activeChart_ = nullptr;
        return false;
    }
    QChartView* view = nullptr;
    // Only a viewport counts here. Events of the view object itself, apart from the resize above,
    // go on unchanged.
    for (auto& [v, s] : charts_)
        if (watched == v->viewport()) view = v;
    if (!view) return false;

    // Swallowing the context menu event keeps Qt's own right-click handling away, so the press and
    // release below decide between panning and the settings menu.
    if (type == QEvent::ContextMenu) return true; // the right button is handled below
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = mouse->position().toPoint();
    if (type == QEvent::MouseButtonPress) {
        // A hit on a bar, warning or point takes the press. Only a miss goes on to start the
        // rubber band.
        if (mouse->button() == Qt::LeftButton && HandleClick(view, pos, mouse->globalPosition().toPoint()))
            return true;
        if (mouse->button() == Qt::RightButton) {
            // A right press only arms panning. Whether the release shows the menu depends on
            // whether the mouse moved in between.
            panning_ = true;
            panMoved_ = false;
            panFrom_ = pos;
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            // Zooming with the rubber band is animated; filling the charts is not.
            view->chart()->setAnimationOptions(QChart::GridAxisAnimations);
        }
        return false;
    }
    if (type == QEvent::MouseMove) {
        // A move counts only while the pan is armed and the right button is still held.
        if (!panning_ || !(mouse->buttons() & Qt::RightButton)) return false;
        const int dy = pos.y() - panFrom_.y();
        if (std::abs(dy) >= 1) {
            // Panning is vertical only.
            view->chart()->scroll(0, dy);
            // The start point moves each step, so scrolling follows the mouse in increments and
            // not from the original press.
            panFrom_ = pos;
            panMoved_ = true;
        }
        return true;
    }
    // Release: this chart becomes ActiveChart.
    activeChart_ = view;
    if (mouse->button() == Qt::LeftButton) {
        QChart* chart = view->chart();
        // Animation is turned off after 400 ms, longer than the 250 ms animation, so the
        // rubber-band zoom can finish first. With chart as context, the timer is dropped if the
        // chart goes away.
        QTimer::singleShot(400, chart, [chart] { chart->setAnimationOptions(QChart::NoAnimation); });
        return false;
    }
    if (mouse->button() == Qt::RightButton) {
        const bool moved = panMoved_;
        panning_ = false;
        panMoved_ = false;
        // A right click without movement opens the settings menu. A drag only ends the pan.
        if (!moved) PopupMenuGraphSettings->popup(mouse->globalPosition().toPoint());
        return true;
    }
    return false;
}

} // namespace fm::app::charts
