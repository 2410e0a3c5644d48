// The main window's construction: menus, pages, the totals tabs, the vertical panel and the dialogs
// that live as long as the window.
#include "app/MainWindow.h"
#include "app/Printing.h"
#include "app/WindowRegistry.h"
#include "app/Translation.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/AppText.h"
#include "app/ChartViews.h"
#include "app/charts/ChartsController.h"
#include "app/DataGrid.h"
#include "app/DialogParts.h"
#include "app/ExportConfirmDialog.h"
#include "app/FileSelectDialog.h"
#include "app/Pictures.h"
#include "app/QtUserInterface.h"
#include "app/TextOutputSettingsDialog.h"
#include "app/TextViewWindow.h"
#include "app/TorvelImportDialog.h"
#include "app/ZoxToTextWindow.h"
#include "core/settings/CommandLine.h"
#include "core/workspace/OutputGuard.h"

namespace fm::app {

namespace {

// Read-only rich-text view for a report page. With NoWrap, a line wider than the view scrolls
// sideways instead of breaking, so each report line stays on one visual line.
QTextEdit* RichBox(const char* name, QWidget* parent) {
    auto* r = new QTextEdit(parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setReadOnly(true);
    r->setLineWrapMode(QTextEdit::NoWrap);
    return r;
}

// Tabs with half the usual horizontal padding.
class CompactTabStyle : public QProxyStyle {
public:
    // Only PM_TabBarTabHSpace is changed, using integer division that rounds down: a base of 13
    // gives 6. Every other metric passes through unchanged from the base style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? base / 2 : base;
    }
};

// A read-only field wide enough for a text of this shape in its font (the frame and the field's
// own margins added the way the style adds them).
void FitFieldTo(QLineEdit* e, const QString& sample) {
    // The option is filled from the field itself (state, palette, font metrics), so the style
    // measures the frame as it would draw it. lineWidth takes the style's default frame width.
    QStyleOptionFrame option;
    option.initFrom(e);
    option.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e);
    const QMargins m = e->textMargins();
    // Content size is the sample's advance plus 4 px, plus the field's left and right text
    // margins, plus 1, by one line height. sizeFromContents then adds the frame. For example, a
    // 200 px sample with zero margins asks for 205 px of content.
    const QSize text(e->fontMetrics().horizontalAdvance(sample) + 4 + m.left() + m.right() + 1, e->fontMetrics().height());
    // Only the minimum width is raised, over AddField's 40 px floor. The field can still grow with
    // its layout column but never shrinks below the sample.
    e->setMinimumWidth(e->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, e).width());
}

// A strip whose pages' titles all stay in view: it is as wide as its tabs in the language on
// show (no scroll arrows that hide a page).
void KeepTabsInView(QTabWidget* tabs) { tabs->setUsesScrollButtons(false); }

// Every tab page in this file is made through this helper, so each page carries its design name as
// object name.
QWidget* NamedPage(const char* name) { return Named<QWidget>(name); }

// The "Save" and "Print" buttons of a page in a row at the top left of `box`; the column below
// them is returned for the page's content.
QVBoxLayout* SavePrintColumn(QWidget* box, const char* saveName, QPushButton*& save, const char* printName,
                             QPushButton*& print) {
    // The buttons go back through the reference parameters, so the caller's member pointers are
    // set before this returns. BuildPages connects them only after all pages exist.
    save = NamedButton(saveName, QStringLiteral("Save"), box);
    print = NamedButton(printName, QStringLiteral("Print"), box);
    auto* row = new QHBoxLayout;
    row->addWidget(save);
    row->addWidget(print);
    row->addStretch(1);
    // Constructing the layout with `box` installs it as box's layout, so a box can pass through
    // this helper only once. The caller appends its content below the button row.
    auto* l = new QVBoxLayout(box);
    l->addLayout(row);
    return l;
}

} // namespace

// Registers the field in fields_ under its design name. A second field with the same name replaces
// the map entry, so Field() returns the last one made while the earlier widget stays in its
// layout.
QLineEdit* MainWindow::AddField(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setMinimumWidth(40);
    fields_[name] = e;
    return e;
}

