/*
 * Builds a synthetic flow-gauging section and renders it as tab-separated text, one CR LF line per
 * header field, column line and station. Generate draws every random value from one mt19937 seeded
 * by Options::seed, so a given seed reproduces the same section. It places verticals between two
 * edges and gives each a depth from a bank-to-centre shape. It samples point velocities from a 1/6
 * power-law profile and reduces them to a mean with the per-method weights in MethodMean.
 * Mid-section discharge and area are summed before any reversal or timing, and formatting runs
 * last, using the unit factors.
 */
#include "TorvelGenerator.h"

#include "support/Format.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace fm::torvelgen {

namespace {

// Relative depths of the points of each method code, in the meter's order (shallowest first).
// Negative values stand for the points 0.02 m below the surface (-1) and above the bed (-2).
constexpr double kSurface = -1, kBottom = -2;
// Returns an empty list for an unknown code, so such a vertical gets no points. MethodMean reads
// points by position, so each case there must match the count and order returned here: code 5
// yields five entries, read as v(0)..v(4).
std::vector<double> MethodDepths(int code) {
    switch (code) {
    case 1: return {0.6};
    case 2: return {0.2, 0.8};
    case 3: return {0.2, 0.6, 0.8};
    case 4: return {0.2, 0.4, 0.7, 0.9};
    case 5: return {kSurface, 0.2, 0.6, 0.8, kBottom};
    case 6: return {kSurface, 0.2, 0.4, 0.6, 0.8, kBottom};
    case 7: return {kSurface, 0.62};
    case 8: return {0.5};
    case 9: return {0.2, 0.8};
    case 10: return {kSurface};
    default: return {};
    }
}

// The meter's own mean velocity of a vertical from its points.
double MethodMean(int code, const std::vector<Point>& p, double surfaceCoefficient) {
    // Indexes without a bounds check, so p must hold the points built from MethodDepths for the
    // same code.
    auto v = [&](size_t i) { return p[i].velocity; };
    switch (code) {
    case 1: return v(0);
    // Codes 2 and 9 share the 0.2/0.8 depths and the same plain average.
    case 2: case 9: return 0.5 * (v(0) + v(1));
    case 3: return 0.25 * v(0) + 0.5 * v(1) + 0.25 * v(2);
    case 4: return 0.25 * (v(0) + v(1) + v(2) + v(3));
    case 5: return 0.1 * v(0) + 0.3 * v(1) + 0.3 * v(2) + 0.2 * v(3) + 0.1 * v(4);
    case 6: return 0.1 * v(0) + 0.2 * (v(1) + v(2) + v(3) + v(4)) + 0.1 * v(5);
    // Surface and 0.62 weights, e.g. v = 0.50 and 0.40 give 0.31·0.50 + 0.634·0.40 = 0.155 +
    // 0.2536 = 0.4086.
    case 7: return 0.31 * v(0) + 0.634 * v(1);
    case 8: return 0.89 * v(0); // ice coefficient
    // The single surface reading is scaled by the layout's coefficient, which Generate sets to
    // 0.85 for long and 0.87 for short.
    case 10: return surfaceCoefficient * v(0);
    // An unknown code gives a zero mean, and therefore a zero q for that vertical.
    default: return 0;
    }
}

// Rounds to the nearest multiple of step, e.g. Round(1.23456, 0.001) = 1235 · 0.001 = 1.235, still
// a binary double.
double Round(double v, double step) { return std::round(v / step) * step; }

// Factors turn a value in the named unit into metres, and any unrecognised string falls back to 1.
// Output divides by them, so 12 m written in "cm" becomes 1200.000.
double LengthFactor(const std::string& u) { return u == "cm" ? 0.01 : u == "mm" ? 0.001 : 1.0; }
double VelocityFactor(const std::string& u) { return u == "cm/s" ? 0.01 : u == "mm/s" ? 0.001 : 1.0; }
// With "lps" the factor is 0.001, so 0.25 m^3/s is written as 250.0 by the row formatter.
double DischargeFactor(const std::string& u) { return u == "lps" ? 0.001 : 1.0; }

// Wraps to one day first, so 90000 s prints as 01:00:00.
std::string Clock(int secondsOfDay) {
    secondsOfDay %= 86400;
    return strf("%02d:%02d:%02d", secondsOfDay / 3600, secondsOfDay / 60 % 60, secondsOfDay % 60);
}

} // namespace

