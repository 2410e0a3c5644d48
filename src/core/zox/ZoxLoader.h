#pragma once
// Reading a ZOX measurement (.ZOX / .QQC): ReadZox decodes, computes discharge and uncertainty and
// copies the header, the limits and the vertical list into CDischarge — records only, in the file's
// own units, no texts. The caller then applies the unit scheme of the file's units
// (m.header.units()); the lists the views show are built from the records by
// BuildPointLists (core/present/PointLists.h), and LoadZox there does all three.
#include <string>
#include <string_view>
#include <vector>

#include "core/model/CDischarge.h"
#include "core/model/PointMeasurement.h"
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
    // Keep the typed rows of the raw records that the point grids are made from. Off for a load that shows the totals
    // alone (batch summary): the records, the result and the uncertainty are the same either way.
    bool lists = true;
    // Folder of the side files rawpointdata.tmp/.bin; empty = not written.
    std::string sideFolder;
    // Folder of the diagnostic trace DEBUG.TXT; empty = no trace.
    std::string debugFolder;
    // Display units and language code of LoadZox's unit scheme (ReadZox does not use them).
    int displayUnits = 1;
    std::string languageCode = "EN";
    Translator translate;
    UserInterface* ui = nullptr;
};

// What a read tells besides the records: typed facts only (the texts of the views are built from the
// records by core/present/PointLists.h).
struct ZoxLoadData {
    bool quickQualityCheck = false;     // a .QQC file
    std::string textOutputName;         // the file name with extension ".TXT" (data listing)
    ZoxSideData side;                   // the raw records and, when kept, their typed rows
    int verticals = 0;                  // N, the highest vertical number
};

// Return values of LoadZox besides the decoder's count (>= 0).
inline constexpr int ZoxLoadCannotOpen = -1;
inline constexpr int ZoxLoadNoVerticals = -2;
inline constexpr int ZoxLoadNoHeader = -3;

// Reads path into m and d (records only) and out. Messages go to options.ui. Returns the decoder's
// count or a negative code; side files and the trace are written as the options ask. It reads the
// file and hands its bytes to the ReadZox below; nothing else beside the file is read.
int ReadZox(const std::string& path, CDischarge& d, PointMeasurement& m, ZoxLoadData& out,
            const ZoxLoadOptions& options);
// The same over the bytes of a ZOX file held in memory. `path` is the file they stand for: its
// extension tells a .QQC, the messages name it and the listing's name (.TXT) is made from it; it
// need not exist.
int ReadZox(std::string_view data, const std::string& path, CDischarge& d, PointMeasurement& m, ZoxLoadData& out,
            const ZoxLoadOptions& options);
// The vertical of the common list that a valid slot gives (times, means over its points).
MeasuredVertical ZoxVertical(const PointVertical& slot);

// The serial number rule: ZOX data characters 9-14 of the identification, other data characters
// 1-12; "0001" when that is not a number above 0.
std::string ZoxSerialNumber(const PointHeader& header, bool zoxOrigin);

} // namespace fm
