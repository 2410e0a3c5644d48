/*
 * Provides the non-modal file viewer and the byte decoding it uses. ShowFile reads the whole file
 * first and changes the window only after a successful open. It then decodes the bytes with
 * DecodeFileText, titles the window with the path and sets showsFile_, which from then on keeps
 * showEvent from putting the translated title back.
 */
#include "app/TextViewWindow.h"
#include "app/DialogParts.h"

#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "app/AppText.h"
#include "app/Translation.h"
#include "core/lang/Translator.h"

namespace fm::app {

// Stateless decoding judges the whole file at once: a single invalid UTF-8 sequence, such as one
// accented letter saved in Windows-1252, sends every byte through the Windows-1252 decoder
// instead.
QString DecodeFileText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return fromCp1252(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

TextViewWindow::TextViewWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormTextView"));
    setWindowTitle(QStringLiteral("View Text"));
    KeepUntranslated(this); // the title is the path of the file on show
    setModal(false);
    reText = FixedPitchMemo("reText", this);
    reText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnOK = NamedButton("btnOK", QStringLiteral("OK"), this);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::close);
    QHBoxLayout* buttons = ButtonRow({btnOK});
    auto* v = new QVBoxLayout(this);
    v->addWidget(reText);
    v->addLayout(buttons);
    resize(760, 520);
}

bool TextViewWindow::ShowFile(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, f.errorString());
        return false;
    }
    const QByteArray bytes = f.readAll();
    reText->clear();
    setWindowTitle(path);
    showsFile_ = true;
    reText->setPlainText(withPlainLineEnds(DecodeFileText(bytes)));
    // For a viewer that is already open, show and raise bring it to the front with the new text
    // rather than opening a second window.
    show();
    raise();
    return true;
}

void TextViewWindow::showEvent(QShowEvent* event) {
    // The key is the window's object name, an underscore and the name again, the same pattern
    // TranslateForm builds. This applies only until the first file is shown.
    if (!showsFile_) setWindowTitle(fromCp1252(Translator{}("FormTextView_FormTextView", "View Text")));
    QDialog::showEvent(event);
}

} // namespace fm::app
