// The charts of the main window driven as a user drives them: clicks on points, bars and warning
// markers, the chart pop-up menu on ActiveChart, the graph-axis dialog, the Graphics page layout,
// the graphics export, and screenshots of the Graphics page and every vertical chart page.
#include <QAction>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QValueAxis>
#include <QXYSeries>
#include <memory>

#include "GuiTestSupport.h"
#include "app/ChartViews.h"
#include "app/DataGrid.h"
#include "app/MainWindow.h"
#include "app/QtUserInterface.h"
#include "app/TorvelImportDialog.h"
#include "app/charts/ChartItems.h"
#include "app/charts/ChartsController.h"
#include "app/charts/GraphSettingsDialog.h"
#include "core/lang/TLang.h"
#include "core/workspace/Workspace.h"

using namespace fm;
using namespace fm::app;
using fm::app::charts::ChartsController;
using fm::guitest::ModalAnswerer;

namespace {

// One main window with its own workspace and user interface. Members are destroyed in reverse
// order, so the window goes before the workspace it was built on, and both go before ui.
struct Session {
    QtUserInterface ui;
    std::unique_ptr<Workspace> ws;
    std::unique_ptr<MainWindow> window;
    // Both accessors dereference the window without a check, so they may only be used after Start
    // has built it.
    ChartsController& charts() const { return *window->chartsController(); }
    ChartViews& views() const { return *window->charts(); }
};

// Returns the first axis of the chart that has the given alignment. The result is null when no
// axis matches, and qobject_cast also gives null when that axis is not a QValueAxis. Callers
// dereference the result directly.
QValueAxis* AxisOf(QChartView* view, Qt::Alignment alignment) {
    for (QAbstractAxis* a : view->chart()->axes())
        if (a->alignment() == alignment) return qobject_cast<QValueAxis*>(a);
    return nullptr;
}

// Viewport position of a value of a series.
QPoint ViewportPos(QChartView* view, QAbstractSeries* series, const QPointF& value) {
    // mapToPosition places the value in chart coordinates for the series' own axes. That point
    // then goes through scene coordinates to the view's viewport, which is where the mouse events
    // below are sent.
    const QPointF inChart = view->chart()->mapToPosition(value, series);
    return view->mapFromScene(view->chart()->mapToScene(inChart));
}

// Press and release go to the viewport rather than the view, because the graphics view takes its
// mouse input there. processEvents lets menus and labels that the click opens show up before the
// caller checks them.
void Click(QChartView* view, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(view->viewport(), button, {}, at);
    QApplication::processEvents();
}

} // namespace

