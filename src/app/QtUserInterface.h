#pragma once
// The core's messages and questions as modal message boxes.
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "support/UserInterface.h"

class QWidget;

namespace fm::app {

class QtUserInterface : public UserInterface {
public:
    explicit QtUserInterface(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(MessageKind kind, const std::string& title, const std::string& text) override;
    Answer ask(MessageKind kind, const std::string& title, const std::string& text,
               const std::vector<Answer>& buttons) override;

    // Unattended runs (--screenshot) must never wait on a box: messages go to stderr and
    // questions take their first button.
    void setUnattended(bool on) { unattended_ = on; }
    bool unattended() const { return unattended_; }

    // Every box shown, for tests: "title: text".
    const std::vector<QString>& history() const { return history_; }

    // A second pass over a file the user has just looked at (the Torvel import after its window)
    // would show the same messages again: each of these is skipped once until cleared.
    void skipRepeats(std::vector<QString> entries) { skip_ = std::move(entries); }
    void clearRepeats() { skip_.clear(); }

private:
    QWidget* parent_;
    bool unattended_ = false;
    std::vector<QString> history_;
    std::vector<QString> skip_;

    bool Skipped(const QString& entry);
};

// The title a box of this kind gets when the caller names none.
QString DefaultTitle(MessageKind kind);

// Runs fn; an exception that escapes it is shown in the standard error box and the program goes
// on, as it does for any failure inside an event handler.
void RunGuarded(QWidget* parent, const std::function<void()>& fn);
// The standard error box for an exception text.
void ShowExceptionBox(QWidget* parent, const QString& text);

} // namespace fm::app
