#pragma once
// Quality issues the meter recorded per vertical, with the action the operator chose, decoded into
// readable lines for the warnings view and the report.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/lang/Translator.h"

namespace fm {

inline constexpr int MaxQualityIssues = 5;

// Translated issue text (starts with a blank) of an issue kind.
std::string QualityIssueText(int kind, const Translator& translate);
// Translated action text of an issue kind and action code ("" for code 0 of the Q-share table,
// "N/A" where the issue has no actions, "Unknown" beyond the end of a table).
std::string QualityActionText(int kind, int action, const Translator& translate);

// Appends one line per issue of a vertical information record (kind-4 bytes, as kept in the slot;
// missing bytes of a short record count as 0). Returns the number of issues, 0 (and nothing
// appended) when the record announces more than five.
int AppendQualityIssueLines(std::span<const uint8_t> verticalInfo, std::vector<std::string>& lines,
                            const Translator& translate);

} // namespace fm
