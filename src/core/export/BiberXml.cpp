/*
 * Writes BIBER XML documents. Both builders make the header block the first line, then
 * "<VERTICALS>", an edge-1 BANK vertical, an optional edge DEPTH vertical, one MEAS vertical with
 * OBSERVATION lines for each usable vertical, the edge-2 verticals, and finally the closing lines
 * and RESULTS from finishBody. Lengths are scaled by settings.lengthFactor and velocities by
 * velocityFactor. The Tarvo builder reads cell profiles through TarvoVerticalReader and gives up
 * with nullopt on a missing record; the point builder walks the PointMeasurement slots. The Write
 * functions pass the result to writeLines, which joins the lines with CR LF and writes them
 * atomically.
 */
#include "core/export/BiberXml.h"

#include <algorithm>

#include "core/export/BiberHeader.h"
#include "core/export/ExportOptions.h"
#include "core/model/CDischarge.h"
#include "core/model/MeasurementMethod.h"
#include "core/model/PointMeasurement.h"
#include "core/compute/PowerLaw.h"
#include "core/tarvo/TarvoVerticalFile.h"
#include "support/AtomicFile.h"
#include "support/DateTime.h"
#include "support/Format.h"
#include "support/Text.h"
#include "support/UserInterface.h"

namespace fm {

namespace {

// Converts UTF-16 to UTF-8 and then to CP1252, because the document is 8-bit text.
std::string narrow(const std::u16string& s) { return utf8ToCp1252(utf16ToUtf8(s)); }

std::string stamp(double dateTime) { return FormatDateTime("yyyy-mm-dd hh:nn", dateTime); }

// `method` is the measurement method the header shows: one beyond the named methods becomes
// Multipoint there (the measurement itself keeps its own).
BiberHeaderFields headerFields(const CDischarge& cd, const BiberContext& ctx, int16_t& method) {
    // `method` receives a copy of the measurement's index and the fields point at it.
    // BiberTagValue's Multipoint rewrite therefore changes only the caller's local, which the
    // caller can read once the header has been built.
    const ExportOptions& o = *ctx.options;
    BiberHeaderFields f;
    f.now = ctx.now;
    f.serialNumber = cd.serialNumber;
    f.calibrationDate = narrow(TarvoConfiguration::text(cd.config.calibrationDate));
    f.startTime = cd.measurement.startTime;
    // Any nonzero section method counts as mean section.
    f.meanSection = cd.measurement.sectionMethod != 0;
    f.notes = ctx.notes;
    f.softwareVersion = cd.config.softwareVersion;
    f.biber7 = o.biberVersion == BiberVersion::V7;
    // A units value of 2 is taken as imperial.
    f.imperial = cd.settings.units == 2;
    f.metricCm = o.xmlUnits == XmlUnits::MetricStageCm;
    f.startAtRightBank = cd.config.startEdge == 1;
    f.operatorName = ctx.operatorName;
    method = cd.measurement.measurementMethod;
    f.measurementMethod = &method;
    f.stationName = ctx.siteName;
    f.stationNr = ctx.stationNr;
    f.verticalTime = cd.measurement.lastVerticalTime;
    return f;
}

// Gauge at the vertical: mean of start and end when both are read, the one that is, else 0.
float waterLevel(const CDischarge& cd, bool metricCm) {
    // Zero counts as not read, so a real reading of 0 is ignored. Example: 1.20 and 1.30 give
    // 1.25, which becomes 125 for metric stage in centimetres.
    float a = cd.config.waterLevel1, b = cd.config.waterLevel2;
    float w = (a != 0 && b != 0) ? (a + b) / 2 : (a != 0 ? a : b);
    return metricCm ? w * 100 : w;
}

enum class Form { TwoDecimals, ThreeDecimals };

struct VerticalElement {
    std::string device;
    double depth = 0;
    std::string orientation;
    double distance = 0;
    double waterLevel = 0;
    int number = 0;
    std::string tstamp;
    const char* type = "";
    int method = 1;
};

// The two-decimal form is used for the Tarvo BANK and MEAS verticals, and the three-decimal form
// for DEPTH verticals and for every point vertical. COMMENT is always empty. Without
// closeOnSameLine the caller pushes "</VERTICAL>" itself, after any observations.
std::string verticalLine(Form form, const VerticalElement& e, bool closeOnSameLine) {
    const char* fmt = form == Form::TwoDecimals
                          ? "<VERTICAL DEVICE=\"%s\" DEPTH=\"%.2f\" ORIENTATION=\"%s\" DISTANCE=\"%.2f\" WATERLEVEL=\"%.2f\" "
                            "NUMBER=\"%d\" TSTAMP=\"%s\" COMMENT=\"%s\" TYPE=\"%s\" METHOD=\"%d\">"
                          : "<VERTICAL DEVICE=\"%s\" DEPTH=\"%.3f\" ORIENTATION=\"%s\" DISTANCE=\"%.2f\" WATERLEVEL=\"%.3f\" "
                            "NUMBER=\"%d\" TSTAMP=\"%s\" COMMENT=\"%s\" TYPE=\"%s\" METHOD=\"%d\">";
    std::string line = strf(fmt, e.device.c_str(), e.depth, e.orientation.c_str(), e.distance, e.waterLevel, e.number,
                            e.tstamp.c_str(), "", e.type, e.method);
    if (closeOnSameLine) line += "</VERTICAL>";
    return line;
}

// The values are the displayed texts, escaped but not converted. Tarvo reports its mean and
// largest velocity, while points report their surface velocities.
std::string resultsLine(const BiberContext& ctx, bool tarvo) {
    const BiberResults& r = ctx.results;
    return "<RESULTS WIDTH=\"" + BiberText(r.width) + "\" AREA=\"" + BiberText(r.area) +
           "\" QUALITY=\"NA\" MANNINGSTRICKLER=\"\" RINSUM=\"\" WETTEDPERIMETER=\"" + BiberText(r.wettedPerimeter) +
           "\" HYDRADIUS=\"" + BiberText(r.hydraulicRadius) + "\" SPECIFICDISCHARGE=\"" + BiberText(r.discharge) +
           "\" MEANSURFACEVELOCITY=\"" + BiberText(tarvo ? r.meanVelocity : r.meanSurfaceVelocity) +
           "\" MAXSURFACEVELOCITY=\"" + BiberText(tarvo ? r.maxVelocity : r.maxSurfaceVelocity) +
           "\" NUMBER=\"\" FLOWNOTE=\"CONSTANT\">";
}

// The body after the header: '.' becomes ',' with the decimal comma (the header had it tag by tag).
void finishBody(std::vector<std::string>& lines, const BiberContext& ctx, bool tarvo) {
    lines.push_back("</VERTICALS>");
    lines.push_back(resultsLine(ctx, tarvo));
    lines.push_back("</RESULTS></BIBERMEASUREMENT></BIBERMEASUREMENTS>");
    // The loop starts at index 1 so that the header block, which already got its commas tag by
    // tag, is not changed again. Every '.' in the body lines is replaced, attribute texts
    // included.
    if (ctx.options->decimalSeparator == DecimalSeparator::Comma)
        for (size_t i = 1; i < lines.size(); ++i) std::replace(lines[i].begin(), lines[i].end(), '.', ',');
}

// ASCII case-folding comparison. Observation lines share the prefix "<OBSERVATION DEPTH=\"", so
// they are ordered by their depth text character by character, not by number: "10.00" sorts before
// "9.50".
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lx = static_cast<unsigned char>(x >= 'A' && x <= 'Z' ? x + 32 : x);
        auto ly = static_cast<unsigned char>(y >= 'A' && y <= 'Z' ? y + 32 : y);
        return lx < ly;
    });
}

