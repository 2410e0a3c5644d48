#pragma once
// Every key of the program settings file (Flowmere.INI) and of the side settings file of a
// measurement (BASE.INI), with its section and its default when absent. Read and write them
// through these constants so that names and defaults live in one place:
//
//   bool b = settings::read(ini, settings::UseBeam3);
//   settings::write(ini, settings::PowerLaw, 7);   // false (+ ini.lastError()) when not written
#include <string>

#include "support/IniFile.h"

namespace fm::settings {

struct BoolKey {
    const char* section;
    const char* key;
    bool defaultValue;
};
struct IntKey {
    const char* section;
    const char* key;
    int defaultValue;
};
struct FloatKey {
    const char* section;
    const char* key;
    double defaultValue;
};
// Text keys; some hold a number as text ("0", "0.86") and are converted by their reader.
struct TextKey {
    const char* section;
    const char* key;
    const char* defaultValue;
};

inline constexpr const char* kSettings = "Settings";

// ---- Program settings file, Flowmere.INI ----
// Calculation settings (start-up and the calculation settings dialog).
inline constexpr BoolKey UseBeam3{kSettings, "UseBeam3", true};
inline constexpr BoolKey UseBeam3Only{kSettings, "UseBeam3Only", false};
inline constexpr TextKey UseBeam3Threshold{kSettings, "UseBeam3Threshold", "0"};
inline constexpr BoolKey UseCompass{kSettings, "UseCompass", false};
inline constexpr IntKey PowerLaw{kSettings, "PowerLaw", 6};
inline constexpr IntKey DepthPercent{kSettings, "DepthPercent", 80}; // read by the dialog only
// Start-up reads "0"; the calculation settings dialog proposes "0.86" when the key is absent.
inline constexpr TextKey BottomCoefficient{kSettings, "BottomCoefficient", "0"};
inline constexpr TextKey BottomCoefficientDialog{kSettings, "BottomCoefficient", "0.86"};
// 0 metric, 1 imperial. Start-up reads 0 when absent, the dialog 1.
inline constexpr IntKey Units{kSettings, "Units", 0};
inline constexpr IntKey UnitsDialog{kSettings, "Units", 1};
inline constexpr BoolKey UseNumericalAverage{kSettings, "UseNumericalAverage", false};
inline constexpr IntKey MaxPercentQVertical{kSettings, "MaxPercentQVertical", 10};     // never written
inline constexpr IntKey WarningPercentQVertical{kSettings, "WarningPercentQVertical", 5}; // never written
inline constexpr TextKey SelectedLanguageName{kSettings, "SelectedLanguageName", "EN"};

// File selection: last instrument (0 Tarvo, 1 ZOX, 2 Torvel), file type (0 "Standard", 1 "Raw";
// written, never read) and the last folder per instrument.
inline constexpr IntKey Instrument{kSettings, "Instrument", 0};
inline constexpr IntKey FileType{kSettings, "FileType", 0};
inline constexpr TextKey TarvoDataDirectory{kSettings, "DataDirectory", ""};
inline constexpr TextKey ZoxDataDirectory{"ZOX", "DataDirectory", ""};
inline constexpr TextKey TorvelDataDirectory{"Torvel", "DataDirectory", ""};

// Serial port of the ZOX link (the upgrader keeps the same key in its own file).
inline constexpr TextKey Comport{kSettings, "Comport", "COM1"};

// Text output options.
inline constexpr BoolKey Summary{kSettings, "Summary", true};
inline constexpr BoolKey Details{kSettings, "Details", true};
inline constexpr BoolKey InvalidCells{kSettings, "InvalidCells", true};
inline constexpr BoolKey StandardDeviations{kSettings, "StandardDeviations", true};
inline constexpr BoolKey ProfilesToSeparateFiles{kSettings, "ProfilesToSeparateFiles", true};
inline constexpr BoolKey DepthPerCell{kSettings, "DepthPerCell", false};

// Export options.
inline constexpr BoolKey UseDecimalPointForExport{kSettings, "UseDecimalPointForExport", true};
inline constexpr BoolKey UseDecimalCommaForExport{kSettings, "UseDecimalCommaForExport", false};
inline constexpr BoolKey UseBiberversion5x{kSettings, "UseBiberversion5x", true};
inline constexpr BoolKey UseBiberversion7x{kSettings, "UseBiberversion7x", false};
inline constexpr BoolKey UseMetricCMForExport{kSettings, "UseMetricCMForExport", false};
inline constexpr BoolKey UseMetricForExport{kSettings, "UseMetricForExport", true};
inline constexpr BoolKey DepthOutputPositive{kSettings, "DepthOutputPositive", false};
inline constexpr BoolKey DepthOutputNegative{kSettings, "DepthOutputNegative", true};
inline constexpr TextKey DepthOutputOffset{kSettings, "DepthOutputOffset", "0"};
inline constexpr BoolKey DepthReferenceBottom{kSettings, "DepthReferenceBottom", false};
inline constexpr BoolKey DepthReferenceSurface{kSettings, "DepthReferenceSurface", true};

// ---- Side settings file of a measurement, BASE.INI ----
inline constexpr TextKey StationNr{kSettings, "StationNr", ""};
inline constexpr BoolKey BaremeUseCentimeters{"BaremeSettings", "UseCentimeters", true};
inline constexpr BoolKey BaremeUseMeters{"BaremeSettings", "UseMeters", false};
inline constexpr TextKey BaremeMeasurementNr{"BaremeSettings", "MeasurementNr", ""};
inline constexpr TextKey BaremeStationIdentification{"BaremeSettings", "StationIdentification", ""};
inline constexpr FloatKey BaremeWaterLevel{"BaremeSettings", "WaterLevel", -99999.0}; // below -99990: not set

inline bool read(const IniFile& ini, const BoolKey& k) { return ini.readBool(k.section, k.key, k.defaultValue); }
inline int read(const IniFile& ini, const IntKey& k) { return ini.readInteger(k.section, k.key, k.defaultValue); }
inline double read(const IniFile& ini, const FloatKey& k) { return ini.readFloat(k.section, k.key, k.defaultValue); }
inline std::string read(const IniFile& ini, const TextKey& k) { return ini.readString(k.section, k.key, k.defaultValue); }

inline bool write(IniFile& ini, const BoolKey& k, bool v) { return ini.writeBool(k.section, k.key, v); }
inline bool write(IniFile& ini, const IntKey& k, long long v) { return ini.writeInteger(k.section, k.key, v); }
inline bool write(IniFile& ini, const FloatKey& k, double v) { return ini.writeFloat(k.section, k.key, v); }
inline bool write(IniFile& ini, const TextKey& k, const std::string& v) { return ini.writeString(k.section, k.key, v); }

} // namespace fm::settings
