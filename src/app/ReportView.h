#pragma once
// Shows the core's report documents (paragraph and character formats as plain data) in the
// window's read-only rich-text boxes.

#include "core/export/ReportDocument.h"
#include "core/export/ReportLayout.h"

class QFont;
class QTextEdit;

namespace fm::app {

// Replaces the box's content by the document: alignment, left indent and tab stops per paragraph,
// character height and colour, drawn at three quarters of the printed size.
void ShowReportDocument(QTextEdit& box, const ReportDocument& doc);

// Widths of report texts as the box draws them in its font: at that scale a point of the
// document is a pixel, so the width is in the document's points.
TextWidthFn ReportViewTextWidth(const QFont& font);

} // namespace fm::app
