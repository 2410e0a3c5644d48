// Edit menu and Tools > "&Powerlaw Analyses" driven through the menus: the edit dialog's fields per
// instrument, the round trip of a displayed depth in feet, the questions (VerticalChanged,
// DischardChanges), the not-a-number refusal with the focus back, the backups of the first edit
// only, "-x" first vs "-X" second argument, and the power-law window's curve, wrap-around and
// closing question. Screenshots "edit" and "powerlaw".
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QLineSeries>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "GuiTestSupport.h"
#include "ProgramRun.h"
#include "app/AppText.h"
#include "app/CalculationSettingsDialog.h"
#include "app/EditDialog.h"
#include "app/MainWindow.h"
#include "app/PowerlawDialog.h"
#include "app/QtUserInterface.h"
#include "app/charts/ChartsController.h"
#include "core/lang/TLang.h"
#include "core/workspace/Workspace.h"

using namespace fm;
using namespace fm::app;
using fm::guitest::ModalAnswerer;

namespace {

using Session = fm::guitest::ProgramRun;
using fm::guitest::FileBytes;
const auto Bytes = FileBytes;

void Shot(QWidget* w, const QString& name) {
    const QString shots = fm::guitest::BinaryDir() + "/gui-screenshots";
    QDir().mkpath(shots);
    w->grab().save(shots + "/" + name + ".png", "PNG");
}

void Retype(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

} // namespace

class EditTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    int sessions_ = 0;

    QString path(const QString& name) const { return dir_.path() + "/" + name; }

