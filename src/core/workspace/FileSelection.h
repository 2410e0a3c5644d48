#pragma once
// The rules of the file-selection dialog without its widgets: the mask and the remembered folder of
// each instrument, the last instrument, and what OK stores and hands to the opening flow.
#include <string>

#include "core/workspace/PageLayout.h"
#include "core/workspace/Workspace.h"
#include "support/IniFile.h"

namespace fm {

// "*.cfg", "*.zox;*.qqc", "*.tsv".
const char* FileSelectionMask(Instrument instrument);

// The instrument chosen last ([Settings] Instrument; an unknown index counts as Tarvo).
Instrument LastInstrument(const IniFile& programSettings);

// The remembered folder of the instrument ([Settings], [ZOX] or [Torvel] DataDirectory) when it
// exists, else empty (the folder list then stays where it is).
std::string RememberedFolder(const IniFile& programSettings, Instrument instrument);

// OK (or a double click): stores the folder under the instrument's key, the instrument and the file
// type, also when nothing was chosen. nameField is the text of the name field: while it still shows
// the mask nothing was chosen (empty path); otherwise the name is taken as typed and the path is
// folder + "/" + name. False when a key could not be written (the choice is made all the same).
bool ConfirmFileSelection(IniFile& programSettings, Instrument instrument, TarvoFileType fileType,
                          const std::string& folder, const std::string& nameField, FileChoice& choice);

} // namespace fm
