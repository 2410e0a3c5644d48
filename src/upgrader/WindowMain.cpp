// zox_upgrade's window mode: the upgrader window, or a picture of it (--screenshot).
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>

#include "boot/UpgradeSession.h"
#include "support/Paths.h"
#include "upgrader/Headless.h"
#include "upgrader/UpgradeWindow.h"

int RunUpgraderWindow(int argc, char** argv, const fm::upgrader::WindowOptions& options) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZOX_Upgrade"));
    const std::string program = argc > 0 ? argv[0] : "zox_upgrade";
    const std::string settings = fm::UpgradeSession::SettingsPath(fm::ProgramPath(program), options.settingsPath);
    const bool unattended = !options.screenshotPath.empty();
    fm::upgrader::UpgradeWindow window(settings, unattended);
    window.show();
    if (!unattended) return app.exec();

    int status = 0;
    QTimer::singleShot(0, &window, [&] {
        // Two turns of the event loop: the window lays out, then paints what it laid out.
        QApplication::processEvents();
        QApplication::processEvents();
        if (!window.grab().save(QString::fromLocal8Bit(options.screenshotPath.c_str()), "PNG")) {
            std::fprintf(stderr, "zox_upgrade: cannot write %s\n", options.screenshotPath.c_str());
            status = 1;
        }
        QApplication::quit();
    });
    const int loop = app.exec();
    return status ? status : loop;
}
