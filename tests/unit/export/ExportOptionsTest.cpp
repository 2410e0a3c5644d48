#include "core/export/ExportOptions.h"

#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "support/IniFile.h"
#include "support/KeyFilter.h"

using namespace fm;

using exporttest::TempFolder;

TEST(ExportOptions, DefaultsWhenNothingIsStoredAndKeysWhenItIs) {
    ExportOptions o;
    o.LoadProgramSettings(IniFile::fromText(""));
    EXPECT_EQ(o.decimalSeparator, DecimalSeparator::Point);
    EXPECT_EQ(o.biberVersion, BiberVersion::V5);
    EXPECT_EQ(o.xmlUnits, XmlUnits::Metric);
    EXPECT_EQ(o.depthReference, DepthReference::Surface);
    EXPECT_EQ(o.depthSign, DepthSign::Negative);
    EXPECT_EQ(o.depthOffset, "0");
    o.LoadProgramSettings(IniFile::fromText("[settings]\nUseDecimalCommaForExport=1\nUSEBIBERVERSION7X=1\n"
                                            "DepthReferenceBottom=1\nDepthOutputOffset=1.5\nUseMetricForExport=x\n"
                                            "DepthOutputNegative=0\n"));
    EXPECT_EQ(o.decimalSeparator, DecimalSeparator::Comma);
    EXPECT_EQ(o.biberVersion, BiberVersion::V7);
    EXPECT_EQ(o.xmlUnits, XmlUnits::Metric);
    EXPECT_EQ(o.depthReference, DepthReference::Bottom);
    EXPECT_EQ(o.depthSign, DepthSign::Positive);
    EXPECT_EQ(o.depthOffset, "1.5");
}

// Files written by hand or by older versions may hold both keys of a pair on, or both off: the
// choice is the one the writers have always made, and closing the dialog stores it consistently.
TEST(ExportOptions, PairsWhoseKeysDisagreeLoadAsTheWritersUsedThem) {
    TempFolder t;
    const std::string path = t.file("Flowmere.INI");
    {
        IniFile seed(path);
        ASSERT_TRUE(seed.writeString("Settings", "UseDecimalPointForExport", "1"));
        ASSERT_TRUE(seed.writeString("Settings", "UseDecimalCommaForExport", "1"));
        ASSERT_TRUE(seed.writeString("Settings", "UseBiberversion5x", "0"));
        ASSERT_TRUE(seed.writeString("Settings", "UseBiberversion7x", "0"));
        ASSERT_TRUE(seed.writeString("Settings", "UseMetricCMForExport", "1"));
        ASSERT_TRUE(seed.writeString("Settings", "UseMetricForExport", "1"));
        ASSERT_TRUE(seed.writeString("Settings", "DepthReferenceBottom", "0"));
        ASSERT_TRUE(seed.writeString("Settings", "DepthReferenceSurface", "0"));
    }
    IniFile program(path);
    ExportOptions o;
    o.LoadProgramSettings(program);
    EXPECT_EQ(o.decimalSeparator, DecimalSeparator::Comma);
    EXPECT_EQ(o.biberVersion, BiberVersion::V5);
    EXPECT_EQ(o.xmlUnits, XmlUnits::MetricStageCm);
    EXPECT_EQ(o.depthReference, DepthReference::Surface);

    std::string station;
    o.Show(ExportKind::Xml, station, nullptr);
    ASSERT_TRUE(o.Close(program, nullptr, station));
    const IniFile reread(path);
    const std::pair<const char*, bool> expected[] = {
        {"UseDecimalPointForExport", false}, {"UseDecimalCommaForExport", true}, {"UseBiberversion5x", true},
        {"UseBiberversion7x", false},        {"UseMetricCMForExport", true},     {"UseMetricForExport", false},
        {"DepthReferenceBottom", false},     {"DepthReferenceSurface", true},
    };
    for (const auto& [key, on] : expected)
        EXPECT_EQ(reread.readBool("Settings", key, !on), on) << key;
}

