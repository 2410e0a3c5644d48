// The main window's flows and displays: opening, the page layout, the summary fields and memos,
// the text pages, the grids and the report pages, all mirrored from the Workspace.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <QAbstractButton>
#include <QTimer>
#include <QTextLayout>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QLayout>
#include <QTextDocument>
#include <QSplitter>
#include <QScrollBar>
#include <QScreen>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>

#include "app/AppText.h"
#include "app/ChartViews.h"
#include "app/charts/ChartsController.h"
#include "app/DataGrid.h"
#include "app/FileSelectDialog.h"
#include "app/TorvelImportDialog.h"
#include "app/MainWindow.h"
#include "app/Translation.h"

#include <QEvent>
#include "app/QtUserInterface.h"
#include "app/ReportView.h"
#include "app/ZoxToTextWindow.h"
#include "core/workspace/WorkspaceCharts.h"
#include "support/Paths.h"

namespace fm::app {

namespace {

// The vertical panel's controls, in the order of PanelField.
const char* PanelFieldObjectName(PanelField field) {
    static constexpr std::array<const char*, PanelFieldCount> names = {
        "edProfiles_BCoefficient", "edNrOfGoodCells", "edPosition", "edDepth", "edMeanV",
        "edDischarge",             "edHeading",       "edPitch",    "edCellSize", "lbCalculationMethod"};
    return names[static_cast<size_t>(field)];
}

void SelectTab(QTabWidget* tabs, const std::string& title) {
    const QString t = QString::fromStdString(title);
    for (int i = 0; i < tabs->count(); ++i)
        if (DesignedTabText(tabs, i) == t) {
            tabs->setCurrentIndex(i);
            return;
        }
}

void SetTabVisible(QTabWidget* tabs, QWidget* page, bool visible) {
    const int i = tabs->indexOf(page);
    if (i >= 0) tabs->setTabVisible(i, visible);
}

void ShowMemo(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    QStringList all;
    for (const std::string& l : lines) all.append(fromCp1252(l));
    // Columns split by tabs stay apart whatever the language's headings: a tab stop is at least
    // the widest cell and two blanks (80 pixels at the least, Qt's default).
    const QFontMetrics fm(memo->font());
    int widest = 0;
    for (const QString& line : all)
        if (line.contains(QLatin1Char('\t')))
            for (const QString& cell : line.split(QLatin1Char('\t'))) widest = std::max(widest, fm.horizontalAdvance(cell));
    memo->setTabStopDistance(std::max(80, widest + fm.horizontalAdvance(QStringLiteral("  "))));
    memo->setPlainText(all.join(QChar('\n')));
}

// The right-hand end of a document's longest line as laid out (tabs and indents included).
int LaidOutTextWidth(const QTextDocument& d) {
    qreal widest = 0;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        const qreal left = d.documentLayout()->blockBoundingRect(b).left();
        for (int i = 0; layout && i < layout->lineCount(); ++i)
            widest = std::max(widest, left + layout->lineAt(i).naturalTextRect().right());
    }
    return static_cast<int>(std::ceil(widest + d.documentMargin()));
}

void SetBackground(QWidget* w, const QColor* colour) {
    QPalette p = w->parentWidget() ? w->parentWidget()->palette() : QPalette();
    if (colour) p.setColor(QPalette::Base, *colour);
    w->setPalette(p);
}

// A grid line from separate fields: tab-joined, an empty field kept as one blank so that the
// columns do not shift when the line is split again.
std::string GridLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) line += '\t';
        line += fields[i].empty() ? std::string(" ") : fields[i];
    }
    return line;
}

std::vector<std::string> GridLines(const std::vector<std::string>& titles, const std::vector<std::string>& units,
                                   const std::vector<ZoxGridRow>& rows) {
    std::vector<std::string> lines;
    if (rows.empty()) return lines;
    lines.push_back(GridLine(titles));
    lines.push_back(GridLine(units));
    for (const ZoxGridRow& r : rows) lines.push_back(GridLine(r.fields));
    return lines;
}

} // namespace

