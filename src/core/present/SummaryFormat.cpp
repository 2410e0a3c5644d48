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

std::string f1(float v) { return strf("%.1f", static_cast<double>(v)); }
std::string f2(float v) { return strf("%.2f", static_cast<double>(v)); }
std::string f3(float v) { return strf("%.3f", static_cast<double>(v)); }
std::string f4(float v) { return strf("%.4f", static_cast<double>(v)); }

std::string memoLine(const std::string& caption, const std::string& text) {
    return strf("%-20s : %-50s", caption.c_str(), text.c_str());
}
std::string memoPair(const std::string& c1, const std::string& t1, const std::string& c2, const std::string& t2) {
    return strf("%-20s : %-10s %-20s : %-10s", c1.c_str(), t1.c_str(), c2.c_str(), t2.c_str());
}

std::string dateTimeFormat(const SummaryInput& in) { return in.dateFormat + " hh:nn:ss"; }

} // namespace

void FillMeasurementFields(SummaryView& s, const SummaryInput& in) {
    using F = SummaryField;
    const float V = in.velocityFactor, L = in.lengthFactor, Q = in.dischargeFactor, A = in.areaFactor;
    const CDischarge& discharge = *in.discharge;
    const DischargeResult& r = *in.result;
    const TarvoConfiguration& cfg = discharge.config;
    const CDischarge::MeasurementValues& m = discharge.measurement;
    auto set = [&s](SummaryField field, std::string text) { s.fields.set(field, std::move(text)); };
    auto tr = [&in](const char* key) { return in.translate(key, key); };

    s.widthIsZero = std::fabs(cfg.edge1Position - cfg.edge2Position) == 0.0f;
    set(F::SiteName, discharge.siteName);
    set(F::Blanking, f2(cfg.blanking * L));
    set(F::Immersion, f2(cfg.immersion * L));
    set(F::Averaging, strf("%d", cfg.measuringTime));
    set(F::MaxDepth, f2(cfg.maxDepth * L));
    {
        const int n = cfg.softwareVersion;
        const float version = n >= 1000 ? static_cast<float>(n) * 0.001f : static_cast<float>(n) * 0.01f;
        set(F::Version, f2(version));
    }
    set(F::Operator, narrow(TarvoConfiguration::text(cfg.operatorName)));
    set(F::LineHeading, f1(cfg.lineHeading));
    set(F::NrOfVerticals, strf("%d", r.verticals));
    set(F::RatedQ, f2(m.ratedDischarge * Q));
    set(F::EstimatedWidth, f2(m.estimatedWidth * L));
    set(F::FirstEdge, f2(cfg.edge1Position * L));
    set(F::LastEdge, f2(cfg.edge2Position * L));
    set(F::Quality, QualityText(cfg, in.pointHeader, in.translate));
    set(F::StationNr, narrow(TarvoConfiguration::text(cfg.stationNumber)));
    set(F::MeasurementNr, narrow(TarvoConfiguration::text(cfg.measurementNumber)));
    set(F::CalibrationDate, narrow(TarvoConfiguration::text(cfg.calibrationDate)));
    set(F::Instrument, discharge.instrumentName);
    set(F::SerialNr, discharge.serialNumber);
    set(F::DepthSensor, m.depthSensor >= 1 ? "ON" : "OFF");
    set(F::Guidance, m.guidance >= 1 ? tr("ENABLED") : tr("DISABLED"));
    set(F::DepthCalibrationTime, FormatDateTime(dateTimeFormat(in), m.depthCalibrationTime));
    set(F::DepthCalibration, f1(m.depthCalibrationValue));
    set(F::Units, discharge.unitSystemName);
    // The start edge of the configuration block: the loaders of every instrument fill it, while
    // the measurement-level copy is filled by the point loaders only.
    set(F::StartEdge, cfg.startEdge != 0 ? tr("RIGHT") : tr("LEFT"));
    set(F::GaugeStart, f3(cfg.waterLevel1 * L));
    set(F::GaugeEnd, f3(cfg.waterLevel2 * L));
    {
        const int method = m.measurementMethod;
        set(F::MeasureMethod, method >= 0 && method <= LastNamedMethod ? tr(MeasurementMethodName(method)) : "");
    }
    set(F::SectionMethod, SectionMethodName(in.languageIndex, m.sectionMethod));
    set(F::PointOffset, f2(m.pointOffset * L));
    set(F::SensorOffset, f2(m.sensorOffset * L));
    set(F::SensorTopOffset, f2(m.sensorTopOffset * L));
    set(F::MaxAngle, f1(m.maxFlowAngle));
    set(F::MinCorrelation, strf("%d", m.minCorrelation));
    set(F::MinSNR, f1(m.minSnr));
    set(F::MaxDischargeVertical, strf("%d", m.maxDischargePerVertical));
    set(F::MaxSinglePointDepth, f2(m.maxSinglePointDepth * L));
    set(F::MaxStandardDeviation, f2(m.maxStandardDeviation * L));
    set(F::MeanIceThickness, f2(m.meanIceThickness * L));
    set(F::MeanSlushThickness, f2(m.meanSlushThickness * L));
    set(F::SlushArea, f2(m.slushArea * A));
    set(F::SlushAreaPercent, f2(r.area > 0 ? r.slushArea / r.area * 100.0f : 0.0f));
    if (const UncertaintyResult* u = in.uncertainty) {
        set(F::Overall, f1(u->overall));
        set(F::NrStationsUncertainty, f1(u->verticals));
        set(F::Accuracy, f1(u->accuracy));
        set(F::DepthUncertainty, f1(u->depth));
        set(F::MethodUncertainty, f1(u->method));
        set(F::VelUncertainty, f1(u->velocity));
        set(F::WidthUncertainty, f1(u->width));
    }
    set(F::WettedPerimeter, f3(r.wettedPerimeter * L));
    set(F::TotalDischarge, f4(r.discharge * Q));
    if (in.torvelImport) {
        s.stdDischargeVisible = false;
        set(F::StDDischarge, "");
    } else {
        set(F::StDDischarge, f2(r.dischargeStd * Q));
    }
    {
        std::string text = FormatDateTime(dateTimeFormat(in), m.startTime);
        if (m.endTime != m.startTime) text += FormatDateTime(" > hh:nn:ss", m.endTime);
        set(F::DateTime, text);
    }
    if (r.maxSurfaceVelocity != -9999.0f) {
        set(F::MeanSurfaceVelocity, f3(r.meanSurfaceVelocity * V));
        set(F::MaxSurfaceVelocity, f3(r.maxSurfaceVelocity * V));
    } else {
        set(F::MeanSurfaceVelocity, "");
        set(F::MaxSurfaceVelocity, "");
    }
}

