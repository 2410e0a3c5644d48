/*
 * A confirmation dialog for export files, plus the NumericEdit field it uses for numbers. The
 * constructor builds one options panel each for XML, BAREME and depth exports, loads the
 * program-settings options once and hides all panels. Each export then goes through Run, which
 * calls Prepare to copy the request, fill the controls from options_ and show only the kind's
 * panel before exec. OK validates BAREME input only. Every close passes through done, which copies
 * the controls back into options_ and stores them through options_.Close.
 */
#include "app/ExportConfirmDialog.h"

#include <algorithm>
#include "app/DialogParts.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QScrollBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/AppText.h"
#include "app/Translation.h"
#include "core/lang/Translator.h"
#include "support/IniFile.h"
#include "support/KeyFilter.h"
#include "support/UserInterface.h"

namespace fm::app {

namespace {

// A choice of two as its pair of radio buttons: the first button stands for `first`, the second
// for every other value.
template <typename Choice>
void SetPair(QRadioButton* firstButton, QRadioButton* secondButton, Choice first, Choice value) {
    (value == first ? firstButton : secondButton)->setChecked(true);
}
// Reads a radio pair back: `first` when the first button is checked, otherwise `second`, so an
// unchecked pair yields `second`.
template <typename Choice>
Choice PairValue(const QRadioButton* firstButton, Choice first, Choice second) {
    return firstButton->isChecked() ? first : second;
}

} // namespace

// The filter returns the character to insert for a typed one, or '\0' to refuse it, and it sees
// the field's whole current text.
NumericEdit::NumericEdit(KeyFilter filter, QWidget* parent) : QLineEdit(parent), filter_(filter) {
    // Every edit by the user (typed keys, paste, drop, undo) ends here; typed keys already passed
    // the filter and come back unchanged.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& edited) {
        // Pasted or dropped text goes through FilterNumericText with the same filter_; the round
        // trip through Latin-1 turns characters outside it into '?', which the filter then sees.
        const QString filtered = QString::fromLatin1(FilterNumericText(edited.toLatin1().toStdString(), filter_));
        if (filtered == edited) return;
        // The caret moves back by the number of characters removed, as if all of them lay before
        // it. Example: 6 characters filtered to 4 with the caret at 6 gives a caret of 4.
        const int caret = cursorPosition() - static_cast<int>(edited.size() - filtered.size());
        setText(filtered);
        // The clamp keeps the caret inside the new text when removed characters lay after it.
        // Example: caret 1 minus 3 removed gives -2, which becomes 0.
        setCursorPosition(std::clamp(caret, 0, static_cast<int>(filtered.size())));
    });
}

// Single printable characters go through filter_; everything else keeps QLineEdit's own handling.
void NumericEdit::keyPressEvent(QKeyEvent* event) {
    const QString t = event->text();
    // Keys with no text or several characters, Backspace, Delete, control characters below 0x20
    // and Ctrl or Alt shortcuts (copy, paste, undo) go straight to QLineEdit.
    if (t.size() != 1 || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
        t.at(0).unicode() < 0x20 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event); // editing and navigation keys
        return;
    }
    // Characters outside ASCII become '\0' and are refused without asking the filter.
    const char typed = t.at(0).unicode() < 0x80 ? static_cast<char>(t.at(0).unicode()) : '\0';
    const char k = typed ? filter_(text().toStdString(), typed) : '\0';
    // A refused key is accepted, so it goes no further and the field stays unchanged.
    if (k == '\0') {
        event->accept();
        return;
    }
    // The filter's answer is inserted rather than the typed key, because the two may differ.
    // insert replaces any selection.
    insert(QString(QChar(k)));
}

