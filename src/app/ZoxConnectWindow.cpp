/*
 * Runs the dialog that talks to a ZOX meter over a serial port: it shows the meter's identity and
 * file listing, retrieves checked files into a desktop folder, sends a chosen file to the meter
 * and offers a raw terminal. The session object carries out each operation, and the runner
 * executes it in steps. The window drives the runner from a single-shot timer and from a socket
 * notifier on the port's descriptor, rescheduling both after every step. The session's callbacks
 * update the widgets, and OperationEnded restores them and reports any exception. The file also
 * registers the menu command and the screenshot window that open this dialog.
 */
#include "app/ZoxConnectWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QStorageInfo>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppText.h"
#include "app/PathLabel.h"
#include "app/Pictures.h"
#include "app/ConnectSplash.h"
#include "app/FileSelectDialog.h"
#include "app/MainWindow.h"
#include "app/QtUserInterface.h"
#include "app/Translation.h"
#include "app/WindowRegistry.h"
#include "core/instrument/Instrument.h"
#include "core/lang/Translator.h"
#include "support/IniFile.h"

namespace fm::app {

namespace {

// The desktop list's files: the ZOX instrument's ("*.ZOX", "*.QQC").
QStringList ZoxFilePatterns() {
    QStringList patterns;
    // These patterns serve both as the file list's tool tip and as its name filter in
    // RefreshFiles.
    for (const std::string& p : FilePatterns(Instrument::Zox)) patterns << QString::fromStdString(p);
    return patterns;
}

QFont FixedPitch(int pointSize) {
    // The system's fixed font is the base, and the TypeWriter hint asks for a monospaced fallback
    // so that listing columns line up.
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(pointSize);
    return f;
}

// The terminal button's picture: a small screen with a prompt.
QIcon TerminalIcon() {
    return QIcon(DrawnPicture<QPixmap>(20, 20, [&](QPainter& p) {
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(Qt::black);
        p.drawRect(1, 2, 17, 13);
        p.setPen(QPen(Qt::green, 1.5));
        p.drawLine(4, 6, 7, 9);
        p.drawLine(7, 9, 4, 12);
        p.drawLine(9, 12, 14, 12);
        p.setPen(QPen(Qt::darkGray, 1));
        p.drawLine(6, 17, 13, 17);
    }, false));
}

// The new-folder button's picture: a folder with a star.
QIcon NewFolderIcon() {
    return QIcon(DrawnPicture<QPixmap>(20, 20, [&](QPainter& p) {
        p.setPen(QPen(QColor(0x8a, 0x6d, 0x1c), 1));
        p.setBrush(QColor(0xf2, 0xc9, 0x4c));
        p.drawRect(QRectF(1.5, 6.5, 15, 11));
        p.drawRect(QRectF(1.5, 4.5, 6, 2));
        p.setPen(QPen(QColor(0xd0, 0x20, 0x20), 1.5));
        p.drawLine(QPointF(15, 1), QPointF(15, 7));
        p.drawLine(QPointF(12, 4), QPointF(18, 4));
    }));
}

// The translator's result is Windows-1252 text, which is converted here into a QString.
QString Tr(const char* key, const char* text) { return fromCp1252(Translator{}(key, text)); }

} // namespace

// ---------------------------------------------------------------------------------------------

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    // clicked fires only when the left button is released inside the label, so a press dragged off
    // the label does nothing. The base handler still runs either way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

ComTerminalView::ComTerminalView(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("ComTerminal"));
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, Qt::white);
    setPalette(p);
    setFont(FixedPitch(9));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
    // At most 1000 lines are kept; the oldest are dropped as new text arrives.
    setMaximumBlockCount(1000);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
}

void ComTerminalView::append(const QString& text) {
    // The text goes at the end whatever the user has selected or where the caret is, and the view
    // scrolls to the bottom.
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(text);
    setTextCursor(c);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

// lastWasCr_ outlives each call, so a CR that ends one chunk and an LF that starts the next still
// make a single line end. For example, "a\r\nb\rc\n" shows as "a\nb\nc\n". Control bytes other
// than tab are dropped, and bytes of 0x80 and above are kept.
void ComTerminalView::received(const uint8_t* data, size_t count) {
    // No emulation: printable text as it comes, CR, LF and CR LF each end a line.
    std::string shown;
    for (size_t i = 0; i < count; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n' && lastWasCr_) {
            lastWasCr_ = false;
            continue;
        }
        lastWasCr_ = c == '\r';
        if (c == '\r' || c == '\n')
            shown += '\n';
        else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
            shown += c;
    }
    if (!shown.empty()) append(fromCp1252(shown));
}

