#pragma once
// The unit scheme: values stay in the measurement's own units (1 metric, 2 imperial, 0 counts as
// metric) and are multiplied by these factors only for display and export. Within one run the
// display units are fixed; the stored units change with the measurement on show.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/CDischarge.h"

namespace fm {

struct UnitScheme {
    float LengthFactor = 1.0f;
    float VelocityFactor = 1.0f;
    float DischargeFactor = 1.0f;
    float AreaFactor = 1.0f;
    // Turns a length in metres into the units the point measurement is stored in (limits).
    float MetreToDataFactor = 1.0f;
    // Unit texts appended to captions, Windows-1252 bytes ("(m\xB3/s)").
    std::string LengthLabel;
    std::string VelocityLabel;
    std::string DischargeLabel;
    std::string AreaLabel;
    // Date part of every displayed date-time; becomes "MM/DD/YYYY" the first time imperial display
    // units are applied and stays so for the rest of the run.
    std::string DateDisplayFormat = "dd-mm-yyyy";
};

// Sets factors, MetreToDataFactor, unit texts and possibly DateDisplayFormat. languageCode "CN"
// and "RU" get plain-digit superscripts ("(m3/s)") because their code pages lack ³ and ².
void ApplyUnitScheme(UnitScheme& scheme, int storedUnits, int displayUnits, std::string_view languageCode);
// The same, then the four factors into the measurement's settings, which the computations, charts
// and exports read: what every load of a measurement does once its stored units are known.
void ApplyUnitScheme(UnitScheme& scheme, CDischarge::Settings& settings, int storedUnits, int displayUnits,
                     std::string_view languageCode);

} // namespace fm
