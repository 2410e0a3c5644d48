#pragma once
// The read-only fields of the Torvel import window after a load, in the window's order: which
// field (an enum), its English caption and its text (UTF-8). The window gives each caption label
// its object name (TorvelImportDialog.cpp), and that name makes the caption's language key; the
// core never names a label.
#include <string>
#include <vector>

namespace fm {

class TorvelReader;

enum class TorvelImportField {
    Discharge, Width, Area, MeanDepth, MeanVelocity, SectionMethod, NrOfVerticals, StartEdge, FirstEdge,
    LastEdge, Stage, Operator, Site, Instrument, SerialNr, DateTime
};

struct TorvelImportLine {
    TorvelImportField field;
    const char* caption; // English; the window translates it by the label's key
    std::string text;
};

// Empty unless the reader's last load succeeded. Numbers as the window shows them: discharge
// with 4 decimals, width, area, mean depth and velocity with 3, edges and stage with 2.
std::vector<TorvelImportLine> TorvelImportSummary(const TorvelReader& reader);

} // namespace fm
