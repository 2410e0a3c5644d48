#pragma once
// TTorvelReaderForm, "BREVIK Torvel": loads a Torvel TSV file through the core's reader, shows the
// file's lines and the measurement's summary, and reports OK or Cancel and the load's success.
// The window reads into records of its own: the opening flow then imports the file the user
// accepted into the workspace.
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "core/model/CDischarge.h"
#include "core/model/DischargeResult.h"
#include "core/model/PointMeasurement.h"
#include "core/lang/Translator.h"

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace fm {
class TorvelReader;
} // namespace fm

namespace fm::app {

class QtUserInterface;

class TorvelImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit TorvelImportDialog(QtUserInterface& ui, QWidget* parent = nullptr);

    ~TorvelImportDialog() override;

    // Shows the window modally: with a preset path the file is loaded at once, otherwise the open
    // dialog comes first. True when it closed with OK after a successful load; fileName() is then
    // the file accepted. Unattended runs load the preset file and take a successful load as OK.
    bool Run(const QString& presetPath, Translator translate);

    bool success() const { return success_; }
    QString fileName() const;

    // The open dialog ("Open Torvel File", "Torvel|*.TSV"); tests answer it without a native
    // dialog. Returns the chosen path or an empty text.
    std::function<QString()> chooseOpenFile;

    QLineEdit* edFileName = nullptr;
    QPushButton* btnOpen = nullptr;
    QPlainTextEdit* reMemo1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Load(const QString& path);
    void OpenFile();
    void ShowSummary();

    QtUserInterface& ui_;
    CDischarge discharge_;
    DischargeResult result_;
    PointMeasurement points_;
    std::unique_ptr<TorvelReader> reader_;
    QString preset_;
    bool success_ = false;
    QGridLayout* summaryGrid_ = nullptr;
    QWidget* summaryBox_ = nullptr;
};

} // namespace fm::app
