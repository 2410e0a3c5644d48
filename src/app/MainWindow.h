#pragma once
// TVevadiForm, the main window: it binds its widgets to the Workspace (the window's state without
// a window) and turns the flows' requests into dialogs. Every text and number shown comes from
// the Workspace's presentation model; the window decides only visibility, colour and layout.
#include <QMainWindow>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ExportConfirmDialog.h"
#include "core/export/ExportOptions.h"
#include "core/export/PageSave.h"
#include "core/export/ReportDocument.h"
#include "core/workspace/ReportPages.h"
#include "core/workspace/Workspace.h"
#include "core/lang/Translator.h"

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;

namespace fm::app {

class ChartViews;
class DataGrid;
class FileSelectDialog;
class QtUserInterface;
class TextOutputSettingsDialog;
class TextViewWindow;
class TorvelImportDialog;
class ZoxToTextWindow;
namespace charts {
class ChartsController;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Workspace& workspace, QtUserInterface& ui, QWidget* parent = nullptr);
    ~MainWindow() override;

    Workspace& workspace() { return ws_; }

    // File > "&Open": the file-selection dialog, then the opening flow.
    void OpenMeasurement();
    // Opens a file named on the command line as a file choice would: ".cfg" Tarvo ("Standard"),
    // ".zox"/".qqc" ZOX, ".tsv" Torvel. False when the extension names no instrument.
    bool OpenMeasurementFile(const QString& path);
    // The measurement file a drag carries: one local file with a measurement extension, else empty.
    static QString DroppedMeasurement(const QMimeData* mime);

    // The pages' neutral state (start-up and every successful file choice), mirrored from the
    // Workspace's page layout.
    void ResetPageLayout();

    // After a flow (also one a dialog ran, such as a reload after new calculation settings):
    // everything the Workspace says is mirrored (captions, layout, and when a measurement was
    // shown, every display).
    void Refresh(OpenResult result);

    // Shows vertical n in the vertical panel (the selector's change).
    void ShowVertical(int n);
    void ShowPanelKind(bool tarvo); // the vertical pages and fields of a Tarvo or a point measurement

    // Export menu.
    void ExportToTextfile();
    void ExportToXml();
    void ExportDepthfile();
    void ExportToBareme();
    void ExportToJau();
    void SaveReportPage(ReportPage page);
    void ExportGraphics();

    // Dialogs (created once with the window).
    FileSelectDialog* fileSelect() const { return fileSelect_; }
    ExportConfirmDialog* exportConfirm() const { return exportConfirm_; }
    TextViewWindow* textView() const { return textView_; }
    TextOutputSettingsDialog* textOutputSettings() const { return textOutputSettings_; }
    ZoxToTextWindow* zoxToText() const { return zoxToText_; }
    TorvelImportDialog* torvelImport() const { return torvelImport_; }
    ChartViews* charts() const { return charts_; }
    charts::ChartsController* chartsController() const { return chartsController_; }

    // The content a page save writes (the page as a document) and the header the plain-text form
    // puts before it.
    const ReportDocument& PageDocument(ReportPage page) const { return pages_.page(page); }
    const ReportDocument& HeaderDocument() const { return pages_.header; }

    // For the file dialogs of the page saves and the graphics export: tests answer them without a
    // native dialog. Returns the chosen path or an empty text.
    std::function<QString(const QString& title, const QString& filter, const QString& proposed)> chooseSaveFile;

    // Export option values the exports read (the dialog's controls mirror them).
    ExportOptions exportOptions;

protected:
    // A measurement file dropped on the window opens as one named on the command line.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();
    // A menu item (in the menu bar itself when menu is null) that runs the command registered for
    // its object name (WindowRegistry.h); without such a command the item stays hidden.
    QAction* AddCommand(QMenu* menu, const char* name, const char* caption);
    // Shows an item when the layout wants it and its command exists; a menu with nothing to show
    // is hidden with it.
    void ShowCommand(QAction* action, bool wanted);
    void HideEmptyMenus();
    void BuildPages();
    QWidget* BuildTotalsPanel();
    QWidget* BuildVerticalPanel();
    QWidget* BuildReportStore(QWidget* parent);

    // The opening flow after a file choice; a Torvel file first goes through its import window.
    void OpenChoice(FileChoice choice);
    void ApplyLayout();
    void ApplyCaptions();
    void changeEvent(QEvent* event) override;
    void ShowSummary();
    void ShowGrids();
    void ShowReports();
    // The first report shown widens the window (as far as the screen has room) so that the
    // report pages hold their longest line; after that the user's size stands.
    // again: the one follow-up pass after the window took its new width.
    void WidenForReports(bool again = false);
    bool reportsWidened_ = false;
    void SelectAveragedPoint(int row);
    void ApplyInstrumentChoice(Instrument instrument);
    ExportConfirmDialog::Request ExportRequest(ExportKind kind, const std::string& path);
    QString ChooseSaveFile(const QString& title, const QString& filter, const QString& proposed);
    QString MeasurementFolder() const;

    QLineEdit* Field(const char* name) const;
    QLabel* Label(const char* name) const;
    QLineEdit* AddField(const char* name, QWidget* parent);
    QLabel* AddLabel(const char* name, const char* text, QWidget* parent);