QString MainWindow::MeasurementFolder() const {
    const std::string dir = DirectoryOf(ws_.SelectedPath);
    return dir.empty() ? QString() : fromPath(dir);
}

void MainWindow::ApplyInstrumentChoice(Instrument instrument) {
    fm::ApplyInstrumentChoice(ws_.pages, instrument);
    ApplyLayout();
}

void MainWindow::OpenMeasurement() {
    ws_.ApplyUnitScheme(ws_.discharge.settings.units, ws_.discharge.settings.units);
    ws_.AppendUnitCaptions();
    ApplyCaptions();
    const bool ok = fileSelect_->exec() == QDialog::Accepted;
    ApplyLayout(); // the instrument choice changes menus even when cancelled
    if (!ok || fileSelect_->SelectedName.isEmpty()) return;
    OpenChoice(fileSelect_->choice());
}

void MainWindow::OpenChoice(FileChoice choice) {
    if (choice.instrument == Instrument::Torvel) {
        const size_t seen = ui_.history().size();
        if (!torvelImport_->Run(fromPath(choice.selectedPath), ws_.translate)) return;
        // The file accepted in the window (the user may have opened another one there).
        choice.selectedPath = toPath(torvelImport_->fileName());
        choice.selectedName.clear();
        ui_.skipRepeats(std::vector<QString>(ui_.history().begin() + static_cast<std::ptrdiff_t>(seen), ui_.history().end()));
    }
    const OpenResult result = ws_.OpenMeasurement(choice);
    ui_.clearRepeats();
    Refresh(result);
}

bool MainWindow::OpenMeasurementFile(const QString& path) {
    const std::optional<Instrument> instrument = InstrumentOfFile(QFileInfo(path).fileName().toStdString());
    if (!instrument) return false;
    FileChoice choice;
    choice.instrument = *instrument;
    choice.selectedPath = toPath(QFileInfo(path).absoluteFilePath());
    ws_.ApplyUnitScheme(ws_.discharge.settings.units, ws_.discharge.settings.units);
    ws_.AppendUnitCaptions();
    fm::ApplyInstrumentChoice(ws_.pages, choice.instrument);
    OpenChoice(choice);
    return true;
}

void MainWindow::ResetPageLayout() {
    fm::ResetPageLayout(ws_.pages);
    ApplyLayout();
    SelectTab(PageControl, ws_.pages.verticalChartPage);
    SelectTab(pcTotals, ws_.pages.totalsPage);
    SelectTab(pcMain, ws_.pages.mainPage);
}

void MainWindow::ApplyLayout() {
    const PageLayout& p = ws_.pages;
    SetTabVisible(pcMain, tsSummary, p.summaryPage);
    SetTabVisible(pcMain, tsTimeSeries, p.timeSeriesPage);
    SetTabVisible(pcMain, tsFieldQualityCheck, p.fieldQualityCheckPage);
    SetTabVisible(pcMain, tsDischargeSummary, p.dischargeSummaryPage);
    SetTabVisible(pcMain, tsVerticalsData, p.verticalsDataPage);
    pcMain->setTabText(pcMain->indexOf(tsFieldQualityCheck), fromCp1252(p.fieldQualityCheckTitle));
    gbZOXDetails->setVisible(p.zoxDetailsGroup);
    reVerticalsData->setVisible(p.verticalsDataText);

    mnuExport_ExportToTextfile->setVisible(p.exportTextfile);
    mnuExport_ExportToXML->setVisible(p.exportXml);
    mnuExport_ExportDepthfile->setVisible(p.exportDepthfile);
    mnuExport_ExportToBareme->setVisible(p.exportBareme);
    mnuExport_DischargeSummary->setVisible(p.exportDischargeSummary);
    mnuExport_QualityCheck->setVisible(p.exportQualityCheck);
    mnuExport_VerticalsData->setVisible(p.exportVerticalsData);
    mnuExport_TimeSeries->setVisible(p.exportTimeSeries);
    mnuExport_Notes->setVisible(p.exportNotes);

    ShowCommand(mnuEdit, p.editMenu);
    ShowCommand(mnuTools_PowerlawAnalyses, p.powerlawAnalyses);
    ShowCommand(mnuTools_ZOXFirmwareUpgrade, p.zoxFirmwareUpgrade);
    HideEmptyMenus();

    if (QLabel* l = Label("lbLineHeading")) l->setEnabled(p.lineHeadingEnabled);
    if (QLineEdit* e = Field("edLineHeading")) e->setEnabled(p.lineHeadingEnabled);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    ws_.RetranslateCaptions();
    ApplyCaptions();
    chartsController_->ShowPowerLawTitle();
}

