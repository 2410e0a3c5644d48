#pragma once
// The calculation settings dialog without its widgets: the values of its controls, the rules of
// its spinners and number fields, what OK stores, and what the window copies into CDischarge after
// OK. The controls are read from the program settings once, when the window starts, and keep what
// the user left in them (also after Cancel); only OK stores them and makes them take effect.
#include <optional>
#include <string>

#include "core/model/CDischarge.h"
#include "support/IniFile.h"

namespace fm {

class UserInterface;

// Limits of the two spinners.
inline constexpr int PowerLawMin = 2, PowerLawMax = 10, PowerLawStep = 1;
inline constexpr int DepthPercentMin = 10, DepthPercentMax = 100, DepthPercentStep = 10;

struct CalculationSettingsForm {
    int unitsIndex = 1;                     // cbUnits: 0 "Metric", 1 "Imperial"
    std::string bottomCoefficient = "0.86"; // edBottomCoefficient, as typed
    bool numericalAverage = false;          // cbNumericalAverage
    int powerLaw = 6;                       // udPowerLaw position
    int depthPercent = 80;                  // udDepthPercent position
    bool useCompass = false;                // cbUseCompass
    bool useBeam3 = true;                   // cbUseBeam3
    bool useBeam3Only = false;              // cbUseBeam3Only
    std::string beam3Threshold = "0";       // edBeam3Threshold, as typed
};

// The controls' values from [Settings] with the dialog's own defaults (Units "Imperial",
// BottomCoefficient "0.86"); spinner positions are kept inside their limits.
CalculationSettingsForm ReadCalculationSettings(const IniFile& programSettings);

// A spinner moved by steps (negative: down): past the maximum it wraps to the minimum and below
// the minimum to the maximum.
int StepSpinner(int position, int steps, int minimum, int maximum, int increment);
inline int StepPowerLaw(int position, int steps) {
    return StepSpinner(position, steps, PowerLawMin, PowerLawMax, PowerLawStep);
}
inline int StepDepthPercent(int position, int steps) {
    return StepSpinner(position, steps, DepthPercentMin, DepthPercentMax, DepthPercentStep);
}
int ClampSpinner(int position, int minimum, int maximum);

// The key filter of the two number fields: digits and backspace pass, one '-', and '.' or ','
// once, as '.'. Returns the character to insert ('\b' for backspace) or '\0' to drop it.
char FilterCalculationKey(const std::string& fieldText, char typed);

// OK: writes DepthPercent, PowerLaw, UseBeam3, UseBeam3Only, UseBeam3Threshold (the text),
// UseCompass, UseNumericalAverage, Units (the index) and BottomCoefficient (the text), in this
// order. False with the store's error text when a key could not be written.
bool StoreCalculationSettings(IniFile& programSettings, const CalculationSettingsForm& form, std::string& error);

// After OK, in this order: power-law exponent, share of depth, use beam 3 and only beam 3, the
// beam-3 threshold, the default bottom coefficient, compass correction, units (index + 1). A
// number field whose text does not convert stops the copy there with the standard conversion
// error through ui; false then.
bool CopyCalculationSettings(const CalculationSettingsForm& form, CDischarge& discharge, UserInterface& ui);

} // namespace fm
