// The ZOX connect window driven against the stand-in meter on a pseudo-terminal: connect and
// listing, downloads (a checksum failure, Stop, the overwrite question, a hostile site name),
// upload, serial number, terminal, a port that is gone, a meter that does not answer, and the
// menu item with a double-click that opens a downloaded file in the main window.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "GuiTestSupport.h"
#include "ProgramRun.h"
#include "app/AppText.h"
#include "app/ConnectSplash.h"
#include "app/FileSelectDialog.h"
#include "app/MainWindow.h"
#include "app/QtUserInterface.h"
#include "app/ZoxConnectWindow.h"
#include "core/lang/TLang.h"
#include "core/link/ZoxListing.h"
#include "core/workspace/Workspace.h"
#include "support/IniFile.h"

using namespace fm;
using namespace fm::app;
using fm::guitest::ModalAnswerer;

namespace {

// The stand-in meter as a child process; its first output line is the device to open.
struct StandIn {
    QProcess process;
    QString device;
    // Starts zox_standin from the build's bin folder with "--timeout 60" put before the caller's
    // options. It waits up to 5 s for the process to start, then up to about 10 s (100 waits of
    // 100 ms) for one whole line. The trimmed first line becomes the device path. Returns false if
    // the process does not start or no non-empty line arrives, so every test wraps it in QVERIFY.
    bool Start(const QStringList& options) {
        process.setProgram(fm::guitest::BinaryDir() + "/bin/zox_standin");
        process.setArguments(QStringList{"--timeout", "60"} + options);
        process.start();
        if (!process.waitForStarted(5000)) return false;
        // Stops as soon as a full line can be read; a partial line would give a wrong device path.
        for (int i = 0; i < 100 && !process.canReadLine(); ++i) process.waitForReadyRead(100);
        device = QString::fromLocal8Bit(process.readLine()).trimmed();
        return !device.isEmpty();
    }
    // Kills the process whether the test passed or failed, then waits up to 3 s for it to end, so
    // each test's meter goes when its StandIn leaves scope.
    ~StandIn() {
        process.kill();
        process.waitForFinished(3000);
    }
};

// Whole-file contents, compared between the meter's export folder and the download folder.
const auto Bytes = fm::guitest::FileBytes;

// Only regular files, sorted by name, so the comparisons with fixed lists do not depend on
// directory order, and subfolders are left out.
QStringList FilesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

} // namespace

class ZoxConnectTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Folder for the screenshots the tests save; made once in initTestCase.
    QString shots_;
    // Counts the calls to Open so that each rig gets its own folder: rig1, rig2, and so on.
    int rigs_ = 0;
    QString path(const QString& name) const { return dir_.path() + "/" + name; }

    // A connect window over its own settings file, shown (which connects by itself).
    struct Rig {
        // Declared before fileSelect and window, so it is destroyed after both of them; both are
        // built over these settings.
        std::unique_ptr<IniFile> settings;
        QtUserInterface ui;
        std::unique_ptr<FileSelectDialog> fileSelect;
        std::unique_ptr<ZoxConnectWindow> window;
    };
    // Writes a fresh CRLF INI with the port and the data folder, then builds the dialog and window
    // over it and shows it. It returns before any connection finishes, so callers wait for the
    // listing or the error with QTRY checks.
    std::unique_ptr<Rig> Open(const QString& port, const QString& data) {
        const QString folder = path(QString("rig%1").arg(++rigs_));
        QDir().mkpath(folder);
        QDir().mkpath(data);
        const QString ini = folder + "/Flowmere.INI";
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly))
            f.write(QString("[Settings]\r\nComport=%1\r\n[ZOX]\r\nDataDirectory=%2\r\n").arg(port, data).toUtf8());
        f.close();
        auto r = std::make_unique<Rig>();
        r->settings = std::make_unique<IniFile>(toPath(ini));
        r->fileSelect = std::make_unique<FileSelectDialog>(*r->settings);
        r->window = std::make_unique<ZoxConnectWindow>(*r->settings, r->ui, r->fileSelect.get());
        // Shown without modality here, so that the modal answerer sees only the boxes.
        r->window->setModal(false);
        r->window->show();
        return r;
    }