// The caption comes from the workspace when CaptionNamed knows this name and the workspace text is
// non-empty (converted with fromCp1252). Otherwise the built-in `text` is shown. As with AddField,
// a repeated name replaces the map entry.
QLabel* MainWindow::AddLabel(const char* name, const char* text, QWidget* parent) {
    const auto captioned = CaptionNamed(name);
    const std::string caption = captioned ? ws_.captions.get(*captioned) : std::string();
    auto* l = new QLabel(caption.empty() ? QString::fromLatin1(text) : fromCp1252(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    KeepUntranslated(l); // captions with unit texts: the workspace translates them (ApplyCaptions)
    labels_[name] = l;
    return l;
}

// An unknown name gives nullptr. Names created by AddField during BuildPages are always found once
// the constructor has run BuildPages.
QLineEdit* MainWindow::Field(const char* name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : it->second;
}

QLabel* MainWindow::Label(const char* name) const {
    auto it = labels_.find(name);
    return it == labels_.end() ? nullptr : it->second;
}

// Order matters. Menus and pages, with every field and label, are built before the dialogs and
// before the fixed-cell-size marking, which reads a field BuildPages created.
MainWindow::MainWindow(Workspace& workspace, QtUserInterface& ui, QWidget* parent)
    : QMainWindow(parent), ws_(workspace), ui_(ui) {
    setObjectName(QStringLiteral("VevadiForm"));
    KeepUntranslated(this); // the title names the measurement on show
    setWindowIcon(AppIcon());
    // ui_ becomes a Qt child of the window while it lives. The destructor detaches it again.
    ui_.setParent(this);
    BuildMenus();
    BuildPages();

    // The dialogs are made once, after the window whose settings they read.
    fileSelect_ = new FileSelectDialog(ws_.ProgramSettings, this);
    // Choosing another instrument in the file dialog applies to this window at once through
    // ApplyInstrumentChoice.
    fileSelect_->onInstrumentChange = [this](Instrument i) { ApplyInstrumentChoice(i); };
    textOutputSettings_ = new TextOutputSettingsDialog(ws_.ProgramSettings, this);
    zoxToText_ = new ZoxToTextWindow(ui_, this);
    exportConfirm_ = new ExportConfirmDialog(exportOptions, ws_.ProgramSettings, ui_, this);
    textView_ = new TextViewWindow(this);
    torvelImport_ = new TorvelImportDialog(ui_, this);
    // The listing reads the workspace's discharge, result and time series when the window calls
    // it, not when the lambda is made. It therefore follows whichever measurement is loaded at
    // that moment.
    zoxToText_->buildListing = [this](const ZoxDataTextOptions& o) {
        return BuildZoxDataText(ws_.discharge, ws_.result, ws_.pointData.timeSeries, o, ws_.translate,
                                ws_.LanguageIndex());
    };
    // The list of output paths goes with the workspace to OutputReplacesMeasurement, and its
    // answer is what the ZOX text window receives as the refusal result.
    zoxToText_->refuseOutput = [this](const std::vector<std::string>& outputs) {
        return OutputReplacesMeasurement(ws_, outputs);
    };
    // The path argument is ignored; the reload takes no path from the caller. Refresh then mirrors
    // its result, all inside RunGuarded like every other action here.
    zoxToText_->reloadZox = [this](const QString&) {
        RunGuarded(this, [this] { Refresh(ws_.Reload()); });
    };

    if (ws_.fixedCellSizeFromCommandLine) {
        // "-CSxxx": the cell size of every vertical is fixed; the field says so.
        QLineEdit* cell = Field("edCellSize");
        // edCellSize exists because BuildPages, through BuildVerticalPanel, ran above. Field would
        // give nullptr before that.
        QPalette p = cell->palette();
        p.setColor(QPalette::Base, Qt::yellow);
        cell->setPalette(p);
        // The cast picks QString::number's double overload whatever type the setting is stored as.
        cell->setText(QString::number(static_cast<double>(ws_.discharge.settings.fixedCellSize)));
        cell->setToolTip(QString::fromLatin1(kFixedCellSizeHint));
    }
    ApplyCaptions();
    ResetPageLayout();
    resize(900, 700);
    // Without this the window receives no dragEnterEvent or dropEvent calls at all.
    setAcceptDrops(true);
}

// Gives empty for no mime data, no URLs, more than one URL, or a non-local URL. Otherwise the file
// name must match an instrument and the path must be a regular file. A dropped folder named like a
// measurement gives empty because isFile is false.
QString MainWindow::DroppedMeasurement(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
    const QFileInfo file(urls.first().toLocalFile());
    // The name alone decides whether it is a measurement; the file's contents are not read here.
    const bool measurement = InstrumentOfFile(file.fileName().toStdString()).has_value();
    return measurement && file.isFile() ? file.absoluteFilePath() : QString();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Accepting only measurement drags means Qt sends no drop for any other drag, and the cursor
    // shows the refusal.
    if (!DroppedMeasurement(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    // The check runs again on the drop's own mime data, because the enter-time result is not
    // stored.
    const QString path = DroppedMeasurement(event->mimeData());
    if (path.isEmpty()) return;
    // The path is copied into the queued call below, since the event and its mime data no longer
    // exist when that call runs.
    event->acceptProposedAction();
    // The opening flow may show modal windows (the Torvel window, messages): it runs once the
    // drop is over.
    QTimer::singleShot(0, this, [this, path] { RunGuarded(this, [this, path] { OpenMeasurementFile(path); }); });
}

// Detaches ui_ first, so the QObject child deletion that follows this body does not delete an
// object the window holds only by reference.
MainWindow::~MainWindow() { ui_.setParent(nullptr); }

// A null menu puts the action in the menu bar itself, as for mnuEdit. The command's run is copied
// into the trigger lambda and wrapped in RunGuarded, receiving the window.
QAction* MainWindow::AddCommand(QMenu* menu, const char* name, const char* caption) {
    QAction* action = menu ? menu->addAction(QString::fromLatin1(caption)) : menuBar()->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    if (const MenuCommand* command = findMenuCommand(name)) {
        auto run = command->run;
        connect(action, &QAction::triggered, this, [this, run] { RunGuarded(this, [this, run] { run(*this); }); });
    } else {
        action->setVisible(false);
    }
    return action;
}

void MainWindow::ShowCommand(QAction* action, bool wanted) {
    // Visibility needs both the caller's wish and a registered command, looked up by the object
    // name AddCommand set. An unregistered item therefore stays hidden even when wanted.
    action->setVisible(wanted && findMenuCommand(action->objectName().toStdString()) != nullptr);
}

void MainWindow::HideEmptyMenus() {
    // Only these four menus are checked. File always holds Open, and the Export items made below
    // bypass the registry, so neither can be empty. Separators don't count, so Tools with both
    // commands missing is hidden despite its separator.
    for (QMenu* menu : {mnuSettings, mnuTools, mnuZOX, mnuHelp}) {
        bool any = false;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isVisible()) any = true;
        menu->menuAction()->setVisible(any);
    }
}

void MainWindow::BuildMenus() {
    auto addMenu = [this](const char* name, const char* caption) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(caption));
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    mnuFile = addMenu("mnuFile", "&File");
    mnuOpen = mnuFile->addAction(QStringLiteral("&Open"));
    mnuOpen->setObjectName(QStringLiteral("mnuOpen"));
    mnuOpen->setShortcut(QKeySequence::Open);
    // Open bypasses AddCommand: it is always shown, needs no registered command, and uses the
    // platform's standard Open shortcut.
    connect(mnuOpen, &QAction::triggered, this, [this] { RunGuarded(this, [this] { OpenMeasurement(); }); });
    mnuPrint = AddCommand(mnuFile, "mnuPrint", "&Print");
    mnuPrinterSetup = AddCommand(mnuFile, "mnuPrinterSetup", "Printer &Setup");

    mnuEdit = AddCommand(nullptr, "mnuEdit", "&Edit");

    mnuSettings = addMenu("mnuSettings", "&Settings");
    mnuSettings_Calculations = AddCommand(mnuSettings, "mnuSettings_Calculations", "&Calculations");
    mnuSettings_Language = AddCommand(mnuSettings, "mnuSettings_Language", "&Language");

    mnuTools = addMenu("mnuTools", "&Tools");
    mnuTools_PowerlawAnalyses = AddCommand(mnuTools, "mnuTools_PowerlawAnalyses", "&Powerlaw Analyses");
    mnuTools->addSeparator();
    mnuTools_ZOXFirmwareUpgrade = AddCommand(mnuTools, "mnuTools_ZOXFirmwareUpgrade", "ZOX Firmware &Upgrade");

    mnuZOX = addMenu("mnuZOX", "&ZOX");
    mnuZOX_Connect = AddCommand(mnuZOX, "mnuZOX_Connect", "&Connect");

    mnuExport = menuBar()->addMenu(QStringLiteral("E&xport"));
    mnuExport->setObjectName(QStringLiteral("mnuExport"));
    // Export items call a MainWindow member through a pointer-to-member inside RunGuarded. They
    // bypass the registry and so are always visible.
    auto add = [this](QAction*& slot, const char* name, const char* caption, void (MainWindow::*handler)()) {
        slot = mnuExport->addAction(QString::fromLatin1(caption));
        slot->setObjectName(QString::fromLatin1(name));
        connect(slot, &QAction::triggered, this, [this, handler] { RunGuarded(this, [this, handler] { (this->*handler)(); }); });
    };
    add(mnuExport_ExportToTextfile, "mnuExport_ExportToTextfile", "Export to &Textfile", &MainWindow::ExportToTextfile);
    add(mnuExport_ExportToXML, "mnuExport_ExportToXML", "Export to &XML", &MainWindow::ExportToXml);
    add(mnuExport_ExportDepthfile, "mnuExport_ExportDepthfile", "Export &Depthfile", &MainWindow::ExportDepthfile);
    add(mnuExport_ExportToBareme, "mnuExport_ExportToBareme", "Export  to &Bareme", &MainWindow::ExportToBareme);
    add(mnuExport_ExportToJAU, "mnuExport_ExportToJAU", "Export to &JAU", &MainWindow::ExportToJau);
    mnuExport_ReportAsPdf = AddCommand(mnuExport, "mnuExport_ReportAsPdf", "Report as &PDF");
    // AddCommand built the caption from Latin-1 text. setText replaces it so the caption can end
    // in the ellipsis character, which Latin-1 cannot carry.
    mnuExport_ReportAsPdf->setText(QStringLiteral("Report as &PDF\u2026"));
    mnuExport->addSeparator();
    // Page items save a ReportPage captured by value. Time Series saves RawPointData, not
    // PointData. Graphics, between them, uses `add` because it calls a member rather than saving a
    // page.
    auto addPage = [this](QAction*& slot, const char* name, const char* caption, ReportPage page) {
        slot = mnuExport->addAction(QString::fromLatin1(caption));
        slot->setObjectName(QString::fromLatin1(name));
        connect(slot, &QAction::triggered, this, [this, page] { RunGuarded(this, [this, page] { SaveReportPage(page); }); });
    };
    addPage(mnuExport_DischargeSummary, "mnuExport_DischargeSummary", "Discharge &Summary", ReportPage::Summary);
    add(mnuExport_Graphics, "mnuExport_Graphics", "&Graphics", &MainWindow::ExportGraphics);
    addPage(mnuExport_QualityCheck, "mnuExport_QualityCheck", "&Quality Check", ReportPage::QualityCheck);
    addPage(mnuExport_VerticalsData, "mnuExport_VerticalsData", "&Verticals Data", ReportPage::Verticals);
    addPage(mnuExport_TimeSeries, "mnuExport_TimeSeries", "&Time Series", ReportPage::RawPointData);
    addPage(mnuExport_Notes, "mnuExport_Notes", "&Notes", ReportPage::Notes);

    mnuHelp = addMenu("mnuHelp", "&Help");
    mnuHelp_FlowmereHelp = AddCommand(mnuHelp, "mnuHelp_FlowmereHelp", "&Flowmere help");
    mnuHelp_About = AddCommand(mnuHelp, "mnuHelp_About", "&About");
    // Runs after every item exists, so a menu whose commands are all unregistered disappears from
    // the bar.
    HideEmptyMenus();
}

void MainWindow::BuildPages() {
    // No parent yet. The tab widget becomes a child through the splitter that setCentralWidget
    // hands to the window at the end.
    pcMain = new QTabWidget;
    pcMain->setObjectName(QStringLiteral("pcMain"));
    // Up to six pages share the strip: a slightly smaller font and less padding keep them all in view.
    {
        // Parented to pcMain so it is deleted with it; setStyle does not take ownership of the
        // style.
        auto* compact = new CompactTabStyle;
        compact->setParent(pcMain);
        pcMain->tabBar()->setStyle(compact);
        QFont f = pcMain->tabBar()->font();
        // Relative shrink of the tab bar font: 9 pt becomes 8.28 pt.
        f.setPointSizeF(f.pointSizeF() * 0.92);
        pcMain->tabBar()->setFont(f);
    }

    KeepTabsInView(pcMain);

    // First tab added, so it is the page shown at start. The same widget is handed to ChartViews
    // and the charts controller below.
    tsGraphics = NamedPage("tsGraphics");
    pcMain->addTab(tsGraphics, QStringLiteral("Graphics"));

    tsSummary = NamedPage("tsSummary");
    reMemo1 = FixedPitchMemo("reMemo1", tsSummary);
    reMemo2 = FixedPitchMemo("reMemo2", tsSummary);
    // The summary lines are up to 85 characters wide: a smaller pitch keeps them on the page.
    for (QPlainTextEdit* m : {reMemo1, reMemo2}) {
        QFont small = m->font();
        // A fixed 7.5 pt whatever the system size, unlike the tab bar's relative shrink.
        small.setPointSizeF(7.5);
        m->setFont(small);
    }
    {
        auto* l = new QVBoxLayout(tsSummary);
        // Stretch 3:2 between the memos: 500 px of spare height gives 300 px and 200 px.
        l->addWidget(reMemo1, 3);
        l->addWidget(reMemo2, 2);
    }
    pcMain->addTab(tsSummary, QStringLiteral("Summary"));

    tsNotes = NamedPage("tsNotes");
    reNotes = RichBox("reNotes", tsNotes);
    SavePrintColumn(tsNotes, "btnNotesSave", btnNotesSave, "btnNotesPrint", btnNotesPrint)->addWidget(reNotes);
    pcMain->addTab(tsNotes, QStringLiteral("Notes"));

    tsTimeSeries = NamedPage("tsTimeSeries");
    {
        // The splitter lets the user trade height between the averaged and raw grids. Unlike the
        // averaged box, the raw box is kept in a member.
        auto* split = new QSplitter(Qt::Vertical, tsTimeSeries);
        auto* points = new QGroupBox(QStringLiteral("Averaged Points"));
        points->setObjectName(QStringLiteral("gbPointData"));
        // The group boxes are created without a parent; addWidget on the splitter reparents them.
        sGridPoints = new DataGrid(QStringLiteral("sGridPoints"), points);
        SavePrintColumn(points, "btnPointDataSave", btnPointDataSave, "btnPointDataPrint", btnPointDataPrint)
            ->addWidget(sGridPoints);
        gbRawPointData = new QGroupBox(QStringLiteral("Raw Point Data"));
        gbRawPointData->setObjectName(QStringLiteral("gbRawPointData"));
        sGridRawPointData = new DataGrid(QStringLiteral("sGridRawPointData"), gbRawPointData);
        SavePrintColumn(gbRawPointData, "btnRawPointDataSave", btnRawPointDataSave, "btnRawPointDataPrint",
                        btnRawPointDataPrint)
            ->addWidget(sGridRawPointData);
        split->addWidget(points);
        split->addWidget(gbRawPointData);
        (new QVBoxLayout(tsTimeSeries))->addWidget(split);
    }
    pcMain->addTab(tsTimeSeries, QStringLiteral("Time Series"));

    tsFieldQualityCheck = NamedPage("tsFieldQualityCheck");
    reQAReport = RichBox("reQAReport", tsFieldQualityCheck);
    SavePrintColumn(tsFieldQualityCheck, "btnQAQCSave", btnQAQCSave, "btnQAQCPrint", btnQAQCPrint)
        ->addWidget(reQAReport);
    pcMain->addTab(tsFieldQualityCheck, QStringLiteral("Field Quality Check"));

    tsDischargeSummary = NamedPage("tsDischargeSummary");
    reSummary = RichBox("reSummary", tsDischargeSummary);
    {
        QVBoxLayout* l = SavePrintColumn(tsDischargeSummary, "btnSummarySave", btnSummarySave, "btnSummaryPrint",
                                         btnSummaryPrint);
        // BuildReportStore returns a QGroupBox typed as QWidget, so the cast is exact. Being
        // hidden, the store takes no space in the layout despite sitting at index 0.
        gbZOXDetails = static_cast<QGroupBox*>(BuildReportStore(tsDischargeSummary));
        l->insertWidget(0, gbZOXDetails); // the report's details above the buttons
        l->addWidget(reSummary);
    }
    pcMain->addTab(tsDischargeSummary, QStringLiteral("Discharge Summary"));

    tsVerticalsData = NamedPage("tsVerticalsData");
    sGridVerticals = new DataGrid(QStringLiteral("sGridVerticals"), tsVerticalsData);
    sGridVerticals->setMarkStarredCells(true);
    reVerticalsData = RichBox("reVerticalsData", tsVerticalsData);
    reVerticalsData->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    {
        QVBoxLayout* l = SavePrintColumn(tsVerticalsData, "btnVerticalsSave", btnVerticalsSave, "btnVerticalsPrint",
                                         btnVerticalsPrint);
        // Grid and text view share spare height equally.
        l->addWidget(sGridVerticals, 1);
        l->addWidget(reVerticalsData, 1);
    }
    pcMain->addTab(tsVerticalsData, QStringLiteral("Verticals Data"));

    // Each Save button gets its page by value; this pairing is the only link between a button and
    // what it saves. Time Series has two pairs: PointData and RawPointData.
    auto savePage = [this](QPushButton* b, ReportPage page) {
        connect(b, &QPushButton::clicked, this, [this, page] { RunGuarded(this, [this, page] { SaveReportPage(page); }); });
    };
    savePage(btnPointDataSave, ReportPage::PointData);
    savePage(btnRawPointDataSave, ReportPage::RawPointData);
    savePage(btnSummarySave, ReportPage::Summary);
    savePage(btnVerticalsSave, ReportPage::Verticals);
    savePage(btnQAQCSave, ReportPage::QualityCheck);
    savePage(btnNotesSave, ReportPage::Notes);
    // Print buttons mirror the Save pairing one for one and pass the window itself to
    // PrintReportPage.
    auto printPage = [this](QPushButton* b, ReportPage page) {
        connect(b, &QPushButton::clicked, this, [this, page] { RunGuarded(this, [this, page] { PrintReportPage(*this, page); }); });
    };
    printPage(btnPointDataPrint, ReportPage::PointData);
    printPage(btnRawPointDataPrint, ReportPage::RawPointData);
    printPage(btnSummaryPrint, ReportPage::Summary);
    printPage(btnVerticalsPrint, ReportPage::Verticals);
    printPage(btnQAQCPrint, ReportPage::QualityCheck);
    printPage(btnNotesPrint, ReportPage::Notes);
    // Only the new row is used; the column and previous cell are ignored. When the grid loses its
    // current cell, Qt reports row -1, which reaches SelectAveragedPoint unchanged.
    connect(sGridPoints, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { RunGuarded(this, [this, row] { SelectAveragedPoint(row); }); });

    // Right-hand side: totals, the vertical panel and the vertical charts.
    auto* right = new QWidget;
    right->setObjectName(QStringLiteral("pnlRight"));
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    // Stretch 0 keeps the totals tabs and vertical panel at their size hints. The chart tabs, with
    // stretch 1, take all spare height.
    rl->addWidget(BuildTotalsPanel(), 0);
    rl->addWidget(BuildVerticalPanel(), 0);
    PageControl = new QTabWidget(right);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    KeepTabsInView(PageControl);
    rl->addWidget(PageControl, 1);

    charts_ = new ChartViews(tsGraphics, PageControl);
    // charts_ must exist first. The controller gets it as a const ChartSet view together with both
    // chart hosts.
    chartsController_ = new charts::ChartsController(
        ws_,
        charts::ChartWidgets{static_cast<const ChartSet&>(*charts_), tsGraphics, PageControl},
        this);
    // A chosen warning switches to the Verticals Data page and selects the row through
    // SelectGridRow. It passes column 1 and the vertical's number as text.
    chartsController_->onWarningChosen = [this](int vertical) {
        pcMain->setCurrentWidget(tsVerticalsData);
        SelectGridRow(*sGridVerticals, 1, QString::number(vertical));
    };
    tsList = NamedPage("tsList");
    reMemoData = FixedPitchMemo("reMemoData", tsList);
    (new QVBoxLayout(tsList))->addWidget(reMemoData);
    PageControl->addTab(tsList, QStringLiteral("List"));

    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("splitMain"));
    split->addWidget(pcMain);
    split->addWidget(right);
    // Stretch 3:2 shares growth on resize. setSizes gives the starting split of 550 px and 350 px.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setSizes({550, 350});
    setCentralWidget(split);
}

QWidget* MainWindow::BuildTotalsPanel() {
    pcTotals = new QTabWidget;
    pcTotals->setObjectName(QStringLiteral("pcTotals"));
    KeepTabsInView(pcTotals);

    tsOverview = NamedPage("tsOverview");
    {
        auto* g = new QGridLayout(tsOverview);
        g->setVerticalSpacing(2);
        int r = 0;
        // r is captured by reference, so each call fills the next grid row. The field spans
        // columns 1 to 3, lining up with the Discharge row's two fields.
        auto row = [&](const char* lb, const char* text, const char* ed) {
            g->addWidget(AddLabel(lb, text, tsOverview), r, 0);
            g->addWidget(AddField(ed, tsOverview), r, 1, 1, 3);
            ++r;
        };
        row("lbSiteName", "Site:", "edSiteName");
        row("lbDateTime", "Date/Time", "edDateTime");
        // The sample only sets a width: a start date and time, '>', then an end time. Its digits
        // stand for any values.
        FitFieldTo(Field("edDateTime"), QStringLiteral("00-00-0000 00:00:00 > 00:00:00"));
        // Value and '+/-' spread sit side by side in columns 1 and 3 of one row.
        g->addWidget(AddLabel("lbTotalDischarge", "Discharge", tsOverview), r, 0);
        g->addWidget(AddField("edTotalDischarge", tsOverview), r, 1);
        g->addWidget(AddLabel("lbStDDischarge", "+/-", tsOverview), r, 2);
        g->addWidget(AddField("edStDDischarge", tsOverview), r, 3);
        ++r;
        row("lbWidth", "Width", "edWidth");
        row("lbTotalArea", "Area", "edTotalArea");
        row("lbMeanDepth", "Mean depth", "edMeanDepth");
        row("lbMeanVelocity", "Mean Velocity", "edMeanVelocity");
        // Columns 1 and 3 share spare width equally; label columns keep their natural width.
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        // An empty stretching row after the last one collects spare height, so rows stay packed at
        // the top.
        g->setRowStretch(r, 1);
    }
    pcTotals->addTab(tsOverview, QStringLiteral("Overview"));

    tsMore = NamedPage("tsMore");
    {
        auto* g = new QGridLayout(tsMore);
        g->setVerticalSpacing(2);
        int r = 0;
        auto row = [&](const char* lb, const char* text, const char* ed) {
            g->addWidget(AddLabel(lb, text, tsMore), r, 0);
            g->addWidget(AddField(ed, tsMore), r, 1);
            ++r;
        };
        row("lbGaugeStart", "Gauge Start:", "edGaugeStart");
        row("lbGaugeEnd", "End:", "edGaugeEnd");
        row("lbMinVelocity", "Velocity Min.", "edMinVelocity");
        row("lbMaxVelocity", "V Max.", "edMaxVelocity");
        row("lbHydrRadius", "Hydr. Radius", "edHydrRadius");
        row("lbWettedPerimeter", "Wetted Perimeter", "edWettedPerimeter");
        g->setColumnStretch(1, 1);
        g->setRowStretch(r, 1);
    }
    pcTotals->addTab(tsMore, QStringLiteral("More.."));

    tsSettings = NamedPage("tsSettings");
    {
        auto* g = new QGridLayout(tsSettings);
        g->setVerticalSpacing(2);
        int r = 0;
        // Unlike `row`, pair takes parent and grid explicitly, so it serves both tsSettings and
        // the nested pnlPointSettings grid. The caller advances r only after the right-hand pair
        // of a row.
        auto pair = [&](QWidget* parent, QGridLayout* grid, int row, int col, const char* lb, const char* text,
                        const char* ed) {
            grid->addWidget(AddLabel(lb, text, parent), row, col);
            grid->addWidget(AddField(ed, parent), row, col + 1);
        };
        // The operator's name is the one long text: its field spans the row.
        g->addWidget(AddLabel("lbOperator", "Operator:", tsSettings), r, 0);
        // r++ moves on after the operator row, so the next two pairs share row 1.
        g->addWidget(AddField("edOperator", tsSettings), r++, 1, 1, 3);
        pair(tsSettings, g, r, 0, "lbAveraging", "Averaging time:", "edAveraging");
        pair(tsSettings, g, r++, 2, "lbVersion", "Software version:", "edVersion");
        pair(tsSettings, g, r, 0, "lbBlanking", "Blanking:", "edBlanking");
        pair(tsSettings, g, r++, 2, "lbLineHeading", "Line heading:", "edLineHeading");
        pair(tsSettings, g, r++, 0, "lbImmersion", "Immersion depth:", "edImmersion");
        // Held in their own widget, the point-method rows can be shown or hidden together with one
        // call.
        pnlPointSettings = new QWidget(tsSettings);
        pnlPointSettings->setObjectName(QStringLiteral("pnlPointSettings"));
        auto* p = new QGridLayout(pnlPointSettings);
        p->setContentsMargins(0, 0, 0, 0);
        p->setVerticalSpacing(2);
        pair(pnlPointSettings, p, 0, 0, "lbSectionMethod", "Discharge measurement method:", "edSectionMethod");
        pair(pnlPointSettings, p, 1, 0, "lbMeasureMethod", "Measurement method:", "edMeasureMethod");
        pair(pnlPointSettings, p, 2, 0, "lbSurfaceFactor", "Surface Factor:", "edSurfaceFactor");
        pair(pnlPointSettings, p, 3, 0, "lbIceFactor", "Ice Factor:", "edIceFactor");
        pair(pnlPointSettings, p, 4, 0, "lbUnits", "Units", "edUnits");
        p->setColumnStretch(1, 1);
        // Spans all four columns of tsSettings; inside it only column 1 stretches.
        g->addWidget(pnlPointSettings, r++, 0, 1, 4);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
        g->setRowStretch(r, 1);
    }
    pcTotals->addTab(tsSettings, QStringLiteral("Settings"));

    tsTotalsNotes = NamedPage("tsTotalsNotes");
    memoNotes = new QPlainTextEdit(tsTotalsNotes);
    memoNotes->setObjectName(QStringLiteral("memoNotes"));
    memoNotes->setReadOnly(true);
    (new QVBoxLayout(tsTotalsNotes))->addWidget(memoNotes);
    pcTotals->addTab(tsTotalsNotes, QStringLiteral("Notes"));
    // Returned without a parent; BuildPages adds it to the right-hand layout, which reparents it.
    return pcTotals;
}

QWidget* MainWindow::BuildVerticalPanel() {
    pnlVerticalData = new QGroupBox;
    pnlVerticalData->setObjectName(QStringLiteral("pnlVerticalData"));
    auto* g = new QGridLayout(pnlVerticalData);
    g->setVerticalSpacing(2);
    g->setContentsMargins(6, 4, 6, 4);
    g->addWidget(AddLabel("lbProfileNr", "Vertical:", pnlVerticalData), 0, 0);
    // A range of 1 to 1 admits only vertical 1 until it is widened. Without wrapping, stepping
    // past either end stops there.
    udProfileNr = new QSpinBox(pnlVerticalData);
    udProfileNr->setObjectName(QStringLiteral("udProfileNr"));
    udProfileNr->setRange(1, 1);
    udProfileNr->setWrapping(false);
    udProfileNr->setMinimumWidth(64);
    // The spin box's own line edit, found as a child. It is named only when found, so meProfileNr
    // may stay null.
    meProfileNr = udProfileNr->findChild<QLineEdit*>();
    if (meProfileNr) meProfileNr->setObjectName(QStringLiteral("meProfileNr"));
    // Spans columns 1 and 2 but aligns left, so the selector keeps its own width.
    g->addWidget(udProfileNr, 0, 1, 1, 2, Qt::AlignLeft);
    lbCalculationMethod = new QLabel(pnlVerticalData);
    lbCalculationMethod->setObjectName(QStringLiteral("lbCalculationMethod"));
    // Made directly, not through AddLabel, so it is not in labels_ and gets no workspace caption.
    KeepUntranslated(lbCalculationMethod);
    g->addWidget(lbCalculationMethod, 1, 0, 1, 4);
    g->addWidget(AddLabel("lbPosition", "Position", pnlVerticalData), 2, 0);
    g->addWidget(AddField("edPosition", pnlVerticalData), 2, 1);
    g->addWidget(AddLabel("lbDepth", "Depth", pnlVerticalData), 2, 2);
    g->addWidget(AddField("edDepth", pnlVerticalData), 2, 3);
    g->addWidget(AddLabel("lbMeanV", "Mean Vel.", pnlVerticalData), 3, 0);
    g->addWidget(AddField("edMeanV", pnlVerticalData), 3, 1);
    g->addWidget(AddLabel("lbDischarge", "Discharge", pnlVerticalData), 3, 2);
    g->addWidget(AddField("edDischarge", pnlVerticalData), 3, 3);
    // Kept in a member as well as in labels_.
    lbProfiles_BCFactor = AddLabel("lbProfiles_BCFactor", "Average of:", pnlVerticalData);
    g->addWidget(lbProfiles_BCFactor, 4, 0);
    g->addWidget(AddField("edProfiles_BCoefficient", pnlVerticalData), 4, 1);

    // The Tarvo extras in their own widget, nested like pnlPointSettings and spanning all four
    // columns.
    pnlAdditional = new QWidget(pnlVerticalData);
    pnlAdditional->setObjectName(QStringLiteral("pnlAdditional"));
    auto* a = new QGridLayout(pnlAdditional);
    a->setContentsMargins(0, 0, 0, 0);
    a->setVerticalSpacing(2);
    a->addWidget(AddLabel("lbNrOfGoodCells", "Good cells:", pnlAdditional), 0, 0);
    a->addWidget(AddField("edNrOfGoodCells", pnlAdditional), 0, 1);
    a->addWidget(AddLabel("lbCellSize", "Cell size:", pnlAdditional), 0, 2);
    a->addWidget(AddField("edCellSize", pnlAdditional), 0, 3);
    a->addWidget(AddLabel("lbPitch", "Pitch:", pnlAdditional), 1, 0);
    a->addWidget(AddField("edPitch", pnlAdditional), 1, 1);
    a->addWidget(AddLabel("lbHeading", "Heading:", pnlAdditional), 1, 2);
    a->addWidget(AddField("edHeading", pnlAdditional), 1, 3);
    g->addWidget(pnlAdditional, 5, 0, 1, 4);
    g->setRowStretch(6, 1); // spare height goes below the fields
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // valueChanged also fires for values set from code, including a clamp by setRange.
    // ShowVertical therefore runs on every change of the selector's value.
    connect(udProfileNr, &QSpinBox::valueChanged, this,
            [this](int n) { RunGuarded(this, [this, n] { ShowVertical(n); }); });
    return pnlVerticalData;
}

QWidget* MainWindow::BuildReportStore(QWidget* parent) {
    // A store of values for the reports, never shown: the texts live in the core's summary; these
    // fields only mirror them so that every summary value has its named control.
    auto* group = new QGroupBox(QStringLiteral("ZOX"), parent);
    group->setObjectName(QStringLiteral("gbZOXDetails"));
    auto* g = new QGridLayout(group);
    auto* note = new QLabel(QStringLiteral("THIS WINDOW IS NOT VISIBLE AT RUNTIME. IT IS USED AS A TEMPORARY "
                                           "PLACEHOLDER FOR VALUES USED IN REPORTS."),
                            group);
    note->setWordWrap(true);
    g->addWidget(note, 0, 0, 1, 4);
    static const char* const names[][2] = {
        {"lbStationNr", "edStationNr"}, {"lbStartEdge", "edStartEdge"}, {"lbPointOffset", "edPointOffset"},
        {"lbRatedQ", "edRatedQ"}, {"lbDepthSensor", "edDepthSensor"}, {"lbDepthCalibration", "edDepthCalibration"},
        {"lbDepthCalibrationTime", "edDepthCalibrationTime"}, {"lbCalibrationDepth", "edCalibrationDepth"},
        {"lbMinSNR", "edMinSNR"}, {"lbMaxDischargeVertical", "edMaxDischargeVertical"},
        {"lbMeanIceThickness", "edMeanIceThickness"}, {"lbMeanSlushThickness", "edMeanSlushThickness"},
        {"lbIceCoefficient", "edIceCoefficient"}, {"lbMaxDepth", "edMaxDepth"}, {"lbFirstEdge", "edFirstEdge"},
        {"lbLastEdge", "edLastEdge"}, {"lbMeasurementNr", "edMeasurementNr"}, {"lbNrOfVerticals", "edNrOfVerticals"},
        {"lbSensorOffset", "edSensorOffset"}, {"lbEstimatedWidth", "edEstimatedWidth"}, {"lbSNR", "edSNR"},
        {"lbTemperature", "edTemperature"}, {"lbCorrelation", "edCorrelation"},
        {"lbMinCorrelation", "edMinCorrelation"}, {"lbMaxSinglePointDepth", "edMaxSinglePointDepth"},
        {"lbSensorTopOffset", "edSensorTopOffset"}, {"lbSlushArea", "edSlushArea"},
        {"lbSlushAreaPercent", "edSlushAreaPercent"}, {"lbQuality", "edQuality"}, {"lbInstrument", "edInstrument"},
        {"lbCalibrationDate", "edCalibrationDate"}, {"lbSerialNr", "edSerialNr"}, {"lbGuidance", "edGuidance"},
        {"lbMaxAngle", "edMaxAngle"}, {"lbMaxStandardDeviation", "edMaxStandardDeviation"},
        {"lbMeanSurfaceVelocity", "edMeanSurfaceVelocity"}, {"lbMaxSurfaceVelocity", "edMaxSurfaceVelocity"}};
    // Two pairs per row. Pair i goes to row 1 + i/2 (row 0 holds the note), columns 0–1 for even i
    // and 2–3 for odd i. For example, i = 5 lands in row 3, label column 2, field column 3.
    int i = 0;
    for (const auto& n : names) {
        // n[0] + 2 skips the "lb" prefix to form the fallback caption: "lbStationNr" shows
        // "StationNr" when the workspace has no caption.
        g->addWidget(AddLabel(n[0], n[0] + 2, group), 1 + i / 2, (i % 2) * 2);
        g->addWidget(AddField(n[1], group), 1 + i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    auto* iso = new QGroupBox(QStringLiteral("ISO Uncertainty"), group);
    iso->setObjectName(QStringLiteral("gbISOUncertainty"));
    auto* il = new QGridLayout(iso);
    static const char* const isoNames[][2] = {
        {"lblOverall", "edOverall"}, {"lblAccuracy", "edAccuracy"}, {"lblDepthUncertainty", "edDepthUncertainty"},
        {"lblVelUncertainty", "edVelUncertainty"}, {"lblWidthUncertainty", "edWidthUncertainty"},
        {"lblMethodUncertainty", "edMethodUncertainty"}, {"lblNrStationsUncertainty", "edNrStationsUncertainty"}};
    int k = 0;
    for (const auto& n : isoNames) {
        // These names start with "lbl", so + 3 is needed: "lblOverall" falls back to "Overall".
        il->addWidget(AddLabel(n[0], n[0] + 3, iso), k, 0);
        il->addWidget(AddField(n[1], iso), k, 1);
        ++k;
    }
    // After the loop i is 37, so the uncertainty box goes to row 2 + 18 = 20, below the last
    // pair's row 19.
    g->addWidget(iso, 2 + i / 2, 0, 1, 4);
    // Hidden but still parented and registered, so Field and Label find its controls and they can
    // hold the report values.
    group->hide();
    return group;
}

} // namespace fm::app
