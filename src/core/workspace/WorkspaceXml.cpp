#include "core/workspace/WorkspaceXml.h"

#include "core/export/BiberXml.h"
#include "core/present/SummaryField.h"
#include "core/workspace/Workspace.h"
#include "support/DateTime.h"

namespace fm {

bool WriteWorkspaceXml(Workspace& ws, const ExportOptions& options, const std::string& stationNr,
                       const std::string& path, std::string* error) {
    BiberContext ctx;
    ctx.options = &options;
    ctx.notes = ws.summary.memoNotes.empty() ? std::string() : ws.summary.memoNotes.front();
    ctx.operatorName = ws.summary.field(SummaryFieldName(SummaryField::Operator));
    ctx.siteName = ws.summary.field(SummaryFieldName(SummaryField::SiteName));
    ctx.stationNr = stationNr;
    ctx.fieldText = [&ws](const std::string& n) { return ws.summary.field(n); };
    ctx.now = Now();
    ctx.ui = &ws.ui;
    return ws.measurementKind == MeasurementKind::Tarvo
               ? WriteBiberXmlTarvo(ws.discharge, ws.VerticalsFilePath, ctx, path, error)
               : WriteBiberXmlPoint(ws.discharge, ws.point, ws.pointSource == PointSource::TorvelImport, ctx, path,
                                    error);
}

} // namespace fm
