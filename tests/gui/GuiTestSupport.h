#pragma once
// Helpers of the GUI tests: the test-class registry, answering modal windows from a timer (the
// tests drive the real modal dialogs and message boxes), and temporary copies of the examples.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace fm::guitest {

struct Entry {
    const char* name;
    QObject* (*make)();
};
inline std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}
template <class T>
struct Register {
    explicit Register(const char* name) {
        Registry().push_back({name, []() -> QObject* { return new T; }});
    }
};

// Answers modal windows as they come up, in order: each step receives the active modal widget
// and acts on it (click a button, fill a field). A message box that no step expects is recorded
// and closed with its default button, so a test never hangs; so is any modal window still open
// after the steps ran out.
class ModalAnswerer : public QObject {
public:
    using Step = std::function<void(QWidget*)>;

    ModalAnswerer() {
        timer_.setInterval(15);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start();
        qApp->installEventFilter(this);
    }
    ~ModalAnswerer() override {
        timer_.stop();
        qApp->removeEventFilter(this);
    }

    // A window that hides may be shown again (dialogs are reused): it is then answered anew.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            handled_.erase(std::remove_if(handled_.begin(), handled_.end(),
                                          [watched](const QPointer<QWidget>& w) { return w.data() == watched; }),
                           handled_.end());
        return false;
    }

    // The next modal window (after the ones already expected) gets this step.
    void then(Step step) { steps_.push_back(std::move(step)); }
    // Message boxes that were closed without a step: "title|text".
    QStringList unexpectedBoxes;
    // Every message box seen: "title|text".
    QStringList boxes;
    bool stepsDone() const { return steps_.empty(); }

private:
    void Poll() {
        // A window is answered once per showing: forget the ones that have closed.
        handled_.erase(std::remove_if(handled_.begin(), handled_.end(),
                                      [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); }),
                       handled_.end());
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        for (const auto& w : handled_)
            if (w == modal) return;
        handled_.push_back(modal);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) boxes << box->windowTitle() + "|" + box->text();
        if (!steps_.empty()) {
            // The step runs on its own turn of the event loop: a box it opens must not block
            // this poll, which answers that box in turn.
            auto step = std::make_shared<Step>(std::move(steps_.front()));
            steps_.pop_front();
            QPointer<QWidget> guard(modal);
            QTimer::singleShot(0, this, [this, step, guard] {
                if (!guard) return;
                (*step)(guard.data());
                // A failed check inside a step returns early: close the window so the test ends.
                if (QTest::currentTestFailed() && guard && guard->isVisible()) {
                    steps_.clear();
                    if (auto* dialog = qobject_cast<QDialog*>(guard.data())) dialog->reject();
                }
            });
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) unexpectedBoxes << box->windowTitle() + "|" + box->text();
        QPointer<QWidget> guard(modal);
        QTimer::singleShot(0, this, [guard] {
            if (auto* box = qobject_cast<QMessageBox*>(guard.data()))
                box->done(box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::Ok);
            else if (auto* dialog = qobject_cast<QDialog*>(guard.data()))
                dialog->reject();
        });
    }

    QTimer timer_;
    std::deque<Step> steps_;
    std::vector<QPointer<QWidget>> handled_;
};

// A box's text for matching ("title|text").
inline QString BoxText(QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    return box ? box->windowTitle() + "|" + box->text() : QString();
}

// Presses a standard button of a message box.
inline void Press(QWidget* w, QMessageBox::StandardButton b) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) box->done(b);
}

inline QString SourceDir() { return QStringLiteral(FLOWMERE_SOURCE_DIR); }
inline QString BinaryDir() { return QStringLiteral(FLOWMERE_BINARY_DIR); }

// Copies a folder tree (an example) into dest.
inline bool CopyTree(const QString& from, const QString& to) {
    QDir src(from);
    if (!src.exists()) return false;
    QDir().mkpath(to);
    for (const QFileInfo& fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + "/" + fi.fileName();
        if (fi.isDir()) {
            if (!CopyTree(fi.absoluteFilePath(), target)) return false;
        } else if (!QFile::copy(fi.absoluteFilePath(), target)) {
            return false;
        }
    }
    return true;
}

} // namespace fm::guitest