TEST(ExportOptions, CloseStoresTheKindsKeysEvenOnCancel) {
    TempFolder t;
    IniFile program(t.file("Flowmere.INI"));
    IniFile measurement(t.file("123.INI"));
    ExportOptions o;
    o.LoadProgramSettings(program);

    // XML dialog with no station number in the main window: taken from the measurement settings.
    ASSERT_TRUE(measurement.writeString("Settings", "StationNr", "4711"));
    std::string mainStation;
    o.Show(ExportKind::Xml, mainStation, &measurement);
    EXPECT_EQ(o.stationNr, "4711");
    o.decimalSeparator = DecimalSeparator::Comma;
    o.depthReference = DepthReference::Bottom;
    o.stationNr = "0815";
    ASSERT_TRUE(o.Close(program, &measurement, mainStation)); // Cancel and OK store alike
    EXPECT_EQ(mainStation, "0815");
    EXPECT_EQ(o.kind, ExportKind::None);
    IniFile reread(t.file("Flowmere.INI"));
    EXPECT_TRUE(reread.readBool("Settings", "UseDecimalCommaForExport", false));
    EXPECT_FALSE(reread.readBool("Settings", "UseDecimalPointForExport", true));
    EXPECT_TRUE(reread.readBool("Settings", "DepthReferenceBottom", false));
    EXPECT_FALSE(reread.hasKey("Settings", "DepthOutputNegative")); // not an XML key
    EXPECT_EQ(IniFile(t.file("123.INI")).readString("Settings", "StationNr", ""), "0815");

    // A station number in the main window wins over the stored one.
    o.Show(ExportKind::Xml, "main", &measurement);
    EXPECT_EQ(o.stationNr, "main");
    o.Close(program, &measurement, mainStation);

    // Depth file: its three keys and the depth reference.
    o.Show(ExportKind::Depth, mainStation, &measurement);
    o.depthSign = DepthSign::Positive;
    o.depthOffset = "-2.5";
    o.Close(program, &measurement, mainStation);
    reread.reload();
    EXPECT_TRUE(reread.readBool("Settings", "DepthOutputPositive", false));
    EXPECT_FALSE(reread.readBool("Settings", "DepthOutputNegative", true));
    EXPECT_EQ(reread.readString("Settings", "DepthOutputOffset", ""), "-2.5");

    // JAU: only the depth reference keys change.
    o.Show(ExportKind::Jau, mainStation, &measurement);
    o.decimalSeparator = DecimalSeparator::Point;
    o.depthReference = DepthReference::Surface;
    o.Close(program, &measurement, mainStation);
    reread.reload();
    EXPECT_TRUE(reread.readBool("Settings", "UseDecimalCommaForExport", false));
    EXPECT_FALSE(reread.readBool("Settings", "DepthReferenceBottom", true));
}

TEST(ExportOptions, BaremeWaterLevelPrefill) {
    struct Case {
        const char* stored;
        float start, end;
        const char* expected;
    } cases[] = {
        {"", 1.234f, 1.234f, "123.00"},      // equal readings: whole centimetres of the end reading
        {"", 1.20f, 1.25f, "-99999.00"},     // different readings: the user must enter it
        {"", 0.29f, 0.29f, "29.00"},         // the decimal the float stands for, not 28
        {"WaterLevel=-99995\n", 2.0f, 2.0f, "200.00"}, // below -99990 counts as absent
        {"WaterLevel=-5.5\n", 2.0f, 2.0f, "-5.50"},
        {"WaterLevel=abc\n", 1.0f, 2.0f, "-99999.00"},
    };
    for (const auto& c : cases) {
        IniFile m = IniFile::fromText(std::string("[BaremeSettings]\nMeasurementNr=7\n") + c.stored);
        ExportOptions o;
        o.PrepareBareme(&m, c.start, c.end);
        EXPECT_EQ(o.baremeWaterLevel, c.expected) << c.stored << c.start << " " << c.end;
        EXPECT_EQ(o.baremeMeasurementNr, "7");
        EXPECT_EQ(o.baremeUnits, BaremeUnits::Centimeters);
    }
    ExportOptions o;
    o.PrepareBareme(nullptr, 1.234f, 1.25f);
    EXPECT_EQ(o.baremeStartLabel, "123 cm");
    EXPECT_EQ(o.baremeEndLabel, "125 cm");
}

TEST(ExportOptions, BaremeOkChecksInOrderAndStoresOnlyAfterOk) {
    ExportOptions o;
    auto m = o.CheckBaremeOk();
    ASSERT_TRUE(m);
    EXPECT_STREQ(m->messageKey, "PleaseEnterStationID");
    EXPECT_STREQ(m->messageDefault, "Please fill in the Station ID.");
    o.baremeStationId = "S1";
    EXPECT_STREQ(o.CheckBaremeOk()->messageDefault, "Please fill in the Measurement Number.");
    o.baremeMeasurementNr = "12";
    EXPECT_STREQ(o.CheckBaremeOk()->messageDefault, "Please enter a waterlevel.");
    o.baremeWaterLevel = "12x";
    EXPECT_FALSE(o.CheckBaremeOk());

    TempFolder t;
    IniFile measurement(t.file("M.INI"));
    std::string error;
    EXPECT_FALSE(o.StoreBaremeAfterOk(measurement, &error)); // not a number: nothing stored
    EXPECT_NE(error.find("not a valid floating point value"), std::string::npos);
    EXPECT_FALSE(measurement.hasSection("BaremeSettings"));
    o.baremeWaterLevel = "123.5";
    o.baremeUnits = BaremeUnits::Meters;
    ASSERT_TRUE(o.StoreBaremeAfterOk(measurement, &error));
    IniFile reread(t.file("M.INI"));
    EXPECT_DOUBLE_EQ(reread.readFloat("BaremeSettings", "WaterLevel", 0), 123.5);
    EXPECT_TRUE(reread.readBool("BaremeSettings", "UseMeters", false));
    EXPECT_FALSE(reread.readBool("BaremeSettings", "UseCentimeters", true));
    EXPECT_EQ(reread.readString("BaremeSettings", "StationIdentification", ""), "S1");
}

