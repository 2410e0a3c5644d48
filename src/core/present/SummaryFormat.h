#pragma once
// The texts of the measurement summary made from the typed records: the measurement's fields,
// the totals panel and the two summary memos. Values are shown in display units (stored value x
// the factor of the unit scheme); texts are Windows-1252 bytes.
#include <string>

#include "core/model/CDischarge.h"
#include "core/model/DischargeResult.h"
#include "core/model/PointMeasurement.h"
#include "core/present/Captions.h"
#include "core/present/SummaryView.h"
#include "core/lang/Translator.h"

namespace fm {

struct SummaryInput {
    const CDischarge* discharge = nullptr;
    const DischargeResult* result = nullptr;
    const UncertaintyResult* uncertainty = nullptr; // none: the uncertainty fields stay unfilled
    float lengthFactor = 1.0f;
    float velocityFactor = 1.0f;
    float dischargeFactor = 1.0f;
    float areaFactor = 1.0f;
    std::string dateFormat = "dd-mm-yyyy"; // date part of every date-time shown
    bool dischargeStdKnown = true;         // false: the standard deviation of Q is emptied and hidden
    const PointHeader* pointHeader = nullptr; // a point measurement's header: its quality label
    int languageIndex = 0;                 // row of the section-method names
    Translator translate;                 // ENABLED/DISABLED, LEFT/RIGHT, method names
    // The fields to fill; none: every field. The others stay unfilled (a batch row formats the
    // few it prints).
    const SummaryFieldSet* only = nullptr;
    bool Wants(SummaryField field) const { return !only || only->test(static_cast<size_t>(field)); }
};

// Every field but the totals (those in.only holds): site, configuration, settings, uncertainty,
// discharge, date-time and surface velocities. Sets widthIsZero and stdDischargeVisible.
void FillMeasurementFields(SummaryView& view, const SummaryInput& in);

// The verticals that count (valid, with a good cell) and their velocity range, then the totals
// panel (the fields in.only holds): width, area, hydraulic radius, depth, velocities, surface and
// ice factors. Sets shownVerticals, min/maxVelocity and iceSeriesActive.
void FillTotals(SummaryView& view, const SummaryInput& in);

// The two summary memos: the captions (with their unit texts) beside the field texts, then the
// notes lines after the second memo's rows.
void BuildSummaryMemos(SummaryView& view, const Captions& captions);

} // namespace fm
