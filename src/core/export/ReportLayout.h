#pragma once
// How a report line lies on a page: where each tab-separated piece starts (the paragraph's tab
// stops, then the default stops every half inch, as word processors place them), how wide the
// line is, and the page of a saved report on which its widest line fits without wrapping.
// Widths come from a measuring function; ReportFontWidth measures in the report's font family
// (Arial, whose metric twin on Linux is Liberation Sans) without a window system.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/export/ReportDocument.h"

namespace fm {

// The report's font family: named in the RTF font table (with the alternative for systems
// without it) and used for the PDF report.
inline constexpr const char* ReportFontFamily = "Arial";
inline constexpr const char* ReportFontAlternative = "Liberation Sans";

// Default tab stops where a paragraph's own stops end (RTF \deftab720).
inline constexpr double ReportDefaultTabPt = 36.0;

// Character size in points of a report height in pixels, as the RTF states it (half points).
double ReportPointSize(int heightPx);

// Width in points of an 8-bit text in the report font at the given size.
using TextWidthFn = std::function<double(std::string_view text, double sizePt)>;
double ReportFontWidth(std::string_view text, double sizePt);

// The pieces of a line between its tabs, empty ones included ("a\t\tb": "a", "", "b").
std::vector<std::string_view> SplitReportPieces(std::string_view text);

struct ReportLinePiece {
    std::string text;
    double x = 0;     // points from the left margin
    double width = 0; // points
};

// The pieces of one paragraph (split at tabs) at their positions: the first at the left indent,
// each next one at the first tab stop right of where the text so far ends.
std::vector<ReportLinePiece> LayoutReportLine(const ReportParagraph& p, const TextWidthFn& width);
// Where the paragraph's text ends (points from the left margin).
double ReportLineExtent(const ReportParagraph& p, const TextWidthFn& width);
// The widest line of a document.
double ReportDocumentExtent(const ReportDocument& doc, const TextWidthFn& width);

// Widens the columns of a document to its texts. Paragraphs in a row with the same tab stops form
// one table: piece k+1 of a line (split at tabs) belongs at the line's k-th stop. Where piece k and
// a blank after it reach past that stop while a later piece of the line holds text, the stop and
// every stop after it move right by the overflow, rounded up to whole units, for every line of the
// table, so each piece stays in its column. A table whose texts fit keeps its stops.
void FitReportColumns(ReportDocument& doc, int unit, const TextWidthFn& width);

enum class PaperSize { A4, Letter };

// A page of the saved report, in twips (1/1440 inch).
struct ReportPaper {
    int widthTwips = 0, heightTwips = 0;
    int marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    bool landscape = false;
    int textWidthTwips() const { return widthTwips - marginLeft - marginRight; }
};

// The page is chosen for text this much wider than the named font's, so that a fallback font
// (DejaVu Sans runs about a tenth wider than Arial) wraps no line either.
inline constexpr double ReportWidthSlack = 1.15;

// Portrait with 1" margins when the widest line (laid out with the slack) fits; else landscape
// with 0.5" margins; a line wider still widens the landscape page until it fits.
ReportPaper ChooseReportPaper(const ReportDocument& doc, PaperSize paper = PaperSize::A4,
                              const TextWidthFn& width = ReportFontWidth);

} // namespace fm
