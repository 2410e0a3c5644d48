// The file-selection rules: masks, one remembered folder per instrument, what OK stores even when
// nothing was chosen, and typed names.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/workspace/FileSelection.h"
#include "../support/TempDir.h"

namespace fm {
namespace {

TEST(FileSelection, OkStoresTheKeysAndTurnsTheNameFieldIntoAChoice) {
    const test::TempDir folder;
    const std::string& dir = folder.path();
    IniFile ini(dir + "/Flowmere.INI");
    EXPECT_EQ(LastInstrument(ini), Instrument::Tarvo);
    EXPECT_EQ(RememberedFolder(ini, Instrument::Zox), "");

    // Still the mask: nothing chosen, yet folder, instrument and file type are stored.
    FileChoice c;
    EXPECT_TRUE(ConfirmFileSelection(ini, Instrument::Zox, TarvoFileType::Standard, dir, "*.zox;*.qqc", c));
    EXPECT_EQ(c.selectedPath, "");
    EXPECT_EQ(ini.readString("ZOX", "DataDirectory", "?"), dir);
    EXPECT_EQ(ini.readInteger("Settings", "Instrument", -1), 1);
    EXPECT_EQ(ini.readInteger("Settings", "FileType", -1), 0);
    EXPECT_EQ(LastInstrument(ini), Instrument::Zox);
    EXPECT_EQ(RememberedFolder(ini, Instrument::Zox), dir);
    EXPECT_EQ(RememberedFolder(ini, Instrument::Tarvo), ""); // one folder per instrument

    // A typed name without extension is taken as typed.
    EXPECT_TRUE(ConfirmFileSelection(ini, Instrument::Tarvo, TarvoFileType::Raw, dir, "abc", c));
    EXPECT_EQ(c.selectedPath, dir + "/abc");
    EXPECT_EQ(c.selectedName, "abc");
    EXPECT_EQ(c.fileType, TarvoFileType::Raw);
    EXPECT_EQ(ini.readString("Settings", "DataDirectory", "?"), dir);
    EXPECT_EQ(ini.readInteger("Settings", "FileType", -1), 1);

    // A remembered folder that no longer exists is not offered.
    ini.writeString("Torvel", "DataDirectory", dir + "/gone");
    EXPECT_EQ(RememberedFolder(ini, Instrument::Torvel), "");
    EXPECT_STREQ(FileSelectionMask(Instrument::Torvel), "*.tsv");
    EXPECT_STREQ(FileSelectionMask(Instrument::Tarvo), "*.cfg");
}

} // namespace
} // namespace fm
