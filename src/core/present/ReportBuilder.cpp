/*
 * Fills a ReportDocument with the measurement summary as tab-separated lines. Texts come from a
 * ReportSource: captions and summary fields looked up by enum, quality-check fields by index, and
 * translated labels. Tab stops, height, color, alignment and indent are document state that
 * applies to the lines appended after them. So each section sets its own tab stops first, and
 * later lines see whatever state an earlier section left. BuildMeasurementReport clears the
 * document and writes every section in order. BuildReportHeader and BuildQualityCheckTables write
 * one section each, and all three fit the columns at the end when the source asks for it.
 */
#include "core/present/ReportBuilder.h"

#include "core/present/Captions.h"
#include "core/present/SummaryField.h"
#include "support/Format.h"
#include "support/Numbers.h"

namespace fm {

namespace {

constexpr char Tab = '\t';

std::string tr(const ReportSource& s, const std::string& key, const std::string& def) {
    return s.translate(key, def);
}
// With one argument the text is both key and default: tr(s, "Pass") looks up the key Pass and
// falls back to "Pass".
std::string tr(const ReportSource& s, const std::string& keyAndDefault) { return tr(s, keyAndDefault, keyAndDefault); }

using C = Caption;
using F = SummaryField;

// A source without captions or fields gives empty texts, so the lines keep their tabs but have
// empty cells.
std::string cap(const ReportSource& s, Caption caption) { return s.captions ? s.captions->get(caption) : std::string(); }
std::string txt(const ReportSource& s, SummaryField field) { return s.fields ? s.fields->get(field) : std::string(); }

// caption TAB text TAB caption TAB text ... for pairs of (label, field).
std::string pairs(const ReportSource& s, std::initializer_list<std::pair<Caption, SummaryField>> items) {
    // Two pairs give "capA TAB textA TAB capB TAB textB", with no leading or trailing tab.
    std::string line;
    bool first = true;
    for (const auto& [label, field] : items) {
        if (!first) line += Tab;
        first = false;
        line += cap(s, label);
        line += Tab;
        line += txt(s, field);
    }
    return line;
}

std::vector<int> stops(const ReportSource& s, std::initializer_list<int> multiples) {
    std::vector<int> out;
    // Stops are multiples of the unit width w: with w = 100, {15, 25} gives stops 1500 and 2500.
    for (int m : multiples) out.push_back(m * s.w);
    return out;
}

void indentByOneUnit(ReportDocument& doc, const ReportSource& s) {
    doc.moveLeftIndent(-100 * s.w);
    doc.moveLeftIndent(s.w);
}

void fitColumns(ReportDocument& doc, const ReportSource& s) {
    if (s.fitColumns) FitReportColumns(doc, s.w, s.measure);
}

// An index past the end of qaFields reads as an empty text.
std::string field(const ReportSource& s, size_t k) { return k < s.qaFields.size() ? s.qaFields[k] : std::string(); }
int fieldInt(const ReportSource& s, size_t k) {
    auto v = parseInteger(field(s, k));
    // A field that is missing, does not parse, or lies outside the int range reads as 1.
    return v && *v >= INT32_MIN && *v <= INT32_MAX ? static_cast<int>(*v) : 1;
}
double fieldReal(const ReportSource& s, size_t k, double fallback) {
    auto v = parseDouble(field(s, k));
    return v ? *v : fallback;
}

} // namespace

void AppendReportLine(ReportDocument& doc, const std::string& text) { doc.appendLine(text); }

void AddReportHeading(ReportDocument& doc, const std::string& text) {
    AppendReportLine(doc, " ");
    doc.setHeight(20);
    doc.setColor(ReportBlack);
    doc.setAlignment(ReportAlignment::Left);
    AppendReportLine(doc, text);
}

// Writes one row: name, value, verdict, minimum and maximum. A value that does not parse counts as
// -1 and gets the NotANumberFail text. If -1 lies outside the limits, that text is replaced by
// FAIL. Example: "7.5" with limits 10 and 100 is FAIL, in red. An empty value with limits -5 and
// 40 keeps the not-a-number text, because -1 lies inside them.
void AddCheckRow(ReportDocument& doc, const ReportSource& src, const std::string& name,
                 const std::string& valueText, double minimum, double maximum) {
    std::string result = tr(src, "Pass");
    double value;
    if (auto v = parseDouble(valueText)) {
        value = *v;
    } else {
        // Its own key: keys match without regard to case, so "Fail" would share the text of "FAIL".
        result = tr(src, "NotANumberFail", "Fail");
        value = -1;
    }
    bool outside = value < minimum || value > maximum;
    if (outside) {
        doc.setColor(ReportRed);
        result = tr(src, "FAIL");
    }
    AppendReportLine(doc, strf("%s \t%s \t%s \t%.2f \t%.2f", name.c_str(), valueText.c_str(), result.c_str(),
                               minimum, maximum));
    // The color goes back to black after a red row, so later lines are not red.
    if (outside) doc.setColor(ReportBlack);
}

namespace {

void appendHeader(ReportDocument& doc, const ReportSource& s) {
    doc.setTabStops(stops(s, {15, 25, 40, 50, 65}));
    AppendReportLine(doc, txt(s, F::SiteName));
    AppendReportLine(doc, pairs(s, {{C::StationNr, F::StationNr}, {C::MeasurementNr, F::MeasurementNr}}));
    // The empty cell places the Operator caption one stop further right than the second caption in
    // the pairs lines.
    AppendReportLine(doc, cap(s, C::DateTime) + Tab + txt(s, F::DateTime) + Tab + Tab + cap(s, C::Operator) + Tab +
                              txt(s, F::Operator));
    AppendReportLine(doc, pairs(s, {{C::Instrument, F::Instrument}, {C::SerialNr, F::SerialNr}, {C::Version, F::Version}}));
}

void appendQualityCheckTables(ReportDocument& doc, const ReportSource& s) {
    indentByOneUnit(doc, s);
    doc.setTabStops(stops(s, {20, 25, 45, 50, 70}));
    AddReportHeading(doc, tr(s, "Depth Sensor"));
    AppendReportLine(doc, pairs(s, {{C::DepthCalibration, F::DepthCalibration},
                                    {C::DepthCalibrationTime, F::DepthCalibrationTime}}));
    // A quick check skips the threshold settings and uses its own shorter set of rows below.
    const bool quickCheck = TraitsOf(s.origin).qualityCheck;
    if (quickCheck) {
        AddReportHeading(doc, tr(s, "Quick Quality Check"));
    } else {
        AddReportHeading(doc, tr(s, "Quality Threshold Settings"));
        AppendReportLine(doc, pairs(s, {{C::MaxDischargeVertical, F::MaxDischargeVertical},
                                        {C::MinCorrelation, F::MinCorrelation}}));
        AppendReportLine(doc, pairs(s, {{C::MaxAngle, F::MaxAngle}, {C::MinSNR, F::MinSNR}}));
        AppendReportLine(doc, pairs(s, {{C::MaxSinglePointDepth, F::MaxSinglePointDepth}}) + Tab +
                                  tr(s, "Max_Velocity_Gradient", "Max. Velocity Gradient") + Tab + field(s, 22));
        AppendReportLine(doc, pairs(s, {{C::MaxStandardDeviation, F::MaxStandardDeviation}}));
        AddReportHeading(doc, tr(s, "Field Quality Check"));
    }
    // A list holding at most the kind field means no check was recorded. The section then ends
    // with a note and no table.
    if (s.qaFields.size() <= 1) {
        AppendReportLine(doc, tr(s, "No Quality Check conducted"));
        return;
    }
    AppendReportLine(doc, txt(s, F::SiteName));
    AppendReportLine(doc, pairs(s, {{C::SerialNr, F::SerialNr}}));
    AppendReportLine(doc, tr(s, "AveragingTime", "Averaging Time") + Tab + tr(s, "T30Seconds", "30 Seconds"));
    AppendReportLine(doc, tr(s, "Depth") + s.lengthLabel + Tab + field(s, 15));

    doc.setTabStops(stops(s, {18, 25, 35, 45, 55}));
    AppendReportLine(doc, " ");
    doc.setHeight(15);
    doc.setColor(ReportBlack);
    AppendReportLine(doc, tr(s, "Transducers", "Acoustic Transducers") + Tab + tr(s, "Value") + Tab + tr(s, "Pass/Fail") +
                              Tab + tr(s, "Minimum") + Tab + tr(s, "Maximum"));

    // Field 3 minus field 4; each reads 1 when it cannot be read, so two missing fields give 0 and
    // fail the 15 to 35 range.
    const int valid = fieldInt(s, 3) - fieldInt(s, 4);
    const double snrMin = fieldReal(s, 21, 10);
    // The angle limit comes from field 25, is 20 when that field cannot be read, and never exceeds
    // 20.
    double angleMax = fieldReal(s, 25, 20);
    if (angleMax > 20) angleMax = 20;
    const double correlationMin = fieldReal(s, 20, 40);
    auto snr1 = parseDouble(field(s, 9));
    auto snr2 = parseDouble(field(s, 10));
    // If either beam's SNR does not parse, the mean is 0, and that 0 is checked against snrMin.
    const double meanSnr = snr1 && snr2 ? (*snr1 + *snr2) / 2 : 0;
    const int corr2 = fieldInt(s, 12);
    // A zero denominator gives a ratio of 0, which lies outside 0.8 to 1.2 and fails.
    const double correlationRatio = corr2 == 0 ? 0 : static_cast<double>(fieldInt(s, 11)) / corr2;
    const int amp2 = fieldInt(s, 8);
    const double amplitudeRatio = amp2 == 0 ? 0 : static_cast<double>(fieldInt(s, 7)) / amp2;
    // The limits of "Mean V" scale with the decimal factor, not its widened float.
    const double vf = DecimalValue(s.velocityFactor);

    auto row = [&](const char* key, const char* def, const std::string& value, double lo, double hi) {
        AddCheckRow(doc, s, tr(s, key, def), value, lo, hi);
    };
    // A quick check writes nine rows and returns; the full check writes fifteen.
    row("ValidMeasurements", "Valid Measurements", strf("%d", valid), 15, 35);
    if (quickCheck) {
        row("AmpliCheck", "Amplitude Check", strf("%4.1f", amplitudeRatio), 0.8, 1.2);
        row("SNR", "SNR (dB)", strf("%4.1f", meanSnr), snrMin, 100);
        row("TemperatureC", "Temperature (\xb0" "C)", field(s, 14), -5, 40);
        row("BatteryVoltage", "Battery Voltage", field(s, 16), 9, 15);
        row("Amplitude1", "Amp. Beam 1 (Counts)", field(s, 7), 30, 255);
        row("Amplitude2", "Amp. Beam 2 (Counts)", field(s, 8), 30, 255);
        row("NoiseB1", "Noise level Beam 1", field(s, 17), 40, 255);
        row("NoiseB2", "Noise level Beam 2", field(s, 18), 40, 255);
        return;
    }
    row("SNR1", "SNR Beam 1 (dB)", field(s, 9), snrMin, 100);
    row("SNR2", "SNR Beam 2 (dB)", field(s, 10), snrMin, 100);
    // Mean V calls AddCheckRow directly because its name has the velocity unit label appended.
    AddCheckRow(doc, s, tr(s, "MeanVCheck", "Mean V") + s.velocityLabel, field(s, 5), -0.25 * vf, 2.5 * vf);
    row("MeanFlowAngle", "Mean Flow Angle(\xb0)", field(s, 24), -angleMax, angleMax);
    row("CorrelationB1", "Correlation Beam 1", field(s, 11), correlationMin, 100);
    row("CorrelationB2", "Correlation Beam 2", field(s, 12), correlationMin, 100);
    row("CorrCheck", "Correlation Check", strf("%4.1f", correlationRatio), 0.8, 1.2);
    row("Amplitude1", "Amp. Beam 1 (Counts)", field(s, 7), 30, 255);
    row("Amplitude2", "Amp. Beam 2 (Counts)", field(s, 8), 30, 255);
    row("AmpliCheck", "Amplitude Check", strf("%4.1f", amplitudeRatio), 0.8, 1.2);
    row("NoiseB1", "Noise level Beam 1", field(s, 17), 40, 255);
    row("NoiseB2", "Noise level Beam 2", field(s, 18), 40, 255);
    row("TemperatureC", "Temperature (\xb0" "C)", field(s, 14), -5, 40);
    row("BatteryVoltage", "Battery Voltage", field(s, 16), 9, 15);
}

} // namespace

void BuildReportHeader(ReportDocument& doc, const ReportSource& s) {
    appendHeader(doc, s);
    fitColumns(doc, s);
}

void BuildQualityCheckTables(ReportDocument& doc, const ReportSource& s) {
    appendQualityCheckTables(doc, s);
    fitColumns(doc, s);
}

void BuildMeasurementReport(ReportDocument& doc, const ReportSource& s) {
    // Clearing first means the report replaces anything the document held before.
    doc.clear();
    doc.setAlignment(ReportAlignment::Center);
    indentByOneUnit(doc, s);
    AddReportHeading(doc, tr(s, "Discharge Measurement Summary"));
    doc.setHeight(20);
    doc.setColor(ReportBlack);
    doc.setAlignment(ReportAlignment::Left);
    appendHeader(doc, s);

    AppendReportLine(doc, pairs(s, {{C::Units, F::Units}, {C::PointOffset, F::PointOffset}, {C::SensorOffset, F::SensorOffset}}));
    AppendReportLine(doc, pairs(s, {{C::MeasureMethod, F::MeasureMethod}, {C::SectionMethod, F::SectionMethod}}));
    // The translated " Seconds" suffix shares the averaging text's cell.
    AppendReportLine(doc, cap(s, C::Averaging) + Tab + txt(s, F::Averaging) + tr(s, "Seconds", " Seconds") + Tab +
                              pairs(s, {{C::Guidance, F::Guidance}}));
    AppendReportLine(doc, pairs(s, {{C::StartEdge, F::StartEdge}, {C::FirstEdge, F::FirstEdge}, {C::LastEdge, F::LastEdge}}));
    AppendReportLine(doc, pairs(s, {{C::MeanDepth, F::MeanDepth}, {C::RatedQ, F::RatedQ}}));
    AppendReportLine(doc, pairs(s, {{C::NrOfVerticals, F::NrOfVerticals}, {C::MeanVelocity, F::MeanVelocity},
                                    {C::GaugeStart, F::GaugeStart}}));
    AppendReportLine(doc, pairs(s, {{C::Width, F::Width}, {C::SNR, F::SNR}, {C::GaugeEnd, F::GaugeEnd}}));
    AppendReportLine(doc, pairs(s, {{C::TotalArea, F::TotalArea}, {C::Correlation, F::Correlation},
                                    {C::DepthSensor, F::DepthSensor}}));
    // Without a standard deviation of Q, "+/-" is left out, as the window hides it.
    const std::string stdText =
        TraitsOf(s.origin).dischargeStdKnown ? " +/- " + txt(s, F::StDDischarge) : std::string();
    AppendReportLine(doc, cap(s, C::TotalDischarge) + Tab + txt(s, F::TotalDischarge) + stdText + Tab +
                              pairs(s, {{C::Temperature, F::Temperature}, {C::Quality, F::Quality}}));

    // Header methods 7, 8, 12 and 13 add the ice section.
    const int m = s.headerMethod;
    if (m == 7 || m == 8 || m == 12 || m == 13) {
        AddReportHeading(doc, tr(s, "ICE Measurement"));
        AppendReportLine(doc, pairs(s, {{C::MeasureMethod, F::MeasureMethod}, {C::MeanIceThickness, F::MeanIceThickness},
                                        {C::SlushArea, F::SlushArea}}));
        AppendReportLine(doc, pairs(s, {{C::IceCoefficient, F::IceCoefficient},
                                        {C::MeanSlushThickness, F::MeanSlushThickness},
                                        {C::SlushAreaPercent, F::SlushAreaPercent}}));
        AppendReportLine(doc, pairs(s, {{C::SensorTopOffset, F::SensorTopOffset}}));
    }

    AddReportHeading(doc, tr(s, "Uncertainty ISO 748", "Uncertainty According to ISO 748"));
    // Each uncertainty cell is the caption, a tab, the value, then " %".
    auto pct = [&](Caption label, SummaryField field) { return cap(s, label) + Tab + txt(s, field) + " %"; };
    AppendReportLine(doc, pct(C::Overall, F::Overall) + Tab);
    AppendReportLine(doc, pct(C::Accuracy, F::Accuracy) + Tab + pct(C::DepthUncertainty, F::DepthUncertainty));
    AppendReportLine(doc, pct(C::VelUncertainty, F::VelUncertainty) + Tab + pct(C::WidthUncertainty, F::WidthUncertainty));
    AppendReportLine(doc, pct(C::MethodUncertainty, F::MethodUncertainty) + Tab +
                              pct(C::NrStationsUncertainty, F::NrStationsUncertainty));

    // The quality-check section sets its own indent and tab stops, and these stay in effect for
    // the notes, warnings and issues until the time-series stops are set.
    appendQualityCheckTables(doc, s);

    AddReportHeading(doc, tr(s, "Report_Notes", "Notes"));
    for (const auto& l : s.notes) AppendReportLine(doc, l);
    AddReportHeading(doc, tr(s, "ZOX Warnings"));
    for (const auto& l : s.warnings) AppendReportLine(doc, l);
    AddReportHeading(doc, tr(s, "Quality Issues"));
    for (const auto& l : s.qualityIssues) AppendReportLine(doc, l);

    std::vector<int> series;
    int at = 0;
    // Twenty stops for the time-series columns, at 8, 11, 14, 19, 24, 29, 35 and 41, then every 5
    // up to 101, each times w.
    for (int i = 1; i <= 20; ++i) {
        if (i == 1) at = 8;
        else if (i <= 3) at += 3;
        else if (i <= 6) at += 5;
        else if (i <= 8) at += 6;
        else at += 5;
        series.push_back(at * s.w);
    }
    doc.setTabStops(series);
    AddReportHeading(doc, tr(s, "Time Series"));
    for (const auto& l : s.timeSeries) AppendReportLine(doc, l);
    // The columns are fitted once, at the end, over the whole document.
    fitColumns(doc, s);
}

} // namespace fm
