#pragma once
// The upgrader's messages and questions as modal message boxes over its window. Unattended (a
// screenshot run) they go to stderr and a question takes the answer that changes nothing.
#include <QString>

#include "support/UserInterface.h"

class QWidget;

namespace fm::upgrader {

class MessageBoxes : public UserInterface {
public:
    void setParent(QWidget* parent) { parent_ = parent; }
    void setUnattended(bool on) { unattended_ = on; }

    void message(MessageKind kind, const std::string& title, const std::string& text) override;
    // Enter answers No where No is offered (the close guard keeps the upgrade running), else the
    // first button.
    Answer ask(MessageKind kind, const std::string& title, const std::string& text,
               const std::vector<Answer>& buttons) override;

private:
    QWidget* parent_ = nullptr;
    bool unattended_ = false;
};

} // namespace fm::upgrader