void ComTerminalView::keyPressEvent(QKeyEvent* event) {
    // Enter sends CR LF and echoes a new line, whether or not a sender is set.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (send) send("\r\n");
        append(QStringLiteral("\n"));
        return;
    }
    const QString text = event->text();
    // Keys without text, such as the arrows, and Ctrl combinations with printable text go to the
    // editor. A Ctrl combination whose text is a control character is sent like typed text.
    if (text.isEmpty() || (event->modifiers() & Qt::ControlModifier && text.at(0).unicode() >= 0x20)) {
        QPlainTextEdit::keyPressEvent(event); // navigation and copying
        return;
    }
    if (send) send(toCp1252(text));
    append(text); // local echo
}

// ---------------------------------------------------------------------------------------------

ZoxConnectWindow::ZoxConnectWindow(IniFile& programSettings, UserInterface& ui, FileSelectDialog* fileSelect,
                                   QWidget* parent)
    : QDialog(parent),
      settings_(programSettings),
      ui_(ui),
      fileSelect_(fileSelect),
      session_(port_, clock_, ui),
      runner_(session_.link().pump(), session_.link()) {
    setObjectName(QStringLiteral("FormZOXConnect"));
    setWindowTitle(QStringLiteral("BREVIK ZOX"));
    // The dialog is modal. The menu command opens it with exec(), while the screenshot path shows
    // it without waiting.
    setModal(true);

    // --- the meter's identity
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsInfo = new QWidget;
    tsInfo->setObjectName(QStringLiteral("tsInfo"));
    PageControl1->addTab(tsInfo, QStringLiteral("ZOX"));
    auto field = [this](const char* name) {
        auto* e = new QLineEdit(tsInfo);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), tsInfo);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblSerialNumber = new ClickableLabel(QStringLiteral("Serial Number:"), tsInfo);
    lblSerialNumber->setObjectName(QStringLiteral("lblSerialNumber"));
    // The hand cursor and the underline mark the label as clickable: a click writes the typed
    // serial number to the meter.
    lblSerialNumber->setCursor(Qt::PointingHandCursor);
    {
        QFont f = lblSerialNumber->font();
        f.setUnderline(true);
        lblSerialNumber->setFont(f);
    }
    lblFirmwareCPU = label("lblFirmwareCPU", "Firmware version CPU:");
    lblFirmwareDSP = label("lblFirmwareDSP", "Firmware version DSP:");
    lblMemorySize = label("lblMemorySize", "Memory Size:");
    lblMemoryFree = label("lblMemoryFree", "Memory Available:");
    edSerialNumber = field("edSerialNumber");
    edFirmwareCPU = field("edFirmwareCPU");
    edFirmwareDSP = field("edFirmwareDSP");
    edMemorySize = field("edMemorySize");
    edMemoryFree = field("edMemoryFree");
    // The serial-number field stays editable because WriteSerialNumber sends its text.
    for (QLineEdit* e : {edFirmwareCPU, edFirmwareDSP, edMemorySize, edMemoryFree}) e->setReadOnly(true);
    for (QLineEdit* e : {edSerialNumber, edFirmwareCPU, edFirmwareDSP, edMemorySize, edMemoryFree}) e->setMinimumWidth(90);
    btnConnect = new QPushButton(QStringLiteral("Connect"), tsInfo);
    btnConnect->setObjectName(QStringLiteral("btnConnect"));
    cbPort = new QComboBox(tsInfo);
    cbPort->setObjectName(QStringLiteral("cbPort"));
    // This entry is a placeholder until Shown fills the list with the ports found.
    cbPort->addItem(QStringLiteral("COM1"));
    cbPort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbPort->setMinimumContentsLength(10);
    btnShowTerminal1 = new QToolButton(tsInfo);
    btnShowTerminal1->setObjectName(QStringLiteral("btnShowTerminal1"));
    btnShowTerminal1->setIcon(TerminalIcon());
    btnShowTerminal1->setToolTip(QStringLiteral("Show or Hide the Terminal screen"));
    {
        auto* g = new QGridLayout(tsInfo);
        QLabel* labels[] = {lblSerialNumber, lblFirmwareCPU, lblFirmwareDSP, lblMemorySize, lblMemoryFree};
        QLineEdit* fields[] = {edSerialNumber, edFirmwareCPU, edFirmwareDSP, edMemorySize, edMemoryFree};
        for (int i = 0; i < 5; ++i) {
            g->addWidget(labels[i], i, 0);
            g->addWidget(fields[i], i, 1, 1, 2);
        }
        g->addWidget(btnConnect, 0, 3);
        g->addWidget(cbPort, 1, 3);
        g->addWidget(btnShowTerminal1, 2, 3, Qt::AlignLeft);
        g->setColumnStretch(1, 1);
    }

    // --- the meter's files
    gbZOXData = new QGroupBox(QStringLiteral("Data on ZOX"), this);
    gbZOXData->setObjectName(QStringLiteral("gbZOXData"));
    btnSelectAll = new QPushButton(QStringLiteral("Select all"), gbZOXData);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnRetrieve = new QPushButton(QStringLiteral("Retrieve Files "), gbZOXData);
    btnRetrieve->setObjectName(QStringLiteral("btnRetrieve"));
    ProgressBar1 = new QProgressBar(gbZOXData);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    // The progress bar and Stop stay hidden until the link's downloadShown event shows them.
    ProgressBar1->hide();
    btnStop = new QPushButton(QStringLiteral("Stop"), gbZOXData);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    btnStop->hide();
    lblFileHeader = new QLabel(gbZOXData);
    lblFileHeader->setObjectName(QStringLiteral("lblFileHeader"));
    KeepUntranslated(lblFileHeader); // the heading of the listing the meter gave
    CheckListBox = new QListWidget(gbZOXData);
    CheckListBox->setObjectName(QStringLiteral("CheckListBox"));
    // The list asks for a custom menu, so its context requests open PopupMenu1 at the click.
    CheckListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    CheckListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (QWidget* w : std::initializer_list<QWidget*>{lblFileHeader, CheckListBox}) w->setFont(FixedPitch(8));
    // Until SyncListing sets the session's own header, the header from PlainListingHeader shows.
    lblFileHeader->setText(fromCp1252(PlainListingHeader()));
    // The header's leading blanks stand over the check boxes: it starts where the list does.
    lblFileHeader->setIndent(2);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    mnuSendFileToZOX = PopupMenu1->addAction(QStringLiteral("Send File To ZOX"));
    mnuSendFileToZOX->setObjectName(QStringLiteral("mnuSendFileToZOX"));
    {
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(btnSelectAll);
        buttons->addWidget(btnRetrieve);
        buttons->addWidget(ProgressBar1, 1);
        buttons->addWidget(btnStop);
        buttons->addStretch(0);
        auto* l = new QVBoxLayout(gbZOXData);
        l->addLayout(buttons);
        l->addWidget(lblFileHeader);
        l->addWidget(CheckListBox, 1);
        l->setSpacing(2);
    }

    // --- the computer's files
    gbDesktop = new QGroupBox(QStringLiteral("Files on desktop"), this);
    gbDesktop->setObjectName(QStringLiteral("gbDesktop"));
    gbDrive = new QGroupBox(QStringLiteral("Drive"), gbDesktop);
    gbDrive->setObjectName(QStringLiteral("gbDrive"));
    DriveComboBox1 = new QComboBox(gbDrive);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    DriveComboBox1->setMinimumContentsLength(8);
    SBNewDir = new QToolButton(gbDrive);
    SBNewDir->setObjectName(QStringLiteral("SBNewDir"));
    SBNewDir->setIcon(NewFolderIcon());
    SBNewDir->setToolTip(QStringLiteral("Nieuwe map"));
    {
        auto* l = new QHBoxLayout(gbDrive);
        l->addWidget(DriveComboBox1, 1);
        l->addWidget(SBNewDir);
    }
    lblDirectory = new PathLabel(gbDesktop);
    lblDirectory->setObjectName(QStringLiteral("lblDirectory"));
    DirectoryListBox = new QListWidget(gbDesktop);
    DirectoryListBox->setObjectName(QStringLiteral("DirectoryListBox"));
    ZOXFileListBox = new QListWidget(gbDesktop);
    ZOXFileListBox->setObjectName(QStringLiteral("ZOXFileListBox"));
    ZOXFileListBox->setToolTip(ZoxFilePatterns().join(QChar(';')));
    {
        auto* l = new QVBoxLayout(gbDesktop);
        l->addWidget(gbDrive);
        l->addWidget(lblDirectory);
        l->addWidget(DirectoryListBox, 1);
        l->addWidget(ZOXFileListBox, 1);
    }

    // --- terminal and status bar
    ComTerminalPanel = new QWidget(this);
    ComTerminalPanel->setObjectName(QStringLiteral("ComTerminalPanel"));
    // A height of zero hides the terminal. ToggleTerminal reads maximumHeight to tell which state
    // it is in.
    ComTerminalPanel->setFixedHeight(0);
    ComTerminal = new ComTerminalView(ComTerminalPanel);
    {
        auto* l = new QVBoxLayout(ComTerminalPanel);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(ComTerminal);
    }
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);

    {
        auto* left = new QVBoxLayout;
        left->addWidget(PageControl1, 0);
        left->addWidget(gbZOXData, 1);
        auto* parts = new QHBoxLayout;
        parts->addLayout(left, 3);
        parts->addWidget(gbDesktop, 2);
        auto* top = new QVBoxLayout(this);
        top->setContentsMargins(6, 6, 6, 0);
        top->addLayout(parts, 1);
        top->addWidget(ComTerminalPanel);
        top->addWidget(StatusBar);
    }
    resize(661, 503);

    splash_ = new ConnectSplash(this);
    serviceTimer_ = new QTimer(this);
    // The timer is single-shot: ScheduleService restarts it after every step with the delay the
    // runner needs.
    serviceTimer_->setSingleShot(true);
    connect(serviceTimer_, &QTimer::timeout, this, [this] { Service(); });

    // --- the session's reports
    session_.onStatus = [this](const std::string& text) {
        QString t = fromUtf8(text);
        while (t.endsWith(QChar('\r')) || t.endsWith(QChar('\n'))) t.chop(1);
        StatusBar->showMessage(t);
    };
    session_.onSplash = [this](bool shown, const std::string& message) {
        if (shown) {
            splash_->setMessage(fromUtf8(message));
            splash_->showSplash();
        } else {
            splash_->hideSplash();
        }
    };
    session_.onListingChanged = [this] { SyncListing(); };
    session_.onFilesChanged = [this] { RefreshFiles(); };
    TZOXLink& link = session_.link();
    link.events.downloadShown = [this](bool shown) {
        ProgressBar1->setVisible(shown);
        btnStop->setVisible(shown);
    };
    link.events.downloadProgress = [this](long long position, long long maximum) {
        // QProgressBar takes int values, so the range is capped at int's largest value. The
        // position passed is never above the maximum.
        ProgressBar1->setRange(0, static_cast<int>(std::min<long long>(maximum, INT32_MAX)));
        ProgressBar1->setValue(static_cast<int>(std::min(position, maximum)));
    };
    link.pump().tap = [this](const uint8_t* data, size_t count) {
        // bytesSeen_ is the count that the port notifier compares to tell a hang-up from data.
        bytesSeen_ += count;
        ComTerminal->received(data, count);
    };
    ComTerminal->send = [this](const std::string& bytes) {
        // Keys typed while the port is closed are only echoed.
        if (port_.isOpen()) port_.write(bytes);
    };
    // Every operation, finished or failed, ends in OperationEnded with its exception, if any.
    runner_.onFinished = [this](std::exception_ptr error) { OperationEnded(error); };

    // --- the controls' actions
    auto guarded = [this](auto fn) { return [this, fn] { RunGuarded(this, [this, fn] { (this->*fn)(); }); }; };
    connect(btnConnect, &QPushButton::clicked, this, guarded(&ZoxConnectWindow::Connect));
    connect(btnSelectAll, &QPushButton::clicked, this, guarded(&ZoxConnectWindow::SelectAll));
    connect(btnRetrieve, &QPushButton::clicked, this, guarded(&ZoxConnectWindow::RetrieveFiles));
    connect(btnStop, &QPushButton::clicked, this, guarded(&ZoxConnectWindow::Stop));
    connect(lblSerialNumber, &ClickableLabel::clicked, this, guarded(&ZoxConnectWindow::WriteSerialNumber));
    connect(SBNewDir, &QToolButton::clicked, this, guarded(&ZoxConnectWindow::NewFolder));
    connect(mnuSendFileToZOX, &QAction::triggered, this, guarded(&ZoxConnectWindow::SendFileToZox));
    connect(btnShowTerminal1, &QToolButton::clicked, this, guarded(&ZoxConnectWindow::ToggleTerminal));
    connect(cbPort, &QComboBox::activated, this, [this](int index) { RunGuarded(this, [this, index] { PortChanged(index); }); });
    connect(CheckListBox, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(CheckListBox->viewport()->mapToGlobal(at)); });
    // syncing_ stops SyncListing's own check-state changes from being written back. Row i
    // corresponds to session_.Items[i].
    connect(CheckListBox, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (syncing_) return;
        const int row = CheckListBox->row(item);
        if (row >= 0 && static_cast<size_t>(row) < session_.Items.size())
            session_.Items[static_cast<size_t>(row)].checked = item->checkState() == Qt::Checked;
    });
    connect(DriveComboBox1, &QComboBox::activated, this,
            [this](int index) { setFolder(DriveComboBox1->itemData(index).toString()); });
    connect(DirectoryListBox, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        QDir dir(folder_);
        // dir.cd also follows "..". A name it cannot enter leaves the folder unchanged.
        if (item && dir.cd(item->text())) setFolder(dir.absolutePath());
    });
    connect(ZOXFileListBox, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // A double-click while busy does nothing. Otherwise it stores the path and accepts, and
        // the menu command opens the file after exec returns.
        if (!item || busy()) return;
        fileToOpen = QDir(folder_).absoluteFilePath(item->text());
        accept();
    });

    FillDrives();
    // The working folder serves until Shown restores the stored folder.
    folder_ = QDir::currentPath();
    Translate();
    // No button acts on Enter: Enter in the serial-number field must not start a connect that
    // would overwrite the number just typed.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

