#pragma once
// Where things go on a printed page, in printer dots, without a printer: the summary print of
// File > Print (memo lines, then the three cross-section charts) and the page area of a report
// page printed with margins measured from the paper edge.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace fm {

struct PrintRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const PrintRect&, const PrintRect&) = default;
};

// The summary print: every line at (x, lineTops[i]); the charts speed, discharge per vertical and
// depth, in that order, below the text. x and the first line start 5 % into the page; the charts
// start 5 % of the page height below the last line and each takes a quarter of the height that is
// left (integer division); they end at 95 % of the page width.
struct SummaryPrintLayout {
    int x = 0;
    std::vector<int> lineTops;
    std::array<PrintRect, 3> charts{};
    int endY = 0; // below the last chart, where the closing blank goes
};

SummaryPrintLayout LayoutSummaryPrint(int pageWidth, int pageHeight, int lineHeight, size_t lineCount);

// The printed lines of the two summary memos: split at CR and LF, empty lines dropped, the first
// memo's lines before the second's.
std::vector<std::string> SummaryPrintLines(const std::string& memo1, const std::string& memo2);

// What a printer reports about its page: resolution (dots per inch), the offset of the printable
// area from the paper edge and the size of the page the program draws on, all in printer dots.
struct PrinterGeometry {
    int dpiX = 0, dpiY = 0;
    int offsetX = 0, offsetY = 0;
    int pageWidth = 0, pageHeight = 0;
};

struct PrintMargins {
    double left = 0, right = 0, top = 0, bottom = 0; // inches from the paper edge
};

// The report pages print with 0.2" left and right and 0.5" top and bottom.
inline constexpr PrintMargins ReportPageMargins{0.2, 0.2, 0.5, 0.5};

// The drawing area in page coordinates: each margin (resolution x inches, cut toward zero) is
// measured from the paper edge, so the printable offset is taken off it:
//   left = dpiX*l - offsetX, right = pageWidth - (dpiX*r - offsetX),
//   top = dpiY*t - offsetY, bottom = pageHeight - (dpiY*b - offsetY);
// a margin narrower than the unprintable rim is kept inside the page (never a negative edge).
PrintRect PageAreaFromMargins(const PrinterGeometry& printer, const PrintMargins& margins);

} // namespace fm
