// The export options dialog, the file-selection dialog, the text-output options and the ZOX data
// listing, driven as a user would: typed keys, button clicks, modal boxes answered.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "GuiTestSupport.h"
#include "app/AppText.h"
#include "app/ExportConfirmDialog.h"
#include "app/FileSelectDialog.h"
#include "app/QtUserInterface.h"
#include "app/TextOutputSettingsDialog.h"
#include "app/ZoxToTextWindow.h"
#include "core/settings/SettingsKeys.h"
#include "support/IniFile.h"

using namespace fm;
using namespace fm::app;
using fm::guitest::ModalAnswerer;

// Each test drives a dialog the way a user would, through a ModalAnswerer. The test first queues
// steps with answer.then, and each step receives the next modal window or message box in the order
// they open. It then starts the dialog with Run or exec, which blocks until the queued steps have
// closed it. Afterwards it reloads the IniFile objects, so the checks read what the dialog wrote
// to disk. Every test works in its own subfolder of one temporary directory, so no test sees
// another test's settings files.
class DialogTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Joins a relative name onto the temporary directory, which stays valid for the lifetime of
    // the test object.
    QString path(const QString& name) const { return dir_.path() + "/" + name; }

private Q_SLOTS:
    void exportCancelStoresTheKindsKeysAndTheDepthReference();
    void baremeOkRefusesEmptyFieldsInOrderWithFocus();
    void baremeWaterLevelPrefill();
    void numericFieldsFilterTypedKeys();
    void fileSelectStoresKeysEvenWhenNothingIsChosen();
    void fileSelectRemembersOneFolderPerInstrument();
    void fileSelectTakesATypedName();
    void textOutputSettingsCancelKeepsKeysOkStoresThem();
    void zoxListingAsksToSaveOnClose();
};

// Cancel still stores every option choice in the program file and the station number in the
// measurement file, and hands that number back to the caller's string, but it writes no export
// file.
void DialogTests::exportCancelStoresTheKindsKeysAndTheDepthReference() {
    IniFile program(fm::app::toPath(path("cancel/Flowmere.INI")));
    QDir().mkpath(path("cancel"));
    IniFile measurement(fm::app::toPath(path("cancel/M.INI")));
    RecordingUserInterface ui;
    ExportOptions options;
    ExportConfirmDialog dialog(options, program, ui);
    // Stands in for the main window's station field. The dialog is given its address, so it can
    // prefill the field with "4711" and copy the edited value back into it.
    std::string station = "4711";

    ModalAnswerer answer;
    // This step runs once the dialog is shown modally. For the Xml kind only the XML panel may be
    // visible; the step then flips several option pairs, edits the station number and cancels.
    answer.then([](QWidget* w) {
        auto* d = qobject_cast<ExportConfirmDialog*>(w);
        QVERIFY(d);
        QVERIFY(d->pnlXMLOutputOptions->isVisible());
        QVERIFY(!d->pnlBaremeOptions->isVisible());
        QVERIFY(!d->pnlDepthOutputOptions->isVisible());
        QCOMPARE(d->edStationNr->text(), QStringLiteral("4711"));
        d->rbComma->click();
        d->rbBiberversion7x->click();
        d->rbDepthReferenceBottom->click();
        d->edStationNr->setText("0815");
        d->btnCancel->click();
    });
    ExportConfirmDialog::Request r;
    r.kind = ExportKind::Xml;
    r.caption = "Export to XML";
    r.message = "Creating XML file:";
    r.path = path("cancel/M.XML");
    r.measurement = &measurement;
    r.mainStationNr = &station;
    // Run returns false on Cancel, and stepsDone confirms the queued step actually ran rather than
    // the dialog closing some other way.
    QVERIFY(!dialog.Run(r));
    QVERIFY(answer.stepsDone());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export to XML"));
    QCOMPARE(dialog.MemoMessage->toPlainText(), "Creating XML file:\n" + path("cancel/M.XML"));
    program.reload();
    measurement.reload();
    // Each choice is stored as a pair of keys. Every default here is the opposite of the expected
    // value, so a key that was never written fails the compare instead of passing by accident.
    QCOMPARE(program.readBool("Settings", "UseDecimalCommaForExport", false), true);
    QCOMPARE(program.readBool("Settings", "UseDecimalPointForExport", true), false);
    QCOMPARE(program.readBool("Settings", "UseBiberversion7x", false), true);
    QCOMPARE(program.readBool("Settings", "DepthReferenceBottom", false), true);
    QCOMPARE(program.readBool("Settings", "DepthReferenceSurface", true), false);
    QCOMPARE(measurement.readString("Settings", "StationNr", ""), std::string("0815"));
    QCOMPARE(station, std::string("0815")); // copied back into the main window's field
    QVERIFY(!QFile::exists(path("cancel/M.XML")));

    // A depth-file Cancel stores its own three keys, not the XML ones.
    answer.then([](QWidget* w) {
        auto* d = qobject_cast<ExportConfirmDialog*>(w);
        QVERIFY(d && d->pnlDepthOutputOptions->isVisible() && !d->pnlXMLOutputOptions->isVisible());
        d->rbDepthPositive->click();
        d->edDepthOffset->setText("2.5");
        d->btnCancel->click();
    });
    r.kind = ExportKind::Depth;
    QVERIFY(!dialog.Run(r));
    program.reload();
    QCOMPARE(program.readBool("Settings", "DepthOutputPositive", false), true);
    QCOMPARE(program.readString("Settings", "DepthOutputOffset", "0"), std::string("2.5"));
    // After two cancelled runs the caller's options still carry no export kind.
    QCOMPARE(options.kind, ExportKind::None);

    // The next main window's dialog shows every stored choice as one checked button of its pair.
    ExportOptions next;
    // A fresh options object and a fresh dialog over the same program file. Prepare fills the
    // controls without a modal run, so the stored state can be read directly.
    ExportConfirmDialog again(next, program, ui);
    r.kind = ExportKind::Xml;
    again.Prepare(r);
    QVERIFY(again.rbComma->isChecked() && !again.rbPoint->isChecked());
    QVERIFY(again.rbBiberversion7x->isChecked() && !again.rbBiberversion5x->isChecked());
    QVERIFY(again.rbMetric->isChecked() && !again.rbMetric_CM->isChecked());
    QVERIFY(again.rbDepthReferenceBottom->isChecked() && !again.rbDepthReferenceSurface->isChecked());
    QVERIFY(again.rbDepthPositive->isChecked() && !again.rbDepthNegative->isChecked());
    // The stored 7x choice reaches the options object as well, not only the radio buttons.
    QCOMPARE(next.biberVersion, BiberVersion::V7);
}

