#pragma once
// Printing from the main window: File > "&Print" (the summary memos and the three cross-section
// charts), File > "Printer &Setup", the Print buttons of the six report pages and
// Export > "Report as &PDF…". The geometry comes from the core (core/print/PrintLayout.h), the
// report pages and the PDF are painted by flowmere_pdf. The commands register themselves.
#include <QString>
#include <functional>

#include "core/export/PageSave.h"

class QPrinter;
class QWidget;

namespace fm::app {

class MainWindow;

// The window's printer: File > Print prints on it, Printer Setup and the print dialogs change it.
QPrinter& WindowPrinter();

// The print dialog of the report pages (and of File > Print when no printer is installed):
// true when the user confirmed. Tests replace it to print into a PDF file without a dialog.
extern std::function<bool(QPrinter& printer, QWidget* parent)> askPrinter;

// The font of File > Print: "Courier New" 12 pt, or the platform's fixed-pitch face where that
// family is not installed.
QString SummaryPrintFontFamily();

// File > "&Print" on the window printer: job title the site name, the memo lines at the top, the
// charts below them, the "Vertical" marker hidden while the charts are printed.
void PrintSummary(MainWindow& window);

// A page's Print button: the print dialog, then the page within margins measured from the paper
// edge, titled with the page's proposed name.
void PrintReportPage(MainWindow& window, ReportPage page);

} // namespace fm::app
