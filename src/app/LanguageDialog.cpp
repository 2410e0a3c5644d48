/*
 * The language selection dialog and its Settings menu command. Picking an entry switches the
 * language at once through lang(). Closing the dialog in any way stores the list position.
 * ChooseLanguage then writes the language code into the program settings.
 */
#include "app/LanguageDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/AppText.h"
#include "app/DialogParts.h"
#include "app/MainWindow.h"
#include "app/WindowRegistry.h"
#include "core/lang/TLang.h"
#include "core/settings/SettingsKeys.h"
#include "core/workspace/Workspace.h"

namespace fm::app {

LanguageDialog::LanguageDialog(UserInterface& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
    setObjectName(QStringLiteral("FormLanguage"));
    setWindowTitle(QStringLiteral("Select Language"));
    cbLanguageSelect = new QComboBox(this);
    cbLanguageSelect->setObjectName(QStringLiteral("cbLanguageSelect"));
    // Entries are listed in lang()'s order, so a combo position is the position lang() expects
    // back in SelectLanguage.
    for (const std::string& entry : lang().LanguageEntries()) cbLanguageSelect->addItem(fromCp1252(entry));
    cbLanguageSelect->setCurrentIndex(lang().SelectedEntry());
    lbLanguageFile = new QLabel(QStringLiteral("Language text file:"), this);
    lbLanguageFile->setObjectName(QStringLiteral("lbLanguageFile"));
    edLanguageFile = new QLineEdit(this);
    edLanguageFile->setObjectName(QStringLiteral("edLanguageFile"));
    edLanguageFile->setReadOnly(true);
    edLanguageFile->setText(fromPath(lang().LanguageFilePath()));
    // The path field is made wide enough for the full path, plus 16 pixels for its frame.
    edLanguageFile->setMinimumWidth(edLanguageFile->fontMetrics().horizontalAdvance(edLanguageFile->text()) + 16);
    btnOK = NamedButton("btnOK", QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(cbLanguageSelect, 0, 0, 1, 2);
    grid->addWidget(lbLanguageFile, 1, 0, 1, 2);
    grid->addWidget(edLanguageFile, 2, 0, 1, 2);
    grid->addLayout(ButtonRow({btnOK}), 3, 0, 1, 2);
    setMinimumWidth(360);

    // activated fires only on user choices, so the setCurrentIndex call above does not select a
    // language during construction.
    connect(cbLanguageSelect, &QComboBox::activated, this, &LanguageDialog::SelectionChanged);
}

void LanguageDialog::SelectionChanged(int position) {
    lang().SelectLanguage(position, &ui_); // reports a missing file; retranslates the open windows
    edLanguageFile->setText(fromPath(lang().LanguageFilePath()));
}

// The selection is stored on OK and on Escape alike; a failure is reported but does not keep the
// dialog open.
void LanguageDialog::done(int result) {
    if (!lang().StoreSelection())
        ui_.message(MessageKind::Error, "Error", "The language choice was not stored in LANGUAGE.INI.");
    QDialog::done(result);
}

void ChooseLanguage(MainWindow& window) {
    Workspace& ws = window.workspace();
    LanguageDialog dialog(ws.ui, &window);
    dialog.exec();
    // The code is written after every close, whatever exec returned, because the language already
    // changed while the dialog was open.
    if (!settings::write(ws.ProgramSettings, settings::SelectedLanguageName, lang().LanguageCode()))
        ws.ui.message(MessageKind::Error, "Error",
                      "The language was not stored in the settings file: " + ws.ProgramSettings.lastError());
}

namespace {
// Both registrars are namespace-scope objects, so they register during static initialisation,
// before main runs.
const MenuCommandRegistrar menu("mnuSettings_Language", ChooseLanguage);
const ScreenshotWindowRegistrar screenshot("language", [](MainWindow& window) -> QWidget* {
    auto* dialog = new LanguageDialog(window.workspace().ui, &window);
    // The screenshot dialog is modeless and deletes itself on close, so the caller must not keep
    // the pointer past that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
});
} // namespace

} // namespace fm::app