void MainWindow::ApplyCaptions() {
    for (auto& [name, label] : labels_) {
        const auto captioned = CaptionNamed(name);
        if (!captioned) continue;
        const std::string& caption = ws_.captions.get(*captioned);
        if (!caption.empty()) label->setText(fromCp1252(caption));
    }
    auto axis = [this](Caption caption) { return fromCp1252(ws_.captions.get(caption)); };
    charts_->SetLeftAxisTitles(axis(Caption::VelocityAxis), axis(Caption::DischargeAxis), axis(Caption::DepthAxis));
}

void MainWindow::Refresh(OpenResult result) {
    setWindowTitle(ws_.caption.empty() ? QStringLiteral("Flowmere") : fromPath(ws_.caption));
    ApplyCaptions();
    if (result == OpenResult::NothingChosen) {
        ApplyLayout();
        return;
    }
    // A file was chosen: the pages went back to their neutral state before the reader ran.
    ApplyLayout();
    SelectTab(PageControl, ws_.pages.verticalChartPage);
    SelectTab(pcTotals, ws_.pages.totalsPage);
    SelectTab(pcMain, ws_.pages.mainPage);
    if (QLineEdit* e = Field("edSiteName")) e->setText(fromCp1252(ws_.summary.field(SummaryField::SiteName)));
    // A failed load leaves the previous charts on show with the previous texts.
    if (result != OpenResult::Shown) return;
    chartsController_->ShowMeasurement();

    ShowSummary();
    ShowGrids();
    ShowReports();
    {
        // The selector's range follows every shown measurement; it moves to vertical 1 when the
        // verticals are shown.
        const QSignalBlocker block(udProfileNr);
        udProfileNr->setRange(1, std::max(1, ws_.summary.profileSelectorMax));
        if (!ws_.summary.noVerticalsShown) udProfileNr->setValue(1);
    }
    // The panel fits the instrument even when no vertical can be shown (a quick quality check).
    if (ws_.origin != Origin::None) ShowPanelKind(TraitsOf(ws_.origin).verticalsFile);
    if (!ws_.summary.noVerticalsShown) ShowVertical(1);
    if (TraitsOf(ws_.origin).instrument == Instrument::Zox && !ws_.ZoxFilePath.empty())
        zoxToText_->Rebuild(fromPath(ws_.ZoxFilePath));
}

void MainWindow::ShowSummary() {
    const SummaryView& s = ws_.summary;
    for (auto& [name, edit] : fields_) {
        const auto field = SummaryFieldNamed(name);
        if (field && s.fields.filled(*field)) {
            edit->setText(fromCp1252(s.field(*field)));
            edit->setCursorPosition(0); // a text longer than its field shows its beginning
        }
    }
    if (QLineEdit* w = Field("edWidth")) {
        const QColor red(Qt::red);
        SetBackground(w, s.widthIsZero ? &red : nullptr);
    }
    if (QLineEdit* e = Field("edStDDischarge")) e->setVisible(s.stdDischargeVisible);
    if (QLabel* l = Label("lbStDDischarge")) l->setVisible(s.stdDischargeVisible);
    QStringList notes;
    for (const std::string& l : s.memoNotes) notes.append(fromCp1252(l));
    memoNotes->setPlainText(notes.join(QChar('\n')).left(512));
    if (!s.noVerticalsShown) {
        ShowMemo(reMemo1, s.memo1);
        ShowMemo(reMemo2, s.memo2);
    }
}

