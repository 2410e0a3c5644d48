#include "boot/UpgradeSession.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "support/AtomicFile.h"
#include "support/Paths.h"
#include "support/Text.h"

namespace fm {

namespace {
constexpr const char* kSection = "Settings";
constexpr const char* kComport = "Comport";
constexpr const char* kDefaultPort = "COM1";
} // namespace

UpgradeSession::UpgradeSession(SerialPort& port, SerialClock& clock, UserInterface& ui)
    : port_(port), ui_(ui), link_(port, clock) {
    link_.events.criticalPhase = [this](bool critical) { setCancelEnabled(!critical); };
    link_.events.error = [this](const std::string& text) { ui_.message(MessageKind::Error, "Error", text); };
}

std::string UpgradeSession::SettingsPath(const std::string& programPath, const std::string& explicitPath) {
    if (!explicitPath.empty()) return explicitPath;
    const std::string fileName = ChangeFileExt(FileNameOf(programPath), ".INI");
    std::string beside = DirectoryOf(programPath);
    if (beside.empty()) beside = "./";
    if (directoryWritable(beside)) return beside + fileName;
    std::string base;
    if (const char* v = std::getenv("XDG_CONFIG_HOME"); v && v[0] == '/') {
        base = v;
    } else {
        const char* home = std::getenv("HOME");
        const passwd* pw = (home && *home) ? nullptr : ::getpwuid(::getuid());
        base = JoinPath(home && *home ? home : (pw && pw->pw_dir ? pw->pw_dir : "/tmp"), ".config");
    }
    std::string folder = JoinPath(base, "flowmere");
    makeDirectories(folder);
    return JoinPath(folder, fileName);
}

void UpgradeSession::LoadSettings(IniFile& settings) {
    settings.reload();
    PortName = settings.readString(kSection, kComport, kDefaultPort);
}

bool UpgradeSession::StoreSettings(IniFile& settings) const {
    return settings.writeString(kSection, kComport, PortName);
}

bool UpgradeSession::SetPort(const std::string& name, const std::vector<std::string>& ports) {
    port_.close();
    PortName = name;
    if (std::find(ports.begin(), ports.end(), name) == ports.end()) {
        ui_.message(MessageKind::Error, "Error",
                    "Fout tijdens instellen seriële poort.\nPoort bestaat niet of is al in gebruik.");
        port_.close();
        if (!ports.empty()) PortName = ports.front();
        return false;
    }
    port_.setName(name);
    return true;
}

std::string UpgradeSession::ShortenedFileText(const std::string& path, int fieldWidthPixels) {
    const std::string dir = DirectoryOf(path);
    const std::string name = FileNameOf(path);
    long keep = static_cast<long>(fieldWidthPixels / 6) - static_cast<long>(name.size()) - 3;
    std::string text = keep > 0 ? dir.substr(0, static_cast<size_t>(keep)) : std::string();
    return text + " .../" + name;
}

void UpgradeSession::setCancelEnabled(bool enabled) {
    cancelEnabled_ = enabled;
    if (onCancelEnabled) onCancelEnabled(enabled);
}

bool UpgradeSession::Start() {
    if (busy_) return false;
    if (ImagePath.empty() || !fileExists(ImagePath)) {
        ui_.message(MessageKind::Warning, "Warning", "Please select a file first.");
        return false;
    }
    if (toUpperAscii(FileNameOf(ImagePath)).find("_V") == std::string::npos) {
        ui_.message(MessageKind::Warning, "Warning",
                    "This is not a valid upgrade file ! (filename should contain '_V')");
        return false;
    }
    busy_ = true;
    const bool success = link_.RunUpgrade(ImagePath) == 100;
    if (success) ui_.message(MessageKind::Information, "Information", "Succesful Upgrade !");
    setCancelEnabled(true);
    busy_ = false;
    return success;
}

bool UpgradeSession::CloseRequested() {
    if (cancelEnabled_) return true;
    return ui_.ask(MessageKind::Warning, "Warning", kUpgradeCloseGuardText, {Answer::Yes, Answer::No}) ==
           Answer::Yes;
}

} // namespace fm
