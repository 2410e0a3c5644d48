#pragma once
// Numbers as a Torvel meter writes them into its TSV files: a value with an optional unit or label
// around it ("12,5 m", "0.512 m^3/s", "Nr. 5", "-").
#include <cstdint>
#include <string_view>

namespace fm {

// The leading number of the text. "-" and "0" give 0; ',' counts as the decimal point; text before
// the first digit, sign or decimal point is skipped (".8" is 0.8, "-.5" is -0.5, but the '.' that
// ends a word is no decimal point, so "Nr. 5" is 5); the number ends at the
// first character that cannot continue it, so the digits of a unit after it ("m^3/s", "m^2") are not
// part of it. Exponents are not read. A text that holds no readable number gives 0.
double TorvelNumber(std::string_view text);

// A value in the measurement's unit -> thousandths (or any other scaled integer), rounded to the
// nearest unit so that a decimal text keeps its digits: 1.005 m -> 1005, version 2.3 * 100 -> 230.
// Saturates instead of overflowing.
int32_t TorvelScaled(double value, double scale);

} // namespace fm
