#pragma once
// The error codes the Tarvo file operations set in the measurement (CDischarge::SetError) beside
// their texts; a failing call returns false or a count that says so.
#include <cstdint>

namespace fm {

struct TarvoFileError {
    static constexpr int16_t ConfigNotFound = 1; // the configuration file does not exist
    static constexpr int16_t ConfigOpen = 2;     // it exists but cannot be opened
    static constexpr int16_t CreateFile = 3;     // an output cannot be written
    static constexpr int16_t OpenFile = 5;       // a vertical data file cannot be read
};

} // namespace fm
