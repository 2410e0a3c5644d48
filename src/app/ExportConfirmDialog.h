#pragma once
// TFormExportConfirm: tells which export file is about to be written and collects the options of
// the XML, depth-file, BAREME and JAU exports. The option values live in the core's ExportOptions;
// the dialog mirrors them in its controls and hands them back on closing.
#include <QDialog>
#include <QLineEdit>
#include <string>

#include "core/export/ExportOptions.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace fm {
class IniFile;
class UserInterface;
} // namespace fm

namespace fm::app {

// A number field whose typed characters pass a key filter of the core (FilterExportNumberKey,
// FilterCalculationKey: digits, backspace, one '-', one decimal separator that '.' and ',' both
// become); editing and navigation keys work as in any field. Text that arrives at once (pasted,
// dropped) passes the same filter as if typed: the field never holds what could not be typed.
class NumericEdit : public QLineEdit {
    Q_OBJECT
public:
    using KeyFilter = char (*)(const std::string& fieldText, char typed);
    explicit NumericEdit(KeyFilter filter, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    KeyFilter filter_;
};

class ExportConfirmDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the program-settings options at creation (once, with the main window).
    ExportConfirmDialog(ExportOptions& options, IniFile& programSettings, UserInterface& ui,
                        QWidget* parent = nullptr);

    struct Request {
        ExportKind kind = ExportKind::None;
        QString caption;          // translated caption of the kind
        QString message;          // translated message of the kind
        QString path;             // the file about to be written
        IniFile* measurement = nullptr;  // the measurement's own settings file, when open
        std::string* mainStationNr = nullptr; // the main window's station number field
        QString notes;            // BAREME: the measurement notes shown for reference
    };

    // Shows the dialog modally for one kind; the options are stored on closing, with OK and with
    // Cancel alike. True for OK.
    bool Run(const Request& request);
    // Fills the dialog for a request without showing it (Run does this first).
    void Prepare(const Request& request);

    ExportOptions& options() { return options_; }

    QPlainTextEdit* MemoMessage = nullptr;
    QWidget* pnlXMLOutputOptions = nullptr;
    QWidget* pnlBaremeOptions = nullptr;
    QWidget* pnlDepthOutputOptions = nullptr;
    QRadioButton* rbMetric = nullptr;
    QRadioButton* rbMetric_CM = nullptr;
    QRadioButton* rbPoint = nullptr;
    QRadioButton* rbComma = nullptr;
    QRadioButton* rbDepthReferenceBottom = nullptr;
    QRadioButton* rbDepthReferenceSurface = nullptr;
    QLineEdit* edStationNr = nullptr;
    QRadioButton* rbBiberversion5x = nullptr;
    QRadioButton* rbBiberversion7x = nullptr;
    QLineEdit* edStationIdentification = nullptr;
    QLineEdit* edMeasurementNr = nullptr;
    NumericEdit* edWaterLevel = nullptr;
    QRadioButton* rbMeters = nullptr;
    QRadioButton* rbCentimeters = nullptr;
    QPlainTextEdit* memoNotes = nullptr;
    QLabel* lblStartValue = nullptr;
    QLabel* lblEndValue = nullptr;
    QRadioButton* rbDepthPositive = nullptr;
    QRadioButton* rbDepthNegative = nullptr;
    NumericEdit* edDepthOffset = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void done(int result) override;

private:
    void ControlsFromOptions();
    void OptionsFromControls();
    void OkPressed();

    ExportOptions& options_;
    IniFile& program_;
    UserInterface& ui_;
    Request request_;
};

} // namespace fm::app
