// The first report page shown widens the main window, as far as the screen has room, so that the
// report's longest line is visible. ctest runs this class on the usual 800 x 600 offscreen screen
// (gui.ReportWidthTests: the window never grows past the screen for a report) and on a wide one
// (gui.ReportWidthTests.wide, the offscreen platform's screen file wide_screen.json: the whole
// report is visible, in English and in German, whose columns are wider).
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>

#include "GuiTestSupport.h"
#include "ProgramRun.h"

using namespace fm;
using namespace fm::app;

class ReportWidthTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.path() + "/" + name; }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(fm::guitest::StartLanguagesIn(dir_.path(), {"Flowmere_DE.LNG", "Flowmere_EN.LNG", "LANGUAGE.INI"}));
        QVERIFY(fm::guitest::CopyTree(fm::guitest::SourceDir() + "/examples/zox", path("zox")));
    }
    void cleanupTestCase() { fm::guitest::StartWithoutLanguages(); }

    void reportPagesWidenTheWindowWithinTheScreen_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("page");
        // Positions in LANGUAGE.INI: DE is 0, EN 1.
        for (int position : {1, 0})
            for (const char* page : {"tsDischargeSummary", "tsFieldQualityCheck"})
                QTest::addRow("%s %s", position ? "EN" : "DE", page) << position << page;
    }
    void reportPagesWidenTheWindowWithinTheScreen() {
        QFETCH(int, position);
        QFETCH(QString, page);
        QVERIFY(lang().SelectLanguage(position, nullptr));
        auto run = fm::guitest::StartProgram(path("Flowmere.INI"));
        run->ui.setUnattended(true);
        MainWindow& window = *run->window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int before = window.frameGeometry().width();
        QVERIFY(window.OpenMeasurementFile(path("zox/RIVER1.ZOX")));
        QWidget* tab = window.findChild<QWidget*>(page);
        QVERIFY(tab);
        window.pcMain->setCurrentWidget(tab);
        QTextEdit* report = tab->findChild<QTextEdit*>();
        QVERIFY(report);
        const int screenWidth = window.screen()->availableGeometry().width();
        auto hidden = [report] { return report->horizontalScrollBar()->maximum(); };
        // Either the whole report is visible, or the window took the whole screen width for it
        // (the widening runs once the window has laid out the report).
        QTRY_VERIFY2_WITH_TIMEOUT(hidden() == 0 || window.frameGeometry().width() >= screenWidth - 1,
                                  qPrintable(QString("%1 px of the report hidden in a window %2 wide on a screen %3 wide")
                                                 .arg(hidden()).arg(window.frameGeometry().width()).arg(screenWidth)),
                                  3000);
        const int after = window.frameGeometry().width();
        // The window is never narrower than its controls need (on a small screen that can be more
        // than the screen); the report never widens it past the screen.
        const int minimum = window.minimumSizeHint().width() + (after - window.width());
        QVERIFY2(after <= std::max({before, screenWidth, minimum}),
                 qPrintable(QString("window %1 -> %2 on a screen %3 wide").arg(before).arg(after).arg(screenWidth)));
        if (screenWidth >= 1600) QCOMPARE(hidden(), 0);
        if (!qEnvironmentVariableIsEmpty("FLOWMERE_REPORT_WIDTH_SHOTS"))
            window.grab().save(qEnvironmentVariable("FLOWMERE_REPORT_WIDTH_SHOTS") + "/" + QTest::currentDataTag() + ".png");
    }
};

static fm::guitest::Register<ReportWidthTests> registerReportWidthTests("ReportWidthTests");

#include "ReportWidthTests.moc"