void ZoxConnectWindow::keyPressEvent(QKeyEvent* event) {
    // Escape does not close the window in the middle of a transfer; Stop and the close button do.
    if (event->key() == Qt::Key_Escape && busy()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

ZoxConnectWindow::~ZoxConnectWindow() {
    // onFinished is cleared before Cancel, so nothing that Cancel ends calls back into a window
    // being destroyed. The tap is cleared so that port data no longer reaches the terminal while
    // the members go.
    runner_.onFinished = nullptr;
    runner_.Cancel();
    delete notifier_; // before the port closes its descriptor
    notifier_ = nullptr;
    session_.link().pump().tap = nullptr;
}

void ZoxConnectWindow::Translate() {
    // The splash screen is a child window, which TranslateForm skips, so it is translated on its
    // own.
    TranslateForm(this);
    TranslateForm(splash_);
    // A label kind of its own (it reacts to clicks), so the window walk leaves it alone.
    lblSerialNumber->setText(Tr("FormZOXConnect_lblSerialNumber", "Serial Number:"));
    // The tool tips of the two picture buttons are their captions.
    btnShowTerminal1->setToolTip(Tr("FormZOXConnect_btnShowTerminal1", "Show or Hide the Terminal screen"));
    SBNewDir->setToolTip(Tr("FormZOXConnect_SBNewDir", "Nieuwe map"));
}

void ZoxConnectWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The null check skips a LanguageChange that arrives before the label exists.
    if (event->type() == QEvent::LanguageChange && lblSerialNumber) Translate();
}

// --- showing and closing ---------------------------------------------------------------------

void ZoxConnectWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Several shows before the deferred call runs lead to a single Shown.
    if (showPending_) return;
    showPending_ = true;
    // Once the window is on screen: the connect may take seconds, and the window shows meanwhile.
    QTimer::singleShot(0, this, [this] {
        showPending_ = false;
        RunGuarded(this, [this] { Shown(); });
    });
}

