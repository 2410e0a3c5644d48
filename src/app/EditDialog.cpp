/*
 * Builds the FormEdit dialog: twelve line edits named from EditFieldNames, laid out in a
 * configuration group and a verticals group, plus a vertical spin box, method combo, validity
 * check and buttons. Each user change is passed to the MeasurementEditor, with text converted to
 * Windows-1252, and the Apply buttons' enabled state is read back from the editor. Leaving a field
 * asks the editor to check it and returns focus when the check fails. filling_ is set while the
 * dialog writes into its own controls, so the handlers ignore those writes. Prepare must run
 * before each showing, and done closes the editor. RunEditMenu wraps the modal run between
 * EditMenuFlow::Begin and End.
 */
#include "app/EditDialog.h"

#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QXYSeries>

#include "app/AppText.h"
#include "app/DialogParts.h"
#include "app/MainWindow.h"
#include "app/QtUserInterface.h"
#include "app/WindowRegistry.h"
#include "app/charts/ChartsController.h"
#include "core/workspace/Workspace.h"

namespace fm::app {

namespace {

// The object names of the editor's fields, in the order of EditField.
constexpr std::array<const char*, EditFieldCount> EditFieldNames = {
    "edFirstEdge", "edFirstEdgeDepth", "edFirstEdgeFactor", "edLastEdge", "edLastEdgeDepth", "edLastEdgeFactor",
    "edImmersionDepth", "edLineHeading", "edTimeCorrection", "edPosition", "edDepth1", "edBottomCoefficient"};

} // namespace

EditDialog::EditDialog(MainWindow& window, QWidget* parent)
    : QDialog(parent), window_(window), ws_(window.workspace()), editor_(std::make_unique<MeasurementEditor>(ws_)) {
    setObjectName(QStringLiteral("FormEdit"));
    setWindowTitle(QStringLiteral("Edit"));
    setModal(true);

    // The fields array is filled in EditField order, so field() only works after this loop; every
    // layout call below depends on it.
    for (int i = 0; i < EditFieldCount; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(EditFieldNames[static_cast<size_t>(i)]));
        e->setMaximumWidth(90);
        fields[static_cast<size_t>(i)] = e;
    }

    gbConfiguration = NamedGroup("gbConfiguration", QStringLiteral("Configuration"), this);
    auto* c = new QGridLayout(gbConfiguration);
    // Each edge row fills six grid columns, and its labels take their names from name:
    // "lbFirstEdge" gives "lbFirstEdgeDepth" and "lbFirstEdgeFactor".
    auto edgeRow = [&](int row, const char* name, const char* caption, EditField pos, EditField depth, EditField factor) {
        c->addWidget(NamedLabel(name, QString::fromLatin1(caption), gbConfiguration), row, 0);
        c->addWidget(field(pos), row, 1);
        c->addWidget(NamedLabel((std::string(name) + "Depth").c_str(), QStringLiteral("Depth:"), gbConfiguration), row, 2);
        c->addWidget(field(depth), row, 3);
        c->addWidget(NamedLabel((std::string(name) + "Factor").c_str(), QStringLiteral("Factor:"), gbConfiguration), row, 4);
        c->addWidget(field(factor), row, 5);
    };
    edgeRow(0, "lbFirstEdge", "First Edge Position:", EditField::FirstEdge, EditField::FirstEdgeDepth,
            EditField::FirstEdgeFactor);
    edgeRow(1, "lbLastEdge", "Last Edge Position:", EditField::LastEdge, EditField::LastEdgeDepth,
            EditField::LastEdgeFactor);
    // The panel spans all six columns of row 2; Prepare shows it only for Tarvo records.
    pnlTarvo = Named<QWidget>("pnlTarvo", gbConfiguration);
    auto* t = new QHBoxLayout(pnlTarvo);
    t->setContentsMargins(0, 0, 0, 0);
    t->addWidget(NamedLabel("lbImmersionDepth", QStringLiteral("Immersion depth"), pnlTarvo));
    t->addWidget(field(EditField::ImmersionDepth));
    t->addWidget(NamedLabel("lbLineHeading", QStringLiteral("Line heading:"), pnlTarvo));
    t->addWidget(field(EditField::LineHeading));
    t->addStretch(1);
    c->addWidget(pnlTarvo, 2, 0, 1, 6);
    lbSectionMethod = NamedLabel("lbSectionMethod", QStringLiteral("Calculation method:"), gbConfiguration);
    cbSectionMethod = Named<QComboBox>("cbSectionMethod", gbConfiguration);
    // SetSectionMethod receives the combo index: 0 for "MID", 1 for "MEAN".
    cbSectionMethod->addItems({QStringLiteral("MID"), QStringLiteral("MEAN")});
    c->addWidget(lbSectionMethod, 3, 0);
    c->addWidget(cbSectionMethod, 3, 1);
    lbTimeCorrection = NamedLabel("lbTimeCorrection", QStringLiteral("Time correction (s)"), gbConfiguration);
    c->addWidget(lbTimeCorrection, 4, 0);
    c->addWidget(field(EditField::TimeCorrection), 4, 1);
    btConfigApply = NamedButton("btConfigApply", QStringLiteral("Apply"), gbConfiguration);
    c->addWidget(btConfigApply, 4, 5);

