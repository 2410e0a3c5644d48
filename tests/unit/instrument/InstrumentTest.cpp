/*
 * Checks how a file path names an instrument by its last extension. Checks that the instrument
 * file table agrees with itself and with the lists and dialog filters built from it. Checks what
 * each origin offers. Each test walks a table of cases and prints the path or name on failure.
 */
#include "core/instrument/Instrument.h"

#include <gtest/gtest.h>

#include "support/Text.h"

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
    // Matching ignores case and looks only after the last dot of the last path component; an empty
    // path or one without an extension gives no instrument.
    for (const auto& c : cases) EXPECT_EQ(InstrumentOfFile(c.path), c.instrument) << c.path;
}

TEST(InstrumentOfFile, EveryExtensionOfTheTableMatchesItsOwnInstrumentAndMask) {
    for (const auto& files : AllInstrumentFiles()) {
        // Addresses are compared, so FilesOf must return the table entry itself.
        EXPECT_EQ(&FilesOf(files.instrument), &files);
        for (std::string_view ext : files.extensions) {
            // Prefixing x turns each table extension into a file name, which must map back to the
            // same instrument.
            EXPECT_EQ(InstrumentOfFile("x" + std::string(ext)), files.instrument) << ext;
            // The mask must contain the extension in lower case after a star.
            EXPECT_NE(std::string(files.mask).find("*" + toLowerAscii(ext)), std::string::npos) << files.mask;
        }
    }
}

// The lists that messages, dialog filters and file lists show are made from the table.
TEST(InstrumentFiles, ListsOfTheAcceptedFiles) {
    // The separator word joins only the last two items; with an empty word every item is joined by
    // a comma. AsWritten keeps the table's mixed spelling: .cfg in lower case, the rest in upper
    // case.
    EXPECT_EQ(AcceptedExtensions("or", ExtensionSpelling::AsWritten), ".cfg, .ZOX, .QQC or .TSV");
    EXPECT_EQ(AcceptedExtensions("", ExtensionSpelling::LowerCase), ".cfg, .zox, .qqc, .tsv");
    EXPECT_EQ(FilePatterns(Instrument::Zox), (std::vector<std::string>{"*.ZOX", "*.QQC"}));
    // Filters list each pattern as written and again in lower case; .cfg, already lower case,
    // appears once.
    EXPECT_EQ(FileDialogFilter(Instrument::Torvel), "Torvel (*.TSV *.tsv)");
    EXPECT_EQ(FileDialogFilter(Instrument::Zox), "ZOX (*.ZOX *.zox *.QQC *.qqc)");
    EXPECT_EQ(FileDialogFilter(Instrument::Tarvo), "Tarvo (*.cfg)");
}

TEST(OriginTraits, EachOriginSaysWhatItOffers) {
    const struct {
        Origin origin;
        const char* name;
        std::optional<Instrument> instrument;
        bool point, verticalsFile, dataListing, qualityCheck, torvelImport;
        int pathRule;
    } cases[] = {
        {Origin::None, "none", std::nullopt, false, false, false, false, false, 2},
        {Origin::Tarvo, "tarvo", Instrument::Tarvo, false, true, false, false, false, 1},
        {Origin::ZoxFile, "zox", Instrument::Zox, true, false, true, false, false, 2},
        {Origin::QuickCheck, "qqc", Instrument::Zox, true, false, false, true, false, 2},
        {Origin::TorvelImport, "torvel", Instrument::Torvel, true, false, false, false, true, 2},
    };
    for (const auto& c : cases) {
        const OriginTraits& t = TraitsOf(c.origin);
        EXPECT_EQ(t.origin, c.origin) << c.name;
        EXPECT_STREQ(OriginName(c.origin), c.name);
        EXPECT_EQ(t.instrument, c.instrument) << c.name;
        EXPECT_EQ(IsPointMeasurement(c.origin), c.point) << c.name;
        EXPECT_EQ(t.verticalsFile, c.verticalsFile) << c.name;
        EXPECT_EQ(t.dataListing, c.dataListing) << c.name;
        EXPECT_EQ(t.qualityCheck, c.qualityCheck) << c.name;
        EXPECT_EQ(t.torvelImport, c.torvelImport) << c.name;
        // The path rule is compared as a plain number.
        EXPECT_EQ(PathRuleKind(c.origin), c.pathRule) << c.name;
    }
}
