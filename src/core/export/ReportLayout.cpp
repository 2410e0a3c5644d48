/*
 * Lays out report paragraphs as tab-separated pieces, measures how far lines and whole documents
 * reach, widens shared tab stops so that texts fit their columns, and picks the page for a saved
 * report. SplitReportPieces cuts a paragraph at its tabs. LayoutReportLine walks those pieces and
 * moves each later piece to the first stop right of the running position, and the extent functions
 * take where the last piece ends. fitTable and FitReportColumns split the same way to push the
 * stops of each run of paragraphs right and write them back through setParagraphTabStops.
 * ChooseReportPaper measures the widest line with every width scaled by ReportWidthSlack.
 */
#include "core/export/ReportLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/export/RtfWriter.h"

namespace fm {

namespace {

// Advance widths of Arial (and of its metric twins) in 1/1000 em for the printable ASCII
// characters 32..126.
constexpr std::array<short, 95> kArialWidths = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, // ' '../
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556,                               // 0..9
    278, 278, 584, 584, 584, 556, 1015,                                             // :..@
    667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833,                // A..M
    722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611,                // N..Z
    278, 278, 278, 469, 556, 333,                                                   // [..`
    556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833,                // a..m
    556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500,                // n..z
    334, 260, 334, 584};                                                            // {..~

// Letters beyond ASCII (accented letters, degree sign, superscripts): the width of a capital,
// on the wide side.
constexpr int kOtherWidth = 667;

} // namespace

// Always returns at least one piece: an empty text gives one empty piece, and a trailing tab gives
// an empty last piece. The views point into text's storage, so they are only usable while that
// storage lives.
std::vector<std::string_view> SplitReportPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t tab = text.find('\t', start);
        // The last piece has no tab after it and takes the rest; otherwise its length is tab -
        // start, e.g. "ab\tc" with start 0 and tab 2 gives "ab".
        pieces.push_back(text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return pieces;
        start = tab + 1;
    }
}

// Example: 16 px gives (48 + 1) / 2 = 24 half points, so 12 pt; 13 px gives (39 + 1) / 2 = 20 half
// points, so 10 pt.
double ReportPointSize(int heightPx) { return RtfHalfPointsFromPixels(heightPx) / 2.0; }

// Sums per-character widths in thousandths of an em, then scales them by the size: "Hi" at 10 pt
// is (722 + 222) * 10 / 1000 = 9.44 pt. Control bytes 0..31 and 127 add nothing.
double ReportFontWidth(std::string_view text, double sizePt) {
    long units = 0;
    for (unsigned char c : text) {
        if (c >= 32 && c <= 126) units += kArialWidths[c - 32];
        else if (c >= 0x80) units += kOtherWidth;
    }
    return units * sizePt / 1000.0;
}

std::vector<ReportLinePiece> LayoutReportLine(const ReportParagraph& p, const TextWidthFn& width) {
    std::vector<ReportLinePiece> pieces;
    const double size = ReportPointSize(p.heightPx);
    double x = p.leftIndentPt;
    for (std::string_view piece : SplitReportPieces(p.text)) {
        if (!pieces.empty()) {
            // The first stop right of the text so far; past the paragraph's own stops, the defaults.
            double next = -1;
            // Takes the first stop greater than x, which is the nearest one only if the
            // paragraph's stops are ascending. A stop lying exactly at x is skipped, because the
            // next piece must start strictly to the right of the text.
            for (int stop : p.tabStopsPt)
                if (stop > x + 1e-9) {
                    next = stop;
                    break;
                }
            // Example: x = 40 past all own stops gives (floor(40 / 36) + 1) * 36 = 72; x = 72
            // gives 108, so text ending on a default stop moves on to the next one.
            if (next < 0) next = (std::floor(x / ReportDefaultTabPt + 1e-9) + 1) * ReportDefaultTabPt;
            x = next;
        }
        const double w = width(piece, size);
        pieces.push_back(ReportLinePiece{std::string(piece), x, w});
        x += w;
    }
    return pieces;
}

double ReportLineExtent(const ReportParagraph& p, const TextWidthFn& width) {
    const auto pieces = LayoutReportLine(p, width);
    return pieces.empty() ? 0 : pieces.back().x + pieces.back().width;
}

double ReportDocumentExtent(const ReportDocument& doc, const TextWidthFn& width) {
    double widest = 0;
    for (const auto& p : doc.paragraphs()) widest = std::max(widest, ReportLineExtent(p, width));
    return widest;
}

