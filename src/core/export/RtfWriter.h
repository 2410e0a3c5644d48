#pragma once
// Rich text (RTF 1.x) of a report document, as a word processor opens it: Windows-1252 text,
// tab stops and indent in twips, character heights in half points, a colour table, the page.
#include <string>

#include "core/export/ReportDocument.h"
#include "core/export/ReportLayout.h"

namespace fm {

// Pixel heights are taken at 96 dots per inch (the report window's screen).
int RtfHalfPointsFromPixels(int pixels);

// The page declared in the header (size, orientation, margins) is the one on which the widest
// line fits (ChooseReportPaper); the font is the report's sans-serif family.
std::string ReportToRtf(const ReportDocument& doc, PaperSize paper = PaperSize::A4);

} // namespace fm
