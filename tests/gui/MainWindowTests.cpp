// The main window driven as a user drives it: File > Open through the file-selection dialog on
// every committed example, the shown texts compared with the Workspace's presentation model, the
// window's own edge cases, the export dialog and the page saves, and screenshots of the window.
#include <QChartView>
#include <QChart>
#include <QAbstractAxis>
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "GuiTestSupport.h"
#include "ProgramRun.h"
#include "app/AppText.h"
#include "app/ChartViews.h"
#include "app/DataGrid.h"
#include "app/ExportConfirmDialog.h"
#include "app/FileSelectDialog.h"
#include "app/MainWindow.h"
#include "app/StartupOptions.h"
#include "app/QtUserInterface.h"
#include "app/TextViewWindow.h"
#include "app/TorvelImportDialog.h"
#include "core/lang/TLang.h"
#include "core/workspace/Workspace.h"
#include "support/IniFile.h"

using namespace fm;
using namespace fm::app;
using fm::guitest::ModalAnswerer;

namespace {

using Session = fm::guitest::ProgramRun;

// Only the file name is passed to the core lookup, so the folder never affects the choice. A name
// the core does not recognise gives Instrument::Zox instead of an empty optional, so
// OpenThroughDialog always has an instrument index to select.
Instrument InstrumentOfFile(const QString& path) {
    return fm::InstrumentOfFile(QFileInfo(path).fileName().toStdString()).value_or(Instrument::Zox);
}

// Each line is converted from Cp1252 and the lines are joined with '\n' and no trailing newline,
// the form QPlainTextEdit::toPlainText returns. An empty vector gives an empty string.
QString Joined(const std::vector<std::string>& lines) {
    QStringList l;
    for (const auto& s : lines) l << fromCp1252(s);
    return l.join('\n');
}

// Visibility is checked through the tab's index because a hidden tab stays in the QTabWidget and
// keeps its index.
bool TabShown(QTabWidget* tabs, QWidget* page) { return tabs->isTabVisible(tabs->indexOf(page)); }

} // namespace

