#pragma once
// A key filter for number fields that the user types into, one character at a time.
#include <string>
#include <string_view>

namespace fm {

// The key filter of a number field, for one typed character: the
// character to insert ('\b' for backspace), or '\0' when it is dropped. Digits and backspace pass;
// '-' only while the field holds none; '.' and ',' become the decimal separator unless the field
// already holds it; everything else is dropped.
char FilterNumericKey(std::string_view fieldText, char typed, char decimalSeparator = '.');

// A whole text that reached the field at once (pasted, dropped) as if typed into an empty field,
// character by character, through `filter` (a key filter of the form above): what the filter
// drops is left out, so a number field never holds what could not be typed into it.
using NumericKeyFilter = char (*)(const std::string& fieldText, char typed);
std::string FilterNumericText(std::string_view text, NumericKeyFilter filter);

} // namespace fm
