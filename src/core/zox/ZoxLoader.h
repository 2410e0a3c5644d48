#pragma once
// Loading a ZOX measurement (.ZOX / .QQC) in three steps:
//   ReadZox          decode, compute discharge and uncertainty, copy the header, the limits and the
//                    vertical list into CDischarge (records only, in the file's own units);
//   (the caller)     apply the unit scheme of the file's units (m.header.units());
//   BuildZoxLists    the text lists the views, the report and the exports read, in display units.
// LoadZox does all three for callers that hold their own unit scheme (tools, tests).
#include <string>
#include <vector>

#include "core/model/CDischarge.h"
#include "core/model/PointMeasurement.h"
#include "core/settings/UnitScheme.h"
#include "core/zox/ZoxFile.h"
#include "core/lang/Translator.h"

namespace fm {

class UserInterface;

struct ZoxLoadOptions {
    // Calculation setting "Use Numerical average for averaging 3-point velocities".
    bool numericalAverage = false;
    // Converted Torvel data: no firmware version, serial number from characters 1-12, water level 1
    // not taken from the first slot, no point-data views.
    bool torvelOrigin = false;
    // Build the text lists (verticals table, warnings and markers, issues, time series, notes,
    // point grids, QA fields, averages). Off for a load that shows the totals alone (batch
    // summary): the records, the result and the uncertainty are the same either way.
    bool lists = true;
    // Folder of the side files rawpointdata.tmp/.bin; empty = not written.
    std::string sideFolder;
    // Folder of the diagnostic trace DEBUG.TXT; empty = no trace.
    std::string debugFolder;
    // Display units and language code of LoadZox's unit scheme (ReadZox and BuildZoxLists do not
    // use them).
    int displayUnits = 1;
    std::string languageCode = "EN";
    Translator translate;
    UserInterface* ui = nullptr;
};

// A per-vertical warning mark of the cross-section chart: yellow for one warning, red for more.
struct ZoxWarningMarker {
    float position = 0; // display units
    float depth = 0;    // display units, negative (below the surface)
    int warnings = 0;
    std::string label;  // vertical number, then the warning texts, tab-separated
};

// One row of a point-data grid (from the rawpointdata.tmp lines): fields after the time and unit
// conversions, and the date of the row's first time stamp in the date display format.
struct ZoxGridRow {
    std::vector<std::string> fields;
    std::string date;
};

struct ZoxLoadData {
    bool quickQualityCheck = false;
    std::string qualityPageTitle;       // "Quick Quality Check" / "Field Quality Check"
    std::string textOutputName;         // the file name with extension ".TXT" (data listing)
    std::vector<std::string> verticalsTable; // title line, unit line, one line per vertical
    std::vector<std::string> warnings;  // "less than 20 stations" and the per-vertical warnings
    std::vector<ZoxWarningMarker> markers;
    std::vector<std::string> issues;    // the meter's quality issues with the operator's actions
    std::vector<std::string> timeSeries;
    std::vector<std::string> notes;     // "Vertical %s : %s" from the information records
    // Point grid (kind-16 lines) and raw-sample grid (kind-17 lines): title row, unit row, rows.
    std::vector<std::string> pointTitles, pointUnits, sampleTitles, sampleUnits;
    std::vector<ZoxGridRow> pointRows, sampleRows;
    std::vector<std::string> qaFields;  // fields of the quality-check line, field 0 = "3"
    bool qualityCheckFound = false;     // quality-check page and export available
    bool rawSamplesFound = false;       // time-series, verticals-data and summary pages available
    // Averages over the point rows: SNR "%.2f", correlation "%.1f", temperature "%.1f".
    std::string averageSnr, averageCorrelation, averageTemperature;
    ZoxSideData side;                   // what went into rawpointdata.tmp / .bin
    int verticals = 0;                  // N, the highest vertical number
};

// Return values of LoadZox besides the decoder's count (>= 0).
inline constexpr int ZoxLoadCannotOpen = -1;
inline constexpr int ZoxLoadNoVerticals = -2;
inline constexpr int ZoxLoadNoHeader = -3;

// Reads path into m and d (records only) and the typed parts of out (quick check, side data,
// verticals, data listing name). Messages go to options.ui. Returns the decoder's count or a
// negative code; side files and the trace are written as the options ask.
int ReadZox(const std::string& path, CDischarge& d, PointMeasurement& m, ZoxLoadData& out,
            const ZoxLoadOptions& options);
// After a successful ReadZox and the unit scheme: the quality page's title and, with options.lists,
// the tables, warnings and markers, issues, time series, point grids, notes and averages.
void BuildZoxLists(const PointMeasurement& m, const UnitScheme& units, const ZoxLoadOptions& options,
                   ZoxLoadData& out);
// ReadZox, the unit scheme of the file's units into `units` and d's factors, BuildZoxLists.
int LoadZox(const std::string& path, CDischarge& d, PointMeasurement& m, UnitScheme& units, ZoxLoadData& out,
            const ZoxLoadOptions& options);

// The serial number rule: ZOX data characters 9-14 of the identification, other data characters
// 1-12; "0001" when that is not a number above 0.
std::string ZoxSerialNumber(const PointHeader& header, bool zoxOrigin);
// Quality label of header offset 246 (translated).
std::string ZoxQualityLabel(int quality, const Translator& translate);

} // namespace fm
