#include "upgrader/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>

namespace fm::upgrader {

namespace {

QMessageBox::Icon IconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ButtonOf(Answer a) {
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::None: break;
    }
    return QMessageBox::NoButton;
}

Answer AnswerOf(int button) {
    switch (button) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: return Answer::None;
    }
}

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
    for (Answer a : buttons) box.addButton(ButtonOf(a));
    const bool hasNo = std::find(buttons.begin(), buttons.end(), Answer::No) != buttons.end();
    if (!buttons.empty()) box.setDefaultButton(ButtonOf(hasNo ? Answer::No : buttons.front()));
    return AnswerOf(box.exec());
}

} // namespace fm::upgrader