// The dialog keeps references to the options, the program settings and the UI, so all three must
// outlive it.
ExportConfirmDialog::ExportConfirmDialog(ExportOptions& options, IniFile& programSettings, UserInterface& ui,
                                         QWidget* parent)
    : QDialog(parent), options_(options), program_(programSettings), ui_(ui) {
    setObjectName(QStringLiteral("FormExportConfirm"));
    setWindowTitle(QStringLiteral("Convert a file"));
    KeepUntranslated(this); // the title is the export kind's caption, translated by its own key
    setModal(true);

    MemoMessage = Named<QPlainTextEdit>("MemoMessage", this);
    MemoMessage->setReadOnly(true);
    MemoMessage->setFixedHeight(52);
    MemoMessage->setLineWrapMode(QPlainTextEdit::NoWrap);

    // XML options
    pnlXMLOutputOptions = Named<QWidget>("pnlXMLOutputOptions", this);
    // The two buttons of each pair are created here and grouped by RadioPairGroup below, so each
    // pair excludes only its own partner.
    rbMetric = NamedRadio("rbMetric", "Metric, all in Meters", pnlXMLOutputOptions);
    rbMetric_CM = NamedRadio("rbMetric_CM", "Metric, Stage in centimeters", pnlXMLOutputOptions);
    rbPoint = NamedRadio("rbPoint", "Use Decimal Point", pnlXMLOutputOptions);
    rbComma = NamedRadio("rbComma", "Use Decimal Comma", pnlXMLOutputOptions);
    rbDepthReferenceBottom = NamedRadio("rbDepthReferenceBottom", "Bottom", pnlXMLOutputOptions);
    rbDepthReferenceSurface = NamedRadio("rbDepthReferenceSurface", "Surface", pnlXMLOutputOptions);
    rbBiberversion5x = NamedRadio("rbBiberversion5x", "Biberversion 5.x", pnlXMLOutputOptions);
    rbBiberversion7x = NamedRadio("rbBiberversion7x", "Biberversion 7.x", pnlXMLOutputOptions);
    auto* stationGroup = NamedGroup("gbStation", "Station ", pnlXMLOutputOptions);
    edStationNr = NamedEdit("edStationNr", stationGroup);
    auto* sl = new QHBoxLayout(stationGroup);
    sl->addWidget(NamedLabel("lbStationNr", "Station Nr.", stationGroup));
    sl->addWidget(edStationNr);
    auto* xl = new QGridLayout(pnlXMLOutputOptions);
    xl->setContentsMargins(0, 0, 0, 0);
    xl->addWidget(RadioPairGroup("gbMetric", "Metric ", rbMetric, rbMetric_CM, pnlXMLOutputOptions), 0, 0);
    xl->addWidget(RadioPairGroup("gbDecimals", "Decimals ", rbPoint, rbComma, pnlXMLOutputOptions), 0, 1);
    xl->addWidget(RadioPairGroup("gbDepthReference", "Depth Reference", rbDepthReferenceBottom, rbDepthReferenceSurface, pnlXMLOutputOptions), 1, 0);
    xl->addWidget(stationGroup, 1, 1);
    xl->addWidget(RadioPairGroup("gbXMLExportParameter", "XML Export Parameter", rbBiberversion5x, rbBiberversion7x, pnlXMLOutputOptions), 2, 0);

    // BAREME options
    pnlBaremeOptions = Named<QWidget>("pnlBaremeOptions", this);
    auto* user = NamedGroup("gbUserSettings", "User Settings ", pnlBaremeOptions);
    edStationIdentification = NamedEdit("edStationIdentification", user);
    edMeasurementNr = NamedEdit("edMeasurementNr", user);
    // The water level is a NumericEdit with FilterExportNumberKey, so typed and pasted text both
    // pass that filter.
    edWaterLevel = Named<NumericEdit>("edWaterLevel", FilterExportNumberKey, user);
    rbMeters = NamedRadio("rbMeters", "Meters", user);
    rbCentimeters = NamedRadio("rbCentimeters", "Centimetres", user);
    auto* ul = new QGridLayout(user);
    ul->addWidget(NamedLabel("lbStationIdentification", "Station Identification", user), 0, 0);
    ul->addWidget(edStationIdentification, 0, 1, 1, 2);
    ul->addWidget(NamedLabel("lbMeasurementNr", "Measurement Number", user), 1, 0);
    ul->addWidget(edMeasurementNr, 1, 1, 1, 2);
    ul->addWidget(NamedLabel("lbWaterLevel", "Water Level", user), 2, 0);
    ul->addWidget(edWaterLevel, 2, 1);
    ul->addWidget(NamedLabel("lbWaterLevelUnit", "cm", user), 2, 2);
    ul->addWidget(RadioPairGroup("gbUnits", "Units", rbMeters, rbCentimeters, user), 3, 0, 1, 3);
    auto* notesGroup = NamedGroup("gbNotes", "Notes", pnlBaremeOptions);
    // The notes are read-only and never read back; Prepare fills them from the request.
    memoNotes = Named<QPlainTextEdit>("memoNotes", notesGroup);
    memoNotes->setReadOnly(true);
    (new QVBoxLayout(notesGroup))->addWidget(memoNotes);
    auto* levels = NamedGroup("gbWaterlevels", "Waterlevels", pnlBaremeOptions);
    lblStartValue = Named<QLabel>("lblStartValue", levels);
    lblEndValue = Named<QLabel>("lblEndValue", levels);
    // The start and end labels show values from options_ and are only displayed, so
    // OptionsFromControls never reads them.
    KeepUntranslated(lblStartValue); // gauge readings
    KeepUntranslated(lblEndValue);
    auto* ll = new QGridLayout(levels);
    ll->addWidget(NamedLabel("lbStart", "Start:", levels), 0, 0);
    ll->addWidget(lblStartValue, 0, 1);
    ll->addWidget(NamedLabel("lbEnd", "End:", levels), 1, 0);
    ll->addWidget(lblEndValue, 1, 1);
    auto* hint = new QLabel(QStringLiteral("Required values which are not available in the data. Please check and "
                                           "enter these values here. Notes on the right shown for reference only."),
                            pnlBaremeOptions);
    hint->setObjectName(QStringLiteral("lblBaremeHint"));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignHCenter);
    QFont italic = hint->font();
    italic.setItalic(true);
    hint->setFont(italic);
    auto* bl = new QGridLayout(pnlBaremeOptions);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(user, 0, 0);
    bl->addWidget(notesGroup, 0, 1, 2, 1);
    bl->addWidget(levels, 1, 0);
    bl->addWidget(hint, 2, 0, 1, 2);

    // Depth file options
    pnlDepthOutputOptions = Named<QWidget>("pnlDepthOutputOptions", this);
    auto* depthGroup = NamedGroup("gbDepthValues", "Depth Values", pnlDepthOutputOptions);
    rbDepthPositive = NamedRadio("rbDepthPositive", "Positive", depthGroup);
    rbDepthNegative = NamedRadio("rbDepthNegative", "Negative", depthGroup);
    edDepthOffset = Named<NumericEdit>("edDepthOffset", FilterExportNumberKey, depthGroup);
    auto* dl = new QGridLayout(depthGroup);
    dl->addWidget(rbDepthPositive, 0, 0);
    dl->addWidget(rbDepthNegative, 1, 0);
    dl->addWidget(NamedLabel("lbOffset", "Offset", depthGroup), 0, 1);
    dl->addWidget(edDepthOffset, 0, 2);
    dl->addWidget(NamedLabel("lbOffsetUnit", "m", depthGroup), 0, 3);
    auto* pl = new QVBoxLayout(pnlDepthOutputOptions);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(depthGroup);

    btnOK = NamedButton("btnOK", QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnCancel = NamedButton("btnCancel", QStringLiteral("Cancel"), this);
    QHBoxLayout* buttons = ButtonRow({btnOK, btnCancel});

    auto* v = new QVBoxLayout(this);
    v->addWidget(MemoMessage);
    v->addWidget(pnlXMLOutputOptions);
    v->addWidget(pnlBaremeOptions);
    v->addWidget(pnlDepthOutputOptions);
    v->addLayout(buttons);
    // With a fixed-size constraint the dialog takes its layout's size hint, so hiding or showing a
    // panel in Prepare resizes it.
    v->setSizeConstraint(QLayout::SetFixedSize); // the height follows the visible panels

    connect(btnOK, &QPushButton::clicked, this, &ExportConfirmDialog::OkPressed);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The program settings are read only here, once per dialog object. Each later Run starts from
    // options_ as the previous close left it.
    options_.LoadProgramSettings(program_);
    ControlsFromOptions();
    // No panel shows until Prepare picks the one for the request's kind.
    pnlXMLOutputOptions->hide();
    pnlBaremeOptions->hide();
    pnlDepthOutputOptions->hide();
}