// Each test slot builds its own Session with Start. dir_ holds the copied examples and the
// settings of every session, and shots_ collects the screenshots.
class ChartTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Path of the copy of the source examples inside dir_, so tests open copies rather than the
    // files in the source tree.
    QString examples_;
    QString shots_;
    // Counts the calls to Start, so each session gets a new settings folder: settings1, settings2
    // and so on.
    int sessions_ = 0;

    // Builds the workspace and window on a fresh INI path, so no session reads settings that an
    // earlier one wrote. The fixed size of 1280x860 keeps the layout checks and screenshots the
    // same from run to run, and the short wait lets the shown window lay itself out.
    std::unique_ptr<Session> Start() {
        auto s = std::make_unique<Session>();
        const QString settings = dir_.path() + QString("/settings%1/Flowmere.INI").arg(++sessions_);
        // The INI file sits inside the settingsN folder, so that folder is created first.
        QDir().mkpath(QFileInfo(settings).path());
        s->ws = std::make_unique<Workspace>(s->ui, lang(), settings.toStdString());
        s->window = std::make_unique<MainWindow>(*s->ws, s->ui);
        s->window->resize(1280, 860);
        s->window->show();
        QTest::qWait(10);
        return s;
    }

    // Opens an example as the command line does; a Torvel file goes through its window.
    void Open(Session& s, const QString& relative) {
        // The answerer is set up before the open so that it can answer modal windows raised during
        // OpenMeasurementFile. Boxes it was given no step for end up in unexpectedBoxes and fail
        // the check below.
        ModalAnswerer answer;
        const QString file = examples_ + "/" + relative;
        // Only a Torvel file gets a step: it waits until the import dialog reports success, then
        // presses OK.
        if (fm::InstrumentOfFile(file.toStdString()) == fm::Instrument::Torvel)
            answer.then([](QWidget* w) {
                auto* t = qobject_cast<TorvelImportDialog*>(w);
                QVERIFY2(t, "the Torvel window opens");
                QTRY_VERIFY(t->success());
                t->btnOK->click();
            });
        QVERIFY(s.window->OpenMeasurementFile(file));
        // Waits until the Torvel step, if there is one, has run before the result is judged.
        QTRY_VERIFY(answer.stepsDone());
        QVERIFY2(answer.unexpectedBoxes.isEmpty(), qPrintable(answer.unexpectedBoxes.join("; ")));
        QApplication::processEvents();
    }

    // Selects a page of the main tab widget pcMain, then lets the page switch take effect before
    // the caller goes on.
    void ShowPage(Session& s, QWidget* page) {
        QTabWidget* tabs = s.window->pcMain;
        tabs->setCurrentWidget(page);
        QApplication::processEvents();
    }

    // The event pass and the 50 ms wait give the charts time to repaint before grab. Each picture
    // is saved as a PNG file named after its shot in shots_.
    void Shoot(QWidget* w, const QString& name) {
        QApplication::processEvents();
        QTest::qWait(50);
        QVERIFY(w->grab().save(shots_ + "/" + name + ".png", "PNG"));
    }

private Q_SLOTS:
    // Qt Test runs the private slots in their declaration order, and initTestCase runs once before
    // all of them.
    void initTestCase();
    void graphicsPageSeriesAndHeights();
    void warningMarkerMenuSelectsTheVerticalsRow();
    void setAxisDoesNothingBeforeAChartWasClicked();
    void graphSettingsDialogWorksOnTheActiveChart();
    void undoZoomAndPanning();
    void clicksOnPointsAndBars();
    void legendButtonAndTabStrip();
    void graphicsExportWritesThreePictures();
    void screenshots();
};

// The examples are copied once for all tests. The screenshot folder lies under the binary dir, so
// it is kept after the QTemporaryDir is deleted.
void ChartTests::initTestCase() {
    QVERIFY(dir_.isValid());
    examples_ = dir_.path() + "/examples";
    QVERIFY(fm::guitest::CopyTree(fm::guitest::SourceDir() + "/examples", examples_));
    shots_ = fm::guitest::BinaryDir() + "/gui-screenshots/charts";
    QDir().mkpath(shots_);
}

