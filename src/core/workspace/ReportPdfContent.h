#pragma once
// What the PDF report shows, as plain data built from the measurement on show: the discharge
// summary report, the three cross-section charts with their axis titles and, for point
// measurements, the verticals table. The window and flowmere-cli both build it here, so they
// write the same document; the painting itself (Qt) lives in src/pdf.
#include <array>
#include <string>

#include "core/charts/CrossSection.h"
#include "core/export/ReportDocument.h"

namespace fm {

class Workspace;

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

} // namespace fm
