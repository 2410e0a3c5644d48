// ShowMeasurement: every field text of the summary, the two memos and the notes block, computed
// from the records so screen, report and exports read the same texts.
#include <cmath>

#include "core/model/MeasurementMethod.h"
#include "core/present/SummaryField.h"
#include "core/workspace/Workspace.h"
#include "support/DateTime.h"
#include "support/Format.h"
#include "support/Text.h"
#include "support/UserInterface.h"

namespace fm {

namespace {

// 16-bit texts of the configuration block shown in 8-bit fields.
std::string narrow(const std::u16string& s) { return utf8ToCp1252(utf16ToUtf8(s)); }

std::string f2(float v) { return strf("%.2f", static_cast<double>(v)); }
std::string f1(float v) { return strf("%.1f", static_cast<double>(v)); }
std::string f3(float v) { return strf("%.3f", static_cast<double>(v)); }
std::string f4(float v) { return strf("%.4f", static_cast<double>(v)); }

std::string memoLine(const std::string& caption, const std::string& text) {
    return strf("%-20s : %-50s", caption.c_str(), text.c_str());
}
std::string memoPair(const std::string& c1, const std::string& t1, const std::string& c2, const std::string& t2) {
    return strf("%-20s : %-10s %-20s : %-10s", c1.c_str(), t1.c_str(), c2.c_str(), t2.c_str());
}

} // namespace

void Workspace::ShowMeasurement(const DischargeResult& r, const UncertaintyResult* u) {
    const float V = units.VelocityFactor, L = units.LengthFactor, Q = units.DischargeFactor,
                A = units.AreaFactor;
    const TarvoConfiguration& cfg = discharge.config;
    const CDischarge::MeasurementValues& m = discharge.measurement;
    const std::string dateTimeFormat = units.DateDisplayFormat + " hh:nn:ss";

    // Everything on show is rebuilt here, except the texts the point loader set on the
    // (hidden) report store just before; an earlier measurement never shows through.
    SummaryView fresh;
    for (SummaryField kept : {SummaryField::SNR, SummaryField::Correlation, SummaryField::Temperature})
        if (summary.fields.filled(kept)) fresh.fields.set(kept, summary.fields.get(kept));
    summary = std::move(fresh);
    SummaryView& s = summary;
    auto set = [&s](SummaryField field, std::string text) { s.fields.set(field, std::move(text)); };

    // 1. Counter, chart titles, selector range.
    s.powerLawSeriesTitle = strf("Powerlaw [%d]", discharge.PowerLawExponent());
    s.profileSelectorMax = r.verticals;
    const int languageIndex = LanguageIndex();

    // 2. Width from the edges of the configuration.
    const float width = std::fabs(cfg.edge1Position - cfg.edge2Position);
    s.widthIsZero = width == 0.0f;

    // 3. Measurement fields.
    set(SummaryField::SiteName, discharge.siteName);
    set(SummaryField::Blanking, f2(cfg.blanking * L));
    set(SummaryField::Immersion, f2(cfg.immersion * L));
    set(SummaryField::Averaging, strf("%d", cfg.measuringTime));
    set(SummaryField::MaxDepth, f2(cfg.maxDepth * L));
    {
        const int n = cfg.softwareVersion;
        const float version = n >= 1000 ? static_cast<float>(n) * 0.001f : static_cast<float>(n) * 0.01f;
        set(SummaryField::Version, f2(version));
    }
    set(SummaryField::Operator, narrow(TarvoConfiguration::text(cfg.operatorName)));
    set(SummaryField::LineHeading, f1(cfg.lineHeading));
    set(SummaryField::NrOfVerticals, strf("%d", r.verticals));
    set(SummaryField::RatedQ, f2(m.ratedDischarge * Q));
    set(SummaryField::EstimatedWidth, f2(m.estimatedWidth * L));
    set(SummaryField::FirstEdge, f2(cfg.edge1Position * L));
    set(SummaryField::LastEdge, f2(cfg.edge2Position * L));
    set(SummaryField::Quality, narrow(TarvoConfiguration::text(cfg.controlText)));
    set(SummaryField::StationNr, narrow(TarvoConfiguration::text(cfg.stationNumber)));
    set(SummaryField::MeasurementNr, narrow(TarvoConfiguration::text(cfg.measurementNumber)));
    set(SummaryField::CalibrationDate, narrow(TarvoConfiguration::text(cfg.calibrationDate)));
    set(SummaryField::Instrument, discharge.instrumentName);
    set(SummaryField::SerialNr, discharge.serialNumber);
    set(SummaryField::DepthSensor, m.depthSensor >= 1 ? "ON" : "OFF");
    set(SummaryField::Guidance, m.guidance >= 1 ? Translate("ENABLED", "ENABLED") : Translate("DISABLED", "DISABLED"));
    set(SummaryField::DepthCalibrationTime, FormatDateTime(dateTimeFormat, m.depthCalibrationTime));
    set(SummaryField::DepthCalibration, f1(m.depthCalibrationValue));
    set(SummaryField::Units, discharge.unitSystemName);
    // The start edge of the configuration block: the loaders of every instrument fill it, while
    // the measurement-level copy is filled by the point loaders only.
    set(SummaryField::StartEdge, cfg.startEdge != 0 ? Translate("RIGHT", "RIGHT") : Translate("LEFT", "LEFT"));
    set(SummaryField::GaugeStart, f3(cfg.waterLevel1 * L));
    set(SummaryField::GaugeEnd, f3(cfg.waterLevel2 * L));
    {
        const int method = m.measurementMethod;
        std::string name;
        if (method >= 0 && method < static_cast<int>(MethodNames.size()))
            name = Translate(MethodNames[static_cast<size_t>(method)].c_str(),
                             MethodNames[static_cast<size_t>(method)].c_str());
        set(SummaryField::MeasureMethod, name);
    }
    set(SummaryField::SectionMethod, SectionMethodName(languageIndex, m.sectionMethod));
    set(SummaryField::PointOffset, f2(m.pointOffset * L));
    set(SummaryField::SensorOffset, f2(m.sensorOffset * L));
    set(SummaryField::SensorTopOffset, f2(m.sensorTopOffset * L));
    set(SummaryField::MaxAngle, f1(m.maxFlowAngle));
    set(SummaryField::MinCorrelation, strf("%d", m.minCorrelation));
    set(SummaryField::MinSNR, f1(m.minSnr));
    set(SummaryField::MaxDischargeVertical, strf("%d", m.maxDischargePerVertical));
    set(SummaryField::MaxSinglePointDepth, f2(m.maxSinglePointDepth * L));
    set(SummaryField::MaxStandardDeviation, f2(m.maxStandardDeviation * L));
    set(SummaryField::MeanIceThickness, f2(m.meanIceThickness * L));
    set(SummaryField::MeanSlushThickness, f2(m.meanSlushThickness * L));
    set(SummaryField::SlushArea, f2(m.slushArea * A));
    set(SummaryField::SlushAreaPercent, f2(r.area > 0 ? r.slushArea / r.area * 100.0f : 0.0f));
    if (u) {
        set(SummaryField::Overall, f1(u->overall));
        set(SummaryField::NrStationsUncertainty, f1(u->verticals));
        set(SummaryField::Accuracy, f1(u->accuracy));
        set(SummaryField::DepthUncertainty, f1(u->depth));
        set(SummaryField::MethodUncertainty, f1(u->method));
        set(SummaryField::VelUncertainty, f1(u->velocity));
        set(SummaryField::WidthUncertainty, f1(u->width));
    }
    set(SummaryField::WettedPerimeter, f3(r.wettedPerimeter * L));
    set(SummaryField::TotalDischarge, f4(r.discharge * Q));
    if (origin == Origin::TorvelImport) {
        s.stdDischargeVisible = false;
        set(SummaryField::StDDischarge, "");
    } else {
        set(SummaryField::StDDischarge, f2(r.dischargeStd * Q));
    }
    {
        std::string text = FormatDateTime(dateTimeFormat, m.startTime);
        if (m.endTime != m.startTime) text += FormatDateTime(" > hh:nn:ss", m.endTime);
        set(SummaryField::DateTime, text);
    }
    if (r.maxSurfaceVelocity != -9999.0f) {
        set(SummaryField::MeanSurfaceVelocity, f3(r.meanSurfaceVelocity * V));
        set(SummaryField::MaxSurfaceVelocity, f3(r.maxSurfaceVelocity * V));
    } else {
        set(SummaryField::MeanSurfaceVelocity, "");
        set(SummaryField::MaxSurfaceVelocity, "");
    }

    // 4. Notes: the memo holds the configuration's notes as one line; the notes page gets the
    // general block on top of the per-vertical notes of the loader.
    const std::string notesText = narrow(TarvoConfiguration::text(cfg.notes));
    s.memoNotes = {notesText};
    notes.insert(notes.begin(), {Translate("__General__", "_ General _"), notesText + " ", " ",
                                 Translate("__Verticals__", "_ Verticals _")});

    // 5. The quality-check report reads the fields filled so far.
    if (options.reports) BuildQualityCheckTables(s.qualityReport, MakeReportSource());

    // 6. Nothing to show.
    if (r.verticals == 0) {
        s.noVerticalsShown = true;
        ui.message(MessageKind::Error, "Error",
                   "Error showing verticals. (Maybe all verticals are marked invalid ?)");
        return;
    }

    // 7. Verticals that count for the charts and the velocity range.
    for (const auto& v : discharge.Verticals()) {
        if (v.valid == 0 || v.goodCells < 1) continue;
        ++s.shownVerticals;
        if (v.meanVelocity < s.minVelocity) s.minVelocity = v.meanVelocity;
        if (v.meanVelocity > s.maxVelocity) s.maxVelocity = v.meanVelocity;
    }

    // 8. Totals.
    set(SummaryField::Width, f2(width * L));
    set(SummaryField::TotalArea, f3(r.area * A));
    set(SummaryField::HydrRadius, r.wettedPerimeter > 0 ? f3(r.area / r.wettedPerimeter * L) : std::string("0"));
    set(SummaryField::MeanDepth, f3(r.meanDepth * L));
    set(SummaryField::MeanVelocity, f3(r.meanVelocity * V));
    set(SummaryField::MinVelocity, f3(s.minVelocity * V));
    set(SummaryField::MaxVelocity, f3(s.maxVelocity * V));
    set(SummaryField::SurfaceFactor, m.measurementMethod == IsoSurface ? f2(m.surfaceCoefficient) : std::string("--"));
    set(SummaryField::IceFactor, IsIceMethod(m.measurementMethod) ? f2(m.iceCoefficient) : std::string("--"));
    set(SummaryField::IceCoefficient, s.field(SummaryField::IceFactor));
    s.iceSeriesActive = IsIceMethod(m.measurementMethod);

    // 9. Summary memos: the current captions (with their unit texts) beside the field texts.
    auto c = [this](Caption label) { return captions.get(label); };
    auto fv = [&s](SummaryField field) { return s.field(field); };
    s.memo1.push_back(memoLine(c(Caption::SiteName), fv(SummaryField::SiteName)));
    s.memo1.push_back(memoLine(c(Caption::Operator), fv(SummaryField::Operator)));
    s.memo1.push_back(memoLine(c(Caption::DateTime), fv(SummaryField::DateTime)));
    // "+/-" and its field are left out where the totals panel hides them (a Torvel import).
    s.memo1.push_back(s.stdDischargeVisible
                          ? strf("%-20s : %-10s +/- %-20s", c(Caption::TotalDischarge).c_str(),
                                 fv(SummaryField::TotalDischarge).c_str(), fv(SummaryField::StDDischarge).c_str())
                          : strf("%-20s : %-10s", c(Caption::TotalDischarge).c_str(), fv(SummaryField::TotalDischarge).c_str()));
    s.memo1.push_back(memoPair(c(Caption::Width), fv(SummaryField::Width), c(Caption::MeanVelocity), fv(SummaryField::MeanVelocity)));
    s.memo1.push_back(memoPair(c(Caption::TotalArea), fv(SummaryField::TotalArea), c(Caption::MeanDepth), fv(SummaryField::MeanDepth)));
    s.memo1.push_back(memoPair(c(Caption::GaugeStart), fv(SummaryField::GaugeStart), c(Caption::GaugeEnd), fv(SummaryField::GaugeEnd)));
    s.memo1.push_back(memoPair(c(Caption::SectionMethod), fv(SummaryField::SectionMethod), c(Caption::MeasureMethod),
                               fv(SummaryField::MeasureMethod)));
    s.memo1.push_back(memoPair(c(Caption::SurfaceFactor), fv(SummaryField::SurfaceFactor), c(Caption::IceFactor), fv(SummaryField::IceFactor)));
    s.memo2.push_back(memoPair(c(Caption::MinVelocity), fv(SummaryField::MinVelocity), c(Caption::MaxVelocity), fv(SummaryField::MaxVelocity)));
    s.memo2.push_back(memoPair(c(Caption::WettedPerimeter), fv(SummaryField::WettedPerimeter), c(Caption::HydrRadius),
                               fv(SummaryField::HydrRadius)));
    for (const auto& line : s.memoNotes) s.memo2.push_back(line);

    // 10. The measurement report, from the very texts on show.
    if (options.reports) BuildMeasurementReport(s.report, MakeReportSource());
}

ReportSource Workspace::MakeReportSource() const {
    ReportSource src;
    src.captions = &captions;
    src.fields = &summary.fields;
    src.translate = [this](const std::string& key, const std::string& text) {
        return Translate(key.c_str(), text.c_str());
    };
    src.qaFields = pointData.qaFields;
    src.notes = notes;
    src.warnings = pointData.warnings;
    src.qualityIssues = pointData.issues;
    src.timeSeries = pointData.timeSeries;
    src.instrument = origin;
    src.headerMethod = point.header.measurementMethod();
    src.lengthLabel = units.LengthLabel;
    src.velocityLabel = units.VelocityLabel;
    src.velocityFactor = units.VelocityFactor;
    return src;
}

} // namespace fm
