#pragma once
// TFormZOXConnect, "BREVIK ZOX": connects to a ZOX meter, shows its identity and file listing,
// downloads the checked files into a folder of the computer, uploads a file, writes the serial
// number, and offers a raw terminal on the same port. The rules live in the core's
// ZoxConnectSession; this window binds widgets to it.
//
// The session's operations that wait (connect, download, upload) run as cooperative tasks
// (SerialTaskRunner) driven by Qt's event loop: a QSocketNotifier on the port and a timer at the
// engine's next time resume them, so the window stays live and no loop waits inside it. One
// operation runs at a time; while it runs, the buttons that would start another are disabled and
// "Stop" ends the download in progress.
#include <QDialog>
#include <QPlainTextEdit>
#include <QLabel>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "core/link/ZoxConnect.h"
#include "support/SerialClock.h"
#include "support/SerialPort.h"
#include "support/SerialTask.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QAction;
class QProgressBar;
class QPushButton;
class QSocketNotifier;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolButton;

namespace fm {
class IniFile;
class UserInterface;
}

namespace fm::app {

class ConnectSplash;
class FileSelectDialog;
class PathLabel;

// A label that reports a click ("Serial Number:").
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The raw terminal: shows what arrives, sends what is typed (with local echo), Enter sends CR LF.
class ComTerminalView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ComTerminalView(QWidget* parent = nullptr);
    // Bytes from the port (8-bit, shown as Windows-1252).
    void received(const uint8_t* data, size_t count);
    std::function<void(const std::string& bytes)> send;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void append(const QString& text);
    bool lastWasCr_ = false;
};

class ZoxConnectWindow : public QDialog {
    Q_OBJECT
public:
    // fileSelect: the main window's file-selection dialog, for "Send File To ZOX".
    ZoxConnectWindow(IniFile& programSettings, UserInterface& ui, FileSelectDialog* fileSelect,
                     QWidget* parent = nullptr);
    ~ZoxConnectWindow() override;

    ZoxConnectSession& session() { return session_; }
    PosixSerialPort& port() { return port_; }
    ConnectSplash* splash() const { return splash_; }
    bool busy() const { return runner_.busy(); }
    // The desktop list's folder (absolute).
    QString folder() const { return folder_; }
    void setFolder(const QString& path);

    // A file of the desktop list that was double-clicked: the window closes, and the caller opens
    // it in the main window.
    QString fileToOpen;

    // Controls by their design names.
    QTabWidget* PageControl1 = nullptr;
    QWidget* tsInfo = nullptr;
    ClickableLabel* lblSerialNumber = nullptr;
    QLabel* lblFirmwareCPU = nullptr;
    QLabel* lblFirmwareDSP = nullptr;
    QLabel* lblMemorySize = nullptr;
    QLabel* lblMemoryFree = nullptr;
    QLineEdit* edSerialNumber = nullptr;
    QLineEdit* edFirmwareCPU = nullptr;
    QLineEdit* edFirmwareDSP = nullptr;
    QLineEdit* edMemorySize = nullptr;
    QLineEdit* edMemoryFree = nullptr;
    QPushButton* btnConnect = nullptr;
    QComboBox* cbPort = nullptr;
    QToolButton* btnShowTerminal1 = nullptr;
    QGroupBox* gbZOXData = nullptr;
    QLabel* lblFileHeader = nullptr;
    QListWidget* CheckListBox = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnRetrieve = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* btnStop = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* mnuSendFileToZOX = nullptr;
    QGroupBox* gbDesktop = nullptr;
    QGroupBox* gbDrive = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QToolButton* SBNewDir = nullptr;
    PathLabel* lblDirectory = nullptr;
    QListWidget* DirectoryListBox = nullptr;
    QListWidget* ZOXFileListBox = nullptr;
    QWidget* ComTerminalPanel = nullptr;
    ComTerminalView* ComTerminal = nullptr;
    QStatusBar* StatusBar = nullptr;

    // Actions of the controls, callable by tests as by the controls.
    void Connect();
    void SelectAll();
    void RetrieveFiles();
    void Stop();
    void WriteSerialNumber();
    void NewFolder();
    void SendFileToZox();
    void ToggleTerminal();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A language change: the texts the window walk does not reach (tool tips, the serial label).
    void changeEvent(QEvent* event) override;

private:
    void Shown();
    void PortChanged(int index);
    // Runs a session operation as a task; false when another one runs.
    bool StartOperation(std::function<void()> operation);
    void OperationEnded(std::exception_ptr error);
    void SetBusy(bool busy);
    void Service();
    void AfterService();
    void WatchPort();
    void ScheduleService();
    void SyncListing();
    void ShowIdentity();
    void RefreshFiles();
    void FillDrives();
    void Translate();

    IniFile& settings_;
    UserInterface& ui_;
    FileSelectDialog* fileSelect_;
    PosixSerialPort port_;
    SteadySerialClock clock_;
    ZoxConnectSession session_;
    SerialTaskRunner runner_;
    std::vector<std::string> ports_;
    QString folder_;
    ConnectSplash* splash_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    int watchedFd_ = -1;
    QTimer* serviceTimer_ = nullptr;
    size_t bytesSeen_ = 0;
    bool syncing_ = false;
    bool showPending_ = false;
};

} // namespace fm::app
