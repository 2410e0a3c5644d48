#pragma once
// The report as plain data: what a rich-text control would hold after the report builders ran.
// Paragraph formats (alignment, left indent, tab stops) and character formats (height, colour)
// are "current" states that every appended line takes, as a rich-text control does at its caret.
#include <cstdint>
#include <string>
#include <vector>

namespace fm {

enum class ReportAlignment { Left, Center, Right };

struct ReportColor {
    uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const ReportColor&, const ReportColor&) = default;
};
inline constexpr ReportColor ReportBlack{0, 0, 0};
inline constexpr ReportColor ReportRed{255, 0, 0};

// Character height of the report window's font (MS Sans Serif, 11 pixels high).
inline constexpr int ReportDefaultHeightPx = 11;

struct ReportParagraph {
    std::string text;                // 8-bit text (Windows-1252), tabs as '\t', no line end
    ReportAlignment alignment = ReportAlignment::Left;
    int leftIndentPt = 0;            // points
    std::vector<int> tabStopsPt;     // points, ascending as set
    int heightPx = ReportDefaultHeightPx;
    ReportColor color = ReportBlack;
};

class ReportDocument {
public:
    // Remove every paragraph; the current formats stay as they are (as in a cleared control).
    void clear() { paragraphs_.clear(); }

    // Append text as one paragraph with the current formats (the caret is always at the end).
    void appendLine(const std::string& text);

    void setAlignment(ReportAlignment a) { alignment_ = a; }
    void setLeftIndent(int points) { leftIndentPt_ = points < 0 ? 0 : points; }
    // Move the indent relative to where it is; it never goes left of the margin.
    void moveLeftIndent(int deltaPoints) { setLeftIndent(leftIndentPt_ + deltaPoints); }
    void setTabStops(std::vector<int> points) { tabStopsPt_ = std::move(points); }
    void setHeight(int pixels) { heightPx_ = pixels; }
    void setColor(ReportColor c) { color_ = c; }

    ReportAlignment alignment() const { return alignment_; }
    int leftIndent() const { return leftIndentPt_; }
    const std::vector<int>& tabStops() const { return tabStopsPt_; }
    int height() const { return heightPx_; }
    ReportColor color() const { return color_; }

    const std::vector<ReportParagraph>& paragraphs() const { return paragraphs_; }
    // Replaces the stops of paragraphs already appended (columns widened to their texts).
    void setParagraphTabStops(size_t index, std::vector<int> points) { paragraphs_.at(index).tabStopsPt = std::move(points); }
    std::vector<std::string> lines() const;

private:
    std::vector<ReportParagraph> paragraphs_;
    ReportAlignment alignment_ = ReportAlignment::Left;
    int leftIndentPt_ = 0;
    std::vector<int> tabStopsPt_;
    int heightPx_ = ReportDefaultHeightPx;
    ReportColor color_ = ReportBlack;
};

// Plain text: every paragraph's text followed by CR LF.
std::string ReportPlainText(const ReportDocument& doc);

} // namespace fm
