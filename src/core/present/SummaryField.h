#pragma once
// Every field of the measurement summary, named by what it shows: the window's summary fields,
// the report, the page saves, the BIBER XML RESULTS line and the CLI read the same texts by these
// names. A new field is one more X(...) entry.
//
// SummaryFieldName gives the field's object name in the main window ("ed" + the name), which is
// also its key in the CLI's JSON document; the core itself never looks a field up by that name.
#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "core/present/FieldTexts.h"

namespace fm {

// clang-format off
#define FM_SUMMARY_FIELDS(X) \
    X(SiteName) X(Blanking) X(Immersion) X(Averaging) X(MaxDepth) X(Version) X(Operator) X(LineHeading) X(NrOfVerticals) \
    X(RatedQ) X(EstimatedWidth) X(FirstEdge) X(LastEdge) X(Quality) X(StationNr) X(MeasurementNr) X(CalibrationDate) \
    X(Instrument) X(SerialNr) X(DepthSensor) X(Guidance) X(DepthCalibrationTime) X(DepthCalibration) X(Units) \
    X(StartEdge) X(GaugeStart) X(GaugeEnd) X(MeasureMethod) X(SectionMethod) X(PointOffset) X(SensorOffset) \
    X(SensorTopOffset) X(MaxAngle) X(MinCorrelation) X(MinSNR) X(MaxDischargeVertical) X(MaxSinglePointDepth) \
    X(MaxStandardDeviation) X(MeanIceThickness) X(MeanSlushThickness) X(SlushArea) X(SlushAreaPercent) \
    X(Overall) X(NrStationsUncertainty) X(Accuracy) X(DepthUncertainty) X(MethodUncertainty) X(VelUncertainty) \
    X(WidthUncertainty) X(WettedPerimeter) X(TotalDischarge) X(StDDischarge) X(DateTime) X(MeanSurfaceVelocity) \
    X(MaxSurfaceVelocity) X(Width) X(TotalArea) X(HydrRadius) X(MeanDepth) X(MeanVelocity) X(MinVelocity) \
    X(MaxVelocity) X(SurfaceFactor) X(IceFactor) X(IceCoefficient) X(SNR) X(Correlation) X(Temperature)
// clang-format on

enum class SummaryField {
#define FM_SUMMARY_FIELD_ENUM(name) name,
    FM_SUMMARY_FIELDS(FM_SUMMARY_FIELD_ENUM)
#undef FM_SUMMARY_FIELD_ENUM
};

inline constexpr size_t SummaryFieldCount = 0
#define FM_SUMMARY_FIELD_COUNT(name) +1
    FM_SUMMARY_FIELDS(FM_SUMMARY_FIELD_COUNT)
#undef FM_SUMMARY_FIELD_COUNT
    ;

// A set of fields (bit i: the field of value i), e.g. the fields a caller prints.
using SummaryFieldSet = std::bitset<SummaryFieldCount>;
inline SummaryFieldSet SummaryFieldsOf(std::initializer_list<SummaryField> fields) {
    SummaryFieldSet set;
    for (SummaryField f : fields) set.set(static_cast<size_t>(f));
    return set;
}

// "edWidth" for SummaryField::Width.
const char* SummaryFieldName(SummaryField field);
// The field of an object name; none for a name that is not a summary field.
std::optional<SummaryField> SummaryFieldNamed(std::string_view objectName);

// The displayed text of every summary field.
using SummaryTexts = FieldTexts<SummaryField, SummaryFieldCount>;

} // namespace fm
