#include "core/formats/InstrumentFormat.h"

#include <gtest/gtest.h>

using namespace fm;

// Every instrument of the file table opens through a format of its own, and what that format
// opens is read again by the same format (a new instrument that misses its format, or a format
// that does not reload its own origin, fails here).
TEST(InstrumentFormat, EveryInstrumentHasTheFormatThatAlsoReloadsIt) {
    ASSERT_EQ(InstrumentFormats().size(), AllInstrumentFiles().size());
    for (size_t i = 0; i < AllInstrumentFiles().size(); ++i) {
        const InstrumentFiles& files = AllInstrumentFiles()[i];
        const InstrumentFormat* format = FormatOf(files.instrument);
        ASSERT_NE(format, nullptr) << files.name;
        EXPECT_EQ(format, InstrumentFormats()[i]) << files.name;
        EXPECT_EQ(&format->files(), &files);
        EXPECT_EQ(FormatOf(format->origin()), format) << files.name;
    }
    const struct {
        Origin origin;
        const InstrumentFormat* format;
        bool tarvoFiles, zoxFile, torvelFile;
    } cases[] = {
        {Origin::None, nullptr, false, false, false},
        {Origin::Tarvo, &TarvoFormat(), true, false, false},
        {Origin::ZoxFile, &ZoxFormat(), false, true, false},
        {Origin::QuickCheck, &ZoxFormat(), false, true, false},
        {Origin::TorvelImport, &TorvelFormat(), false, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatOf(c.origin), c.format) << OriginName(c.origin);
        const WriteBack w = WriteBackOf(c.origin);
        EXPECT_EQ(w.tarvoFiles, c.tarvoFiles) << OriginName(c.origin);
        EXPECT_EQ(w.zoxFile, c.zoxFile) << OriginName(c.origin);
        EXPECT_EQ(w.torvelFile, c.torvelFile) << OriginName(c.origin);
    }
}

TEST(InstrumentFormat, OriginOfFileIsWhatItsFormatOpensAs) {
    EXPECT_EQ(OriginOfFile("/d/MEAS.cfg"), Origin::Tarvo);
    EXPECT_EQ(OriginOfFile("c.qqc"), Origin::ZoxFile); // a quick check only once read
    EXPECT_EQ(OriginOfFile("t.TSV"), Origin::TorvelImport);
    EXPECT_EQ(OriginOfFile("RIVER1.TXT"), Origin::None);
}
