/*
 * Converts the six text-output flags between the program settings and a TextOutputOptions value.
 * Reading fills a fresh struct key by key, and storing writes each flag back under its own key.
 */
#include "core/export/TextOutputOptions.h"

#include "core/settings/SettingsKeys.h"
#include "support/IniFile.h"
#include "support/IniUpdate.h"

namespace fm {

// Each field starts at its struct default and is then overwritten with what settings::read returns
// for that key.
TextOutputOptions ReadTextOutputOptions(const IniFile& ini) {
    TextOutputOptions o;
    o.summary = settings::read(ini, settings::Summary);
    o.details = settings::read(ini, settings::Details);
    o.standardDeviations = settings::read(ini, settings::StandardDeviations);
    o.invalidCells = settings::read(ini, settings::InvalidCells);
    o.profilesToSeparateFiles = settings::read(ini, settings::ProfilesToSeparateFiles);
    o.depthPerCell = settings::read(ini, settings::DepthPerCell);
    return o;
}

// The IniUpdate is created before the first write and lives until the last one, so all six writes
// fall inside its scope.
void StoreTextOutputOptions(IniFile& ini, const TextOutputOptions& o) {
    IniUpdate update(ini); // one rewrite for the dialog's six keys
    settings::write(ini, settings::Summary, o.summary);
    settings::write(ini, settings::Details, o.details);
    settings::write(ini, settings::StandardDeviations, o.standardDeviations);
    settings::write(ini, settings::InvalidCells, o.invalidCells);
    settings::write(ini, settings::ProfilesToSeparateFiles, o.profilesToSeparateFiles);
    settings::write(ini, settings::DepthPerCell, o.depthPerCell);
}

} // namespace fm
