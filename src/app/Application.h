#pragma once
// The application object: process-wide number format, and the standard error box for a failure
// that escapes an event handler (the event loop then goes on).
#include <QApplication>

namespace fm::app {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// '.' as the decimal separator and ',' for thousands whatever the system locale says: Qt's
// default locale and the C library's numeric locale.
void SetProcessNumberFormat();

} // namespace fm::app
