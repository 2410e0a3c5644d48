// The upgrader window driven as a user drives it, offscreen, against the stand-in board on a
// pseudo-terminal: the file check on the dialog's choice only, the busy state, the close guard
// during the flash writing, the success box of this run only, the port error and the setting,
// and a whole upgrade with a lost acknowledgement. Pictures of the window idle and at work.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

#include "GuiTestSupport.h"
#include "support/SerialClock.h"
#include "upgrader/PumpDriver.h"
#include "upgrader/UpgradeWindow.h"

using fm::guitest::ModalAnswerer;
using fm::upgrader::UpgradeWindow;

namespace {

const QString kSelectFirst = QStringLiteral("Warning|Please select a file first.");
const QString kNotUpgradeFile =
    QStringLiteral("Warning|This is not a valid upgrade file ! (filename should contain '_V')");
const QString kSuccess = QStringLiteral("Information|Succesful Upgrade !");

// The stand-in board on its pseudo-terminal; its flash is written to a file at each reboot
// command, its packets to a log.
struct Board {
    QProcess process;
    QString device, flash, log;

    bool Start(const QString& folder, const QStringList& options) {
        flash = folder + "/board.flash";
        log = folder + "/board.log";
        process.start(fm::guitest::BinaryDir() + "/bin/board_standin",
                      QStringList{"--out", flash, "--log", log, "--timeout", "120"} + options);
        if (!process.waitForStarted(5000)) return false;
        QElapsedTimer t;
        t.start();
        while (!process.canReadLine() && t.elapsed() < 10000) process.waitForReadyRead(100);
        device = QString::fromLocal8Bit(process.readLine()).trimmed();
        return !device.isEmpty();
    }
    void Stop() {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished(5000);
    }
    ~Board() { Stop(); }
    int LogCount(const QString& prefix) const {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly)) return 0;
        int n = 0;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (QString::fromLocal8Bit(line).startsWith(prefix)) ++n;
        return n;
    }
};

// A line on one end of a pipe: what the other end writes arrives; once the other end is closed
// the descriptor stays "readable" with nothing to read, as a port whose device went away.
class PipePort : public fm::SerialPort {
public:
    explicit PipePort(int fd) : fd_(fd) {}
    void setName(const std::string&) override {}
    const std::string& name() const override { return name_; }
    bool open() override { return true; }
    bool close() override { return true; }
    bool isOpen() const override { return true; }
    bool configure(const fm::SerialSettings&) override { return true; }
    void clearBuffers() override {}
    size_t write(const uint8_t*, size_t count) override { return count; }
    size_t readAvailable(uint8_t* buffer, size_t max) override {
        ssize_t n = ::read(fd_, buffer, max);
        return n > 0 ? static_cast<size_t>(n) : 0;
    }
    size_t bytesWaiting() override { return 0; }
    bool waitReadable(int) override { return false; }
    size_t read(uint8_t*, size_t) override { return 0; }
    std::string lastError() const override { return {}; }

private:
    int fd_;
    std::string name_ = "pipe";
};

// An engine that only counts what it gets; its next timer is always two seconds away.
struct CountingEngine : fm::SerialPumpClient {
    fm::SteadySerialClock clock;
    size_t bytes = 0;
    void received(const uint8_t*, size_t count) override { bytes += count; }
    void runTimers(int64_t) override {}
    int64_t nextTimerMs() const override { return clock.nowMs() + 2000; }
};