private Q_SLOTS:
    void initTestCase();
    void downloadsThreeFilesOneFailingItsChecksum();
    void stopEndsOnlyTheDownloadInProgress();
    void overwriteCancelAndAHostileSiteName();
    void uploadSerialNumberAndTerminal();
    void storedPortThatIsGoneIsNotTried();
    void newFolderInTheDesktopFolder();
    void silentMeterFailsWithTheWindowUsable();
    void menuItemAndDoubleClickOpensAFile();
};

// Only the screenshot folder is shared; each test makes its own meter, folders and window.
void ZoxConnectTests::initTestCase() {
    QVERIFY(dir_.isValid());
    shots_ = fm::guitest::BinaryDir() + "/gui-screenshots";
    QDir().mkpath(shots_);
}

void ZoxConnectTests::downloadsThreeFilesOneFailingItsChecksum() {
    const QString served = path("served1"), data = path("data1");
    QDir().mkpath(served);
    StandIn meter;
    // Three files are served; "--bad-checksum B0002.ZOX" makes that file's transfer fail its
    // check. That is the one case that should end as a file renamed with _XXX plus a single
    // warning box.
    QVERIFY(meter.Start({"--export", served, "--file", "A0001.ZOX:1200", "--file", "B0002.ZOX:1500", "--file",
                         "C0003.QQC:900", "--bad-checksum", "B0002.ZOX"}));
    auto r = Open(meter.device, data);
    ZoxConnectWindow& w = *r->window;
    // The listing arrives asynchronously after show(); waits up to 10 s for all three entries.
    QTRY_COMPARE_WITH_TIMEOUT(w.CheckListBox->count(), 3, 10000);
    // The count can reach 3 before the connect sequence ends; later clicks need the window idle.
    QTRY_VERIFY(!w.busy());
    QCOMPARE(w.edSerialNumber->text(), QStringLiteral("ZX0417"));
    QCOMPARE(w.edFirmwareCPU->text(), QStringLiteral("2.14"));
    QCOMPARE(w.edFirmwareDSP->text(), QStringLiteral("1.07"));
    QCOMPARE(w.edMemorySize->text(), QStringLiteral("8388608"));
    QCOMPARE(w.edMemoryFree->text(), QStringLiteral("6291456"));
    // The plain ZOX listing header, converted from CP1252, is expected here. A ZOXU meter gets a
    // different header, as in the overwrite test.
    QCOMPARE(w.lblFileHeader->text(), fromCp1252(PlainListingHeader()));
    QCOMPARE(w.StatusBar->currentMessage(), QStringLiteral("Connected to ZOX."));
    QVERIFY(w.CheckListBox->item(0)->text().startsWith("A0001.ZOX        1200 "));
    // Passes if either the font asks for fixed pitch or the font actually resolved is fixed pitch,
    // so the padded columns line up.
    QCOMPARE(w.lblFileHeader->font().fixedPitch() || QFontInfo(w.lblFileHeader->font()).fixedPitch(), true);
    QCOMPARE(w.folder(), QDir(data).absolutePath());
    QVERIFY(w.grab().save(shots_ + "/zox_connect.png", "PNG"));

    ModalAnswerer answer;
    QString warning;
    // One answer is queued for the one expected box, the checksum warning; any other box goes to
    // unexpectedBoxes.
    answer.then([&](QWidget* box) {
        warning = fm::guitest::BoxText(box);
        fm::guitest::Press(box, QMessageBox::Ok);
    });
    // What shows while the files come in: the splash with its message.
    QStringList splashMessages;
    bool splashShot = false;
    QTimer watch;
    // Polls every 10 ms while the splash is visible. It keeps each distinct message once, in order
    // of first sight, and saves one screenshot at the first "Loading: " message.
    connect(&watch, &QTimer::timeout, this, [&] {
        if (w.splash()->isVisible()) {
            const QString m = w.splash()->lblMessage->text();
            if (!m.isEmpty() && !splashMessages.contains(m)) splashMessages << m;
            if (!splashShot && m.startsWith("Loading: ")) splashShot = w.splash()->grab().save(shots_ + "/zox_connect_splash.png", "PNG");
        }
    });
    watch.start(10);
    w.btnSelectAll->click();
    w.btnRetrieve->click();
    // Retrieve must not block: right after the click the window is still busy and Connect is
    // disabled until it ends.
    QVERIFY(w.busy()); // the click returned while the download runs
    QVERIFY(!w.btnConnect->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 20000);
    watch.stop();

    // The failed file is kept under a new name, not dropped. B0002.ZOX becomes B0002.ZOX_XXX with
    // all 1500 bytes, while A and C match the served bytes exactly.
    QCOMPARE(FilesIn(data), (QStringList{"A0001.ZOX", "B0002.ZOX_XXX", "C0003.QQC"}));
    QCOMPARE(Bytes(data + "/A0001.ZOX"), Bytes(served + "/A0001.ZOX"));
    QCOMPARE(Bytes(data + "/C0003.QQC"), Bytes(served + "/C0003.QQC"));
    QCOMPARE(Bytes(data + "/B0002.ZOX_XXX").size(), 1500);
    QVERIFY2(warning.startsWith("Warning|Checksum check failed. File is marked with _XXX. File:B0002.ZOX, checksum: "),
             qPrintable(warning));
    QCOMPARE(answer.unexpectedBoxes, QStringList{});
    QCOMPARE(splashMessages, (QStringList{"Loading: A0001.ZOX", "Loading: B0002.ZOX", "Loading: C0003.QQC"}));
    QVERIFY(splashShot);
    QVERIFY(!w.splash()->isVisible());
    // Both the splash and the progress bar are hidden once the download ends.
    QVERIFY(!w.ProgressBar1->isVisible());
    // The desktop list shows the measurement files only; entries stay checked.
    QStringList listed;
    // The desktop list shows A0001.ZOX and C0003.QQC but not the _XXX file.
    for (int i = 0; i < w.ZOXFileListBox->count(); ++i) listed << w.ZOXFileListBox->item(i)->text();
    QCOMPARE(listed, (QStringList{"A0001.ZOX", "C0003.QQC"}));
    QCOMPARE(w.CheckListBox->item(2)->checkState(), Qt::Checked);

    // Closing stores the port and the folder.
    w.close();
    // Values are read back from the settings object after close(), which is where the window
    // stores them.
    QCOMPARE(fromPath(r->settings->readString("Settings", "Comport", "")), meter.device);
    QCOMPARE(fromPath(r->settings->readString("ZOX", "DataDirectory", "")), QDir(data).absolutePath());
}