// Qt Test runs the private slots in declaration order after initTestCase. Every test except
// starredCellsArePaintedYellow starts its own program session through Start. All tests share the
// temporary folder and the copied examples, so files written by one test stay for the tests after
// it.
class MainWindowTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Points to the copy of the examples inside dir_, set in initTestCase. Tests open and write
    // there, never in the source tree.
    QString examples_;
    // Lies under the build folder, not dir_, so the screenshots remain after the run.
    QString shots_;
    // Counts sessions so that each Start gets its own settings file: the first gives
    // settings1/Flowmere.INI, the second settings2/Flowmere.INI. Program settings written by one
    // test therefore never reach another.
    int sessions_ = 0;

    // A plain join under the temporary folder; there is no existence check, so callers create
    // subfolders themselves with mkpath.
    QString path(const QString& name) const { return dir_.path() + "/" + name; }

    // sessions_ is incremented before it is used, so numbering starts at 1. The command-line
    // arguments go on to StartProgram unchanged. qWait spins the event loop for 10 ms so events
    // queued at start-up run before the test drives the window.
    std::unique_ptr<Session> Start(std::vector<std::string> args = {}) {
        auto s = fm::guitest::StartProgram(path(QString("settings%1/Flowmere.INI").arg(++sessions_)), {}, args);
        QTest::qWait(10);
        return s;
    }

    // File > Open: the dialog gets the instrument, the file's folder and the file, then OK.
    // With trigger false the steps are queued only: the caller adds the steps of the boxes that
    // follow, then triggers File > Open itself.
    void OpenThroughDialog(Session& s, ModalAnswerer& answer, const QString& file, bool trigger = true) {
        // The first entry of the file-type box is used for every file.
        const int fileType = 0;
        const Instrument instrument = InstrumentOfFile(file);
        // The step runs later, when the dialog appears, so it captures file, instrument and
        // fileType by value rather than by reference.
        answer.then([file, instrument, fileType](QWidget* w) {
            auto* d = qobject_cast<FileSelectDialog*>(w);
            QVERIFY2(d, "the file-selection dialog opens");
            // The instrument's enum value is used directly as the combo index, so the combo's
            // entries must follow the enum's order.
            d->cbInstrument->setCurrentIndex(static_cast<int>(instrument));
            d->cbFileType->setCurrentIndex(fileType);
            d->setFolder(QFileInfo(file).absolutePath());
            // The list only holds the file after setFolder has filled it; an exact match on the
            // bare file name is required.
            const auto items = d->FileListBox->findItems(QFileInfo(file).fileName(), Qt::MatchExactly);
            QVERIFY2(!items.isEmpty(), qPrintable("the file list shows " + file));
            d->FileListBox->setCurrentItem(items.first());
            // Selecting the list item must fill the name field. The comparison checks that before
            // OK is clicked.
            QCOMPARE(d->edFileName->text(), QFileInfo(file).fileName());
            d->btOK->click();
        });
        // Steps are consumed in the order the dialogs appear, so the Torvel window's step is
        // queued after the file-selection step and only for Torvel files.
        if (instrument == Instrument::Torvel)
            answer.then([](QWidget* w) {
                auto* t = qobject_cast<TorvelImportDialog*>(w);
                QVERIFY2(t, "the Torvel window opens");
                // The file loads once the window is up; OK when it has.
                QTRY_VERIFY(t->success());
                QVERIFY(!t->reMemo1->toPlainText().isEmpty());
                t->btnOK->click();
            });
        // With trigger false the menu is left to the caller, so steps for later boxes can be
        // queued before any dialog appears.
        if (trigger) s.window->mnuOpen->trigger();
    }

    // Every summary text on show equals the Workspace's presentation model.
    void CompareWithModel(Session& s) {
        // QVERIFY and QCOMPARE return from the function they sit in. A failure inside the lambda
        // ends only that call, so the next field is still compared, and the caller must check
        // QTest::currentTestFailed.
        const Workspace& ws = *s.ws;
        MainWindow& w = *s.window;
        // Only fields the model has filled are compared. Each must have a QLineEdit whose object
        // name is the field's name.
        ws.summary.fields.forEachFilled([&w](SummaryField field, const std::string& text) {
            auto* e = w.findChild<QLineEdit*>(QString::fromLatin1(SummaryFieldName(field)));
            QVERIFY2(e, SummaryFieldName(field));
            QCOMPARE(e->text(), fromCp1252(text));
        });
        // Captions with no QLabel of that object name on the window are skipped rather than
        // failed.
        for (size_t i = 0; i < CaptionCount; ++i) {
            const auto caption = static_cast<Caption>(i);
            if (auto* l = w.findChild<QLabel*>(QString::fromLatin1(CaptionObjectName(caption))))
                QCOMPARE(l->text(), fromCp1252(ws.captions.get(caption)));
        }
        // The memos are compared only when the model does not flag that no verticals are shown.
        if (!ws.summary.noVerticalsShown) {
            QCOMPARE(w.reMemo1->toPlainText(), Joined(ws.summary.memo1));
            QCOMPARE(w.reMemo2->toPlainText(), Joined(ws.summary.memo2));
        }
        QCOMPARE(w.windowTitle(), fromPath(ws.caption));
        // The selector's maximum is at least 1: a model maximum of 0 expects 1, and 7 expects 7.
        QCOMPARE(w.udProfileNr->maximum(), std::max(1, ws.summary.profileSelectorMax));
        QCOMPARE(TabShown(w.pcMain, w.tsTimeSeries), ws.pages.timeSeriesPage);
        QCOMPARE(TabShown(w.pcMain, w.tsSummary), ws.pages.summaryPage);
        QCOMPARE(TabShown(w.pcMain, w.tsFieldQualityCheck), ws.pages.fieldQualityCheckPage);
        QCOMPARE(w.mnuExport_ExportToTextfile->isVisible(), ws.pages.exportTextfile);
        QCOMPARE(w.mnuExport_TimeSeries->isVisible(), ws.pages.exportTimeSeries);
        // The ZOX details group must be hidden after every open.
        QVERIFY(!w.gbZOXDetails->isVisible());
        // The report pages show the core's report documents.
        QCOMPARE(w.reSummary->document()->blockCount(),
                 std::max<int>(1, static_cast<int>(w.PageDocument(ReportPage::Summary).paragraphs().size())));
        // When the quality-check document has no paragraphs, the expected text is empty.
        // QString::split on an empty report gives one empty string, so first() is "" and the two
        // still match.
        QCOMPARE(w.reQAReport->toPlainText().split('\n').first(),
                 fromCp1252(w.PageDocument(ReportPage::QualityCheck).paragraphs().empty()
                                ? std::string()
                                : w.PageDocument(ReportPage::QualityCheck).paragraphs().front().text));
    }

    // processEvents lets pending layout and paint events run first, so the grab shows the window's
    // current state. save fails if shots_ does not exist, which is why initTestCase creates it.
    void Shoot(MainWindow& w, const QString& name) {
        QApplication::processEvents();
        QVERIFY(w.grab().save(shots_ + "/" + name + ".png", "PNG"));
    }

    // The measurement files of the examples (those an instrument accepts), of one instrument if given.
    QStringList Examples(std::optional<Instrument> only = std::nullopt) const {
        // The examples folder is walked recursively and a file is kept when the core names an
        // instrument for it. With only set, it must also be that instrument.
        QStringList files;
        QDirIterator it(examples_, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const auto instrument = fm::InstrumentOfFile(QFileInfo(file).fileName().toStdString());
            if (instrument && (!only || instrument == only)) files << file;
        }
        // Sorting gives the same opening order on every platform, since QDirIterator's order is
        // not fixed.
        files.sort();
        return files;
    }

    // Plain concatenation; a missing file only shows up later, when the dialog's list does not
    // hold it.
    QString Example(const QString& relative) const { return examples_ + "/" + relative; }

    // The first Torvel file of the examples (committed, or made by the generator).
    QString TorvelExample() const {
        // Returns an empty QString when no Torvel file exists. Callers pass that on, so the dialog
        // step then fails on the missing list item.
        const QStringList files = Examples(Instrument::Torvel);
        return files.isEmpty() ? QString() : files.first();
    }

private Q_SLOTS:
    void initTestCase();
    void opensEveryExampleThroughTheDialog();
    void captionsGetOneUnitTextAfterTwoOpens();
    void zeroWidthTurnsTheWidthFieldRed();
    void invalidVerticalTurnsTheNumberFieldRed();
    void torvelImportHidesTheStandardDeviation();
    void failedOpenLeavesTheNeutralPageLayout();
    void averagedPointRefillsTheRawGrid();
    void starredCellsArePaintedYellow();
    void xmlExportCancelWritesNothingOkShowsTheFile();
    void pageSavesFollowTheExtension();
    void commandLineOpensAFileAndFixesTheCellSize();
    void droppedFileOpens();
    void screenshots();
};

