/*
 * Drives the Torvel import window around a TorvelReader that writes into the dialog's own
 * discharge, result and point records. Run creates a new reader on each call and clears success_.
 * Unattended, Run loads the preset path directly and returns that load's result; otherwise exec
 * shows the window and showEvent queues the first load or file choice. Load sets the path field,
 * runs the reader, shows its display lines and rebuilds the summary grid from it. Run's result
 * needs both OK and a successful last load, so accepting after a failed load returns false.
 */
#include "app/TorvelImportDialog.h"
#include "app/DialogParts.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/AppText.h"
#include "app/Translation.h"
#include "app/QtUserInterface.h"
#include "core/instrument/Instrument.h"
#include "core/lang/Translator.h"
#include "core/present/TorvelImportSummary.h"
#include "core/torvel/TorvelReader.h"

namespace fm::app {

TorvelImportDialog::TorvelImportDialog(QtUserInterface& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
    setObjectName(QStringLiteral("TorvelReaderForm"));
    setWindowTitle(QStringLiteral("BREVIK Torvel"));
    setModal(true);

    edFileName = new QLineEdit(this);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    // The field is read-only and only Load writes it, so fileName() is the path last handed to the
    // reader.
    edFileName->setReadOnly(true);
    btnOpen = new QPushButton(QStringLiteral("Open"), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edFileName, 1);
    fileRow->addWidget(btnOpen);

    summaryBox_ = new QGroupBox(this);
    summaryBox_->setObjectName(QStringLiteral("gbTorvelSummary"));
    summaryGrid_ = new QGridLayout(summaryBox_);
    summaryGrid_->setVerticalSpacing(2);

    reMemo1 = FixedPitchMemo("reMemo1", this);

    btnOK = NamedButton("btnOK", QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnCancel = NamedButton("btnCancel", QStringLiteral("Cancel"), this);
    QHBoxLayout* buttons = ButtonRow({btnOK, btnCancel});

    auto* body = new QHBoxLayout;
    body->addWidget(summaryBox_, 0);
    body->addWidget(reMemo1, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(fileRow);
    v->addLayout(body, 1);
    v->addLayout(buttons);
    resize(860, 560);

    connect(btnOpen, &QPushButton::clicked, this, &TorvelImportDialog::OpenFile);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TorvelImportDialog::fileName() const { return edFileName->text(); }

TorvelImportDialog::~TorvelImportDialog() = default;

bool TorvelImportDialog::Run(const QString& presetPath, Translator translate) {
    // The reader gets pointers to the member records and the UI, so it must not outlive the
    // dialog. Load does nothing until this reader exists.
    reader_ = std::make_unique<TorvelReader>(&discharge_, &result_, &points_, &ui_, std::move(translate));
    preset_ = presetPath;
    success_ = false;
    // Unattended runs never show the window. Without a preset path nothing is loaded and the
    // result is false.
    if (ui_.unattended()) {
        if (!presetPath.isEmpty()) Load(presetPath);
        return success_;
    }
    const bool ok = exec() == QDialog::Accepted;
    return ok && success_;
}

void TorvelImportDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    success_ = false;
    // The load runs once the window is on screen, so its messages have the window behind them.
    QTimer::singleShot(0, this, [this] {
        // With no preset the open dialog comes first. Cancelling it leaves an empty window with
        // success_ false, so OK then still makes Run return false.
        if (!preset_.isEmpty())
            Load(preset_);
        else
            OpenFile();
    });
}

void TorvelImportDialog::OpenFile() {
    QString path;
    // When the hook is set it replaces the native dialog entirely.
    if (chooseOpenFile) {
        path = chooseOpenFile();
    } else {
        QFileDialog dialog(this, fromCp1252(Translator{}("OpenTorvelFile", "Open Torvel File")));
        dialog.setNameFilter(QString::fromStdString(FileDialogFilter(Instrument::Torvel)));
        dialog.setDefaultSuffix(QStringLiteral("TSV"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        // Cancelling leaves path empty, so nothing is loaded and the previous file, lines and
        // summary stay as they were.
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().first();
    }
    if (!path.isEmpty()) Load(path);
}

void TorvelImportDialog::Load(const QString& path) {
    if (!reader_) return;
    edFileName->setText(path);
    reMemo1->clear();
    // success_ reflects only this load: a failed load after a good one turns it false, and
    // ShowSummary then empties the grid.
    success_ = reader_->LoadTorvelFile(toPath(path));
    QStringList lines;
    for (const std::string& l : reader_->DisplayLines()) lines.append(fromUtf8(l));
    reMemo1->setPlainText(lines.join(QChar('\n')));
    ShowSummary();
}

namespace {
// The caption labels' object names (and so their language keys, TorvelReaderForm_<name>).
const char* LabelNameOf(TorvelImportField field) {
    switch (field) {
    case TorvelImportField::Discharge: return "lbDischarge";
    case TorvelImportField::Width: return "lbWidth";
    case TorvelImportField::Area: return "lbArea";
    case TorvelImportField::MeanDepth: return "lbMeanDepth";
    case TorvelImportField::MeanVelocity: return "lbMeanVelocity";
    case TorvelImportField::SectionMethod: return "lbSectionMethod";
    case TorvelImportField::NrOfVerticals: return "lbNrOfVerticals";
    case TorvelImportField::StartEdge: return "lbStartEdge";
    case TorvelImportField::FirstEdge: return "lbFirstEdge";
    case TorvelImportField::LastEdge: return "lbLastEdge";
    case TorvelImportField::Stage: return "lbStage";
    case TorvelImportField::Operator: return "lbOperator";
    case TorvelImportField::Site: return "lbSite";
    case TorvelImportField::Instrument: return "lbInstrument";
    case TorvelImportField::SerialNr: return "lbSerialNr";
    case TorvelImportField::DateTime: return "lbDateTime";
    }
    // For a value outside the listed cases the label gets an empty name, and TranslateObject skips
    // objects without a name.
    return "";
}
} // namespace

void TorvelImportDialog::ShowSummary() {
    // Deletes each caption and field together with its layout item, so a reload starts from an
    // empty box.
    while (QLayoutItem* item = summaryGrid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Returning after the clearing means a failed load leaves no stale lines from an earlier file.
    if (!success_ || !reader_) return;
    int row = 0;
    for (const TorvelImportLine& f : TorvelImportSummary(*reader_)) {
        auto* caption = new QLabel(QString::fromLatin1(f.caption), summaryBox_);
        caption->setObjectName(QString::fromLatin1(LabelNameOf(f.field)));
        summaryGrid_->addWidget(caption, row, 0);
        auto* e = new QLineEdit(fromUtf8(f.text), summaryBox_);
        e->setReadOnly(true);
        e->setMinimumWidth(140);
        summaryGrid_->addWidget(e, row, 1);
        ++row;
    }
    // The stretch on the row after the last line keeps the lines packed at the top of the box.
    summaryGrid_->setRowStretch(row, 1);
    TranslateForm(this); // the captions are made after the window was translated
}

} // namespace fm::app
