/*
 * Builds the "ZOX Data To Text" dialog and ties its listing to callbacks set by the main window.
 * Rebuild stores the ZOX path, derives the output name and asks buildListing for text with the
 * current check boxes. Refresh goes back through reloadZox, which ends in Rebuild again. Save
 * writes the stored listing, not the memo's text, and saved_ decides whether closing asks to save;
 * each showing clears it.
 */
#include "app/ZoxToTextWindow.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/AppText.h"
#include "app/DialogParts.h"
#include "core/lang/Translator.h"
#include "support/Paths.h"
#include "support/UserInterface.h"

namespace fm::app {

ZoxToTextWindow::ZoxToTextWindow(UserInterface& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
    setObjectName(QStringLiteral("FormZOXToText"));
    setWindowTitle(QStringLiteral("ZOX Data To Text"));
    setModal(true);

    auto* options = NamedGroup("gbOptions", QStringLiteral("Options "), this);
    cbHeader = NamedCheck("cbHeader", QStringLiteral("Header"), options);
    cbSummary = NamedCheck("cbSummary", QStringLiteral("Summary"), options);
    cbDetails = NamedCheck("cbDetails", QStringLiteral("Details for each point"), options);
    // All three blocks start checked, so the first listing holds header, summary and details.
    for (QCheckBox* c : {cbHeader, cbSummary, cbDetails}) c->setChecked(true);
    btnRefresh = NamedButton("btnRefresh", QStringLiteral("Refresh"), options);
    auto* ol = new QVBoxLayout(options);
    ol->addWidget(cbHeader);
    ol->addWidget(cbSummary);
    ol->addWidget(cbDetails);
    ol->addWidget(btnRefresh);
    ol->addStretch(1);

    auto* output = NamedGroup("gbOutputToFile", QStringLiteral("Output to file "), this);
    edFileName = NamedEdit("edFileName", output);
    btnSave = NamedButton("btnSave", QStringLiteral("Save"), output);
    auto* fl = new QHBoxLayout(output);
    fl->addWidget(edFileName, 1);
    fl->addWidget(btnSave);

    MemoText = FixedPitchMemo("MemoText", this);

    StatusBar = Named<QStatusBar>("StatusBar", this);
    StatusBar->setSizeGripEnabled(false);

    auto* left = new QVBoxLayout;
    left->addWidget(output);
    left->addWidget(MemoText, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(options, 0);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top, 1);
    v->addWidget(StatusBar);
    resize(820, 560);

    connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] {
        // Nothing happens before a Rebuild has set a path or when no reload is set; changed check
        // boxes only take effect through this reload.
        if (reloadZox && !zoxPath_.isEmpty()) reloadZox(zoxPath_);
    });
}

ZoxDataTextOptions ZoxToTextWindow::checkedOptions() const {
    ZoxDataTextOptions o;
    o.header = cbHeader->isChecked();
    o.summary = cbSummary->isChecked();
    o.details = cbDetails->isChecked();
    return o;
}

void ZoxToTextWindow::Rebuild(const QString& zoxPath) {
    zoxPath_ = zoxPath;
    edFileName->setText(fromPath(ChangeFileExt(toPath(zoxPath), ".TXT")));
    StatusBar->showMessage(zoxPath);
    // Without buildListing the listing is empty, and Save would then write empty text.
    listing_ = buildListing ? buildListing(checkedOptions()) : std::string();
    // listing_ stays the Windows-1252 bytes that Save writes; only the memo gets the converted
    // text with plain line ends.
    MemoText->setPlainText(withPlainLineEnds(fromCp1252(listing_)));
}

bool ZoxToTextWindow::Save() {
    const std::string path = toPath(edFileName->text());
    // Both the text file and its ".RTF" companion are checked before anything is written; with no
    // refuseOutput set, nothing is refused.
    std::string error = refuseOutput ? refuseOutput({path, path + ".RTF"}) : std::string();
    if (!error.empty()) {
        ui_.message(MessageKind::Error, "Error", error);
        return false;
    }
    // The same error string is reused to carry the write failure's message into the box.
    if (!SaveZoxDataText(path, listing_, &error)) {
        ui_.message(MessageKind::Error, "Error", error);
        return false;
    }
    // Only a successful write marks the data saved; either failure leaves saved_ as it was.
    saved_ = true;
    return true;
}

void ZoxToTextWindow::showEvent(QShowEvent* event) {
    // Each showing starts unsaved, so closing asks again even if an earlier showing saved.
    saved_ = false;
    QDialog::showEvent(event);
}

void ZoxToTextWindow::done(int result) {
    if (!saved_) {
        // The dialog closes after this question in every case: on No, and also when the Save
        // chosen here fails and shows its error box.
        const Answer a = ui_.ask(MessageKind::Warning, "Warning",
                                 cp1252ToUtf8(Translator{}("DataNotSavedMessage", "This data was not saved. Save now ?")),
                                 {Answer::Yes, Answer::No});
        if (a == Answer::Yes) Save();
    }
    QDialog::done(result);
}

} // namespace fm::app