void MainWindow::ShowGrids() {
    // Every load starts the grids afresh: nothing of an earlier measurement stays in them.
    for (DataGrid* g : {sGridVerticals, sGridPoints, sGridRawPointData}) {
        g->clearContents();
        g->setRowCount(DataGrid::FixedRows);
    }
    pointLines_ = GridLines(ws_.pointData.pointTitles, ws_.pointData.pointUnits, ws_.pointData.pointRows);
    rawPointLines_ = GridLines(ws_.pointData.sampleTitles, ws_.pointData.sampleUnits, ws_.pointData.sampleRows);
    FillGridFromLines(*sGridVerticals, ws_.pointData.verticalsTable, 0, 0, -1, {});
    FillGridFromLines(*sGridPoints, pointLines_, 0, 0, -1, {});
    FillGridFromLines(*sGridRawPointData, rawPointLines_, 0, 0, -1, {});
}

void MainWindow::SelectAveragedPoint(int row) {
    if (row < DataGrid::FixedRows) return;
    const std::string key = toCp1252(sGridPoints->cellText(row, 2));
    FillGridFromLines(*sGridRawPointData, rawPointLines_, 0, DataGrid::FixedRows, 1, key);
}

void MainWindow::ShowReports() {
    // The tab unit of the report is the width of "O" in the report font (a sans font 11 pixels high).
    QFont reportFont = reSummary->font();
    reportFont.setPixelSize(ReportDefaultHeightPx);
    ReportPages pages = BuildReportPages(ws_, QFontMetrics(reportFont).horizontalAdvance(QChar('O')),
                                         ReportViewTextWidth(reSummary->font()));
    // Without verticals the summary report is not rebuilt: the page keeps what it showed.
    if (ws_.summary.noVerticalsShown) pages.summary = pages_.summary;
    pages_ = std::move(pages);
    ShowReportDocument(*reQAReport, pages_.qualityCheck);
    ShowReportDocument(*reSummary, pages_.summary);
    ShowReportDocument(*reNotes, pages_.notes);
    ShowReportDocument(*reVerticalsData, pages_.verticals);
    // Once the window has laid out what it now shows.
    QTimer::singleShot(0, this, [this] { WidenForReports(); });
}

void MainWindow::WidenForReports(bool again) {
    // A report is laid out for a printed page: its right-hand columns reach beyond the page area
    // of the compact window, the more so with longer captions.
    QWidget* page = pcMain->currentWidget();
    if ((reportsWidened_ && !again) || !isVisible() || isMaximized() || isFullScreen() || !page) return;
    int widest = 0;
    for (auto [tab, report] : {std::pair<QWidget*, QTextEdit*>{tsDischargeSummary, reSummary}, {tsFieldQualityCheck, reQAReport}})
        if (pcMain->isTabVisible(pcMain->indexOf(tab)))
            widest = std::max(widest, LaidOutTextWidth(*report->document()));
    if (widest == 0) return; // no report page on show (a Tarvo measurement): the next one decides
    reportsWidened_ = true;
    const QMargins m = tsDischargeSummary->layout()->contentsMargins();
    const int need = widest + m.left() + m.right() + 2 * reSummary->frameWidth() +
                     reSummary->verticalScrollBar()->sizeHint().width() + (pcMain->width() - page->width());
    int grow = need - pcMain->width();
    if (const QScreen* s = screen()) grow = std::min(grow, s->availableGeometry().width() - frameGeometry().width());
    auto* split = qobject_cast<QSplitter*>(centralWidget());
    if (grow <= 0 || !split) return;
    // The width gained goes to the pages alone, also when the window system resizes later.
    const QList<int> sizes = split->sizes();
    split->setStretchFactor(1, 0);
    resize(width() + grow, height());
    if (sizes.size() == 2) split->setSizes({sizes[0] + grow, sizes[1]});
    QTimer::singleShot(0, split, [this, split, again] {
        split->setStretchFactor(1, 2);
        // The other pane may have sat below its minimum width and taken its due out of the
        // pages' share: once more for what the pages still lack.
        if (!again) WidenForReports(true);
    });
}

