/*
 * Implements the Tools menu command that warns, then starts the firmware upgrader as a detached
 * process; a static registrar binds it to its menu name.
 */
#include "app/ZoxUpgradeCommand.h"

#include <QFileInfo>
#include <QProcess>

#include "app/AppText.h"
#include "app/MainWindow.h"
#include "app/WindowRegistry.h"
#include "core/settings/SettingsLocation.h"
#include "support/Text.h"
#include "support/UserInterface.h"

namespace fm::app {

std::string& UpgraderFolderOverride() {
    // A function-local static, so every caller sees the last folder set, for the whole run.
    static std::string folder;
    return folder;
}

std::string UpgraderProgramPath() {
    const std::string& folder = UpgraderFolderOverride();
    // Plain concatenation: the folder must end with a separator, e.g. "/opt/t/" gives
    // "/opt/t/zox_upgrade".
    return (folder.empty() ? ProgramDirectory() : folder) + kUpgraderProgramName;
}

void StartZoxFirmwareUpgrade(MainWindow& window) {
    Workspace& ws = window.workspace();
    const std::string warning =
        cp1252ToUtf8(ws.translate("UpgradeWarning", "Upgrading will delete all data on the ZOX !"));
    // Anything but OK, including closing the box, ends the command.
    if (ws.ui.ask(MessageKind::Warning, "Warning", warning, {Answer::Ok, Answer::Cancel}) != Answer::Ok) return;

    const std::string path = UpgraderProgramPath();
    const QFileInfo program(fromPath(path));
    // The upgrader opens its own window; Flowmere goes on at once and never waits for it.
    if (program.isFile() && program.isExecutable() &&
        QProcess::startDetached(program.absoluteFilePath(), {}, program.absolutePath()))
        return;
    // Reached when the file is missing, not executable, or fails to start; each case gets the same
    // message.
    ws.ui.message(MessageKind::Error, "Error", "External program not found :" + path);
}

namespace {
const MenuCommandRegistrar registrar("mnuTools_ZOXFirmwareUpgrade", StartZoxFirmwareUpgrade);
} // namespace

} // namespace fm::app
