#pragma once
// TFormTextOutputSettings, "Textfile output options": the path of the Tarvo text file and its six
// options, kept in the program settings.
#include <QDialog>

#include "core/export/TextOutputOptions.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace fm {
class IniFile;
}

namespace fm::app {

class TextOutputSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the six flags from the program settings (once, with the main window).
    explicit TextOutputSettingsDialog(IniFile& programSettings, QWidget* parent = nullptr);

    // Shows the dialog with path in the path field. OK copies every check box into its flag and
    // stores the flags; Cancel changes nothing. True for OK.
    bool Run(const QString& path);
    // Fills the dialog without showing it (Run does this first).
    void Prepare(const QString& path);

    const TextOutputOptions& flags() const { return flags_; }
    QString path() const;

    QLineEdit* edFileName = nullptr;
    QCheckBox* cbSummary = nullptr;
    QCheckBox* cbDetails = nullptr;
    QCheckBox* cbStandardDeviations = nullptr;
    QCheckBox* cbInvalidCells = nullptr;
    QCheckBox* cbProfilesToSeparateFiles = nullptr;
    QCheckBox* cbDepthPerCell = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void OkPressed();

    IniFile& settings_;
    TextOutputOptions flags_;
};

} // namespace fm::app
