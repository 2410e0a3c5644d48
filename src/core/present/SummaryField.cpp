/*
 * Builds a table of object names, "ed" plus each name in FM_SUMMARY_FIELDS, indexed by the enum's
 * value, and maps fields and names both ways.
 */
#include "core/present/SummaryField.h"

#include <array>

namespace fm {

namespace {
#define FM_SUMMARY_FIELD_NAME(name) "ed" #name,
constexpr std::array kNames = {FM_SUMMARY_FIELDS(FM_SUMMARY_FIELD_NAME)};
#undef FM_SUMMARY_FIELD_NAME
} // namespace

const char* SummaryFieldName(SummaryField field) {
    const auto i = static_cast<size_t>(field);
    // A value outside the list gives an empty name.
    return i < kNames.size() ? kNames[i] : "";
}

std::optional<SummaryField> SummaryFieldNamed(std::string_view objectName) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (objectName == kNames[i]) return static_cast<SummaryField>(i);
    return std::nullopt;
}

} // namespace fm
