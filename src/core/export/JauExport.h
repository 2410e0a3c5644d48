#pragma once
// JAU export: four header lines, then one "V" line per vertical (edges included) with its
// distance, depth, duration and up to six velocity points.
#include <functional>
#include <string>
#include <vector>

#include "core/export/ExportOptions.h"
#include "core/instrument/Instrument.h"
#include "core/lang/Translator.h"

namespace fm {

class CDischarge;
struct PointMeasurement;
class UserInterface;

struct JauInput {
    Origin origin = Origin::None;             // what it offers decides the vertical lines
    std::string siteName;                     // the main window's site name
    std::string verticalDataFile;             // Tarvo: the vertical data file
    const PointMeasurement* points = nullptr; // ZOX file or Torvel import
    int verticals = 0;                        // number of verticals of the result
    UserInterface* ui = nullptr;              // for "Error reading profile"
    Translator translate;
};

// The lines without line ends; the last is the empty line. The edge and vertical lines are left
// out when the vertical data file cannot be opened or a profile cannot be read.
std::vector<std::string> BuildJauLines(const CDischarge& cd, const JauInput& in);

bool WriteJauFile(const CDischarge& cd, const JauInput& in, const std::string& outputPath, std::string* error = nullptr);

} // namespace fm
