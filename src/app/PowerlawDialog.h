#pragma once
// TFormFindPowerlaw, Tools > "&Powerlaw Analyses": the chart of relative cell velocities against
// relative depth with the power-law profile for the exponent in meOrder (core/charts/PowerLawFit).
// Closing with another exponent than the measurement's asks whether to take it; the menu command
// then reads the Tarvo measurement again.
#include <QDialog>

class QChartView;
class QLabel;
class QLineEdit;
class QLineSeries;
class QScatterSeries;

namespace fm::app {

class MainWindow;
class WrapSpinBox;

class PowerlawDialog : public QDialog {
    Q_OBJECT
public:
    PowerlawDialog(MainWindow& window, QWidget* parent);

    // Draws the measured points and the profile (before every showing); clears the accepted flag.
    void Prepare();
    bool accepted() const { return accepted_; }

    QChartView* ChartProfileVx = nullptr;
    QScatterSeries* SeriesVx = nullptr;
    QLineSeries* SeriesPowerlaw = nullptr;
    QLabel* lbOrder = nullptr;
    WrapSpinBox* udOrder = nullptr;
    QLineEdit* meOrder = nullptr;

protected:
    void done(int result) override;

private:
    void DrawProfile();

    MainWindow& window_;
    bool accepted_ = false;
};

PowerlawDialog* PowerlawDialogOf(MainWindow& window);
// The menu command: the dialog for the Tarvo measurement on show, then a reload when a new exponent
// was taken.
void RunPowerlawAnalyses(MainWindow& window);

} // namespace fm::app
