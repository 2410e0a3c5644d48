/*
 * Builds the modal text-output options dialog: a path field and six check boxes backed by a
 * TextOutputOptions record that the constructor reads once from the program settings. Prepare
 * copies the record into the boxes and sets the path, and Run calls it and then blocks in exec.
 * Only the OK handler reads the boxes back, stores the record into the same settings object and
 * accepts. Cancel rejects without touching flags_, so the next Prepare shows the last accepted
 * values again. The settings object is held by reference and has to outlive the dialog.
 */
#include "app/TextOutputSettingsDialog.h"
#include "app/DialogParts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "support/IniFile.h"

namespace fm::app {

TextOutputSettingsDialog::TextOutputSettingsDialog(IniFile& programSettings, QWidget* parent)
    : QDialog(parent), settings_(programSettings) {
    setObjectName(QStringLiteral("FormTextOutputSettings"));
    setWindowTitle(QStringLiteral("Textfile output options"));
    setModal(true);

    auto* output = NamedGroup("gbOutputToFile", QStringLiteral("Output to file "), this);
    edFileName = NamedEdit("edFileName", output);
    edFileName->setMinimumWidth(360);
    (new QVBoxLayout(output))->addWidget(edFileName);

    auto* options = NamedGroup("gbOptions", QStringLiteral("Options"), this);
    cbSummary = NamedCheck("cbSummary", "Summary", options);
    cbDetails = NamedCheck("cbDetails", "Details for each profile", options);
    cbStandardDeviations = NamedCheck("cbStandardDeviations", "Mean Velocity and Standard Deviations per depth", options);
    cbInvalidCells = NamedCheck("cbInvalidCells", "Show invalid cells", options);
    cbProfilesToSeparateFiles = NamedCheck("cbProfilesToSeparateFiles", "Each profile to a separate file", options);
    cbDepthPerCell = NamedCheck("cbDepthPerCell", "Show Depth per cell", options);
    btnOK = NamedButton("btnOK", QStringLiteral("OK"), options);
    // As the default button, OK is also triggered by Enter in the path field, which runs the same
    // store-and-accept handler.
    btnOK->setDefault(true);
    btnCancel = NamedButton("btnCancel", QStringLiteral("Cancel"), options);
    auto* ol = new QVBoxLayout(options);
    for (QCheckBox* c : {cbSummary, cbDetails, cbStandardDeviations, cbInvalidCells, cbProfilesToSeparateFiles,
                         cbDepthPerCell})
        ol->addWidget(c);
    ol->addLayout(ButtonRow({btnOK, btnCancel}));

    auto* v = new QVBoxLayout(this);
    v->addWidget(output);
    v->addWidget(options);

    connect(btnOK, &QPushButton::clicked, this, &TextOutputSettingsDialog::OkPressed);
    // Cancel goes straight to reject, so neither flags_ nor the settings file change.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The boxes are not filled here; the flags read now only reach them through Prepare.
    flags_ = ReadTextOutputOptions(settings_);
}

QString TextOutputSettingsDialog::path() const { return edFileName->text(); }

bool TextOutputSettingsDialog::Run(const QString& path) {
    Prepare(path);
    return exec() == QDialog::Accepted;
}

void TextOutputSettingsDialog::Prepare(const QString& path) {
    edFileName->setText(path);
    cbSummary->setChecked(flags_.summary);
    cbDetails->setChecked(flags_.details);
    cbStandardDeviations->setChecked(flags_.standardDeviations);
    cbInvalidCells->setChecked(flags_.invalidCells);
    cbProfilesToSeparateFiles->setChecked(flags_.profilesToSeparateFiles);
    cbDepthPerCell->setChecked(flags_.depthPerCell);
}

void TextOutputSettingsDialog::OkPressed() {
    flags_.summary = cbSummary->isChecked();
    flags_.details = cbDetails->isChecked();
    flags_.standardDeviations = cbStandardDeviations->isChecked();
    flags_.invalidCells = cbInvalidCells->isChecked();
    flags_.profilesToSeparateFiles = cbProfilesToSeparateFiles->isChecked();
    flags_.depthPerCell = cbDepthPerCell->isChecked();
    // The flags are stored before accept, so the settings already hold them when exec returns
    // inside Run.
    StoreTextOutputOptions(settings_, flags_);
    accept();
}

} // namespace fm::app
