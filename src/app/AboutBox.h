#pragma once
// TVersionAwareAbout, Help > "&About": a picture, the product name, the program's version block
// (core/help/About.h) in a fixed-pitch text box, and OK.
#include <QDialog>
#include <optional>

#include "core/help/About.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace fm::app {

// Flowmere's version block as this build sets it: the project version with the commit it was
// built from, and the date and time of the build.
VersionBlock ProgramVersionBlock();

class AboutBox : public QDialog {
    Q_OBJECT
public:
    AboutBox(const std::optional<VersionBlock>& block, QWidget* parent);

    QLabel* imgPicture = nullptr;
    QLabel* lblProductName = nullptr;
    QPlainTextEdit* reVersionInfo = nullptr;
    QLabel* lblEmpty = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    // The version text is filled in the language on show.
    void showEvent(QShowEvent* event) override;

private:
    void FillVersionInfo();
    std::optional<VersionBlock> block_;
};

// The box of the main window (made on first use, then kept).
AboutBox* AboutBoxOf(QWidget* mainWindow);

} // namespace fm::app
