/*
 * Formats the summary field texts of one measurement from the discharge record, its computed
 * result and the optional uncertainty, scaling stored values by the unit factors of SummaryInput.
 * FillMeasurementFields and FillTotals write texts and flags into SummaryView; BuildSummaryMemos
 * only reads those texts back, so it must run after both or its lines hold empty fields.
 * FillTotals adds to shownVerticals and the velocity range already in the view, so its counts
 * start from whatever the view holds.
 */
#include "core/present/SummaryFormat.h"

#include <cmath>

#include "core/model/MeasurementMethod.h"
#include "core/present/PointLists.h"
#include "support/DateTime.h"
#include "support/Format.h"
#include "support/Text.h"

namespace fm {

namespace {

// 16-bit texts of the configuration block shown in 8-bit fields.
std::string narrow(const std::u16string& s) { return utf8ToCp1252(utf16ToUtf8(s)); }

// Fixed decimals; the float is widened to double for the variadic call, so 12.5f gives "12.5" with
// f1 and "12.500" with f3.
std::string f1(float v) { return strf("%.1f", static_cast<double>(v)); }
std::string f2(float v) { return strf("%.2f", static_cast<double>(v)); }
std::string f3(float v) { return strf("%.3f", static_cast<double>(v)); }
std::string f4(float v) { return strf("%.4f", static_cast<double>(v)); }

// Padding widths are minimums, so longer texts are not cut and push the line wider.
std::string memoLine(const std::string& caption, const std::string& text) {
    return strf("%-20s : %-50s", caption.c_str(), text.c_str());
}
// Captions pad to 20 and values to 10, so the second caption starts at column 34 while the first
// value has at most 10 characters.
std::string memoPair(const std::string& c1, const std::string& t1, const std::string& c2, const std::string& t2) {
    return strf("%-20s : %-10s %-20s : %-10s", c1.c_str(), t1.c_str(), c2.c_str(), t2.c_str());
}

// The configured date part plus the time, e.g. "dd-mm-yyyy hh:nn:ss", in FormatDateTime's pattern
// letters.
std::string dateTimeFormat(const SummaryInput& in) { return in.dateFormat + " hh:nn:ss"; }

} // namespace

// Each put takes a lambda, so a field that in.only excludes is never formatted. in.discharge and
// in.result are dereferenced unconditionally and must be set.
void FillMeasurementFields(SummaryView& s, const SummaryInput& in) {
    using F = SummaryField;
    const float V = in.velocityFactor, L = in.lengthFactor, Q = in.dischargeFactor, A = in.areaFactor;
    const CDischarge& discharge = *in.discharge;
    const DischargeResult& r = *in.result;
    const TarvoConfiguration& cfg = discharge.config;
    const CDischarge::MeasurementValues& m = discharge.measurement;
    // Only the fields the caller wants are formatted (a batch row needs a few).
    auto put = [&s, &in](SummaryField field, auto&& text) {
        if (in.Wants(field)) s.fields.set(field, text());
    };
    // The key doubles as the default, so an untranslated key shows as itself.
    auto tr = [&in](const char* key) { return in.translate(key, key); };

    // Only an exact zero counts; set whatever in.only holds, so the flag is right even when the
    // width field is not formatted.
    s.widthIsZero = std::fabs(cfg.edge1Position - cfg.edge2Position) == 0.0f;
    put(F::SiteName, [&] { return discharge.siteName; });
    put(F::Blanking, [&] { return f2(cfg.blanking * L); });
    put(F::Immersion, [&] { return f2(cfg.immersion * L); });
    put(F::Averaging, [&] { return strf("%d", cfg.measuringTime); });
    put(F::MaxDepth, [&] { return f2(cfg.maxDepth * L); });
    {
        const int n = cfg.softwareVersion;
        // Versions are stored in two scales: 1000 and above are thousandths, below are hundredths.
        // E.g. 1250 and 125 both give 1.25; 1234 gives 1.234, shown "1.23".
        const float version = n >= 1000 ? static_cast<float>(n) * 0.001f : static_cast<float>(n) * 0.01f;
        put(F::Version, [&] { return f2(version); });
    }
    put(F::Operator, [&] { return narrow(TarvoConfiguration::text(cfg.operatorName)); });
    put(F::LineHeading, [&] { return f1(cfg.lineHeading); });
    put(F::NrOfVerticals, [&] { return strf("%d", r.verticals); });
    put(F::RatedQ, [&] { return f2(m.ratedDischarge * Q); });
    put(F::EstimatedWidth, [&] { return f2(m.estimatedWidth * L); });
    put(F::FirstEdge, [&] { return f2(cfg.edge1Position * L); });
    put(F::LastEdge, [&] { return f2(cfg.edge2Position * L); });
    put(F::Quality, [&] { return QualityText(cfg, in.pointHeader, in.translate); });
    put(F::StationNr, [&] { return narrow(TarvoConfiguration::text(cfg.stationNumber)); });
    put(F::MeasurementNr, [&] { return narrow(TarvoConfiguration::text(cfg.measurementNumber)); });
    put(F::CalibrationDate, [&] { return narrow(TarvoConfiguration::text(cfg.calibrationDate)); });
    put(F::Instrument, [&] { return discharge.instrumentName; });
    put(F::SerialNr, [&] { return discharge.serialNumber; });
    // Any value of 1 or more is on; unlike the guidance texts below, ON/OFF are not translated.
    put(F::DepthSensor, [&] { return m.depthSensor >= 1 ? "ON" : "OFF"; });
    put(F::Guidance, [&] { return m.guidance >= 1 ? tr("ENABLED") : tr("DISABLED"); });
    put(F::DepthCalibrationTime, [&] { return FormatDateTime(dateTimeFormat(in), m.depthCalibrationTime); });
    put(F::DepthCalibration, [&] { return f1(m.depthCalibrationValue); });
    put(F::Units, [&] { return discharge.unitSystemName; });
    // The start edge of the configuration block: the loaders of every instrument fill it, while
    // the measurement-level copy is filled by the point loaders only.
    put(F::StartEdge, [&] { return cfg.startEdge != 0 ? tr("RIGHT") : tr("LEFT"); });
    put(F::GaugeStart, [&] { return f3(cfg.waterLevel1 * L); });
    put(F::GaugeEnd, [&] { return f3(cfg.waterLevel2 * L); });
    {
        const int method = m.measurementMethod;
        put(F::MeasureMethod, [&] {
            // Methods outside 0..LastNamedMethod, negatives included, are not looked up and show
            // empty.
            return method >= 0 && method <= LastNamedMethod ? tr(MeasurementMethodName(method)) : "";
        });
    }
    put(F::SectionMethod, [&] { return SectionMethodName(in.languageIndex, m.sectionMethod); });
    put(F::PointOffset, [&] { return f2(m.pointOffset * L); });
    put(F::SensorOffset, [&] { return f2(m.sensorOffset * L); });
    put(F::SensorTopOffset, [&] { return f2(m.sensorTopOffset * L); });
    put(F::MaxAngle, [&] { return f1(m.maxFlowAngle); });
    put(F::MinCorrelation, [&] { return strf("%d", m.minCorrelation); });
    put(F::MinSNR, [&] { return f1(m.minSnr); });
    put(F::MaxDischargeVertical, [&] { return strf("%d", m.maxDischargePerVertical); });
    put(F::MaxSinglePointDepth, [&] { return f2(m.maxSinglePointDepth * L); });
    put(F::MaxStandardDeviation, [&] { return f2(m.maxStandardDeviation * L); });
    put(F::MeanIceThickness, [&] { return f2(m.meanIceThickness * L); });
    put(F::MeanSlushThickness, [&] { return f2(m.meanSlushThickness * L); });
    put(F::SlushArea, [&] { return f2(m.slushArea * A); });
    // The result's slush area as a percentage of its total area, unitless; no area shows 0.00
    // instead of dividing. E.g. 2.5 of 50 gives "5.00".
    put(F::SlushAreaPercent, [&] { return f2(r.area > 0 ? r.slushArea / r.area * 100.0f : 0.0f); });
    // Without an uncertainty result the seven uncertainty fields are skipped and read empty.
    if (const UncertaintyResult* u = in.uncertainty) {
        put(F::Overall, [&] { return f1(u->overall); });
        put(F::NrStationsUncertainty, [&] { return f1(u->verticals); });
        put(F::Accuracy, [&] { return f1(u->accuracy); });
        put(F::DepthUncertainty, [&] { return f1(u->depth); });
        put(F::MethodUncertainty, [&] { return f1(u->method); });
        put(F::VelUncertainty, [&] { return f1(u->velocity); });
        put(F::WidthUncertainty, [&] { return f1(u->width); });
    }
    put(F::WettedPerimeter, [&] { return f3(r.wettedPerimeter * L); });
    put(F::TotalDischarge, [&] { return f4(r.discharge * Q); });
    // An unknown deviation still writes the field, as empty, and the flag makes the memo drop
    // "+/-".
    if (in.dischargeStdKnown) {
        put(F::StDDischarge, [&] { return f2(r.dischargeStd * Q); });
    } else {
        s.stdDischargeVisible = false;
        put(F::StDDischarge, [&] { return ""; });
    }
    // Equal start and end show the start alone; otherwise " > " and the end time follow, without a
    // date.
    put(F::DateTime, [&] {
        std::string text = FormatDateTime(dateTimeFormat(in), m.startTime);
        if (m.endTime != m.startTime) text += FormatDateTime(" > hh:nn:ss", m.endTime);
        return text;
    });
    // -9999 marks surface velocities not computed; both fields then read empty rather than a
    // scaled sentinel.
    if (r.maxSurfaceVelocity != -9999.0f) {
        put(F::MeanSurfaceVelocity, [&] { return f3(r.meanSurfaceVelocity * V); });
        put(F::MaxSurfaceVelocity, [&] { return f3(r.maxSurfaceVelocity * V); });
    } else {
        put(F::MeanSurfaceVelocity, [&] { return ""; });
        put(F::MaxSurfaceVelocity, [&] { return ""; });
    }
}

// Only verticals with a nonzero valid flag and a good cell count. The range starts from the view's
// values, 9999 and 0 in a new view, so with none counted the fields show 9999 and 0 times the
// velocity factor.
void FillTotals(SummaryView& s, const SummaryInput& in) {
    using F = SummaryField;
    const float V = in.velocityFactor, L = in.lengthFactor, A = in.areaFactor;
    const CDischarge& discharge = *in.discharge;
    const DischargeResult& r = *in.result;
    const CDischarge::MeasurementValues& m = discharge.measurement;
    auto put = [&s, &in](SummaryField field, auto&& text) {
        if (in.Wants(field)) s.fields.set(field, text());
    };

    // Width comes from the edge positions, as widthIsZero does, not from the result.
    const float width = std::fabs(discharge.config.edge1Position - discharge.config.edge2Position);
    for (const auto& v : discharge.Verticals()) {
        if (v.valid == 0 || v.goodCells < 1) continue;
        ++s.shownVerticals;
        if (v.meanVelocity < s.minVelocity) s.minVelocity = v.meanVelocity;
        if (v.meanVelocity > s.maxVelocity) s.maxVelocity = v.meanVelocity;
    }

    put(F::Width, [&] { return f2(width * L); });
    put(F::TotalArea, [&] { return f3(r.area * A); });
    // Area over wetted perimeter, scaled as a length; a zero perimeter shows "0". E.g. area 40,
    // perimeter 20, factor 1 give "2.000".
    put(F::HydrRadius, [&] { return r.wettedPerimeter > 0 ? f3(r.area / r.wettedPerimeter * L) : std::string("0"); });
    put(F::MeanDepth, [&] { return f3(r.meanDepth * L); });
    put(F::MeanVelocity, [&] { return f3(r.meanVelocity * V); });
    put(F::MinVelocity, [&] { return f3(s.minVelocity * V); });
    put(F::MaxVelocity, [&] { return f3(s.maxVelocity * V); });
    // Only the IsoSurface method shows a surface factor; the rest show "--".
    put(F::SurfaceFactor, [&] { return m.measurementMethod == IsoSurface ? f2(m.surfaceCoefficient) : std::string("--"); });
    // One lambda fills both ice fields, so they always show the same text.
    const auto iceFactor = [&] { return IsIceMethod(m.measurementMethod) ? f2(m.iceCoefficient) : std::string("--"); };
    put(F::IceFactor, iceFactor);
    put(F::IceCoefficient, iceFactor);
    // Set whatever in.only holds, since it switches the ice chart series.
    s.iceSeriesActive = IsIceMethod(m.measurementMethod);
}

// Lines are appended, so calling twice on one view repeats them; memo2 ends with the notes lines
// copied as they stand.
void BuildSummaryMemos(SummaryView& s, const Captions& captions) {
    using F = SummaryField;
    using C = Caption;
    auto c = [&captions](Caption label) { return captions.get(label); };
    auto fv = [&s](SummaryField field) { return s.field(field); };
    s.memo1.push_back(memoLine(c(C::SiteName), fv(F::SiteName)));
    s.memo1.push_back(memoLine(c(C::Operator), fv(F::Operator)));
    s.memo1.push_back(memoLine(c(C::DateTime), fv(F::DateTime)));
    // "+/-" and its field are left out where the totals panel hides them (a Torvel import).
    s.memo1.push_back(s.stdDischargeVisible
                          ? strf("%-20s : %-10s +/- %-20s", c(C::TotalDischarge).c_str(), fv(F::TotalDischarge).c_str(),
                                 fv(F::StDDischarge).c_str())
                          : strf("%-20s : %-10s", c(C::TotalDischarge).c_str(), fv(F::TotalDischarge).c_str()));
    s.memo1.push_back(memoPair(c(C::Width), fv(F::Width), c(C::MeanVelocity), fv(F::MeanVelocity)));
    s.memo1.push_back(memoPair(c(C::TotalArea), fv(F::TotalArea), c(C::MeanDepth), fv(F::MeanDepth)));
    s.memo1.push_back(memoPair(c(C::GaugeStart), fv(F::GaugeStart), c(C::GaugeEnd), fv(F::GaugeEnd)));
    s.memo1.push_back(memoPair(c(C::SectionMethod), fv(F::SectionMethod), c(C::MeasureMethod), fv(F::MeasureMethod)));
    s.memo1.push_back(memoPair(c(C::SurfaceFactor), fv(F::SurfaceFactor), c(C::IceFactor), fv(F::IceFactor)));
    s.memo2.push_back(memoPair(c(C::MinVelocity), fv(F::MinVelocity), c(C::MaxVelocity), fv(F::MaxVelocity)));
    s.memo2.push_back(memoPair(c(C::WettedPerimeter), fv(F::WettedPerimeter), c(C::HydrRadius), fv(F::HydrRadius)));
    for (const auto& line : s.memoNotes) s.memo2.push_back(line);
}

} // namespace fm
