/*
 * Moves the calculation settings between the INI file, the settings form and the discharge record:
 * ReadCalculationSettings loads and clamps the form, StoreCalculationSettings writes it back, and
 * CopyCalculationSettings applies it to the discharge, parsing its two numeric texts. Spinner
 * helpers clamp and step positions.
 */
#include "core/settings/CalculationSettings.h"

#include "core/settings/SettingsKeys.h"
#include "support/KeyFilter.h"
#include "support/Numbers.h"
#include "support/UserInterface.h"

namespace fm {

int ClampSpinner(int position, int minimum, int maximum) {
    return position < minimum ? minimum : position > maximum ? maximum : position;
}

// The start is clamped first, then each step wraps: past the maximum to the minimum, below the
// minimum to the maximum. E.g. range 0..10, increment 3: up from 9 gives 0, down from 1 gives 10.
int StepSpinner(int position, int steps, int minimum, int maximum, int increment) {
    int p = ClampSpinner(position, minimum, maximum);
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) {
        if (steps > 0) p = p + increment > maximum ? minimum : p + increment;
        else p = p - increment < minimum ? maximum : p - increment;
    }
    return p;
}

CalculationSettingsForm ReadCalculationSettings(const IniFile& ini) {
    using namespace settings;
    CalculationSettingsForm f;
    f.depthPercent = ClampSpinner(read(ini, DepthPercent), DepthPercentMin, DepthPercentMax);
    f.powerLaw = ClampSpinner(read(ini, PowerLaw), PowerLawMin, PowerLawMax);
    f.useBeam3 = read(ini, UseBeam3);
    f.useBeam3Only = read(ini, UseBeam3Only);
    f.beam3Threshold = read(ini, UseBeam3Threshold);
    f.useCompass = read(ini, UseCompass);
    f.numericalAverage = read(ini, UseNumericalAverage);
    // Any stored value other than 0 becomes index 1.
    f.unitsIndex = read(ini, UnitsDialog) == 0 ? 0 : 1;
    f.bottomCoefficient = read(ini, BottomCoefficientDialog);
    return f;
}

char FilterCalculationKey(const std::string& fieldText, char typed) {
    return FilterNumericKey(fieldText, typed, '.');
}

bool StoreCalculationSettings(IniFile& ini, const CalculationSettingsForm& f, std::string& error) {
    using namespace settings;
    // The writes stop at the first failure, so later keys keep their old values and error takes
    // the INI file's last error.
    const bool ok = write(ini, DepthPercent, f.depthPercent) && write(ini, PowerLaw, f.powerLaw) &&
                    write(ini, UseBeam3, f.useBeam3) && write(ini, UseBeam3Only, f.useBeam3Only) &&
                    write(ini, UseBeam3Threshold, f.beam3Threshold) && write(ini, UseCompass, f.useCompass) &&
                    write(ini, UseNumericalAverage, f.numericalAverage) && write(ini, Units, f.unitsIndex) &&
                    write(ini, BottomCoefficient, f.bottomCoefficient);
    if (!ok) error = ini.lastError();
    return ok;
}

// Fields are assigned in order and the method returns at the first bad number, so on failure the
// power law, depth percent and beam-3 flags are already changed while compass and units are not;
// the user sees the error first.
bool CopyCalculationSettings(const CalculationSettingsForm& f, CDischarge& d, UserInterface& ui) {
    auto& s = d.settings;
    d.SetPowerLawExponent(f.powerLaw);
    s.depthPercent = static_cast<int16_t>(f.depthPercent);
    s.useBeam3 = f.useBeam3;
    s.useOnlyBeam3BelowThreshold = f.useBeam3Only;
    const auto number = [&](const std::string& text, float& into) {
        const auto v = parseFloat(text);
        if (!v) {
            ui.message(MessageKind::Error, "Error", NotAFloatMessage(text));
            return false;
        }
        into = *v;
        return true;
    };
    if (!number(f.beam3Threshold, s.beam3Threshold)) return false;
    if (!number(f.bottomCoefficient, s.defaultBottomCoefficient)) return false;
    s.useCompassCorrection = f.useCompass;
    // The stored units are the form index plus one: index 0 gives 1, index 1 gives 2.
    s.units = static_cast<int16_t>(f.unitsIndex + 1);
    return true;
}

} // namespace fm
