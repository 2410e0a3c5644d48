/*
 * Builds a modal chart dialog that plots measured relative velocities as scatter points, with a
 * power-law curve for the exponent in a spin box drawn over them. One dialog is created per main
 * window and found again by its object name. Prepare must run before each showing, because it
 * resets the accepted flag and loads the data. Changing the spin box redraws only the curve, and
 * done lets the core decide whether the exponent is kept. The menu command reloads the workspace
 * when it was kept, and a screenshot registrar shows the same dialog without a modal loop.
 */
#include "app/PowerlawDialog.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include "app/AppText.h"
#include "app/CalculationSettingsDialog.h"
#include "app/MainWindow.h"
#include "app/QtUserInterface.h"
#include "app/Translation.h"
#include "app/WindowRegistry.h"
#include "core/charts/PowerLawFit.h"
#include "core/charts/VerticalViews.h"
#include "core/workspace/Workspace.h"

namespace fm::app {

namespace {

// Unpacks a 0xRRGGBB value; for 0x3366CC the shifts give red 0x33, green 0x66 and blue 0xCC, and
// any bits above the low 24 are ignored.
QColor ToColour(ChartColour c) { return QColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF)); }

void Fill(QXYSeries* series, const ChartSeries& data) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(data.size()));
    for (const ChartPoint& p : data.points) points.append(QPointF(p.x, p.y));
    // replace swaps in the whole point list in one step rather than appending points one by one.
    series->replace(points);
}

} // namespace

PowerlawDialog::PowerlawDialog(MainWindow& window, QWidget* parent) : QDialog(parent), window_(window) {
    setObjectName(QStringLiteral("FormFindPowerlaw"));
    setWindowTitle(QStringLiteral("Powerlaw fitting"));
    KeepUntranslated(this); // the title names the file on show (set in Prepare)
    setModal(true);
    resize(560, 620);

    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignTop);
    SeriesVx = new QScatterSeries;
    SeriesVx->setObjectName(QStringLiteral("SeriesVx"));
    SeriesVx->setName(QStringLiteral("Vx"));
    SeriesVx->setMarkerShape(QScatterSeries::MarkerShapeStar);
    SeriesVx->setMarkerSize(9);
    SeriesVx->setColor(ToColour(chart_colour::Red));
    SeriesVx->setBorderColor(ToColour(chart_colour::Red));
    SeriesPowerlaw = new QLineSeries;
    SeriesPowerlaw->setObjectName(QStringLiteral("SeriesPowerlaw"));
    SeriesPowerlaw->setName(QStringLiteral("Powerlaw"));
    SeriesPowerlaw->setPen(QPen(ToColour(PowerLawSeriesColour), 2));
    chart->addSeries(SeriesVx);
    chart->addSeries(SeriesPowerlaw);
    auto* x = new QValueAxis;
    // The axis ranges are fixed: x from 0 to 2, and depth from -1 at the bottom to 0 at the
    // surface; nothing here rescales them to the data.
    x->setRange(0, 2);
    auto* y = new QValueAxis;
    y->setRange(-1, 0);
    y->setTitleText(QStringLiteral("Depth"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Both series share the same pair of axes, and attaching needs the series and the axes to be
    // on the chart already, so this loop comes after addSeries and addAxis.
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    ChartProfileVx = new QChartView(chart, this);
    ChartProfileVx->setObjectName(QStringLiteral("ChartProfileVx"));
    ChartProfileVx->setRenderHint(QPainter::Antialiasing);

    lbOrder = new QLabel(QStringLiteral("Powerlaw"), this);
    lbOrder->setObjectName(QStringLiteral("lbOrder"));
    udOrder = new WrapSpinBox("udOrder", "meOrder", PowerLawOrderMinimum, PowerLawOrderMaximum, 1, this);
    udOrder->setValue(PowerLawOrderStart);
    // The spin box's own line edit becomes meOrder and is made read-only, so the exponent changes
    // only by stepping; the text is capped at three characters.
    meOrder = udOrder->edit();
    meOrder->setReadOnly(true);
    meOrder->setMaxLength(3);
    auto* row = new QHBoxLayout;
    row->addWidget(lbOrder);
    row->addWidget(udOrder);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ChartProfileVx, 1);
    layout->addLayout(row);

    // Each value change redraws only the curve for the new exponent; the measured points stay as
    // they are.
    connect(udOrder, &QSpinBox::valueChanged, this, [this] { DrawProfile(); });
}

void PowerlawDialog::Prepare() {
    Workspace& ws = window_.workspace();
    accepted_ = false;
    // File data is used only when the origin keeps a verticals file and a path is set; otherwise
    // BuildPowerLawFit gets an empty path and the curve series is emptied.
    const bool tarvo = TraitsOf(ws.origin).verticalsFile && !ws.VerticalsFilePath.empty();
    const PowerLawFitChart chart =
        BuildPowerLawFit(tarvo ? ws.VerticalsFilePath : std::string(), ws.discharge, udOrder->value(), ws.translate);
    // An empty caption from the core falls back to the translated default title.
    setWindowTitle(fromCp1252(chart.caption.empty() ? ws.translate("FormFindPowerlaw_FormFindPowerlaw", "Powerlaw fitting")
                                                    : chart.caption));
    Fill(SeriesVx, chart.vx);
    if (tarvo)
        DrawProfile();
    else
        SeriesPowerlaw->clear();
}

void PowerlawDialog::DrawProfile() { Fill(SeriesPowerlaw, PowerLawFitCurve(udOrder->value())); }

void PowerlawDialog::done(int result) {
    Workspace& ws = window_.workspace();
    // For a verticals-file origin, the core decides, with access to the user interface, whether
    // the exponent is kept; any other origin leaves accepted_ at the false value Prepare set.
    if (TraitsOf(ws.origin).verticalsFile)
        accepted_ = ClosePowerLawFit(ws.discharge, udOrder->value(), ws.ui, ws.translate);
    QDialog::done(result);
}

PowerlawDialog* PowerlawDialogOf(MainWindow& window) {
    // Only direct children with this object name count, so the dialog built with the window as its
    // parent is reused on later calls.
    auto* d = window.findChild<PowerlawDialog*>(QStringLiteral("FormFindPowerlaw"), Qt::FindDirectChildrenOnly);
    if (!d) d = new PowerlawDialog(window, &window);
    return d;
}

void RunPowerlawAnalyses(MainWindow& window) {
    Workspace& ws = window.workspace();
    // Nothing happens without a selected file or when the origin has no verticals file.
    if (ws.SelectedFileName.empty() || !TraitsOf(ws.origin).verticalsFile) return;
    PowerlawDialog* d = PowerlawDialogOf(window);
    d->Prepare();
    d->exec();
    // Reload runs only after the exponent was taken, and its result is passed to Refresh.
    if (d->accepted()) window.Refresh(ws.Reload());
}

namespace {

const MenuCommandRegistrar powerlawCommand("mnuTools_PowerlawAnalyses", RunPowerlawAnalyses);

const ScreenshotWindowRegistrar powerlawWindow("powerlaw", [](MainWindow& window) -> QWidget* {
    PowerlawDialog* d = PowerlawDialogOf(window);
    d->Prepare();
    // show returns at once, unlike exec, so the caller gets the widget back without entering a
    // modal loop.
    d->show();
    return d;
});

} // namespace

} // namespace fm::app