    gbVerticals = NamedGroup("gbVerticals", QStringLiteral("Verticals"), this);
    auto* v = new QGridLayout(gbVerticals);
    udProfileNr = Named<QSpinBox>("udProfileNr", gbVerticals);
    udProfileNr->setWrapping(false);
    // The range stays 1..1 until Prepare sets the maximum from the editor.
    udProfileNr->setRange(1, 1);
    udProfileNr->setMinimumWidth(64);
    // The spin box's inner line edit is renamed so it can be found by name; without one,
    // meProfileNr stays null.
    meProfileNr = udProfileNr->findChild<QLineEdit*>();
    if (meProfileNr) meProfileNr->setObjectName(QStringLiteral("meProfileNr"));
    cbValid = NamedCheck("cbValid", QStringLiteral("Valid"), gbVerticals);
    btVerticalApply = NamedButton("btVerticalApply", QStringLiteral("Apply"), gbVerticals);
    v->addWidget(NamedLabel("lbVertical", QStringLiteral("Vertical:"), gbVerticals), 0, 0);
    v->addWidget(udProfileNr, 0, 1);
    v->addWidget(NamedLabel("lbPosition", QStringLiteral("Position"), gbVerticals), 1, 0);
    v->addWidget(field(EditField::Position), 1, 1);
    v->addWidget(NamedLabel("lbDepth", QStringLiteral("Depth"), gbVerticals), 1, 2);
    v->addWidget(field(EditField::Depth), 1, 3);
    v->addWidget(cbValid, 2, 0);
    v->addWidget(NamedLabel("lbBottomCoefficient", QStringLiteral("Bottom Coefficient"), gbVerticals), 2, 2);
    v->addWidget(field(EditField::BottomCoefficient), 2, 3);
    v->addWidget(btVerticalApply, 2, 5);
    // Column 4 takes the spare width, pushing Apply to the right edge in column 5.
    v->setColumnStretch(4, 1);

    btReCalc = NamedButton("btReCalc", QStringLiteral("Recalculate All"), this);
    btOK = NamedButton("btOK", QStringLiteral("OK"), this);
    btCancel = NamedButton("btCancel", QStringLiteral("Cancel"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbConfiguration);
    layout->addWidget(gbVerticals);
    layout->addLayout(ButtonRow({btReCalc, btOK, btCancel}));

    for (int i = 0; i < EditFieldCount; ++i) {
        const auto f = static_cast<EditField>(i);
        QLineEdit* e = field(f);
        // textEdited fires only on user typing, not on setText, so FieldsFromEditor's writes are
        // not sent back to the editor.
        connect(e, &QLineEdit::textEdited, this, [this, f](const QString& text) {
            editor_->SetText(f, toCp1252(text));
            ButtonsFromEditor();
        });
        connect(e, &QLineEdit::editingFinished, this, [this, f, e] {
            // The check is skipped while the dialog fills itself, while it is hidden (focus lost
            // as it closes), or when the editor accepts the field.
            if (filling_ || !isVisible() || editor_->LeaveField(f)) return;
            // Back into the field: now (the dialog's focus widget, which its reactivation restores)
            // and once more after the message box's own focus changes.
            e->setFocus();
            e->selectAll();
            // The zero-delay timer runs after the pending focus changes have been processed.
            QTimer::singleShot(0, e, [e] { e->setFocus(); e->selectAll(); });
        });
    }
    connect(cbSectionMethod, &QComboBox::activated, this, [this](int index) {
        editor_->SetSectionMethod(index);
        ButtonsFromEditor();
    });
    connect(cbValid, &QCheckBox::clicked, this, [this](bool on) {
        editor_->SetValid(on);
        ButtonsFromEditor();
    });
    // setValue in Prepare and FieldsFromEditor also emits valueChanged; filling_ keeps those calls
    // from changing the vertical.
    connect(udProfileNr, &QSpinBox::valueChanged, this, [this](int n) {
        if (filling_) return;
        RunGuarded(this, [this, n] {
            editor_->ChangeVertical(n);
            FieldsFromEditor();
            ShowMarker();
        });
    });
    connect(btVerticalApply, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] {
            // Focus moves only to a bad field in the verticals group (Position or later in
            // EditField order); configuration fields belong to the other Apply.
            if (!editor_->ApplyVertical() && editor_->badField() >= EditField::Position) field(editor_->badField())->setFocus();
            FieldsFromEditor();
            ShowMarker();
        });
    });
    connect(btConfigApply, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] {
            if (!editor_->ApplyConfiguration()) field(editor_->badField())->setFocus();
            ButtonsFromEditor();
        });
    });
    connect(btReCalc, &QPushButton::clicked, this, [this] {
        // RecalculateAll reports whether the measurement is shown, which AfterReload passes on to
        // the window's refresh.
        RunGuarded(this, [this] { AfterReload(editor_->RecalculateAll()); });
    });
    connect(btOK, &QPushButton::clicked, this, [this] {
        RunGuarded(this, [this] {
            editor_->Ok();
            accept();
        });
    });
    // Cancel, like OK, ends in done(), which closes the editor.
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