namespace {

// Whether a piece after index k holds text: only then does the tab after piece k need its stop.
bool textAfter(const std::vector<std::string_view>& pieces, size_t k) {
    for (size_t i = k + 1; i < pieces.size(); ++i)
        if (!pieces[i].empty()) return true;
    return false;
}

// Works on a copy of the stops that every paragraph in [first, end) shares. It settles the stops
// left to right, so stop k - 1 already includes every earlier shift when piece k is measured from
// it.
void fitTable(ReportDocument& doc, size_t first, size_t end, int unit, const TextWidthFn& width) {
    const auto& paragraphs = doc.paragraphs();
    std::vector<int> stops = paragraphs[first].tabStopsPt;
    std::vector<std::vector<std::string_view>> pieces;
    for (size_t i = first; i < end; ++i) pieces.push_back(SplitReportPieces(paragraphs[i].text));
    bool moved = false;
    for (size_t k = 0; k < stops.size(); ++k) {
        double reach = 0;
        for (size_t i = first; i < end; ++i) {
            const auto& line = pieces[i - first];
            // A line with no piece k, or with only empty pieces after it, puts no limit on stop k,
            // so a line's last text may run past any stop.
            if (k >= line.size() || !textAfter(line, k)) continue;
            const ReportParagraph& p = paragraphs[i];
            const double size = ReportPointSize(p.heightPx);
            const double start = k == 0 ? p.leftIndentPt : stops[k - 1];
            // The reach is where piece k and one blank after it end, taken as the widest over all
            // lines of the table.
            reach = std::max(reach, start + width(line[k], size) + width(" ", size));
        }
        if (reach <= stops[k]) continue;
        // Example: stop 72, reach 80.5 and unit 10 give ceil(0.85) = 1, a shift of 10, so stop k
        // becomes 82 and every later stop also moves 10, which keeps the gaps between the later
        // columns.
        const int shift = static_cast<int>(std::ceil((reach - stops[k]) / unit - 1e-9)) * unit;
        for (size_t j = k; j < stops.size(); ++j) stops[j] += shift;
        moved = true;
    }
    // A table that needed no shift is left untouched.
    if (!moved) return;
    for (size_t i = first; i < end; ++i) doc.setParagraphTabStops(i, stops);
}

} // namespace

void FitReportColumns(ReportDocument& doc, int unit, const TextWidthFn& width) {
    // Without a positive unit or a measuring function the document keeps all its stops.
    if (unit < 1 || !width) return;
    const auto& paragraphs = doc.paragraphs();
    size_t first = 0;
    while (first < paragraphs.size()) {
        // A table is a maximal run of consecutive paragraphs whose stop lists are equal; a run
        // with no stops is skipped.
        size_t end = first + 1;
        while (end < paragraphs.size() && paragraphs[end].tabStopsPt == paragraphs[first].tabStopsPt) ++end;
        if (!paragraphs[first].tabStopsPt.empty()) fitTable(doc, first, end, unit, width);
        first = end;
    }
}

ReportPaper ChooseReportPaper(const ReportDocument& doc, PaperSize paper, const TextWidthFn& width) {
    const int shortSide = paper == PaperSize::A4 ? 11906 : 12240; // 210 mm, 8.5"
    const int longSide = paper == PaperSize::A4 ? 16838 : 15840;  // 297 mm, 11"
    // Laid out in a font that runs wider than the named one: the tab stops stay where they are.
    const TextWidthFn wider = [&width](std::string_view text, double size) { return width(text, size) * ReportWidthSlack; };
    // Points times 20 gives twips, rounded up. Example: an extent of 470 pt needs 9400 twips, more
    // than A4 portrait's 11906 - 2880 = 9026, so landscape is tried, which has 16838 - 1440 =
    // 15398.
    const int needed = static_cast<int>(std::ceil(ReportDocumentExtent(doc, wider) * 20));
    ReportPaper portrait{shortSide, longSide, 1440, 1440, 1440, 1440, false};
    if (needed <= portrait.textWidthTwips()) return portrait;
    ReportPaper landscape{longSide, shortSide, 720, 720, 720, 720, true};
    // Only the width grows to hold the line; the height stays the short side.
    if (needed > landscape.textWidthTwips()) landscape.widthTwips = needed + landscape.marginLeft + landscape.marginRight;
    return landscape;
}

} // namespace fm
