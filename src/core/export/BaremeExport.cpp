/*
 * Builds the three CRLF-terminated lines of a Bareme export. lig1 carries the station, the times,
 * the water levels and the discharge results; lig2 carries the notes; lig3 carries the instrument
 * and edge settings followed by one fixed-width group per vertical. The groups come from sampled
 * Tarvo profile cells or from point readings, as the origin's traits choose. Each group is a
 * BaremeHeaderGroup header followed by 13-character point entries, padded to ten and closed by
 * "*|". WriteBaremeFile writes the lines atomically.
 */
#include "core/export/BaremeExport.h"

#include <algorithm>
#include <cmath>

#include "core/export/ExportOptionsNumbers.h"
#include "core/export/SampledVerticals.h"
#include "core/model/CDischarge.h"
#include "core/model/PointMeasurement.h"
#include "support/AtomicFile.h"
#include "support/DateTime.h"
#include "support/Format.h"
#include "support/Numbers.h"
#include "support/Text.h"
#include "support/UserInterface.h"

namespace fm {

namespace {

// Both point formats have minimum widths of 5+4+4 characters, which makes this width.
constexpr int GroupWidth = 13;
constexpr int GroupSlots = 10;

std::string dateText(double dateTime) { return FormatDateTime("dd/mm/yyyy hh:nn", dateTime); }

std::string edgeValue(bool centimetres, float value) {
    return centimetres ? strf("%d", cutScaled(value, 2)) : strf("%.3f", static_cast<double>(value));
}

// cm/s of a sampled cell: its speed times 100, rounded by the program's rule.
int cellVelocityCm(double speed) { return roundInt(speed * 100); }

// cm/s of a point reading in mm/s: |vx| capped at 9999, divided by 10 and rounded by the
// program's rule, on whole numbers so that 35.5 stays 35.5.
int pointVelocityCm(int32_t vx) {
    // Whole-number rounding: -356 mm/s gives 35 plus 1 (remainder 6 > 5), so 36; 355 gives 35
    // (remainder 5 is not above 5); 12345 is capped at 9999 and gives 1000.
    long long a = std::min<long long>(std::llabs(static_cast<long long>(vx)), 9999);
    return static_cast<int>(a / 10 + (a % 10 > 5 ? 1 : 0));
}

void pad(std::string& group, int used) {
    // Three entries add 7 x 13 = 91 spaces; more than ten entries get no padding, only the "*|"
    // closing.
    if (used < GroupSlots) group.append(static_cast<size_t>((GroupSlots - used) * GroupWidth), ' ');
    group += "*|";
}

// The groups of the sampled profiles, or nothing when they are to be left out.
std::optional<std::string> profileGroups(const CDischarge& cd, const BaremeInput& in, bool cm) {
    const auto profiles = SampleProfiles(cd, in.verticalDataFile, GroupSlots + 1, in.ui, in.translate);
    // When SampleProfiles returns nothing, BuildBaremeLines writes an empty group text.
    if (!profiles) return std::nullopt;
    std::string out;
    for (const SampledProfile& p : *profiles) {
        std::string group = BaremeHeaderGroup(cm, p.vertical.position, std::fabs(p.vertical.depth));
        for (const SampledCell& cell : p.cells) group += BaremeTarvoPoint(cm, cell.depth, cellVelocityCm(cell.speed));
        pad(group, static_cast<int>(p.cells.size()));
        out += group;
    }
    return out;
}

std::string pointGroups(const PointMeasurement& pm, int verticals, bool cm) {
    std::string out;
    for (const MeasuredPointVertical& m : MeasuredPointVerticals(pm, verticals)) {
        const PointVertical& v = *m.vertical;
        float e = std::fabs(v.depth);
        // A zero depth is written as 0.011 instead.
        if (e == 0) e = 0.011f;
        std::string group = BaremeHeaderGroup(cm, v.position, e);
        for (const PointReading& r : m.readings) {
            int f = 0;
            double h = 0, g = 0;
            // A reading whose vertical depth is 0 is written with depth and velocity 0.
            if (r.verticalDepth != 0) {
                f = pointVelocityCm(r.vx);
                h = std::llabs(static_cast<long long>(r.pointDepth)) / 1000.0;
                g = f * 0.01;
            }
            // The centimetre form writes depth in cm with one decimal and the velocity twice; the
            // metre form writes depth in m, the velocity in cm/s, and then the same velocity in
            // m/s.
            group += cm ? strf("%5.1f%4d%4d", h * 100, f, f) : strf("%5.2f%4d%4.2f", h, f, g);
        }
        pad(group, static_cast<int>(m.readings.size()));
        out += group;
    }
    return out;
}

} // namespace

std::string BaremeHeaderGroup(bool cm, float distance, float depth) {
    // Distance is rounded to whole centimetres, depth goes through cutScaled to two places, and
    // the remaining fields are the fixed values 1, -1, 1.0, 0 and 10.
    if (cm) return strf("%02dP%6d%4d%4.1f%2d%5d%3d", 1, roundInt(distance * 100.0), -1, 1.0, 0, cutScaled(depth, 2), 10);
    return strf("%02dP%6.2f%4d%4.1f%2d%5.2f%3d", 1, static_cast<double>(distance), -1, 1.0, 0,
                static_cast<double>(depth), 10);
}

std::string BaremeTarvoPoint(bool cm, float d, int t) {
    if (!cm) return strf("%5.1f%4d%4.2f", static_cast<double>(d), t, t * 0.01);
    // Two decimals below one metre, one from there on. A depth a hair below 1 m (0.99999994)
    // would print "100.00" with two decimals: six characters that shift every following group,
    // so it takes the one-decimal form too.
    const double centimetres = static_cast<double>(d) * 100;
    // A depth of 0.5 prints "50.00" and 1.5 prints "150.0", both five characters wide.
    const bool oneDecimal = d >= 1 || centimetres >= 99.995;
    return strf(oneDecimal ? "%5.1f%4d%4d" : "%5.2f%4d%4d", centimetres, t, t);
}

std::vector<std::string> BuildBaremeLines(const CDischarge& cd, const BaremeInput& in) {
    const ExportOptions& o = *in.options;
    const DischargeResult empty;
    // Without a result, every result field is written from a default DischargeResult.
    const DischargeResult& r = in.result ? *in.result : empty;
    const auto& c = cd.config;
    const bool cm = o.baremeUnits == BaremeUnits::Centimeters;

    std::string l1 = "lig1**;";
    auto add = [&](const std::string& f) { l1 += f + ";"; };
    add(o.baremeStationId);
    add(dateText(cd.measurement.startTime));
    add(dateText(cd.measurement.endTime));
    add(dateText(in.now));
    add(dateText(in.now));
    add("");
    add(o.baremeMeasurementNr);
    add(strf("%d", cutScaled(in.waterLevelCm, 1)));
    add(strf("%d", cutScaled(c.waterLevel1, 3)));
    add(strf("%d", cutScaled(c.waterLevel2, 3)));
    add(strf("%.3f", static_cast<double>(r.discharge)));
    // A measurement without discharge writes 0, not the division's nan or inf.
    add(strf("%d", cutScaled(static_cast<float>(divideOrZero(r.dischargeStd, r.discharge)), 2)));
    add("");
    add(strf("%.2f", static_cast<double>(r.area)));
    add(strf("%.2f", static_cast<double>(r.wettedPerimeter)));
    add(strf("%.2f", static_cast<double>(r.width)));
    add(strf("%.2f", static_cast<double>(r.meanVelocity)));
    add(strf("%.2f", static_cast<double>(r.maxPointVelocity)));
    add(strf("%.2f", static_cast<double>(r.maxSurfaceVelocity)));
    const OriginTraits& traits = TraitsOf(in.origin);
    add(traits.baremeMethod);

    std::string l2 = "lig2**;" + utf8ToCp1252(utf16ToUtf8(TarvoConfiguration::text(c.notes))) + ";";

    std::vector<std::string> f;
    f.push_back(strf("/-1/%s %s/", cd.instrumentName.c_str(), cd.serialNumber.c_str()));
    f.push_back("-1");
    f.push_back(cm ? "-1" : "0");
    f.push_back("0");
    f.push_back("-1");
    f.push_back(strf("%d", static_cast<int>(c.measuringTime)));
    f.push_back("-1");
    // The mean of the two edge factors, e.g. 0.7 and 0.9 give "0.800".
    f.push_back(strf("%.3f", (static_cast<double>(c.edge1Factor) + c.edge2Factor) / 2));
    f.push_back("1");
    f.push_back("0");
    f.push_back("0");
    f.push_back("1");
    f.push_back(strf("%d", in.shownVerticals));
    f.push_back(edgeValue(cm, c.edge1Position));
    f.push_back(edgeValue(cm, c.edge1Depth));
    f.push_back(strf("%.2f", static_cast<double>(c.edge1Factor)));
    f.push_back(edgeValue(cm, c.edge2Position));
    f.push_back(edgeValue(cm, c.edge2Depth));
    f.push_back(strf("%.2f", static_cast<double>(c.edge2Factor)));
    f.push_back(strf("%d", in.shownVerticals));
    std::string groups;
    switch (traits.exportedVerticals) {
    case ExportedVerticals::ProfileCells: groups = profileGroups(cd, in, cm).value_or(""); break;
    case ExportedVerticals::PointReadings:
        if (in.points) groups = pointGroups(*in.points, r.verticals, cm);
        break;
    case ExportedVerticals::None: break;
    }
    f.push_back(groups);
    std::string l3 = "lig3**;";
    // The fields are joined with "|" between them, with none before the first.
    for (size_t i = 0; i < f.size(); ++i) l3 += (i ? "|" : "") + f[i];
    l3 += ";";
    return {l1, l2, l3};
}

bool WriteBaremeFile(const CDischarge& cd, const BaremeInput& in, const std::string& outputPath, std::string* error) {
    std::string bytes;
    for (const auto& l : BuildBaremeLines(cd, in)) bytes += l + "\r\n";
    WriteResult r = writeFileAtomic(outputPath, bytes);
    // The error text is set only on failure and only when a pointer is given.
    if (!r && error) *error = r.error;
    return r.ok;
}

} // namespace fm
