#pragma once
// The ZOX data listing: a fixed-pitch text of a loaded ZOX measurement with up to three blocks
// (settings header; summary with edges, verticals table and total; every point reading), saved as
// plain text and as rich text.
#include <string>
#include <vector>

#include "core/model/CDischarge.h"
#include "core/model/DischargeResult.h"
#include "core/lang/Translator.h"

namespace fm {

struct ZoxDataTextOptions {
    bool header = true;  // "Header"
    bool summary = true; // "Summary"
    bool details = true; // "Details for each point"
};

// The listing. timeSeries holds the detail lines collected while loading (one per point);
// languageIndex selects the section-method name.
std::string BuildZoxDataText(const CDischarge& d, const DischargeResult& result,
                             const std::vector<std::string>& timeSeries, const ZoxDataTextOptions& options,
                             const Translator& translate, int languageIndex);

// The listing as rich text in a fixed-pitch font.
std::string ZoxDataTextToRtf(const std::string& text);

// Writes path (plain) and path + ".RTF"; false with a reason when either failed.
bool SaveZoxDataText(const std::string& path, const std::string& text, std::string* error = nullptr);

} // namespace fm