    Workspace& ws_;
    QtUserInterface& ui_;
    std::map<std::string, QLineEdit*> fields_;
    std::map<std::string, QLabel*> labels_;
    ReportPages pages_;          // what the report pages show and save (reHeader, reSummary, ...)
    std::vector<std::string> pointLines_;    // lines of the averaged-points grid
    std::vector<std::string> rawPointLines_; // lines of the raw-samples grid

    FileSelectDialog* fileSelect_ = nullptr;
    ExportConfirmDialog* exportConfirm_ = nullptr;
    TextViewWindow* textView_ = nullptr;
    TextOutputSettingsDialog* textOutputSettings_ = nullptr;
    ZoxToTextWindow* zoxToText_ = nullptr;
    TorvelImportDialog* torvelImport_ = nullptr;
    ChartViews* charts_ = nullptr;
    charts::ChartsController* chartsController_ = nullptr; // series, clicks and menus of the charts

public:
    // Widgets by their design names (tests and translations find them by object name too).
    // Menus in the order of the menu bar. Items other than Open and the Export menu run the
    // command registered for their object name (WindowRegistry.h); one without a command is hidden.
    QMenu* mnuFile = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuPrinterSetup = nullptr;
    QAction* mnuEdit = nullptr; // the menu bar item itself is the command
    QMenu* mnuSettings = nullptr;
    QAction* mnuSettings_Calculations = nullptr;
    QAction* mnuSettings_Language = nullptr;
    QMenu* mnuTools = nullptr;
    QAction* mnuTools_PowerlawAnalyses = nullptr;
    QAction* mnuTools_ZOXFirmwareUpgrade = nullptr;
    QMenu* mnuZOX = nullptr;
    QAction* mnuZOX_Connect = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelp_FlowmereHelp = nullptr;
    QAction* mnuHelp_About = nullptr;
    QMenu* mnuExport = nullptr;
    QAction* mnuExport_ExportToTextfile = nullptr;
    QAction* mnuExport_ExportToXML = nullptr;
    QAction* mnuExport_ExportDepthfile = nullptr;
    QAction* mnuExport_ExportToBareme = nullptr;
    QAction* mnuExport_ExportToJAU = nullptr;
    QAction* mnuExport_ReportAsPdf = nullptr; // a registered command (Printing.cpp)
    QAction* mnuExport_DischargeSummary = nullptr;
    QAction* mnuExport_Graphics = nullptr;
    QAction* mnuExport_QualityCheck = nullptr;
    QAction* mnuExport_VerticalsData = nullptr;
    QAction* mnuExport_TimeSeries = nullptr;
    QAction* mnuExport_Notes = nullptr;

    QTabWidget* pcMain = nullptr;
    QWidget* tsGraphics = nullptr;
    QWidget* tsSummary = nullptr;
    QWidget* tsNotes = nullptr;
    QWidget* tsTimeSeries = nullptr;
    QWidget* tsFieldQualityCheck = nullptr;
    QWidget* tsDischargeSummary = nullptr;
    QWidget* tsVerticalsData = nullptr;

    QPlainTextEdit* reMemo1 = nullptr;
    QPlainTextEdit* reMemo2 = nullptr;
    QTextEdit* reNotes = nullptr;
    QTextEdit* reSummary = nullptr;
    QTextEdit* reQAReport = nullptr;
    QTextEdit* reVerticalsData = nullptr;
    QGroupBox* gbZOXDetails = nullptr;
    QGroupBox* gbRawPointData = nullptr;
    DataGrid* sGridVerticals = nullptr;
    DataGrid* sGridPoints = nullptr;
    DataGrid* sGridRawPointData = nullptr;
    QPushButton* btnPointDataSave = nullptr;
    QPushButton* btnRawPointDataSave = nullptr;
    QPushButton* btnSummarySave = nullptr;
    QPushButton* btnVerticalsSave = nullptr;
    QPushButton* btnQAQCSave = nullptr;
    QPushButton* btnNotesSave = nullptr;
    // Print buttons beside the Save buttons (Printing.h).
    QPushButton* btnPointDataPrint = nullptr;
    QPushButton* btnRawPointDataPrint = nullptr;
    QPushButton* btnSummaryPrint = nullptr;
    QPushButton* btnVerticalsPrint = nullptr;
    QPushButton* btnQAQCPrint = nullptr;
    QPushButton* btnNotesPrint = nullptr;

    QTabWidget* pcTotals = nullptr;
    QWidget* tsOverview = nullptr;
    QWidget* tsMore = nullptr;
    QWidget* tsSettings = nullptr;
    QWidget* tsTotalsNotes = nullptr;
    QWidget* pnlPointSettings = nullptr; // point-measurement extras of the "Settings" tab
    QPlainTextEdit* memoNotes = nullptr;

    QWidget* pnlVerticalData = nullptr;
    QSpinBox* udProfileNr = nullptr;
    QLineEdit* meProfileNr = nullptr;   // the selector's number field
    QWidget* pnlAdditional = nullptr;   // Tarvo extras
    QLabel* lbProfiles_BCFactor = nullptr;
    QLabel* lbCalculationMethod = nullptr;
    QTabWidget* PageControl = nullptr;  // vertical chart pages
    QWidget* tsList = nullptr;
    QPlainTextEdit* reMemoData = nullptr;
};

} // namespace fm::app