void ChartTests::graphicsPageSeriesAndHeights() {
    auto s = Start();
    Open(*s, "tarvo/clean/MEAS.cfg");
    ChartsController& c = s->charts();
    const Workspace& ws = *s->ws;
    // The expected counts are tied to summary.shownVerticals: one speed point per shown vertical,
    // and four more points in the depth series.
    QCOMPARE(c.Series("SeriesSpeed")->count(), ws.summary.shownVerticals);
    QCOMPARE(c.Series("SeriesDepth")->count(), ws.summary.shownVerticals + 4);
    QCOMPARE(static_cast<int>(c.SpeedVector()->arrows().size()), ws.summary.shownVerticals);
    QVERIFY(!c.QWidth()->bars().empty());
    QVERIFY(!c.Series("SeriesIceBottom")->isVisible());
    // The bottom axes of the three charts follow the edges with a 1 % margin.
    const float e1 = ws.discharge.config.edge1Position, e2 = ws.discharge.config.edge2Position;
    // Worked example: edges at 2 and 12 give a margin of 0.1, so the bottom axis must start at 1.9
    // times lengthFactor, within 1e-5.
    const double margin = 0.01 * std::fabs(e2 - e1);
    for (QChartView* v : s->views().crossSection()) {
        QVERIFY(!v->chart()->legend()->isVisible());
        QVERIFY(std::fabs(AxisOf(v, Qt::AlignBottom)->min() - (e1 - margin) * ws.discharge.settings.lengthFactor) < 1e-5);
    }
    // The vertical on show is marked in the depth chart.
    QCOMPARE(c.Series("SeriesVertical")->count(), 2);

    // Heights: (page height - 24) / 3 for the two upper charts, on every resize.
    ShowPage(*s, s->window->tsGraphics);
    // Two window sizes check that the rule holds after a resize, not only at start-up.
    for (QSize size : {QSize(1280, 860), QSize(1000, 700)}) {
        s->window->resize(size);
        QApplication::processEvents();
        // Integer division: a page height of 750 gives (750 - 24) / 3 = 242.
        const int expected = (s->window->tsGraphics->height() - 24) / 3;
        QCOMPARE(s->views().ChartSpeed->height(), expected);
        QCOMPARE(s->views().ChartQSeg->height(), expected);
        // The depth chart gets the rest of the page, so it is only checked to be at least as tall
        // as the other two.
        QVERIFY(s->views().ChartDepth->height() >= expected);
    }

    // An ice measurement shows the ice and slush lines.
    Open(*s, "zox/ICE.ZOX");
    QVERIFY(c.Series("SeriesIceBottom")->isVisible());
    QVERIFY(c.Series("SeriesIceBottom")->count() > 2);
    QVERIFY(c.Series("SeriesSlushBoundary")->isVisible());
}

void ChartTests::warningMarkerMenuSelectsTheVerticalsRow() {
    auto s = Start();
    Open(*s, "zox/RIVER1.ZOX");
    Workspace& ws = *s->ws;
    ChartsController& c = s->charts();
    // The test relies on vertical 7 of this example having state 1.
    QVERIFY(ws.point.verticals[7].state == 1);
    // A marker of vertical 7 with two warnings, as the loader writes them.
    ZoxWarningMarker mark;
    // Marker coordinates are in display units: position and depth are multiplied by lengthFactor,
    // and the depth is negated.
    mark.position = ws.point.verticals[7].position * ws.discharge.settings.lengthFactor;
    mark.depth = -ws.point.verticals[7].depth * ws.discharge.settings.lengthFactor;
    mark.warnings = 2;
    // The label holds tab-separated fields: first the vertical number, then one field per warning.
    // The test expects one menu item per warning, each carrying 7 as its data.
    mark.label = "7\tSNR is < 10 dB.\tDischarge is > 5% of total.";
    // After the markers are replaced, ShowMeasurement rebuilds the series. With warnings = 2 the
    // marker must appear in SeriesWarnings2 only.
    ws.pointData.markers = {mark};
    c.ShowMeasurement();
    QCOMPARE(c.Series("SeriesWarnings2")->count(), 1);
    QCOMPARE(c.Series("SeriesWarnings")->count(), 0);

    ShowPage(*s, s->window->tsGraphics);
    QChartView* depth = s->views().ChartDepth;
    QXYSeries* marks = c.Series("SeriesWarnings2");
    Click(depth, ViewportPos(depth, marks, marks->at(0)));
    QTRY_VERIFY(c.PopupMenuWarnings->isVisible());
    const QList<QAction*> items = c.PopupMenuWarnings->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->text(), QStringLiteral("SNR is < 10 dB."));
    QCOMPARE(items[1]->text(), QStringLiteral("Discharge is > 5% of total."));
    for (QAction* a : items) QCOMPARE(a->data().toInt(), 7);
    // The menu is hidden before the actions are triggered, so it does not stay open across the
    // page switches below.
    c.PopupMenuWarnings->hide();

    // Each item opens the "Verticals Data" page on vertical 7.
    for (QAction* a : items) {
        ShowPage(*s, s->window->tsGraphics);
        // The selection is cleared first, so the row found afterwards can only come from the
        // triggered action.
        s->window->sGridVerticals->clearSelection();
        a->trigger();
        QCOMPARE(s->window->pcMain->currentWidget(), s->window->tsVerticalsData);
        const int row = s->window->sGridVerticals->currentRow();
        // The current row must be a data row, not one of the FixedRows, and its column 1 must read
        // 7.
        QVERIFY(row >= DataGrid::FixedRows);
        QCOMPARE(s->window->sGridVerticals->cellText(row, 1).trimmed(), QStringLiteral("7"));
    }
    // A click beside the markers opens no menu.
    c.PopupMenuWarnings->clear();
    // The click lands 40 px right of and 40 px above the only marker, away from its point.
    Click(depth, ViewportPos(depth, marks, marks->at(0)) + QPoint(40, -40));
    QVERIFY(c.PopupMenuWarnings->actions().isEmpty());
}

