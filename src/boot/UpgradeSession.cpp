/*
 * Holds the state of an upgrade run around a TBootLink. The constructor wires the link's events: a
 * critical phase disables Cancel, and the finish event decides success, shows the box and clears
 * busy_. BeginStart checks the image and starts the link, and Start also turns the link's pump
 * until busy_ drops. Abandon stops the link without the finish callback. CloseRequested reads the
 * cancel state set by the link.
 */
#include "boot/UpgradeSession.h"

#include <algorithm>

#include "support/AtomicFile.h"
#include "support/DataFiles.h"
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
    // Only a progress of exactly 100 counts as success. busy_ is cleared before onFinished, so a
    // handler may start again and the wait in Start ends.
    link_.events.finished = [this](int progress) {
        lastSuccess_ = progress == 100;
        if (lastSuccess_) ui_.message(MessageKind::Information, "Information", "Succesful Upgrade !");
        setCancelEnabled(true);
        busy_ = false;
        if (onFinished) onFinished(lastSuccess_);
    };
}

std::string UpgradeSession::SettingsPath(const std::string& programPath, const std::string& explicitPath) {
    if (!explicitPath.empty()) return explicitPath;
    return WritableFolder(DirectoryOf(programPath), UserFolderKind::Config) + kUpgradeSettingsFileName;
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
    // A name not in the list leaves the port closed and setName is not called. PortName falls back
    // to the first listed port, or stays as the given name when the list is empty.
    if (std::find(ports.begin(), ports.end(), name) == ports.end()) {
        ui_.message(MessageKind::Error, "Error", kUpgradePortErrorText);
        port_.close();
        if (!ports.empty()) PortName = ports.front();
        return false;
    }
    port_.setName(name);
    return true;
}

std::string UpgradeSession::ShortenedFileText(const std::string& path, int fieldWidthPixels) {
    // Lengths count characters, not bytes, so a UTF-8 folder name is never cut inside a letter.
    auto isLead = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
    auto characters = [&](const std::string& s) { return std::count_if(s.begin(), s.end(), isLead); };
    const std::string dir = DirectoryOf(path);
    const std::string name = FileNameOf(path);
    // Six pixels per character: a width of 120 gives 20, and a 9-character name leaves 20 - 9 - 3
    // = 8 characters of directory. A keep of zero or less drops the directory part entirely.
    long keep = static_cast<long>(fieldWidthPixels / 6) - static_cast<long>(characters(name)) - 3;
    size_t end = 0;
    for (long kept = 0; end < dir.size(); ++end) {
        // Stops at the lead byte of character keep + 1, so end spans exactly keep whole characters
        // with their continuation bytes, or the whole directory when it is shorter.
        if (isLead(dir[end]) && kept++ == keep) break;
    }
    return dir.substr(0, keep > 0 ? end : 0) + " .../" + name;
}

void UpgradeSession::setCancelEnabled(bool enabled) {
    cancelEnabled_ = enabled;
    if (onCancelEnabled) onCancelEnabled(enabled);
}

bool UpgradeSession::BeginStart() {
    if (busy_) return false;
    if (ImagePath.empty() || !fileExists(ImagePath)) {
        ui_.message(MessageKind::Warning, "Warning", "Please select a file first.");
        return false;
    }
    // Case-insensitive and on the file name only: fw_v2.bin passes, while a folder named _V does
    // not count.
    if (toUpperAscii(FileNameOf(ImagePath)).find("_V") == std::string::npos) {
        ui_.message(MessageKind::Warning, "Warning",
                    "This is not a valid upgrade file ! (filename should contain '_V')");
        return false;
    }
    busy_ = true;
    lastSuccess_ = false;
    link_.BeginUpgrade(ImagePath);
    return true;
}

bool UpgradeSession::Start() {
    if (!BeginStart()) return false;
    link_.pump().runUntil([this] { return !busy_; });
    return lastSuccess_;
}

// Does nothing when idle; onFinished is not called here.
void UpgradeSession::Abandon() {
    if (!busy_) return;
    link_.Abandon();
    busy_ = false;
    setCancelEnabled(true);
}

bool UpgradeSession::CloseRequested() {
    if (cancelEnabled_) return true;
    return ui_.ask(MessageKind::Warning, "Warning", kUpgradeCloseGuardText, {Answer::Yes, Answer::No}) ==
           Answer::Yes;
}

} // namespace fm
