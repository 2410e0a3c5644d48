#include "upgrader/UpgradeWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

namespace fm::upgrader {

namespace {

QString FromPath(const std::string& path) { return QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())); }
std::string ToPath(const QString& path) { return path.toLocal8Bit().toStdString(); }

} // namespace

UpgradeWindow::UpgradeWindow(const std::string& settingsPath, bool unattended, QWidget* parent)
    : QWidget(parent),
      session_(port_, clock_, boxes_),
      settings_(settingsPath),
      driver_(session_.link().pump(), [this] { return session_.link().Running(); }, this) {
    boxes_.setParent(this);
    boxes_.setUnattended(unattended);
    unattended_ = unattended;
    Build();

    TBootLink& link = session_.link();
    link.events.log = [this](const std::string& line) { AppendLog(line); };
    link.events.progress = [this](int percent) { ProgressBar->setValue(percent); };
    link.events.progressText = [this](const std::string& text) { lblProgress->setText(QString::fromStdString(text)); };
    session_.onCancelEnabled = [this](bool enabled) { btnCancel->setEnabled(enabled); };
    session_.onFinished = [this](bool) { cbPort->setEnabled(true); };

    // Start of the program: the stored port, the system's ports, then the port is set.
    session_.LoadSettings(settings_);
    const std::string stored = session_.PortName;
    ports_ = listSerialPorts(stored);
    fillingPorts_ = true;
    for (const std::string& p : ports_) cbPort->addItem(FromPath(p));
    const int index = cbPort->findText(FromPath(stored));
    cbPort->setCurrentIndex(index);
    // No port chosen yet (a first start): the default "COM1" names no port on this platform, so
    // the first port of the system is taken without an error box. A chosen port that has gone
    // away is reported.
    const bool nothingChosen = settings_.readString("Settings", "Comport", "").empty();
    if (nothingChosen && index < 0 && !ports_.empty()) {
        cbPort->setCurrentIndex(0);
        session_.SetPort(ports_.front(), ports_);
    } else if (!session_.SetPort(stored, ports_) || index < 0) {
        cbPort->setCurrentIndex(cbPort->count() > 0 ? 0 : -1);
    }
    fillingPorts_ = false;
}

UpgradeWindow::~UpgradeWindow() {
    driver_.stop();
    session_.Abandon();
}

void UpgradeWindow::Build() {
    setObjectName(QStringLiteral("TFormUpgradeMain"));
    setWindowTitle(QStringLiteral("Upgrade"));
    resize(492, 302);

    auto* fileGroup = new QGroupBox(QStringLiteral("Upgrade File "), this);
    fileGroup->setObjectName(QStringLiteral("gbFile"));
    edRomFile = new QLineEdit(fileGroup);
    edRomFile->setObjectName(QStringLiteral("edRomFile"));
    btnFileSelect = new QToolButton(fileGroup);
    btnFileSelect->setObjectName(QStringLiteral("btnFileSelect"));
    btnFileSelect->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnFileSelect->setToolTip(QStringLiteral("Select the firmware file"));
    auto* fileRow = new QHBoxLayout(fileGroup);
    fileRow->addWidget(edRomFile, 1);
    fileRow->addWidget(btnFileSelect);

    auto* statusGroup = new QGroupBox(QStringLiteral("Status "), this);
    statusGroup->setObjectName(QStringLiteral("gbStatus"));
    MemoStatus = new QListWidget(statusGroup);
    MemoStatus->setObjectName(QStringLiteral("MemoStatus"));
    MemoStatus->setSelectionMode(QAbstractItemView::NoSelection);
    MemoStatus->setFocusPolicy(Qt::NoFocus);
    ProgressBar = new QProgressBar(statusGroup);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    lblProgress = new QLabel(statusGroup);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setAlignment(Qt::AlignCenter);
    auto* statusColumn = new QVBoxLayout(statusGroup);
    statusColumn->addWidget(MemoStatus, 1);
    statusColumn->addWidget(ProgressBar);
    statusColumn->addWidget(lblProgress);

    auto* portLabel = new QLabel(QStringLiteral("Serial Port:"), this);
    portLabel->setObjectName(QStringLiteral("lblPort"));
    cbPort = new QComboBox(this);
    cbPort->setObjectName(QStringLiteral("cbPort"));
    cbPort->setMinimumContentsLength(8);
    cbPort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    btnUpgrade = new QPushButton(QStringLiteral("Start"), this);
    btnUpgrade->setObjectName(QStringLiteral("btnUpgrade"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setVisible(false);
    auto* panel = new QVBoxLayout;
    panel->addWidget(portLabel);
    panel->addWidget(cbPort);
    panel->addSpacing(8);
    panel->addWidget(btnUpgrade);
    panel->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addWidget(fileGroup);
    left->addWidget(statusGroup, 1);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(panel);

    connect(btnFileSelect, &QToolButton::clicked, this, [this] { ChooseFile(); });
    connect(btnUpgrade, &QPushButton::clicked, this, [this] { StartClicked(); });
    connect(cbPort, &QComboBox::currentIndexChanged, this, [this] {
        if (!fillingPorts_) PortChanged();
    });
}

void UpgradeWindow::ChooseFile() {
    QFileDialog dialog(this, QStringLiteral("Open"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    // Qt's own dialog everywhere: the same behaviour on every desktop, and tests can answer it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("ZOX Firmware (*.bin)"), QStringLiteral("All Files (*)")});
    if (!session_.ImagePath.empty()) dialog.setDirectory(QFileInfo(FromPath(session_.ImagePath)).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const std::string path = ToPath(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
    session_.ChooseFile(path);
    edRomFile->setText(QString::fromStdString(UpgradeSession::ShortenedFileText(path, edRomFile->width())));
}

void UpgradeWindow::PortChanged() {
    if (session_.SetPort(ToPath(cbPort->currentText()), ports_)) return;
    // Not a port of this system: the first one is shown instead.
    fillingPorts_ = true;
    cbPort->setCurrentIndex(cbPort->count() > 0 ? 0 : -1);
    fillingPorts_ = false;
}

void UpgradeWindow::StartClicked() {
    if (!session_.BeginStart()) return; // refused (a box said why), or an upgrade runs already
    if (!session_.Busy()) return;       // over at once (the port did not open)
    // The port stays as it is while the upgrade uses it.
    cbPort->setEnabled(false);
    driver_.start(port_.fd());
}

void UpgradeWindow::AppendLog(const std::string& line) {
    // A log entry may hold line ends of its own: one row each, without an empty last one.
    QStringList rows = QString::fromStdString(line).split(QStringLiteral("\n"));
    for (QString& r : rows)
        if (r.endsWith('\r')) r.chop(1);
    if (rows.size() > 1 && rows.last().isEmpty()) rows.removeLast();
    MemoStatus->addItems(rows);
    MemoStatus->scrollToBottom();
}

void UpgradeWindow::closeEvent(QCloseEvent* event) {
    if (!session_.CloseRequested()) {
        event->ignore();
        return;
    }
    // Closing during an upgrade leaves the board as the interrupted transfer left it.
    driver_.stop();
    session_.Abandon();
    if (!cbPort->currentText().isEmpty()) session_.PortName = ToPath(cbPort->currentText());
    // A picture of the window (unattended) leaves the settings alone.
    if (!unattended_ && !session_.StoreSettings(settings_))
        std::fprintf(stderr, "zox_upgrade: the port setting was not stored: %s\n", settings_.lastError().c_str());
    event->accept();
}

} // namespace fm::upgrader
