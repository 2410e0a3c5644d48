/*
 * Creates the dialogs' common widgets through the Named template, which builds a widget from its
 * constructor arguments and sets its object name from a Latin-1 string. It also builds three
 * composites. One is a read-only, unwrapped fixed-pitch text view. Another is a group box that
 * takes in two radio buttons and stacks them vertically. The last is a horizontal layout with
 * stretch before the given buttons, so they sit at the right.
 */
#include "app/DialogParts.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fm::app {

QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent) {
    return Named<QPushButton>(name, caption, parent);
}

QCheckBox* NamedCheck(const char* name, const QString& caption, QWidget* parent) {
    return Named<QCheckBox>(name, caption, parent);
}

QRadioButton* NamedRadio(const char* name, const QString& caption, QWidget* parent) {
    return Named<QRadioButton>(name, caption, parent);
}

QLabel* NamedLabel(const char* name, const QString& caption, QWidget* parent) {
    return Named<QLabel>(name, caption, parent);
}

QGroupBox* NamedGroup(const char* name, const QString& caption, QWidget* parent) {
    return Named<QGroupBox>(name, caption, parent);
}

QLineEdit* NamedEdit(const char* name, QWidget* parent) { return Named<QLineEdit>(name, parent); }

QPlainTextEdit* FixedPitchMemo(const char* name, QWidget* parent) {
    auto* m = Named<QPlainTextEdit>(name, parent);
    // Read-only and without wrapping, long listing lines scroll sideways instead of breaking.
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return m;
}

QGroupBox* RadioPairGroup(const char* name, const QString& caption, QRadioButton* first, QRadioButton* second,
                          QWidget* parent) {
    auto* g = NamedGroup(name, caption, parent);
    // Once reparented, the two buttons are siblings inside the group, and radio buttons are
    // auto-exclusive only among their siblings.
    first->setParent(g);
    second->setParent(g);
    auto* l = new QVBoxLayout(g);
    l->addWidget(first);
    l->addWidget(second);
    return g;
}

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
    // The returned layout has no parent; the caller must add it to a layout, as EditDialog does
    // with addLayout.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}

} // namespace fm::app