    std::unique_ptr<Session> Start(const QString& settings = {}, const std::vector<std::string>& args = {}) {
        return fm::guitest::StartProgram(path(QString("run%1/Flowmere.INI").arg(++sessions_)), settings, args);
    }
    QString CopyTarvo(const QString& name) {
        fm::guitest::CopyTree(fm::guitest::SourceDir() + "/examples/tarvo/clean", path(name));
        return path(name + "/MEAS.cfg");
    }
    QString CopyZox(const QString& name) {
        const QString to = path(name);
        QFile::copy(fm::guitest::SourceDir() + "/examples/zox/RIVER1.ZOX", to);
        return to;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Tarvo in feet: the depth 3.281 ft typed for vertical 3 is written into its record; the
    // marker stands at the vertical; Cancel and Yes bring the files back; the undo copies go.
    void tarvoVerticalInFeetCancelRestores() {
        auto s = Start("Units=2\r\n", {"-x"});
        const QString cfg = CopyTarvo("t1");
        const QString dat = path("t1/MEAS/Verticals.dat");
        QVERIFY(s->window->OpenMeasurementFile(cfg));
        const QByteArray cfgBefore = Bytes(cfg), datBefore = Bytes(dat);
        QVERIFY(s->window->mnuEdit->isVisible());
        ModalAnswerer answer;
        answer.then([&](QWidget* w) {
            auto* d = qobject_cast<EditDialog*>(w);
            QVERIFY2(d, "the edit dialog opens");
            QCOMPARE(d->windowTitle(), QString("Edit"));
            QVERIFY(d->pnlTarvo->isVisible());
            QVERIFY(!d->cbSectionMethod->isVisible());
            QVERIFY(d->field(EditField::TimeCorrection)->isVisible()); // "-x" as the first argument
            QCOMPARE(d->field(EditField::TimeCorrection)->text(), QString("0"));
            QVERIFY(!d->btConfigApply->isEnabled());
            QVERIFY(!d->btVerticalApply->isEnabled());
            d->udProfileNr->setValue(3);
            QCOMPARE(d->udProfileNr->maximum(), 30);
            Retype(d->field(EditField::Depth), "3.281");
            QVERIFY(d->btVerticalApply->isEnabled());
            d->btVerticalApply->click();
            QVERIFY(!d->btVerticalApply->isEnabled());
            QCOMPARE(d->field(EditField::Depth)->text(), QString("3.281"));
            // The marker of the main window's depth chart: the vertical from -depth to 0.
            auto* marker = s->window->chartsController()->Series("SeriesVertical");
            QCOMPARE(marker->count(), 2);
            QCOMPARE(marker->at(1).y(), 0.0);
            QVERIFY(std::abs(marker->at(0).y() + 3.281) < 1e-3);
            QVERIFY(Bytes(dat) != datBefore);
            d->btCancel->click();
        });
        answer.then([](QWidget* w) {
            QCOMPARE(fm::guitest::BoxText(w).section('|', 1), QString("Discard the changes ?"));
            fm::guitest::Press(w, QMessageBox::Yes);
        });
        s->window->mnuEdit->trigger();
        QTRY_VERIFY(answer.stepsDone());
        QCOMPARE(answer.unexpectedBoxes, QStringList());
        QCOMPARE(Bytes(dat), datBefore);
        QCOMPARE(Bytes(cfg), cfgBefore);
        QVERIFY(QFile::exists(cfg + ".bak"));
        QVERIFY(QFile::exists(dat + ".bak"));
        QVERIFY(!QFile::exists(path("t1/MEAS.~fg")));
        QVERIFY(!QFile::exists(path("t1/MEAS/Verticals.~at")));
    }

    // Point measurement: section method shown, Tarvo panel hidden; "-X" as the second argument
    // hides the time correction; VerticalChanged No discards; a bad number keeps the focus; Cancel
    // without changes asks nothing; the second edit keeps the first edit's backup.
    void zoxQuestionsAndBackups() {
        auto s = Start({}, {"RIVER1.ZOX", "-X"});
        const QString zox = CopyZox("z1.ZOX");
        QVERIFY(s->window->OpenMeasurementFile(zox));
        const QByteArray original = Bytes(zox);
        ModalAnswerer answer;
        answer.then([&](QWidget* w) {
            auto* d = qobject_cast<EditDialog*>(w);
            QVERIFY(d);
            QVERIFY(!d->pnlTarvo->isVisible());
            QVERIFY(d->cbSectionMethod->isVisible());
            QVERIFY(!d->field(EditField::TimeCorrection)->isVisible());
            d->udProfileNr->setValue(2);
            const QString shownPosition = d->field(EditField::Position)->text();
            Retype(d->field(EditField::Position), "12.5");
            d->udProfileNr->setValue(3); // VerticalChanged, answered No by the next step
            d->udProfileNr->setValue(2);
            QCOMPARE(d->field(EditField::Position)->text(), shownPosition); // No discarded the input
            QVERIFY(!d->editor().changed());
            // Not a number: the message (next step), then the focus is back in the field.
            d->activateWindow();
            Retype(d->field(EditField::FirstEdge), "1,5");
            d->field(EditField::Depth)->setFocus();
            // Leaving the field (focus may not move on a platform without a window manager).
            if (answer.boxes.size() == 1) Q_EMIT d->field(EditField::FirstEdge)->editingFinished();
            QTRY_COMPARE(d->focusWidget(), static_cast<QWidget*>(d->field(EditField::FirstEdge)));
            Retype(d->field(EditField::FirstEdge), "1.5");
            d->btCancel->click();
        });
        answer.then([](QWidget* w) {
            QCOMPARE(fm::guitest::BoxText(w).section('|', 1), QString("Vertical changed but not saved. Save now ?"));
            fm::guitest::Press(w, QMessageBox::No);
        });
        answer.then([](QWidget* w) {
            QCOMPARE(fm::guitest::BoxText(w).section('|', 1), QString("ERROR. Not a number !"));
            fm::guitest::Press(w, QMessageBox::Ok);
        });
        s->window->mnuEdit->trigger();
        QTRY_VERIFY(answer.stepsDone());
        auto* d = s->window->findChild<EditDialog*>("FormEdit");
        QTRY_VERIFY(!d->isVisible());
        QCOMPARE(answer.unexpectedBoxes, QStringList());
        QVERIFY(!QFile::exists(path("z1.~fg")));
        QCOMPARE(Bytes(zox + ".bak"), original);

        // An edit recalculated and kept; the next edit's backup is still the first one.
        answer.then([](QWidget* w) {
            auto* d = qobject_cast<EditDialog*>(w);
            QVERIFY(d);
            d->cbSectionMethod->setCurrentIndex(1);
            Q_EMIT d->cbSectionMethod->activated(1);
            QVERIFY(d->btConfigApply->isEnabled());
            d->btConfigApply->click();
            d->btReCalc->click();
            d->btOK->click();
        });
        s->window->mnuEdit->trigger();
        QTRY_VERIFY(answer.stepsDone());
        QTRY_VERIFY(!d->isVisible());
        QVERIFY(Bytes(zox) != original);
        QCOMPARE(s->ws->discharge.measurement.sectionMethod, int16_t(1));
        answer.then([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        s->window->mnuEdit->trigger();
        QTRY_VERIFY(answer.stepsDone());
        QCOMPARE(Bytes(zox + ".bak"), original);
    }

    void noFileMessage() {
        auto s = Start();
        ModalAnswerer answer;
        s->window->mnuEdit->trigger();
        QTRY_COMPARE(answer.boxes.size(), 1);
        QCOMPARE(answer.boxes.front().section('|', 1), QString("No file to edit."));
    }

    // Power-law window: the caption, the points and the curve for 6, the wrap 1 <-> 100, and on
    // closing with 7 the question; Yes takes it and the measurement is read again.
    void powerlawWindow() {
        auto s = Start({}, {"-X"});
        const QString cfg = CopyTarvo("t2");
        QVERIFY(s->window->OpenMeasurementFile(cfg));
        QVERIFY(s->window->mnuTools_PowerlawAnalyses->isVisible());
        ModalAnswerer answer;
        answer.then([&](QWidget* w) {
            auto* d = qobject_cast<PowerlawDialog*>(w);
            QVERIFY2(d, "the power-law window opens");
            QCOMPARE(d->windowTitle(), "Powerlaw plot for : " + path("t2/MEAS/Verticals.dat"));
            QVERIFY(d->SeriesVx->count() > 100);
            QCOMPARE(d->udOrder->value(), 6);
            QVERIFY(std::abs(d->SeriesPowerlaw->at(0).x() - 1.1667) < 1e-4);
            QCOMPARE(d->SeriesPowerlaw->at(d->SeriesPowerlaw->count() - 1), QPointF(0, -1));
            Shot(d, "powerlaw");
            d->udOrder->setValue(1);
            d->udOrder->stepBy(-1);
            QCOMPARE(d->udOrder->value(), 100);
            d->udOrder->stepBy(1);
            QCOMPARE(d->udOrder->value(), 1);
            QVERIFY(std::abs(d->SeriesPowerlaw->at(0).x() - 2.0) < 1e-6);
            d->udOrder->setValue(7);
            d->reject();
        });
        answer.then([](QWidget* w) {
            QCOMPARE(fm::guitest::BoxText(w).section('|', 1), QString("Use new powerlaw setting ?"));
            fm::guitest::Press(w, QMessageBox::Yes);
        });
        const QString before = s->window->findChild<QLineEdit*>("edTotalDischarge")->text();
        s->window->mnuTools_PowerlawAnalyses->trigger();
        QTRY_VERIFY(answer.stepsDone());
        QCOMPARE(s->ws->discharge.PowerLawExponent(), int16_t(7));
        QTRY_VERIFY(s->window->findChild<QLineEdit*>("edTotalDischarge")->text() != before);
        // Closing with the measurement's own exponent asks nothing.
        answer.then([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        s->window->mnuTools_PowerlawAnalyses->trigger();
        QTRY_VERIFY(answer.stepsDone());
        QCOMPARE(answer.unexpectedBoxes, QStringList());

        // Screenshot of the edit dialog on this Tarvo measurement ("-X": with the time correction).
        EditDialog* e = EditDialogOf(*s->window);
        e->Prepare();
        e->show();
        QVERIFY(e->field(EditField::TimeCorrection)->isVisible());
        Shot(e, "edit");
        e->reject();
    }
};

static fm::guitest::Register<EditTests> registerEditTests("EditTests");

#include "EditTests.moc"
