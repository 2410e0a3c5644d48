// Settings > "&Calculations", Help > "&Flowmere help" and Help > "&About" driven through the
// menus: the dialog's controls and edge cases, what OK does with a ZOX and a Tarvo measurement on
// show, stored keys in force from the start (the same discharge as flowmere-cli's options), the
// manual lookup and the about box.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "GuiTestSupport.h"
#include "ProgramRun.h"
#include "app/AboutBox.h"
#include "app/AppText.h"
#include "app/CalculationSettingsDialog.h"
#include "app/MainWindow.h"
#include "app/ManualHelp.h"
#include "app/QtUserInterface.h"
#include "core/lang/TLang.h"
#include "core/workspace/Workspace.h"
#include "support/IniFile.h"

using namespace fm;
using namespace fm::app;
using fm::guitest::ModalAnswerer;

namespace {

using Session = fm::guitest::ProgramRun;

const QString kRestart = "Warning|You must close and restart the program after changing the units !";

} // namespace

class SettingsTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    int sessions_ = 0;

    QString path(const QString& name) const { return dir_.path() + "/" + name; }

    // A run of the program with its own settings file, holding `settings` lines when given.
    std::unique_ptr<Session> Start(const QString& settings = {}) {
        return fm::guitest::StartProgram(path(QString("run%1/Flowmere.INI").arg(++sessions_)), settings);
    }
    QString Ini(Session& s) const { return fromPath(s.ws->ProgramSettings.path()); }
    QString Copy(const QString& example) {
        const QString to = path(QFileInfo(example).fileName());
        if (!QFile::exists(to)) QFile::copy(fm::guitest::SourceDir() + "/examples/" + example, to);
        return to;
    }
    QString CopyTarvo() {
        fm::guitest::CopyTree(fm::guitest::SourceDir() + "/examples/tarvo/clean", path("tarvo"));
        return path("tarvo/MEAS.cfg");
    }
    static QString Total(Session& s) { return s.window->findChild<QLineEdit*>("edTotalDischarge")->text(); }
    static void Shot(QWidget* w, const QString& name) {
        const QString shots = fm::guitest::BinaryDir() + "/gui-screenshots";
        QDir().mkpath(shots);
        w->grab().save(shots + "/" + name + ".png", "PNG");
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // No settings file: "Imperial" shown while the program runs metric; the spinners wrap; the
    // number fields filter keys; every units change warns; OK stores the keys.
    void DialogWithoutSettingsFile() {
        auto s = Start();
        QVERIFY(s->window->mnuSettings_Calculations->isVisible());
        ModalAnswerer answer;
        answer.then([](QWidget* w) {
            auto* d = qobject_cast<CalculationSettingsDialog*>(w);
            QVERIFY2(d, "the settings dialog opens");
            QCOMPARE(d->windowTitle(), QString("Settings"));
            QCOMPARE(d->cbUnits->currentText(), QString("Imperial"));
            QCOMPARE(d->edBottomCoefficient->text(), QString("0.86"));
            QVERIFY(!d->gbSettingsTarvo->isVisible()); // no Tarvo measurement on show
            QCOMPARE(d->udPowerLaw->value(), 6);
            QCOMPARE(d->udDepthPercent->value(), 80);
            QVERIFY(d->findChild<QLineEdit*>("mePowerLaw") && d->findChild<QLineEdit*>("meDepthPercent"));
            d->udPowerLaw->setValue(10);
            QTest::keyClick(d->udPowerLaw, Qt::Key_Up);
            QCOMPARE(d->udPowerLaw->value(), 2);
            d->udDepthPercent->setValue(100);
            QTest::keyClick(d->udDepthPercent, Qt::Key_Up);
            QCOMPARE(d->udDepthPercent->value(), 10);
            QTest::keyClick(d->udDepthPercent, Qt::Key_Down);
            QCOMPARE(d->udDepthPercent->value(), 100);
            d->edBeam3Threshold->clear();
            QTest::keyClicks(d->edBeam3Threshold, "-1,5-,.a");
            QCOMPARE(d->edBeam3Threshold->text(), QString("-1.5"));
            d->cbUnits->setCurrentIndex(0); // two changes, two warnings (answered by the answerer)
            d->cbUnits->setCurrentIndex(1);
            d->btnOK->click();
        });
        s->window->mnuSettings_Calculations->trigger();
        QTRY_VERIFY(answer.stepsDone());
        QTRY_VERIFY(!s->window->findChild<CalculationSettingsDialog*>()->isVisible());
        QCOMPARE(answer.boxes, QStringList({kRestart, kRestart}));

        IniFile ini(toPath(Ini(*s)));
        QCOMPARE(ini.readInteger("Settings", "Units", -1), 1);
        QCOMPARE(ini.readInteger("Settings", "PowerLaw", -1), 2);
        QCOMPARE(ini.readInteger("Settings", "DepthPercent", -1), 100);
        QCOMPARE(ini.readString("Settings", "UseBeam3Threshold", "?"), std::string("-1.5"));
        QCOMPARE(ini.readString("Settings", "BottomCoefficient", "?"), std::string("0.86"));
        // CDischarge is imperial at once; the display factors wait for a restart.
        QCOMPARE(s->ws->discharge.settings.units, int16_t(2));
        QCOMPARE(s->ws->units.LengthFactor, 1.0f);
        QCOMPARE(s->ws->discharge.PowerLawExponent(), int16_t(2));
        QCOMPARE(s->ws->discharge.settings.beam3Threshold, -1.5f);
    }

    // A ZOX measurement on show: "Apply to All Verticals" answered No leaves the file as it was,
    // OK stores the keys and reloads nothing.
    void ZoxOnShowIsNotReloaded() {
        auto s = Start();
        const QString zox = Copy("zox/RIVER1.ZOX");
        QVERIFY(s->window->OpenMeasurementFile(zox));
        const QString total = Total(*s);
        QFile f(zox);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        const QDateTime written = QFileInfo(zox).lastModified();

        ModalAnswerer answer;
        answer.then([](QWidget* w) {
            auto* d = qobject_cast<CalculationSettingsDialog*>(w);
            QVERIFY(d);
            QVERIFY(!d->gbSettingsTarvo->isVisible());
            Shot(d, "calculations-zox");
            d->cbNumericalAverage->setChecked(true);
            d->btnApply->click(); // returns once the question (next step) is answered
            d->btnOK->click();
        });
        answer.then([](QWidget* w) {
            QCOMPARE(fm::guitest::BoxText(w), QString::fromUtf8("Warning|Apply the bottom coëfficient to all verticals ?"));
            fm::guitest::Press(w, QMessageBox::No);
        });
        s->window->mnuSettings_Calculations->trigger();
        QTRY_VERIFY(answer.stepsDone());
        QTRY_VERIFY(!s->window->findChild<CalculationSettingsDialog*>()->isVisible());

        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QCOMPARE(QFileInfo(zox).lastModified(), written);
        QCOMPARE(Total(*s), total); // nothing reloaded
        QVERIFY(s->ws->options.useNumericalAverage);
        QCOMPARE(IniFile(toPath(Ini(*s))).readBool("Settings", "UseNumericalAverage", false), true);
        QVERIFY(answer.unexpectedBoxes.isEmpty());
    }

    // A Tarvo measurement on show: the Tarvo group is shown and OK reads the measurement again.
    void TarvoOnShowIsReloaded() {
        auto s = Start();
        QVERIFY(s->window->OpenMeasurementFile(CopyTarvo()));
        const QString total = Total(*s);
        ModalAnswerer answer;
        answer.then([](QWidget* w) {
            auto* d = qobject_cast<CalculationSettingsDialog*>(w);
            QVERIFY(d);
            QVERIFY(d->gbSettingsTarvo->isVisible());
            Shot(d, "calculations-tarvo");
            d->udDepthPercent->setValue(50);
            d->btnOK->click();
        });
        s->window->mnuSettings_Calculations->trigger();
        QTRY_VERIFY(answer.stepsDone());
        QTRY_COMPARE(s->ws->discharge.settings.depthPercent, int16_t(50));
        QVERIFY(Total(*s) != total);
        QCOMPARE(Total(*s), QString::asprintf("%.4f", static_cast<double>(s->ws->result.discharge)));
    }

    // Stored UseNumericalAverage=1 and DepthPercent=60 are in force from the start: the window
    // shows the discharge flowmere-cli computes with the options that stand for them.
    void StoredKeysMatchTheCliOptions() {
        auto s = Start("UseNumericalAverage=1\r\nDepthPercent=60\r\n");
        const QString cli = fm::guitest::BinaryDir() + "/bin/flowmere-cli";
        const QString empty = path("empty.INI");
        struct Case {
            QString file;
            QStringList options;
        };
        for (const Case& c : {Case{Copy("zox/RIVER1.ZOX"), {"--numerical-average"}},
                              Case{CopyTarvo(), {"--depth-percent", "60"}}}) {
            QVERIFY(s->window->OpenMeasurementFile(c.file));
            QProcess p;
            p.start(cli, QStringList{"show", c.file, "--json", "--settings", empty} + c.options);
            QVERIFY(p.waitForFinished(30000));
            QCOMPARE(p.exitCode(), 0);
            const QJsonObject doc = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
            const float cliQ = static_cast<float>(doc["result"].toObject()["discharge"].toDouble());
            QCOMPARE(s->ws->result.discharge, cliQ);
            // ... and without the options the CLI computes another discharge.
            QProcess plain;
            plain.start(cli, {"show", c.file, "--json", "--settings", empty});
            QVERIFY(plain.waitForFinished(30000));
            const QJsonObject d2 = QJsonDocument::fromJson(plain.readAllStandardOutput()).object();
            QVERIFY(static_cast<float>(d2["result"].toObject()["discharge"].toDouble()) != cliQ);
        }
    }

    // Help > "&Flowmere help": the manual beside the program opens in the desktop's viewer; a
    // missing one is named in the message.
    void ManualOpensOrIsReported() {
        auto s = Start();
        QList<QUrl> opened;
        auto saved = DocumentOpener();
        DocumentOpener() = [&](const QUrl& url) {
            opened << url;
            return true;
        };
        QVERIFY(s->window->mnuHelp_FlowmereHelp->isVisible());
        const QString manual = fm::guitest::BinaryDir() + "/bin/FlowmereManual_EN.pdf";
        ModalAnswerer answer;
        s->window->mnuHelp_FlowmereHelp->trigger();
        if (QFile::exists(manual)) {
            QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(manual)});
        } else {
            QTRY_COMPARE(answer.boxes.size(), 1);
            QVERIFY(answer.boxes[0].startsWith("Error|User manual not found. Missing file: /"));
            QVERIFY(answer.boxes[0].endsWith("/flowmere/FlowmereManual_EN.pdf"));
        }
        DocumentOpener() = saved;
    }

    // With German selected: the German manual where there is one, else the English one.
    void ManualOfTheSelectedLanguage() {
        const QString manualEn = fm::guitest::BinaryDir() + "/bin/FlowmereManual_EN.pdf";
        if (!QFile::exists(manualEn)) QSKIP("the manual is not built here");
        const QString langDir = path("lang");
        QDir().mkpath(langDir);
        auto put = [](const QString& file, const QByteArray& text) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        put(langDir + "/LANGUAGE.INI", "[Languages]\r\nEN=English\r\nDE=Deutsch\r\n[Settings]\r\nSelectedLanguage=1\r\n");
        put(langDir + "/Flowmere_DE.LNG", "[Text]\r\n");
        put(langDir + "/DEFAULT.LNG", "[Text]\r\n"); // no recording
        QtUserInterface ui;
        TLang german;
        german.Start(toPath(langDir + "/Flowmere"), &ui);
        QCOMPARE(QString::fromStdString(german.LanguageCode()), QString("DE"));
        Workspace ws(ui, german, toPath(path("lang/Flowmere.INI")));
        MainWindow window(ws, ui);

        QList<QUrl> opened;
        auto saved = DocumentOpener();
        DocumentOpener() = [&](const QUrl& url) {
            opened << url;
            return true;
        };
        const QString manualDe = fm::guitest::BinaryDir() + "/bin/FlowmereManual_DE.pdf";
        QFile::remove(manualDe); // left by a run that stopped half-way
        QVERIFY(QFile::copy(manualEn, manualDe));
        window.mnuHelp_FlowmereHelp->trigger();
        QFile::remove(manualDe);
        window.mnuHelp_FlowmereHelp->trigger();
        DocumentOpener() = saved;
        QCOMPARE(opened, QList<QUrl>({QUrl::fromLocalFile(manualDe), QUrl::fromLocalFile(manualEn)}));
    }

    // Help > "&About": the product, the version with the commit of this build and its date and time.
    void AboutShowsTheBuild() {
        auto s = Start();
        QVERIFY(s->window->mnuHelp_About->isVisible());
        ModalAnswerer answer;
        answer.then([](QWidget* w) {
            auto* box = qobject_cast<AboutBox*>(w);
            QVERIFY2(box, "the about box opens");
            QCOMPARE(box->windowTitle(), QString("About Flowmere"));
            QCOMPARE(box->lblProductName->text(), QString("Flowmere"));
            QVERIFY(box->lblProductName->font().bold() && box->lblProductName->font().italic());
            const QStringList lines = box->reVersionInfo->toPlainText().split('\n');
            QCOMPARE(lines.first(), QString("Product Name   :Flowmere"));
            QVERIFY(lines.filter(QRegularExpression("^File Version   :0\\.\\d+\\.\\d+( \\(git [0-9a-f]{7,}(-modified)?\\))?$"))
                        .size() == 1);
            const QRegularExpression built("^Build date: ([A-Z][a-z]{2} [ 1-3]\\d \\d{4}), time: \\d\\d:\\d\\d:\\d\\d$");
            const auto m = built.match(lines.last());
            QVERIFY2(m.hasMatch(), qPrintable(lines.last()));
            const QDate date = QLocale::c().toDate(m.captured(1).simplified(), "MMM d yyyy");
            QVERIFY(date.isValid() && date <= QDate::currentDate() && date > QDate(2025, 1, 1));
            Shot(box, "about");
            box->btnOK->click();
        });
        s->window->mnuHelp_About->trigger();
        QTRY_VERIFY(answer.stepsDone());
    }
};

static fm::guitest::Register<SettingsTests> registerSettingsTests("SettingsTests");

#include "SettingsTests.moc"