void ZoxConnectTests::stopEndsOnlyTheDownloadInProgress() {
    const QString served = path("served2"), data = path("data2");
    QDir().mkpath(served);
    StandIn meter;
    // "--pace 38400" slows the transfer enough to click Stop in the middle of BIG.ZOX; SMALL.ZOX
    // is queued after it.
    QVERIFY(meter.Start({"--pace", "38400", "--export", served, "--file", "BIG.ZOX:8000", "--file", "SMALL.ZOX:300"}));
    auto r = Open(meter.device, data);
    ZoxConnectWindow& w = *r->window;
    QTRY_COMPARE_WITH_TIMEOUT(w.CheckListBox->count(), 2, 10000);
    QTRY_VERIFY(!w.busy());
    ModalAnswerer answer;
    w.CheckListBox->item(0)->setCheckState(Qt::Checked);
    w.CheckListBox->item(1)->setCheckState(Qt::Checked);
    w.btnRetrieve->click();
    // Waits until BIG.ZOX is well under way (progress above 800) with Stop shown. The bar's
    // maximum is 8002 for the 8000-byte file.
    QTRY_VERIFY_WITH_TIMEOUT(w.btnStop->isVisible() && w.ProgressBar1->value() > 800, 10000);
    QCOMPARE(w.ProgressBar1->maximum(), 8002);
    // Escape in the middle of a transfer leaves the window and the download as they are.
    QTest::keyClick(w.CheckListBox, Qt::Key_Escape);
    QVERIFY(w.isVisible() && w.busy());
    w.btnStop->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 20000);
    // The stopped BIG.ZOX leaves no file, yet SMALL.ZOX is still fetched whole afterwards.
    QCOMPARE(FilesIn(data), QStringList{"SMALL.ZOX"});
    QCOMPARE(Bytes(data + "/SMALL.ZOX"), Bytes(served + "/SMALL.ZOX"));
    QCOMPARE(answer.boxes, QStringList{}); // no checksum warning for a download the user ended
}

