#pragma once
// A label that shows a folder or file path on one line, however narrow the window: a path longer
// than the label is shortened in the middle ("/home/…/meter/2026"), and the tool tip and path()
// keep it whole. A path cannot be wrapped at spaces like prose, and a label that grows with it
// would push the window's lists out of sight. Being a subclass of QLabel, the language files leave
// it alone: a path is never translated.
#include <QLabel>

namespace fm::app {

class PathLabel : public QLabel {
public:
    explicit PathLabel(QWidget* parent = nullptr);

    void setPath(const QString& path);
    const QString& path() const { return path_; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFitting();
    QString path_;
};

} // namespace fm::app