// The first button of each pair is checked when the option equals the given value, otherwise the
// second. Example: a Point separator leaves rbComma unchecked and checks rbPoint.
void ExportConfirmDialog::ControlsFromOptions() {
    const ExportOptions& o = options_;
    SetPair(rbComma, rbPoint, DecimalSeparator::Comma, o.decimalSeparator);
    SetPair(rbBiberversion7x, rbBiberversion5x, BiberVersion::V7, o.biberVersion);
    SetPair(rbMetric_CM, rbMetric, XmlUnits::MetricStageCm, o.xmlUnits);
    SetPair(rbDepthReferenceBottom, rbDepthReferenceSurface, DepthReference::Bottom, o.depthReference);
    SetPair(rbDepthNegative, rbDepthPositive, DepthSign::Negative, o.depthSign);
    edDepthOffset->setText(fromCp1252(o.depthOffset));
    edStationNr->setText(fromCp1252(o.stationNr));
    edStationIdentification->setText(fromCp1252(o.baremeStationId));
    edMeasurementNr->setText(fromCp1252(o.baremeMeasurementNr));
    edWaterLevel->setText(fromCp1252(o.baremeWaterLevel));
    SetPair(rbCentimeters, rbMeters, BaremeUnits::Centimeters, o.baremeUnits);
    lblStartValue->setText(fromCp1252(o.baremeStartLabel));
    lblEndValue->setText(fromCp1252(o.baremeEndLabel));
}

