/*
 * Shows the core's messages and questions as Qt message boxes and records each one in a history.
 * In unattended mode it writes them to stderr instead of blocking. Boxes open over the active
 * modal widget when there is one, so they appear above an open dialog. A one-shot skip list
 * suppresses repeated messages, and RunGuarded turns escaping exceptions into an error box.
 */
#include "app/QtUserInterface.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>
#include <exception>

#include "app/AppText.h"
#include "qt/MessageBoxMapping.h"

namespace fm::app {

namespace {

using qt::AnswerOf;
using qt::ButtonOf;
using qt::IconOf;

QWidget* BoxParent(QWidget* parent) {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return parent;
}

} // namespace

QString DefaultTitle(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Warning: return QStringLiteral("Warning");
    case MessageKind::Error: return QStringLiteral("Error");
    case MessageKind::Question: return QStringLiteral("Confirm");
    }
    return {};
}

bool QtUserInterface::Skipped(const QString& entry) {
    // Each skip entry matches once; a found entry is erased, so the next identical message is
    // shown.
    auto it = std::find(skip_.begin(), skip_.end(), entry);
    if (it == skip_.end()) return false;
    skip_.erase(it);
    return true;
}

void QtUserInterface::message(MessageKind kind, const std::string& title, const std::string& text) {
    const QString t = title.empty() ? DefaultTitle(kind) : fromUtf8(title);
    const QString body = withPlainLineEnds(fromUtf8(text));
    // Only messages are checked against the skip list, and a skipped message is also left out of
    // the history; questions always go through.
    if (Skipped(t + QStringLiteral(": ") + body)) return;
    history_.push_back(t + QStringLiteral(": ") + body);
    if (unattended_) {
        std::fprintf(stderr, "flowmere: %s: %s\n", t.toUtf8().constData(), body.toUtf8().constData());
        return;
    }
    QMessageBox box(IconOf(kind), t, body, QMessageBox::Ok, BoxParent(parent_));
    box.exec();
}

Answer QtUserInterface::ask(MessageKind kind, const std::string& title, const std::string& text,
                            const std::vector<Answer>& buttons) {
    const QString t = title.empty() ? DefaultTitle(kind) : fromUtf8(title);
    const QString body = withPlainLineEnds(fromUtf8(text));
    history_.push_back(t + QStringLiteral(": ") + body);
    if (unattended_) {
        std::fprintf(stderr, "flowmere: %s: %s\n", t.toUtf8().constData(), body.toUtf8().constData());
        // Unattended, the first button becomes the answer, or Ok when no buttons were given.
        return buttons.empty() ? Answer::Ok : buttons.front();
    }
    QMessageBox box(IconOf(kind), t, body, QMessageBox::NoButton, BoxParent(parent_));
    for (Answer a : buttons)
        if (QMessageBox::StandardButton b = ButtonOf(a); b != QMessageBox::NoButton) box.addButton(b);
    if (buttons.empty()) box.addButton(QMessageBox::Ok);
    // The first button is the default, so Enter gives the same answer an unattended run would.
    if (!buttons.empty()) box.setDefaultButton(ButtonOf(buttons.front()));
    const int r = box.exec();
    const Answer a = AnswerOf(r);
    // Closing the box with Escape or the title bar's close answers the last button (No/Cancel).
    if (a == Answer::None) return buttons.empty() ? Answer::Ok : buttons.back();
    return a;
}

void ShowExceptionBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, BoxParent(parent));
    box.exec();
}

void RunGuarded(QWidget* parent, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ShowExceptionBox(parent, QString::fromUtf8(e.what()));
    } catch (...) {
        ShowExceptionBox(parent, QStringLiteral("Unknown error"));
    }
}

} // namespace fm::app
