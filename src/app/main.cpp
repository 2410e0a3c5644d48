// flowmere: the main window.
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/AppText.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/Translation.h"
#include "app/QtUserInterface.h"
#include "app/StartupOptions.h"
#include "app/WindowRegistry.h"
#include "core/lang/TLang.h"
#include "core/settings/SettingsLocation.h"
#include "core/workspace/Workspace.h"

namespace {

int Run(fm::app::Application& app, const fm::app::StartupOptions& options) {
    using namespace fm;
    using namespace fm::app;
    // Unattended exactly when a screenshot path was given.
    QtUserInterface ui;
    ui.setUnattended(!options.screenshotPath.empty());
    const std::string programDir = ProgramDirectory();
    // The language is started before the workspace, which is built on lang().
    lang().Start(programDir + "Flowmere", &ui);
    Workspace ws(ui, lang(), ResolveSettingsPath(options.settingsPath, programDir), options.arguments);
    MainWindow window(ws, ui);
    window.show();

    int status = 0;
    // Runs once the event loop has started, so the window is already shown before any file is
    // opened or any picture is taken. status is set in here and read after exec returns.
    QTimer::singleShot(0, &window, [&] {
        RunGuarded(&window, [&] {
            if (!options.measurementFile.empty() && !window.OpenMeasurementFile(fromPath(options.measurementFile)))
                ui.message(MessageKind::Error, "Error",
                           "Not a measurement file (" + AcceptedExtensions("", ExtensionSpelling::LowerCase) +
                               "): " + options.measurementFile);
        });
        // Without a screenshot path the work of this turn ends here and the event loop runs on as
        // an ordinary session.
        if (options.screenshotPath.empty()) return;
        if (!options.page.empty()) {
            bool found = false;
            // A page matches by its shown or its designed tab text, and only while visible. The
            // loop does not stop at a match, so the last matching tab is the one left current.
            for (int i = 0; i < window.pcMain->count(); ++i)
                if (window.pcMain->isTabVisible(i) && (window.pcMain->tabText(i) == QString::fromStdString(options.page) ||
                                                       DesignedTabText(window.pcMain, i) == QString::fromStdString(options.page))) {
                    window.pcMain->setCurrentIndex(i);
                    found = true;
                }
            if (!found) std::fprintf(stderr, "flowmere: no page \"%s\" on show; the picture shows the current page\n",
                                     options.page.c_str());
        }
        QWidget* target = &window;
        if (!options.dialog.empty()) {
            const ScreenshotWindow* named = findScreenshotWindow(options.dialog);
            QWidget* opened = nullptr;
            if (named) RunGuarded(&window, [&] { opened = named->open(window); });
            // An unknown name and a window that failed to open end alike: status 2 and quit
            // without a picture.
            if (!opened) {
                std::fprintf(stderr, "flowmere: no window \"%s\" (known: %s)\n", options.dialog.c_str(),
                             screenshotWindowNames().c_str());
                status = 2;
                QApplication::quit();
                return;
            }
            target = opened;
        }
        // Two turns of the event loop: the window lays out, then paints what it laid out.
        QApplication::processEvents();
        QApplication::processEvents();
        // grab renders only the chosen widget: the whole main window, or just the opened window
        // when one was named.
        if (!target->grab().save(fromPath(options.screenshotPath), "PNG")) {
            std::fprintf(stderr, "flowmere: cannot write %s\n", options.screenshotPath.c_str());
            status = 1;
        }
        QApplication::quit();
    });
    const int loop = app.exec();
    std::string error;
    // A Finish failure is printed but does not change the exit status.
    if (!lang().Finish(&error)) std::fprintf(stderr, "flowmere: %s\n", error.c_str());
    // A screenshot failure (1 or 2) wins over the event loop's own result.
    return status ? status : loop;
}

} // namespace

int main(int argc, char** argv) {
    // Help and version are answered before Qt starts, so that they work without a display.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(fm::app::StartupUsage().c_str(), stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("flowmere %s\n", FLOWMERE_VERSION);
            return 0;
        }
        if (a == "--help-dialogs") {
            std::printf("%s\n", fm::app::screenshotWindowNames().c_str());
            return 0;
        }
    }
    fm::app::Application app(argc, argv); // takes Qt's own options (-platform ...) out of argv
    std::vector<std::string> args;
    // Copied after Application has removed Qt's options, so ParseStartupOptions sees only the
    // program's own.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    const fm::app::StartupOptions options = fm::app::ParseStartupOptions(args);
    // A parse error prints the error and the usage, then exits with 2 before any window is made.
    if (!options.error.empty()) {
        std::fprintf(stderr, "flowmere: %s\n%s", options.error.c_str(), fm::app::StartupUsage().c_str());
        return 2;
    }
    // Only std::exception types are caught here; the exit status is then 1.
    try {
        return Run(app, options);
    } catch (const std::exception& e) {
        // A failure while the windows are made: the standard error box, then the program ends.
        fm::app::ShowExceptionBox(nullptr, QString::fromUtf8(e.what()));
        return 1;
    }
}