// This mirrors ControlsFromOptions pair for pair, so adding an option means editing both. The
// controls of hidden panels are read back too, holding whatever ControlsFromOptions last put
// there.
void ExportConfirmDialog::OptionsFromControls() {
    ExportOptions& o = options_;
    o.decimalSeparator = PairValue(rbComma, DecimalSeparator::Comma, DecimalSeparator::Point);
    o.biberVersion = PairValue(rbBiberversion7x, BiberVersion::V7, BiberVersion::V5);
    o.xmlUnits = PairValue(rbMetric_CM, XmlUnits::MetricStageCm, XmlUnits::Metric);
    o.depthReference = PairValue(rbDepthReferenceBottom, DepthReference::Bottom, DepthReference::Surface);
    o.depthSign = PairValue(rbDepthNegative, DepthSign::Negative, DepthSign::Positive);
    o.depthOffset = toCp1252(edDepthOffset->text());
    o.stationNr = toCp1252(edStationNr->text());
    o.baremeStationId = toCp1252(edStationIdentification->text());
    o.baremeMeasurementNr = toCp1252(edMeasurementNr->text());
    o.baremeWaterLevel = toCp1252(edWaterLevel->text());
    o.baremeUnits = PairValue(rbCentimeters, BaremeUnits::Centimeters, BaremeUnits::Meters);
}

// Result is true only when exec returns Accepted. The options are stored by done either way.
bool ExportConfirmDialog::Run(const Request& request) {
    Prepare(request);
    return exec() == QDialog::Accepted;
}