void ChartTests::setAxisDoesNothingBeforeAChartWasClicked() {
    auto s = Start();
    Open(*s, "tarvo/clean/MEAS.cfg");
    ChartsController& c = s->charts();
    ModalAnswerer answer;
    // No chart has been clicked yet. Both menu actions must then open neither the graph dialog nor
    // any message box.
    QCOMPARE(c.ActiveChart(), nullptr);
    c.mnuSetAxis->trigger();
    c.mnuUndoZoom->trigger();
    QTest::qWait(50);
    QVERIFY(!c.FormGraphSettings->isVisible());
    QVERIFY(answer.boxes.isEmpty());

    // A click on a chart makes it ActiveChart; a click on the tab strip of the vertical pages
    // leaves no chart active again.
    ShowPage(*s, s->window->tsGraphics);
    QChartView* speed = s->views().ChartSpeed;
    Click(speed, speed->viewport()->rect().center());
    QCOMPARE(c.ActiveChart(), speed);
    // PageControl is the tab widget of the vertical pages. A click on its first tab must clear
    // ActiveChart.
    QTabBar* tabs = s->window->PageControl->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCOMPARE(c.ActiveChart(), nullptr);
    c.mnuSetAxis->trigger();
    QTest::qWait(50);
    QVERIFY(!c.FormGraphSettings->isVisible());
}

void ChartTests::graphSettingsDialogWorksOnTheActiveChart() {
    auto s = Start();
    Open(*s, "tarvo/clean/MEAS.cfg");
    ChartsController& c = s->charts();
    ShowPage(*s, s->window->tsGraphics);
    QChartView* depth = s->views().ChartDepth;
    Click(depth, depth->viewport()->rect().center() + QPoint(30, 0));
    QCOMPARE(c.ActiveChart(), depth);
    QValueAxis* left = AxisOf(depth, Qt::AlignLeft);
    QValueAxis* bottom = AxisOf(depth, Qt::AlignBottom);

    ModalAnswerer answer;
    // The dialog is modal, so every check runs inside the answerer's step, while the dialog's own
    // event loop is running.
    answer.then([&](QWidget* w) {
        auto* d = dynamic_cast<charts::GraphSettingsDialog*>(w);
        QVERIFY2(d, "the graph-axis dialog opens");
        QCOMPARE(d->windowTitle(), QStringLiteral("Graph settings"));
        // It shows the chart's axes.
        QCOMPARE(d->edLeftMinimum->text(), QString::asprintf("%.2f", left->min()));
        QCOMPARE(d->edBottomMaximum->text(), QString::asprintf("%.2f", bottom->max()));
        QVERIFY(!d->cbLeftAuto->isChecked());
        QVERIFY(!d->cbInvertAxis->isChecked());
        // Leaving a field that holds no number: "Must enter a number", and back into the field.
        d->edLeftMaximum->setFocus();
        d->edLeftMaximum->setText(QStringLiteral("abc"));
        // A nested step answers the error box that opens when focus leaves the field holding
        // "abc".
        answer.then([](QWidget* box) {
            QCOMPARE(fm::guitest::BoxText(box), QStringLiteral("Error|Must enter a number"));
            fm::guitest::Press(box, QMessageBox::Ok);
        });
        // Tab moves focus out of the field, which starts the check. Once the box is answered,
        // focus must return to edLeftMaximum.
        QTest::keyClick(d->edLeftMaximum, Qt::Key_Tab);
        QTRY_VERIFY(answer.stepsDone());
        QTRY_COMPARE(d->focusWidget(), static_cast<QWidget*>(d->edLeftMaximum));
        // Apply: limits and inversion land on the chart.
        d->edLeftMinimum->setText(QStringLiteral("-4"));
        d->edLeftMaximum->setText(QStringLiteral("0.5"));
        d->cbInvertAxis->setChecked(true);
        d->cbBottomAuto->setChecked(false);
        d->edBottomMinimum->setText(QStringLiteral("2"));
        d->edBottomMaximum->setText(QStringLiteral("6"));
        // Apply puts the limits and the inversion on the chart while the dialog stays open, so the
        // axes can be read here.
        d->btnApply->click();
        QCOMPARE(left->min(), -4.0);
        QCOMPARE(left->max(), 0.5);
        QVERIFY(left->isReverse());
        QCOMPARE(bottom->min(), 2.0);
        QCOMPARE(bottom->max(), 6.0);
        // Automatic left axis: the limits are not taken, the axis spans the data again.
        d->cbLeftAuto->setChecked(true);
        d->cbInvertAxis->setChecked(false);
        d->btnOK->click();
    });
    c.mnuSetAxis->trigger();
    QTRY_VERIFY(answer.stepsDone());
    QVERIFY(!c.FormGraphSettings->isVisible());
    QVERIFY(!left->isReverse());
    QVERIFY(left->min() < -0.5);
    QVERIFY(left->max() > -0.1);
}