void FillTotals(SummaryView& s, const SummaryInput& in) {
    using F = SummaryField;
    const float V = in.velocityFactor, L = in.lengthFactor, A = in.areaFactor;
    const CDischarge& discharge = *in.discharge;
    const DischargeResult& r = *in.result;
    const CDischarge::MeasurementValues& m = discharge.measurement;
    auto set = [&s](SummaryField field, std::string text) { s.fields.set(field, std::move(text)); };

    const float width = std::fabs(discharge.config.edge1Position - discharge.config.edge2Position);
    for (const auto& v : discharge.Verticals()) {
        if (v.valid == 0 || v.goodCells < 1) continue;
        ++s.shownVerticals;
        if (v.meanVelocity < s.minVelocity) s.minVelocity = v.meanVelocity;
        if (v.meanVelocity > s.maxVelocity) s.maxVelocity = v.meanVelocity;
    }

    set(F::Width, f2(width * L));
    set(F::TotalArea, f3(r.area * A));
    set(F::HydrRadius, r.wettedPerimeter > 0 ? f3(r.area / r.wettedPerimeter * L) : std::string("0"));
    set(F::MeanDepth, f3(r.meanDepth * L));
    set(F::MeanVelocity, f3(r.meanVelocity * V));
    set(F::MinVelocity, f3(s.minVelocity * V));
    set(F::MaxVelocity, f3(s.maxVelocity * V));
    set(F::SurfaceFactor, m.measurementMethod == IsoSurface ? f2(m.surfaceCoefficient) : std::string("--"));
    set(F::IceFactor, IsIceMethod(m.measurementMethod) ? f2(m.iceCoefficient) : std::string("--"));
    set(F::IceCoefficient, s.field(F::IceFactor));
    s.iceSeriesActive = IsIceMethod(m.measurementMethod);
}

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
