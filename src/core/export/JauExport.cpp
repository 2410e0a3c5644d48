/*
 * Builds a JAU file as text lines: four header lines from the site, the start and end times and
 * the gauge readings, then the start edge, one line per vertical, the end edge and a final empty
 * line. The origin's traits choose where the vertical lines come from: sampled profile cells from
 * the vertical data file, the readings of a point measurement, or none. head, edgeLine and
 * finishPoints give each vertical and edge line the same fields: six depth and speed slots plus
 * one closing pair. WriteJauFile joins the lines with CR LF and writes them atomically.
 */
#include "core/export/JauExport.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/export/ExportOptionsNumbers.h"
#include "core/export/SampledVerticals.h"
#include "core/model/CDischarge.h"
#include "core/model/PointMeasurement.h"
#include "support/AtomicFile.h"
#include "support/DateTime.h"
#include "support/Format.h"
#include "support/Numbers.h"
#include "support/UserInterface.h"

namespace fm {

namespace {

constexpr int PointSlots = 6;

std::string jauDate(double dateTime) { return FormatDateTime("yyyyMMddhhnn00", dateTime); }

std::string head(const std::string& start, float distance, float depth, int duration) {
    // Distance and depth are whole centimetres cut toward zero: 1.234 m gives 123.
    return strf("V%s;%d;%d;%d;1;", start.c_str(), cutScaled(distance, 2), cutScaled(depth, 2), duration);
}

std::string edgeLine(const std::string& start, float distance, float depth, int duration) {
    return strf("V%s;%d;%d;%d;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;", start.c_str(), cutScaled(distance, 2),
                cutScaled(depth, 2), duration);
}

// Slots without readings become "0;0;", and one more pair closes the line, matching edgeLine's
// fourteen zeros; with more readings than slots nothing is padded.
void finishPoints(std::string& line, int written) {
    for (int i = written; i < PointSlots; ++i) line += "0;0;";
    line += "0;0;";
}

// The lines of the sampled profiles, or nothing when they are to be left out.
std::optional<std::vector<std::string>> profileLines(const CDischarge& cd, const JauInput& in, const std::string& start,
                                                     int& duration) {
    const auto profiles = SampleProfiles(cd, in.verticalDataFile, PointSlots + 1, in.ui, in.translate);
    // When sampling fails, nothing is returned, which leaves out the edge lines as well as the
    // verticals.
    if (!profiles) return std::nullopt;
    std::vector<std::string> lines;
    for (const SampledProfile& p : *profiles) {
        // duration is set only when at least one profile exists; the end edge line takes it.
        duration = cd.config.measuringTime;
        // The depth is written as its magnitude, so a negative stored depth still comes out
        // positive.
        std::string line = head(start, p.vertical.position, std::fabs(p.vertical.depth), duration);
        for (const SampledCell& cell : p.cells)
            line += strf("%d;%d;", cutScaled(cell.depth, 2), roundInt(cell.speed * 1000));
        finishPoints(line, static_cast<int>(p.cells.size()));
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> pointLines(const JauInput& in, const std::string& start, int& duration) {
    std::vector<std::string> lines;
    for (const MeasuredPointVertical& m : MeasuredPointVerticals(*in.points, in.verticals)) {
        const PointVertical& v = *m.vertical;
        // Times are subtracted as long long before narrowing; each vertical overwrites duration,
        // so the end edge gets the last vertical's value.
        duration = static_cast<int>(static_cast<long long>(v.lastTime) - static_cast<long long>(v.firstTime));
        std::string line = head(start, v.position, std::fabs(v.depth), duration);
        for (const PointReading& r : m.readings) {
            // A reading with zero verticalDepth fills its slot with zeros.
            if (r.verticalDepth != 0) {
                // The magnitude of pointDepth is divided by ten with integer division: -1234 gives
                // 123.
                long long depthCm = std::llabs(static_cast<long long>(r.pointDepth)) / 10;
                // vx is capped at 9999.
                line += strf("%lld;%d;", depthCm, std::min<int32_t>(r.vx, 9999));
            } else {
                line += "0;0;";
            }
        }
        finishPoints(line, static_cast<int>(m.readings.size()));
        lines.push_back(line);
    }
    return lines;
}

} // namespace

std::vector<std::string> BuildJauLines(const CDischarge& cd, const JauInput& in) {
    const auto& c = cd.config;
    const std::string start = jauDate(cd.measurement.startTime);
    std::vector<std::string> lines;
    lines.push_back("E" + in.siteName + ";HAUT;");
    lines.push_back("JA0;" + start + ";\"JAUGEAGE ZOX - KSN\";;;");
    // Start gauge in centimetres minus one, the end time, then the end gauge in centimetres:
    // readings 1.50 and 1.52 give "JB149;", the time and ";152".
    lines.push_back(strf("JB%d;", cutScaled(c.waterLevel1, 2) - 1) + jauDate(cd.measurement.endTime) +
                    strf(";%d", cutScaled(c.waterLevel2, 2)) + ";0" + std::string(21, ';'));
    // RD when startEdge is nonzero, otherwise RG.
    lines.push_back(std::string("JC99999;99999;Perche 20;;;;0,7;0;;;;;;;;;;0;;0,00;") +
                    (cd.config.startEdge != 0 ? "RD" : "RG") + ";-;;PI;");

    // duration stays 0 when no vertical line sets it.
    int duration = 0;
    std::optional<std::vector<std::string>> verticals;
    switch (TraitsOf(in.origin).exportedVerticals) {
    case ExportedVerticals::ProfileCells: verticals = profileLines(cd, in, start, duration); break;
    case ExportedVerticals::PointReadings:
        // A point origin without a point measurement gets an empty list, so both edge lines are
        // still written.
        verticals = in.points ? pointLines(in, start, duration) : std::vector<std::string>{};
        break;
    // An origin offering no verticals still gets both edge lines.
    case ExportedVerticals::None: verticals.emplace(); break;
    }
    // Only a failed profile read leaves verticals empty, and then both edges are left out too.
    if (verticals) {
        // The start edge always has duration 0.
        lines.push_back(edgeLine(start, c.edge1Position, c.edge1Depth, 0));
        lines.insert(lines.end(), verticals->begin(), verticals->end());
        lines.push_back(edgeLine(start, c.edge2Position, c.edge2Depth, duration));
    }
    // The empty last line makes the written bytes end in a second CR LF.
    lines.push_back("");
    return lines;
}

bool WriteJauFile(const CDischarge& cd, const JauInput& in, const std::string& outputPath, std::string* error) {
    std::string bytes;
    // Each line, the empty last one included, is followed by CR LF.
    for (const auto& l : BuildJauLines(cd, in)) bytes += l + "\r\n";
    WriteResult r = writeFileAtomic(outputPath, bytes);
    if (!r && error) *error = r.error;
    return r.ok;
}

} // namespace fm
