#pragma once
// Start-up reading of the program settings into the computation object.
#include <functional>
#include <string>

#include "core/model/CDischarge.h"
#include "support/IniFile.h"

namespace fm {

// Applies the unit scheme with (stored units, display units, language code). The workspace
// passes its ApplyUnitScheme here (and copies the factors into CDischarge::settings).
using ApplyUnitsFn = std::function<void(int storedUnits, int displayUnits, const std::string& languageCode)>;

// Reads section [Settings] of the program settings file, in this order: re-read the file;
// UseBeam3, UseBeam3Only, UseCompass; PowerLaw (6); MaxPercentQVertical (10) and
// WarningPercentQVertical (5); UseBeam3Threshold and BottomCoefficient as texts converted to
// floats (0 when absent or not a number); Units (0) stored as value + 1 (1 metric, 2 imperial);
// SelectedLanguageName ("EN"), returned as the language code; last, applyUnits with the
// CDischarge units as both stored and display units (skipped when empty).
// DepthPercent and UseNumericalAverage are not read here.
std::string LoadProgramSettings(IniFile& programSettings, CDischarge& discharge, const ApplyUnitsFn& applyUnits);

} // namespace fm