// Checks three things. The existing RIVER1.ZOX is kept when Cancel answers the overwrite question.
// A site name containing "../../" writes only inside the data folder. Nothing appears in the two
// folders above it.
void ZoxConnectTests::overwriteCancelAndAHostileSiteName() {
    const QString served = path("served3"), data = path("h3/sub/data");
    QDir().mkpath(served);
    QDir().mkpath(data);
    {
        QFile old(data + "/RIVER1.ZOX");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old measurement");
    }
    StandIn meter;
    // With "--type ZOXU" each file carries a site name after its size, and the saved name comes
    // from that site name.
    QVERIFY(meter.Start({"--type", "ZOXU", "--export", served, "--file", "M0001.ZOX:1000:RIVER1", "--file",
                         "M0002.ZOX:1100:../../escape"}));
    auto r = Open(meter.device, data);
    ZoxConnectWindow& w = *r->window;
    QTRY_COMPARE_WITH_TIMEOUT(w.CheckListBox->count(), 2, 10000);
    QTRY_VERIFY(!w.busy());
    // The ZOXU listing adds a Site Name column to the header.
    QCOMPARE(w.lblFileHeader->text(), QStringLiteral("     FileName  | Size   |     Created    |   Site Name    "));
    ModalAnswerer answer;
    QString question;
    answer.then([&](QWidget* box) {
        question = fm::guitest::BoxText(box);
        fm::guitest::Press(box, QMessageBox::Cancel);
    });
    w.btnSelectAll->click();
    w.btnRetrieve->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 20000);
    QCOMPARE(question, QStringLiteral("Warning|File already exists. Overwrite ? "));
    QCOMPARE(Bytes(data + "/RIVER1.ZOX"), QByteArray("old measurement"));
    // M0002's site "../../escape" ends up as escape.ZOX in the data folder, holding M0002's bytes.
    QCOMPARE(FilesIn(data), (QStringList{"RIVER1.ZOX", "escape.ZOX"}));
    QCOMPARE(Bytes(data + "/escape.ZOX"), Bytes(served + "/M0002.ZOX"));
    QVERIFY(FilesIn(path("h3")).isEmpty());
    QVERIFY(FilesIn(path("h3/sub")).isEmpty());
    QCOMPARE(answer.unexpectedBoxes, QStringList{});
}

