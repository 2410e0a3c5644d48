/*
 * Fills a UnitScheme from the stored units, the display units and the language, and in its second
 * form also copies the four factors into a measurement's settings.
 */
#include "core/settings/UnitScheme.h"

namespace fm {

void ApplyUnitScheme(UnitScheme& s, int storedUnits, int displayUnits, std::string_view languageCode) {
    const bool storedMetric = storedUnits == 0 || storedUnits == 1;
    const bool plainDigits = languageCode == "CN" || languageCode == "RU";
    // Reset on every call, so factors from a previous measurement never carry over; they stay 1
    // when the stored and display units already agree.
    s.LengthFactor = s.VelocityFactor = s.DischargeFactor = s.AreaFactor = 1.0f;
    s.MetreToDataFactor = storedMetric ? 1.0f : 3.2808399f;
    if (displayUnits == 2) {
        s.DateDisplayFormat = "MM/DD/YYYY";
        // Only metric data is converted for imperial display: with stored 1 and display 2, 10 m3/s
        // is shown as about 353.15 ft3/s.
        if (storedMetric) {
            s.LengthFactor = 3.2808399f;
            s.VelocityFactor = 3.2808399f;
            s.DischargeFactor = 35.314667f;
            s.AreaFactor = 10.763911f;
        }
        s.LengthLabel = "(ft)";
        s.VelocityLabel = "(ft/s)";
        s.DischargeLabel = plainDigits ? "(ft3/s)" : "(ft\xB3/s)";
        s.AreaLabel = plainDigits ? "(ft2)" : "(ft\xB2)";
    } else {
        // Any display value other than 2 shows metric, and only data stored as 2 is converted
        // back; for example, 10 ft becomes 3.048 m.
        if (storedUnits == 2) {
            s.LengthFactor = 0.3048f;
            s.VelocityFactor = 0.3048f;
            s.DischargeFactor = 0.028316846f;
            s.AreaFactor = 0.092903033f;
        }
        s.LengthLabel = "(m)";
        s.VelocityLabel = "(m/s)";
        s.DischargeLabel = plainDigits ? "(m3/s)" : "(m\xB3/s)";
        s.AreaLabel = plainDigits ? "(m2)" : "(m\xB2)";
    }
}

void ApplyUnitScheme(UnitScheme& scheme, CDischarge::Settings& settings, int storedUnits, int displayUnits,
                     std::string_view languageCode) {
    ApplyUnitScheme(scheme, storedUnits, displayUnits, languageCode);
    settings.lengthFactor = scheme.LengthFactor;
    settings.velocityFactor = scheme.VelocityFactor;
    settings.dischargeFactor = scheme.DischargeFactor;
    settings.areaFactor = scheme.AreaFactor;
}

} // namespace fm
