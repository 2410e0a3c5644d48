/*
 * Computes printed-page positions in printer dots from sizes alone: a summary page with memo lines
 * stacked from the top and three equal chart rectangles below, and a report page area from inch
 * margins and the printer's offsets.
 */
#include "core/print/PrintLayout.h"

#include <algorithm>

#include "support/Text.h"

namespace fm {

namespace {

// Fraction of a page length, cut toward zero.
int Part(double fraction, int length) { return static_cast<int>(fraction * length); }

} // namespace

SummaryPrintLayout LayoutSummaryPrint(int pageWidth, int pageHeight, int lineHeight, size_t lineCount) {
    SummaryPrintLayout out;
    out.x = Part(0.05, pageWidth);
    int y = Part(0.05, pageHeight);
    out.lineTops.reserve(lineCount);
    for (size_t i = 0; i < lineCount; ++i) {
        out.lineTops.push_back(y);
        y += lineHeight;
    }
    // The 5 % gap is added in floating point and cut once. E.g. page height 1000, 10 lines of 20
    // dots: text ends at 250, charts start at 300 and each gets (1000-300)/4 = 175 dots, so endY
    // is 825.
    y = static_cast<int>(0.05 * pageHeight + y);
    const int h = (pageHeight - y) / 4;
    const int right = Part(0.95, pageWidth);
    for (auto& r : out.charts) {
        r = PrintRect{out.x, y, right, y + h};
        y += h;
    }
    out.endY = y;
    return out;
}

std::vector<std::string> SummaryPrintLines(const std::string& memo1, const std::string& memo2) {
    std::vector<std::string> lines = SplitAtDelimiters(memo1, "\r\n");
    for (auto& l : SplitAtDelimiters(memo2, "\r\n")) lines.push_back(std::move(l));
    return lines;
}

PrintRect PageAreaFromMargins(const PrinterGeometry& p, const PrintMargins& m) {
    auto dots = [](int dpi, double inches) { return static_cast<int>(dpi * inches); };
    PrintRect r;
    r.left = dots(p.dpiX, m.left) - p.offsetX;
    r.right = p.pageWidth - (dots(p.dpiX, m.right) - p.offsetX);
    r.top = dots(p.dpiY, m.top) - p.offsetY;
    r.bottom = p.pageHeight - (dots(p.dpiY, m.bottom) - p.offsetY);
    // A margin narrower than the printer's unprintable rim ends at the printable area.
    r.left = std::clamp(r.left, 0, p.pageWidth);
    r.right = std::clamp(r.right, r.left, p.pageWidth);
    r.top = std::clamp(r.top, 0, p.pageHeight);
    r.bottom = std::clamp(r.bottom, r.top, p.pageHeight);
    return r;
}

} // namespace fm
