/*
 * Tests for LoadZox, which opens a ZOX or QQC file, decodes it and fills a CDischarge, the
 * PointMeasurement, the unit scheme, ZoxLoadData and the PointLists shown to the user. Errors are
 * reported through options.ui, and side files go to options.sideFolder. Each test gets its own
 * temp folder and a RecordingUserInterface that records every message and title. The fixture's
 * output objects are reused across loads within a test, so later loads must overwrite earlier
 * state (quickQualityCheck, titles, warnings). Further tests cover the verticals table, warnings
 * at their limits, notes, issues, ice columns, surface velocities, unit conversion and the
 * BuildZoxDataText/SaveZoxDataText listing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "ZoxTestFile.h"
#include "core/export/ZoxDataText.h"
#include "core/present/PointLists.h"
#include "support/AtomicFile.h"
#include "support/Format.h"
#include "support/UserInterface.h"

using namespace fm;
using fm::test::TestPoint;
using fm::test::ZoxTestFile;

namespace {

// Holds one load's inputs and outputs for the whole test; the same objects are passed to every
// load call.
class ZoxLoaderTest : public ::testing::Test {
protected:
    // The folder name joins the process id and the test name, so concurrent runs and tests never
    // share files.
    void SetUp() override {
        dir = ::testing::TempDir() + "zox_loader_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir);
        options.ui = &ui;
        options.sideFolder = dir + "/cache";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes through writeFileAtomic and fails the test, without aborting it, if the write is not
    // ok; it returns the full path for load.
    std::string put(const std::string& name, const std::string& bytes) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(writeFileAtomic(path, bytes).ok);
        return path;
    }
    // On success this returns the number of loaded verticals (19, 20, 3 in the tests) or 0 for a
    // quick quality check; otherwise it returns one of the ZoxLoad error constants.
    int load(const std::string& path) { return LoadZox(path, d, m, units, loaded, data, options); }

    std::string dir;
    RecordingUserInterface ui;
    ZoxLoadOptions options;
    CDischarge d;
    PointMeasurement m;
    UnitScheme units;
    ZoxLoadData loaded;
    PointLists data; // the lists built from the records
};

// Builds an evenly spaced channel of n verticals through the shared helper, using measuring method
// 2 unless another is given.
ZoxTestFile channel(int n, int method = 2) { return fm::test::EvenChannel(n, method); }

// Table rows of verticals with warnings carry a '*' mark.
bool hasStar(const std::string& line) { return line.find('*') != std::string::npos; }

} // namespace

TEST_F(ZoxLoaderTest, ErrorReturnsAndMessages) {
    EXPECT_EQ(load(dir + "/missing.ZOX"), ZoxLoadCannotOpen);
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].title, "Error");
    EXPECT_EQ(ui.calls[0].text, "File not found:\r\n" + dir + "/missing.ZOX");

    const std::string noPoints = put("E.ZOX", ZoxTestFile().bytes());
    EXPECT_EQ(load(noPoints), ZoxLoadNoVerticals);
    EXPECT_EQ(ui.calls.back().text, "Error while reading verticals data in:\r\n" + noPoints);

    const std::string headerless = put("H.QQC", ZoxTestFile().vertical(1, 2, 1, 0, {{0.6, 0.4}}).bytes(false));
    EXPECT_EQ(load(headerless), ZoxLoadNoHeader);
    EXPECT_EQ(ui.calls.back().text, "No Configuration data found in:\r\n" + headerless);

    EXPECT_EQ(load(put("R.ZOX", std::string(5000, '\xA6'))), ZoxLoadNoVerticals);
    EXPECT_EQ(load(put("Z.zox", "")), ZoxLoadNoVerticals);
}

// The header-only bytes that fail as E.ZOX above load here with result 0 and no message, because
// of the .qqc name. The later load of a normal file must clear the flag and switch the page title.
TEST_F(ZoxLoaderTest, QuickQualityCheckWithoutPointsLoads) {
    const std::string path = put("check.qqc", ZoxTestFile().bytes());
    EXPECT_EQ(load(path), 0);
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_TRUE(loaded.quickQualityCheck);
    EXPECT_EQ(data.qualityPageTitle, "Quick Quality Check");
    EXPECT_EQ(d.VerticalCount(), 0);
    load(put("M.ZOX", channel(3).bytes()));
    EXPECT_FALSE(loaded.quickQualityCheck);
    EXPECT_EQ(data.qualityPageTitle, "Field Quality Check");
}

// The warning appears from 19 stations down; exactly 20 gives none.
TEST_F(ZoxLoaderTest, LessThanTwentyStations) {
    const std::string warning = "Measurement contains less than 20 stations.";
    ASSERT_EQ(load(put("A.ZOX", channel(19).bytes())), 19);
    EXPECT_EQ(data.warnings.at(0), warning);
    ASSERT_EQ(load(put("B.ZOX", channel(20).bytes())), 20);
    EXPECT_TRUE(data.warnings.empty() || data.warnings[0] != warning);
}

// The header fields are set so that each conversion can be checked, e.g. depth calibration 10125 →
// 1012.5, spacing 1000 mm → 1.0 m and setting 7 → 7.0.
TEST_F(ZoxLoaderTest, HeaderMappingIntoCDischarge) {
    auto f = channel(3);
    f.header().setText(PointHeader::OffNotes, PointHeader::NotesLength, std::string(50, 'n'));
    f.header().set<int32_t>(PointHeader::OffSpacing, 1000);
    f.header().set<int32_t>(PointHeader::OffDepthCalibration, 10125);
    f.header().set<uint16_t>(PointHeader::OffCarriedSetting234, 7);
    f.header().set<int16_t>(PointHeader::OffMeasuringTime, 40);
    ASSERT_EQ(load(put("M.ZOX", f.bytes())), 3);
    EXPECT_EQ(d.serialNumber, "001234");
    EXPECT_FLOAT_EQ(d.measurement.firmwareVersion, 1.234f);
    EXPECT_EQ(d.config.softwareVersion, 1234);
    EXPECT_FLOAT_EQ(d.measurement.iceCoefficient, 0.89f);
    EXPECT_FLOAT_EQ(d.measurement.surfaceCoefficient, 0.87f);
    EXPECT_FLOAT_EQ(d.measurement.depthCalibrationValue, 1012.5f);
    EXPECT_FLOAT_EQ(d.config.edge2Position, 4.0f);
    EXPECT_FLOAT_EQ(d.config.spacing, 1.0f);
    EXPECT_FLOAT_EQ(d.config.setting76, 7.0f);
    EXPECT_EQ(d.config.measuringTime, 40);
    EXPECT_EQ(TarvoConfiguration::text(d.config.notes), std::u16string(50, u'n'));
    // The quality is the header's code; its label is made when shown, the configuration keeps no text.
    EXPECT_TRUE(TarvoConfiguration::text(d.config.controlText).empty());
    EXPECT_EQ(QualityText(d.config, &m.header, Translator{}), "Good");
    EXPECT_EQ(TarvoConfiguration::text(d.config.operatorName), u"J. Tester");
    EXPECT_EQ(d.VerticalCount(), 3);
    EXPECT_GT(d.measurement.endTime, d.measurement.startTime);
    // The text output name is the input's folder and base name with a .TXT extension.
    EXPECT_EQ(loaded.textOutputName, dir + "/M.TXT");
    // A serial number that is not a number above 0.
    f.header().setText(PointHeader::OffInstrumentId, PointHeader::InstrumentIdLength, "ZOX-V2  ABCDEF");
    load(put("N.ZOX", f.bytes()));
    // An instrument id without a usable positive number falls back to the serial "0001".
    EXPECT_EQ(d.serialNumber, "0001");
}

// There are 29 verticals, each 1 m apart and 1 m deep, with points at 0.5 m/s. The lateral
// component 0.5·tan(10°) gives a 10° flow angle. Vertical 7 gets low SNR and correlation, and
// vertical 9 becomes a single point 1.0 m deep.
TEST_F(ZoxLoaderTest, VerticalsTableAndWarnings) {
    ZoxTestFile f;
    f.edges(0, 0.3, 0.7, 30, 0.3, 0.7).method(2);
    // 57.29577951 is degrees per radian, so this is tan(10°).
    const double angle10 = std::tan(10.0 / 57.29577951);
    for (int i = 1; i <= 29; ++i) {
        std::vector<TestPoint> pts = {{0.2, 0.5, 0.02, 1, 0.5 * angle10}, {0.6, 0.5, 0.02, 1, 0.5 * angle10},
                                      {0.8, 0.5, 0.02, 1, 0.5 * angle10}};
        if (i == 7)
            for (auto& p : pts) p.snr = 80, p.correlation = 30; // two warnings
        if (i == 9) pts = {{0.6, 0.5, 0.02, 1, 0.5 * angle10}}; // single point, 1.0 m deep
        f.vertical(i, i, 1.0, i == 9 ? 0 : 2, pts);
    }
    ASSERT_EQ(load(put("T.ZOX", f.bytes())), 29);
    // The table has two heading rows followed by one row per vertical, so vertical k sits at index
    // k + 1.
    ASSERT_EQ(data.verticalsTable.size(), 2u + 29u);
    EXPECT_EQ(data.verticalsTable[0],
              "Time    \tNr \tPnts\tPos. \tDepth \tMeanV \tArea  \tQ     \t%Q    \tAngle\tStD of\tSNR \tCorr.\tTempe");
    EXPECT_EQ(data.verticalsTable[1].substr(0, 20), "        \t  \t    \t(m)");
    // 10 degrees, SNR 25, correlation 80, about 3.4 % of Q, three points: no mark.
    const std::string& clean = data.verticalsTable[2];
    EXPECT_FALSE(hasStar(clean)) << clean;
    EXPECT_EQ(clean.substr(8), "\t1\t3\t1.00\t1.000\t0.500\t1.000\t0.500\t3.4\t10.0\t0.01\t25.0\t80.0\t12.5");
    // Index 2 + 6 is vertical 7's row.
    EXPECT_TRUE(hasStar(data.verticalsTable[2 + 6]));
    // There is one marker per vertical with warnings. Its label is the vertical number followed by
    // the tab-joined warning texts.
    ASSERT_EQ(data.markers.size(), 2u);
    EXPECT_EQ(data.markers[0].warnings, 2);
    EXPECT_EQ(data.markers[0].label, "7\tSNR is < 10 dB.\tCorrelation is < 40.");
    EXPECT_FLOAT_EQ(data.markers[0].depth, -1.0f);
    EXPECT_EQ(data.markers[1].warnings, 1);
    EXPECT_EQ(data.markers[1].label, "9\tToo deep for a single point measurement.");
    // Each warning is its own line: two for vertical 7 (SNR and correlation) and one for vertical
    // 9.
    ASSERT_EQ(data.warnings.size(), 3u);
    EXPECT_EQ(data.warnings[0], "Vertical 7 at 7.00 :SNR is < 10 dB.");
    EXPECT_EQ(data.warnings[2], "Vertical 9 at 9.00 :Too deep for a single point measurement.");
    // Time-series line of the first point.
    EXPECT_EQ(data.timeSeries.at(0).substr(14), "         1       1.00     -0.200      0.500       0.02    120    118     80     80");
}

// Share case: with 20 equal verticals each holds exactly 1/20 = 5 %, which gives no warning.
// Raising the first to 0.52 gives 0.52 / (19·0.5 + 0.52) ≈ 5.19 %, which warns.
TEST_F(ZoxLoaderTest, WarningsAtTheirLimits) {
    // A value exactly on a limit is not beyond it: a share of exactly 5 % of Q (20 equal verticals
    // between edges of depth 0), a single-point vertical exactly 0.4572 m or 1.5 ft deep.
    const std::string shareWarning = "Discharge is > 5% of total.";
    const std::string depthWarning = "Too deep for a single point measurement.";
    auto warned = [&](const std::string& text) {
        for (const auto& w : data.warnings)
            if (w.find(text) != std::string::npos) return true;
        return false;
    };
    struct ShareCase {
        double firstVelocity;
        bool warning;
    } shares[] = {{0.5, false}, {0.52, true}};
    for (const auto& c : shares) {
        ZoxTestFile f;
        f.edges(0, 0, 0.7, 21, 0, 0.7).method(1);
        for (int i = 1; i <= 20; ++i) {
            const double v = i == 1 ? c.firstVelocity : 0.5;
            f.vertical(i, i, 1.0, 1, {{0.2, v}, {0.8, v}});
        }
        ASSERT_EQ(load(put("S.ZOX", f.bytes())), 20);
        EXPECT_EQ(warned(shareWarning), c.warning) << c.firstVelocity;
    }
    // units 1 is metric with a 0.4572 m limit, and units 2 uses the 1.5 ft limit directly. Each
    // limit is tested one step below and one step above.
    struct DepthCase {
        int units;
        double depth;
        bool warning;
    } depths[] = {{1, 0.457, false}, {1, 0.458, true}, {2, 1.5, false}, {2, 1.501, true}};
    for (const auto& c : depths) {
        ZoxTestFile f;
        f.units(c.units).edges(0, 0, 0.7, 4, 0, 0.7).method(0);
        f.vertical(1, 2.0, c.depth, 0, {{0.6 * c.depth, 0.5}});
        ASSERT_EQ(load(put("D.ZOX", f.bytes())), 1);
        EXPECT_EQ(warned(depthWarning), c.warning) << c.units << " " << c.depth;
    }
}

// Method 8 adds the three ice columns. Values in mm print in metres (200 → 0.20, 250 → 0.25, 300 →
// 0.30) on vertical 2's row, index 3.
TEST_F(ZoxLoaderTest, IceColumnsAndIssues) {
    zox::VerticalInfoFields info;
    info.vertical = 2;
    info.note = "stone";
    info.iceThickness = 200;
    info.iceBottom = 250;
    info.slushBottom = 300;
    info.minSnr = 12;
    info.minCorrelation = 60;
    info.issues = {{1, 1}};
    auto f = channel(3, 8);
    f.method(8).raw(zox::EncodeVerticalInfo(info));
    ASSERT_EQ(load(put("I.ZOX", f.bytes())), 3);
    EXPECT_NE(data.verticalsTable[0].find("\t   IceTh.\t   Bt.Ice\t Bt.Slush"), std::string::npos);
    EXPECT_NE(data.verticalsTable[3].find("\t0.20\t0.25\t0.30"), std::string::npos);
    // The issue list starts with a blank entry, then the vertical's heading, then the issue text
    // with its user action on a CRLF-joined second line.
    EXPECT_EQ(data.issues, (std::vector<std::string>{" ", "Vertical 2 at 2.00 :",
                                                      "  Correlation too low\r\n  User Action : Repeat measurement"}));
    EXPECT_EQ(data.notes, std::vector<std::string>{"Vertical 2 : stone"});
    // The minimum SNR and correlation in the information record are copied into the measurement.
    EXPECT_FLOAT_EQ(d.measurement.minSnr, 12.0f);
    EXPECT_EQ(d.measurement.minCorrelation, 60);
}

TEST_F(ZoxLoaderTest, NoteIsOneTextWhateverItHolds) {
    // A note with a comma and a line break followed by what looks like a point line: the whole
    // note, and no grid row made of it.
    zox::VerticalInfoFields info;
    info.vertical = 1;
    info.note = "rock,\r\n16,T 1,1,1";
    auto f = channel(3, 8);
    f.method(8).raw(zox::EncodeVerticalInfo(info));
    ASSERT_EQ(load(put("N.ZOX", f.bytes())), 3);
    EXPECT_EQ(data.notes, std::vector<std::string>{"Vertical 1 : rock,\r\n16,T 1,1,1"});
    // One point row per decoded point shows that the note's text produced no extra row.
    EXPECT_EQ(data.pointRows.size(), static_cast<size_t>(m.result.points));
}

// Method-2 verticals give no surface velocity, so both results keep the -9999 placeholder.
TEST_F(ZoxLoaderTest, SurfaceVelocities) {
    ASSERT_EQ(load(put("A.ZOX", channel(4).bytes())), 4);
    EXPECT_EQ(m.result.maxSurfaceVelocity, -9999.0f);
    EXPECT_EQ(m.result.meanSurfaceVelocity, -9999.0f);
    // Two Kreps verticals among ten: the mean divides by the two found.
    ZoxTestFile f;
    f.edges(0, 0.2, 0.7, 11, 0.2, 0.7).method(2);
    for (int i = 1; i <= 10; ++i) {
        // Method-6 verticals take the surface velocity from their point at depth 0.0. The maximum
        // is the value of largest magnitude with its sign kept (-1.1), and the mean divides by the
        // two found, not by ten: (0.9 - 1.1) / 2 = -0.1.
        if (i == 3) f.vertical(i, i, 1.0, 6, {{0.0, 0.9}, {0.6, 0.5}});
        else if (i == 8) f.vertical(i, i, 1.0, 6, {{0.0, -1.1}, {0.6, 0.5}});
        else f.vertical(i, i, 1.0, 2, {{0.2, 0.5}, {0.6, 0.45}, {0.8, 0.35}});
    }
    ASSERT_EQ(load(put("K.ZOX", f.bytes())), 10);
    EXPECT_FLOAT_EQ(m.result.maxSurfaceVelocity, -1.1f);
    EXPECT_NEAR(m.result.meanSurfaceVelocity, (0.9 - 1.1) / 2, 1e-6);
}

TEST_F(ZoxLoaderTest, PointViewsWithDisplayUnits) {
    PointReading sample;
    sample.pointNumber = 1;
    sample.pointDepth = 600;
    sample.vx = 500;
    // 3600·25 + 61 = 90061 s, which is one day plus 01:01:01. The time field and the date below
    // show that split.
    sample.endTime = 3600 * 25 + 61;
    std::vector<uint8_t> qc(82);
    // Byte 36 of the quality-check record comes back as qaFields[11].
    qc[36] = 77;
    auto f = channel(2);
    f.raw(zox::EncodePointRecord(sample, 1, 2, zox::KindSample)).raw(zox::EncodeQualityCheck(qc));
    options.displayUnits = 2; // metric data shown in feet
    ASSERT_EQ(load(put("P.ZOX", f.bytes())), 2);
    EXPECT_TRUE(data.rawSamplesFound);
    EXPECT_TRUE(data.qualityCheckFound);
    // Two verticals of three points each give six rows.
    ASSERT_EQ(data.pointRows.size(), 6u);
    ASSERT_EQ(data.pointTitles.size(), data.pointRows[0].fields.size());
    // Only the display converts: 0.2 m × 3.2808399 = 0.656 ft, while the data factor stays 1.
    EXPECT_EQ(data.pointRows[0].fields[4], " 0.656"); // 0.2 m in feet
    ASSERT_EQ(data.sampleRows.size(), 1u);
    EXPECT_EQ(data.sampleRows[0].fields[0], "01:01:01");
    EXPECT_EQ(data.sampleRows[0].date, "01/02/2000");
    EXPECT_EQ(data.sampleTitles.size(), data.sampleRows[0].fields.size());
    EXPECT_EQ(data.qaFields.at(0), " 3");
    EXPECT_EQ(data.qaFields.at(11), " 77");
    EXPECT_EQ(data.averageSnr, "25.00");
    EXPECT_EQ(data.averageCorrelation, "80.0");
    EXPECT_EQ(data.averageTemperature, "12.5");
    EXPECT_FLOAT_EQ(d.settings.lengthFactor, 3.2808399f);
    EXPECT_FLOAT_EQ(units.MetreToDataFactor, 1.0f);
}

// With no side folder nothing is written, neither in the test folder nor in the working directory.
// Setting the side and debug folders makes the load write all three files.
TEST_F(ZoxLoaderTest, SideFilesOnlyWhereAsked) {
    options.sideFolder.clear();
    ASSERT_EQ(load(put("A.ZOX", channel(2).bytes())), 2);
    EXPECT_FALSE(std::filesystem::exists(dir + "/cache"));
    EXPECT_FALSE(std::filesystem::exists("rawpointdata.tmp"));
    EXPECT_FALSE(std::filesystem::exists("DEBUG.TXT"));
    options.sideFolder = dir + "/cache";
    options.debugFolder = dir + "/cache";
    load(put("A.ZOX", channel(2).bytes()));
    EXPECT_TRUE(std::filesystem::exists(dir + "/cache/rawpointdata.tmp"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/cache/rawpointdata.bin"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/cache/DEBUG.TXT"));
}

TEST_F(ZoxLoaderTest, DataListing) {
    auto f = channel(2);
    const std::string path = put("123.ZOX", f.bytes());
    ASSERT_EQ(load(path), 2);
    // The site name and the discharges are changed after loading, so the listing must read them
    // from d at build time.
    d.siteName = "123";
    d.Vertical(0).q = 0.0004f;
    d.Vertical(1).q = -0.25f;
    // An edge discharge of -999 prints as blanks in the Edge Q line checked below.
    d.Vertical(1).edgeDischarge = -999;
    ZoxDataTextOptions o;
    o.summary = false;
    const std::string noSummary = BuildZoxDataText(d, m.result, data.timeSeries, o, {}, 1);
    EXPECT_EQ(noSummary.find("SUMMARY"), std::string::npos);
    EXPECT_EQ(noSummary.rfind("File:                    123\r\n", 0), 0u);
    // Every block on lines of its own: the details heading follows END_NOTES on the next line.
    std::vector<std::string> lines;
    // Splits on CRLF and keeps only complete lines, so any text after the last CRLF is not
    // compared.
    for (size_t at = 0, end; (end = noSummary.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(noSummary.substr(at, end - at));
    const std::vector<std::string> expected = {
        "File:                    123",
        "Made_by:                 J. Tester",
        "SensorID:                001234",
        "Units:                   Metric",
        "Measure_time:            0",
        "Spacing:                 0.00",
        "Upstream_water_level:    1.00",
        "Downstream_water_level:  1.00",
        "Section_method:          MID",
        "Measure_method:          3 Points",
        "NOTES",
        "",
        "END_NOTES",
        "  Date   Time   Vertical   Position      Depth   Velocity     StdDev   Amp1   Amp2  Corr1  Corr2",
        "250805 062320          1       1.00     -0.200      0.500       0.02    120    118     80     80",
        "250805 062420          1       1.00     -0.600      0.450       0.02    120    118     80     80",
        "250805 062520          1       1.00     -0.800      0.350       0.02    120    118     80     80",
        "250805 063320          2       2.00     -0.200      0.500       0.02    120    118     80     80",
        "250805 063420          2       2.00     -0.600      0.450       0.02    120    118     80     80",
        "250805 063520          2       2.00     -0.800      0.350       0.02    120    118     80     80",
    };
    EXPECT_EQ(lines, expected);
    const std::string text = BuildZoxDataText(d, m.result, data.timeSeries, {}, {}, 1);
    EXPECT_NE(text.find("Section_method:          MID\r\n"), std::string::npos);
    EXPECT_NE(text.find("Measure_method:          3 Points\r\n"), std::string::npos);
    EXPECT_NE(text.find("Edge_2                   3.00\r\n"), std::string::npos);
    EXPECT_NE(text.find("Position      1.00    2.00\r\n"), std::string::npos);
    // The two Q values are printed with no separator, so the minus sign of -0.25000 runs into
    // 0.00040.
    EXPECT_NE(text.find("Q          0.00040-0.25000\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nEdge Q       0.031        \r\n"), std::string::npos) << text;
    // The expected total line is built with the same format as the listing, so it matches the
    // values exactly.
    EXPECT_NE(text.find(strf("Total Q : %.3f +/- % .2f\r\n", m.result.discharge, m.result.dischargeStd)), std::string::npos);
    ASSERT_TRUE(SaveZoxDataText(loaded.textOutputName, text));
    EXPECT_EQ(readFile(dir + "/123.TXT"), text);
    // Saving also writes a copy with .RTF appended, set in Courier New.
    const auto rtf = readFile(dir + "/123.TXT.RTF");
    ASSERT_TRUE(rtf.has_value());
    EXPECT_EQ(rtf->rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf->find("Courier New"), std::string::npos);
}
