// export xml: the BIBER XML document with the options of the export dialog.
#include <cstdio>

#include "cli/CliSession.h"
#include "cli/Command.h"
#include "cli/ExportKinds.h"
#include "core/export/BiberXml.h"
#include "core/export/ExportOptions.h"
#include "core/present/SummaryField.h"
#include "core/workspace/Workspace.h"
#include "core/workspace/WorkspaceXml.h"
#include "support/Paths.h"

namespace fm::cli {

namespace {

int runXml(CliSession& session, const std::string& outputIn, const std::vector<std::string>& args) {
    Workspace& ws = session.workspace();
    IniFile* measurement = ws.MeasurementSettings ? &*ws.MeasurementSettings : nullptr;
    // The dialog's initial state: the stored options, the station number as the dialog finds it.
    ExportOptions o;
    o.LoadProgramSettings(ws.ProgramSettings);
    std::string mainStation = ws.summary.field(SummaryField::StationNr);
    o.Show(fm::ExportKind::Xml, mainStation, measurement);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--comma") {
            o.decimalSeparator = DecimalSeparator::Comma;
        } else if (a == "--point") {
            o.decimalSeparator = DecimalSeparator::Point;
        } else if (a == "--biber" && hasValue && (args[i + 1] == "5" || args[i + 1] == "7")) {
            o.biberVersion = args[++i] == "7" ? BiberVersion::V7 : BiberVersion::V5;
        } else if (a == "--stage-cm") {
            o.xmlUnits = XmlUnits::MetricStageCm;
        } else if (a == "--metric") {
            o.xmlUnits = XmlUnits::Metric;
        } else if (a == "--reference" && hasValue && (args[i + 1] == "surface" || args[i + 1] == "bottom")) {
            o.depthReference = args[++i] == "bottom" ? DepthReference::Bottom : DepthReference::Surface;
        } else if (a == "--station" && hasValue) {
            o.stationNr = args[++i];
        } else {
            return UnknownExportOption("xml", a);
        }
    }
    const std::string output = outputIn.empty() ? DefaultExportPath(ws, XmlExtension) : outputIn;
    if (!OutputAllowed(session, {output})) return ExitFailure;
    // Closing the dialog stores the options and hands the station number to the summary.
    // The document is still written when the options cannot be stored (a read-only folder):
    // the user is told why they were not kept.
    if (!o.Close(ws.ProgramSettings, measurement, mainStation)) {
        std::string reason = ws.ProgramSettings.lastError();
        if (reason.empty() && measurement) reason = measurement->lastError();
        session.ui().message(MessageKind::Warning, "Warning", "The export options were not stored: " + reason);
    }
    ws.summary.fields.set(SummaryField::StationNr, mainStation);

    std::string error;
    if (!WriteWorkspaceXml(ws, o, mainStation, output, &error)) {
        session.ui().message(MessageKind::Error, "Error", "No XML file written: " + error);
        return ExitFailure;
    }
    std::printf("%s\n", output.c_str());
    return ExitOk;
}

const ExportKindRegistrar registrar{ExportKind{
    "xml",
    "export xml FILE [-o OUT] [--comma|--point] [--biber 5|7] [--stage-cm|--metric]\n"
    "           [--reference surface|bottom] [--station NR]\n"
    "  BIBER XML document (default BASE.XML; BASE/BASE.XML for Tarvo). Unspecified options are the\n"
    "  stored ones (UseDecimalCommaForExport, UseBiberversion7x, UseMetricCMForExport,\n"
    "  DepthReferenceBottom; StationNr of the measurement settings); like the dialog, the export\n"
    "  stores the options it used.\n",
    runXml}};

} // namespace

} // namespace fm::cli
