#pragma once
// The rich-text pages of the main window built from the workspace: the report header, the
// discharge summary report, the field quality check, and the text pages (verticals, notes, point
// data, time series) as documents that can be saved or printed.
#include "core/export/ExportOptions.h"
#include "core/export/PageSave.h"
#include "core/present/ReportBuilder.h"

namespace fm {

class Workspace;

// What the report reads from the workspace; w is the tab unit (a measured value from the window,
// ReportDefaultTabUnit otherwise), measure the widths of texts when the columns are fitted to them
// (the window's font; none: the report font's widths).
ReportSource ReportSourceFor(const Workspace& ws, int w = ReportDefaultTabUnit, const TextWidthFn& measure = {});

struct ReportPages {
    ReportDocument header;       // reHeader: the four header lines that lead a text save
    ReportDocument summary;      // reSummary
    ReportDocument qualityCheck; // reQAReport
    ReportDocument verticals;    // reVerticalsData
    ReportDocument notes;        // reNotes
    ReportDocument points;       // rePointData
    ReportDocument rawPoints;    // reRawPointData

    const ReportDocument& page(ReportPage p) const;
};

ReportPages BuildReportPages(const Workspace& ws, int w = ReportDefaultTabUnit, const TextWidthFn& measure = {});

} // namespace fm
