#pragma once
// The main window's menu commands and the windows they open register themselves, one file each,
// the way the CLI's subcommands do (a static registrar in the file that implements them):
//   - a menu command by the object name of its action ("mnuSettings_Calculations"); the main
//     window connects the action to it, and an action without a command stays hidden;
//   - a window that `flowmere --screenshot OUT.png --dialog NAME` can show: `open` makes it over
//     the main window (with the measurement on show, if any), fills it and shows it without
//     waiting (never exec()), and returns it so that the program can grab it.
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace fm::app {

class MainWindow;

struct MenuCommand {
    std::string action; // object name of the QAction
    std::function<void(MainWindow&)> run;
};

struct ScreenshotWindow {
    std::string name; // the NAME of --dialog NAME, lower case ("calculations", "about")
    std::function<QWidget*(MainWindow&)> open;
};

std::vector<MenuCommand>& menuCommands();
std::vector<ScreenshotWindow>& screenshotWindows();

const MenuCommand* findMenuCommand(const std::string& action);
const ScreenshotWindow* findScreenshotWindow(const std::string& name);
// The registered names, comma separated, for messages and --help.
std::string screenshotWindowNames();

struct MenuCommandRegistrar {
    MenuCommandRegistrar(std::string action, std::function<void(MainWindow&)> run) {
        menuCommands().push_back({std::move(action), std::move(run)});
    }
};

struct ScreenshotWindowRegistrar {
    ScreenshotWindowRegistrar(std::string name, std::function<QWidget*(MainWindow&)> open) {
        screenshotWindows().push_back({std::move(name), std::move(open)});
    }
};

} // namespace fm::app
