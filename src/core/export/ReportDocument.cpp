/*
 * Appends paragraphs that each copy the document's current paragraph and character formats, and
 * turns the paragraphs back into a list of texts or into CR LF plain text.
 */
#include "core/export/ReportDocument.h"

namespace fm {

void ReportDocument::appendLine(const std::string& text) {
    // A line end inside the text starts a new paragraph with the same formats.
    size_t start = 0;
    // CR LF counts as one break, a lone CR or LF as one each: "a\r\nb\n\nc" gives "a", "b", "",
    // "c"; an empty text gives one empty paragraph.
    while (true) {
        size_t end = text.find_first_of("\r\n", start);
        ReportParagraph p;
        p.text = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        p.alignment = alignment_;
        p.leftIndentPt = leftIndentPt_;
        p.tabStopsPt = tabStopsPt_;
        p.heightPx = heightPx_;
        p.color = color_;
        paragraphs_.push_back(std::move(p));
        if (end == std::string::npos) break;
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        // A break at the very end adds no empty paragraph after it: "a\n" gives only "a".
        if (start >= text.size()) break;
    }
}

std::vector<std::string> ReportDocument::lines() const {
    std::vector<std::string> out;
    out.reserve(paragraphs_.size());
    for (const auto& p : paragraphs_) out.push_back(p.text);
    return out;
}

std::string ReportPlainText(const ReportDocument& doc) {
    std::string out;
    for (const auto& p : doc.paragraphs()) {
        out += p.text;
        out += "\r\n";
    }
    return out;
}

} // namespace fm
