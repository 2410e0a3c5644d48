/*
 * Builds every report page of the main window from one ReportSource made from the workspace. The
 * header, summary and quality-check pages come from the report builder. The verticals, notes,
 * point and raw-sample pages are line-by-line copies of the workspace's lists. page() maps a
 * ReportPage value to its document and has no case for the header, which is reached only as a
 * field.
 */
#include "core/workspace/ReportPages.h"

#include "core/workspace/Workspace.h"

namespace fm {

namespace {

std::string joinTabs(const std::vector<std::string>& fields) {
    std::string line;
    // Fields are joined with a tab between each pair and none at the ends: {"a","b","c"} gives
    // "a\tb\tc", and no fields give an empty line.
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
    return line;
}

// A grid of the time-series page as tab-separated lines: titles, units, then the rows.
void appendGrid(ReportDocument& doc, const std::vector<std::string>& titles, const std::vector<std::string>& units,
                const std::vector<ZoxGridRow>& rows) {
    // An empty title or unit list adds no line, but each row adds one, even a row with no fields.
    if (!titles.empty()) doc.appendLine(joinTabs(titles));
    if (!units.empty()) doc.appendLine(joinTabs(units));
    for (const auto& r : rows) doc.appendLine(joinTabs(r.fields));
}

} // namespace

ReportSource ReportSourceFor(const Workspace& ws, int w, const TextWidthFn& measure) {
    ReportSource s = ws.MakeReportSource();
    // A tab unit of zero or below falls back to ReportDefaultTabUnit.
    s.w = w > 0 ? w : ReportDefaultTabUnit;
    // An empty measure leaves the one MakeReportSource set in place.
    if (measure) s.measure = measure;
    return s;
}

const ReportDocument& ReportPages::page(ReportPage p) const {
    switch (p) {
    case ReportPage::PointData: return points;
    case ReportPage::RawPointData: return rawPoints;
    case ReportPage::Summary: return summary;
    case ReportPage::Verticals: return verticals;
    case ReportPage::QualityCheck: return qualityCheck;
    case ReportPage::Notes: return notes;
    }
    // Reached only for a value outside the cases above.
    return summary;
}

ReportPages BuildReportPages(const Workspace& ws, int w, const TextWidthFn& measure) {
    const ReportSource s = ReportSourceFor(ws, w, measure);
    ReportPages pages;
    // The header, summary and quality-check documents are built from the same source, so they
    // share one tab unit and one measure.
    BuildReportHeader(pages.header, s);
    BuildMeasurementReport(pages.summary, s);
    BuildQualityCheckTables(pages.qualityCheck, s);
    const PointLists& d = ws.pointData;
    for (const auto& l : d.verticalsTable) pages.verticals.appendLine(l);
    // The notes already carry the general block that ShowMeasurement put on top of the
    // per-vertical notes.
    for (const auto& l : ws.notes) pages.notes.appendLine(l);
    appendGrid(pages.points, d.pointTitles, d.pointUnits, d.pointRows);
    appendGrid(pages.rawPoints, d.sampleTitles, d.sampleUnits, d.sampleRows);
    return pages;
}

} // namespace fm
