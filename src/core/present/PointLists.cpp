/*
 * Turns a loaded point measurement into the texts its views and reports show. BuildPointLists
 * walks the verticals in order. Each used vertical adds time-series lines and quality-issue lines,
 * then one verticals-table line through tableLine, which also records warnings and a chart marker
 * when a check fails. When signal quality is on, fillPointViews then turns the side rows into the
 * point and sample grids, the quality-check fields, the notes and the averages. All texts use the
 * UnitScheme passed in, so LoadZox applies the scheme before it builds the lists.
 */
#include "core/present/PointLists.h"

#include <algorithm>
#include <cmath>

#include "core/compute/QualityIssues.h"
#include "core/model/MeasurementMethod.h"
#include "core/zox/ZoxRecords.h"
#include "support/DateTime.h"
#include "support/Format.h"
#include "support/Numbers.h"
#include "support/Text.h"

namespace fm {

namespace {

// One fixed-width line per reading: the start date and time, the vertical's number and position,
// then depth, velocity, its standard deviation, the amplitudes and the correlations. A reading
// with verticalDepth 0 prints zeros for all of these, so it still gives a line of the same width.
// Stored values are scaled by 0.001 and the depth is negated: a pointDepth of 1250 prints as
// -1.250.
std::string timeSeriesLine(const PointVertical& slot, const PointReading& p) {
    const double start = InstrumentSecondsToDateTime(p.startTime);
    const bool used = p.verticalDepth != 0;
    return strf("%6s %6s %10d %10.2f %10.3f %10.3f %10.2f %6d %6d %6d %6d", FormatDateTime("YYDDMM", start).c_str(),
                FormatDateTime("hhnnss", start).c_str(), static_cast<int>(slot.number),
                static_cast<double>(slot.position), used ? p.pointDepth * -0.001 : 0.0, used ? p.vx * 0.001 : 0.0,
                used ? p.stdVelocity * 0.001 : 0.0, used ? p.amplitude1 : 0, used ? p.amplitude2 : 0,
                used ? p.correlation1 : 0, used ? p.correlation2 : 0);
}

// Settings shared by every tableLine call of one build. totalQ is the measurement's discharge and
// divides each vertical's Q to give its share.
struct TableContext {
    const UnitScheme& units;
    const Translator& translate;
    float totalQ;
    bool ice;
    bool signalQuality; // off for current-meter data: no SNR or correlation was measured
};

// Deepest single-point vertical without a warning: 0.4572 m (1.5 ft) in the units of the data. The
// factor is a float (3.28084 as a decimal); four decimals of the product keep 1.5 ft at 1.5 ft.
double singlePointDepthLimit(const UnitScheme& u) {
    // Worked: with a factor of 1 the limit is 0.4572. With 3.28084 the product is about
    // 1.50000005, and rounding to four decimals makes it 1.5.
    return std::round(0.4572 * DecimalValue(u.MetreToDataFactor) * 1e4) / 1e4;
}

// The verticals-table line of one vertical and its warnings.
void tableLine(const MeasuredVertical& v, const PointVertical& slot, const TableContext& t, PointLists& out) {
    const UnitScheme& u = t.units;
    // A zero total gives a share of 0 instead of a division by zero. The share is an absolute
    // value, so a vertical with negative Q counts by its size.
    const float share = t.totalQ != 0 ? std::fabs(v.q / t.totalQ) : 0.0f;
    const double percent = share * 100.0;
    // Field order matters: warn() marks fields by index (3 position, 4 depth, 8 percent, 9 angle,
    // 11 SNR, 12 correlation). Inserting a field before one of these moves every mark after it.
    std::vector<std::string> f = {
        FormatDateTime("hh:nn:ss", v.time),
        strf("%d", v.number),
        strf("%d", v.goodCells),
        strf("%.2f", v.position * u.LengthFactor),
        strf("%.3f", v.depth * u.LengthFactor),
        strf("%.3f", v.meanVelocity * u.VelocityFactor),
        strf("%.3f", slot.segmentWidth * slot.depth * u.AreaFactor),
        strf("%.3f", v.q * u.DischargeFactor),
        strf("%.1f", percent),
        strf("%.1f", v.flowAngle),
        strf("%.2f", v.stdQ * u.DischargeFactor),
        strf("%.1f", v.meanSnr),
        strf("%.1f", v.meanCorrelation),
        strf("%.1f", v.meanTemperature),
    };
    // The ice fields come last, so the warning indices above stay valid with or without them.
    if (t.ice) {
        f.push_back(strf("%.2f", v.iceThickness * u.LengthFactor));
        f.push_back(strf("%.2f", v.iceBottomDepth * u.LengthFactor));
        f.push_back(strf("%.2f", v.slushBottomDepth * u.LengthFactor));
    }
    std::vector<std::string> texts;
    // A vertical of zero depth still gets its table line, but no checks, no warnings and no
    // marker.
    if (v.depth != 0) {
        const std::string where = t.translate.key("Vertical") + " " + strf("%d", v.number) + " " +
                                  t.translate.key("at") + " " + f[3] + " :";
        // Each warning appends "*" to the flagged field and keeps the translated text for the
        // marker. It also adds that text to the document's warnings, after the vertical's number
        // and formatted position.
        auto warn = [&](size_t field, const char* key, const char* text) {
            f[field] += "*";
            texts.push_back(t.translate(key, text));
            out.warnings.push_back(where + texts.back());
        };
        if (std::fabs(v.flowAngle) > 20) warn(9, "FlowAngleGreaterThan20", "Flow angle is > 20?");
        // A converted Torvel measurement carries 0 for SNR and correlation, which its meter does not
        // measure: those checks would flag every vertical.
        if (t.signalQuality && std::fabs(v.meanSnr) < 10) warn(11, "SNRSmallerThan10", "SNR is < 10 dB.");
        if (t.signalQuality && std::fabs(v.meanCorrelation) < 40)
            warn(12, "CorrelationSmallerThan10", "Correlation is < 40.");
        // Stored values are compared on the decimals they stand for: a share of exactly 5 % or a
        // vertical exactly at the single-point limit is not beyond it.
        if (DecimalValue(share, 2) > 5) warn(8, "DischargeGreaterThan5Percent", "Discharge is > 5% of total.");
        // Only verticals measured at a single point are checked. In metres a depth of 0.46 is
        // beyond 0.4572 and is flagged; 0.4572 itself is not.
        if (v.goodCells == 1 && DecimalValue(v.depth) > singlePointDepthLimit(u))
            warn(4, "TooDeepForSinglePoint", "Too deep for a single point measurement.");
    }
    std::string line;
    // The fields are joined by tabs, with no trailing tab.
    for (size_t i = 0; i < f.size(); ++i) line += (i ? "\t" : "") + f[i];
    out.verticalsTable.push_back(line);
    // A marker is added only when at least one warning fired. It counts the warnings, and its
    // label holds the number and the texts.
    if (!texts.empty()) {
        ZoxWarningMarker mark;
        mark.position = v.position * u.LengthFactor;
        // The depth is negated so the marker sits below the surface line.
        mark.depth = -v.depth * u.LengthFactor;
        mark.warnings = static_cast<int>(texts.size());
        mark.label = strf("%d", v.number);
        for (const auto& s : texts) mark.label += "\t" + s;
        out.markers.push_back(mark);
    }
}

// Writes the title line and the unit line, whose tab-separated columns match tableLine's fields.
// The printf widths cut each translated title, so Time is cut to 8 characters. The percent column
// repeats the Q title with "%" in front. The ice columns are added only when ice is set, as
// tableLine's ice fields are.
void tableHeader(const UnitScheme& u, const Translator& tr, bool ice, PointLists& out) {
    auto k = [&](const char* text) { return tr.key(text); };
    std::string title = strf("%-8.8s\t%-3.3s\t%-4.4s\t%-5.5s\t%-6.6s\t%-6.6s\t%-6.6s\t%-6.6s\t%%%-5.5s\t%-5.5s\t%-6.6s\tSNR "
                             "\t%-5.5s\t%-5.5s",
                             k("Time").c_str(), k("Nr").c_str(), k("Pnts").c_str(), k("Pos.").c_str(),
                             k("Depth").c_str(), k("MeanV").c_str(), k("Area").c_str(), k("Q").c_str(), k("Q").c_str(),
                             k("Angle").c_str(), tr("StdDQ", "StD of Q").c_str(), k("Corr.").c_str(),
                             k("Temperature").c_str());
    std::string unit = strf("        \t  \t    \t%s   \t%s        \t%s    \t%s    \t%s    \t      \t%s   \t%s  \t(dB)\t     \t%s",
                            u.LengthLabel.c_str(), u.LengthLabel.c_str(), u.VelocityLabel.c_str(), u.AreaLabel.c_str(),
                            u.DischargeLabel.c_str(), tr("Deg", "(deg)").c_str(), u.DischargeLabel.c_str(),
                            tr("DegC", "(\xB0" "C)").c_str());
    if (ice) {
        title += strf("\t%9.9s\t%9.9s\t%9.9s", tr("Ice_Thickness", "IceTh.").c_str(),
                      tr("Bottom_Ice", "Bt.Ice").c_str(), tr("Bottom_Slush", "Bt.Slush").c_str());
        unit += strf("\t%s     \t%s    \t%s", u.LengthLabel.c_str(), u.LengthLabel.c_str(), u.LengthLabel.c_str());
    }
    out.verticalsTable.push_back(title);
    out.verticalsTable.push_back(unit);
}

// A field of a rawpointdata.tmp line as the grids show it: "T" time stamps as hh:nn:ss, "M" lengths
// and velocities in display units cut to their width.
std::string gridField(const std::string& field, const UnitScheme& u, std::string* date) {
    // "T" fields hold instrument seconds. A value that does not parse becomes 0, and a parsed one
    // is clamped into the uint32 range before it is converted.
    if (!field.empty() && field[0] == 'T') {
        const auto seconds = parseInteger(std::string_view(field).substr(1));
        const double dt = InstrumentSecondsToDateTime(seconds ? static_cast<uint32_t>(std::clamp<long long>(*seconds, 0, UINT32_MAX)) : 0);
        // Only the first time stamp of a row sets the row's date; later ones leave it as it is.
        if (date && date->empty()) *date = FormatDateTime(u.DateDisplayFormat, dt);
        return FormatDateTime("hh:nn:ss", dt);
    }
    if (!field.empty() && field[0] == 'M') {
        const std::string_view text = std::string_view(field).substr(1);
        const auto value = parseDouble(text);
        // A value that does not parse is shown as it stands, without its "M".
        if (!value) return std::string(text);
        std::string shown = strf("%6.3f", *value * u.LengthFactor);
        // The converted text is cut to the width of the stored text. With a factor of 1, "12.3456"
        // (7 characters) becomes "12.346", which fits and is kept whole.
        if (shown.size() > text.size()) shown.resize(text.size());
        return shown;
    }
    return field;
}

// A running mean over the texts that parse as numbers. Texts that do not parse are skipped, and an
// average with nothing added reads 0.
struct Average {
    double sum = 0;
    int count = 0;
    void add(const std::string& text) {
        if (auto v = parseDouble(text)) {
            sum += *v;
            ++count;
        }
    }
    double mean() const { return count ? sum / count : 0.0; }
};

// One pass over the side rows does all the work. Information rows give notes only. Quality-check
// rows replace qaFields, so the last one wins. Point rows feed the averages and the point grid,
// and sample rows fill the sample grid; rows of any other kind are dropped.
void fillPointViews(const std::vector<zox::SideRow>& rows, const UnitScheme& u, const Translator& tr,
                    PointLists& out) {
    auto k = [&](const char* t) { return tr.key(t); };
    const std::string L = u.LengthLabel, V = u.VelocityLabel, deg = tr("Deg", "(deg)"),
                      degC = tr("DegC", "(\xB0" "C)");
    out.pointTitles = {k("Time1"), k("Time2"), k("Nr"), k("Vert"), k("Depth"), "Vx", "Vy", k("Angle"), "A1",
                       "A2", "SNR1", "SNR2", "C1", "C2", k("Pressure"), k("Temperature"), k("StdDev")};
    out.pointUnits = {"", "", "", "", L, V, V, deg, "(counts)", "(counts)", "(dB)", "(dB)", "(%)", "(%)", "(mbar)", degC, V};
    out.sampleTitles = {k("Time"), k("Nr"), k("Vert"), k("Depth"), "Vx", "Vy", k("Angle"), "A1", "A2", "SNR1",
                        "SNR2", "C1", "C2", k("Pressure"), k("Temperature"), k("SoundSpeed"), k("Battery"), k("VDisplay")};
    out.sampleUnits = {"", "", "", L, V, V, deg, "(counts)", "(counts)", "(dB)", "(dB)", "(%)", "(%)", "(mbar)", degC, V,
                       "(V)", V};
    Average snr1, snr2, c1, c2, temperature;
    for (const zox::SideRow& side : rows) {
        if (side.kind == zox::KindVerticalInfo) {
            // A note needs a note text and a second value, which gives the vertical's name.
            if (!side.note.empty() && side.values.size() > 1)
                out.notes.push_back(strf(tr("VerticalNote", "Vertical %s : %s").c_str(),
                                         trim(zox::SideField(side, side.values[1])).c_str(), side.note.c_str()));
            continue;
        }
        // Each value as its side line writes it, then as the grid shows it.
        ZoxGridRow row;
        row.fields.reserve(side.values.size());
        // Every field goes through gridField with the row's date, so the row's first time stamp
        // dates the row.
        for (const zox::SideValue& value : side.values) row.fields.push_back(gridField(zox::SideField(side, value), u, &row.date));
        const int kind = side.kind;
        if (kind == zox::KindQualityCheck) {
            out.qualityCheckFound = true;
            // qaFields keeps the record-kind field at index 0; the erase below touches only the
            // point and sample rows.
            out.qaFields = row.fields;
        } else if (kind == zox::KindPoint) {
            // Rows with fewer than 18 fields still go into the grid but add nothing to the
            // averages. The indexes here still count the kind field, which is removed after the
            // loop.
            if (row.fields.size() >= 18) {
                snr1.add(row.fields[11]);
                snr2.add(row.fields[12]);
                c1.add(row.fields[13]);
                c2.add(row.fields[14]);
                temperature.add(row.fields[16]);
            }
            out.pointRows.push_back(std::move(row));
        } else if (kind == zox::KindSample) {
            out.rawSamplesFound = true;
            out.sampleRows.push_back(std::move(row));
        }
    }
    // Data fields only: the record-kind field is not shown in the grids.
    for (auto* rows : {&out.pointRows, &out.sampleRows})
        for (auto& r : *rows)
            if (!r.fields.empty()) r.fields.erase(r.fields.begin());
    // SNR and correlation are each the mean of the two beams' means. With no point rows every mean
    // is 0, so the texts read 0.00 and 0.0.
    out.averageSnr = strf("%.2f", (snr1.mean() + snr2.mean()) / 2);
    out.averageCorrelation = strf("%.1f", (c1.mean() + c2.mean()) / 2);
    out.averageTemperature = strf("%.1f", temperature.mean());
}

} // namespace

PointLists BuildPointLists(const PointMeasurement& m, const ZoxLoadData& loaded, const UnitScheme& units,
                           const PointListOptions& options) {
    PointLists out;
    const Translator& tr = options.translate;
    // The quality page title is set even when lists are off, because it is then the only output.
    out.qualityPageTitle = loaded.quickQualityCheck ? tr("QuickQualityCheck", "Quick Quality Check")
                                                    : tr("FieldQualityCheck", "Field Quality Check");
    if (!options.lists) return out;
    const int n = loaded.verticals;
    const bool ice = IsIceMethod(m.header.measurementMethod());
    tableHeader(units, tr, ice, out);
    // The station-count warning is added before any per-vertical warning.
    if (n < 20) out.warnings.push_back(tr("LessThan20", "Measurement contains less than 20 stations."));

    // signalQuality turns on the SNR and correlation warnings in tableLine and the grids below.
    const TableContext table{units, tr, m.result.discharge, ice, options.signalQuality};
    // Slots 0 through n are visited; only a slot in state 1 with at least one point gives output.
    for (int i = 0; i <= n; ++i) {
        const PointVertical& slot = m.verticals[static_cast<size_t>(i)];
        if (slot.state != 1 || slot.pointCount < 1) continue;
        const MeasuredVertical v = ZoxVertical(slot);
        // pointCount is clamped to MaxPoints, so the loop never reads past the points array.
        const int points = std::clamp<int>(slot.pointCount, 0, PointVertical::MaxPoints);
        for (int k = 0; k < points; ++k) out.timeSeries.push_back(timeSeriesLine(slot, slot.points[static_cast<size_t>(k)]));

        // The issue count is read little-endian from the raw info record. A count of 0, or one
        // above MaxQualityIssues, adds no lines.
        const int issues = le::get<uint16_t>(slot.infoRecord.data() + zox::info::IssueCount);
        if (issues >= 1 && issues <= MaxQualityIssues) {
            // A blank line separates the issue blocks of the verticals. The heading repeats
            // tableLine's "Vertical N at position :" form.
            out.issues.push_back(" ");
            out.issues.push_back(tr.key("Vertical") + " " + strf("%d", v.number) + " " + tr.key("at") + " " +
                                 strf("%.2f", v.position * units.LengthFactor) + " :");
            AppendQualityIssueLines(slot.infoRecord, out.issues, tr);
        }
        tableLine(v, slot, table, out);
    }
    // The grids, notes and averages are filled only when signal quality is on. Otherwise they stay
    // empty and both Found flags stay false.
    if (options.signalQuality) fillPointViews(loaded.side.rows, units, tr, out);
    return out;
}

// Any quality outside 1 to 4 gives UNKNOWN.
std::string ZoxQualityLabel(int quality, const Translator& translate) {
    switch (quality) {
    case 1: return translate("Quality_Excellent", "Excellent");
    case 2: return translate("Quality_Good", "Good");
    case 3: return translate("Quality_Fair", "Fair");
    case 4: return translate("Quality_Poor", "Poor");
    default: return translate("Quality_UNKNOWN", "UNKNOWN");
    }
}


std::string QualityText(const TarvoConfiguration& config, const PointHeader* pointHeader, const Translator& translate) {
    // Without a point header, the configuration's control text is converted from UTF-16 to
    // Windows-1252 by way of UTF-8.
    if (!pointHeader) return utf8ToCp1252(utf16ToUtf8(TarvoConfiguration::text(config.controlText)));
    // The configuration block's field holds 9 characters; a Windows-1252 byte is one character.
    return ZoxQualityLabel(pointHeader->quality(), translate).substr(0, 9);
}

int LoadZox(const std::string& path, CDischarge& d, PointMeasurement& m, UnitScheme& units, ZoxLoadData& loaded,
            PointLists& lists, const ZoxLoadOptions& options) {
    // A negative count is returned at once, before any units are applied, and lists is left as it
    // was.
    const int count = ReadZox(path, d, m, loaded, options);
    if (count < 0) return count;
    // The scheme must be applied first, because BuildPointLists writes its texts in display units.
    ApplyUnitScheme(units, d.settings, m.header.units(), options.displayUnits, options.languageCode);
    // Signal-quality checks and grids are turned off when the data came from a current meter.
    lists = BuildPointLists(m, loaded, units, {options.translate, options.lists, !options.torvelOrigin});
    return count;
}

} // namespace fm
