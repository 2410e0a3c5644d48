#pragma once
// Date and time texts of a Torvel file: "03.04.2021" (day first, or month first when the operator
// key says "Operator Name") and "12:30:00".
#include <optional>
#include <string_view>

namespace fm {

enum class TorvelDateOrder { DayFirst, MonthFirst };

// Day count (days since 1899-12-30) of the date; empty when it does not read as a real date.
// A two-digit year is taken in 2000-2099.
std::optional<double> ParseTorvelDate(std::string_view text, TorvelDateOrder order);
// Fraction of a day of "h:mm" or "h:mm:ss"; empty when it does not read as a time of day.
std::optional<double> ParseTorvelTimeOfDay(std::string_view text);

} // namespace fm
