/*
 * Writes the BIBER XML export of the measurement on show. The results block and the notes,
 * operator and site all come from the summary's displayed texts rather than from the records. The
 * origin's traits then choose the Tarvo writer, which reads the verticals file, or the point
 * writer, which uses the point records.
 */
#include "core/workspace/WorkspaceXml.h"

#include "core/present/SummaryView.h"
#include "core/workspace/Workspace.h"
#include "support/DateTime.h"

namespace fm {

BiberResults BiberResultsOf(const SummaryView& s) {
    BiberResults r;
    r.width = s.field(SummaryField::Width);
    r.area = s.field(SummaryField::TotalArea);
    r.wettedPerimeter = s.field(SummaryField::WettedPerimeter);
    r.hydraulicRadius = s.field(SummaryField::HydrRadius);
    r.discharge = s.field(SummaryField::TotalDischarge);
    r.meanVelocity = s.field(SummaryField::MeanVelocity);
    r.maxVelocity = s.field(SummaryField::MaxVelocity);
    r.meanSurfaceVelocity = s.field(SummaryField::MeanSurfaceVelocity);
    r.maxSurfaceVelocity = s.field(SummaryField::MaxSurfaceVelocity);
    return r;
}

bool WriteWorkspaceXml(Workspace& ws, const ExportOptions& options, const std::string& stationNr,
                       const std::string& path, std::string* error) {
    BiberContext ctx;
    ctx.options = &options;
    // With an empty memo list the notes are empty; otherwise only the first memo entry is
    // exported.
    ctx.notes = ws.summary.memoNotes.empty() ? std::string() : ws.summary.memoNotes.front();
    ctx.operatorName = ws.summary.field(SummaryField::Operator);
    ctx.siteName = ws.summary.field(SummaryField::SiteName);
    ctx.stationNr = stationNr;
    ctx.results = BiberResultsOf(ws.summary);
    // The time is taken at each call, so two exports of the same measurement carry different
    // times.
    ctx.now = Now();
    ctx.ui = &ws.ui;
    // Only the point writer gets the banksAtMeasurementTimes trait of the origin; the Tarvo writer
    // gets no point records at all.
    return TraitsOf(ws.origin).verticalsFile
               ? WriteBiberXmlTarvo(ws.discharge, ws.VerticalsFilePath, ctx, path, error)
               : WriteBiberXmlPoint(ws.discharge, ws.point, TraitsOf(ws.origin).banksAtMeasurementTimes, ctx, path,
                                    error);
}

} // namespace fm
