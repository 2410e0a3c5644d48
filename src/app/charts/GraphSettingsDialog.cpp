/*
 * Builds the graph-axis dialog over a GraphAxes chart and moves values between its controls and
 * the core's graph settings. showEvent loads the controls from ReadGraphSettings on the chart
 * handed in by SetChart, and Apply gathers them into a GraphSettingsValues for ApplyGraphSettings,
 * which names the first field it could not use. The four limit fields are also checked one by one
 * as the focus leaves them, through the dialog's own event filter. The checking_ flag is shared by
 * both checks, so the focus taken by one error box does not start another check.
 */
#include "app/charts/GraphSettingsDialog.h"
#include "app/DialogParts.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace fm::app::charts {

namespace {

// An axis limit's field, "0" until the chart's range fills it.
QLineEdit* LimitEdit(const char* name, QWidget* parent) { return Named<QLineEdit>(name, QStringLiteral("0"), parent); }

} // namespace

GraphSettingsDialog::GraphSettingsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormGraphSettings"));
    setWindowTitle(QStringLiteral("Graph settings"));
    setModal(true);

    auto* left = new QGroupBox(QStringLiteral("Left axis"), this);
    cbLeftAuto = NamedCheck("cbLeftAuto", "Automatic", left);
    edLeftMinimum = LimitEdit("edLeftMinimum", left);
    edLeftMaximum = LimitEdit("edLeftMaximum", left);
    cbInvertAxis = NamedCheck("cbInvertAxis", "Invert axis", left);
    auto* lf = new QFormLayout(left);
    lf->addRow(cbLeftAuto);
    lf->addRow(QStringLiteral("Minimum:"), edLeftMinimum);
    lf->addRow(QStringLiteral("Maximum:"), edLeftMaximum);
    lf->addRow(cbInvertAxis);

    auto* bottom = new QGroupBox(QStringLiteral("Bottom Axis"), this);
    cbBottomAuto = NamedCheck("cbBottomAuto", "Automatic", bottom);
    edBottomMinimum = LimitEdit("edBottomMinimum", bottom);
    edBottomMaximum = LimitEdit("edBottomMaximum", bottom);
    auto* bf = new QFormLayout(bottom);
    bf->addRow(cbBottomAuto);
    bf->addRow(QStringLiteral("Minimum:"), edBottomMinimum);
    bf->addRow(QStringLiteral("Maximum:"), edBottomMaximum);

    btnOK = NamedButton("btnOK", QStringLiteral("OK"), this);
    btnApply = NamedButton("btnApply", QStringLiteral("Apply"), this);
    btnCancel = NamedButton("btnCancel", QStringLiteral("Cancel"), this);
    btnOK->setDefault(true);
    QHBoxLayout* buttons = ButtonRow({btnOK, btnApply, btnCancel});

    auto* groups = new QHBoxLayout;
    groups->addWidget(left);
    groups->addWidget(bottom);
    auto* all = new QVBoxLayout(this);
    all->addLayout(groups);
    all->addLayout(buttons);

    // Only the four limit fields are watched, so the focus-out number check never runs for the
    // check boxes or buttons. OK closes the dialog only when Apply succeeded, so a bad limit keeps
    // it open with that field focused. Apply leaves the dialog open either way. Cancel closes
    // without applying, though anything an earlier Apply set stays set.
    for (QLineEdit* e : {edLeftMinimum, edLeftMaximum, edBottomMinimum, edBottomMaximum}) e->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Apply()) accept();
    });
    connect(btnApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void GraphSettingsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Without a chart the controls keep whatever they last showed. With one, the values are read
    // afresh on every showing, so edits left from a cancelled showing do not survive.
    if (!chart_) return;
    const GraphSettingsValues v = ReadGraphSettings(*chart_);
    cbLeftAuto->setChecked(v.leftAutomatic);
    cbInvertAxis->setChecked(v.invertAxis);
    cbBottomAuto->setChecked(v.bottomAutomatic);
    edLeftMinimum->setText(QString::fromStdString(v.leftMinimum));
    edLeftMaximum->setText(QString::fromStdString(v.leftMaximum));
    edBottomMinimum->setText(QString::fromStdString(v.bottomMinimum));
    edBottomMaximum->setText(QString::fromStdString(v.bottomMaximum));
}

bool GraphSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !checking_) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // The reason is read only after the type was found to be FocusOut, so the cast is to the
        // event's real type.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving the field inside the dialog, not the dialog losing the focus as a whole.
        if (edit && isVisible() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !IsGraphSettingsNumber(edit->text().toStdString())) {
            checking_ = true;
            QMessageBox::critical(this, QStringLiteral("Error"), QString::fromLatin1(MustEnterNumberText),
                                  QMessageBox::Ok);
            // The flag is raised only while the modal box is up, so a field left after the box has
            // closed is checked again as usual.
            checking_ = false;
            // Back into the field once the focus change that left it has settled.
            QTimer::singleShot(0, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
        }
    }
    // The event is always passed on, so the focus change itself still happens; the check only
    // reacts to it.
    return QDialog::eventFilter(watched, event);
}

bool GraphSettingsDialog::Apply() {
    // With no chart there is nothing to apply, and true lets OK close the dialog.
    if (!chart_) return true;
    GraphSettingsValues v;
    v.leftAutomatic = cbLeftAuto->isChecked();
    v.invertAxis = cbInvertAxis->isChecked();
    v.bottomAutomatic = cbBottomAuto->isChecked();
    v.leftMinimum = edLeftMinimum->text().toStdString();
    v.leftMaximum = edLeftMaximum->text().toStdString();
    v.bottomMinimum = edBottomMinimum->text().toStdString();
    v.bottomMaximum = edBottomMaximum->text().toStdString();
    // The limits go over as text: ApplyGraphSettings does the conversion and reports which field,
    // if any, it could not use.
    const GraphSettingsField failed = ApplyGraphSettings(v, *chart_);
    if (failed == GraphSettingsField::None) return true;
    // Any failed value other than the first three falls to edBottomMaximum.
    QLineEdit* edit = failed == GraphSettingsField::LeftMinimum   ? edLeftMinimum
                      : failed == GraphSettingsField::LeftMaximum ? edLeftMaximum
                      : failed == GraphSettingsField::BottomMinimum ? edBottomMinimum
                                                                    : edBottomMaximum;
    checking_ = true;
    // Unlike the focus-out box, this one quotes the field's own text: a field holding abc gives
    // 'abc' is not a valid floating point value.
    QMessageBox::critical(this, QStringLiteral("Error"),
                          QStringLiteral("'%1' is not a valid floating point value").arg(edit->text()), QMessageBox::Ok);
    checking_ = false;
    // The faulty field gets the focus back so it can be corrected at once; false keeps OK from
    // closing the dialog.
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace fm::app::charts
