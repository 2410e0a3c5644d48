/*
 * A table indexed by method code holds each method's name, expected point count and BIBER export
 * code. The lookups bound the code by the table's length, and each returns its own value for codes
 * outside the table.
 */
#include "core/model/MeasurementMethod.h"

namespace fm {

namespace {
struct MethodInfo {
    const char* name;
    int points;
    int biber;
};

// Rows follow the MeasurementMethod codes, so a row's index is its code; inserting a row would
// shift every later code.
constexpr MethodInfo Methods[] = {
    {"1 Point", 1, 3},
    {"2 Points", 2, 2},
    {"3 Points", 3, 8},
    {"4 Points", 4, 1},
    {"5 Points", 5, 9},
    {"6 Points", 6, 10},
    {"2 Point Kreps", 2, 5},
    {"Ice, Single point", 1, 1},
    {"Ice, Two point", 2, 1},
    {"ISO, Surface", 1, 6},
    {"Multipoint", 10, 1},
    {"Powerlaw", 0, 1},
    {"Ice, Single point, 0.5", 1, 1},
    {"Ice, Single point, 0.6", 1, 1},
};
// 14 rows give codes 0..13.
constexpr int MethodCount = sizeof(Methods) / sizeof(Methods[0]);
} // namespace

const char* MeasurementMethodName(int code) {
    if (code < 0 || code >= MethodCount) return "";
    return Methods[code].name;
}

int MeasurementMethodPoints(int code) {
    // Code 14 is past the table's end, so it is answered before the range check.
    if (code == ThreePointsNumericalAverage) return 3;
    if (code < 0 || code >= MethodCount) return -1;
    return Methods[code].points;
}

int MeasurementMethodBiberCode(int code) {
    // Out-of-range codes, negative ones included, take the Multipoint row (code 10), whose BIBER
    // code is 1.
    if (code < 0 || code >= MethodCount) return Methods[Multipoint].biber;
    return Methods[code].biber;
}

bool IsIceMethod(int code) {
    return code == IceSinglePoint || code == IceTwoPoint || code == IceSinglePoint05 ||
           code == IceSinglePoint06;
}

// Languages 6 and 7 have no names of their own in the instrument's software; they use the
// English abbreviations like the other languages without a translation.
const char* const SectionMethodNames[SectionMethodLanguages][SectionMethodCodes] = {
    {"MID", "MEAN", "", "", "", "", "", "", "", ""},
    {"MID", "MEAN", "", "", "", "", "", "", "", ""},
    {"MID", "MEAN", "", "", "", "", "", "", "", ""},
    {"MEDIO", "SIGNIFICA", "", "", "", "", "", "", "", ""},
    {"MID", "MOYENNE", "", "", "", "", "", "", "", ""},
    {"MID", "MEAN", "", "", "", "", "", "", "", ""},
    {"MID", "MEAN", "", "", "", "", "", "", "", ""},
    {"MID", "MEAN", "", "", "", "", "", "", "", ""},
};

const char* SectionMethodName(int language, int sectionMethod) {
    // Each index is checked separately, so an out-of-range language or an out-of-range method
    // gives "".
    if (language < 0 || language >= SectionMethodLanguages) return "";
    if (sectionMethod < 0 || sectionMethod >= SectionMethodCodes) return "";
    return SectionMethodNames[language][sectionMethod];
}

} // namespace fm