void ZoxConnectTests::uploadSerialNumberAndTerminal() {
    const QString up = path("up4"), log = path("serial4.log"), source = path("source4");
    QDir().mkpath(up);
    QDir().mkpath(source);
    QByteArray upload;
    // Byte i is (i*37) & 0xFF, for example i=7 gives 259 & 255 = 3. Since 37 is odd, every 256
    // bytes cover all values, so a dropped or shifted byte changes the comparison.
    for (int i = 0; i < 2500; ++i) upload.append(static_cast<char>((i * 37) & 0xFF));
    {
        QFile f(source + "/UP.ZOX");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(upload);
    }
    StandIn meter;
    QVERIFY(meter.Start({"--upload-dir", up, "--upload-gap", "300", "--serial-log", log, "--file", "M0001.ZOX:100"}));
    auto r = Open(meter.device, path("data4"));
    ZoxConnectWindow& w = *r->window;
    QTRY_COMPARE_WITH_TIMEOUT(w.CheckListBox->count(), 1, 10000);
    QTRY_VERIFY(!w.busy());

    // "Send File To ZOX" through the file-selection dialog.
    ModalAnswerer answer;
    // Fills in the file-selection dialog that opens modally from the menu item, then confirms it.
    answer.then([&](QWidget* dialog) {
        auto* d = qobject_cast<FileSelectDialog*>(dialog);
        QVERIFY(d);
        d->cbInstrument->setCurrentIndex(1);
        d->setFolder(source);
        d->edFileName->setText("UP.ZOX");
        d->btOK->click();
    });
    w.mnuSendFileToZOX->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 10000);
    // The status line reports the byte count sent, 2500 here.
    QCOMPARE(w.StatusBar->currentMessage(), QStringLiteral("OK (Bytes Sent 2500)"));
    // The meter writes the received file on its side in its own time, so both its existence and
    // its contents are polled.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(up + "/UP.ZOX"), 5000);
    QTRY_COMPARE(Bytes(up + "/UP.ZOX"), upload);

    // The serial number as typed, also empty, after the question.
    QStringList boxes;
    // Two answers are queued in order: the first handles the confirmation question, the second the
    // information box that follows the write.
    answer.then([&](QWidget* box) {
        boxes << fm::guitest::BoxText(box);
        fm::guitest::Press(box, QMessageBox::Ok);
    });
    answer.then([&](QWidget* box) {
        boxes << fm::guitest::BoxText(box);
        fm::guitest::Press(box, QMessageBox::Ok);
    });
    // Emptied so that writing an empty serial number is what gets checked; clicking the label
    // starts the write.
    w.edSerialNumber->clear();
    QTest::mouseClick(w.lblSerialNumber, Qt::LeftButton);
    QTRY_VERIFY(answer.stepsDone());
    QCOMPARE(boxes, (QStringList{"Warning|This will change the serial number. Are you sure ?",
                                 "Information|Serial Number written to ZOX."}));
    // The serial log holds "[]" for the empty number that was written.
    QTRY_COMPARE_WITH_TIMEOUT(Bytes(log), QByteArray("[]\n"), 5000);

    // The terminal: 100 pixels more window, local echo, Enter sends CR LF, the answer shows.
    const int height = w.height();
    QCOMPARE(w.ComTerminalPanel->maximumHeight(), 0);
    w.btnShowTerminal1->click();
    QCOMPARE(w.ComTerminalPanel->maximumHeight(), 100);
    QTRY_COMPARE(w.height(), height + 100);
    // Answers already in the terminal are counted first, so only the reply to this "$VER" is
    // awaited.
    const int answersBefore = w.ComTerminal->toPlainText().count("$VER,ZOX,");
    QTest::keyClicks(w.ComTerminal, "$VER");
    QTest::keyClick(w.ComTerminal, Qt::Key_Return);
    // Local echo shows the typed command and a newline at once, before any reply.
    QVERIFY(w.ComTerminal->toPlainText().contains("$VER\n"));
    QTRY_COMPARE_WITH_TIMEOUT(w.ComTerminal->toPlainText().count("$VER,ZOX,"), answersBefore + 1, 5000);
    w.btnShowTerminal1->click();
    QCOMPARE(w.ComTerminalPanel->maximumHeight(), 0);
    QTRY_COMPARE(w.height(), height);
}

