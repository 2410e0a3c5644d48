#pragma once
// Small pieces every dialog of the window is built from.
#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace fm::app {

// A push button with its object name (the control's design name) and caption.
QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent);

// The buttons in a row at the right-hand side.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons);

} // namespace fm::app
