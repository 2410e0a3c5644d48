/*
 * Implements the export dialog's logic apart from its widgets: cleaning and filtering typed
 * numbers, the captions of each export kind, and moving options between the program settings, the
 * measurement settings and the struct's fields. LoadProgramSettings fills the program options;
 * Show records the kind and, for XML, picks the station number; Close stores what that kind uses
 * and sets the kind back to None. The BAREME path runs PrepareBareme before the dialog,
 * CheckBaremeOk on OK, then StoreBaremeAfterOk before the file is written. Writes to one file are
 * grouped under an IniUpdate and end with its commit.
 */
#include "core/export/ExportOptions.h"

#include "core/export/ExportOptionsNumbers.h"
#include "core/settings/SettingsKeys.h"
#include "support/Format.h"
#include "support/IniFile.h"
#include "support/IniUpdate.h"
#include "support/KeyFilter.h"
#include "support/Numbers.h"
#include "support/Text.h"

namespace fm {

namespace {

// A pair of radio buttons in the file: the deciding key as given, the other one its opposite,
// written in this order.
bool writePair(IniFile& ini, const settings::BoolKey& first, bool firstOn, const settings::BoolKey& second) {
    // The second key is written even when the first write fails, because its write is evaluated
    // before ok; the result is false if either write failed.
    const bool ok = settings::write(ini, first, firstOn);
    return settings::write(ini, second, !firstOn) && ok;
}

} // namespace

std::optional<std::string> NumberFieldText(std::string_view given) {
    std::string text = trim(given);
    // An empty text comes back as an empty value, not as nothing, so a caller can tell a missing
    // entry from a bad one.
    if (text.empty()) return text;
    const auto comma = text.find(',');
    // A comma becomes the point only when it is the sole comma and no point is present: "99,5"
    // gives "99.5", while "1,234.5" or "1,2,3" keep their commas and are left to parseDouble.
    if (comma != std::string::npos && text.find('.') == std::string::npos && text.find(',', comma + 1) == std::string::npos)
        text[comma] = '.';
    // The cleaned text is returned rather than the parsed number, so the field keeps what was
    // typed apart from the comma.
    if (!parseDouble(text)) return std::nullopt;
    return text;
}

char FilterExportNumberKey(const std::string& fieldText, char typed) { return FilterNumericKey(fieldText, typed, '.'); }

ExportKindTexts ExportKindInfo(ExportKind kind) {
    switch (kind) {
    case ExportKind::Xml: return {"ExportToXML", "Export to XML", "CreatingXMLFile", "Creating XML file:"};
    case ExportKind::Depth:
        return {"ExportToDepth", "Export to Depth file", "CreatingDepthFile", "Creating depth text file:"};
    case ExportKind::Bareme:
        return {"ExportToBareme", "Export to BAREME", "CreatingBaremeFile", "Creating BAREME file:"};
    case ExportKind::Jau: return {"ExportToJAU", "Export to .JAU Format", "CreatingJAUFile", "Creating .JAU file:"};
    // None, and any value outside the enumerators, ends in four empty texts.
    case ExportKind::None: break;
    }
    return {"", "", "", ""};
}

ExportDialogTexts ExportDialogTextsFor(ExportKind kind, const Translator& translate) {
    const ExportKindTexts t = ExportKindInfo(kind);
    return {translate(t.captionKey, t.captionDefault), translate(t.messageKey, t.messageDefault)};
}

void ExportOptions::LoadProgramSettings(const IniFile& p) {
    using namespace settings;
    // Each radio pair is read through one key only, so that key alone decides:
    // UseDecimalCommaForExport off gives Point whatever UseDecimalPointForExport holds.
    decimalSeparator = read(p, UseDecimalCommaForExport) ? DecimalSeparator::Comma : DecimalSeparator::Point;
    biberVersion = read(p, UseBiberversion7x) ? BiberVersion::V7 : BiberVersion::V5;
    xmlUnits = read(p, UseMetricCMForExport) ? XmlUnits::MetricStageCm : XmlUnits::Metric;
    depthReference = read(p, DepthReferenceBottom) ? DepthReference::Bottom : DepthReference::Surface;
    depthSign = read(p, DepthOutputNegative) ? DepthSign::Negative : DepthSign::Positive;
    // The offset stays as the field's text; nothing converts it here.
    depthOffset = read(p, DepthOutputOffset);
}

void ExportOptions::Show(ExportKind k, const std::string& mainStationNr, const IniFile* measurement) {
    kind = k;
    // Only XML touches the station number; other kinds leave stationNr as it was.
    if (k != ExportKind::Xml) return;
    // The measurement file is read only when the main field is empty and a measurement file with a
    // path is given; otherwise the main window's value is taken, even when it is empty.
    if (mainStationNr.empty() && measurement && !measurement->path().empty())
        stationNr = measurement->readString(SettingsSection, "StationNr", "");
    else
        stationNr = mainStationNr;
}

bool ExportOptions::Close(IniFile& p, IniFile* measurement, std::string& mainStationNr) {
    using namespace settings;
    bool ok = true;
    // The dialog's keys reach the file in one rewrite: never half of a choice (two BIBER versions).
    IniUpdate update(p);
    if (kind == ExportKind::Depth) {
        // Both keys of the sign pair are written with opposite values, so they agree and the next
        // LoadProgramSettings reads the same sign.
        ok &= writePair(p, DepthOutputPositive, depthSign == DepthSign::Positive, DepthOutputNegative);
        ok &= write(p, DepthOutputOffset, depthOffset);
    }
    if (kind == ExportKind::Xml) {
        ok &= writePair(p, UseDecimalPointForExport, decimalSeparator == DecimalSeparator::Point, UseDecimalCommaForExport);
        ok &= writePair(p, UseBiberversion5x, biberVersion == BiberVersion::V5, UseBiberversion7x);
        ok &= writePair(p, UseMetricCMForExport, xmlUnits == XmlUnits::MetricStageCm, UseMetricForExport);
        // The station number reaches the measurement file only when one is given, but always goes
        // back to the main window's field.
        if (measurement) ok &= write(*measurement, StationNr, stationNr);
        mainStationNr = stationNr;
    }
    // The depth reference is stored for every kind, Bareme and Jau included.
    ok &= writePair(p, DepthReferenceBottom, depthReference == DepthReference::Bottom, DepthReferenceSurface);
    // The commit's result is and-ed in, so a failed rewrite gives false even when every single
    // write succeeded.
    ok &= update.commit();
    // With the kind back at None, a second Close without Show stores only the depth reference.
    kind = ExportKind::None;
    return ok;
}

void ExportOptions::PrepareBareme(const IniFile* m, float gaugeStart, float gaugeEnd) {
    // Gauge readings in metres become whole centimetres cut toward zero: 1.234 gives "123 cm".
    baremeStartLabel = strf("%d cm", cutScaled(gaugeStart, 2));
    baremeEndLabel = strf("%d cm", cutScaled(gaugeEnd, 2));
    const char* b = BaremeSettingsSection;
    IniFile none;
    // With no measurement the reads go to an empty IniFile, so each returns its default and the
    // water level comes out absent.
    const IniFile& ini = m ? *m : none;
    baremeUnits = settings::read(ini, settings::BaremeUseCentimeters) ? BaremeUnits::Centimeters : BaremeUnits::Meters;
    baremeMeasurementNr = ini.readString(b, "MeasurementNr", "");
    baremeStationId = ini.readString(b, "StationIdentification", "");
    double level = ini.readFloat(b, "WaterLevel", AbsentWaterLevel);
    // A stored level below -99990 counts as absent; then equal readings give the end reading in
    // centimetres (0.85 and 0.85 give 85), otherwise -99999 stays for the user to overwrite.
    if (level < AbsentWaterLevelLimit) level = gaugeStart == gaugeEnd ? cutScaled(gaugeEnd, 2) : AbsentWaterLevel;
    // Two decimals: 85 becomes "85.00".
    baremeWaterLevel = strf("%.2f", level);
}

std::optional<ExportOptions::MissingField> ExportOptions::CheckBaremeOk() const {
    // The order is fixed (station, measurement number, water level) and only the first empty field
    // is reported.
    if (baremeStationId.empty())
        return MissingField{"StationIdentification", "PleaseEnterStationID", "Please fill in the Station ID."};
    if (baremeMeasurementNr.empty())
        return MissingField{"MeasurementNr", "PleaseEnterMeasurementNr", "Please fill in the Measurement Number."};
    if (baremeWaterLevel.empty())
        return MissingField{"WaterLevel", "PleaseEnterWaterLevel", "Please enter a waterlevel."};
    return std::nullopt;
}

std::optional<double> ExportOptions::BaremeWaterLevelValue(std::string* error) const {
    auto v = parseDouble(baremeWaterLevel);
    // The error text is filled only on failure and only when a target is given.
    if (!v && error) *error = NotAFloatMessage(baremeWaterLevel);
    return v;
}

bool ExportOptions::StoreBaremeAfterOk(IniFile& m, std::string* error) const {
    // The water level is parsed before any write, so a bad number leaves the file untouched.
    auto level = BaremeWaterLevelValue(error);
    if (!level) return false;
    const char* b = BaremeSettingsSection;
    IniUpdate update(m);
    // The && chain stops at the first failed write; the later keys are then not written.
    bool ok = writePair(m, settings::BaremeUseCentimeters, baremeUnits == BaremeUnits::Centimeters,
                        settings::BaremeUseMeters) &&
              m.writeString(b, "MeasurementNr", baremeMeasurementNr) &&
              m.writeString(b, "StationIdentification", baremeStationId) && m.writeFloat(b, "WaterLevel", *level);
    std::string why;
    // commit is evaluated before ok, so it runs even after a failed write; the error prefers the
    // commit's reason and falls back to the file's last error.
    ok = update.commit(&why) && ok;
    if (!ok && error) *error = why.empty() ? m.lastError() : why;
    return ok;
}

} // namespace fm
