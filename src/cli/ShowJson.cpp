/*
 * Builds the show --json document with nlohmann ordered_json, so keys appear in the order they are
 * inserted. ShowJson fills the top-level object from the workspace through small builders for
 * settings, result, uncertainty, configuration and verticals. For point measurements it adds slots
 * and listing lines. Every model text passes through u8 to become UTF-8, and every float passes
 * through num. Without FLOWMERE_HAVE_JSON, both public functions still exist: JsonAvailable
 * returns false and ShowJson an empty string, so callers test JsonAvailable before relying on the
 * output.
 */
#include "cli/ShowJson.h"

#include "core/present/PointLists.h"
#include "core/workspace/Workspace.h"
#include "support/Text.h"

#ifdef FLOWMERE_HAVE_JSON
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#endif

namespace fm::cli {

#ifdef FLOWMERE_HAVE_JSON

// With the library present, --json and --jsonl are accepted by the commands that check this.
bool JsonAvailable() { return true; }

namespace {

using Json = nlohmann::ordered_json;

// Model texts are Windows-1252 bytes (8-bit) or UTF-16 (configuration block).
std::string u8(const std::string& cp1252) { return cp1252ToUtf8(cp1252); }
// Fixed-size UTF-16 fields of the configuration are read through TarvoConfiguration::text and then
// converted to UTF-8.
template <size_t N>
std::string u8(const std::array<char16_t, N>& field) {
    return utf16ToUtf8(TarvoConfiguration::text(field));
}

// A 32-bit value as the shortest decimal that reads back as the same float (0.7, not
// 0.699999988079071); NaN and infinities, which JSON cannot hold, become null.
Json num(float f) {
    // NaN and infinities are written as null, because JSON has no literal for them.
    if (!std::isfinite(f)) return Json(nullptr);
    char buf[64];
    // std::to_chars without a precision writes the shortest text that reads back as the same
    // float, e.g. "0.7" for 0.7f. Parsing that text with strtod gives the double nearest 0.7, so
    // the dump prints 0.7 instead of the widened 0.699999988079071. If conversion fails, the
    // widened value is used.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return Json(static_cast<double>(f));
    return Json(std::strtod(std::string(buf, end).c_str(), nullptr));
}

// Each line is treated as Windows-1252 and converted, so the array holds only UTF-8 strings.
Json lines(const std::vector<std::string>& v) {
    Json a = Json::array();
    for (const auto& s : v) a.push_back(u8(s));
    return a;
}


// The calculation settings the measurement was computed with (settings file and options).
Json settingsJson(const Workspace& ws) {
    // Mixes the calculation settings with the workspace option useNumericalAverage and the
    // power-law exponent computed by the discharge. Floats go through num; flags and integers are
    // written as they are.
    const auto& s = ws.discharge.settings;
    return Json{{"units", s.units},
                {"numerical_average", ws.options.useNumericalAverage},
                {"bottom_coefficient", num(s.defaultBottomCoefficient)},
                {"power_law", ws.discharge.PowerLawExponent()},
                {"depth_percent", s.depthPercent},
                {"compass", s.useCompassCorrection},
                {"beam3", s.useBeam3},
                {"beam3_only", s.useOnlyBeam3BelowThreshold},
                {"beam3_threshold", num(s.beam3Threshold)},
                {"fixed_cell_size", num(s.fixedCellSize)},
                {"max_percent_q", s.maxPercentQ},
                {"warning_percent_q", s.warningPercentQ}};
}

// The counts of verticals and points are written as they are; every float goes through num, so a
// non-finite total becomes null.
Json resultJson(const DischargeResult& r) {
    return Json{{"verticals", r.verticals},
                {"points", r.points},
                {"discharge", num(r.discharge)},
                {"discharge_std", num(r.dischargeStd)},
                {"width", num(r.width)},
                {"area", num(r.area)},
                {"mean_depth", num(r.meanDepth)},
                {"mean_velocity", num(r.meanVelocity)},
                {"wetted_perimeter", num(r.wettedPerimeter)},
                {"max_point_velocity", num(r.maxPointVelocity)},
                {"min_point_velocity", num(r.minPointVelocity)},
                {"max_surface_velocity", num(r.maxSurfaceVelocity)},
                {"mean_surface_velocity", num(r.meanSurfaceVelocity)},
                {"mean_snr", num(r.meanSnr)},
                {"mean_temperature", num(r.meanTemperature)},
                {"mean_flow_angle", num(r.meanFlowAngle)},
                {"mean_ice_thickness", num(r.meanIceThickness)},
                {"mean_slush_thickness", num(r.meanSlushThickness)},
                {"slush_area", num(r.slushArea)}};
}

Json uncertaintyJson(const UncertaintyResult& u) {
    // All seven uncertainty parts are floats and go through num.
    return Json{{"overall", num(u.overall)},   {"verticals", num(u.verticals)}, {"accuracy", num(u.accuracy)},
                {"depth", num(u.depth)},       {"method", num(u.method)},       {"velocity", num(u.velocity)},
                {"width", num(u.width)}};
}

// controlText: the configuration's control text, or a point measurement's quality label.
Json configurationJson(const TarvoConfiguration& c, const std::string& controlText) {
    // Positions, depths, factors and levels go through num, and measuringTime is written as it is.
    // The UTF-16 text fields are converted by the array overload of u8, while controlText arrives
    // already converted by the caller.
    return Json{{"edge1_position", num(c.edge1Position)},
                {"edge1_depth", num(c.edge1Depth)},
                {"edge1_factor", num(c.edge1Factor)},
                {"edge2_position", num(c.edge2Position)},
                {"edge2_depth", num(c.edge2Depth)},
                {"edge2_factor", num(c.edge2Factor)},
                {"immersion", num(c.immersion)},
                {"blanking", num(c.blanking)},
                {"cell_size", num(c.cellSize)},
                {"line_heading", num(c.lineHeading)},
                {"water_level1", num(c.waterLevel1)},
                {"water_level2", num(c.waterLevel2)},
                {"measuring_time", c.measuringTime},
                {"spacing", num(c.spacing)},
                {"operator", u8(c.operatorName)},
                {"notes", u8(c.notes)},
                {"station_nr", u8(c.stationNumber)},
                {"measurement_nr", u8(c.measurementNumber)},
                {"calibration_date", u8(c.calibrationDate)},
                {"control_text", controlText}};
}

Json verticalsJson(const CDischarge& d) {
    Json a = Json::array();
    // One object per entry of Verticals(), in that order. valid becomes true for any nonzero
    // value.
    for (const auto& v : d.Verticals())
        a.push_back(Json{{"number", v.number},
                         {"index", v.index},
                         {"valid", v.valid != 0},
                         {"method", v.method},
                         {"position", num(v.position)},
                         {"depth", num(v.depth)},
                         {"mean_velocity", num(v.meanVelocity)},
                         {"heading", num(v.heading)},
                         {"good_cells", v.goodCells},
                         {"discharge", num(v.q)},
                         {"discharge_std", num(v.stdQ)},
                         {"rel_std", num(v.relStdQ)},
                         {"segment_width", num(v.segmentWidth)},
                         {"left", num(v.leftNeighbour)},
                         {"right", num(v.rightNeighbour)},
                         {"edge_discharge", num(v.edgeDischarge)}});
    return a;
}

Json pointJson(const PointReading& p) {
    // Point readings hold scaled integers that are divided here: a pointDepth of 1250 gives 1.25,
    // an snr1 of 153 gives 15.3, and a temperature of 1234 gives 12.34. valid is true only for
    // exactly 1.
    return Json{{"valid", p.valid == 1},
                {"number", p.pointNumber},
                {"depth", p.pointDepth / 1000.0},
                {"vertical_depth", p.verticalDepth / 1000.0},
                {"vx", p.vx / 1000.0},
                {"vy", p.vy / 1000.0},
                {"std", p.stdVelocity / 1000.0},
                {"snr1", p.snr1 / 10.0},
                {"snr2", p.snr2 / 10.0},
                {"temperature", p.temperature / 100.0},
                {"corr1", p.correlation1},
                {"corr2", p.correlation2},
                {"amp1", p.amplitude1},
                {"amp2", p.amplitude2},
                {"start_time", p.startTime},
                {"end_time", p.endTime}};
}

// Every slot 1..number of verticals that holds points (slot 0 is never used).
Json slotsJson(const PointMeasurement& pm) {
    Json a = Json::array();
    // The last slot is clamped to Slots - 1 so the index stays inside verticals. The loop starts
    // at 1, and a count of zero or less gives an empty array.
    int last = pm.result.verticals;
    if (last > PointMeasurement::Slots - 1) last = PointMeasurement::Slots - 1;
    for (int i = 1; i <= last; ++i) {
        const PointVertical& s = pm.verticals[static_cast<size_t>(i)];
        // Empty slots are left out, so array positions need not match slot numbers; the "number"
        // field identifies the slot.
        if (s.pointCount <= 0) continue;
        Json points = Json::array();
        // A pointCount above MaxPoints is clamped, so the points array is never read past its end.
        const int n = s.pointCount > PointVertical::MaxPoints ? PointVertical::MaxPoints : s.pointCount;
        for (int k = 0; k < n; ++k) points.push_back(pointJson(s.points[static_cast<size_t>(k)]));
        a.push_back(Json{{"number", s.number},
                         {"state", s.state},
                         {"method", s.method},
                         {"position", num(s.position)},
                         {"depth", num(s.depth)},
                         {"gauge", num(s.gauge)},
                         {"mean_velocity", num(s.meanVelocity)},
                         {"segment_width", num(s.segmentWidth)},
                         {"left", num(s.leftNeighbour)},
                         {"right", num(s.rightNeighbour)},
                         {"discharge", num(s.q)},
                         {"discharge_std", num(s.stdQ)},
                         {"edge_discharge", num(s.edgeDischarge)},
                         {"area", num(s.area)},
                         {"bottom_coefficient", num(s.bottomCoefficient)},
                         {"ice_thickness", num(s.iceThickness)},
                         {"ice_bottom", num(s.iceBottomDepth)},
                         {"slush_bottom", num(s.slushBottomDepth)},
                         {"first_time", s.firstTime},
                         {"last_time", s.lastTime},
                         {"points", points}});
    }
    return a;
}

} // namespace

std::string ShowJson(const Workspace& ws, const std::string& file, const std::vector<std::string>& messages,
                     bool oneLine) {
    // Point measurements get their own units, a quality label as control text, and the extra keys
    // at the end of the document.
    const bool pointData = IsPointMeasurement(ws.origin);
    Json doc;
    doc["file"] = file;
    doc["kind"] = ws.KindName();
    // For point data only a header value of 2 gives 2, and any other value gives 1. Other kinds
    // always report 1.
    doc["units"] = pointData ? (ws.point.header.units() == 2 ? 2 : 1) : 1;
    doc["site"] = u8(ws.discharge.siteName);
    doc["settings"] = settingsJson(ws);
    doc["result"] = resultJson(ws.result);
    // The key is always present, holding null when the workspace computed no uncertainty.
    doc["uncertainty"] = ws.hasUncertainty ? uncertaintyJson(ws.uncertainty) : Json(nullptr);
    // A point measurement shows its quality label, built from the configuration and the point
    // header, in place of the configuration's control text.
    doc["configuration"] = configurationJson(
        ws.discharge.config, pointData ? u8(QualityText(ws.discharge.config, &ws.point.header, ws.translate))
                                       : u8(ws.discharge.config.controlText));
    doc["verticals"] = verticalsJson(ws.discharge);
    Json fields = Json::object();
    // Only filled summary fields appear, each keyed by SummaryFieldName and converted to UTF-8.
    ws.summary.fields.forEachFilled(
        [&fields](SummaryField field, const std::string& text) { fields[SummaryFieldName(field)] = u8(text); });
    doc["summary"] = Json{{"memo1", lines(ws.summary.memo1)}, {"memo2", lines(ws.summary.memo2)}, {"fields", fields}};
    Json msgs = Json::array();
    // Messages are UTF-8 already and are copied unchanged.
    for (const auto& m : messages) msgs.push_back(m);
    doc["messages"] = msgs;
    // These keys are left out entirely for other kinds rather than set to null.
    if (pointData) {
        doc["slots"] = slotsJson(ws.point);
        doc["verticals_table"] = lines(ws.pointData.verticalsTable);
        doc["warnings"] = lines(ws.pointData.warnings);
        doc["issues"] = lines(ws.pointData.issues);
        doc["time_series"] = lines(ws.pointData.timeSeries);
        doc["qa_fields"] = lines(ws.pointData.qaFields);
    }
    // Invalid UTF-8 cannot occur (every text is converted above); replace rather than throw anyway.
    return doc.dump(oneLine ? -1 : 2, ' ', false, Json::error_handler_t::replace) + "\n";
}

#else

// The build without JSON refuses --json and --jsonl, and the commands report that before doing any
// work.
bool JsonAvailable() { return false; }

// Returns an empty string without reading its arguments; callers check JsonAvailable first.
std::string ShowJson(const Workspace&, const std::string&, const std::vector<std::string>&, bool) { return {}; }

#endif

} // namespace fm::cli
