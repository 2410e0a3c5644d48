#pragma once
// Shows the core's report documents (paragraph and character formats as plain data) in the
// window's read-only rich-text boxes.

#include "core/export/ReportDocument.h"

class QTextEdit;

namespace fm::app {

// Replaces the box's content by the document: alignment, left indent and tab stops per paragraph
// (points, drawn at the screen's 96 pixels per inch), character height in pixels and colour.
void ShowReportDocument(QTextEdit& box, const ReportDocument& doc);

} // namespace fm::app
