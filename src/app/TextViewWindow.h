#pragma once
// TFormTextView: the non-modal viewer every file export ends in, showing the written file.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace fm::app {

class TextViewWindow : public QDialog {
    Q_OBJECT
public:
    explicit TextViewWindow(QWidget* parent = nullptr);

    // Clears the text, titles the window with the path, loads the file's lines and shows the
    // window without blocking. False (with the error text) when the file cannot be read; the
    // window then stays as it was.
    bool ShowFile(const QString& path, QString* error = nullptr);

    QPlainTextEdit* reText = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    // Before a file is on show, the title is the window's own (in the language of the moment).
    void showEvent(QShowEvent* event) override;

private:
    bool showsFile_ = false;
};

// A file's text for showing: UTF-8 when it is valid UTF-8, else Windows-1252.
QString DecodeFileText(const QByteArray& bytes);

} // namespace fm::app
