#include "app/ReportView.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "app/AppText.h"

namespace fm::app {

namespace {

// Report units are points; the report window measured them at 96 pixels per inch.
qreal PixelsFromPoints(int points) { return points * 96.0 / 72.0; }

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
        f.setPixelSize(p.heightPx > 0 ? p.heightPx : ReportDefaultHeightPx);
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

} // namespace fm::app
