#pragma once
// Shows the core's report documents (paragraph and character formats as plain data) in the
// window's read-only rich-text boxes, and turns plain line lists into such documents.
#include <string>
#include <vector>

#include "core/export/ReportDocument.h"

class QTextEdit;

namespace fm::app {

// Replaces the box's content by the document: alignment, left indent and tab stops per paragraph
// (points, drawn at the screen's 96 pixels per inch), character height in pixels and colour.
void ShowReportDocument(QTextEdit& box, const ReportDocument& doc);

// A document of plain lines in the current default formats (what a text box holds).
ReportDocument DocumentFromLines(const std::vector<std::string>& lines);

// Shows plain lines (Windows-1252) in a text box, one paragraph each.
void ShowLines(QTextEdit& box, const std::vector<std::string>& lines);

// The lines a text box holds (Windows-1252), one per paragraph.
std::vector<std::string> LinesOf(const QTextEdit& box);

} // namespace fm::app
