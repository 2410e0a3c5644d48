/*
 * Paints report paragraphs and tables with QPainter, moving down one line per paragraph or table
 * row. Text positions are worked out in points from font metrics taken against the painter's
 * device, then turned into device units through dotsPerPoint_. Reserve and BreakPage share y_ and
 * pageEmpty_. A block goes on the current page when it fits or when the page is still empty;
 * otherwise newPage_ is called first.
 */
#include "pdf/ReportPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintDevice>
#include <algorithm>

#include "core/export/ReportLayout.h"
#include "support/Text.h"

namespace fm::pdf {

QFont ReportFont(double pointSize, const QString& family) {
    QFont f;
    // With no family given, the font falls back through three families; a given family gets the
    // fixed-pitch style hint.
    if (family.isEmpty())
        f.setFamilies({QString::fromLatin1(ReportFontFamily), QString::fromLatin1(ReportFontAlternative),
                       QStringLiteral("DejaVu Sans")});
    else
        f.setFamily(family);
    f.setStyleHint(family.isEmpty() ? QFont::SansSerif : QFont::TypeWriter);
    f.setPointSizeF(pointSize);
    // Text metrics of the paper, not of a screen.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Report text is Windows-1252 bytes, so it is converted to UTF-8 first because
// QString::fromStdString reads UTF-8.
QString FromReportText(const std::string& text) { return QString::fromStdString(cp1252ToUtf8(text)); }

ReportPainter::ReportPainter(QPainter& painter, const QRectF& area, double dotsPerPoint, std::function<bool()> newPage)
    : painter_(painter), area_(area), dotsPerPoint_(dotsPerPoint), newPage_(std::move(newPage)), y_(area.top()) {}

QFont ReportPainter::FontFor(const ReportParagraph& p, double scale) const {
    return ReportFont(ReportPointSize(p.heightPx) * scale, family_);
}

double ReportPainter::FitScale(const ReportDocument& doc) const {
    double widest = 0;
    for (const ReportParagraph& p : doc.paragraphs()) {
        const QFontMetricsF m(FontFor(p, 1.0), painter_.device());
        const TextWidthFn width = [&](std::string_view text, double) {
            return m.horizontalAdvance(FromReportText(std::string(text))) / dotsPerPoint_;
        };
        widest = std::max(widest, ReportLineExtent(p, width));
    }
    const double available = area_.width() / dotsPerPoint_;
    // Line extents are measured in points at the unscaled size, so a 625-point line in a 500-point
    // area gives 0.8.
    return widest > available && widest > 0 ? available / widest : 1.0;
}

double ReportPainter::Reserve(double height) {
    // No break happens on an empty page, so a block taller than the area still lands on a page
    // instead of breaking again and again.
    if (!pageEmpty_ && y_ + height > area_.bottom()) BreakPage();
    const double top = y_;
    y_ += height;
    pageEmpty_ = false;
    return top;
}

void ReportPainter::BreakPage() {
    // An empty page is kept, so back-to-back breaks add no blank pages.
    if (pageEmpty_) return;
    if (newPage_) newPage_();
    y_ = area_.top();
    pageEmpty_ = true;
}

void ReportPainter::Paint(const ReportDocument& doc, double scale) {
    for (const ReportParagraph& p : doc.paragraphs()) {
        const QFont font = FontFor(p, scale);
        const QFont unscaled = FontFor(p, 1.0);
        const QFontMetricsF m(font, painter_.device());
        const QFontMetricsF m1(unscaled, painter_.device());
        // Layout is measured with the unscaled font and its point positions are then multiplied by
        // scale, so every piece keeps its tab stop in proportion at any scale.
        const TextWidthFn width = [&](std::string_view text, double) {
            return m1.horizontalAdvance(FromReportText(std::string(text))) / dotsPerPoint_;
        };
        const double top = Reserve(m.lineSpacing());
        painter_.setFont(font);
        painter_.setPen(QColor(p.color.red, p.color.green, p.color.blue));
        const auto pieces = LayoutReportLine(p, width);
        // Centred and right-aligned paragraphs move as a whole within the area.
        double shift = 0;
        if (!pieces.empty() && p.alignment != ReportAlignment::Left) {
            // Example: in an area 1000 units wide, a line ending at 600 shifts 200 when centred
            // and 400 when right-aligned. A line wider than the area gets no shift.
            const double end = (pieces.back().x + pieces.back().width) * scale * dotsPerPoint_;
            const double room = std::max(0.0, area_.width() - end);
            shift = p.alignment == ReportAlignment::Center ? room / 2 : room;
        }
        for (const ReportLinePiece& piece : pieces) {
            // Whitespace-only pieces are skipped, but their space still counts in the layout.
            if (trimView(piece.text).empty()) continue;
            painter_.drawText(QPointF(area_.left() + shift + piece.x * scale * dotsPerPoint_, top + m.ascent()),
                              FromReportText(piece.text));
        }
    }
}

void ReportPainter::PaintTable(const ReportDocument& doc) {
    std::vector<std::vector<QString>> rows;
    std::vector<double> widths; // in points, at the paragraphs' own size
    double size = ReportPointSize(ReportDefaultHeightPx);
    for (const ReportParagraph& p : doc.paragraphs()) {
        // size ends as the last paragraph's point size and sets the column gap.
        size = ReportPointSize(p.heightPx);
        const QFontMetricsF m(FontFor(p, 1.0), painter_.device());
        std::vector<QString> cells;
        for (std::string_view cell : SplitReportPieces(p.text)) cells.push_back(FromReportText(trim(cell)));
        for (size_t i = 0; i < cells.size(); ++i) {
            if (widths.size() <= i) widths.push_back(0);
            widths[i] = std::max(widths[i], m.horizontalAdvance(cells[i]) / dotsPerPoint_);
        }
        rows.push_back(std::move(cells));
    }
    const double gap = size * 0.8;
    double total = 0;
    for (double w : widths) total += w + gap;
    const double available = area_.width() / dotsPerPoint_;
    // Widths of 40 and 60 with an 8-point gap total 116 points. In a 58-point area the scale is
    // 0.5 and the second column starts at 24 points.
    const double scale = total > available ? available / total : 1.0;
    ReportParagraph style;
    // Every row is drawn at the first paragraph's size, scaled; an empty document falls back to
    // the default height.
    style.heightPx = doc.paragraphs().empty() ? ReportDefaultHeightPx : doc.paragraphs().front().heightPx;
    const QFont font = FontFor(style, scale);
    const QFontMetricsF m(font, painter_.device());
    for (const auto& cells : rows) {
        const double top = Reserve(m.lineSpacing());
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        double x = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            // Empty cells draw nothing but still advance x, which keeps later cells in their
            // columns.
            if (!cells[i].isEmpty())
                painter_.drawText(QPointF(area_.left() + x * scale * dotsPerPoint_, top + m.ascent()), cells[i]);
            x += widths[i] + gap;
        }
    }
}

} // namespace fm::pdf