void ExportConfirmDialog::Prepare(const Request& request) {
    // The request is kept because OkPressed and done need its kind, measurement file and station
    // pointer after Prepare returns.
    request_ = request;
    static const std::string noStation;
    // Without a main station field, Show gets a shared empty string.
    options_.Show(request.kind, request.mainStationNr ? *request.mainStationNr : noStation, request.measurement);
    // The controls are filled only after Show, so they reflect options_ as Show leaves them for
    // this kind and measurement.
    ControlsFromOptions();
    setWindowTitle(request.caption);
    MemoMessage->setPlainText(request.message + QChar('\n') + request.path);
    {
        // The message and the path in full: as wide as the longer line, up to a width a screen
        // holds (beyond it the memo scrolls).
        const QFontMetrics fm = MemoMessage->fontMetrics();
        const int text = std::max(fm.horizontalAdvance(request.message), fm.horizontalAdvance(request.path));
        // Example: a frame width of 1 and the default document margin of 4 give a frame of 2 + 8 +
        // 8 = 18. A 900-pixel path then needs 918, above 800, so the memo is 800 wide and scrolls
        // sideways. A 300-pixel line gives 318 with no scroll bar.
        const int frame = 2 * MemoMessage->frameWidth() + 2 * static_cast<int>(MemoMessage->document()->documentMargin()) + 8;
        const bool scrolls = text + frame > 800;
        MemoMessage->setMinimumWidth(std::min(text + frame, 800));
        // The height is two lines plus the frame, plus the scroll bar's height only when it can
        // appear, so neither line is ever covered.
        MemoMessage->setFixedHeight(2 * fm.lineSpacing() + frame +
                                    (scrolls ? MemoMessage->horizontalScrollBar()->sizeHint().height() : 0));
        MemoMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // two lines, always in full
        MemoMessage->setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
    // Only the panel matching the kind is shown. Kinds other than Depth, Xml and Bareme show none,
    // leaving just the message and the buttons.
    pnlDepthOutputOptions->setVisible(request.kind == ExportKind::Depth);
    pnlXMLOutputOptions->setVisible(request.kind == ExportKind::Xml);
    const bool bareme = request.kind == ExportKind::Bareme;
    pnlBaremeOptions->setVisible(bareme);
    if (bareme) {
        memoNotes->setPlainText(request.notes);
        // BAREME starts in the first input field; other kinds start on OK, so Enter confirms at
        // once.
        edStationIdentification->setFocus();
    } else {
        btnOK->setFocus();
    }
}

void ExportConfirmDialog::OkPressed() {
    // Only BAREME input is checked before closing; the other kinds accept at once.
    if (request_.kind == ExportKind::Bareme) {
        // The controls are copied into options_ first, so CheckBaremeOk sees what is on screen
        // now.
        OptionsFromControls();
        if (auto missing = options_.CheckBaremeOk()) {
            const std::string field = missing->field;
            ui_.message(MessageKind::Error, "Error",
                        cp1252ToUtf8(Translator{}(missing->messageKey, missing->messageDefault)));
            // The missing field's name picks the edit to focus. Any name other than these two
            // falls through to the water level.
            QLineEdit* target = field == "StationIdentification" ? edStationIdentification
                                : field == "MeasurementNr"       ? edMeasurementNr
                                                                 : static_cast<QLineEdit*>(edWaterLevel);
            target->setFocus();
            // Returning without accept keeps the dialog open for a correction.
            return;
        }
    }
    accept();
}

// accept, reject, Escape and the window's close button all end here.
void ExportConfirmDialog::done(int result) {
    // Closing stores the options whichever way the dialog closes.
    if (options_.kind != ExportKind::None) {
        OptionsFromControls();
        std::string scratch;
        // Close takes the station number by reference. Without a main-window field it writes into
        // a local string that is then dropped.
        std::string& station = request_.mainStationNr ? *request_.mainStationNr : scratch;
        // A failed store is reported with the settings file's last error, but the dialog still
        // closes with its original result.
        if (!options_.Close(program_, request_.measurement, station))
            ui_.message(MessageKind::Error, "Error", program_.lastError());
    }
    QDialog::done(result);
}

} // namespace fm::app
