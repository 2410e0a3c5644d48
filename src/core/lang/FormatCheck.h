#pragma once
// printf-style conversions of a text, for checking a translation against its English default: a
// translated text that is used as a format must take the same arguments in the same order, or it
// would misprint or read arguments that were never passed.
#include <string>
#include <string_view>
#include <vector>

namespace fm {

// The argument each conversion of text takes, in order: the length modifier followed by the kind
// ("d" for d/i, "u" for o/u/x/X, "f" for e/E/f/F/g/G/a/A, "c", "s", "p"), "*" for a width or
// precision taken from an argument, and "!" for a '%' that starts no valid conversion (a dangling
// '%', "%n", positional "%1$d", "% of": the blank flag is not taken, so a percent sign before a
// word stays text). "%%" takes no argument and is not listed.
std::vector<std::string> PrintfConversions(std::string_view text);

// True when translation takes exactly the arguments of englishDefault (widths, precisions and
// flags may differ) and holds a stray '%' only where the default holds one too (then the default
// is plain text, not a format).
bool SameConversions(std::string_view englishDefault, std::string_view translation);

} // namespace fm
