#pragma once
// printf-style formatting in the "C" numeric locale, whatever the process locale says.
#include <cstdarg>
#include <string>

namespace fm {

std::string strf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vstrf(const char* format, va_list args);

} // namespace fm
