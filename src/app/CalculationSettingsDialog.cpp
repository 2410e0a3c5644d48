/*
 * Binds the calculation settings dialog to the workspace's CalculationSettingsForm. Prepare copies
 * the form into the controls before every showing. ControlsToValues copies them back when the
 * dialog closes, whichever way it closes, and also before "Apply to All Verticals". Only OK stores
 * the form through StoreCalculationSettings. Afterwards, the menu command has the workspace apply
 * the settings and refreshes the window. CalculationSettingsOf keeps one dialog per main window,
 * found by its object name.
 */
#include "app/CalculationSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppText.h"
#include "app/DialogParts.h"
#include "app/Translation.h"
#include "app/MainWindow.h"
#include "app/QtUserInterface.h"
#include "app/WindowRegistry.h"
#include "core/settings/CalculationSettings.h"
#include "core/workspace/Workspace.h"
#include "support/UserInterface.h"

namespace fm::app {

// Both the spinner and its inner line edit get object names, so each can be looked up separately.
WrapSpinBox::WrapSpinBox(const char* name, const char* editName, int minimum, int maximum, int step, QWidget* parent)
    : QSpinBox(parent) {
    setObjectName(QString::fromLatin1(name));
    lineEdit()->setObjectName(QString::fromLatin1(editName));
    setRange(minimum, maximum);
    setSingleStep(step);
    // With wrapping on, Qt keeps both arrows enabled at the range ends, so stepBy still runs there
    // and StepSpinner decides the new value.
    setWrapping(true);
}

void WrapSpinBox::stepBy(int steps) {
    // The next value comes from StepSpinner rather than Qt's own stepping; the text is then
    // selected as after a normal step.
    setValue(StepSpinner(value(), steps, minimum(), maximum(), singleStep()));
    selectAll();
}

CalculationSettingsDialog::CalculationSettingsDialog(Workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
    setObjectName(QStringLiteral("FormSettings"));
    setWindowTitle(QStringLiteral("Settings"));
    setModal(true);

    auto* general = NamedGroup("gbGeneral", QStringLiteral("General"), this);
    cbUnits = Named<QComboBox>("cbUnits", general);
    cbUnits->addItems({QStringLiteral("Metric"), QStringLiteral("Imperial")});
    TranslateItems(cbUnits, {QStringLiteral("Metric"), QStringLiteral("Imperial")});
    edBottomCoefficient = Named<NumericEdit>("edBottomCoefficient", FilterCalculationKey, general);
    edBottomCoefficient->setMaximumWidth(80);
    btnApply = NamedButton("btnApply", QStringLiteral("Apply to All Verticals"), general);
    cbNumericalAverage = NamedCheck("cbNumericalAverage", "Use Numerical average for averaging 3-point velocities", general);
    auto* g = new QGridLayout(general);
    g->addWidget(NamedLabel("lblUnits", QStringLiteral("Units:"), general), 0, 0);
    g->addWidget(cbUnits, 0, 1);
    g->addWidget(NamedLabel("lblBottomCoefficient", QStringLiteral("Bottom Coefficient Default:"), general), 1, 0);
    g->addWidget(edBottomCoefficient, 1, 1);
    g->addWidget(btnApply, 1, 2);
    g->addWidget(cbNumericalAverage, 2, 0, 1, 3);
    g->setColumnStretch(3, 1);

    gbSettingsTarvo = NamedGroup("gbSettingsTarvo", QStringLiteral("Tarvo"), this);
    udPowerLaw = new WrapSpinBox("udPowerLaw", "mePowerLaw", PowerLawMin, PowerLawMax, PowerLawStep, gbSettingsTarvo);
    udDepthPercent = new WrapSpinBox("udDepthPercent", "meDepthPercent", DepthPercentMin, DepthPercentMax,
                                     DepthPercentStep, gbSettingsTarvo);
    cbUseCompass = NamedCheck("cbUseCompass", "Use Compass correction", gbSettingsTarvo);
    cbUseBeam3 = NamedCheck("cbUseBeam3", "Use Beam 3", gbSettingsTarvo);
    cbUseBeam3Only = NamedCheck("cbUseBeam3Only", "Use only beam 3 data when depth is less than", gbSettingsTarvo);
    edBeam3Threshold = Named<NumericEdit>("edBeam3Threshold", FilterCalculationKey, gbSettingsTarvo);
    edBeam3Threshold->setMaximumWidth(60);
    auto* t = new QGridLayout(gbSettingsTarvo);
    t->addWidget(NamedLabel("lblPowerLaw", QStringLiteral("PowerLaw :"), gbSettingsTarvo), 0, 0);
    t->addWidget(udPowerLaw, 0, 1);
    t->addWidget(NamedLabel("lblDepthPercent", QStringLiteral("% of depth used for good cells: "), gbSettingsTarvo), 1, 0);
    t->addWidget(udDepthPercent, 1, 1);
    t->addWidget(cbUseCompass, 2, 0, 1, 4);
    t->addWidget(cbUseBeam3, 3, 0, 1, 4);
    auto* beam3Only = new QHBoxLayout;
    beam3Only->addWidget(cbUseBeam3Only);
    beam3Only->addWidget(edBeam3Threshold);
    beam3Only->addWidget(NamedLabel("lblBeam3ThresholdUnit", QStringLiteral("m"), gbSettingsTarvo));
    beam3Only->addStretch(1);
    t->addLayout(beam3Only, 4, 0, 1, 4);
    t->setColumnStretch(3, 1);

    btnOK = NamedButton("btnOK", QStringLiteral("OK"), this);
    btnCancel = NamedButton("btnCancel", QStringLiteral("Cancel"), this);
    btnOK->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(gbSettingsTarvo);
    layout->addStretch(1);
    layout->addLayout(ButtonRow({btnOK, btnCancel}));

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Every change of the units by the user: the factors follow only after a restart.
    connect(cbUnits, &QComboBox::currentIndexChanged, this, [this] {
        if (filling_) return;
        ws_.ui.message(MessageKind::Warning, "Warning",
                       cp1252ToUtf8(ws_.translate("WarningRestart",
                                                  "You must close and restart the program after changing the units !")));
    });
    connect(btnApply, &QPushButton::clicked, this, [this] {
        // The controls are copied first, so the bottom coefficient applied is the one in the edit
        // now, not the last one stored.
        RunGuarded(this, [this] {
            ControlsToValues();
            ws_.ApplyBottomCoefficientToAllVerticals();
        });
    });
    Prepare();
}

void CalculationSettingsDialog::Prepare() {
    // Set before any control changes, so the units signal is ignored while filling.
    filling_ = true;
    const CalculationSettingsForm& f = ws_.calculationSettings;
    cbUnits->setCurrentIndex(f.unitsIndex);
    edBottomCoefficient->setText(fromUtf8(f.bottomCoefficient));
    cbNumericalAverage->setChecked(f.numericalAverage);
    udPowerLaw->setValue(f.powerLaw);
    udDepthPercent->setValue(f.depthPercent);
    cbUseCompass->setChecked(f.useCompass);
    cbUseBeam3->setChecked(f.useBeam3);
    cbUseBeam3Only->setChecked(f.useBeam3Only);
    edBeam3Threshold->setText(fromUtf8(f.beam3Threshold));
    // The Tarvo group is shown only when the origin of the open measurement has a verticals file.
    gbSettingsTarvo->setVisible(TraitsOf(ws_.origin).verticalsFile);
    // The dialog is resized to fit, since hiding or showing the Tarvo group changes the height it
    // needs.
    adjustSize();
    filling_ = false;
}

void CalculationSettingsDialog::ControlsToValues() {
    CalculationSettingsForm& f = ws_.calculationSettings;
    f.unitsIndex = cbUnits->currentIndex();
    f.bottomCoefficient = toUtf8(edBottomCoefficient->text());
    f.numericalAverage = cbNumericalAverage->isChecked();
    f.powerLaw = udPowerLaw->value();
    f.depthPercent = udDepthPercent->value();
    f.useCompass = cbUseCompass->isChecked();
    f.useBeam3 = cbUseBeam3->isChecked();
    f.useBeam3Only = cbUseBeam3Only->isChecked();
    f.beam3Threshold = toUtf8(edBeam3Threshold->text());
}

void CalculationSettingsDialog::done(int result) {
    // Runs on Cancel too, so cancelled edits stay in the workspace for the next showing even
    // though they are not stored.
    ControlsToValues();
    if (result == QDialog::Accepted) {
        std::string error;
        // A failed store is reported with the reason it returned, and the dialog still closes.
        if (!StoreCalculationSettings(ws_.ProgramSettings, ws_.calculationSettings, error))
            ws_.ui.message(MessageKind::Error, "Error", "The settings could not be stored: " + error);
    }
    QDialog::done(result);
}

CalculationSettingsDialog* CalculationSettingsOf(QWidget* mainWindow, Workspace& workspace) {
    auto* d = mainWindow->findChild<CalculationSettingsDialog*>(QStringLiteral("FormSettings"),
                                                                Qt::FindDirectChildrenOnly);
    if (!d) d = new CalculationSettingsDialog(workspace, mainWindow);
    // Called on every lookup, so a kept dialog shows the current values and the current Tarvo
    // visibility.
    d->Prepare();
    return d;
}

namespace {

// Settings > "&Calculations": the dialog, then, after OK, the values into CDischarge and a Tarvo
// measurement on show read again.
const MenuCommandRegistrar calculationsCommand("mnuSettings_Calculations", [](MainWindow& window) {
    CalculationSettingsDialog* d = CalculationSettingsOf(&window, window.workspace());
    if (d->exec() != QDialog::Accepted) return;
    const OpenResult r = window.workspace().ApplyCalculationSettings();
    // The window is refreshed only when applying the settings did something.
    if (r != OpenResult::NothingChosen) window.Refresh(r);
});

const ScreenshotWindowRegistrar calculationsWindow("calculations", [](MainWindow& window) -> QWidget* {
    CalculationSettingsDialog* d = CalculationSettingsOf(&window, window.workspace());
    // Shown without blocking, for a screenshot.
    d->show();
    return d;
});

} // namespace

} // namespace fm::app
