#pragma once
// The two options of the first command-line argument: "-CSxxx" fixes the Tarvo cell size
// (anywhere in the argument, any letter case, the at most three characters after it read as a
// number times 0.01) and "-X" (the whole argument) shows the edit dialog's time-correction field.
// Every other argument is ignored.
#include <string>
#include <vector>

#include "core/model/CDischarge.h"
#include "support/UserInterface.h"

namespace fm {

struct CommandLineOptions {
    bool cellSizeGiven = false;  // "-CS" found in the first argument
    bool cellSizeValid = false;  // and its value converted
    float fixedCellSize = 0;     // metres (0 = none)
    bool showTimeCorrection = false; // first argument is exactly "-X" (any case)
};

inline constexpr const char* kFixedCellSizeHint = "CELLSIZE SET TO FIXED VALUE ! (-CSxxx Commandline option)";
inline constexpr const char* kCommandLineError = "Error in command line !";

// args are the program arguments without the program name.
CommandLineOptions ParseCommandLine(const std::vector<std::string>& args);

// Stores a valid fixed cell size in the calculation settings; a "-CS" value that does not convert
// shows the warning "Error in command line !" through ui and leaves the cell size at 0. Returns
// true when a converted value was stored (the GUI then shows edCellSize yellow with
// kFixedCellSizeHint).
bool ApplyCommandLine(const CommandLineOptions& options, CDischarge& discharge, UserInterface* ui);

} // namespace fm
