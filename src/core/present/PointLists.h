#pragma once
// The texts of a point measurement (ZOX, quick check, Torvel import), built from its typed records
// when a view asks: the verticals table with its warnings and chart markers, the quality issues, the
// time series, the point and sample grids, the quality-check fields, the notes and the averages.
// The loader (zox/ZoxLoader.h) reads records only; these lists are in display units, so they are
// built after the caller applied the unit scheme of the file's units.
#include <optional>
#include <string>
#include <vector>

#include "core/lang/Translator.h"
#include "core/model/PointMeasurement.h"
#include "core/model/TarvoConfiguration.h"
#include "core/settings/UnitScheme.h"
#include "core/zox/ZoxLoader.h"

namespace fm {

// A per-vertical warning mark of the cross-section chart: yellow for one warning, red for more.
struct ZoxWarningMarker {
    float position = 0; // display units
    float depth = 0;    // display units, negative (below the surface)
    int warnings = 0;
    std::string label;  // vertical number, then the warning texts, tab-separated
};

// One row of a point-data grid (from the side text's lines): fields after the time and unit
// conversions, and the date of the row's first time stamp in the date display format.
struct ZoxGridRow {
    std::vector<std::string> fields;
    std::string date;
};

struct PointLists {
    std::string qualityPageTitle;       // "Quick Quality Check" / "Field Quality Check"
    std::vector<std::string> verticalsTable; // title line, unit line, one line per vertical
    std::vector<std::string> warnings;  // "less than 20 stations" and the per-vertical warnings
    std::vector<ZoxWarningMarker> markers;
    std::vector<std::string> issues;    // the meter's quality issues with the operator's actions
    std::vector<std::string> timeSeries;
    std::vector<std::string> notes;     // "Vertical %s : %s" (key VerticalNote) from the information records
    // Point grid (kind-16 lines) and raw-sample grid (kind-17 lines): title row, unit row, rows.
    std::vector<std::string> pointTitles, pointUnits, sampleTitles, sampleUnits;
    std::vector<ZoxGridRow> pointRows, sampleRows;
    std::vector<std::string> qaFields;  // fields of the quality-check line, field 0 = "3"
    bool qualityCheckFound = false;     // quality-check page and export available
    bool rawSamplesFound = false;       // time-series, verticals-data and summary pages available
    // Averages over the point rows: SNR "%.2f", correlation "%.1f", temperature "%.1f".
    std::string averageSnr, averageCorrelation, averageTemperature;
};

struct PointListOptions {
    Translator translate;
    // Everything; off: the quality page's title alone (a batch that prints totals only).
    bool lists = true;
    // Readings with SNR and correlation: their warnings and the point-data grids (off for data
    // converted from a current meter's file).
    bool signalQuality = true;
};

// The lists of a point measurement read by ReadZox (`loaded`), in the display units of `units`.
PointLists BuildPointLists(const PointMeasurement& m, const ZoxLoadData& loaded, const UnitScheme& units,
                           const PointListOptions& options);

// Quality label of header offset 246 (translated): "Excellent", "Good", "Fair", "Poor", "UNKNOWN".
std::string ZoxQualityLabel(int quality, const Translator& translate);
// The summary's Quality field (Windows-1252): a point measurement's quality label as the
// configuration block's 9 characters hold it, else the Tarvo configuration's control text.
std::string QualityText(const TarvoConfiguration& config, const PointHeader* pointHeader, const Translator& translate);

// ReadZox, the unit scheme of the file's units into `units` and d's factors, BuildPointLists: the
// whole load for callers that hold their own unit scheme (tools, tests, benchmarks).
int LoadZox(const std::string& path, CDischarge& d, PointMeasurement& m, UnitScheme& units, ZoxLoadData& loaded,
            PointLists& lists, const ZoxLoadOptions& options);

} // namespace fm
