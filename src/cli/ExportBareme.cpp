// export bareme: the BAREME file with the values of the BAREME dialog.
#include <cstdio>

#include "cli/CliSession.h"
#include "cli/Command.h"
#include "cli/ExportKinds.h"
#include "core/export/BaremeExport.h"
#include "core/export/ExportOptions.h"
#include "core/workspace/ReportPages.h"
#include "core/workspace/Workspace.h"
#include "support/DateTime.h"
#include "support/Numbers.h"
#include "support/Paths.h"
#include "support/Text.h"

namespace fm::cli {

namespace {

// Parses the kind's own options over the defaults, refuses to write until station ID, measurement
// number and water level are all set, then writes the BAREME file and prints its path on stdout.
// Every failure returns ExitFailure, or ExitUsage for an unknown option.
int runBareme(CliSession& session, const std::string& outputIn, const std::vector<std::string>& args) {
    Workspace& ws = session.workspace();
    IniFile* measurement = ws.MeasurementSettings ? &*ws.MeasurementSettings : nullptr;
    ExportOptions o;
    o.LoadProgramSettings(ws.ProgramSettings);
    // Fills the defaults first from the measurement's stored values and the two gauge readings, so
    // that the options below only override them.
    o.PrepareBareme(measurement, ws.discharge.config.waterLevel1, ws.discharge.config.waterLevel2);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option whose value is missing (it is the last argument) fails this test and falls
        // through to UnknownExportOption.
        const bool hasValue = i + 1 < args.size();
        if (a == "--station-id" && hasValue) {
            o.baremeStationId = args[++i];
        } else if (a == "--measurement-nr" && hasValue) {
            o.baremeMeasurementNr = args[++i];
        } else if (a == "--water-level" && hasValue) {
            // The level is kept as the normalized field text, not as a number. A decimal comma is
            // accepted, so "123,5" reads as 123.5.
            const std::string& given = args[++i];
            const auto text = NumberFieldText(given);
            if (!text) {
                session.ui().message(MessageKind::Error, "Error", NotAFloatMessage(given));
                return ExitFailure;
            }
            o.baremeWaterLevel = *text;
        } else if (a == "--units" && hasValue && (args[i + 1] == "cm" || args[i + 1] == "m")) {
            o.baremeUnits = args[++i] == "cm" ? BaremeUnits::Centimeters : BaremeUnits::Meters;
        } else {
            return UnknownExportOption("bareme", a);
        }
    }
    // Nobody can overwrite the placeholder level here: a level still absent counts as empty.
    auto level = o.BaremeWaterLevelValue();
    // The cleared field then fails CheckBaremeOk below, which shows the missing-value message.
    if (level && *level < AbsentWaterLevelLimit) o.baremeWaterLevel.clear();
    // Names the first missing value through a translated message key. The translation is converted
    // from cp1252 to UTF-8 before it is shown.
    if (auto missing = o.CheckBaremeOk()) {
        session.ui().message(MessageKind::Error, "Error", cp1252ToUtf8(ws.translate(missing->messageKey, missing->messageDefault)));
        return ExitFailure;
    }
    const std::string output = outputIn.empty() ? DefaultExportPath(ws, BaremeExtension) : outputIn;
    // Checked before anything is stored, so a refused output leaves the measurement settings
    // untouched.
    if (!OutputAllowed(session, {output})) return ExitFailure;
    std::string error;
    if (measurement ? !o.StoreBaremeAfterOk(*measurement, &error) : !o.BaremeWaterLevelValue(&error)) {
        session.ui().message(MessageKind::Error, "Error", error);
        return ExitFailure;
    }
    BaremeInput in;
    in.options = &o;
    in.waterLevelCm = *o.BaremeWaterLevelValue();
    in.origin = ws.origin;
    in.result = &ws.result;
    in.shownVerticals = ws.summary.shownVerticals;
    in.verticalDataFile = ws.VerticalsFilePath;
    in.points = &ws.point;
    in.now = Now();
    in.ui = &session.ui();
    in.translate = ws.translate;
    if (!WriteBaremeFile(ws.discharge, in, output, &error)) {
        session.ui().message(MessageKind::Error, "Error", "No BAREME file written: " + error);
        return ExitFailure;
    }
    // Only the written path goes to stdout. Messages go through the session UI.
    std::printf("%s\n", output.c_str());
    return ExitOk;
}

// Adds the kind to exportKinds() during static initialization, before runExport looks it up by
// name.
const ExportKindRegistrar registrar{ExportKind{
    "bareme",
    "export bareme FILE [-o OUT] [--station-id ID] [--measurement-nr NR]\n"
    "              [--water-level CM] [--units cm|m]\n"
    "  BAREME file (default BASE.TXT; BASE/BASE.TXT for Tarvo). Unspecified values come from the\n"
    "  measurement settings (section BaremeSettings); the water level defaults to the gauge\n"
    "  reading when start and end are equal (CM: one number, a decimal comma reads as the point).\n"
    "  Refuses to run without station ID, measurement number or water level; stores the values\n"
    "  it used.\n",
    runBareme}};

} // namespace

} // namespace fm::cli
