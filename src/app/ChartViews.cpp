/*
 * Builds the main window's charts: three cross-section charts stacked on the graphics page and
 * four vertical charts, each on its own tab. MakeChart gives every chart the same base: no legend,
 * no margins, a bottom and a left value axis, and an empty series that keeps the axes drawn. The
 * charts share two gradient backgrounds, one for the cross-section group and one for the vertical
 * group. The left axis titles of the cross-section charts are set later through SetLeftAxisTitles.
 * Picture grabs a cross-section chart as an image, briefly widening the bottom margin for charts 1
 * and 2.
 */
#include "app/ChartViews.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/Translation.h"
#include <QValueAxis>

namespace fm::app {

namespace {

QChartView* MakeChart(const char* name, const QString& leftTitle, const QString& bottomTitle, QWidget* parent) {
    auto* chart = new QChart;
    chart->setObjectName(QString::fromLatin1(name));
    chart->legend()->hide();
    chart->setMargins(QMargins(0, 0, 0, 0));
    auto* x = new QValueAxis(chart);
    x->setTitleText(bottomTitle);
    auto* y = new QValueAxis(chart);
    y->setTitleText(leftTitle);
    // The cross-section charts' left captions carry unit texts: the main window sets them from
    // its translated captions.
    if (QByteArray(name).startsWith("ChartSpeed") || QByteArray(name).startsWith("ChartQSeg") ||
        QByteArray(name).startsWith("ChartDepth"))
        KeepUntranslated(y);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Axes are drawn for the series attached to them: an empty line keeps the frame on show
    // until the chart's data arrive.
    auto* frame = new QLineSeries(chart);
    frame->setObjectName(QStringLiteral("frame"));
    chart->addSeries(frame);
    frame->attachAxis(x);
    frame->attachAxis(y);
    // The chart and the view get the same object name, so either can be looked up.
    auto* view = new QChartView(chart, parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

QValueAxis* LeftAxis(QChartView* view) {
    const auto axes = view->chart()->axes(Qt::Vertical);
    // Returns null when a chart has no vertical axis or its first vertical axis is not a value
    // axis; callers skip the title then.
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.first());
}

QWidget* Page(const char* name, QChartView* chart) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    // The vertical charts are made without a parent; the page adopts them here.
    chart->setParent(page);
    l->addWidget(chart);
    return page;
}

QBrush Gradient(QColor top, QColor bottom) {
    QLinearGradient g(0, 0, 0, 1);
    // Bounding-box mode stretches the 0..1 gradient over the whole filled area, top color to
    // bottom color, whatever the chart's size.
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return QBrush(g);
}

} // namespace

ChartViews::ChartViews(QWidget* graphicsPage, QTabWidget* verticalPages) {
    ChartSpeed = MakeChart("ChartSpeed", QStringLiteral("Velocity"), QString(), graphicsPage);
    ChartQSeg = MakeChart("ChartQSeg", QStringLiteral("Q / Vertical"), QString(), graphicsPage);
    ChartDepth = MakeChart("ChartDepth", QStringLiteral("Depth"), QString(), graphicsPage);
    auto* stack = new QVBoxLayout(graphicsPage);
    stack->setContentsMargins(2, 2, 2, 2);
    stack->setSpacing(2);
    for (QChartView* v : crossSection()) stack->addWidget(v, 1);

    ChartProfileVx = MakeChart("ChartProfileVx", QStringLiteral("Depth"), QStringLiteral("Velocity"), nullptr);
    ChartAmplitude = MakeChart("ChartAmplitude", QStringLiteral("Depth"), QStringLiteral("Amplitude"), nullptr);
    ChartBeamV = MakeChart("ChartBeamV", QStringLiteral("Depth"), QStringLiteral("Beam velocity"), nullptr);
    ChartZOX = MakeChart("ChartZOX", QStringLiteral("Depth"), QStringLiteral("Velocity"), nullptr);
    // Amplitudes are plotted on a fixed 0..255 horizontal range.
    if (auto axes = ChartAmplitude->chart()->axes(Qt::Horizontal); !axes.isEmpty())
        axes.first()->setRange(0, 255);

    // The cross-section charts share the "Velocity" chart's background; the vertical charts share
    // the profile chart's.
    ChartSpeed->chart()->setBackgroundBrush(Gradient(QColor(0xff, 0xff, 0xff), QColor(0xdd, 0xe8, 0xf4)));
    // Copies the Velocity chart's brush, so the three cross-section backgrounds stay identical.
    for (QChartView* v : {ChartQSeg, ChartDepth}) v->chart()->setBackgroundBrush(ChartSpeed->chart()->backgroundBrush());
    ChartProfileVx->chart()->setBackgroundBrush(Gradient(QColor(0xff, 0xff, 0xff), QColor(0xe8, 0xf0, 0xe0)));
    for (QChartView* v : {ChartAmplitude, ChartBeamV, ChartZOX})
        v->chart()->setBackgroundBrush(ChartProfileVx->chart()->backgroundBrush());

    tsVelocity = Page("tsVelocity", ChartProfileVx);
    tsAmplitudes = Page("tsAmplitudes", ChartAmplitude);
    tsBeamVelocities = Page("tsBeamVelocities", ChartBeamV);
    tsZOXGraph = Page("tsZOXGraph", ChartZOX);
    verticalPages->addTab(tsVelocity, QStringLiteral("Velocity"));
    verticalPages->addTab(tsAmplitudes, QStringLiteral("Amplitudes"));
    verticalPages->addTab(tsBeamVelocities, QStringLiteral("Beam Velocities"));
    const int zox = verticalPages->addTab(tsZOXGraph, QStringLiteral("Velocities"));
    // The ZOX tab exists from the start but stays hidden.
    verticalPages->setTabVisible(zox, false);
}

void ChartViews::SetLeftAxisTitles(const QString& speed, const QString& qseg, const QString& depth) {
    if (QValueAxis* a = LeftAxis(ChartSpeed)) a->setTitleText(speed);
    if (QValueAxis* a = LeftAxis(ChartQSeg)) a->setTitleText(qseg);
    if (QValueAxis* a = LeftAxis(ChartDepth)) a->setTitleText(depth);
}

QPixmap ChartViews::Picture(int chart) const {
    // Any number other than 1 or 2 selects ChartDepth, but only 3 skips the margin change; 0 or 4
    // would grab ChartDepth with the widened margin.
    QChartView* view = chart == 1 ? ChartSpeed : chart == 2 ? ChartQSeg : ChartDepth;
    if (chart == 3) return view->grab();
    const QMargins kept = view->chart()->margins();
    // The new margin only takes effect once the chart's layout has run again.
    view->chart()->setMargins(QMargins(kept.left(), kept.top(), kept.right(), 5));
    // Runs the layout now, so the grab already shows the new margin.
    view->chart()->layout()->activate();
    const QPixmap picture = view->grab();
    // The bottom margin goes back to 0, as MakeChart set it, rather than to the saved value.
    view->chart()->setMargins(QMargins(kept.left(), kept.top(), kept.right(), 0));
    view->chart()->layout()->activate();
    return picture;
}

} // namespace fm::app
