#pragma once
// The measurement report as a PDF: the discharge summary report (the same document, font and tab
// stops as the saved RTF, scaled down where a line is wider than the page), the three
// cross-section charts drawn as vectors from the core's chart data and, for point measurements,
// the verticals table. The window and flowmere-cli both build it from the workspace through
// ReportPdfContentFor, so they write the same document. Painting needs a QGuiApplication (for
// fonts); EnsureGuiApplication makes an offscreen one where a program has none.
#include <array>
#include <string>

#include "core/charts/CrossSection.h"
#include "core/export/ReportDocument.h"
#include "core/export/ReportLayout.h"

namespace fm {
class Workspace;
}

namespace fm::pdf {

struct ReportPdfContent {
    std::string siteName;        // 8-bit: the document title
    std::string measurementTime; // 8-bit: the measurement's date and time, the document subject
    ReportDocument report;       // the discharge summary report
    CrossSectionCharts charts;
    std::array<std::string, 3> leftAxisTitles; // speed, discharge per vertical, depth (with units)
    ReportDocument verticals;    // the verticals table (point measurements); empty otherwise
};

// From the measurement on show; the report uses the report font's nominal tab unit, so the PDF
// does not depend on the screen that made it.
ReportPdfContent ReportPdfContentFor(const Workspace& ws);

// "SITE_Summary.pdf": the summary page's proposed name with the PDF extension.
std::string ReportPdfFileName(const std::string& siteName);

// Makes a QGuiApplication on the offscreen platform unless the program has one (the CLI).
void EnsureGuiApplication();

// The PDF's bytes: A4 or Letter portrait, vector charts, embedded fonts.
std::string ReportPdfBytes(const ReportPdfContent& content, PaperSize paper = PaperSize::A4);

// Writes the PDF through a temporary file and a rename. False with the reason when the file
// cannot be written.
bool WriteReportPdf(const std::string& path, const ReportPdfContent& content, PaperSize paper = PaperSize::A4,
                    std::string* error = nullptr);

} // namespace fm::pdf
