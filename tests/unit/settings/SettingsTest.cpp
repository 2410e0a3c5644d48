/*
 * Tests the start-up settings path. This covers parsing the -CS cell size and the -x flag from the
 * first command-line argument and applying them to the discharge model. It also covers loading
 * program settings from the INI file into the model and unit scheme, typed key reads and writes
 * with their defaults, and where the settings file and side files are placed. All file tests work
 * in a temporary folder. The location test points the XDG variables elsewhere for its duration and
 * puts them back.
 */
#include "core/settings/CommandLine.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/SettingsKeys.h"
#include "core/settings/SettingsLocation.h"
#include "core/settings/UnitScheme.h"
#include "support/AtomicFile.h"
#include "../support/TempDir.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace fm;

// The cell size is the number in up to three characters after -CS, read as hundredths: 025 gives
// 0.25, 5 gives 0.05, and 1.5 gives 0.015. The match ignores case and may sit anywhere in the
// first argument. The time correction flag is set by -x but not by longer arguments starting with
// -X.
TEST(CommandLine, CellSizeAndTimeCorrectionRules) {
    struct Case {
        std::vector<std::string> args;
        bool given, valid;
        float size;
        bool x;
    } cases[] = {
        {{"-cs025"}, true, true, 0.25f, false},
        {{"-CS050"}, true, true, 0.5f, false},
        {{"-CS5"}, true, true, 0.05f, false},
        {{"/x-CS1.5"}, true, true, 0.015f, false}, // anywhere in the argument, three characters
        {{"-CS0505"}, true, true, 0.5f, false},    // a fourth character is not read
        {{"-CSabc"}, true, false, 0, false},
        {{"-CS"}, true, false, 0, false},
        {{"-CS-10"}, true, false, 0, false}, // a negative cell size is refused
        {{"file.zox", "-CS050"}, false, false, 0, false}, // only the first argument counts
        {{"-x"}, false, false, 0, true},
        {{"-X-CS050"}, true, true, 0.5f, false}, // holds -CS but is not -X
        {{"-XX"}, false, false, 0, false},
        {{}, false, false, 0, false},
    };
    for (const auto& c : cases) {
        std::string name = c.args.empty() ? "(none)" : c.args[0];
        CommandLineOptions o = ParseCommandLine(c.args);
        EXPECT_EQ(o.cellSizeGiven, c.given) << name;
        EXPECT_EQ(o.cellSizeValid, c.valid) << name;
        EXPECT_FLOAT_EQ(o.fixedCellSize, c.size) << name;
        EXPECT_EQ(o.showTimeCorrection, c.x) << name;
    }
}

// A valid size is stored with no message, and an invalid one leaves the model at 0 and shows one
// warning. With no -CS at all, the call returns false without a further message.
TEST(CommandLine, ApplyStoresOrWarns) {
    RecordingUserInterface ui;
    CDischarge d;
    EXPECT_TRUE(ApplyCommandLine(ParseCommandLine({"-cs025"}), d, &ui));
    EXPECT_FLOAT_EQ(d.settings.fixedCellSize, 0.25f);
    EXPECT_TRUE(ui.calls.empty());
    CDischarge bad;
    EXPECT_FALSE(ApplyCommandLine(ParseCommandLine({"-CSabc"}), bad, &ui));
    EXPECT_EQ(bad.settings.fixedCellSize, 0.0f);
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].kind, MessageKind::Warning);
    EXPECT_EQ(ui.calls[0].text, "Error in command line !");
    EXPECT_FALSE(ApplyCommandLine(ParseCommandLine({"plain"}), bad, &ui));
    EXPECT_EQ(ui.calls.size(), 1u);
}

namespace {
// Holds what one load produces: the model, the unit scheme, the returned language code, and how
// often the units callback ran.
struct Loaded {
    CDischarge d;
    UnitScheme scheme;
    std::string code;
    int calls = 0;
};

// LoadProgramSettings hands the stored units, display units and language code to the callback,
// which here feeds them to ApplyUnitScheme.
void load(IniFile& ini, Loaded& out) {
    out.code = LoadProgramSettings(ini, out.d, [&](int stored, int display, const std::string& code) {
        ++out.calls;
        ApplyUnitScheme(out.scheme, stored, display, code);
    });
}
} // namespace

TEST(ProgramSettings, StartWithoutSettingsFile) {
    test::TempDir dir;
    IniFile ini(dir.file("Flowmere.INI"));
    Loaded l;
    // Preset so that the check below shows loading overwrites it.
    l.d.settings.defaultBottomCoefficient = 0.86f;
    load(ini, l);
    EXPECT_EQ(l.d.settings.units, 1);
    EXPECT_EQ(l.code, "EN");
    EXPECT_EQ(l.d.PowerLawExponent(), 6);
    EXPECT_EQ(l.d.settings.maxPercentQ, 10);
    EXPECT_EQ(l.d.settings.warningPercentQ, 5);
    EXPECT_TRUE(l.d.settings.useBeam3);
    EXPECT_FALSE(l.d.settings.useOnlyBeam3BelowThreshold);
    EXPECT_FALSE(l.d.settings.useCompassCorrection);
    EXPECT_EQ(l.d.settings.defaultBottomCoefficient, 0.0f); // not the dialog's 0.86
    EXPECT_EQ(l.d.settings.depthPercent, 80);
    EXPECT_EQ(l.calls, 1);
    EXPECT_EQ(l.scheme.DateDisplayFormat, "dd-mm-yyyy");
    EXPECT_FALSE(fileExists(dir.file("Flowmere.INI"))); // reading never creates it
}

