/*
 * Keeps the menu commands and screenshot windows as function-local statics, so registrars in other
 * files find them constructed whatever the order of static initialization. Lookups scan in
 * registration order and return the first match, or null if none matches.
 */
#include "app/WindowRegistry.h"

#include <algorithm>

namespace fm::app {

std::vector<MenuCommand>& menuCommands() {
    static std::vector<MenuCommand> commands;
    return commands;
}

std::vector<ScreenshotWindow>& screenshotWindows() {
    static std::vector<ScreenshotWindow> windows;
    return windows;
}

const MenuCommand* findMenuCommand(const std::string& action) {
    for (const MenuCommand& c : menuCommands())
        if (c.action == action) return &c;
    return nullptr;
}

const ScreenshotWindow* findScreenshotWindow(const std::string& name) {
    for (const ScreenshotWindow& w : screenshotWindows())
        if (w.name == name) return &w;
    return nullptr;
}

std::string screenshotWindowNames() {
    std::vector<std::string> names;
    for (const ScreenshotWindow& w : screenshotWindows()) names.push_back(w.name);
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

} // namespace fm::app
