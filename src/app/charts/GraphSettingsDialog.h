#pragma once
// TFormGraphSettings, the graph-axis dialog: axis limits of one chart set by hand. The rules (what
// it shows, the number check, the apply order) are the core's; this is the window.
#include <QDialog>

#include "core/charts/GraphSettings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace fm::app::charts {

class GraphSettingsDialog : public QDialog {
public:
    explicit GraphSettingsDialog(QWidget* parent = nullptr);

    // The chart the dialog works on; set just before it is shown.
    void SetChart(GraphAxes* axes) { chart_ = axes; }
    GraphAxes* Chart() const { return chart_; }

    // Sets the chart's axes from the controls; false (after the standard error box) when a limit
    // does not convert.
    bool Apply();

    QCheckBox* cbLeftAuto = nullptr;
    QLineEdit* edLeftMinimum = nullptr;
    QLineEdit* edLeftMaximum = nullptr;
    QCheckBox* cbInvertAxis = nullptr;
    QCheckBox* cbBottomAuto = nullptr;
    QLineEdit* edBottomMinimum = nullptr;
    QLineEdit* edBottomMaximum = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GraphAxes* chart_ = nullptr;
    bool checking_ = false; // the error box takes the focus: no second check meanwhile
};

} // namespace fm::app::charts
