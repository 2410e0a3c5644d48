#pragma once
// The six options of the Tarvo result text file, in their fixed order. The options dialog keeps
// them in the program settings, section "Settings", under the keys named beside each flag.

namespace fm {

class IniFile;

struct TextOutputOptions {
    bool summary = true;                  // "Summary"
    bool details = true;                  // "Details": details for each profile
    bool standardDeviations = true;       // "StandardDeviations": mean velocity and deviation per depth
    bool invalidCells = true;             // "InvalidCells": show cells below the good ones
    bool profilesToSeparateFiles = true;  // "ProfilesToSeparateFiles": one file per vertical number
    bool depthPerCell = false;            // "DepthPerCell": depth beside every cell value
};

// The options as the program settings keep them, and storing them back.
TextOutputOptions ReadTextOutputOptions(const IniFile& settings);
void StoreTextOutputOptions(IniFile& settings, const TextOutputOptions& options);

} // namespace fm
