#pragma once
// Help > "&Flowmere help": the user manual of the selected language (or the English one) opened
// with the desktop's PDF viewer.
#include <QUrl>
#include <functional>

namespace fm::app {

// How a document is opened: QDesktopServices by default; tests put a recorder here.
std::function<bool(const QUrl&)>& DocumentOpener();

class MainWindow;
// Finds the manual and opens it, or shows "User manual not found. Missing file: " + the path
// tried last.
void OpenManual(MainWindow& window);

} // namespace fm::app
