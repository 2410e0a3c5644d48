#include "core/export/JauExport.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/export/ExportOptionsNumbers.h"
#include "core/compute/PowerLaw.h"
#include "core/model/CDischarge.h"
#include "core/model/PointMeasurement.h"
#include "core/tarvo/TarvoVerticalFile.h"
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
    return strf("V%s;%d;%d;%d;1;", start.c_str(), cutScaled(distance, 2), cutScaled(depth, 2), duration);
}

std::string edgeLine(const std::string& start, float distance, float depth, int duration) {
    return strf("V%s;%d;%d;%d;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;", start.c_str(), cutScaled(distance, 2),
                cutScaled(depth, 2), duration);
}

void finishPoints(std::string& line, int written) {
    for (int i = written; i < PointSlots; ++i) line += "0;0;";
    line += "0;0;";
}

// Vertical lines of a Tarvo measurement, or nothing when they are to be left out.
std::optional<std::vector<std::string>> tarvoLines(const CDischarge& cd, const JauInput& in, const std::string& start,
                                                   int& duration) {
    TarvoVerticalReader reader(in.verticalDataFile, cd);
    if (!reader.isOpen()) return std::nullopt;
    std::vector<std::string> lines;
    for (int i = 0; i < cd.VerticalCount(); ++i) {
        const MeasuredVertical v = cd.Vertical(i);
        duration = cd.config.measuringTime;
        std::string line = head(start, v.position, std::fabs(v.depth), duration);
        const TarvoVerticalRecord* record = reader.read(v.index);
        if (!record) {
            if (in.ui)
                in.ui->message(MessageKind::Error, "Error",
                               in.translate("ErrorReadingProfile", "Error reading profile"));
            return std::nullopt;
        }
        const TarvoProfile profile(cd, *record);
        const int n = std::min<int>(v.goodCells, record->CellCount());
        const int step = n / 7 + 1;
        int written = 0;
        for (int k = 0; k < n; k += step, ++written) {
            int depth = cutScaled(std::fabs(profile.CellDepthBeams12(k + 1)), 2);
            double a = std::min(std::fabs(static_cast<double>(record->Cell(k).velocity)), 9.99);
            line += strf("%d;%d;", depth, roundInt(a * 1000));
        }
        finishPoints(line, written);
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> pointLines(const JauInput& in, const std::string& start, int& duration) {
    std::vector<std::string> lines;
    const int last = std::min(in.verticals, PointMeasurement::Slots - 1);
    for (int n = 1; n <= last; ++n) {
        const PointVertical& v = in.points->verticals[static_cast<size_t>(n)];
        if (v.state != 1) continue;
        duration = static_cast<int>(static_cast<long long>(v.lastTime) - static_cast<long long>(v.firstTime));
        std::string line = head(start, v.position, std::fabs(v.depth), duration);
        const int points = std::clamp<int>(v.pointCount, 0, PointVertical::MaxPoints);
        for (int k = 0; k < points; ++k) {
            const PointReading& r = v.points[static_cast<size_t>(k)];
            if (r.verticalDepth != 0) {
                long long depthCm = std::llabs(static_cast<long long>(r.pointDepth)) / 10;
                line += strf("%lld;%d;", depthCm, std::min<int32_t>(r.vx, 9999));
            } else {
                line += "0;0;";
            }
        }
        finishPoints(line, points);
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
    lines.push_back(strf("JB%d;", cutScaled(c.waterLevel1, 2) - 1) + jauDate(cd.measurement.endTime) +
                    strf(";%d", cutScaled(c.waterLevel2, 2)) + ";0" + std::string(21, ';'));
    lines.push_back(std::string("JC99999;99999;Perche 20;;;;0,7;0;;;;;;;;;;0;;0,00;") +
                    (cd.config.startEdge != 0 ? "RD" : "RG") + ";-;;PI;");

    int duration = 0;
    std::optional<std::vector<std::string>> verticals;
    if (in.instrument == Origin::Tarvo) verticals = tarvoLines(cd, in, start, duration);
    else if (in.instrument == Origin::QuickCheck || !in.points) verticals.emplace();
    else verticals = pointLines(in, start, duration);
    if (verticals) {
        lines.push_back(edgeLine(start, c.edge1Position, c.edge1Depth, 0));
        lines.insert(lines.end(), verticals->begin(), verticals->end());
        lines.push_back(edgeLine(start, c.edge2Position, c.edge2Depth, duration));
    }
    lines.push_back("");
    return lines;
}

bool WriteJauFile(const CDischarge& cd, const JauInput& in, const std::string& outputPath, std::string* error) {
    std::string bytes;
    for (const auto& l : BuildJauLines(cd, in)) bytes += l + "\r\n";
    WriteResult r = writeFileAtomic(outputPath, bytes);
    if (!r && error) *error = r.error;
    return r.ok;
}

} // namespace fm
