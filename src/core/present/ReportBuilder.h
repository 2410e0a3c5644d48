#pragma once
// The measurement report built from what the main window shows: every line pairs the caption of a
// summary field with that field's displayed text, so the report says exactly what the screen says.
// Tab stops and the indent are multiples of w, the width in pixels of the letter "O" in the report
// window's font, applied as points.
#include <functional>
#include <string>
#include <vector>

#include "core/export/ExportOptions.h"
#include "core/instrument/Instrument.h"
#include "core/lang/Translator.h"
#include "core/export/ReportDocument.h"
#include "core/export/ReportLayout.h"
#include "core/present/SummaryField.h"

namespace fm {

class Captions;

// w when no window measured it (the CLI, tests): the "O" of MS Sans Serif at 11 pixels.
inline constexpr int ReportDefaultTabUnit = 8;


// What the report reads. Texts are Windows-1252 bytes.
struct ReportSource {
    const Captions* captions = nullptr;    // label captions (Caption::Width -> "Width(m)")
    const SummaryTexts* fields = nullptr;  // field texts (SummaryField::Width -> "12.50")
    Translator translate;                   // language lookup (key, default)
    std::vector<std::string> qaFields;      // quality-check record fields; line 0 is the record type
    std::vector<std::string> notes;         // lines of the notes page
    std::vector<std::string> warnings;      // ZOX warnings
    std::vector<std::string> qualityIssues;
    std::vector<std::string> timeSeries;
    Origin origin = Origin::None;           // what it offers decides the quality tables and "+/-"
    int headerMethod = 0;                   // measurement method recorded in the ZOX file header
    std::string lengthLabel = "(m)";        // unit texts of the unit scheme
    std::string velocityLabel = "(m/s)";
    float velocityFactor = 1.0f;
    int w = ReportDefaultTabUnit;
    // The stated stops are the English report's. A language whose texts need more room widens
    // the columns to them (FitReportColumns), measured by `measure` in points: the report font's
    // widths, or the font of the window that shows the report.
    bool fitColumns = false;
    TextWidthFn measure = ReportFontWidth;
};

// Text followed by a line end, in the current character format.
void AppendReportLine(ReportDocument& doc, const std::string& text);
// A line holding one blank, then height 20 px, black, left alignment and the heading text.
void AddReportHeading(ReportDocument& doc, const std::string& text);
// One row of the quality-check table; red with "FAIL" when the value lies outside [min, max],
// "Fail" when the text is not a number (then it counts as -1). The next row starts black again.
void AddCheckRow(ReportDocument& doc, const ReportSource& src, const std::string& name,
                 const std::string& valueText, double minimum, double maximum);

void BuildReportHeader(ReportDocument& doc, const ReportSource& src);
void BuildQualityCheckTables(ReportDocument& doc, const ReportSource& src);
void BuildMeasurementReport(ReportDocument& doc, const ReportSource& src);

} // namespace fm
