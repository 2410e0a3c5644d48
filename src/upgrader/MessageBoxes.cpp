/*
 * Shows the upgrader's messages and questions as modal QMessageBox dialogs over the parent given
 * to setParent. When unattended, it prints them to stderr and answers without waiting. Icons,
 * buttons and answers are translated by the qt helpers IconOf, ButtonOf and AnswerOf.
 */
#include "upgrader/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>

#include "qt/MessageBoxMapping.h"

namespace fm::upgrader {

namespace {

using qt::AnswerOf;
using qt::ButtonOf;
using qt::IconOf;

// Order of preference: No, then Cancel, then the first button; an empty list yields Ok.
Answer QuietAnswer(const std::vector<Answer>& buttons) {
    for (Answer a : {Answer::No, Answer::Cancel})
        if (std::find(buttons.begin(), buttons.end(), a) != buttons.end()) return a;
    return buttons.empty() ? Answer::Ok : buttons.front();
}

} // namespace

void MessageBoxes::message(MessageKind kind, const std::string& title, const std::string& text) {
    if (unattended_) {
        std::fprintf(stderr, "zox_upgrade: %s: %s\n", title.c_str(), text.c_str());
        return;
    }
    QMessageBox box(IconOf(kind), QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok,
                    parent_);
    box.exec();
}

Answer MessageBoxes::ask(MessageKind kind, const std::string& title, const std::string& text,
                         const std::vector<Answer>& buttons) {
    if (unattended_) {
        std::fprintf(stderr, "zox_upgrade: %s: %s\n", title.c_str(), text.c_str());
        return QuietAnswer(buttons);
    }
    QMessageBox box(IconOf(kind), QString::fromStdString(title), QString::fromStdString(text), QMessageBox::NoButton,
                    parent_);
    // Buttons are added in the order given; exec returns the pressed standard button, which
    // AnswerOf turns back into an Answer.
    for (Answer a : buttons) box.addButton(ButtonOf(a));
    const bool hasNo = std::find(buttons.begin(), buttons.end(), Answer::No) != buttons.end();
    if (!buttons.empty()) box.setDefaultButton(ButtonOf(hasNo ? Answer::No : buttons.front()));
    return AnswerOf(box.exec());
}

} // namespace fm::upgrader