TEST(ProgramSettings, ValuesFromTheFile) {
    test::TempDir dir;
    std::string p = dir.file("Flowmere.INI");
    // The lower-case section name is still read, UseBeam3Only=2 counts as on, and the leading
    // space before 0.5 still parses.
    ASSERT_TRUE(writeFileAtomic(p, "[settings]\r\nUnits=1\r\nUseBeam3=0\r\nUseBeam3Only=2\r\nUseCompass=1\r\n"
                                   "PowerLaw=8\r\nMaxPercentQVertical=12\r\nWarningPercentQVertical=7\r\n"
                                   "UseBeam3Threshold=deep\r\nBottomCoefficient= 0.5\r\nSelectedLanguageName=DE\r\n"
                                   "DepthPercent=30\r\n"));
    IniFile ini(p);
    Loaded l;
    load(ini, l);
    // Units=1 in the file becomes model units 2 and switches the date format to the imperial one.
    EXPECT_EQ(l.d.settings.units, 2);
    EXPECT_EQ(l.scheme.DateDisplayFormat, "MM/DD/YYYY");
    EXPECT_FALSE(l.d.settings.useBeam3);
    EXPECT_TRUE(l.d.settings.useOnlyBeam3BelowThreshold);
    EXPECT_TRUE(l.d.settings.useCompassCorrection);
    EXPECT_EQ(l.d.PowerLawExponent(), 8);
    EXPECT_EQ(l.d.settings.maxPercentQ, 12);
    EXPECT_EQ(l.d.settings.warningPercentQ, 7);
    EXPECT_EQ(l.d.settings.beam3Threshold, 0.0f); // not a number: 0, no message
    EXPECT_FLOAT_EQ(l.d.settings.defaultBottomCoefficient, 0.5f);
    EXPECT_EQ(l.d.settings.depthPercent, 80); // not read at start
    EXPECT_EQ(l.code, "DE");

    // The file is read again on every call: an outside change is seen.
    ASSERT_TRUE(writeFileAtomic(p, "[Settings]\r\nPowerLaw=0\r\nUnits=99999\r\n"));
    // The same IniFile object is loaded again. 32767 is the largest 16-bit signed value.
    Loaded again;
    load(ini, again);
    EXPECT_EQ(again.d.PowerLawExponent(), 6); // 0 is refused by the model
    EXPECT_EQ(again.d.settings.units, 32767); // saturated, never wrapped
}

// Against a file that does not exist, each key reads as its own default of its own type. Written
// values then come back through a fresh IniFile.
TEST(SettingsKeys, DefaultsAndRoundTrip) {
    test::TempDir dir;
    IniFile ini(dir.file("M2.INI"));
    EXPECT_DOUBLE_EQ(settings::read(ini, settings::BaremeWaterLevel), -99999.0);
    EXPECT_TRUE(settings::read(ini, settings::BaremeUseCentimeters));
    EXPECT_EQ(settings::read(ini, settings::Comport), "COM1");
    EXPECT_EQ(settings::read(ini, settings::UnitsDialog), 1);
    EXPECT_EQ(settings::read(ini, settings::BottomCoefficientDialog), "0.86");
    ASSERT_TRUE(settings::write(ini, settings::BaremeWaterLevel, 123.25));
    ASSERT_TRUE(settings::write(ini, settings::StationNr, std::string("A-1")));
    ASSERT_TRUE(settings::write(ini, settings::ZoxDataDirectory, std::string("/data/zox")));
    IniFile reread(dir.file("M2.INI"));
    EXPECT_DOUBLE_EQ(settings::read(reread, settings::BaremeWaterLevel), 123.25);
    EXPECT_EQ(settings::read(reread, settings::StationNr), "A-1");
    EXPECT_EQ(settings::read(reread, settings::TarvoDataDirectory), ""); // other section, same key
}

// An explicit path is returned as given. With none, the settings file goes beside the program when
// its folder exists.
TEST(SettingsLocation, BesideProgramElseConfigFolder) {
    test::TempDir dir;
    ASSERT_TRUE(makeDirectories(dir.file("bin")));
    EXPECT_EQ(ResolveSettingsPath("/x/mine.INI", dir.file("bin")), "/x/mine.INI");
    EXPECT_EQ(ResolveSettingsPath("", dir.file("bin")), dir.file("bin/Flowmere.INI"));
    EXPECT_EQ(ResolveSideFileFolder(dir.file("bin/")), dir.file("bin/"));

    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const char* oldCache = std::getenv("XDG_CACHE_HOME");
    std::string savedConfig = oldConfig ? oldConfig : "", savedCache = oldCache ? oldCache : "";
    // The XDG variables point into the temporary folder so the fallback writes nowhere else. The
    // old values are put back at the end.
    setenv("XDG_CONFIG_HOME", dir.file("cfg").c_str(), 1);
    setenv("XDG_CACHE_HOME", dir.file("cache").c_str(), 1);
    // A program folder that cannot take files (here: does not exist).
    EXPECT_EQ(ResolveSettingsPath("", dir.file("gone")), dir.file("cfg/flowmere/Flowmere.INI"));
    // Falling back also creates the configuration folder.
    EXPECT_TRUE(directoryExists(dir.file("cfg/flowmere")));
    // The third argument replaces the default file name.
    EXPECT_EQ(ResolveSettingsPath("", dir.file("gone"), "ZOX_Upgrade.INI"), dir.file("cfg/flowmere/ZOX_Upgrade.INI"));
    // Side files fall back to the cache folder, with a trailing slash.
    EXPECT_EQ(ResolveSideFileFolder(dir.file("gone")), dir.file("cache/flowmere/"));
    if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    if (oldCache) setenv("XDG_CACHE_HOME", savedCache.c_str(), 1); else unsetenv("XDG_CACHE_HOME");
}