// The short layout drops codes 4, 7 and 8 because its rows have no 0.7, 0.9, 0.62 or 0.5 column
// for their points.
std::vector<int> UsableMethods(bool longLayout) {
    if (longLayout) return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    return {1, 2, 3, 5, 6, 9, 10};
}

Generated Generate(const Options& o) {
    Generated g;
    // Every jitter draw comes from this engine in a fixed order: positions, depth and mean per
    // vertical, then its points, then the clock gaps. Inserting or moving a draw changes every
    // later value for the same seed.
    std::mt19937 rng(o.seed);
    std::uniform_real_distribution<double> jitter(-1.0, 1.0);
    // An empty methods list means cycling through every code the chosen layout can show.
    const std::vector<int> methods = o.methods.empty() ? UsableMethods(o.longLayout) : o.methods;
    const double lf = LengthFactor(o.lengthUnit);
    // The short layout always writes velocities in m/s, so its factor stays 1 whatever
    // velocityUnit holds.
    const double vf = o.longLayout ? VelocityFactor(o.velocityUnit) : 1.0;
    const double df = DischargeFactor(o.dischargeUnit);
    // Clamped to 0..98, so with both edges a section has at most 100 stations. n = 0 leaves only
    // the two edges.
    const int n = std::clamp(o.verticals, 0, 98);
    const double surfaceCoefficient = o.longLayout ? 0.85 : 0.87;

    // Stations along the section, in metres from the reference, ascending; reversed at the end when
    // the meter walked the other way.
    const double e1 = Round(o.firstEdgePosition, 0.001);
    const double e2 = Round(o.firstEdgePosition + o.width, 0.001);
    // The stage depends only on seed % 7. For seed 1 it is 1.2 + 0.5·1/7 ≈ 1.2714, rounded to
    // 1.271.
    g.stage = Round(1.2 + 0.5 * (o.seed % 7) / 7.0, 0.001);
    // Index 0 and n+1 are the edges and 1..n the verticals, still in ascending position here.
    std::vector<Station> st(static_cast<size_t>(n + 2));
    st.front().position = e1;
    st.back().position = e2;
    for (int i = 1; i <= n; ++i) {
        // Each vertical sits at the even fraction i/(n+1), shifted by at most ±0.15 of one
        // spacing, so neighbours cannot swap. For n = 12 and i = 6 that is 0.4615 ± 0.0115.
        double s = static_cast<double>(i) / (n + 1) + 0.15 * jitter(rng) / (n + 1);
        auto& v = st[static_cast<size_t>(i)];
        v.position = Round(e1 + s * o.width, 0.001);
        // 4s(1−s) is 1 at mid-width and 0 at the banks, and the 0.6 power flattens the bottom. At
        // s = 0.25, 0.75^0.6 ≈ 0.841; max keeps the base non-negative.
        double shape = std::pow(std::max(4 * s * (1 - s), 0.0), 0.6);
        // Depth is kept at 0.08 m or more whatever edgeDepth and maxDepth are, with ±3 % jitter on
        // the bed shape.
        v.depth = Round(std::max(0.08, o.edgeDepth + (o.maxDepth - o.edgeDepth) * shape * (1 + 0.03 * jitter(rng))), 0.001);
        // Codes repeat round-robin from the first vertical: with {1,3,5}, verticals 1..4 get 1, 3,
        // 5, 1.
        v.method = methods[static_cast<size_t>(i - 1) % methods.size()];
        // The mean scales with (depth/maxDepth)^(2/3), so meanVelocity is that of a vertical at
        // maxDepth, which must be non-zero. For depth 0.45 of 0.9, 0.5^(2/3) ≈ 0.63 gives ≈ 0.284
        // m/s.
        double mean = o.meanVelocity * std::pow(v.depth / o.maxDepth, 2.0 / 3.0) * (1 + 0.02 * jitter(rng));
        for (double r : MethodDepths(v.method)) {
            // The two sentinels map to 0.02 m below the surface or above the bed. The sentinel r
            // itself is stored, and the row writer matches it to find the surface and bottom
            // columns.
            double depth = r == kSurface ? 0.02 : r == kBottom ? v.depth - 0.02 : Round(r * v.depth, 0.001);
            // Clamped so the base of the power below stays within 0..1.
            double rel = std::clamp(depth / v.depth, 0.0, 1.0);
            // Power-law profile (1/6): the depth-mean of this profile is `mean`.
            double vel = mean * 7.0 / 6.0 * std::pow(1.0 - rel, 1.0 / 6.0) * (1 + 0.01 * jitter(rng));
            v.points.push_back({r, depth, Round(vel, 0.001)});
        }
        // The mean is taken from the rounded point velocities through the method weights rather
        // than from `mean`. Totals therefore agree with the values printed in the rows.
        v.meanVelocity = Round(MethodMean(v.method, v.points, surfaceCoefficient), 0.001);
        // The gauge rises 0.00025 m per vertical before rounding, so vertical 4 reads stage +
        // 0.001.
        v.gauge = Round(g.stage + 0.001 * i / 4, 0.001);
    }
    // Edges keep method 0 and no points; the row writer uses method 0 to recognise them.
    for (Station* e : {&st.front(), &st.back()}) {
        e->depth = Round(o.edgeDepth, 0.001);
        e->edgeFactor = 0.7;
        e->gauge = g.stage;
    }
    // Runs after the loop, so the end edge's gauge replaces the plain stage set just above.
    st.back().gauge = Round(g.stage + 0.003, 0.001);

    // Mid-section discharge, with the edge triangles.
    g.discharge = 0;
    g.area = 0;
    for (int i = 1; i <= n; ++i) {
        auto& v = st[static_cast<size_t>(i)];
        // Half the distance between the two neighbours, which are the edges for the first and last
        // verticals, e.g. 2.0 and 3.0 give 0.5 m. It needs ascending positions, so it runs before
        // the reverse.
        v.width = 0.5 * (st[static_cast<size_t>(i + 1)].position - st[static_cast<size_t>(i - 1)].position);
        v.q = v.width * v.depth * v.meanVelocity;
        g.discharge += v.q;
        g.area += v.width * v.depth;
    }
    if (n > 0) {
        const auto& a = st[1];
        const auto& b = st[static_cast<size_t>(n)];
        // Each edge triangle spans from the edge to its nearest vertical and adds half that width
        // × edge depth × 0.7 × the vertical's mean. With the default edgeDepth of 0, both edge
        // terms are zero.
        g.discharge += (a.position - e1) * st.front().depth * 0.5 * 0.7 * a.meanVelocity;
        g.discharge += (e2 - b.position) * st.back().depth * 0.5 * 0.7 * b.meanVelocity;
        g.area += std::fabs((a.position - e1) * 0.5) * st.front().depth + std::fabs((e2 - b.position) * 0.5) * st.back().depth;
    }
    // Reversal comes after all sums, so widths and totals do not depend on direction; only
    // numbering, times and row order change.
    if (o.descending) std::reverse(st.begin(), st.end());

    int clock = o.startHour * 3600 + o.startMinute * 60;
    for (size_t i = 0; i < st.size(); ++i) {
        st[i].number = static_cast<int>(i) + 1;
        // Every station after the first adds 240 s plus 0..60 s, since 30·(1+jitter) lies in 0..60
        // and the cast truncates.
        if (i) clock += 240 + static_cast<int>(30 * (1 + jitter(rng)));
        st[i].secondsOfDay = clock;
    }
    // The header carries the last station's time, or 600 s after it when rows have no times.
    g.headerSecondsOfDay = o.withTime ? clock : clock + 600;
    g.width = std::fabs(e2 - e1);
    g.meanDepth = g.width > 0 ? g.area / g.width : 0;
    // The meter divides the totals it shows.
    const double shownQ = Round(g.discharge / df, 0.001) * df, shownA = Round(g.area, 0.001);
    g.meanVelocity = shownA > 0 ? shownQ / shownA : 0;
    g.stations = st;

    // Header.
    std::vector<std::string> L;
    // The decimal comma is applied only to header totals passed through here; row cells keep '.'.
    auto total = [&](double v, const char* fmt) {
        std::string s = strf(fmt, v);
        if (o.decimalComma) std::replace(s.begin(), s.end(), '.', ',');
        return s;
    };
    std::string date = o.monthFirst ? strf("%02d.%02d.%04d", o.month, o.day, o.year)
                                    : strf("%02d.%02d.%04d", o.day, o.month, o.year);
    L.push_back("Site name: " + o.site);
    // The key text follows monthFirst, the same flag that orders the date just above.
    L.push_back(std::string(o.monthFirst ? "Operator Name" : "Operator") + ": " + o.operatorName);
    L.push_back(Clock(g.headerSecondsOfDay) + "  " + date);
    L.emplace_back();
    if (!o.longLayout) {
        // Only the short layout writes the stage in the header, converted to lengthUnit.
        L.push_back("Stage: " + total(g.stage / lf, "%.3f") + " " + o.lengthUnit);
        L.emplace_back();
    }
    L.push_back("Instrument: Torvel FM2");
    L.push_back("Sensor type: Electromagnetic");
    L.push_back("Probe cable: 5 m");
    L.push_back("Software version: 2.31");
    L.emplace_back();
    L.push_back("Calibration: Factory");
    // The serial number varies with seed % 100, e.g. seed 1 gives 2104101.
    L.push_back(strf("Serial number: %u", 2104100u + o.seed % 100));
    L.push_back("Firmware version: 3.05");
    L.push_back("Filter: FPA");
    L.emplace_back();
    L.push_back("Averaging mode: Fixed  Measuring time: 40 s");
    L.push_back("Profile: Moving  Pause: 5 s");
    L.push_back("Quality: Good");
    L.emplace_back();
    L.push_back("Discharge method: Velocity-area");
    L.push_back(std::string("Section method: ") + (o.meanSection ? "MEAN" : "MID"));
    L.push_back(std::string("Start edge: ") + (o.rightStartEdge ? "RIGHT" : "LEFT"));
    L.push_back(strf("Number of stations: %d", n + 2));
    L.push_back("Width: " + total(g.width / lf, "%.3f") + " " + o.lengthUnit);
    L.push_back("Discharge: " + total(g.discharge / df, "%.3f") + " " + o.dischargeUnit);
    // Area is always written in m^2 with no unit conversion.
    L.push_back("Area: " + total(g.area, "%.3f") + " m^2");
    L.push_back("Mean depth: " + total(g.meanDepth / lf, "%.3f") + " " + o.lengthUnit);
    if (o.longLayout) L.push_back("Mean velocity: " + total(g.meanVelocity / vf, "%.3f") + " " + o.velocityUnit);
    for (int k = 0; k < o.extraHeaderFields; ++k) L.push_back(strf("Note %d: extra", k + 1));
    L.emplace_back();

    // Column names, units, rows.
    const std::string& lu = o.lengthUnit;
    const std::string& vu = o.longLayout ? o.velocityUnit : std::string("m/s");
    const std::string& qu = o.dischargeUnit;
    auto len = [&](double m) { return strf("%.3f", m / lf); };
    auto vel = [&](double ms) {
        double x = ms / vf;
        // Decimals follow the unit: m/s keeps 3, cm/s 1 and mm/s 0, so 0.4567 m/s is written as
        // 45.7 in cm/s.
        return vf == 1.0 ? strf("%.3f", x) : vf == 0.01 ? strf("%.1f", x) : strf("%.0f", x);
    };
    // m^3/s keeps 4 decimals and lps 1, e.g. 0.01234 m^3/s becomes 12.3.
    auto dis = [&](double q) { return df == 1.0 ? strf("%.4f", q) : strf("%.1f", q / df); };
    auto join = [](const std::vector<std::string>& cells) {
        std::string s;
        for (size_t i = 0; i < cells.size(); ++i) s += (i ? "\t" : "") + cells[i];
        return s;
    };
    if (o.longLayout) {
        L.push_back(join({"Time", "Station", "Distance", "Angle", "Method", "Depth", "Ice", "Gauge", "Edge factor",
                          "Surface coef.", "V surface", "D surface", "V 0.2", "D 0.2", "V 0.4", "D 0.4", "V 0.5",
                          "D 0.5", "V 0.6", "D 0.6", "V 0.62", "D 0.62", "V 0.7", "D 0.7", "V 0.8", "D 0.8", "V 0.9",
                          "D 0.9", "V bottom", "D bottom", "Mean V", "Area", "Q"}));
        // Ten leading units, then ten velocity/depth pairs, then three more: 33 cells, one per
        // column name above.
        std::vector<std::string> units = {"hh:mm:ss", "", lu, "deg", "", lu, lu, lu, "", ""};
        for (int k = 0; k < 10; ++k) {
            units.push_back(vu);
            units.push_back(lu);
        }
        units.insert(units.end(), {vu, "m^2", qu});
        L.push_back(join(units));
    } else {
        // Fourteen columns, or fifteen once Time is put in front below.
        std::vector<std::string> names = {"Station", "Distance", "Method", "Depth", "Edge factor", "V surface", "V 0.2",
                                          "V 0.4/Gauge", "V 0.6", "V 0.8", "V bottom", "Mean V", "Area", "Q"};
        std::vector<std::string> units = {"", lu, "", lu, "", vu, vu, vu, vu, vu, vu, vu, "m^2", qu};
        if (o.withTime) {
            names.insert(names.begin(), "Time");
            units.insert(units.begin(), "hh:mm:ss");
        }
        L.push_back(join(names));
        L.push_back(join(units));
    }

    for (const auto& s : g.stations) {
        const bool edge = s.method == 0;
        std::vector<std::string> c;
        if (o.longLayout) {
            c = {o.withTime ? Clock(s.secondsOfDay) : "-", strf("%d", s.number), len(s.position), "0.0",
                 strf("%d", s.method), len(s.depth)};
            // An ice thickness appears only on rows using codes 8 or 9.
            bool ice = s.method == 8 || s.method == 9;
            c.push_back(!edge && ice ? len(o.iceThickness) : "-");
            c.push_back(len(s.gauge));
            c.push_back(edge ? strf("%.2f", s.edgeFactor) : "-");
            c.push_back(!edge && s.method == 10 ? strf("%.2f", surfaceCoefficient) : "-");
            // Velocity/depth pairs at surface, 0.2, 0.4, 0.5, 0.6, 0.62, 0.7, 0.8, 0.9, bottom.
            const double slots[10] = {kSurface, 0.2, 0.4, 0.5, 0.6, 0.62, 0.7, 0.8, 0.9, kBottom};
            for (double r : slots) {
                // Exact equality works only because slots and MethodDepths store identical
                // literals. Changing one list without the other leaves that column as "-".
                auto it = std::find_if(s.points.begin(), s.points.end(), [&](const Point& p) { return p.relativeDepth == r; });
                if (it == s.points.end()) {
                    c.insert(c.end(), {"-", "-"});
                } else {
                    c.push_back(vel(it->velocity));
                    c.push_back(len(it->depth));
                }
            }
            c.push_back(edge ? "-" : vel(s.meanVelocity));
            c.push_back(edge ? "-" : strf("%.3f", s.width * s.depth));
            c.push_back(edge ? "-" : dis(s.q));
        } else {
            // Without times the short row omits the column entirely, while the long row writes
            // "-".
            if (o.withTime) c.push_back(Clock(s.secondsOfDay));
            c.insert(c.end(), {strf("%d", s.number), len(s.position), strf("%d", s.method), len(s.depth),
                               edge ? strf("%.2f", s.edgeFactor) : "-"});
            // Velocities at surface, 0.2, 0.4 (the gauge on an edge row), 0.6, 0.8, bottom.
            const double slots[6] = {kSurface, 0.2, 0.4, 0.6, 0.8, kBottom};
            for (double r : slots) {
                if (edge) {
                    // Edge rows have no velocities, so their gauge goes in the 0.4 column, as the
                    // header name "V 0.4/Gauge" shows.
                    c.push_back(r == 0.4 ? len(s.gauge) : "-");
                    continue;
                }
                auto it = std::find_if(s.points.begin(), s.points.end(), [&](const Point& p) { return p.relativeDepth == r; });
                c.push_back(it == s.points.end() ? "-" : vel(it->velocity));
            }
            c.push_back(edge ? "-" : vel(s.meanVelocity));
            c.push_back(edge ? "-" : strf("%.3f", s.width * s.depth));
            c.push_back(edge ? "-" : dis(s.q));
        }
        L.push_back(join(c));
    }
    // Every line, the last included, ends in CR LF.
    for (const auto& l : L) g.text += l + "\r\n";
    return g;
}

} // namespace fm::torvelgen
