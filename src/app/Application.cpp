/*
 * Sets up the Qt application object. It names the application and forces C-locale numbers in both
 * Qt and the C library. It installs the window translation and wraps every event delivery, so an
 * exception thrown in a handler becomes an error box instead of ending the process.
 */
#include "app/Application.h"
#include "app/Translation.h"

#include <QLocale>
#include <clocale>
#include <exception>

#include "app/QtUserInterface.h"

namespace fm::app {

void SetProcessNumberFormat() {
    QLocale c = QLocale::c();
    // The C locale omits group separators by default; resetting the options brings back ','
    // grouping.
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale::setDefault(c);
    std::setlocale(LC_NUMERIC, "C");
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Flowmere"));
    setOrganizationName(QStringLiteral("Flowmere"));
    setDesktopFileName(QStringLiteral("flowmere"));
    // QApplication may have taken the system's numeric locale: set it back.
    SetProcessNumberFormat();
    InstallWindowTranslation(this);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowExceptionBox(activeWindow(), QString::fromUtf8(e.what()));
    } catch (...) {
        ShowExceptionBox(activeWindow(), QStringLiteral("Unknown error"));
    }
    // After the box, the event counts as unhandled.
    return false;
}

} // namespace fm::app
