#include "core/export/ExportOptions.h"

#include "core/export/ExportOptionsNumbers.h"
#include "support/Format.h"
#include "support/IniFile.h"
#include "support/IniUpdate.h"
#include "support/Numbers.h"

namespace fm {

ExportKindTexts ExportKindInfo(ExportKind kind) {
    switch (kind) {
    case ExportKind::Xml: return {"ExportToXML", "Export to XML", "CreatingXMLFile", "Creating XML file:"};
    case ExportKind::Depth:
        return {"ExportToDepth", "Export to Depth file", "CreatingDepthFile", "Creating depth text file:"};
    case ExportKind::Bareme:
        return {"ExportToBareme", "Export to BAREME", "CreatingBaremeFile", "Creating BAREME file:"};
    case ExportKind::Jau: return {"ExportToJAU", "Export to .JAU Format", "CreatingJAUFile", "Creating .JAU file:"};
    case ExportKind::None: break;
    }
    return {"", "", "", ""};
}

ExportDialogTexts ExportDialogTextsFor(ExportKind kind, const std::string& path,
                                       const std::function<std::string(const char*, const char*)>& translate) {
    const ExportKindTexts t = ExportKindInfo(kind);
    auto tr = [&](const char* key, const char* def) { return translate ? translate(key, def) : std::string(def); };
    return {tr(t.captionKey, t.captionDefault), tr(t.messageKey, t.messageDefault) + "\r\n" + path};
}

void ExportOptions::LoadProgramSettings(const IniFile& p) {
    const char* s = SettingsSection;
    useDecimalPoint = p.readBool(s, "UseDecimalPointForExport", true);
    useDecimalComma = p.readBool(s, "UseDecimalCommaForExport", false);
    biber5 = p.readBool(s, "UseBiberversion5x", true);
    biber7 = p.readBool(s, "UseBiberversion7x", false);
    metricCm = p.readBool(s, "UseMetricCMForExport", false);
    metric = p.readBool(s, "UseMetricForExport", true);
    depthReferenceBottom = p.readBool(s, "DepthReferenceBottom", false);
    depthReferenceSurface = p.readBool(s, "DepthReferenceSurface", true);
    depthPositive = p.readBool(s, "DepthOutputPositive", false);
    depthNegative = p.readBool(s, "DepthOutputNegative", true);
    depthOffset = p.readString(s, "DepthOutputOffset", "0");
}

void ExportOptions::Show(ExportKind k, const std::string& mainStationNr, const IniFile* measurement) {
    kind = k;
    if (k != ExportKind::Xml) return;
    if (mainStationNr.empty() && measurement && !measurement->path().empty())
        stationNr = measurement->readString(SettingsSection, "StationNr", "");
    else
        stationNr = mainStationNr;
}

bool ExportOptions::Close(IniFile& p, IniFile* measurement, std::string& mainStationNr) {
    const char* s = SettingsSection;
    bool ok = true;
    // The dialog's keys reach the file in one rewrite: never half of a choice (two BIBER versions).
    IniUpdate update(p);
    if (kind == ExportKind::Depth) {
        ok &= p.writeBool(s, "DepthOutputPositive", depthPositive);
        ok &= p.writeBool(s, "DepthOutputNegative", depthNegative);
        ok &= p.writeString(s, "DepthOutputOffset", depthOffset);
    }
    if (kind == ExportKind::Xml) {
        ok &= p.writeBool(s, "UseDecimalPointForExport", useDecimalPoint);
        ok &= p.writeBool(s, "UseDecimalCommaForExport", useDecimalComma);
        ok &= p.writeBool(s, "UseBiberversion5x", biber5);
        ok &= p.writeBool(s, "UseBiberversion7x", biber7);
        ok &= p.writeBool(s, "UseMetricCMForExport", metricCm);
        ok &= p.writeBool(s, "UseMetricForExport", metric);
        if (measurement) ok &= measurement->writeString(s, "StationNr", stationNr);
        mainStationNr = stationNr;
    }
    ok &= p.writeBool(s, "DepthReferenceBottom", depthReferenceBottom);
    ok &= p.writeBool(s, "DepthReferenceSurface", depthReferenceSurface);
    ok &= update.commit();
    kind = ExportKind::None;
    return ok;
}

void ExportOptions::PrepareBareme(const IniFile* m, float gaugeStart, float gaugeEnd) {
    baremeStartLabel = strf("%d cm", cutScaled(gaugeStart, 2));
    baremeEndLabel = strf("%d cm", cutScaled(gaugeEnd, 2));
    const char* b = BaremeSettingsSection;
    IniFile none;
    const IniFile& ini = m ? *m : none;
    baremeCentimeters = ini.readBool(b, "UseCentimeters", true);
    baremeMeters = ini.readBool(b, "UseMeters", false);
    baremeMeasurementNr = ini.readString(b, "MeasurementNr", "");
    baremeStationId = ini.readString(b, "StationIdentification", "");
    double level = ini.readFloat(b, "WaterLevel", AbsentWaterLevel);
    if (level < AbsentWaterLevelLimit) level = gaugeStart == gaugeEnd ? cutScaled(gaugeEnd, 2) : AbsentWaterLevel;
    baremeWaterLevel = strf("%.2f", level);
}

std::optional<ExportOptions::MissingField> ExportOptions::CheckBaremeOk() const {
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
    if (!v && error) *error = "'" + baremeWaterLevel + "' is not a valid floating point value";
    return v;
}

bool ExportOptions::StoreBaremeAfterOk(IniFile& m, std::string* error) const {
    auto level = BaremeWaterLevelValue(error);
    if (!level) return false;
    const char* b = BaremeSettingsSection;
    IniUpdate update(m);
    bool ok = m.writeBool(b, "UseCentimeters", baremeCentimeters) && m.writeBool(b, "UseMeters", baremeMeters) &&
              m.writeString(b, "MeasurementNr", baremeMeasurementNr) &&
              m.writeString(b, "StationIdentification", baremeStationId) && m.writeFloat(b, "WaterLevel", *level);
    std::string why;
    ok = update.commit(&why) && ok;
    if (!ok && error) *error = why.empty() ? m.lastError() : why;
    return ok;
}

} // namespace fm
