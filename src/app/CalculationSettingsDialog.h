#pragma once
// TFormSettings, Settings > "&Calculations": binds its controls to the Workspace's
// calculationSettings (read at start) and leaves every rule to the core: the spinners' wrap
// around, the key filter of the number fields, what OK stores and what the window copies after
// OK, and "Apply to All Verticals".
#include <QDialog>
#include <QSpinBox>

#include "app/ExportConfirmDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace fm {
class Workspace;
}

namespace fm::app {

// A spinner whose steps follow the core's wrap-around rule; its number field carries its own
// object name (mePowerLaw, meDepthPercent).
class WrapSpinBox : public QSpinBox {
    Q_OBJECT
public:
    WrapSpinBox(const char* name, const char* editName, int minimum, int maximum, int step, QWidget* parent);
    void stepBy(int steps) override;
    QLineEdit* edit() const { return lineEdit(); }
};

class CalculationSettingsDialog : public QDialog {
    Q_OBJECT
public:
    CalculationSettingsDialog(Workspace& workspace, QWidget* parent);

    // Fills the controls from the workspace's values and sets what depends on the measurement
    // on show (the Tarvo group); called before every showing.
    void Prepare();

    QComboBox* cbUnits = nullptr;
    NumericEdit* edBottomCoefficient = nullptr;
    QPushButton* btnApply = nullptr;
    QCheckBox* cbNumericalAverage = nullptr;
    QGroupBox* gbSettingsTarvo = nullptr;
    WrapSpinBox* udPowerLaw = nullptr;
    WrapSpinBox* udDepthPercent = nullptr;
    QCheckBox* cbUseCompass = nullptr;
    QCheckBox* cbUseBeam3 = nullptr;
    QCheckBox* cbUseBeam3Only = nullptr;
    NumericEdit* edBeam3Threshold = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // OK stores the keys and closes; Cancel stores nothing. Either way the controls' values stay
    // in the workspace for the next showing.
    void done(int result) override;

private:
    void ControlsToValues();
    Workspace& ws_;
    bool filling_ = false;
};

// The dialog of the main window (made on first use, then kept).
CalculationSettingsDialog* CalculationSettingsOf(QWidget* mainWindow, Workspace& workspace);

} // namespace fm::app
