#pragma once
// Rich text (RTF 1.x) of a report document, as a word processor opens it: Windows-1252 text,
// tab stops and indent in twips, character heights in half points, a colour table.
#include <string>

#include "core/export/ReportDocument.h"

namespace fm {

// Pixel heights are taken at 96 dots per inch (the report window's screen).
int RtfHalfPointsFromPixels(int pixels);

std::string ReportToRtf(const ReportDocument& doc);

} // namespace fm
