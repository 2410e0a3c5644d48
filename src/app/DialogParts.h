#pragma once
// Small pieces every dialog of the window is built from. A control carries its design name as
// its object name: the language files find its caption under "<window name>_<control name>".
#include <QString>
#include <initializer_list>
#include <utility>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace fm::app {

// A new W made from the given arguments (caption, parent …) with the object name `name`.
template <typename W, typename... Args>
W* Named(const char* name, Args&&... args) {
    auto* w = new W(std::forward<Args>(args)...);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The common controls with their object name and caption.
QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent);
QCheckBox* NamedCheck(const char* name, const QString& caption, QWidget* parent);
QRadioButton* NamedRadio(const char* name, const QString& caption, QWidget* parent);
QLabel* NamedLabel(const char* name, const QString& caption, QWidget* parent);
QGroupBox* NamedGroup(const char* name, const QString& caption, QWidget* parent);
QLineEdit* NamedEdit(const char* name, QWidget* parent);

// A read-only text in the system's fixed-pitch font whose lines are not wrapped (listings, logs).
QPlainTextEdit* FixedPitchMemo(const char* name, QWidget* parent);

// A group of two radio buttons one above the other; the buttons move into the group.
QGroupBox* RadioPairGroup(const char* name, const QString& caption, QRadioButton* first, QRadioButton* second,
                          QWidget* parent);

// The buttons in a row at the right-hand side.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons);

} // namespace fm::app