// Runs once before all tests: it validates the temporary folder, copies the examples, makes sure
// Torvel files exist and creates the screenshot folder.
void MainWindowTests::initTestCase() {
    QVERIFY(dir_.isValid());
    examples_ = path("examples");
    // The examples are copied: opening writes side files and settings beside a measurement.
    QVERIFY(fm::guitest::CopyTree(fm::guitest::SourceDir() + "/examples", examples_));
    // Torvel files: the committed ones, else made by the Torvel generator of the build.
    if (!QDir(examples_ + "/torvel").exists()) {
        // The generator runs only when the copied examples have no torvel folder.
        QDir().mkpath(examples_ + "/torvel");
        const QString gen = fm::guitest::BinaryDir() + "/bin/torvel_gen";
        QVERIFY2(QFileInfo(gen).isExecutable(), "torvel_gen is built");
        // QProcess::execute returns the exit code, or a negative value when the program cannot
        // start or crashes, so comparing with 0 covers all three cases.
        QCOMPARE(QProcess::execute(gen, {"--verticals", "9", "-o", examples_ + "/torvel/BREVIK.TSV"}), 0);
        QCOMPARE(QProcess::execute(gen, {"--long", "--no-time", "-o", examples_ + "/torvel/LONG.TSV"}), 0);
    }
    shots_ = fm::guitest::BinaryDir() + "/gui-screenshots";
    QDir().mkpath(shots_);
}

void MainWindowTests::opensEveryExampleThroughTheDialog() {
    // Every example is opened in one session, one after another, so each open starts from the
    // state the previous one left.
    const QStringList files = Examples();
    // At least five files are required, so a wrong or empty examples folder cannot pass with an
    // empty loop.
    QVERIFY(files.size() >= 5);
    auto s = Start();
    ModalAnswerer answer;
    for (const QString& file : files) {
        OpenThroughDialog(*s, answer, file);
        // The file name goes into the failure message, so a failure names the example that caused
        // it.
        QTRY_VERIFY2(answer.stepsDone(), qPrintable(file));
        // A quick quality check holds no verticals: the summary says so, the window goes on.
        const bool quickCheck = QFileInfo(file).suffix().toLower() == "qqc";
        // Only a quick check expects a box, and exactly this one. Any other file must raise no box
        // that lacks a queued step.
        const QStringList expectedBoxes =
            quickCheck ? QStringList{"Error|Error showing verticals. (Maybe all verticals are marked invalid ?)"}
                       : QStringList{};
        // Boxes no step answered collect in unexpectedBoxes. They are cleared after the comparison
        // so the next file starts from an empty list.
        QTRY_COMPARE(answer.unexpectedBoxes, expectedBoxes);
        answer.unexpectedBoxes.clear();
        QVERIFY2(s->ws->origin != Origin::None, qPrintable(file));
        CompareWithModel(*s);
        // CompareWithModel's failures return only from it, so the loop stops here instead of
        // piling further failures on the first.
        if (QTest::currentTestFailed()) return;
        if (quickCheck) continue;
        // The vertical panel shows vertical 1.
        QCOMPARE(s->window->udProfileNr->value(), 1);
        // After an open, vertical 1 must show a position text.
        QVERIFY2(!s->window->findChild<QLineEdit*>("edPosition")->text().isEmpty(), qPrintable(file));
    }

    // A quick quality check after a Tarvo measurement: no vertical to show, yet the panel is a
    // point measurement's.
    for (const char* file : {"tarvo/clean/MEAS.cfg", "zox/CHECK.QQC"}) {
        OpenThroughDialog(*s, answer, Example(file));
        QTRY_VERIFY(answer.stepsDone());
    }
    // The quick check's error box is discarded; only the panel's state is checked below.
    answer.unexpectedBoxes.clear();
    MainWindow& w = *s->window;
    QVERIFY(TabShown(w.PageControl, w.charts()->tsZOXGraph));
    QVERIFY(!TabShown(w.PageControl, w.charts()->tsVelocity));
    QVERIFY(!w.findChild<QWidget*>("pnlAdditional")->isVisible());
    // The label keeps the point measurement's text even though the quick check shows no vertical.
    QCOMPARE(w.findChild<QLabel*>("lbProfiles_BCFactor")->text(), QStringLiteral("Bottom Coeff."));
}

