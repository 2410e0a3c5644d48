#pragma once
// BAREME export: three lines for the BAREME gauging software — identification and totals, the
// notes, then instrument settings, both edges and every vertical as fixed-width groups.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/export/ExportOptions.h"
#include "core/instrument/Instrument.h"
#include "core/lang/Translator.h"

namespace fm {

class CDischarge;
struct PointMeasurement;
struct DischargeResult;
class UserInterface;

struct BaremeInput {
    const ExportOptions* options = nullptr; // station identification, number, water level, units
    double waterLevelCm = 0;                // the dialog's water level as a number (centimetres)
    Origin origin = Origin::None;           // what it offers decides the method code and the groups
    const DischargeResult* result = nullptr; // the main window's totals (model units)
    int shownVerticals = 0;                 // valid verticals with a good cell, as the summary counted
    std::string verticalDataFile;           // Tarvo: the vertical data file
    const PointMeasurement* points = nullptr; // ZOX file or Torvel import
    double now = 0;                         // moment of the export
    UserInterface* ui = nullptr;            // for "Error reading profile"
    // Language lookup (key, default) for messages.
    Translator translate;
};

// The three lines (without line ends). Vertical groups are left out when the vertical data file
// cannot be opened, or (after the message) when a profile cannot be read.
std::vector<std::string> BuildBaremeLines(const CDischarge& cd, const BaremeInput& in);

// The header of a vertical group and one point group of a Tarvo cell (13 characters); public for
// the tests of the fixed widths.
std::string BaremeHeaderGroup(bool centimetres, float distance, float depth);
std::string BaremeTarvoPoint(bool centimetres, float depth, int velocityCm);

// Build and write the file, each line followed by CR LF (temporary file + rename).
bool WriteBaremeFile(const CDischarge& cd, const BaremeInput& in, const std::string& outputPath, std::string* error = nullptr);

} // namespace fm