void ZoxConnectWindow::Shown() {
    // A show during a running operation neither reloads the settings nor restarts anything.
    if (busy()) return;
    session_.LoadSettings(settings_);
    const QString stored = fromPath(session_.Directory);
    // The stored folder is used only if it still exists as a directory; otherwise the working
    // folder is used.
    setFolder(!stored.isEmpty() && QFileInfo(stored).isDir() ? stored : QDir::currentPath());
    ports_ = listSerialPorts(session_.PortName);
    {
        // Signals stay blocked while the port list is refilled, so the refill does not count as a
        // port choice.
        const QSignalBlocker block(cbPort);
        cbPort->clear();
        for (const std::string& p : ports_) cbPort->addItem(fromPath(p));
        const auto at = std::find(ports_.begin(), ports_.end(), session_.PortName);
        // A stored port that is not present keeps its setting (nothing is selected instead).
        cbPort->setCurrentIndex(at == ports_.end() ? -1 : static_cast<int>(at - ports_.begin()));
    }
    StartOperation([this] { session_.WindowShown(ports_); });
}

void ZoxConnectWindow::done(int result) {
    // Closing ends an operation still running at its current wait.
    if (busy()) runner_.Cancel();
    splash_->hideSplash();
    session_.Directory = toPath(folder_);
    session_.StoreSettings(settings_);
    QDialog::done(result);
}

