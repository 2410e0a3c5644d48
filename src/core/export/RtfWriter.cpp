#include "core/export/RtfWriter.h"

#include <vector>

#include "core/export/ReportLayout.h"
#include "support/Format.h"

namespace fm {

int RtfHalfPointsFromPixels(int pixels) {
    // pt = px × 72 / 96; half points = px × 1.5, halves rounded up.
    return pixels <= 0 ? 0 : (pixels * 3 + 1) / 2;
}

namespace {

void appendEscaped(std::string& out, const std::string& text) {
    for (unsigned char c : text) {
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c < 0x20) {
            // other control characters have no place in a paragraph's text
        } else if (c >= 0x80) {
            out += strf("\\'%02x", c);
        } else {
            out += static_cast<char>(c);
        }
    }
}

const char* alignmentWord(ReportAlignment a) {
    switch (a) {
    case ReportAlignment::Center: return "\\qc";
    case ReportAlignment::Right: return "\\qr";
    default: return "\\ql";
    }
}

} // namespace

std::string ReportToRtf(const ReportDocument& doc, PaperSize paperSize) {
    // Colour table: index 1 is black, further colours in order of first use.
    std::vector<ReportColor> colors{ReportBlack};
    auto colorIndex = [&](ReportColor c) {
        for (size_t i = 0; i < colors.size(); ++i)
            if (colors[i] == c) return static_cast<int>(i) + 1;
        colors.push_back(c);
        return static_cast<int>(colors.size());
    };
    std::string body;
    for (const auto& p : doc.paragraphs()) {
        body += "\\pard";
        body += alignmentWord(p.alignment);
        if (p.leftIndentPt > 0) body += strf("\\li%d", p.leftIndentPt * 20);
        for (int stop : p.tabStopsPt) body += strf("\\tx%d", stop * 20);
        body += strf("\\plain\\f0\\fs%d\\cf%d ", RtfHalfPointsFromPixels(p.heightPx), colorIndex(p.color));
        appendEscaped(body, p.text);
        body += "\\par\r\n";
    }
    // A sans-serif family every word processor has (or its metric twin), and a page on which the
    // widest line fits between the margins, so the tab-stop grid is laid out as in the window.
    const ReportPaper paper = ChooseReportPaper(doc, paperSize);
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deftab720\r\n";
    out += strf("{\\fonttbl{\\f0\\fswiss\\fcharset0 %s{\\*\\falt %s};}}\r\n", ReportFontFamily,
                ReportFontAlternative);
    out += "{\\colortbl ;";
    for (const auto& c : colors) out += strf("\\red%d\\green%d\\blue%d;", c.red, c.green, c.blue);
    out += "}\r\n";
    out += strf("\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%d\\margb%d%s\r\n", paper.widthTwips,
                paper.heightTwips, paper.marginLeft, paper.marginRight, paper.marginTop, paper.marginBottom,
                paper.landscape ? "\\landscape" : "");
    out += "\\viewkind4\\uc1\r\n";
    out += body;
    out += "}\r\n";
    return out;
}

} // namespace fm
