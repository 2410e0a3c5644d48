/*
 * Opens the user manual for the workspace's language and registers that action as a Help menu
 * command. OpenManual looks the file up in folders derived from the program directory and reports
 * the missing path as an error. Otherwise it hands a local-file URL to DocumentOpener and shows an
 * error when the opener returns false.
 */
#include "app/ManualHelp.h"

#include <QDesktopServices>

#include "app/AppText.h"
#include "app/MainWindow.h"
#include "app/WindowRegistry.h"
#include "core/help/Manual.h"
#include "core/lang/TLang.h"
#include "core/settings/SettingsLocation.h"
#include "support/Paths.h"
#include "support/Text.h"
#include "support/UserInterface.h"

namespace fm::app {

std::function<bool(const QUrl&)>& DocumentOpener() {
    // A function-local static, so the opener is created on first use, and a replacement assigned
    // through the returned reference stays in place for all later calls.
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

void OpenManual(MainWindow& window) {
    Workspace& ws = window.workspace();
    const ManualLookup manual = FindManual(ManualFolders(ProgramDirectory()), ws.lang.LanguageCode());
    if (!manual.found) {
        ws.ui.message(MessageKind::Error, "Error",
                      cp1252ToUtf8(ws.translate("ManualNotFound", "User manual not found. Missing file: ")) +
                          manual.path);
        return;
    }
    if (!DocumentOpener()(QUrl::fromLocalFile(fromPath(manual.path))))
        ws.ui.message(MessageKind::Error, "Error", "No program to show the user manual was found: " + manual.path);
}

namespace {
const MenuCommandRegistrar helpCommand("mnuHelp_FlowmereHelp", [](MainWindow& window) { OpenManual(window); });
} // namespace

} // namespace fm::app
