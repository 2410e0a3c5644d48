#pragma once
// TFormEdit, the Edit menu's dialog: binds its fields to a MeasurementEditor (core/edit), which
// holds every rule, text and write. The window only checks a field when it is left (putting the
// focus back after the message), mirrors the Apply buttons' state, and draws the vertical marker
// on the main window's depth chart while it is open.
#include <QDialog>
#include <array>
#include <memory>

#include "core/edit/MeasurementEditor.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace fm {
class Workspace;
}

namespace fm::app {

class MainWindow;

class EditDialog : public QDialog {
    Q_OBJECT
public:
    EditDialog(MainWindow& window, QWidget* parent);
    ~EditDialog() override;

    // Fills the dialog from the records (before every showing).
    void Prepare();
    MeasurementEditor& editor() { return *editor_; }

    QGroupBox* gbConfiguration = nullptr;
    QGroupBox* gbVerticals = nullptr;
    std::array<QLineEdit*, EditFieldCount> fields{}; // by EditField
    QWidget* pnlTarvo = nullptr;
    QLabel* lbSectionMethod = nullptr;
    QComboBox* cbSectionMethod = nullptr;
    QLabel* lbTimeCorrection = nullptr;
    QPushButton* btConfigApply = nullptr;
    QSpinBox* udProfileNr = nullptr;
    QLineEdit* meProfileNr = nullptr;
    QCheckBox* cbValid = nullptr;
    QPushButton* btVerticalApply = nullptr;
    QPushButton* btReCalc = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;

    QLineEdit* field(EditField f) const { return fields[static_cast<size_t>(f)]; }

protected:
    void done(int result) override;

private:
    void FieldsFromEditor();
    void ButtonsFromEditor();
    void ShowMarker();
    void AfterReload(bool shown);

    MainWindow& window_;
    Workspace& ws_;
    std::unique_ptr<MeasurementEditor> editor_;
    bool filling_ = false;
};

// The dialog made once with the main window (found again as its child "FormEdit").
EditDialog* EditDialogOf(MainWindow& window);

// The Edit menu: NoFileMessage, backups and undo copies, the dialog, then the cancel flow.
void RunEditMenu(MainWindow& window);

} // namespace fm::app
