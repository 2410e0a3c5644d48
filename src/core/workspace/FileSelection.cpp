/*
 * Ties each instrument to its file mask and its remembered-folder settings key, and reads back the
 * last instrument and folder for the dialog. On OK it fills a FileChoice and stores the folder,
 * instrument and file type. Those stores are grouped under one IniUpdate, so the settings file is
 * rewritten once, at commit.
 */
#include "core/workspace/FileSelection.h"
#include "support/IniUpdate.h"

#include "core/settings/SettingsKeys.h"
#include "support/AtomicFile.h"
#include "support/Paths.h"

namespace fm {

namespace {
// Tarvo, and any value outside the listed instruments, falls through to the Tarvo key.
const settings::TextKey& folderKey(Instrument instrument) {
    switch (instrument) {
    case Instrument::Zox: return settings::ZoxDataDirectory;
    case Instrument::Torvel: return settings::TorvelDataDirectory;
    case Instrument::Tarvo: break;
    }
    return settings::TarvoDataDirectory;
}
} // namespace

const char* FileSelectionMask(Instrument instrument) { return FilesOf(instrument).mask; }

Instrument LastInstrument(const IniFile& ini) {
    const int i = settings::read(ini, settings::Instrument);
    // The stored integer is matched against each known instrument; a value that matches none gives
    // the first entry of AllInstrumentFiles instead of an invalid enum value.
    for (const InstrumentFiles& files : AllInstrumentFiles())
        if (static_cast<int>(files.instrument) == i) return files.instrument;
    return AllInstrumentFiles().front().instrument;
}

std::string RememberedFolder(const IniFile& ini, Instrument instrument) {
    std::string folder = settings::read(ini, folderKey(instrument));
    // A stored folder that has since been removed is dropped, so the dialog is never pointed at a
    // missing directory.
    return !folder.empty() && directoryExists(folder) ? folder : std::string();
}

bool ConfirmFileSelection(IniFile& ini, Instrument instrument, TarvoFileType fileType, const std::string& folder,
                          const std::string& nameField, FileChoice& choice) {
    choice = FileChoice{};
    choice.instrument = instrument;
    choice.fileType = fileType;
    // An exact match with the mask means the field was left untouched; the choice then keeps an
    // empty name and path, which OpenMeasurement answers with NothingChosen.
    if (nameField != FileSelectionMask(instrument)) {
        choice.selectedName = nameField;
        choice.selectedPath = JoinPath(folder, nameField);
    }
    IniUpdate update(ini); // folder, instrument and file type in one rewrite
    bool ok = settings::write(ini, folderKey(instrument), folder);
    // ok stays on the right of &&, so every write is tried even after an earlier one failed;
    // commit also runs in every case.
    ok = settings::write(ini, settings::Instrument, static_cast<int>(instrument)) && ok;
    ok = settings::write(ini, settings::FileType, static_cast<int>(fileType)) && ok;
    return update.commit() && ok;
}

} // namespace fm
