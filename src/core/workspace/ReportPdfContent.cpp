/*
 * Assembles the PDF report's data from the workspace: the summary page built at the default tab
 * unit, the site name and time from the summary fields, the cross-section charts and the three
 * left-axis captions. The verticals page is added where the origin's traits ask for it.
 */
#include "core/workspace/ReportPdfContent.h"

#include "core/export/PageSave.h"
#include "core/export/ReportLayout.h"
#include "core/workspace/ReportPages.h"
#include "core/workspace/Workspace.h"
#include "core/workspace/WorkspaceCharts.h"

namespace fm {

ReportPdfContent ReportPdfContentFor(const Workspace& ws) {
    ReportPdfContent c;
    // No measure function is passed, so the columns use the report font's own widths.
    const ReportPages pages = BuildReportPages(ws, ReportDefaultTabUnit);
    c.siteName = ws.summary.field(SummaryField::SiteName);
    c.measurementTime = ws.summary.field(SummaryField::DateTime);
    c.report = pages.summary;
    c.charts = BuildCrossSection(ws);
    c.leftAxisTitles = {ws.captions.get(Caption::VelocityAxis), ws.captions.get(Caption::DischargeAxis),
                        ws.captions.get(Caption::DepthAxis)};
    // Otherwise verticals stays an empty document.
    if (TraitsOf(ws.origin).verticalsInPdfReport) c.verticals = pages.verticals;
    return c;
}

std::string ReportPdfFileName(const std::string& siteName) {
    // The summary page's proposed name only gets the extension added.
    std::string name = ProposedPageName(siteName, ReportPage::Summary);
    return name + ".pdf";
}

} // namespace fm