TEST(ExportOptions, NumericKeyFilter) {
    struct Case {
        const char* field;
        char typed;
        char sep;
        char expected; // '\0': dropped
    } cases[] = {
        {"1", ',', '.', '.'},     // comma becomes the decimal separator
        {"1", '.', '.', '.'},
        {"1.5", '.', '.', '\0'}, // a second separator is dropped
        {"1.5", ',', '.', '\0'},
        {"-1", '-', '.', '\0'},  // '-' once
        {"12", '-', '.', '-'},    // '-' accepted wherever the caret is
        {"1-2", '-', '.', '\0'},
        {"1", 'a', '.', '\0'},   // everything else dropped
        {"1", ' ', '.', '\0'},
        {"1", '+', '.', '\0'},
        {"1", 'e', '.', '\0'},
        {"12", '\b', '.', '\b'}, // backspace passes
        {"1", '7', '.', '7'},
        {"1", '.', ',', ','},     // a system with a decimal comma
        {"1,5", '.', ',', '\0'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterNumericKey(c.field, c.typed, c.sep), c.expected) << "'" << c.typed << "' into " << c.field;
    // A text that arrives at once is taken as if typed into an empty field.
    const std::pair<const char*, const char*> texts[] = {
        {"12.5", "12.5"}, {"-3,25", "-3.25"}, {"1.5.2", "1.52"}, {"approx. 4 m", ".4"}, {"", ""}, {"--1", "-1"},
        {"1\b2", "12"},
    };
    for (const auto& [text, kept] : texts) EXPECT_EQ(FilterNumericText(text, FilterExportNumberKey), kept) << text;
    // The export fields take '.' whatever the locale.
    EXPECT_EQ(FilterExportNumberKey("15", ','), '.');
    EXPECT_EQ(FilterExportNumberKey("1.5", ','), '\0');
    EXPECT_EQ(FilterExportNumberKey("1", 'x'), '\0');
}

// The values the command line gives for the water level and the depth offset: read as numbers,
// a decimal comma taken as the point, never filtered character by character ("1e3" is not "13").
TEST(ExportOptions, NumberFieldTextOfAGivenValue) {
    struct Case {
        const char* given;
        const char* expected; // nullptr: refused
    } cases[] = {
        {"99,5", "99.5"}, {" 128.25 ", "128.25"}, {"-3", "-3"}, {"", ""}, {"1e3", "1e3"},
        {"12x", nullptr}, {"1,2,3", nullptr}, {"1.5,2", nullptr}, {"--1", nullptr}, {"abc", nullptr},
    };
    for (const auto& c : cases) {
        const auto text = NumberFieldText(c.given);
        if (c.expected) {
            ASSERT_TRUE(text) << c.given;
            EXPECT_EQ(*text, c.expected) << c.given;
        } else {
            EXPECT_FALSE(text) << c.given;
        }
    }
}

TEST(ExportOptions, KindTexts) {
    EXPECT_STREQ(ExportKindInfo(ExportKind::Xml).captionKey, "ExportToXML");
    EXPECT_STREQ(ExportKindInfo(ExportKind::Jau).captionDefault, "Export to .JAU Format");
    EXPECT_STREQ(ExportKindInfo(ExportKind::Bareme).messageDefault, "Creating BAREME file:");
    EXPECT_STREQ(ExportKindInfo(ExportKind::Depth).messageKey, "CreatingDepthFile");
    EXPECT_STREQ(ExportKindInfo(ExportKind::None).captionKey, "");
    auto t = ExportDialogTextsFor(ExportKind::Xml);
    EXPECT_EQ(t.caption, "Export to XML");
    EXPECT_EQ(t.message, "Creating XML file:");
    t = ExportDialogTextsFor(ExportKind::Bareme, [](const std::string& key, const std::string&) { return key; });
    EXPECT_EQ(t.caption, "ExportToBareme");
    EXPECT_EQ(t.message, "CreatingBaremeFile");
}
