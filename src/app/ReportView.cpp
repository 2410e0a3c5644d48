#include "app/ReportView.h"

#include <algorithm>
#include <map>
#include <memory>

#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "app/AppText.h"

namespace fm::app {

namespace {

// The report is drawn at three quarters of its printed size so that its 65-unit lines fit the
// page: tab stops in points become as many pixels, heights in pixels shrink by the same factor.
constexpr qreal kViewScale = 0.75;
qreal PixelsFromPoints(int points) { return points * 96.0 / 72.0 * kViewScale; }
int ViewPixels(int pixels) { return std::max(9, static_cast<int>(pixels * kViewScale + 0.5)); }
// The pixel size of a character height given in points: 96 dpi at three quarters.
int ViewPixelsOfPoints(double points) { return std::max(9, static_cast<int>(points + 0.5)); }

Qt::Alignment AlignmentOf(ReportAlignment a) {
    switch (a) {
    case ReportAlignment::Left: return Qt::AlignLeft;
    case ReportAlignment::Center: return Qt::AlignHCenter;
    case ReportAlignment::Right: return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

} // namespace

void ShowReportDocument(QTextEdit& box, const ReportDocument& doc) {
    box.clear();
    QTextDocument* d = box.document();
    QTextCursor cursor(d);
    const QFont base = box.font();
    bool first = true;
    for (const ReportParagraph& p : doc.paragraphs()) {
        QTextBlockFormat block;
        block.setAlignment(AlignmentOf(p.alignment));
        block.setLeftMargin(PixelsFromPoints(p.leftIndentPt));
        QList<QTextOption::Tab> tabs;
        for (int stop : p.tabStopsPt) tabs.append(QTextOption::Tab(PixelsFromPoints(stop), QTextOption::LeftTab));
        block.setTabPositions(tabs);
        QTextCharFormat chars;
        QFont f = base;
        f.setPixelSize(ViewPixels(p.heightPx > 0 ? p.heightPx : ReportDefaultHeightPx));
        chars.setFont(f);
        chars.setForeground(QColor(p.color.red, p.color.green, p.color.blue));
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(chars);
            first = false;
        } else {
            cursor.insertBlock(block, chars);
        }
        cursor.insertText(fromCp1252(p.text), chars);
    }
    box.moveCursor(QTextCursor::Start);
}

TextWidthFn ReportViewTextWidth(const QFont& font) {
    // A report asks for thousands of widths in a handful of sizes: one metrics object per size.
    auto metrics = std::make_shared<std::map<int, QFontMetricsF>>();
    return [font, metrics](std::string_view text, double sizePt) {
        const int pixels = ViewPixelsOfPoints(sizePt);
        auto it = metrics->find(pixels);
        if (it == metrics->end()) {
            QFont f = font;
            f.setPixelSize(pixels);
            it = metrics->emplace(pixels, QFontMetricsF(f)).first;
        }
        return it->second.horizontalAdvance(fromCp1252(std::string(text)));
    };
}

} // namespace fm::app
