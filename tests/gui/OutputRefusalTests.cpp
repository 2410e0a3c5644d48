// The window's save dialogs refuse an output that is a file the measurement on show is made of
// (the same file under another name, through a symbolic or a hard link, or among the files of a
// multi-file save): an error box names the clash, nothing at all is written, the measurement's
// files keep their bytes and the measurement on show keeps its discharge.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>
#include <unistd.h>

#include "GuiTestSupport.h"
#include "ProgramRun.h"
#include "app/AppText.h"
#include "app/MainWindow.h"
#include "app/TextOutputSettingsDialog.h"

using namespace fm;
using namespace fm::app;
using fm::guitest::ModalAnswerer;

namespace {

class OutputRefusalTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.path() + "/" + name; }

    // Files of a folder (recursively), for "nothing was written".
    static QStringList Listing(const QString& folder) {
        QStringList out;
        QDir d(folder);
        for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            out << fi.fileName();
            if (fi.isDir() && !fi.isSymLink())
                for (const QString& inner : Listing(fi.absoluteFilePath())) out << fi.fileName() + "/" + inner;
        }
        out.sort();
        return out;
    }

    // The measurement files and their bytes.
    static QList<QByteArray> Bytes(const QStringList& files) {
        QList<QByteArray> out;
        for (const QString& f : files) out << fm::guitest::FileBytes(f);
        return out;
    }

    // Runs `save` (after `dialog` answered the window it opens, where there is one) expecting one
    // error box that names the clash; afterwards the folder holds the same files with the same
    // bytes and the window shows the same discharge.
    void ExpectRefused(fm::guitest::ProgramRun& run, const QString& folder, const QStringList& measurementFiles,
                       const std::function<void()>& save, ModalAnswerer::Step dialog = {}) {
        const QStringList before = Listing(folder);
        const QList<QByteArray> bytes = Bytes(measurementFiles);
        const float discharge = run.ws->result.discharge;
        ModalAnswerer answer;
        QString box;
        if (dialog) answer.then(dialog);
        answer.then([&box](QWidget* w) {
            box = fm::guitest::BoxText(w);
            fm::guitest::Press(w, QMessageBox::Ok);
        });
        save();
        QTRY_VERIFY(answer.stepsDone());
        QVERIFY2(box.startsWith("Error|Nothing written: ") && box.contains("is the same file as"), qPrintable(box));
        QCOMPARE(answer.unexpectedBoxes, QStringList());
        QCOMPARE(Listing(folder), before);
        QCOMPARE(Bytes(measurementFiles), bytes);
        QCOMPARE(run.ws->result.discharge, discharge);
        QVERIFY(run.ws->measurementShown);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Report pages and the graphics of a ZOX measurement: the file itself by another spelling,
    // a symbolic link and a hard link to it, and a graphics name whose second picture is the file.
    void zoxPageAndGraphicsSaves() {
        const QString folder = path("zox");
        QDir().mkpath(folder);
        const QString zox = folder + "/Rhine[2].ZOX";
        QVERIFY(QFile::copy(fm::guitest::SourceDir() + "/examples/zox/RIVER1.ZOX", zox));
        QVERIFY(QFile::link(zox, folder + "/link.ZOX"));
        QVERIFY(::link(QFile::encodeName(zox).constData(), QFile::encodeName(folder + "/hard.ZOX").constData()) == 0);

        auto run = fm::guitest::StartProgram(path("zox-settings/Flowmere.INI"));
        QVERIFY(run->window->OpenMeasurementFile(zox));
        QVERIFY(run->ws->measurementShown);
        MainWindow& w = *run->window;
        QString chosen;
        w.chooseSaveFile = [&chosen](const QString&, const QString&, const QString&) { return chosen; };

        const struct {
            const char* name;
            QString choice;
            QPushButton* button;
        } pages[] = {
            {"same file by another spelling", folder + "/../zox/./Rhine[2].ZOX", w.btnSummarySave},
            {"symbolic link", folder + "/link.ZOX", w.btnQAQCSave},
            {"hard link", folder + "/hard.ZOX", w.btnVerticalsSave},
        };
        for (const auto& page : pages) {
            chosen = page.choice;
            ExpectRefused(*run, folder, {zox}, [&] { page.button->click(); });
            if (QTest::currentTestFailed()) QFAIL(page.name);
        }

        // Rhine.ZOX gives Rhine[1].ZOX, Rhine[2].ZOX and Rhine[3].ZOX: the first and the last
        // must not be written either.
        chosen = folder + "/Rhine.ZOX";
        ExpectRefused(*run, folder, {zox}, [&] { w.mnuExport_Graphics->trigger(); });
    }

    // The text export of a Tarvo measurement into its vertical data file (through a symbolic
    // link) and its configuration (a hard link).
    void tarvoTextExportIntoTheMeasurement() {
        const QString folder = path("tarvo");
        QVERIFY(fm::guitest::CopyTree(fm::guitest::SourceDir() + "/examples/tarvo/clean", folder));
        const QString cfg = folder + "/MEAS.cfg";
        const QString verticals = folder + "/MEAS/Verticals.dat";
        QVERIFY(QFile::link(verticals, folder + "/v.TXT"));
        QVERIFY(::link(QFile::encodeName(cfg).constData(), QFile::encodeName(folder + "/c.TXT").constData()) == 0);

        auto run = fm::guitest::StartProgram(path("tarvo-settings/Flowmere.INI"));
        QVERIFY(run->window->OpenMeasurementFile(cfg));
        QVERIFY(run->ws->measurementShown);
        const QStringList files{cfg, verticals, folder + "/MEAS/RawVerticals.dat"};
        for (const QString& target : {folder + "/v.TXT", folder + "/c.TXT"}) {
            ExpectRefused(
                *run, folder, files, [&] { run->window->mnuExport_ExportToTextfile->trigger(); },
                [target](QWidget* w) {
                    auto* d = qobject_cast<TextOutputSettingsDialog*>(w);
                    QVERIFY(d);
                    d->edFileName->setText(target);
                    d->btnOK->click();
                });
            if (QTest::currentTestFailed()) QFAIL(qPrintable(target));
        }
    }
};

} // namespace

static fm::guitest::Register<OutputRefusalTests> registerOutputRefusalTests("OutputRefusalTests");

#include "OutputRefusalTests.moc"
