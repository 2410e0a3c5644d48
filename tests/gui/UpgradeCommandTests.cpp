// Tools > "ZOX Firmware &Upgrade": the warning first, then the upgrader from the program's folder
// started on its own (a stand-in script here), or the error with the full path when it is missing.
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <memory>

#include "GuiTestSupport.h"
#include "app/AppText.h"
#include "app/MainWindow.h"
#include "app/QtUserInterface.h"
#include "app/ZoxUpgradeCommand.h"
#include "core/lang/TLang.h"
#include "core/workspace/Workspace.h"

using namespace fm;
using namespace fm::app;
using fm::guitest::ModalAnswerer;

class UpgradeCommandTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QtUserInterface ui_;
    std::unique_ptr<Workspace> ws_;
    std::unique_ptr<MainWindow> window_;

    QString path(const QString& name) const { return dir_.path() + "/" + name; }

    QAction* Item() const { return window_->findChild<QAction*>(QStringLiteral("mnuTools_ZOXFirmwareUpgrade")); }

    // The warning comes first; the given button answers it.
    void Trigger(ModalAnswerer& answer, QMessageBox::StandardButton button) {
        answer.then([button](QWidget* w) {
            QCOMPARE(fm::guitest::BoxText(w), QStringLiteral("Warning|Upgrading will delete all data on the ZOX !"));
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box && box->button(QMessageBox::Ok) && box->button(QMessageBox::Cancel));
            fm::guitest::Press(w, button);
        });
        Item()->trigger();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QDir().mkpath(path("bin"));
        QDir().mkpath(path("settings"));
        ws_ = std::make_unique<Workspace>(ui_, lang(), toPath(path("settings/Flowmere.INI")), std::vector<std::string>{});
        window_ = std::make_unique<MainWindow>(*ws_, ui_);
        window_->show();
        QVERIFY(Item());
        UpgraderFolderOverride() = toPath(path("bin/"));
    }
    void cleanupTestCase() { UpgraderFolderOverride().clear(); }

    void startsTheUpgraderWithoutWaiting() {
        // The stand-in notes how it was started, then stays a while: the command must be back
        // long before it ends.
        const QString program = path("bin/zox_upgrade");
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$# $(pwd)\" > \"$(dirname \"$0\")/started.tmp\"\n"
                     "mv \"$(dirname \"$0\")/started.tmp\" \"$(dirname \"$0\")/started\"\nsleep 3\n"
                     "touch \"$(dirname \"$0\")/ended\" 2>/dev/null\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        ModalAnswerer answer;
        Trigger(answer, QMessageBox::Cancel);
        QVERIFY(answer.stepsDone());
        QTest::qWait(300);
        QVERIFY2(!QFile::exists(path("bin/started")), "Cancel starts nothing");

        QElapsedTimer clock;
        Trigger(answer, QMessageBox::Ok);
        QVERIFY(answer.stepsDone());
        QVERIFY(!QFile::exists(path("bin/ended")));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path("bin/started")), 10000);
        QFile started(path("bin/started"));
        QVERIFY(started.open(QIODevice::ReadOnly));
        // No arguments; run in its own folder.
        QCOMPARE(QString::fromLocal8Bit(started.readAll()).trimmed(), "0 " + QFileInfo(path("bin")).canonicalFilePath());
        QVERIFY(answer.unexpectedBoxes.isEmpty());
    }

    void reportsAMissingUpgraderWithItsPath() {
        QFile::remove(path("bin/zox_upgrade"));
        ModalAnswerer answer;
        Trigger(answer, QMessageBox::Ok); // the error box is closed as an unexpected one
        QCOMPARE(answer.boxes.size(), 2);
        QCOMPARE(answer.boxes.last(), "Error|External program not found :" + path("bin/zox_upgrade"));
    }
};

static fm::guitest::Register<UpgradeCommandTests> registerUpgradeCommandTests("UpgradeCommandTests");

#include "UpgradeCommandTests.moc"