void ChartTests::undoZoomAndPanning() {
    auto s = Start();
    Open(*s, "zox/RIVER1.ZOX");
    ChartsController& c = s->charts();
    ShowPage(*s, s->window->tsGraphics);
    QChartView* q = s->views().ChartQSeg;
    QValueAxis* bottom = AxisOf(q, Qt::AlignBottom);
    QValueAxis* left = AxisOf(q, Qt::AlignLeft);
    const double b0 = bottom->min(), b1 = bottom->max(), l0 = left->min(), l1 = left->max();

    // Zoom with the rubber band (left drag), then pan vertically (right drag).
    const QRect plot = q->viewport()->rect().adjusted(80, 20, -80, -30);
    QTest::mousePress(q->viewport(), Qt::LeftButton, {}, plot.topLeft() + QPoint(40, 10));
    QTest::mouseMove(q->viewport(), plot.center());
    QTest::mouseRelease(q->viewport(), Qt::LeftButton, {}, plot.center());
    // The wait lets the zoom take effect before the axes are read.
    QTest::qWait(450);
    // The zoom must have narrowed the bottom span to less than 90 % of its original width.
    QVERIFY(bottom->max() - bottom->min() < (b1 - b0) * 0.9);
    QCOMPARE(c.ActiveChart(), q);
    const double zoomedLeft = left->min(), zoomedBottom = bottom->min();
    QTest::mousePress(q->viewport(), Qt::RightButton, {}, plot.center());
    QTest::mouseMove(q->viewport(), plot.center() + QPoint(0, 30));
    // A move event that reports RightButton as held is sent by hand, so the chart sees a
    // right-button drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(plot.center() + QPoint(0, 30)), QPointF(), Qt::NoButton,
                     Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(q->viewport(), &move);
    QTest::mouseRelease(q->viewport(), Qt::RightButton, {}, plot.center() + QPoint(0, 30));
    QVERIFY(left->min() != zoomedLeft);            // moved up or down ...
    QCOMPARE(bottom->min(), zoomedBottom);         // ... never sideways
    QVERIFY(!c.PopupMenuGraphSettings->isVisible()); // a drag is no menu click

    // A right click without moving opens the menu; "Undo Zoom" restores the chart.
    Click(q, plot.center(), Qt::RightButton);
    QTRY_VERIFY(c.PopupMenuGraphSettings->isVisible());
    c.PopupMenuGraphSettings->hide();
    // Undo Zoom must bring back exactly the four limits read before the zoom.
    c.mnuUndoZoom->trigger();
    QTest::qWait(50);
    QCOMPARE(bottom->min(), b0);
    QCOMPARE(bottom->max(), b1);
    QCOMPARE(left->min(), l0);
    QCOMPARE(left->max(), l1);
}