// OK with required fields empty shows one error box per click. The focus moves to the first empty
// field in the fixed order station ID, measurement number, water level. Only the fourth click,
// with all three fields filled, accepts.
void DialogTests::baremeOkRefusesEmptyFieldsInOrderWithFocus() {
    QDir().mkpath(path("bareme"));
    IniFile program(fm::app::toPath(path("bareme/Flowmere.INI")));
    IniFile measurement(fm::app::toPath(path("bareme/M.INI")));
    QtUserInterface ui;
    ExportOptions options;
    ExportConfirmDialog dialog(options, program, ui);
    // The start and end levels 1.20 and 1.25 appear in the dialog's labels as "120 cm" and "125
    // cm".
    options.PrepareBareme(&measurement, 1.20f, 1.25f);
    dialog.show(); // a shown parent: focus moves are real

    ModalAnswerer answer;
    QStringList focusSeen;
    // Queues one error box that is answered Ok. The field argument is never used, because the
    // focus is checked afterwards through focusSeen.
    auto expectBox = [&](const char* text, const char* field) {
        answer.then([text](QWidget* box) {
            QCOMPARE(fm::guitest::BoxText(box), QString("Error|") + text);
            fm::guitest::Press(box, QMessageBox::Ok);
        });
        Q_UNUSED(field);
    };
    // The water level is cleared, so OK meets all three empty fields in turn.
    answer.then([&](QWidget* w) {
        auto* d = qobject_cast<ExportConfirmDialog*>(w);
        QVERIFY(d && d->pnlBaremeOptions->isVisible());
        QCOMPARE(d->lblStartValue->text(), QStringLiteral("120 cm"));
        QCOMPARE(d->lblEndValue->text(), QStringLiteral("125 cm"));
        QCOMPARE(d->memoNotes->toPlainText(), QStringLiteral("bank eroded"));
        d->edWaterLevel->clear();
        // The clicks are deferred to a zero-delay timer, so they run from the dialog's own event
        // loop after this step has returned. Each click then opens its error box as the answerer's
        // next step.
        QTimer::singleShot(0, d, [d, &focusSeen] {
            d->btnOK->click(); // station id empty
            focusSeen << (d->focusWidget() ? d->focusWidget()->objectName() : QString());
            d->edStationIdentification->setText("CH-17");
            d->btnOK->click(); // measurement number empty
            focusSeen << (d->focusWidget() ? d->focusWidget()->objectName() : QString());
            d->edMeasurementNr->setText("12");
            d->btnOK->click(); // water level empty
            focusSeen << (d->focusWidget() ? d->focusWidget()->objectName() : QString());
            QTest::keyClicks(d->edWaterLevel, "131,5");
            d->btnOK->click();
        });
    });
    expectBox("Please fill in the Station ID.", "edStationIdentification");
    expectBox("Please fill in the Measurement Number.", "edMeasurementNr");
    expectBox("Please enter a waterlevel.", "edWaterLevel");

    ExportConfirmDialog::Request r;
    r.kind = ExportKind::Bareme;
    r.caption = "Export to BAREME";
    r.message = "Creating BAREME file:";
    r.path = path("bareme/M.TXT");
    r.measurement = &measurement;
    r.notes = "bank eroded";
    QVERIFY(dialog.Run(r));
    QVERIFY(answer.stepsDone());
    QCOMPARE(focusSeen, QStringList({"edStationIdentification", "edMeasurementNr", "edWaterLevel"}));
    // The comma typed into the water level arrives as a decimal point, and the station ID is taken
    // exactly as typed.
    QCOMPARE(options.baremeWaterLevel, std::string("131.5"));
    QCOMPARE(options.baremeStationId, std::string("CH-17"));
}