EditDialog::~EditDialog() = default;

void EditDialog::Prepare() {
    const bool tarvo = editor_->tarvo();
    filling_ = true;
    // filling_ hides these spin-box changes from the vertical handler. With a maximum of 5, an
    // editor number of 0 is shown as 1 and 9 as 5.
    udProfileNr->setRange(1, editor_->MaximumVertical());
    udProfileNr->setValue(std::clamp(editor_->verticalNumber(), 1, editor_->MaximumVertical()));
    filling_ = false;
    editor_->Show();
    pnlTarvo->setVisible(tarvo);
    lbSectionMethod->setVisible(!tarvo);
    cbSectionMethod->setVisible(!tarvo);
    // A Tarvo record has no bottom coefficient.
    field(EditField::BottomCoefficient)->setVisible(!tarvo);
    if (auto* l = findChild<QLabel*>(QStringLiteral("lbBottomCoefficient"))) l->setVisible(!tarvo);
    lbTimeCorrection->setVisible(ws_.showTimeCorrection);
    field(EditField::TimeCorrection)->setVisible(ws_.showTimeCorrection);
    FieldsFromEditor();
    ShowMarker();
    // After controls are hidden or shown, the dialog is resized to fit what remains visible.
    adjustSize();
}

void EditDialog::FieldsFromEditor() {
    // filling_ covers every write below, including the spin box; the buttons are updated once at
    // the end.
    filling_ = true;
    for (int i = 0; i < EditFieldCount; ++i) {
        const auto f = static_cast<EditField>(i);
        field(f)->setText(fromCp1252(editor_->text(f)));
    }
    cbSectionMethod->setCurrentIndex(editor_->sectionMethod());
    cbValid->setChecked(editor_->valid());
    udProfileNr->setValue(editor_->verticalNumber());
    filling_ = false;
    ButtonsFromEditor();
}

void EditDialog::ButtonsFromEditor() {
    btConfigApply->setEnabled(editor_->configApplyEnabled());
    btVerticalApply->setEnabled(editor_->verticalApplyEnabled());
}

void EditDialog::ShowMarker() {
    auto* controller = window_.chartsController();
    if (!controller) return;
    QXYSeries* marker = controller->Series(QStringLiteral("SeriesVertical"));
    if (!marker) return;
    const VerticalMarker& m = editor_->marker();
    // The marker is a vertical line from the bottom up to 0: position 12.5 and depth 3 give
    // (12.5,−3) to (12.5,0).
    if (m.visible)
        marker->replace(QList<QPointF>{QPointF(m.position, -m.depth), QPointF(m.position, 0)});
    else
        marker->clear();
}

void EditDialog::AfterReload(bool shown) {
    // The window refreshes first; the spin-box range and fields then follow the reloaded records.
    window_.Refresh(shown ? OpenResult::Shown : OpenResult::Failed);
    filling_ = true;
    udProfileNr->setRange(1, editor_->MaximumVertical());
    filling_ = false;
    FieldsFromEditor();
    ShowMarker();
}

void EditDialog::done(int result) {
    // OK, Cancel and closing the window all pass through here. ShowMarker runs after Close so the
    // marker matches the closed editor's state.
    editor_->Close();
    ShowMarker();
    // The vertical panel shows the vertical on show again (and its own marker).
    if (window_.udProfileNr) window_.ShowVertical(window_.udProfileNr->value());
    QDialog::done(result);
}

EditDialog* EditDialogOf(MainWindow& window) {
    // Only a direct child named FormEdit is reused, so each window gets one dialog, made on first
    // use.
    auto* d = window.findChild<EditDialog*>(QStringLiteral("FormEdit"), Qt::FindDirectChildrenOnly);
    if (!d) d = new EditDialog(window, &window);
    return d;
}

void RunEditMenu(MainWindow& window) {
    Workspace& ws = window.workspace();
    EditFiles files;
    // When Begin fails, no dialog is made or shown.
    if (!EditMenuFlow::Begin(ws, files)) return;
    EditDialog* d = EditDialogOf(window);
    d->Prepare();
    // Any result other than Accepted counts as cancelled, including closing the window.
    const bool cancelled = d->exec() != QDialog::Accepted;
    // The main window is refreshed only when End returns true.
    if (EditMenuFlow::End(ws, files, cancelled, d->editor().changed()))
        window.Refresh(ws.measurementShown ? OpenResult::Shown : OpenResult::Failed);
}

namespace {

const MenuCommandRegistrar editCommand("mnuEdit", RunEditMenu);

// For screenshots the dialog is shown without exec, so nothing waits and RunEditMenu's begin and
// end flow does not run.
const ScreenshotWindowRegistrar editWindow("edit", [](MainWindow& window) -> QWidget* {
    EditDialog* d = EditDialogOf(window);
    d->Prepare();
    d->show();
    return d;
});

} // namespace

} // namespace fm::app