// --- operations --------------------------------------------------------------------------------

bool ZoxConnectWindow::StartOperation(std::function<void()> operation) {
    // Only one operation runs at a time, and a second request returns false. The notifier is
    // paused before Start, and AfterService then watches the port again and schedules the next
    // step.
    if (busy()) return false;
    SetBusy(true);
    if (notifier_) notifier_->setEnabled(false);
    const bool started = runner_.Start(std::move(operation));
    AfterService();
    return started;
}

void ZoxConnectWindow::OperationEnded(std::exception_ptr error) {
    // Whatever the outcome, the controls come back and the identity and listing show the session's
    // state. The splash and progress bar are hidden, and an exception becomes a message box.
    SetBusy(false);
    ShowIdentity();
    SyncListing();
    if (splash_->isVisible()) splash_->hideSplash();
    if (ProgressBar1->isVisible()) {
        ProgressBar1->hide();
        btnStop->hide();
    }
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            ShowExceptionBox(this, QString::fromUtf8(e.what()));
        } catch (...) {
            ShowExceptionBox(this, QStringLiteral("Unknown error"));
        }
    }
}

void ZoxConnectWindow::SetBusy(bool busy) {
    // Select all and Stop stay enabled, because Stop has to reach a running transfer.
    for (QWidget* w : std::initializer_list<QWidget*>{btnConnect, btnRetrieve, cbPort})
        w->setEnabled(!busy);
    mnuSendFileToZOX->setEnabled(!busy);
}