QByteArray Image(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class UpgradeWindowTests : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString shots_;

    QString path(const QString& name) const { return dir_->path() + "/" + name; }

    QString WriteImage(const QString& name, int size) {
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(Image(size));
        return f.fileName();
    }

    // A settings file that names the port.
    QString Settings(const QString& port) {
        const QString ini = path("ZOX_Upgrade.INI");
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly)) f.write("[Settings]\r\nComport=" + port.toLocal8Bit() + "\r\n");
        return ini;
    }

    // The window over the board's port; reboot commands get a short wait (the full ten seconds
    // are the engine's unit tests' business).
    std::unique_ptr<UpgradeWindow> Open(const QString& port) {
        auto w = std::make_unique<UpgradeWindow>(Settings(port).toStdString());
        w->session().link().RebootWaitMs = 300;
        w->show();
        QTest::qWait(20);
        return w;
    }

    // btnFileSelect, and the dialog answered with a file.
    void Choose(UpgradeWindow& w, ModalAnswerer& answer, const QString& file) {
        answer.then([file](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY2(dialog, "the file dialog opens");
            QCOMPARE(dialog->nameFilters(), (QStringList{"ZOX Firmware (*.bin)", "All Files (*)"}));
            // Typed into the dialog's name field, as a user does (its folder view loads in the
            // background, so selecting in the view would race with it).
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(file);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        w.btnFileSelect->click();
    }

    static QStringList Log(const UpgradeWindow& w) {
        QStringList rows;
        for (int i = 0; i < w.MemoStatus->count(); ++i) rows << w.MemoStatus->item(i)->text();
        return rows;
    }

    void Shoot(QWidget& w, const QString& name) {
        QApplication::processEvents();
        QVERIFY(w.grab().save(shots_ + "/" + name + ".png", "PNG"));
    }

private Q_SLOTS:
    void initTestCase() {
        shots_ = fm::guitest::BinaryDir() + "/gui-screenshots/upgrader";
        QDir().mkpath(shots_);
    }
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void startTakesOnlyTheDialogsChoice() {
        Board board;
        QVERIFY(board.Start(dir_->path(), {}));
        const QString good = WriteImage("zox_v1.bin", 700);
        const QString bad = WriteImage("ZOXV1.bin", 700);
        ModalAnswerer answer;
        auto w = Open(board.device);
        QCOMPARE(w->windowTitle(), QStringLiteral("Upgrade"));
        QCOMPARE(w->cbPort->currentText(), board.device);

        // Nothing chosen; then a path typed into the field, which is not a choice.
        w->btnUpgrade->click();
        QTest::keyClicks(w->edRomFile, good);
        w->btnUpgrade->click();
        QCOMPARE(answer.boxes, (QStringList{kSelectFirst, kSelectFirst}));

        // The name check is made on the upper-case name: ZOXV1.bin has no "_V".
        Choose(*w, answer, bad);
        w->btnUpgrade->click();
        QCOMPARE(answer.boxes.last(), kNotUpgradeFile);
        // Typing over the chosen file changes nothing either: Start still checks the choice.
        w->edRomFile->clear();
        QTest::keyClicks(w->edRomFile, good);
        w->btnUpgrade->click();
        QCOMPARE(answer.boxes.mid(2), (QStringList{kNotUpgradeFile, kNotUpgradeFile}));
        QVERIFY2(Log(*w).isEmpty(), "a refused start does not touch the port");
        QCOMPARE(board.LogCount("status query"), 0);

        // zox_v1.bin is accepted; the field shows the shortened path.
        Choose(*w, answer, good);
        QCOMPARE(w->edRomFile->text().toStdString(),
                 fm::UpgradeSession::ShortenedFileText(good.toStdString(), w->edRomFile->width()));
        QVERIFY(w->edRomFile->text().endsWith(" .../zox_v1.bin"));
        w->btnUpgrade->click();
        QVERIFY(w->session().Busy());
        QVERIFY(!w->cbPort->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!w->session().Busy(), 15000);
        QCOMPARE(answer.boxes.last(), kSuccess);
        QVERIFY(w->cbPort->isEnabled());
        QCOMPARE(ReadAll(board.flash), Image(700));
    }

    void closeIsGuardedOnlyWhileTheFlashIsWritten() {
        Board board;
        // Slow answers, so that the flash writing lasts while the test acts.
        QVERIFY(board.Start(dir_->path(), {"--delay", "120"}));
        const QString image = WriteImage("ZOX_V2.bin", 5000);
        ModalAnswerer answer;
        {
            auto before = Open(board.device);
            QVERIFY(before->close()); // before any upgrade: asks nothing
            QVERIFY(answer.boxes.isEmpty());
        }
        auto w = Open(board.device);
        Choose(*w, answer, image);
        w->btnUpgrade->click();
        QVERIFY(w->btnCancel->isEnabled()); // still searching: closing is free
        QTRY_VERIFY_WITH_TIMEOUT(!w->btnCancel->isEnabled(), 10000);
        QVERIFY(!w->btnCancel->isVisible());

        // A second Start does nothing.
        const int rows = static_cast<int>(Log(*w).count("Searching for device..."));
        w->btnUpgrade->click();
        QCOMPARE(static_cast<int>(Log(*w).count("Searching for device...")), rows);

        // Close asks; No keeps the window and the upgrade goes on to its end.
        answer.then([](QWidget* box) {
            QCOMPARE(fm::guitest::BoxText(box),
                     QStringLiteral("Warning|Stopping the program while upgrading might corrupt the the \nfirmware, and "
                                    "your device might not recover from this.\n ARE YOU SURE YOU WANT TO STOP ?"));
            fm::guitest::Press(box, QMessageBox::No);
        });
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QVERIFY(w->session().Busy());
        QTRY_VERIFY_WITH_TIMEOUT(!w->session().Busy(), 20000);
        QCOMPARE(answer.boxes.last(), kSuccess);
        QCOMPARE(ReadAll(board.flash), Image(5000));
        QCOMPARE(board.LogCount("status query"), 1);
        QCOMPARE(Log(*w).count("Searching for device..."), 1);

        // After the upgrade: closing asks nothing and stores the port.
        const int boxes = static_cast<int>(answer.boxes.size());
        QVERIFY(w->close());
        QCOMPARE(answer.boxes.size(), boxes);
        QVERIFY(ReadAll(path("ZOX_Upgrade.INI")).contains("Comport=" + board.device.toLocal8Bit()));
    }

    void yesToTheGuardClosesDuringTheUpgrade() {
        Board board;
        QVERIFY(board.Start(dir_->path(), {"--delay", "120"}));
        ModalAnswerer answer;
        auto w = Open(board.device);
        Choose(*w, answer, WriteImage("ZOX_V3.bin", 8000));
        w->btnUpgrade->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w->btnCancel->isEnabled(), 10000);
        answer.then([](QWidget* box) { fm::guitest::Press(box, QMessageBox::Yes); });
        QVERIFY(w->close());
        QVERIFY(!w->session().Busy());
        // The board hears nothing more: no reboot command ever.
        const int blocks = board.LogCount("block ");
        QTest::qWait(500);
        QCOMPARE(board.LogCount("block "), blocks);
        QCOMPARE(board.LogCount("reboot command"), 0);
        QVERIFY(!answer.boxes.contains(kSuccess));
    }

    void wholeUpgradeWithALostAcknowledgement() {
        Board board;
        QVERIFY(board.Start(dir_->path(), {"--drop-ack", "1", "--delay", "40"}));
        const QString image = WriteImage("ZOX_V2_10.bin", 4000);
        ModalAnswerer answer;
        auto w = Open(board.device);
        Shoot(*w, "upgrade-idle");
        Choose(*w, answer, image);
        w->btnUpgrade->click();
        // During the wait for the lost acknowledgement the window stays live and shows progress.
        QTRY_VERIFY_WITH_TIMEOUT(Log(*w).contains("No Response, retry block!"), 10000);
        QVERIFY(w->session().Busy());
        QVERIFY(w->ProgressBar->value() > 0 && w->ProgressBar->value() < 99);
        QVERIFY(w->lblProgress->text().startsWith("Upgrade Progress: "));
        Shoot(*w, "upgrade-running");
        QTRY_VERIFY_WITH_TIMEOUT(!w->session().Busy(), 20000);
        QCOMPARE(answer.boxes, (QStringList{kSuccess}));
        QCOMPARE(w->ProgressBar->value(), 100);
        QCOMPARE(w->lblProgress->text(), QStringLiteral("Upgrade Progress: 100%"));
        const QStringList log = Log(*w);
        QVERIFY(log.contains("Timeout while waiting for bootloader"));
        QVERIFY(log.contains("Download Complete."));
        QVERIFY(log.contains("Board is rebooting."));
        QCOMPARE(log.last(), QStringLiteral("Ready."));
        QCOMPARE(ReadAll(board.flash), Image(4000));
        Shoot(*w, "upgrade-done");
    }

    void failedRunAfterASuccessShowsNoSuccessBox() {
        Board board;
        QVERIFY(board.Start(dir_->path(), {}));
        ModalAnswerer answer;
        auto w = Open(board.device);
        Choose(*w, answer, WriteImage("ZOX_V4.bin", 600));
        w->btnUpgrade->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w->session().Busy(), 15000);
        QCOMPARE(answer.boxes, (QStringList{kSuccess}));

        // The board is gone: the port does not open, and the log alone says so.
        board.Stop();
        const int rows = w->MemoStatus->count();
        w->btnUpgrade->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w->session().Busy(), 15000);
        QCOMPARE(answer.boxes, (QStringList{kSuccess}));
        QCOMPARE(Log(*w).mid(rows), (QStringList{"Failed to open communication port"}));
        QCOMPARE(w->ProgressBar->value(), 100); // kept until an upload resets it
    }

    void driverHandsDataOverAndNeverSpinsOnADeadLine() {
        int fds[2];
        QVERIFY(::pipe2(fds, O_NONBLOCK) == 0);
        PipePort port(fds[0]);
        CountingEngine engine;
        fm::SerialPump pump(port, engine.clock, engine);
        fm::upgrader::PumpDriver driver(pump, [] { return true; });
        driver.start(fds[0]);
        QTest::qWait(100);
        const long idleTurns = driver.turns();
        QVERIFY2(idleTurns < 5, "nothing to do: the driver sleeps");

        // Data arrives: handed over at once, not at the engine's next timer.
        QVERIFY(::write(fds[1], "abc", 3) == 3);
        QTRY_COMPARE_WITH_TIMEOUT(engine.bytes, size_t{3}, 5000); // at once on an idle machine; a busy one may wait

        // The other end goes away: the descriptor is "readable" for ever, yet the GUI thread
        // rests (a spinning driver turns thousands of times in this half second).
        ::close(fds[1]);
        const long before = driver.turns();
        QTest::qWait(500);
        QVERIFY2(driver.turns() - before < 40, qPrintable(QString::number(driver.turns() - before)));
        driver.stop();
        ::close(fds[0]);
    }

    void firstStartTakesTheFirstPortWithoutABox() {
        ModalAnswerer answer;
        const QString fresh = path("fresh/ZOX_Upgrade.INI");
        QDir().mkpath(path("fresh"));
        QFile::remove(fresh);
        auto w = std::make_unique<UpgradeWindow>(fresh.toStdString());
        w->show();
        QTest::qWait(20);
        QVERIFY(answer.boxes.isEmpty());
        QCOMPARE(w->cbPort->currentIndex(), w->cbPort->count() > 0 ? 0 : -1);
    }

    void unknownPortIsReportedAndTheFirstPortShown() {
        ModalAnswerer answer;
        auto w = Open(path("no-such-port"));
        QCOMPARE(answer.boxes,
                 (QStringList{"Error|Error setting up the serial port.\nThe port does not exist or is already in use."}));
        QCOMPARE(w->cbPort->currentIndex(), w->cbPort->count() > 0 ? 0 : -1);
        QVERIFY(w->close());
        if (w->cbPort->count() > 0)
            QVERIFY(ReadAll(path("ZOX_Upgrade.INI")).contains("Comport=" + w->cbPort->currentText().toLocal8Bit()));
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        char pattern[] = "/tmp/zox-upgrade-gui-XXXXXX";
        if (const char* made = mkdtemp(pattern)) qputenv("XDG_RUNTIME_DIR", made);
    }
    QApplication app(argc, argv);
    UpgradeWindowTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "UpgradeWindowTests.moc"
