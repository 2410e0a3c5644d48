/*
 * Reads the stored calculation settings into a CDischarge at start-up, narrowing integers to its
 * 16-bit fields and turning number texts that do not convert into 0. It then hands the units to
 * the caller's unit-scheme callback.
 */
#include "core/settings/ProgramSettings.h"

#include <limits>

#include "core/settings/SettingsKeys.h"
#include "support/Numbers.h"

namespace fm {

namespace {
// Clamps rather than wraps: 40000 becomes 32767 and -40000 becomes -32768.
int16_t toInt16(long long v) {
    if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(v);
}

float floatOrZero(const std::string& text) {
    auto v = parseFloat(text);
    return v ? *v : 0.0f;
}
} // namespace

std::string LoadProgramSettings(IniFile& ini, CDischarge& discharge, const ApplyUnitsFn& applyUnits) {
    using namespace settings;
    // Re-read first so that values stored since the file was last read, such as by the settings
    // dialog's OK, are seen.
    ini.reload();
    auto& s = discharge.settings;
    s.useBeam3 = read(ini, UseBeam3);
    s.useOnlyBeam3BelowThreshold = read(ini, UseBeam3Only);
    s.useCompassCorrection = read(ini, UseCompass);
    // 0 and -1 are refused by the model; the built-in exponent then stays.
    discharge.SetPowerLawExponent(read(ini, PowerLaw));
    s.maxPercentQ = toInt16(read(ini, MaxPercentQVertical));
    s.warningPercentQ = toInt16(read(ini, WarningPercentQVertical));
    s.beam3Threshold = floatOrZero(read(ini, UseBeam3Threshold));
    s.defaultBottomCoefficient = floatOrZero(read(ini, BottomCoefficient));
    // Widened before adding 1, so a stored INT_MAX cannot overflow; 0 becomes 1 and 1 becomes 2.
    s.units = toInt16(static_cast<long long>(read(ini, Units)) + 1);
    std::string languageCode = read(ini, SelectedLanguageName);
    if (applyUnits) applyUnits(s.units, s.units, languageCode);
    return languageCode;
}

} // namespace fm
