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
#include "support/UserInterface.h"

namespace fm::app {

namespace {

QRadioButton* Radio(const char* name, const char* caption, QWidget* parent) {
    auto* r = new QRadioButton(QString::fromLatin1(caption), parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

// Captions the dialog's code places carry object names too, so the window walk translates them.
QGroupBox* Group(const char* name, const char* caption, QWidget* parent) {
    auto* g = new QGroupBox(QString::fromLatin1(caption), parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

QLabel* Label(const char* name, const char* caption, QWidget* parent) {
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QGroupBox* PairGroup(const char* name, const char* caption, QRadioButton* a, QRadioButton* b, QWidget* parent) {
    auto* g = Group(name, caption, parent);
    a->setParent(g);
    b->setParent(g);
    auto* l = new QVBoxLayout(g);
    l->addWidget(a);
    l->addWidget(b);
    return g;
}

// A choice of two as its pair of radio buttons: the first button stands for `first`, the second
// for every other value.
template <typename Choice>
void SetPair(QRadioButton* firstButton, QRadioButton* secondButton, Choice first, Choice value) {
    (value == first ? firstButton : secondButton)->setChecked(true);
}
template <typename Choice>
Choice PairValue(const QRadioButton* firstButton, Choice first, Choice second) {
    return firstButton->isChecked() ? first : second;
}

QLineEdit* Edit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

void NumericEdit::keyPressEvent(QKeyEvent* event) {
    const QString t = event->text();
    if (t.size() != 1 || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
        t.at(0).unicode() < 0x20 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event); // editing and navigation keys
        return;
    }
    const char typed = t.at(0).unicode() < 0x80 ? static_cast<char>(t.at(0).unicode()) : '\0';
    const char k = typed ? filter_(text().toStdString(), typed) : '\0';
    if (k == '\0') {
        event->accept();
        return;
    }
    insert(QString(QChar(k)));
}

ExportConfirmDialog::ExportConfirmDialog(ExportOptions& options, IniFile& programSettings, UserInterface& ui,
                                         QWidget* parent)
    : QDialog(parent), options_(options), program_(programSettings), ui_(ui) {
    setObjectName(QStringLiteral("FormExportConfirm"));
    setWindowTitle(QStringLiteral("Convert a file"));
    KeepUntranslated(this); // the title is the export kind's caption, translated by its own key
    setModal(true);

    MemoMessage = new QPlainTextEdit(this);
    MemoMessage->setObjectName(QStringLiteral("MemoMessage"));
    MemoMessage->setReadOnly(true);
    MemoMessage->setFixedHeight(52);
    MemoMessage->setLineWrapMode(QPlainTextEdit::NoWrap);

    // XML options
    pnlXMLOutputOptions = new QWidget(this);
    pnlXMLOutputOptions->setObjectName(QStringLiteral("pnlXMLOutputOptions"));
    rbMetric = Radio("rbMetric", "Metric, all in Meters", pnlXMLOutputOptions);
    rbMetric_CM = Radio("rbMetric_CM", "Metric, Stage in centimeters", pnlXMLOutputOptions);
    rbPoint = Radio("rbPoint", "Use Decimal Point", pnlXMLOutputOptions);
    rbComma = Radio("rbComma", "Use Decimal Comma", pnlXMLOutputOptions);
    rbDepthReferenceBottom = Radio("rbDepthReferenceBottom", "Bottom", pnlXMLOutputOptions);
    rbDepthReferenceSurface = Radio("rbDepthReferenceSurface", "Surface", pnlXMLOutputOptions);
    rbBiberversion5x = Radio("rbBiberversion5x", "Biberversion 5.x", pnlXMLOutputOptions);
    rbBiberversion7x = Radio("rbBiberversion7x", "Biberversion 7.x", pnlXMLOutputOptions);
    auto* stationGroup = Group("gbStation", "Station ", pnlXMLOutputOptions);
    edStationNr = Edit("edStationNr", stationGroup);
    auto* sl = new QHBoxLayout(stationGroup);
    sl->addWidget(Label("lbStationNr", "Station Nr.", stationGroup));
    sl->addWidget(edStationNr);
    auto* xl = new QGridLayout(pnlXMLOutputOptions);
    xl->setContentsMargins(0, 0, 0, 0);
    xl->addWidget(PairGroup("gbMetric", "Metric ", rbMetric, rbMetric_CM, pnlXMLOutputOptions), 0, 0);
    xl->addWidget(PairGroup("gbDecimals", "Decimals ", rbPoint, rbComma, pnlXMLOutputOptions), 0, 1);
    xl->addWidget(PairGroup("gbDepthReference", "Depth Reference", rbDepthReferenceBottom, rbDepthReferenceSurface, pnlXMLOutputOptions), 1, 0);
    xl->addWidget(stationGroup, 1, 1);
    xl->addWidget(PairGroup("gbXMLExportParameter", "XML Export Parameter", rbBiberversion5x, rbBiberversion7x, pnlXMLOutputOptions), 2, 0);

    // BAREME options
    pnlBaremeOptions = new QWidget(this);
    pnlBaremeOptions->setObjectName(QStringLiteral("pnlBaremeOptions"));
    auto* user = Group("gbUserSettings", "User Settings ", pnlBaremeOptions);
    edStationIdentification = Edit("edStationIdentification", user);
    edMeasurementNr = Edit("edMeasurementNr", user);
    edWaterLevel = new NumericEdit(FilterExportNumberKey, user);
    edWaterLevel->setObjectName(QStringLiteral("edWaterLevel"));
    rbMeters = Radio("rbMeters", "Meters", user);
    rbCentimeters = Radio("rbCentimeters", "Centimetres", user);
    auto* ul = new QGridLayout(user);
    ul->addWidget(Label("lbStationIdentification", "Station Identification", user), 0, 0);
    ul->addWidget(edStationIdentification, 0, 1, 1, 2);
    ul->addWidget(Label("lbMeasurementNr", "Measurement Number", user), 1, 0);
    ul->addWidget(edMeasurementNr, 1, 1, 1, 2);
    ul->addWidget(Label("lbWaterLevel", "Water Level", user), 2, 0);
    ul->addWidget(edWaterLevel, 2, 1);
    ul->addWidget(Label("lbWaterLevelUnit", "cm", user), 2, 2);
    ul->addWidget(PairGroup("gbUnits", "Units", rbMeters, rbCentimeters, user), 3, 0, 1, 3);
    auto* notesGroup = Group("gbNotes", "Notes", pnlBaremeOptions);
    memoNotes = new QPlainTextEdit(notesGroup);
    memoNotes->setObjectName(QStringLiteral("memoNotes"));
    memoNotes->setReadOnly(true);
    (new QVBoxLayout(notesGroup))->addWidget(memoNotes);
    auto* levels = Group("gbWaterlevels", "Waterlevels", pnlBaremeOptions);
    lblStartValue = new QLabel(levels);
    lblStartValue->setObjectName(QStringLiteral("lblStartValue"));
    lblEndValue = new QLabel(levels);
    lblEndValue->setObjectName(QStringLiteral("lblEndValue"));
    KeepUntranslated(lblStartValue); // gauge readings
    KeepUntranslated(lblEndValue);
    auto* ll = new QGridLayout(levels);
    ll->addWidget(Label("lbStart", "Start:", levels), 0, 0);
    ll->addWidget(lblStartValue, 0, 1);
    ll->addWidget(Label("lbEnd", "End:", levels), 1, 0);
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
    pnlDepthOutputOptions = new QWidget(this);
    pnlDepthOutputOptions->setObjectName(QStringLiteral("pnlDepthOutputOptions"));
    auto* depthGroup = Group("gbDepthValues", "Depth Values", pnlDepthOutputOptions);
    rbDepthPositive = Radio("rbDepthPositive", "Positive", depthGroup);
    rbDepthNegative = Radio("rbDepthNegative", "Negative", depthGroup);
    edDepthOffset = new NumericEdit(FilterExportNumberKey, depthGroup);
    edDepthOffset->setObjectName(QStringLiteral("edDepthOffset"));
    auto* dl = new QGridLayout(depthGroup);
    dl->addWidget(rbDepthPositive, 0, 0);
    dl->addWidget(rbDepthNegative, 1, 0);
    dl->addWidget(Label("lbOffset", "Offset", depthGroup), 0, 1);
    dl->addWidget(edDepthOffset, 0, 2);
    dl->addWidget(Label("lbOffsetUnit", "m", depthGroup), 0, 3);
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
    v->setSizeConstraint(QLayout::SetFixedSize); // the height follows the visible panels

    connect(btnOK, &QPushButton::clicked, this, &ExportConfirmDialog::OkPressed);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    options_.LoadProgramSettings(program_);
    ControlsFromOptions();
    pnlXMLOutputOptions->hide();
    pnlBaremeOptions->hide();
    pnlDepthOutputOptions->hide();
}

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

bool ExportConfirmDialog::Run(const Request& request) {
    Prepare(request);
    return exec() == QDialog::Accepted;
}

void ExportConfirmDialog::Prepare(const Request& request) {
    request_ = request;
    static const std::string noStation;
    options_.Show(request.kind, request.mainStationNr ? *request.mainStationNr : noStation, request.measurement);
    ControlsFromOptions();
    setWindowTitle(request.caption);
    MemoMessage->setPlainText(request.message + QChar('\n') + request.path);
    {
        // The message and the path in full: as wide as the longer line, up to a width a screen
        // holds (beyond it the memo scrolls).
        const QFontMetrics fm = MemoMessage->fontMetrics();
        const int text = std::max(fm.horizontalAdvance(request.message), fm.horizontalAdvance(request.path));
        const int frame = 2 * MemoMessage->frameWidth() + 2 * static_cast<int>(MemoMessage->document()->documentMargin()) + 8;
        const bool scrolls = text + frame > 800;
        MemoMessage->setMinimumWidth(std::min(text + frame, 800));
        MemoMessage->setFixedHeight(2 * fm.lineSpacing() + frame +
                                    (scrolls ? MemoMessage->horizontalScrollBar()->sizeHint().height() : 0));
        MemoMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // two lines, always in full
        MemoMessage->setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
    pnlDepthOutputOptions->setVisible(request.kind == ExportKind::Depth);
    pnlXMLOutputOptions->setVisible(request.kind == ExportKind::Xml);
    const bool bareme = request.kind == ExportKind::Bareme;
    pnlBaremeOptions->setVisible(bareme);
    if (bareme) {
        memoNotes->setPlainText(request.notes);
        edStationIdentification->setFocus();
    } else {
        btnOK->setFocus();
    }
}

void ExportConfirmDialog::OkPressed() {
    if (request_.kind == ExportKind::Bareme) {
        OptionsFromControls();
        if (auto missing = options_.CheckBaremeOk()) {
            const std::string field = missing->field;
            ui_.message(MessageKind::Error, "Error",
                        cp1252ToUtf8(Translator{}(missing->messageKey, missing->messageDefault)));
            QLineEdit* target = field == "StationIdentification" ? edStationIdentification
                                : field == "MeasurementNr"       ? edMeasurementNr
                                                                 : static_cast<QLineEdit*>(edWaterLevel);
            target->setFocus();
            return;
        }
    }
    accept();
}

void ExportConfirmDialog::done(int result) {
    // Closing stores the options whichever way the dialog closes.
    if (options_.kind != ExportKind::None) {
        OptionsFromControls();
        std::string scratch;
        std::string& station = request_.mainStationNr ? *request_.mainStationNr : scratch;
        if (!options_.Close(program_, request_.measurement, station))
            ui_.message(MessageKind::Error, "Error", program_.lastError());
    }
    QDialog::done(result);
}

} // namespace fm::app