void ZoxConnectWindow::Service() {
    if (runner_.executing()) {
        // The operation is showing a question: the port is watched again once it goes on.
        if (notifier_) notifier_->setEnabled(false);
        return;
    }
    // The operation may close the port (and show a question meanwhile): the port is not watched
    // while it runs, and is watched again, under its new descriptor if any, once it waits.
    if (notifier_) notifier_->setEnabled(false);
    runner_.Service();
    AfterService();
}

void ZoxConnectWindow::AfterService() {
    WatchPort();
    ScheduleService();
}

// The descriptor is -1 while the port is closed. If it is unchanged, the notifier is only
// re-enabled, and never while the runner executes. A new descriptor gets a fresh notifier, and the
// old one is deleted later because this can run inside its own activated slot.
void ZoxConnectWindow::WatchPort() {
    const int fd = port_.isOpen() ? port_.fd() : -1;
    if (fd == watchedFd_) {
        if (notifier_ && !runner_.executing()) notifier_->setEnabled(true);
        return;
    }
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    watchedFd_ = fd;
    if (fd < 0) return;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        const size_t before = bytesSeen_;
        Service();
        // Readable without data: the line hung up. Look again a little later instead of spinning;
        // the engine's time-outs decide what that means.
        if (bytesSeen_ == before && notifier_ && !runner_.executing()) {
            notifier_->setEnabled(false);
            // The QPointer makes the delayed re-enable harmless if the notifier has been replaced
            // or deleted by then.
            QPointer<QSocketNotifier> n(notifier_);
            QTimer::singleShot(200, this, [this, n] {
                if (n && n == notifier_ && !runner_.executing()) n->setEnabled(true);
            });
        }
    });
}