// A vertical lying exactly on an edge is excluded, and so is every vertical when both edges are
// equal.
bool strictlyBetweenEdges(float position, float edge1, float edge2) {
    return position > std::min(edge1, edge2) && position < std::max(edge1, edge2);
}

bool writeLines(const std::optional<std::vector<std::string>>& lines, const std::string& path, std::string* error) {
    // nullopt means the build refused to write. An error text the caller has already set is kept;
    // otherwise the error reads "nothing written".
    if (!lines) {
        if (error && error->empty()) *error = "nothing written";
        return false;
    }
    WriteResult r = writeFileAtomic(path, BiberDocumentBytes(*lines));
    if (!r && error) *error = r.error;
    return r.ok;
}

} // namespace

// The header block already ends with CR LF and gets one more here, which leaves an empty line
// after it.
std::string BiberDocumentBytes(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

std::optional<std::vector<std::string>> BuildBiberXmlTarvo(const CDischarge& cd, const std::string& verticalDataFile,
                                                           const BiberContext& ctx) {
    // If the file cannot be opened, the function returns nullopt without showing a message, unlike
    // the missing-record case below.
    TarvoVerticalReader reader(verticalDataFile, cd);
    if (!reader.isOpen()) return std::nullopt;
    const ExportOptions& o = *ctx.options;
    const float L = cd.settings.lengthFactor;
    const float V = cd.settings.velocityFactor;
    const float W = waterLevel(cd, o.xmlUnits == XmlUnits::MetricStageCm);
    const std::string device = "ID" + BiberText(cd.serialNumber);
    const bool bottom = o.depthReference == DepthReference::Bottom;
    const std::string orientation = bottom ? "BOTTOM" : "SURFACE";
    const auto& c = cd.config;

    // headerMethod is filled by headerFields and possibly rewritten while the header expands; the
    // Tarvo verticals do not use it and always carry METHOD 1.
    int16_t headerMethod = 0;
    std::vector<std::string> lines{
        BuildBiberHeader(headerFields(cd, ctx, headerMethod), o.decimalSeparator == DecimalSeparator::Comma),
        "<VERTICALS>"};
    int number = 0;
    auto element = [&](Form form, float depth, float distance, const std::string& t, const char* type,
                       bool sameLine = false) {
        // number counts every VERTICAL element from 1, banks and DEPTH verticals included. The
        // water level is multiplied by L as well.
        VerticalElement e{device, depth * L, orientation, distance * L, W * L, ++number, t, type, 1};
        lines.push_back(verticalLine(form, e, sameLine));
    };

    std::string t = stamp(cd.measurement.startTime);
    const int count = cd.VerticalCount();
    for (int i = 0; i < count; ++i) {
        const MeasuredVertical v = cd.Vertical(i);
        // Each vertical updates t even when it is skipped, so the edge-2 elements after the loop
        // carry the time of the last vertical in the list.
        t = stamp(v.time);
        // Edge 1 is written inside the loop at i == 0, so a measurement with no verticals gets no
        // edge-1 elements but still gets edge 2.
        if (i == 0) {
            element(Form::TwoDecimals, c.edge1Depth, c.edge1Position, t, "BANK");
            lines.push_back("</VERTICAL>");
            if (c.edge1Depth != 0) {
                // The DEPTH vertical sits 0.01 (before scaling) inside edge 1 so that the bank
                // depth has its own distance; it is left out when the edge depth is 0.
                element(Form::ThreeDecimals, c.edge1Depth, c.edge1Position + 0.01f, t, "DEPTH");
                lines.push_back("</VERTICAL>");
            }
        }
        // A skipped vertical gets no number, so the numbers of later elements stay consecutive.
        if (v.goodCells < 1 || !strictlyBetweenEdges(v.position, c.edge1Position, c.edge2Position)) continue;
        element(Form::TwoDecimals, v.depth, v.position, t, "MEAS");
        const TarvoVerticalRecord* record = reader.read(v.index);
        if (!record) {
            // After the message, every line built so far is discarded and the Write function
            // returns false.
            if (ctx.ui) ctx.ui->message(MessageKind::Error, "Error", "Error while viewing profile");
            return std::nullopt;
        }
        const TarvoProfile profile(cd, *record);
        // Never index beyond the cells the record holds.
        const int cells = record->CellCount();
        const int good = std::min<int>(v.goodCells, cells);
        const std::string obsFormat = "<OBSERVATION DEPTH=\"%.2f\" OBSTIME=\"%.2f\" VELOCITY=\"%.3f\" DEVICE=\"%s\" />";
        const double obsTime = c.measuringTime;
        std::vector<std::string> observations, depthTexts;
        // The profile calls number cells from 1, while record->Cell is 0-based, hence n - 1.
        for (int n = 1; n <= good; ++n) {
            float d = profile.CellDepthBeams12(n);
            // With bottom reference the depth is measured up from the bed: a vertical depth of 2.0
            // and a cell depth of 0.5 give 1.5.
            if (bottom) d = v.depth - d;
            const auto& cell = record->Cell(n - 1);
            float velocity = profile.HorizontalVelocity(cell.beam1, cell.beam2);
            // The printed depths are kept so that beam-3 cells falling on the same rounded depth
            // can be spotted.
            depthTexts.push_back(strf("%.2f", d * L));
            observations.push_back(strf(obsFormat.c_str(), d * L, obsTime, velocity * V, device.c_str()));
        }
        if (cd.settings.useBeam3) {
            const int good3 = std::min<int>(profile.GoodCellCount(3), cells);
            for (int n = 1; n <= good3; ++n) {
                float d = profile.CellDepthBeam3(n);
                // A beam-3 cell whose depth prints the same as a beam-1/2 cell is moved 0.01
                // deeper once, so 0.50 next to 0.50 becomes 0.51; the shifted depth is not checked
                // again.
                if (std::find(depthTexts.begin(), depthTexts.end(), strf("%.2f", d * L)) != depthTexts.end()) d += 0.01f;
                float velocity = profile.Beam3HorizontalVelocity(record->Cell(n - 1).beam3);
                observations.push_back(strf(obsFormat.c_str(), d * L, obsTime, velocity * V, device.c_str()));
            }
        }
        // A stable sort keeps duplicate lines in the order they were produced.
        std::stable_sort(observations.begin(), observations.end(), lessIgnoringCase);
        lines.insert(lines.end(), observations.begin(), observations.end());
        lines.push_back("</VERTICAL>");
    }
    // Edge 2's DEPTH vertical sits 0.01 inside edge 2 and is followed by the BANK vertical, which
    // closes on its own line.
    if (c.edge2Depth != 0) {
        element(Form::ThreeDecimals, c.edge2Depth, c.edge2Position - 0.01f, t, "DEPTH");
        lines.push_back("</VERTICAL>");
    }
    element(Form::TwoDecimals, c.edge2Depth, c.edge2Position, t, "BANK", true);
    finishBody(lines, ctx, true);
    return lines;
}

std::optional<std::vector<std::string>> BuildBiberXmlPoint(const CDischarge& cd, const PointMeasurement& pm,
                                                           bool banksAtMeasurementTimes, const BiberContext& ctx) {
    const ExportOptions& o = *ctx.options;
    const float L = cd.settings.lengthFactor;
    const float V = cd.settings.velocityFactor;
    float W = waterLevel(cd, o.xmlUnits == XmlUnits::MetricStageCm);
    const std::string device = "ID" + BiberText(cd.serialNumber);
    const bool bottom = o.depthReference == DepthReference::Bottom;
    const std::string orientation = bottom ? "BOTTOM" : "SURFACE";
    const auto& c = cd.config;
    const bool biber5 = o.biberVersion == BiberVersion::V5;

    int16_t headerMethod = 0;
    std::vector<std::string> lines{
        BuildBiberHeader(headerFields(cd, ctx, headerMethod), o.decimalSeparator == DecimalSeparator::Comma),
        "<VERTICALS>"};
    int number = 0;
    std::string t = stamp(cd.measurement.startTime);
    // This starts as the header's code and is then replaced by each written vertical's own code,
    // so the edge-2 elements carry the code of the last non-empty vertical.
    int method = MeasurementMethodBiberCode(headerMethod);
    auto element = [&](float depth, float distance, float level, const char* type, bool sameLine = false) {
        // Banks are given the configured water levels directly, while MEAS verticals get W.
        VerticalElement e{device, depth * L, orientation, distance * L, level * L, ++number, t, type, method};
        lines.push_back(verticalLine(Form::ThreeDecimals, e, sameLine));
    };

    // Slot 0 is never read. The loop runs over slots 1 to the result's count, capped at Slots - 1
    // so the index stays inside the array.
    const int last = std::min<int>(pm.result.verticals, PointMeasurement::Slots - 1);
    for (int n = 1; n <= last; ++n) {
        const PointVertical& v = pm.verticals[static_cast<size_t>(n)];
        // Empty slots change neither t nor method, and edge 1 is written only when slot 1 itself
        // is non-empty.
        if (v.state == 0) continue;
        t = stamp(InstrumentSecondsToDateTime(v.firstTime));
        method = MeasurementMethodBiberCode(v.method);
        // Gauge readings are stored in thousandths: 1250 gives 1.25. A nonzero reading replaces W
        // and carries over to later verticals whose reading is 0.
        if (v.points[0].gaugeReading != 0) W = static_cast<float>(v.points[0].gaugeReading * 0.001);
        if (n == 1) {
            // With banksAtMeasurementTimes, edge 1 carries the measurement's start time instead of
            // slot 1's first time.
            if (banksAtMeasurementTimes) t = stamp(cd.measurement.startTime);
            element(c.edge1Depth, c.edge1Position, c.waterLevel1, "BANK");
            lines.push_back("</VERTICAL>");
            // Edge DEPTH verticals are written only for BIBER V5.
            if (biber5 && c.edge1Depth != 0) {
                element(c.edge1Depth, c.edge1Position + 0.01f, c.waterLevel1, "DEPTH");
                lines.push_back("</VERTICAL>");
            }
        }
        // Clamping keeps a bad point count from indexing past the points array.
        const int points = std::clamp<int>(v.pointCount, 0, PointVertical::MaxPoints);
        if (points < 1 || !strictlyBetweenEdges(v.position, c.edge1Position, c.edge2Position)) continue;
        element(v.depth, v.position, W, "MEAS");
        for (int k = 0; k < points; ++k) {
            // With bottom reference the points are read from last to first, and each depth is
            // turned into its distance from the bed.
            const PointReading& r = v.points[static_cast<size_t>(bottom ? points - 1 - k : k)];
            // Point depths and velocities are stored in thousandths: 750 gives 0.75.
            float depth = static_cast<float>(r.pointDepth * 0.001);
            if (bottom) depth = v.depth - depth;
            float velocity = static_cast<float>(r.vx * 0.001);
            lines.push_back(strf("<OBSERVATION DEPTH=\"%.3f\" OBSTIME=\"%.2f\" VELOCITY=\"%.3f\" DEVICE=\"%s\" />",
                                 depth * L, static_cast<double>(c.measuringTime), velocity * V, device.c_str()));
        }
        lines.push_back("</VERTICAL>");
    }
    // Without the flag, edge 2 keeps the time of the last written vertical.
    if (banksAtMeasurementTimes) t = stamp(cd.measurement.endTime);
    if (biber5 && c.edge2Depth != 0) {
        element(c.edge2Depth, c.edge2Position - 0.01f, c.waterLevel2, "DEPTH");
        lines.push_back("</VERTICAL>");
    }
    element(c.edge2Depth, c.edge2Position, c.waterLevel2, "BANK", true);
    finishBody(lines, ctx, false);
    return lines;
}

bool WriteBiberXmlTarvo(const CDischarge& cd, const std::string& verticalDataFile, const BiberContext& ctx,
                        const std::string& outputPath, std::string* error) {
    auto lines = BuildBiberXmlTarvo(cd, verticalDataFile, ctx);
    // The error is set before writeLines is called, so it is kept in place of "nothing written".
    if (!lines && error) *error = "cannot read the verticals of " + verticalDataFile;
    return writeLines(lines, outputPath, error);
}

bool WriteBiberXmlPoint(const CDischarge& cd, const PointMeasurement& pm, bool banksAtMeasurementTimes,
                        const BiberContext& ctx, const std::string& outputPath, std::string* error) {
    return writeLines(BuildBiberXmlPoint(cd, pm, banksAtMeasurementTimes, ctx), outputPath, error);
}

} // namespace fm
