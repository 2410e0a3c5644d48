/*
 * Keeps the full path in path_ and shows an elided copy, recomputed whenever the path or the
 * label's width changes. The size hints let a layout shrink the label to a few characters while
 * still preferring the width of the whole path.
 */
#include "app/PathLabel.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <algorithm>

namespace fm::app {

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) {
    // Plain text, so characters in a path are never read as rich-text markup.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void PathLabel::setPath(const QString& path) {
    path_ = path;
    setToolTip(path);
    showFitting();
}

QSize PathLabel::minimumSizeHint() const {
    // As narrow as a few characters: the layout decides the width, the path is shortened to it.
    const QFontMetrics fm = fontMetrics();
    return {fm.horizontalAdvance(QStringLiteral("W…W")) + 2 * margin(), QLabel::minimumSizeHint().height()};
}

QSize PathLabel::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    return {fm.horizontalAdvance(path_) + 2 * margin(), QLabel::sizeHint().height()};
}

void PathLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showFitting();
}

void PathLabel::showFitting() {
    // Clamped at zero, so a label narrower than its margins asks for no width rather than a
    // negative one.
    const int room = contentsRect().width() - 2 * margin();
    setText(fontMetrics().elidedText(path_, Qt::ElideMiddle, std::max(room, 0)));
}

} // namespace fm::app