void ZoxConnectWindow::ScheduleService() {
    // NextServiceMs is an absolute time. With no timer pending, an idle window stops the timer,
    // while a busy one polls every kTickMs.
    int64_t next = runner_.NextServiceMs();
    const int64_t now = clock_.nowMs();
    if (next == SerialPumpClient::kNoTimer) {
        if (!busy()) {
            serviceTimer_->stop();
            return;
        }
        next = now + TZOXLink::kTickMs;
    }
    // The delay is clamped to 0..1000 ms. A time 2500 ms ahead waits 1000 ms and is then
    // rescheduled, and a time already past runs at once.
    serviceTimer_->start(static_cast<int>(std::clamp<int64_t>(next - now, 0, 1000)));
}

void ZoxConnectWindow::Connect() { StartOperation([this] { session_.Connect(); }); }

void ZoxConnectWindow::SelectAll() { session_.SelectAll(); }

void ZoxConnectWindow::RetrieveFiles() {
    // The folder is handed to the session first, so the files land in the folder on show.
    session_.Directory = toPath(folder_);
    StartOperation([this] { session_.RetrieveFiles(); });
}

// Stop bypasses StartOperation so that it works while another operation is busy.
void ZoxConnectWindow::Stop() { session_.Stop(); }

void ZoxConnectWindow::WriteSerialNumber() {
    if (busy()) return;
    // The serial number is written directly, not as a runner operation, and only while idle.
    session_.WriteSerialNumber(toCp1252(edSerialNumber->text()));
}

void ZoxConnectWindow::NewFolder() {
    bool ok = false;
    const QString name = QInputDialog::getText(this, Tr("NewFolder", "Nieuwe map"), Tr("NewFolderName", "Naam:"),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok || name.isEmpty()) return;
    session_.Directory = toPath(folder_);
    // The session creates the folder inside Directory, which is set just above to the folder on
    // show.
    session_.MakeNewFolder(toPath(name));
    RefreshFiles();
}

void ZoxConnectWindow::SendFileToZox() {
    if (busy() || !fileSelect_) return;
    // A cancelled or empty selection sends nothing. The path is copied into the operation, which
    // runs after this method returns.
    if (fileSelect_->exec() != QDialog::Accepted || fileSelect_->SelectedPath.isEmpty()) return;
    const std::string path = toPath(fileSelect_->SelectedPath);
    StartOperation([this, path] { session_.SendFileToZox(path); });
}

void ZoxConnectWindow::ToggleTerminal() {
    // The window grows and shrinks by the terminal's 100 pixels, so the other parts keep their
    // size.
    if (ComTerminalPanel->maximumHeight() == 0) {
        ComTerminalPanel->setFixedHeight(100);
        resize(width(), height() + 100);
        ComTerminal->setFocus();
    } else {
        ComTerminalPanel->setFixedHeight(0);
        resize(width(), height() - 100);
    }
}

void ZoxConnectWindow::PortChanged(int index) {
    if (index < 0 || static_cast<size_t>(index) >= ports_.size() || busy()) return;
    if (notifier_) notifier_->setEnabled(false); // the port closes and opens again
    // If the session refuses the port, the list shows the first port, or nothing when there are
    // none.
    if (!session_.ChangePort(ports_[static_cast<size_t>(index)], ports_)) {
        const QSignalBlocker block(cbPort);
        cbPort->setCurrentIndex(ports_.empty() ? -1 : 0);
    }
    AfterService();
}

// --- what the window shows -----------------------------------------------------------------------

