#pragma once
// Point-method codes of a vertical, with their English names, expected point counts and the codes
// the BIBER XML export writes for them.
#include <cstdint>

namespace fm {

enum MeasurementMethod : int16_t {
    OnePoint = 0,
    TwoPoints = 1,
    ThreePoints = 2,
    FourPoints = 3,
    FivePoints = 4,
    SixPoints = 5,
    TwoPointKreps = 6,
    IceSinglePoint = 7,
    IceTwoPoint = 8,
    IsoSurface = 9,
    Multipoint = 10,
    Powerlaw = 11,
    IceSinglePoint05 = 12,
    IceSinglePoint06 = 13,
    // Never stored in a file: 3-point verticals averaged with equal weights.
    ThreePointsNumericalAverage = 14,
};

// Highest code that has a name and appears in files.
inline constexpr int LastNamedMethod = 13;

// English name ("1 Point", ..., "Ice, Single point, 0.6"); the name is also its translation key.
// Empty for code 14 and for codes outside 0..13.
const char* MeasurementMethodName(int code);

// Points the method expects in a vertical (Multipoint: 10, i.e. any; Powerlaw: 0). -1 outside 0..14.
int MeasurementMethodPoints(int code);

// Method code of the BIBER XML export; codes above 13 are exported as Multipoint's code.
int MeasurementMethodBiberCode(int code);

// Methods 7, 8, 12 and 13: ice cover present.
bool IsIceMethod(int code);

// Section-method names by language index (0..7) and section method (0 mid, 1 mean; 2..9 empty).
inline constexpr int SectionMethodLanguages = 8;
inline constexpr int SectionMethodCodes = 10;
extern const char* const SectionMethodNames[SectionMethodLanguages][SectionMethodCodes];

// The table entry, or "" when the language or the method is out of range.
const char* SectionMethodName(int language, int sectionMethod);

} // namespace fm
