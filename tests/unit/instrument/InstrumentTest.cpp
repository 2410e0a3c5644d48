#include "core/instrument/Instrument.h"

#include <gtest/gtest.h>

using namespace fm;

TEST(InstrumentOfFile, LastExtensionInAnyCaseNamesTheInstrument) {
    const struct {
        const char* path;
        std::optional<Instrument> instrument;
    } cases[] = {
        {"/d/MEAS.cfg", Instrument::Tarvo},
        {"MEAS.CFG", Instrument::Tarvo},
        {"/d/RIVER1.ZOX", Instrument::Zox},
        {"river.zox", Instrument::Zox},
        {"CHECK.QQC", Instrument::Zox},
        {"check.Qqc", Instrument::Zox},
        {"/d/site.TSV", Instrument::Torvel},
        {"a.b.tsv", Instrument::Torvel},
        {"/d/site.tsv.bak", std::nullopt},   // only the last extension counts
        {"/d/folder.cfg/MEAS", std::nullopt}, // a dot in a folder name is no extension
        {"-CS050", std::nullopt},
        {"RIVER1.TXT", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(InstrumentOfFile(c.path), c.instrument) << c.path;
}

TEST(InstrumentOfFile, EveryExtensionOfTheTableMatchesItsOwnInstrumentAndMask) {
    for (const auto& files : AllInstrumentFiles()) {
        EXPECT_EQ(&FilesOf(files.instrument), &files);
        for (std::string_view ext : files.extensions) {
            EXPECT_EQ(InstrumentOfFile("x" + std::string(ext)), files.instrument) << ext;
            EXPECT_NE(std::string(files.mask).find("*" + std::string(ext)), std::string::npos) << files.mask;
        }
    }
}
