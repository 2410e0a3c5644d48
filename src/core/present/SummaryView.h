#pragma once
// The summary of the measurement on show as plain data: the displayed text of every summary field
// (by SummaryField), the two summary memos, the notes and what the charts frame. The window shows
// it, the reports and exports read the very same texts. Texts are Windows-1252 bytes.
#include <string>
#include <vector>

#include "core/export/ReportDocument.h"
#include "core/present/SummaryField.h"

namespace fm {

struct SummaryView {
    SummaryTexts fields;                // a field never filled reads empty

    bool widthIsZero = false;           // the width field red, chart axes automatic
    bool stdDischargeVisible = true;    // "+/-" and its field (hidden where Q has no standard deviation)
    bool iceSeriesActive = false;       // ice-bottom and slush-boundary series (ice methods)
    bool noVerticalsShown = false;      // the "Error showing verticals" case: totals not filled

    std::vector<std::string> memo1;     // reMemo1
    std::vector<std::string> memo2;     // reMemo2
    std::vector<std::string> memoNotes; // memoNotes of the "Notes" tab

    ReportDocument qualityReport;       // reQAReport: depth sensor and quality-check tables
    ReportDocument report;              // reSummary: the measurement report

    int shownVerticals = 0;             // valid verticals with at least one good cell
    float minVelocity = 9999.0f;        // over the shown verticals, stored units
    float maxVelocity = 0.0f;
    int profileSelectorMax = 0;         // upper limit of the vertical selector
    std::string powerLawSeriesTitle;    // "Powerlaw [6]"

    // Text of a field, empty when it was never filled.
    const std::string& field(SummaryField f) const { return fields.get(f); }
};

} // namespace fm