void MainWindow::ShowPanelKind(bool tarvo) {
    SetTabVisible(PageControl, charts_->tsVelocity, tarvo);
    SetTabVisible(PageControl, charts_->tsAmplitudes, tarvo);
    SetTabVisible(PageControl, charts_->tsBeamVelocities, tarvo);
    SetTabVisible(PageControl, charts_->tsZOXGraph, !tarvo);
    pnlAdditional->setVisible(tarvo);
    pnlPointSettings->setVisible(!tarvo);
    lbCalculationMethod->setVisible(!tarvo);
    lbProfiles_BCFactor->setText(tarvo ? fromCp1252(ws_.translate("VevadiForm_lbNrOfProfiles", "Nr.of Profiles"))
                                       : fromCp1252(ws_.translate("VevadiForm_lbBottomCoeff", "Bottom Coeff.")));
}

void MainWindow::ShowVertical(int n) {
    const VerticalView view = fm::ShowVertical(ws_, n);
    if (view.kind == VerticalView::Kind::None) return;
    chartsController_->ShowVertical(view);
    const bool tarvo = view.kind == VerticalView::Kind::Tarvo;

    // The pages and panels of the instrument, whether or not the vertical can be shown.
    ShowPanelKind(tarvo);

    auto showFields = [this](const PanelTexts& fields) {
        fields.forEachFilled([this](PanelField field, const std::string& text) {
            if (field == PanelField::CalculationMethod) {
                lbCalculationMethod->setText(fromCp1252(text));
            } else if (QLineEdit* e = Field(PanelFieldObjectName(field))) {
                e->setText(fromCp1252(text));
                e->setCursorPosition(0);
            }
        });
    };
    auto numberField = [this](bool red) {
        // The spin box paints the field behind its editor: the colour goes on the box, and the
        // editor inherits it.
        const QColor colour(Qt::red);
        SetBackground(udProfileNr, red ? &colour : nullptr);
    };

    if (tarvo) {
        const TarvoProfileView& t = view.tarvo;
        lbProfiles_BCFactor->setText(fromCp1252(t.countCaption));
        if (QLineEdit* e = Field("edProfiles_BCoefficient")) e->setEnabled(true);
        if (!t.contentChanged) return;
        showFields(t.fields);
        numberField(!t.valid);
        ShowMemo(reMemoData, t.list);
        return;
    }
    const PointVerticalView& p = view.point;
    lbProfiles_BCFactor->setText(fromCp1252(p.countCaption));
    switch (p.outcome) {
    case PointVerticalOutcome::EmptySlotNext: udProfileNr->setValue(n + 1); return; // shows that vertical
    case PointVerticalOutcome::EmptySlotLast: ShowMemo(reMemoData, p.list); return; // the heading alone
    case PointVerticalOutcome::OutOfRange: return;
    default: break;
    }
    showFields(p.fields);
    numberField(p.numberFieldRed);
    ShowMemo(reMemoData, p.list);
    if (p.outcome != PointVerticalOutcome::Shown) return;
    if (QLineEdit* e = Field("edProfiles_BCoefficient")) e->setEnabled(p.bottomCoefficientEnabled);
    if (!p.gridRowText.empty() && pcMain->isTabVisible(pcMain->indexOf(tsVerticalsData)))
        SelectGridRow(*sGridVerticals, 1, fromCp1252(p.gridRowText));
}

} // namespace fm::app