// The water level field is prefilled from the start and end levels. Equal levels, 1.234 and 1.234,
// show "123.00"; different levels, 1.20 and 1.25, show the fixed text "-99999.00".
void DialogTests::baremeWaterLevelPrefill() {
    QDir().mkpath(path("prefill"));
    IniFile program(fm::app::toPath(path("prefill/Flowmere.INI")));
    QtUserInterface ui;
    ExportOptions options;
    ExportConfirmDialog dialog(options, program, ui);
    struct Case {
        float start, end;
        const char* shown;
    } cases[] = {{1.234f, 1.234f, "123.00"}, {1.20f, 1.25f, "-99999.00"}};
    for (const Case& c : cases) {
        // No measurement file is given here; only the two levels feed the prefill.
        options.PrepareBareme(nullptr, c.start, c.end);
        ModalAnswerer answer;
        QString shown;
        answer.then([&shown](QWidget* w) {
            auto* d = qobject_cast<ExportConfirmDialog*>(w);
            QVERIFY(d);
            shown = d->edWaterLevel->text();
            d->btnCancel->click();
        });
        ExportConfirmDialog::Request r;
        r.kind = ExportKind::Bareme;
        // Run's result is ignored, because the case only checks what the field showed when the
        // dialog opened.
        dialog.Run(r);
        QCOMPARE(shown, QString::fromLatin1(c.shown));
    }
}

void DialogTests::numericFieldsFilterTypedKeys() {
    NumericEdit edit(FilterExportNumberKey);
    edit.show();
    // Traced through the filter: a comma becomes a point, a second point or a trailing comma is
    // dropped ("1.5.2" gives "1.52"), and a second minus is dropped ("12-3-" gives "12-3").
    // Letters never pass, and a leading minus stays.
    struct Case {
        const char* typed;
        const char* result;
    } cases[] = {
        {"1,5", "1.5"}, {"1.5.2", "1.52"}, {"1,5,", "1.5"}, {"12-3-", "12-3"}, {"a1b2", "12"}, {"-7", "-7"},
    };
    for (const Case& c : cases) {
        edit.clear();
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        QCOMPARE(edit.text(), QString::fromLatin1(c.result));
    }
    edit.setText("12");
    // Editing keys such as Backspace pass the filter unchanged.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("1"));

    // A pasted text passes the same filter, wherever the caret is.
    QGuiApplication::clipboard()->setText(QStringLiteral("abc 3,5 m"));
    edit.setText("12");
    edit.setCursorPosition(1);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    // The pasted "abc 3,5 m" filters to "3.5" and is inserted after the "1" of "12", giving
    // "13.52". The caret ends after the inserted text, at 4.
    QCOMPARE(edit.text(), QStringLiteral("13.52"));
    QCOMPARE(edit.cursorPosition(), 4);
}

