/*
 * Reads the two options of the first argument into CommandLineOptions. ApplyCommandLine then
 * either puts a valid cell size into the calculation settings or warns and clears it.
 */
#include "core/settings/CommandLine.h"

#include "support/Numbers.h"
#include "support/Text.h"

namespace fm {

CommandLineOptions ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineOptions o;
    if (args.empty()) return o;
    std::string first = toUpperAscii(args.front());
    // Compared after upper-casing, so "-x" counts too. It is set before the "-CS" search, so it is
    // returned even when no cell size is given.
    o.showTimeCorrection = first == "-X";
    size_t at = first.find("-CS");
    if (at == std::string::npos) return o;
    o.cellSizeGiven = true;
    // For "-cs150" the text taken is "150", which gives 1.5 when it converts.
    std::string digits = first.substr(at + 3, 3);
    auto value = parseDouble(digits);
    // A negative cell size would turn every depth upside down: refused like any other bad value.
    if (value && *value >= 0) {
        o.cellSizeValid = true;
        o.fixedCellSize = static_cast<float>(*value * 0.01);
    }
    return o;
}

bool ApplyCommandLine(const CommandLineOptions& options, CDischarge& discharge, UserInterface* ui) {
    if (!options.cellSizeGiven) return false;
    if (!options.cellSizeValid) {
        discharge.settings.fixedCellSize = 0;
        if (ui) ui->message(MessageKind::Warning, "Warning", kCommandLineError);
        return false;
    }
    discharge.settings.fixedCellSize = options.fixedCellSize;
    return true;
}

} // namespace fm