// After a ZOX and then a Tarvo open, each caption carries its unit exactly once, for example
// "Width(m)".
void MainWindowTests::captionsGetOneUnitTextAfterTwoOpens() {
    auto s = Start();
    ModalAnswerer answer;
    OpenThroughDialog(*s, answer, Example("zox/RIVER1.ZOX"));
    QTRY_VERIFY(answer.stepsDone());
    OpenThroughDialog(*s, answer, Example("tarvo/clean/MEAS.cfg"));
    QTRY_VERIFY(answer.stepsDone());
    const QString width = s->window->findChild<QLabel*>("lbWidth")->text();
    QCOMPARE(width, QStringLiteral("Width(m)"));
    QCOMPARE(s->window->findChild<QLabel*>("lbTotalDischarge")->text(), QString::fromUtf8("Discharge(m³/s)"));
    // The cross-section charts' left axes carry the same unit texts.
    auto leftTitle = [&](const char* chart) {
        auto* view = s->window->findChild<QChartView*>(chart);
        const auto axes = view ? view->chart()->axes(Qt::Vertical) : QList<QAbstractAxis*>{};
        return axes.isEmpty() ? QString() : axes.first()->titleText();
    };
    QCOMPARE(leftTitle("ChartSpeed"), QStringLiteral("Velocity(m/s)"));
    QCOMPARE(leftTitle("ChartQSeg"), QString::fromUtf8("Q / Vertical(m³/s)"));
    QCOMPARE(leftTitle("ChartDepth"), QStringLiteral("Depth(m)"));
    // A cancelled third choice adds nothing either.
    answer.then([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    s->window->mnuOpen->trigger();
    QCOMPARE(s->window->findChild<QLabel*>("lbWidth")->text(), QStringLiteral("Width(m)"));
}

void MainWindowTests::zeroWidthTurnsTheWidthFieldRed() {
    // A copy of the clean Tarvo measurement whose last edge lies on its first.
    const QString folder = path("zerowidth");
    QVERIFY(fm::guitest::CopyTree(examples_ + "/tarvo/clean", folder));
    QFile cfg(folder + "/MEAS.cfg");
    QVERIFY(cfg.open(QIODevice::ReadWrite));
    QByteArray bytes = cfg.readAll();
    // 48 bytes are needed because the replaced range is 44 to 47 and the copied one is 32 to 35.
    QVERIFY(bytes.size() >= 48);
    bytes.replace(44, 4, bytes.mid(32, 4)); // edge 2 position := edge 1 position
    // readAll left the position at the end, so it returns to 0. The replacement keeps the length,
    // so the write overwrites the file in place.
    cfg.seek(0);
    cfg.write(bytes);
    cfg.close();

    auto s = Start();
    ModalAnswerer answer;
    OpenThroughDialog(*s, answer, folder + "/MEAS.cfg");
    QTRY_VERIFY(answer.stepsDone());
    // The model's flag is checked before the colour, so a failure shows whether the core or the
    // window is at fault.
    QVERIFY(s->ws->summary.widthIsZero);
    auto* width = s->window->findChild<QLineEdit*>("edWidth");
    // The field's Base colour must be pure red, not just a reddish tint.
    QCOMPARE(width->palette().color(QPalette::Base), QColor(Qt::red));

    // The next measurement with a width gives the field its normal colour back.
    OpenThroughDialog(*s, answer, Example("tarvo/clean/MEAS.cfg"));
    QTRY_VERIFY(answer.stepsDone());
    // The same QLineEdit is checked again: the window reuses the widget and must reset its
    // palette.
    QVERIFY(width->palette().color(QPalette::Base) != QColor(Qt::red));
}

void MainWindowTests::invalidVerticalTurnsTheNumberFieldRed() {
    auto s = Start();
    ModalAnswerer answer;
    OpenThroughDialog(*s, answer, Example("tarvo/awkward/AWKWARD.cfg"));
    QTRY_VERIFY(answer.stepsDone());
    QSpinBox* selector = s->window->udProfileNr;
    // Counts the verticals shown red, so the test cannot pass without meeting an invalid vertical.
    int redShown = 0;
    // Every vertical from 1 to the selector's maximum is visited in turn.
    for (int n = 1; n <= selector->maximum(); ++n) {
        selector->setValue(n);
        // processEvents lets the window react to the new value before the palette and the painting
        // are read.
        QApplication::processEvents();
        const bool red = selector->palette().color(QPalette::Base) == QColor(Qt::red);
        // What is painted, not only the palette: a pixel inside the field, left of the digits' end.
        const QImage image = selector->grab().toImage();
        // The pixel is at the middle of the width, 4 pixels above the bottom edge: for an 80 by 24
        // grab that is (40, 20).
        const QColor painted(image.pixel(image.width() / 2, image.height() - 4));
        // The palette and the painted pixel must agree both ways, red and not red.
        QCOMPARE(painted == QColor(Qt::red), red);
        if (red) ++redShown;
    }
    QVERIFY(redShown > 0); // the example holds an invalid vertical
    // Going back to vertical 1 must clear the red, so the example's first vertical is a valid one.
    selector->setValue(1);
    QVERIFY(selector->palette().color(QPalette::Base) != QColor(Qt::red));
}

void MainWindowTests::torvelImportHidesTheStandardDeviation() {
    auto s = Start();
    ModalAnswerer answer;
    OpenThroughDialog(*s, answer, Example("zox/RIVER1.ZOX"));
    QTRY_VERIFY(answer.stepsDone());
    // Visible after the ZOX open, so its absence after the Torvel import is a change the window
    // made.
    QVERIFY(s->window->findChild<QLineEdit*>("edStDDischarge")->isVisible());
    const QString tsv = TorvelExample();
    OpenThroughDialog(*s, answer, tsv);
    QTRY_VERIFY(answer.stepsDone());
    QCOMPARE(s->ws->origin, Origin::TorvelImport);
    QVERIFY(!s->window->findChild<QLineEdit*>("edStDDischarge")->isVisible());
    QVERIFY(!s->window->findChild<QLabel*>("lbStDDischarge")->isVisible());
    QVERIFY(s->window->findChild<QLineEdit*>("edStDDischarge")->text().isEmpty());
    QVERIFY(!s->window->mnuExport_ExportToTextfile->isVisible());
    // The import writes a .ZOX beside the TSV with the same complete base name: BREVIK.TSV gives
    // BREVIK.ZOX.
    QVERIFY(QFile::exists(QFileInfo(tsv).path() + "/" + QFileInfo(tsv).completeBaseName() + ".ZOX"));
    // After an import the window switches to the ZOX graph page of the charts.
    QCOMPARE(s->window->PageControl->currentWidget(), s->window->charts()->tsZOXGraph);

    // Cancel in the Torvel window: nothing written, nothing loaded.
    const QString other = path("torvelcancel/OTHER.TSV");
    // The copy goes to a fresh folder, so no .ZOX from the earlier import can be found there.
    QDir().mkpath(QFileInfo(other).path());
    QVERIFY(QFile::copy(tsv, other));
    const QString caption = s->window->windowTitle();
    answer.then([other](QWidget* w) {
        auto* d = qobject_cast<FileSelectDialog*>(w);
        QVERIFY(d);
        // The instrument is chosen by a fixed index here, not through InstrumentOfFile.
        d->cbInstrument->setCurrentIndex(2);
        d->setFolder(QFileInfo(other).absolutePath());
        // The name is typed into the field instead of chosen in the list.
        d->edFileName->setText("OTHER.TSV");
        d->btOK->click();
    });
    answer.then([](QWidget* w) {
        auto* t = qobject_cast<TorvelImportDialog*>(w);
        QVERIFY(t);
        QTRY_VERIFY(t->success());
        // Cancel is pressed only after the file has loaded, so the check covers a loaded but
        // refused import.
        t->btnCancel->click();
    });
    s->window->mnuOpen->trigger();
    QTRY_VERIFY(answer.stepsDone());
    // The cancelled import must leave no .ZOX beside the TSV.
    QVERIFY(!QFile::exists(path("torvelcancel/OTHER.ZOX")));
    // The title is unchanged, so nothing from OTHER.TSV was loaded.
    QCOMPARE(s->window->windowTitle(), caption);
}

void MainWindowTests::failedOpenLeavesTheNeutralPageLayout() {
    auto s = Start();
    ModalAnswerer answer;
    OpenThroughDialog(*s, answer, Example("zox/RIVER1.ZOX"));
    QTRY_VERIFY(answer.stepsDone());
    MainWindow& w = *s->window;
    // A ZOX measurement shows the time-series page and hides the summary page; the failed open
    // below must reverse both.
    QVERIFY(TabShown(w.pcMain, w.tsTimeSeries));
    QVERIFY(!TabShown(w.pcMain, w.tsSummary));
    w.pcMain->setCurrentWidget(w.tsTimeSeries);
    // The discharge text is kept so it can be compared after the failed open.
    const QString discharge = w.findChild<QLineEdit*>("edTotalDischarge")->text();

    // A Tarvo configuration whose verticals file is missing.
    QDir().mkpath(path("broken"));
    // Only the configuration is copied, not the verticals file beside it, so the open fails with
    // "File not found".
    QVERIFY(QFile::copy(examples_ + "/tarvo/clean/MEAS.cfg", path("broken/MEAS.cfg")));
    // The menu is not triggered yet: the error box's step must be queued after the dialog's, then
    // the caller triggers.
    OpenThroughDialog(*s, answer, path("broken/MEAS.cfg"), false);
    answer.then([](QWidget* box) {
        QVERIFY(fm::guitest::BoxText(box).startsWith("Error|File not found:"));
        fm::guitest::Press(box, QMessageBox::Ok);
    });
    w.mnuOpen->trigger();
    QTRY_VERIFY(answer.stepsDone());
    QVERIFY(!TabShown(w.pcMain, w.tsTimeSeries));
    QVERIFY(!TabShown(w.pcMain, w.tsDischargeSummary));
    QVERIFY(TabShown(w.pcMain, w.tsSummary));
    // The failed open moves the current page to the graphics tab even though the time-series tab
    // was current.
    QCOMPARE(w.pcMain->currentWidget(), w.tsGraphics);
    QVERIFY(!w.mnuExport_TimeSeries->isVisible());
    QVERIFY(w.mnuExport_ExportToTextfile->isVisible());
    // The previous texts stay until a measurement is shown again.
    QCOMPARE(w.findChild<QLineEdit*>("edTotalDischarge")->text(), discharge);
    // The site name already follows the failed file's name while the discharge keeps the previous
    // measurement's value.
    QCOMPARE(w.findChild<QLineEdit*>("edSiteName")->text(), QStringLiteral("MEAS"));

    // Nothing is loaded behind those texts: the exports do not start.
    bool dialogShown = false;
    // This step answers any dialog that appears. dialogShown then proves whether the export
    // started at all.
    answer.then([&dialogShown](QWidget* d) {
        dialogShown = true;
        if (auto* dialog = qobject_cast<QDialog*>(d)) dialog->reject();
    });
    w.mnuExport_ExportToXML->trigger();
    // A fixed wait gives an export dialog time to appear before the flag is read.
    QTest::qWait(100);
    QVERIFY(!dialogShown);
    QVERIFY(!QFileInfo::exists(path("broken/MEAS.XML")));
}

void MainWindowTests::averagedPointRefillsTheRawGrid() {
    auto s = Start();
    ModalAnswerer answer;
    OpenThroughDialog(*s, answer, Example("zox/RIVER1.ZOX"));
    QTRY_VERIFY(answer.stepsDone());
    MainWindow& w = *s->window;
    DataGrid& points = *w.sGridPoints;
    DataGrid& raw = *w.sGridRawPointData;
    // Data rows start at DataGrid::FixedRows; at least one must exist below the heading rows.
    QVERIFY(points.rowCount() > DataGrid::FixedRows);
    // The heading text is read before any row is selected, so the refills below can be checked
    // against it.
    const QString titles = raw.cellText(0, 0);
    int rowsWithKeys = 0;
    // The first and the last data rows are selected, covering both ends of the grid.
    for (int row : {DataGrid::FixedRows, points.rowCount() - 1}) {
        points.setCurrentCell(row, 0);
        // Column 2 of the points grid holds the key compared against field 1 of the raw sample
        // rows.
        const QString key = points.cellText(row, 2).trimmed();
        int expected = 0;
        // The expected count comes from the model: sample rows whose second field, trimmed, equals
        // the key. Rows with fewer than two fields are skipped.
        for (const auto& r : s->ws->pointData.sampleRows)
            if (r.fields.size() > 1 && fromCp1252(r.fields[1]).trimmed() == key) ++expected;
        int shown = 0;
        for (int r = DataGrid::FixedRows; r < raw.rowCount(); ++r) {
            // Rows with an empty first cell count as unused and are skipped, so only filled rows
            // must carry the key.
            if (raw.cellText(r, 0).isEmpty()) continue;
            QCOMPARE(raw.cellText(r, 1).trimmed(), key);
            ++shown;
        }
        QCOMPARE(shown, expected);
        rowsWithKeys += shown;
        QCOMPARE(raw.cellText(0, 0), titles); // the heading rows stay
    }
    // The sum across both rows must be positive, so the test cannot pass on two empty refills.
    QVERIFY(rowsWithKeys > 0);

    // A key that no raw line holds leaves the raw grid empty from row 2 on.
    points.setCellText(DataGrid::FixedRows, 2, "9999");
    // Moving to the next row and back changes the current cell twice, so the raw grid is refilled
    // for the edited row.
    points.setCurrentCell(DataGrid::FixedRows + 1, 0);
    points.setCurrentCell(DataGrid::FixedRows, 0);
    for (int r = DataGrid::FixedRows; r < raw.rowCount(); ++r) QVERIFY(raw.cellText(r, 0).isEmpty());
}

void MainWindowTests::starredCellsArePaintedYellow() {
    // A standalone grid without a session; only its painting of marked cells is checked.
    DataGrid grid("sGridVerticals");
    grid.setMarkStarredCells(true);
    // Rows 0 and 1 are headings. The star in "0.5*" marks model cell (2, 2), while (3, 2) holds a
    // plain "0.4".
    FillGridFromLines(grid, {"Time\tNr\tQ", "\t\t(m3/s)", "10:00:00\t1\t0.5*", "10:05:00\t2\t0.4"}, 0, 0, -1, {});
    // The grid is resized and shown so both cells are on screen and their visual rects are valid.
    grid.resize(400, 150);
    grid.show();
    QApplication::processEvents();
    const QImage image = grid.viewport()->grab().toImage();
    const QRect starred = grid.visualRect(grid.model()->index(2, 2));
    const QRect plain = grid.visualRect(grid.model()->index(3, 2));
    // A corner of the cell, away from the text.
    QCOMPARE(QColor(image.pixel(starred.right() - 2, starred.bottom() - 1)), QColor(Qt::yellow));
    QVERIFY(QColor(image.pixel(plain.right() - 2, plain.bottom() - 1)) != QColor(Qt::yellow));
    // The text is blue: some pixel of the starred cell is.
    bool blue = false;
    // The whole starred cell is scanned for a pixel with blue above 200 and red below 80. The
    // loops stop at the first such pixel.
    for (int x = starred.left(); x < starred.right() && !blue; ++x)
        for (int y = starred.top(); y < starred.bottom() && !blue; ++y)
            blue = QColor(image.pixel(x, y)).blue() > 200 && QColor(image.pixel(x, y)).red() < 80;
    QVERIFY(blue);
}

void MainWindowTests::xmlExportCancelWritesNothingOkShowsTheFile() {
    auto s = Start();
    ModalAnswerer answer;
    OpenThroughDialog(*s, answer, Example("zox/RIVER1.ZOX"));
    QTRY_VERIFY(answer.stepsDone());
    const QString xml = examples_ + "/zox/RIVER1.XML";
    // Removing any earlier export makes the existence checks below depend only on this test's
    // actions.
    QFile::remove(xml);

    answer.then([](QWidget* w) {
        auto* d = qobject_cast<ExportConfirmDialog*>(w);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Export to XML"));
        // Both changes are made before Cancel: the checks below show they are still stored even
        // though no file is written.
        d->rbDepthReferenceBottom->click();
        d->edStationNr->setText("2001");
        d->btnCancel->click();
    });
    s->window->mnuExport_ExportToXML->trigger();
    QTRY_VERIFY(answer.stepsDone());
    QVERIFY(!QFile::exists(xml));
    // The depth reference goes into the session's program settings.
    IniFile program(s->ws->ProgramSettings.path());
    QCOMPARE(program.readBool("Settings", "DepthReferenceBottom", false), true);
    // The station number goes into the INI beside the measurement, RIVER1.INI, and into the
    // window's field.
    IniFile side(toPath(examples_ + "/zox/RIVER1.INI"));
    QCOMPARE(side.readString("Settings", "StationNr", ""), std::string("2001"));
    QCOMPARE(s->window->findChild<QLineEdit*>("edStationNr")->text(), QStringLiteral("2001"));

    answer.then([](QWidget* w) {
        auto* d = qobject_cast<ExportConfirmDialog*>(w);
        QVERIFY(d);
        // The second export dialog opens with the stored station number.
        QCOMPARE(d->edStationNr->text(), QStringLiteral("2001"));
        d->btnOK->click();
    });
    s->window->mnuExport_ExportToXML->trigger();
    QTRY_VERIFY(answer.stepsDone());
    QVERIFY(QFile::exists(xml));
    // A successful export shows the written file in the text view, titled with its full path.
    TextViewWindow* view = s->window->textView();
    QVERIFY(view->isVisible());
    QCOMPARE(view->windowTitle(), xml);
    QVERIFY(view->reText->toPlainText().contains("2001"));
    view->close();
}

void MainWindowTests::pageSavesFollowTheExtension() {
    auto s = Start();
    ModalAnswerer answer;
    OpenThroughDialog(*s, answer, Example("zox/RIVER1.ZOX"));
    QTRY_VERIFY(answer.stepsDone());
    MainWindow& w = *s->window;
    QString chosen;
    QString proposed;
    // The chooser replaces the file dialog. It records the proposed name and returns chosen only
    // for the "Save Report" title; any other title gets an empty string.
    w.chooseSaveFile = [&](const QString& title, const QString&, const QString& p) {
        proposed = p;
        return title == "Save Report" ? chosen : QString();
    };
    const auto& header = w.HeaderDocument().paragraphs();
    // At least four header paragraphs are required; the saved file must begin with all of them.
    QVERIFY(header.size() >= 4);

    chosen = path("saves/RIVER1_Summary.TSV");
    // The saves folder must exist before the first save.
    QDir().mkpath(path("saves"));
    answer.then([&](QWidget* box) {
        QCOMPARE(fm::guitest::BoxText(box), "Information|Saved Report to :\n" + chosen);
        fm::guitest::Press(box, QMessageBox::Ok);
    });
    w.btnSummarySave->click();
    QTRY_VERIFY(answer.stepsDone());
    // The proposed name carries no extension.
    QCOMPARE(proposed, QStringLiteral("RIVER1_Summary"));
    QFile tsv(chosen);
    QVERIFY(tsv.open(QIODevice::ReadOnly));
    // Lines are split on '\n' and each must end in "\r", so the file uses CRLF line ends.
    const QList<QByteArray> lines = tsv.readAll().split('\n');
    // The file holds the header paragraphs first, then the summary page's first paragraph.
    for (size_t i = 0; i < header.size(); ++i)
        QCOMPARE(lines[static_cast<qsizetype>(i)], QByteArray::fromStdString(header[i].text + "\r"));
    QCOMPARE(lines[static_cast<qsizetype>(header.size())],
             QByteArray::fromStdString(w.PageDocument(ReportPage::Summary).paragraphs().front().text + "\r"));

    chosen = path("saves/RIVER1_QC.rtf");
    // No step is queued and no wait follows: the file is read right after the click.
    w.btnQAQCSave->click();
    QFile rtf(chosen);
    QVERIFY(rtf.open(QIODevice::ReadOnly));
    // An RTF file begins with "{\rtf".
    QVERIFY(rtf.readAll().startsWith("{\\rtf"));

    chosen = path("saves/RIVER1_Notes.txt");
    w.mnuExport_Notes->trigger();
    QVERIFY(QFileInfo::exists(chosen));
    // The notes export writes an empty file for this measurement but still reports the save. That
    // is checked through the boxes answer recorded.
    QCOMPARE(QFileInfo(chosen).size(), 0);
    QVERIFY(answer.boxes.last().startsWith("Information|Saved Report to :"));

    // A file that cannot be created: "File Create Error" and no "Saved Report" box.
    chosen = path("saves/missing-folder/X.RTF");
    answer.then([](QWidget* box) {
        QCOMPARE(fm::guitest::BoxText(box), QStringLiteral("Error|File Create Error"));
        fm::guitest::Press(box, QMessageBox::Ok);
    });
    w.btnVerticalsSave->click();
    QTRY_VERIFY(answer.stepsDone());
    QVERIFY(!answer.boxes.last().startsWith("Information"));

    // "&Graphics": three BMP pictures named with [1], [2], [3] before the first dot.
    w.chooseSaveFile = [&](const QString&, const QString&, const QString&) { return path("saves/Rhine.day.BMP"); };
    w.mnuExport_Graphics->trigger();
    for (const char* name : {"Rhine[1].day.BMP", "Rhine[2].day.BMP", "Rhine[3].day.BMP"}) {
        QFile bmp(path("saves/") + name);
        QVERIFY2(bmp.open(QIODevice::ReadOnly), name);
        // Every BMP file starts with the two bytes "BM".
        QVERIFY(bmp.read(2) == "BM");
    }
}

void MainWindowTests::commandLineOpensAFileAndFixesTheCellSize() {
    // "-cs025" fixes the cell size at 0.25, as the field shows. The measurement named next is
    // opened at start-up.
    auto s = Start({"-cs025", toPath(Example("tarvo/clean/MEAS.cfg"))});
    auto* cell = s->window->findChild<QLineEdit*>("edCellSize");
    QCOMPARE(cell->palette().color(QPalette::Base), QColor(Qt::yellow));
    QCOMPARE(cell->toolTip(), QStringLiteral("CELLSIZE SET TO FIXED VALUE ! (-CSxxx Commandline option)"));
    QCOMPARE(cell->text(), QStringLiteral("0.25"));
    // OpenMeasurementFile opens without any dialog and returns whether the open succeeded.
    QVERIFY(s->window->OpenMeasurementFile(Example("tarvo/clean/MEAS.cfg")));
    QCOMPARE(s->ws->origin, Origin::Tarvo);
    QCOMPARE(cell->text(), QStringLiteral("0.25")); // every vertical uses the fixed size
    // A path that names no measurement returns false.
    QVERIFY(!s->window->OpenMeasurementFile(path("notes.txt")));

    // A measurement file whose name holds "-cs" is opened, not read as a cell size.
    const QString odd = path("bridge-cs1.zox");
    QVERIFY(QFile::copy(Example("zox/RIVER1.ZOX"), odd));
    // Only the file is given; "-cs" inside its name must not count as an option.
    const StartupOptions named = ParseStartupOptions({toPath(odd)});
    QVERIFY(named.error.empty());
    QCOMPARE(named.measurementFile, toPath(odd));
    // With no option given, the first argument slot is left empty.
    QVERIFY(named.arguments.front().empty());
    const StartupOptions option = ParseStartupOptions({"-CS050", toPath(odd)});
    // The upper-case option is kept exactly as written, and the file after it is still taken as
    // the measurement.
    QCOMPARE(option.arguments.front(), std::string("-CS050"));
    QCOMPARE(option.measurementFile, toPath(odd));
    // "--" ends the options: a file whose name starts with '-' is a file.
    const StartupOptions dashed = ParseStartupOptions({"--settings", "s.ini", "--", "-x.ZOX"});
    QVERIFY(dashed.error.empty());
    QCOMPARE(dashed.measurementFile, std::string("-x.ZOX"));
    QCOMPARE(dashed.settingsPath, std::string("s.ini"));
    // After "--" only one file is accepted; two give an error.
    QVERIFY(!ParseStartupOptions({"--", "-a.ZOX", "-b.ZOX"}).error.empty());
}

void MainWindowTests::droppedFileOpens() {
    auto s = Start();
    MainWindow& w = *s->window;
    // Both events are sent synchronously, and qWait then lets the open run. The lambda returns
    // whether the enter event was accepted.
    auto drop = [&](const QList<QUrl>& urls) {
        QMimeData mime;
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &dropped);
        QTest::qWait(50);
        return enter.isAccepted();
    };
    // Not a measurement, or more than one file: refused, nothing opens.
    QVERIFY(!drop({QUrl::fromLocalFile(path("notes.txt"))}));
    QVERIFY(!drop({QUrl::fromLocalFile(Example("zox/RIVER1.ZOX")), QUrl::fromLocalFile(Example("zox/ICE.ZOX"))}));
    // The drop events are sent even when the enter is refused; the origin shows that neither
    // refused drop opened anything.
    QCOMPARE(s->ws->origin, Origin::None);

    QVERIFY(drop({QUrl::fromLocalFile(Example("zox/RIVER1.ZOX"))}));
    // QTRY_COMPARE waits, since the open may run after the drop event returns.
    QTRY_COMPARE(s->ws->origin, Origin::ZoxFile);
    QVERIFY(s->ws->measurementShown);
    QCOMPARE(w.findChild<QLineEdit*>("edSiteName")->text(), QStringLiteral("RIVER1"));
}

void MainWindowTests::screenshots() {
    // file is relative to the examples, or "torvel" for the first Torvel file; name is the PNG's
    // name; page is the text of the tab to show.
    struct Shot {
        const char* file;
        const char* name;
        const char* page;
    } shots[] = {
        {"tarvo/clean/MEAS.cfg", "tarvo", "Summary"},
        {"zox/RIVER1.ZOX", "zox", "Discharge Summary"},
        {"zox/ICE.ZOX", "ice", "Discharge Summary"},
        {"torvel", "torvel", "Summary"},
        {"zox/RIVER1.ZOX", "zox-timeseries", "Time Series"},
        {"zox/RIVER1.ZOX", "zox-verticals", "Verticals Data"},
        {"zox/CHECK.QQC", "quickcheck", "Quick Quality Check"},
    };
    for (const Shot& shot : shots) {
        // Each shot gets a new session, so no shot shows state left by another.
        auto s = Start();
        ModalAnswerer answer;
        OpenThroughDialog(*s, answer, QString(shot.file) == "torvel" ? TorvelExample() : Example(shot.file));
        QTRY_VERIFY(answer.stepsDone());
        QTabWidget* tabs = s->window->pcMain;
        // The tab is chosen by its text and only when visible. If none matches, the page the open
        // left current is the one captured.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == shot.page && tabs->isTabVisible(i)) tabs->setCurrentIndex(i);
        Shoot(*s->window, shot.name);
    }
}

// A namespace-scope object that hands the test class to fm::guitest::Register under this name
// during static initialisation.
static fm::guitest::Register<MainWindowTests> registerMainWindowTests("MainWindowTests");

#include "MainWindowTests.moc"