// OK with no file chosen is still Accepted and leaves both selected fields empty, yet it stores
// the instrument, the folder and the file type.
void DialogTests::fileSelectStoresKeysEvenWhenNothingIsChosen() {
    QDir().mkpath(path("select/zoxdata"));
    QFile(path("select/zoxdata/R1.ZOX")).open(QIODevice::WriteOnly);
    IniFile program(fm::app::toPath(path("select/Flowmere.INI")));
    FileSelectDialog dialog(program);
    std::vector<Instrument> changes;
    dialog.onInstrumentChange = [&changes](Instrument i) { changes.push_back(i); };

    ModalAnswerer answer;
    answer.then([this](QWidget* w) {
        auto* d = qobject_cast<FileSelectDialog*>(w);
        QVERIFY(d);
        // Index 1 is the ZOX instrument: the change callback reports Zox, and the stored
        // Instrument value is 1.
        d->cbInstrument->setCurrentIndex(1);
        QVERIFY(d->ImageZOX->isVisible() && !d->ImageTarvo->isVisible() && !d->cbFileType->isVisible());
        d->setFolder(path("select/zoxdata"));
        QCOMPARE(d->FileListBox->count(), 1); // *.zox;*.qqc in any letter case
        // With nothing chosen, the file name field shows the instrument's mask.
        QCOMPARE(d->edFileName->text(), QStringLiteral("*.zox;*.qqc"));
        d->btOK->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(dialog.SelectedName.isEmpty());
    QVERIFY(dialog.SelectedPath.isEmpty());
    QVERIFY(!changes.empty());
    QCOMPARE(changes.back(), Instrument::Zox);
    program.reload();
    QCOMPARE(settings::read(program, settings::Instrument), 1);
    QCOMPARE(QString::fromStdString(settings::read(program, settings::ZoxDataDirectory)), path("select/zoxdata"));
    QCOMPARE(settings::read(program, settings::FileType), 0);

    // Cancel stores nothing, but the instrument change has reached the main window.
    changes.clear();
    // On Cancel the callback has already reported Torvel (index 2), while the stored instrument
    // stays 1.
    answer.then([](QWidget* w) {
        auto* d = qobject_cast<FileSelectDialog*>(w);
        QVERIFY(d);
        QCOMPARE(d->cbInstrument->currentIndex(), 1); // the stored instrument on show
        d->cbInstrument->setCurrentIndex(2);
        d->btCancel->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(changes.back(), Instrument::Torvel);
    program.reload();
    QCOMPARE(settings::read(program, settings::Instrument), 1);
}

void DialogTests::fileSelectRemembersOneFolderPerInstrument() {
    QDir().mkpath(path("folders/tarvo"));
    QDir().mkpath(path("folders/torvel"));
    IniFile program(fm::app::toPath(path("folders/Flowmere.INI")));
    settings::write(program, settings::TarvoDataDirectory, fm::app::toPath(path("folders/tarvo")));
    // The Torvel folder points at a directory that was never created, so switching to that
    // instrument only changes the mask.
    settings::write(program, settings::TorvelDataDirectory, fm::app::toPath(path("folders/missing")));
    FileSelectDialog dialog(program);
    ModalAnswerer answer;
    answer.then([this](QWidget* w) {
        auto* d = qobject_cast<FileSelectDialog*>(w);
        QVERIFY(d);
        QCOMPARE(d->folder(), path("folders/tarvo"));
        QVERIFY(d->cbFileType->isVisible());
        d->cbInstrument->setCurrentIndex(2); // its folder does not exist: the list stays
        QCOMPARE(d->folder(), path("folders/tarvo"));
        QCOMPARE(d->mask(), QStringLiteral("*.tsv"));
        d->btCancel->click();
    });
    dialog.exec();
    QVERIFY(answer.stepsDone());
}

// A typed name needs no matching file: SelectedName keeps the text as typed, and SelectedPath
// joins it onto the current folder.
void DialogTests::fileSelectTakesATypedName() {
    QDir().mkpath(path("typed"));
    IniFile program(fm::app::toPath(path("typed/Flowmere.INI")));
    FileSelectDialog dialog(program);
    ModalAnswerer answer;
    answer.then([this](QWidget* w) {
        auto* d = qobject_cast<FileSelectDialog*>(w);
        QVERIFY(d);
        d->setFolder(path("typed"));
        d->edFileName->setText("abc");
        d->btOK->click();
    });
    dialog.exec();
    QCOMPARE(dialog.SelectedName, QStringLiteral("abc"));
    QCOMPARE(dialog.SelectedPath, path("typed/abc"));
}

// Cancel writes no keys and leaves the dialog's flags as they were. OK writes each block as "0" or
// "1", including Details, which was never touched.
void DialogTests::textOutputSettingsCancelKeepsKeysOkStoresThem() {
    QDir().mkpath(path("textout"));
    IniFile program(fm::app::toPath(path("textout/Flowmere.INI")));
    TextOutputSettingsDialog dialog(program);
    ModalAnswerer answer;
    answer.then([](QWidget* w) {
        auto* d = qobject_cast<TextOutputSettingsDialog*>(w);
        QVERIFY(d);
        QCOMPARE(d->edFileName->text(), QStringLiteral("/x/M/M.TXT"));
        QVERIFY(d->cbSummary->isChecked() && !d->cbDepthPerCell->isChecked());
        d->cbSummary->setChecked(false);
        d->btnCancel->click();
    });
    QVERIFY(!dialog.Run("/x/M/M.TXT"));
    program.reload();
    // The "absent" default separates a missing key from any stored value.
    QCOMPARE(program.readString("Settings", "Summary", "absent"), std::string("absent"));
    QVERIFY(dialog.flags().summary);

    answer.then([](QWidget* w) {
        auto* d = qobject_cast<TextOutputSettingsDialog*>(w);
        QVERIFY(d);
        QVERIFY(d->cbSummary->isChecked()); // the flags, not the cancelled box
        d->cbSummary->setChecked(false);
        d->cbDepthPerCell->setChecked(true);
        d->edFileName->setText("/x/other.TXT");
        d->btnOK->click();
    });
    QVERIFY(dialog.Run("/x/M/M.TXT"));
    // path() returns the name edited in the dialog, not the one passed to Run.
    QCOMPARE(dialog.path(), QStringLiteral("/x/other.TXT"));
    program.reload();
    QCOMPARE(program.readString("Settings", "Summary", ""), std::string("0"));
    QCOMPARE(program.readString("Settings", "DepthPerCell", ""), std::string("1"));
    QCOMPARE(program.readString("Settings", "Details", ""), std::string("1"));
}

// The builder is replaced by one that records its options and returns fixed text, so no ZOX file
// has to exist.
void DialogTests::zoxListingAsksToSaveOnClose() {
    QDir().mkpath(path("listing"));
    QtUserInterface ui;
    ZoxToTextWindow window(ui);
    std::vector<ZoxDataTextOptions> built;
    window.buildListing = [&built](const ZoxDataTextOptions& o) {
        built.push_back(o);
        return std::string("Total Q : 1.234\r\n");
    };
    window.Rebuild(path("listing/123.ZOX"));
    // The output name is the source name with .ZOX replaced by .TXT, in the same folder.
    QCOMPARE(window.edFileName->text(), path("listing/123.TXT"));

    // Closing unsaved: the question; No closes without writing.
    ModalAnswerer answer;
    // The window rejects itself from a zero-delay timer inside its own loop. Because the listing
    // is unsaved, closing raises the save question, which is answered by the next step.
    answer.then([](QWidget* w) { QVERIFY(qobject_cast<ZoxToTextWindow*>(w)); QTimer::singleShot(0, w, [w] { static_cast<QDialog*>(w)->reject(); }); });
    answer.then([](QWidget* box) {
        QCOMPARE(fm::guitest::BoxText(box), QStringLiteral("Warning|This data was not saved. Save now ?"));
        fm::guitest::Press(box, QMessageBox::No);
    });
    window.exec();
    QVERIFY(answer.stepsDone());
    QVERIFY(!QFile::exists(path("listing/123.TXT")));

    // Yes saves the listing as text and as rich text beside it.
    answer.then([](QWidget* w) { QTimer::singleShot(0, w, [w] { static_cast<QDialog*>(w)->reject(); }); });
    answer.then([](QWidget* box) { fm::guitest::Press(box, QMessageBox::Yes); });
    window.exec();
    QVERIFY(QFile::exists(path("listing/123.TXT")));
    QVERIFY(QFile::exists(path("listing/123.TXT.RTF")));

    // Unchecking "Summary" and rebuilding hands the builder the new blocks.
    window.cbSummary->setChecked(false);
    window.Rebuild(path("listing/123.ZOX"));
    // Only the summary block is switched off; the header and details flags still reach the
    // builder.
    QVERIFY(built.back().header && !built.back().summary && built.back().details);
}

// Constructing this static object registers the test class under "DialogTests" during static
// initialisation.
static fm::guitest::Register<DialogTests> registerDialogTests("DialogTests");

#include "DialogTests.moc"