// A stored port that does not exist gives the error box at once. No splash is shown, no port is
// opened, the window is not left busy, and the setting survives close().
void ZoxConnectTests::storedPortThatIsGoneIsNotTried() {
    ModalAnswerer answer;
    QString error;
    answer.then([&](QWidget* box) {
        error = fm::guitest::BoxText(box);
        fm::guitest::Press(box, QMessageBox::Ok);
    });
    bool splashSeen = false;
    QTimer watch;
    auto r = Open("/dev/ttyGONE_FLOWMERE", path("data5"));
    // Polls every 5 ms and latches any moment the splash was visible.
    connect(&watch, &QTimer::timeout, this, [&] { splashSeen = splashSeen || r->window->splash()->isVisible(); });
    watch.start(5);
    QTRY_VERIFY(answer.stepsDone());
    QCOMPARE(error, QStringLiteral("Error|Serial port /dev/ttyGONE_FLOWMERE not available. Cannot connect to ZOX"));
    // Gives the watcher time to run after the error before the splash check.
    QTest::qWait(100);
    QVERIFY(!splashSeen);
    QVERIFY(!r->window->port().isOpen());
    QVERIFY(!r->window->busy());
    // Closing keeps the stored port (the adapter may be plugged in again).
    r->window->close();
    QCOMPARE(r->settings->readString("Settings", "Comport", ""), std::string("/dev/ttyGONE_FLOWMERE"));
}

void ZoxConnectTests::newFolderInTheDesktopFolder() {
    const QString data = path("data8");
    ModalAnswerer answer;
    // The first box is the missing-port error; it is answered before the folder test starts.
    answer.then([](QWidget* box) { fm::guitest::Press(box, QMessageBox::Ok); }); // no such port
    auto r = Open("/dev/ttyGONE_FLOWMERE", data);
    ZoxConnectWindow& w = *r->window;
    QTRY_VERIFY(answer.stepsDone());
    QString caption, prompt;
    answer.then([&](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        QVERIFY(input);
        caption = input->windowTitle();
        prompt = input->labelText();
        input->setTextValue("NEW");
        input->accept();
    });
    w.SBNewDir->click();
    QTRY_VERIFY(answer.stepsDone());
    // The caption and the prompt are compared exactly as the input dialog shows them.
    QCOMPARE(caption, QStringLiteral("Nieuwe map"));
    QCOMPARE(prompt, QStringLiteral("Naam:"));
    QVERIFY(QFileInfo(data + "/NEW").isDir());
    QCOMPARE(w.DirectoryListBox->findItems("NEW", Qt::MatchExactly).size(), 1);
    // Cancel makes nothing.
    answer.then([](QWidget* dialog) {
        if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
            input->setTextValue("OTHER");
            input->reject();
        }
    });
    w.SBNewDir->click();
    QTRY_VERIFY(answer.stepsDone());
    QCOMPARE(QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"NEW"});
    // Into the new folder and back: the lists follow.
    Q_EMIT w.DirectoryListBox->itemActivated(w.DirectoryListBox->findItems("NEW", Qt::MatchExactly).first());
    QCOMPARE(w.folder(), QDir(data + "/NEW").absolutePath());
    Q_EMIT w.DirectoryListBox->itemActivated(w.DirectoryListBox->item(0)); // ".."
    QCOMPARE(w.folder(), QDir(data).absolutePath());
}

