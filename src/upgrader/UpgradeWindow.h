#pragma once
// TFormUpgradeMain, the upgrader's one window: the image file (chosen only through the file
// dialog), the serial port, "Start", the log list and the progress. It binds its controls to an
// UpgradeSession and drives the session's link event by event (PumpDriver), so the window stays
// live during an upgrade and the close guard can be reached. Every rule and text comes from the
// session; the window decides only layout and which controls are enabled.
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "boot/UpgradeSession.h"
#include "support/IniFile.h"
#include "support/SerialClock.h"
#include "support/SerialPort.h"
#include "upgrader/MessageBoxes.h"
#include "upgrader/PumpDriver.h"

class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace fm::upgrader {

class UpgradeWindow : public QWidget {
public:
    // settingsPath: the settings file (UpgradeSession::SettingsPath). Unattended (screenshots):
    // messages go to stderr instead of boxes, and closing stores nothing.
    explicit UpgradeWindow(const std::string& settingsPath, bool unattended = false, QWidget* parent = nullptr);
    ~UpgradeWindow() override;

    UpgradeSession& session() { return session_; }
    const std::vector<std::string>& ports() const { return ports_; }

    // "Upgrade File "
    QLineEdit* edRomFile = nullptr;
    QToolButton* btnFileSelect = nullptr;
    // "Status "
    QListWidget* MemoStatus = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* lblProgress = nullptr;
    // right panel
    QComboBox* cbPort = nullptr;
    QPushButton* btnUpgrade = nullptr;
    // Never shown: enabled while closing is free.
    QPushButton* btnCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Build();
    void ChooseFile();
    void PortChanged();
    void StartClicked();
    void AppendLog(const std::string& line);

    PosixSerialPort port_;
    SteadySerialClock clock_;
    MessageBoxes boxes_;
    UpgradeSession session_;
    IniFile settings_;
    PumpDriver driver_;
    std::vector<std::string> ports_;
    bool fillingPorts_ = false;
    bool unattended_ = false;
};

} // namespace fm::upgrader
