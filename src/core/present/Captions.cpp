/*
 * Expands the caption list into a table of object names and designed texts indexed by Caption
 * value, and answers lookups by index or, in CaptionNamed, by a linear search over the names.
 * Captions starts every text from the designed table; AppendUnitCaptions then adds unit suffixes
 * in place.
 */
#include "core/present/Captions.h"

namespace fm {

namespace {

struct CaptionRow {
    const char* objectName;
    const char* text;
};

// #objectName turns the bare identifier into text, so lbWidth becomes "lbWidth"; rows follow the
// enum's order, keeping row i for Caption i.
#define FM_CAPTION_ROW(name, objectName, text) CaptionRow{#objectName, text},
constexpr std::array<CaptionRow, CaptionCount> kRows = {FM_CAPTIONS(FM_CAPTION_ROW)};
#undef FM_CAPTION_ROW

// No range check: caption must be a declared enumerator.
const CaptionRow& row(Caption caption) { return kRows[static_cast<size_t>(caption)]; }

} // namespace

const char* CaptionObjectName(Caption caption) { return row(caption).objectName; }
const char* CaptionDefault(Caption caption) { return row(caption).text; }
std::string CaptionLanguageKey(Caption caption) { return std::string("VevadiForm_") + row(caption).objectName; }

std::optional<Caption> CaptionNamed(std::string_view objectName) {
    for (size_t i = 0; i < kRows.size(); ++i)
        if (objectName == kRows[i].objectName) return static_cast<Caption>(i);
    return std::nullopt;
}

Captions::Captions() {
    for (size_t i = 0; i < kRows.size(); ++i) texts_[i] = kRows[i].text;
}

void AppendUnitCaptions(Captions& c, const CaptionUnits& units) {
    using C = Caption;
    auto append = [&c](std::initializer_list<Caption> captions, std::string_view unit) {
        // Each call appends again, so a second call turns Width(m) into Width(m)(m).
        for (Caption caption : captions) c.set(caption, c.get(caption) + std::string(unit));
    };
    append({C::CellSize, C::VerticalPosition, C::FirstEdge, C::LastEdge, C::VerticalDepth, C::EstimatedWidth,
            C::Width, C::MeanDepth, C::WettedPerimeter, C::HydrRadius, C::MeanIceThickness, C::MeanSlushThickness,
            C::SensorTopOffset, C::DepthAxis},
           units.length);
    append({C::VerticalDischarge, C::TotalDischarge, C::RatedQ, C::DischargeAxis}, units.discharge);
    append({C::VerticalMeanVelocity, C::MeanVelocity, C::MinVelocity, C::MaxVelocity, C::VelocityAxis},
           units.velocity);
    append({C::TotalArea, C::SlushArea}, units.area);
}

} // namespace fm