void ChartTests::clicksOnPointsAndBars() {
    auto s = Start();
    Open(*s, "tarvo/clean/MEAS.cfg");
    ChartsController& c = s->charts();

    // A share bar: lbPercent with its value, 15 px left of and above the click.
    ShowPage(*s, s->window->tsGraphics);
    QChartView* q = s->views().ChartQSeg;
    charts::BarItem* bars = c.QWidth();
    // The click goes to the middle bar; with 9 bars, mid = 9 / 2 = 4.
    const int mid = static_cast<int>(bars->bars().size() / 2);
    const QRectF bar = bars->BarRect(mid);
    // BarRect is in chart coordinates. It is mapped through the scene to the viewport, where the
    // click is sent.
    const QPoint at = q->mapFromScene(q->chart()->mapToScene(bar.center()));
    Click(q, at);
    QVERIFY(c.lbPercent->isVisible());
    // The label shows the bar's y value with one decimal and a percent sign, so 12.34 gives
    // "12.3%".
    QCOMPARE(c.lbPercent->text(), QString::asprintf("%.1f%%", bars->bars().points[static_cast<size_t>(mid)].y));
    // lbPercent is placed in window coordinates: the click point mapped from the viewport into the
    // window, moved 15 px left and 15 px up.
    QCOMPARE(c.lbPercent->pos(), q->viewport()->mapTo(s->window.get(), at) - QPoint(15, 15));
    // A new ShowMeasurement hides it.
    c.ShowMeasurement();
    QVERIFY(!c.lbPercent->isVisible());

    // A "Vx" point: lblXY with "x,y".
    s->window->PageControl->setCurrentWidget(s->views().tsVelocity);
    QApplication::processEvents();
    QChartView* vx = s->views().ChartProfileVx;
    QXYSeries* points = c.Series("SeriesVelocityX");
    QVERIFY(points->count() > 3);
    const QPointF p = points->at(2);
    Click(vx, ViewportPos(vx, points, p));
    QVERIFY(c.lblXY->isVisible());
    // Two decimals, separated by a comma, so the point (0.456, -1.2) gives "0.46,-1.20".
    QCOMPARE(c.lblXY->text(), QString::asprintf("%.2f,%.2f", p.x(), p.y()));
    // A "V Beam3" point too.
    QXYSeries* beam3 = c.Series("SeriesVelocityBeam3");
    QVERIFY(beam3->count() > 3);
    const QPointF p3 = beam3->at(3);
    Click(vx, ViewportPos(vx, beam3, p3));
    QCOMPARE(c.lblXY->text(), QString::asprintf("%.2f,%.2f", p3.x(), p3.y()));
}

void ChartTests::legendButtonAndTabStrip() {
    auto s = Start();
    Open(*s, "tarvo/clean/MEAS.cfg");
    ChartsController& c = s->charts();
    // The legend of ChartProfileVx shows the state that btnLegend toggles on and off.
    QLegend* legend = s->views().ChartProfileVx->chart()->legend();
    QVERIFY(!legend->isVisible());
    QCOMPARE(c.btnLegend->text(), QStringLiteral("Legend.."));
    c.btnLegend->click();
    QVERIFY(legend->isVisible());
    QCOMPARE(c.Series("SeriesPowerlaw")->name(), QStringLiteral("Powerlaw [6]"));
    QCOMPARE(c.Series("SeriesPowerlaw")->pen().color(), QColor(Qt::blue));
    s->window->PageControl->setCurrentWidget(s->views().tsVelocity);
    // The screenshot is taken while the legend is shown.
    Shoot(s->window->PageControl, "tarvo-vertical-velocity-legend");
    c.btnLegend->click();
    QVERIFY(!legend->isVisible());
    // The tab strip: white tabs, blue captions.
    QVERIFY(s->window->PageControl->tabBar()->styleSheet().contains("background: white"));
    QVERIFY(s->window->PageControl->tabBar()->styleSheet().contains("color: blue"));
}

