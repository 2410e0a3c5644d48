#pragma once
// The measurement report as a PDF: the discharge summary report (the same document, font and tab
// stops as the saved RTF, scaled down where a line is wider than the page), the three
// cross-section charts drawn as vectors from the core's chart data and, for point measurements,
// the verticals table, painted from a ReportPdfContent (core/workspace/ReportPdfContent.h).
// Painting needs a QGuiApplication (for fonts); EnsureGuiApplication makes an offscreen one where
// a program has none. The window links this library; flowmere-cli loads it as a module
// (ReportPdfModule.h), so that its other commands start without Qt.
#include <string>

#include "core/export/ReportLayout.h"
#include "core/workspace/ReportPdfContent.h"

namespace fm::pdf {

using fm::ReportPdfContent;
using fm::ReportPdfContentFor;
using fm::ReportPdfFileName;

// Makes a QGuiApplication on the offscreen platform unless the program has one (the CLI).
void EnsureGuiApplication();

// The PDF's bytes: A4 or Letter portrait, vector charts, embedded fonts.
std::string ReportPdfBytes(const ReportPdfContent& content, PaperSize paper = PaperSize::A4);

// Writes the PDF through a temporary file and a rename. False with the reason when the file
// cannot be written.
bool WriteReportPdf(const std::string& path, const ReportPdfContent& content, PaperSize paper = PaperSize::A4,
                    std::string* error = nullptr);

} // namespace fm::pdf