void ZoxConnectWindow::SyncListing() {
    syncing_ = true;
    lblFileHeader->setText(fromCp1252(session_.ListingHeader()));
    const auto& items = session_.Items;
    // Rows are reused to keep the scroll position. A list longer than the items is cleared and
    // rebuilt: 5 rows and 3 items give 3 new rows, while 3 rows and 5 items update 3 and add 2.
    if (static_cast<size_t>(CheckListBox->count()) > items.size()) CheckListBox->clear();
    for (size_t i = 0; i < items.size(); ++i) {
        const QString text = fromCp1252(items[i].text);
        QListWidgetItem* row = nullptr;
        if (i < static_cast<size_t>(CheckListBox->count())) {
            row = CheckListBox->item(static_cast<int>(i));
            if (row->text() != text) row->setText(text);
        } else {
            row = new QListWidgetItem(text, CheckListBox);
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        }
        row->setCheckState(items[i].checked ? Qt::Checked : Qt::Unchecked);
    }
    syncing_ = false;
}

void ZoxConnectWindow::ShowIdentity() {
    TZOXLink& link = session_.link();
    // The link's identity fields are Windows-1252 text.
    edSerialNumber->setText(fromCp1252(link.SerialNumber));
    edFirmwareCPU->setText(fromCp1252(link.FirmwareCPU));
    edFirmwareDSP->setText(fromCp1252(link.FirmwareDSP));
    edMemorySize->setText(fromCp1252(link.MemorySize));
    edMemoryFree->setText(fromCp1252(link.MemoryFree));
}

void ZoxConnectWindow::setFolder(const QString& path) {
    folder_ = QDir(path).absolutePath();
    RefreshFiles();
}

void ZoxConnectWindow::RefreshFiles() {
    QDir dir(folder_);
    lblDirectory->setPath(QDir::toNativeSeparators(folder_));
    DirectoryListBox->clear();
    // ".." is offered everywhere except at a root. Folders and files are sorted by name without
    // regard to case.
    if (!dir.isRoot()) DirectoryListBox->addItem(QStringLiteral(".."));
    DirectoryListBox->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    ZOXFileListBox->clear();
    ZOXFileListBox->addItems(
        dir.entryList(ZoxFilePatterns(), QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void ZoxConnectWindow::FillDrives() {
    // The roots a user keeps files on: the file system root, the home folder and mounted media.
    DriveComboBox1->clear();
    DriveComboBox1->addItem(QStringLiteral("/"), QStringLiteral("/"));
    DriveComboBox1->addItem(QDir::homePath(), QDir::homePath());
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        // Besides "/" and the home folder, only valid, ready volumes mounted under /media/, /mnt/
        // or /run/media/ are listed.
        if (!v.isValid() || !v.isReady() || root == QLatin1String("/")) continue;
        if (!(root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/mnt/")) ||
              root.startsWith(QLatin1String("/run/media/"))))
            continue;
        DriveComboBox1->addItem(root, root);
    }
}

// --- the menu item and the screenshot window ----------------------------------------------------------

namespace {

// Made on first use, owned by the main window, and kept for later showings.
ZoxConnectWindow* ConnectWindowOf(MainWindow& main) {
    // The window is found among the main window's direct children by its object name. Qt::Window
    // keeps it a separate window although the main window owns it.
    if (auto* w = main.findChild<ZoxConnectWindow*>(QStringLiteral("FormZOXConnect"), Qt::FindDirectChildrenOnly))
        return w;
    auto* w = new ZoxConnectWindow(main.workspace().ProgramSettings, main.workspace().ui, main.fileSelect(), &main);
    w->setWindowFlag(Qt::Window);
    return w;
}

const MenuCommandRegistrar connectCommand{"mnuZOX_Connect", [](MainWindow& main) {
    ZoxConnectWindow* w = ConnectWindowOf(main);
    // Centred on the main window.
    w->move(main.geometry().center() - QPoint(w->width() / 2, w->height() / 2));
    w->exec();
    if (!w->fileToOpen.isEmpty()) {
        const QString file = w->fileToOpen;
        // fileToOpen is cleared before opening, so a later exec does not open the same file again.
        w->fileToOpen.clear();
        main.OpenMeasurementFile(file);
    }
}};

const ScreenshotWindowRegistrar connectWindow{"connect", [](MainWindow& main) -> QWidget* {
    ZoxConnectWindow* w = ConnectWindowOf(main);
    // show() rather than exec(), so that the caller can grab the window while it is on screen.
    w->show();
    return w;
}};

} // namespace

} // namespace fm::app