void ChartTests::graphicsExportWritesThreePictures() {
    auto s = Start();
    Open(*s, "zox/RIVER1.ZOX");
    ShowPage(*s, s->window->tsGraphics);
    // The chosen name has two dots, and each expected file puts [n] after the part before the
    // first dot: Rhine.day.BMP becomes Rhine[1].day.BMP.
    const QString chosen = dir_.path() + "/pics/Rhine.day.BMP";
    QDir().mkpath(dir_.path() + "/pics");
    // The save-file chooser is replaced, so no file dialog opens and the export gets the chosen
    // path.
    s->window->chooseSaveFile = [chosen](const QString&, const QString&, const QString&) { return chosen; };
    // The answerer is active during the export, so any box that the export raises is answered.
    ModalAnswerer answer;
    s->window->ExportGraphics();
    for (const char* name : {"Rhine[1].day.BMP", "Rhine[2].day.BMP", "Rhine[3].day.BMP"}) {
        const QString file = dir_.path() + "/pics/" + name;
        // A size of more than 1000 bytes rules out empty or truncated files.
        QVERIFY2(QFileInfo(file).size() > 1000, qPrintable(file));
        QImage picture(file);
        QVERIFY2(!picture.isNull(), qPrintable(file));
        // Not a blank picture: the chart's lines are in it.
        QSet<QRgb> colours;
        // Every third pixel in both directions is sampled. More than 20 distinct colours shows
        // that more than a background was drawn.
        for (int y = 0; y < picture.height(); y += 3)
            for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y));
        QVERIFY2(colours.size() > 20, qPrintable(file));
    }
}

void ChartTests::screenshots() {
    struct Example {
        const char* file;
        const char* name;
    } examples[] = {
        {"tarvo/clean/MEAS.cfg", "tarvo"},
        {"zox/RIVER1.ZOX", "zox"},
        {"zox/ICE.ZOX", "ice"},
        {"zox/IMPERIAL.ZOX", "imperial"},
        {"torvel/brevik_short.tsv", "torvel"},
    };
    // Each example gets a new session, so no state from an earlier file carries over into its
    // shots.
    for (const Example& e : examples) {
        auto s = Start();
        Open(*s, e.file);
        ShowPage(*s, s->window->tsGraphics);
        Shoot(s->window->tsGraphics, QString("%1-graphics").arg(e.name));
        Shoot(s->window.get(), QString("%1-window").arg(e.name));
        // Selects profile 4, or the last profile when the file has fewer than 4.
        s->window->udProfileNr->setValue(std::min(4, s->window->udProfileNr->maximum()));
        QApplication::processEvents();
        QTabWidget* pages = s->window->PageControl;
        for (int i = 0; i < pages->count(); ++i) {
            // Tabs hidden for this file are skipped, so the shots only cover pages a user can
            // reach.
            if (!pages->isTabVisible(i)) continue;
            pages->setCurrentIndex(i);
            // The tab text is stripped of spaces and lower-cased to name the shot, so "Velocity
            // Profile" would give velocityprofile.
            const QString tab = pages->tabText(i).remove(' ').toLower();
            Shoot(pages, QString("%1-vertical-%2").arg(e.name, tab));
            // The vertical chart itself, large enough to read.
            if (auto* view = pages->widget(i)->findChild<QChartView*>()) {
                QVERIFY(view->width() > 150 && view->height() > 150);
            }
        }
    }
}

// A static Register object named "ChartTests". Because it is static, it is built during program
// start-up.
static fm::guitest::Register<ChartTests> registerChartTests("ChartTests");

#include "charts_ChartTests.moc"