void ZoxConnectTests::silentMeterFailsWithTheWindowUsable() {
    StandIn meter;
    // "--mute" gives a meter that opens the device but never answers, so connecting must end by
    // time-out.
    QVERIFY(meter.Start({"--mute"}));
    ModalAnswerer answer;
    QString error;
    answer.then([&](QWidget* box) {
        error = fm::guitest::BoxText(box);
        fm::guitest::Press(box, QMessageBox::Ok);
    });
    QElapsedTimer clock;
    clock.start();
    auto r = Open(meter.device, path("data6"));
    ZoxConnectWindow& w = *r->window;
    // The window is busy and shows the splash while it waits for the meter.
    QTRY_VERIFY(w.busy());
    QTRY_VERIFY(w.splash()->isVisible());
    // While the meter is waited for, the window answers: the terminal opens and closes.
    w.btnShowTerminal1->click();
    QCOMPARE(w.ComTerminalPanel->maximumHeight(), 100);
    QTest::qWait(300);
    // Still waiting 300 ms later, yet the terminal toggle answered right away.
    QVERIFY(w.busy());
    w.btnShowTerminal1->click();
    QCOMPARE(w.ComTerminalPanel->maximumHeight(), 0);
    // "$VER" 3 s, the wake-up 0.1 + 1 s: the engine's own time-outs, with room for a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(!w.busy(), 9000);
    // Wall-clock check from before Open, so a wait that goes too long fails even if the window
    // becomes idle later.
    QVERIFY(clock.elapsed() < 9000);
    QCOMPARE(error, QStringLiteral("Error|Could not connect to ZOX. Check if ZOX is connected, power is on, and the "
                                   "right communication port is selected."));
    QCOMPARE(w.StatusBar->currentMessage(), QStringLiteral("NOT CONNECTED !"));
    QVERIFY(!w.port().isOpen());
    QVERIFY(!w.splash()->isVisible());
    // After the failure the port is closed, the splash is hidden and Connect can be pressed again.
    QVERIFY(w.btnConnect->isEnabled());
    QVERIFY(w.grab().save(shots_ + "/zox_connect_failed.png", "PNG"));
}

void ZoxConnectTests::menuItemAndDoubleClickOpensAFile() {
    const QString data = path("data7"), settings = path("main7/Flowmere.INI");
    QDir().mkpath(data);
    QDir().mkpath(QFileInfo(settings).path());
    QVERIFY(QFile::copy(fm::guitest::SourceDir() + "/examples/zox/RIVER1.ZOX", data + "/RIVER1.ZOX"));
    {
        QFile f(settings);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The settings name a missing port and the data folder that holds the copied example
        // RIVER1.ZOX.
        f.write(QString("[Settings]\r\nComport=/dev/ttyGONE_FLOWMERE\r\n[ZOX]\r\nDataDirectory=%1\r\n").arg(data).toUtf8());
    }
    QtUserInterface ui;
    Workspace ws(ui, lang(), toPath(settings), {});
    MainWindow main(ws, ui);
    main.show();
    QVERIFY(main.mnuZOX_Connect->isVisible());

    ModalAnswerer answer;
    bool sawWindow = false;
    // The port is not there: said at once, before the window is answered.
    answer.then([&](QWidget* box) {
        QCOMPARE(fm::guitest::BoxText(box),
                 QStringLiteral("Error|Serial port /dev/ttyGONE_FLOWMERE not available. Cannot connect to ZOX"));
        fm::guitest::Press(box, QMessageBox::Ok);
    });
    // The second modal is the connect window itself. A double-click on RIVER1.ZOX in its list is
    // what must open the file in the main workspace.
    answer.then([&](QWidget* modal) {
        auto* w = qobject_cast<ZoxConnectWindow*>(modal);
        QVERIFY(w);
        sawWindow = true;
        QCOMPARE(w->windowTitle(), QStringLiteral("BREVIK ZOX"));
        QCOMPARE(w->folder(), QDir(data).absolutePath());
        const auto found = w->ZOXFileListBox->findItems("RIVER1.ZOX", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        Q_EMIT w->ZOXFileListBox->itemDoubleClicked(found.first());
    });
    main.mnuZOX_Connect->trigger();
    // Set during trigger(), so the window runs modally inside the menu command and both answers
    // happen before trigger() returns.
    QVERIFY(sawWindow);
    QCOMPARE(answer.unexpectedBoxes, QStringList{});
    // The double-clicked file becomes the workspace's selected path and gives it an origin.
    QCOMPARE(fromPath(ws.SelectedPath), QDir(data).absoluteFilePath("RIVER1.ZOX"));
    QVERIFY(ws.origin != Origin::None);
    // The window lives on for the next use.
    QCOMPARE(main.findChildren<ZoxConnectWindow*>().size(), 1);
}

// A static registration object that names this test class as "ZoxConnectTests".
static fm::guitest::Register<ZoxConnectTests> registerZoxConnectTests("ZoxConnectTests");

#include "ZoxConnectTests.moc"
