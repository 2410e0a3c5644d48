// File > Print and Printer Setup, the report pages' Print buttons and Export > Report as PDF.
#include "app/Printing.h"

#include <QChartView>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGraphicsView>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QXYSeries>

#include "app/AppText.h"
#include "app/ChartViews.h"
#include "app/MainWindow.h"
#include "app/WindowRegistry.h"
#include "app/charts/ChartsController.h"
#include "core/print/PrintLayout.h"
#include "core/workspace/OutputGuard.h"
#include "core/workspace/Workspace.h"
#include "pdf/ReportPainter.h"
#include "pdf/ReportPdf.h"
#include "support/UserInterface.h"

namespace fm::app {

QPrinter& WindowPrinter() {
    // One static high-resolution printer for the whole program, so the choices made in Printer
    // Setup and in the print dialogs carry over between jobs.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

// The default shows a print dialog; assigning this variable changes how every print command asks
// for a printer.
std::function<bool(QPrinter&, QWidget*)> askPrinter = [](QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
};

namespace {

QFont SummaryPrintFont() {
    // "Courier New" where it is installed (fontconfig also gives its metric twin Liberation Mono);
    // otherwise the platform's fixed-pitch face.
    QFont font(QStringLiteral("Courier New"));
    // The style hint and fixed pitch steer font matching toward a monospaced face when the named
    // family is absent.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(12);
    return font;
}

// A printer that can take a job: an installed printer, or a file the user or a test chose.
bool Ready(const QPrinter& printer) {
    // A printer in PDF format counts as ready once it has a file name; any other format needs a
    // printer name.
    if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty();
}

void PrintFailed(MainWindow& window) {
    window.workspace().ui.message(MessageKind::Error, "Error", "The printer did not accept the print job.");
}

bool IsTablePage(ReportPage page) {
    return page == ReportPage::Verticals || page == ReportPage::PointData || page == ReportPage::RawPointData;
}

} // namespace

QString SummaryPrintFontFamily() { return QFontInfo(SummaryPrintFont()).family(); }

void PrintSummary(MainWindow& window) {
    QPrinter& printer = WindowPrinter();
    // The dialog appears only when the printer is not ready, and cancelling it prints nothing.
    if (!Ready(printer) && !askPrinter(printer, &window)) return;
    Workspace& ws = window.workspace();
    printer.setDocName(fromCp1252(ws.summary.field(SummaryField::SiteName)));
    printer.setFullPage(false);

    QXYSeries* marker = window.chartsController() ? window.chartsController()->Series(QStringLiteral("SeriesVertical")) : nullptr;
    const bool markerShown = marker && marker->isVisible();
    // The marker is hidden while printing, and ShowAgain's destructor restores its earlier
    // visibility on every return, including the early one when the painter cannot begin.
    if (marker) marker->setVisible(false);
    struct ShowAgain {
        QXYSeries* marker;
        bool shown;
        ~ShowAgain() {
            if (marker) marker->setVisible(shown);
        }
    } showAgain{marker, markerShown};

    QPainter painter;
    if (!painter.begin(&printer)) {
        PrintFailed(window);
        return;
    }
    const QFont font = SummaryPrintFont();
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The metrics are taken against the printer, so the line height is in printer pixels rather
    // than screen pixels.
    const QFontMetrics metrics(font, &printer);
    const int lineHeight = metrics.height(); // the printed height of a line of text such as "1"

    const std::vector<std::string> lines =
        SummaryPrintLines(toUtf8(window.reMemo1->toPlainText()), toUtf8(window.reMemo2->toPlainText()));
    // The core places the lines and charts using the page size in pixels; lineTops holds one top
    // per line, and adding the ascent turns each top into a baseline.
    const SummaryPrintLayout layout = LayoutSummaryPrint(printer.width(), printer.height(), lineHeight, lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        painter.drawText(QPoint(layout.x, layout.lineTops[i] + metrics.ascent()), fromUtf8(lines[i]));

    painter.save();
    // layout.charts is indexed by view position, so it needs at least as many rectangles as there
    // are cross-section views.
    const auto views = window.charts()->crossSection();
    for (size_t i = 0; i < views.size(); ++i) {
        const PrintRect& r = layout.charts[i];
        // Each view is stretched to fill its rectangle regardless of aspect ratio, and the empty
        // source rectangle renders the whole view.
        static_cast<QGraphicsView*>(views[i])->render(&painter, QRectF(r.left, r.top, r.width(), r.height()), QRect(),
                                                       Qt::IgnoreAspectRatio);
    }
    painter.restore();
    painter.drawText(QPoint(layout.x, layout.endY + metrics.ascent()), QStringLiteral(" "));
    painter.end();
}

void PrintReportPage(MainWindow& window, ReportPage page) {
    QPrinter& printer = WindowPrinter();
    // Unlike PrintSummary, this always shows the dialog, even when the printer is ready.
    if (!askPrinter(printer, &window)) return;
    Workspace& ws = window.workspace();
    printer.setDocName(fromCp1252(ProposedPageName(ws.discharge.siteName, page)));
    printer.setFullPage(false);
    QPainter painter;
    if (!painter.begin(&printer)) {
        PrintFailed(window);
        return;
    }
    // Painting starts at the printable area; the margins are measured from the paper edge.
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    PrinterGeometry g;
    g.dpiX = printer.logicalDpiX();
    g.dpiY = printer.logicalDpiY();
    g.offsetX = printable.left();
    g.offsetY = printable.top();
    g.pageWidth = printer.width();
    g.pageHeight = printer.height();
    const PrintRect r = PageAreaFromMargins(g, ReportPageMargins);
    // The scale is device pixels per point, so 1200 dpi gives 1200 / 72, about 16.7; the callback
    // lets the painter start a new sheet and learn whether that worked.
    pdf::ReportPainter text(painter, QRectF(r.left, r.top, r.width(), r.height()), g.dpiY / 72.0,
                            [&printer] { return printer.newPage(); });
    const ReportDocument& doc = window.PageDocument(page);
    // The three table pages are painted with PaintTable; every other page is painted at the scale
    // FitScale picks for its document.
    if (IsTablePage(page)) text.PaintTable(doc);
    else text.Paint(doc, text.FitScale(doc));
    painter.end();
}

namespace {

void PrinterSetup(MainWindow& window) {
    // The dialog edits the shared printer in place, so the next print job uses the chosen page
    // settings.
    QPageSetupDialog dialog(&WindowPrinter(), &window);
    dialog.exec();
}

void ExportReportAsPdf(MainWindow& window) {
    Workspace& ws = window.workspace();
    // Only a measurement that is shown can be exported.
    if (!ws.measurementShown) return;
    const QString proposed = fromCp1252(pdf::ReportPdfFileName(ws.summary.field(SummaryField::SiteName)));
    const QString title = QStringLiteral("Save Report as PDF");
    const QString filter = QStringLiteral("PDF (*.pdf);;All Files (*)");
    QString name;
    // A chooser set on the window takes the place of the file dialog; otherwise the dialog opens
    // in the selected measurement's folder with the proposed name.
    if (window.chooseSaveFile) {
        name = window.chooseSaveFile(title, filter, proposed);
    } else {
        const QString folder = QFileInfo(fromPath(ws.SelectedPath)).absolutePath();
        name = QFileDialog::getSaveFileName(&window, title, folder + QChar('/') + proposed, filter);
    }
    // An empty name means the choice was cancelled.
    if (name.isEmpty()) return;
    // A target that would replace the measurement's own files is refused with the core's text.
    const std::string clash = OutputReplacesMeasurement(ws, {toPath(name)});
    if (!clash.empty()) {
        ws.ui.message(MessageKind::Error, "Error", clash);
        return;
    }
    std::string error;
    // The PDF is always A4, whatever paper the window printer is set to.
    if (!pdf::WriteReportPdf(toPath(name), pdf::ReportPdfContentFor(ws), PaperSize::A4, &error)) {
        ws.ui.message(MessageKind::Error, "Error", std::string(FileCreateErrorText) + ": " + error);
        return;
    }
    ws.ui.message(MessageKind::Information, "Information", SavedReportMessage(toPath(name)));
}

// These static registrars add the three commands during static initialization.
const MenuCommandRegistrar print{"mnuPrint", PrintSummary};
const MenuCommandRegistrar printerSetup{"mnuPrinterSetup", PrinterSetup};
const MenuCommandRegistrar reportPdf{"mnuExport_ReportAsPdf", ExportReportAsPdf};

} // namespace

} // namespace fm::app
