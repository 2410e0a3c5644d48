// A Torvel file taken the whole way of the opening flow: read, written as a ZOX file, loaded and
// computed like any ZOX file, and written back as a Torvel file.
#include "TorvelTestSupport.h"

#include "core/torvel/TorvelImport.h"
#include "core/present/PointLists.h"
#include "support/DateTime.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace fm;
using fm::test::TorvelFixture;

namespace {

// Three verticals of a 6 m section, short layout without times, numbers chosen to be computed by
// hand: mid-section widths 1.5 m each; velocities 0.5 (1 point), (0.8 + 0.6) / 2 = 0.7 (2 points),
// 0.25 * 0.6 + 0.5 * 0.5 + 0.25 * 0.4 = 0.5 (3 points); a 0.4 m wall at the end edge, factor 0.8.
const char* const kHandFixture =
    "Site name: Hand Creek\r\n"
    "Operator: T. Test\r\n"
    "09:30:00  12.05.2022\r\n"
    "\r\n"
    "Stage: 0.850 m\r\n"
    "\r\n"
    "Instrument: Torvel FM2\r\n"
    "Sensor type: EM\r\n"
    "Probe cable: 5 m\r\n"
    "Software version: 2.31\r\n"
    "\r\n"
    "Calibration: Factory\r\n"
    "Serial number: 1234567\r\n"
    "Firmware version: 3.05\r\n"
    "Filter: FPA\r\n"
    "\r\n"
    "Averaging mode: Fixed  Measuring time: 30 s\r\n"
    "Profile: Moving  Pause: 5 s\r\n"
    "Quality: Good\r\n"
    "\r\n"
    "Discharge method: Velocity-area\r\n"
    "Section method: MID\r\n"
    "Start edge: LEFT\r\n"
    "Number of stations: 5\r\n"
    "Width: 6.000 m\r\n"
    "Discharge: 3.720 m^3/s\r\n"
    "Area: 6.300 m^2\r\n"
    "Mean depth: 1.050 m\r\n"
    "\r\n"
    "Station\tDistance\tMethod\tDepth\tEdge factor\tVs\tV0.2\tV0.4/Gauge\tV0.6\tV0.8\tVb\tMean V\tArea\tQ\r\n"
    "\tm\t\tm\t\tm/s\tm/s\tm/s\tm/s\tm/s\tm/s\tm/s\tm^2\tm^3/s\r\n"
    "1\t0.000\t0\t0.000\t0.70\t-\t-\t0.850\t-\t-\t-\t-\t-\t-\r\n"
    "2\t1.500\t1\t1.000\t-\t-\t-\t-\t0.500\t-\t-\t0.500\t1.500\t0.7500\r\n"
    "3\t3.000\t2\t2.000\t-\t-\t0.800\t-\t-\t0.600\t-\t0.700\t3.000\t2.1000\r\n"
    "4\t4.500\t3\t1.000\t-\t-\t0.600\t-\t0.500\t0.400\t-\t0.500\t1.500\t0.7500\r\n"
    "5\t6.000\t0\t0.400\t0.80\t-\t-\t0.851\t-\t-\t-\t-\t-\t-\r\n";

// Collects what LoadZox produces. A negative rc is treated as a failed load by the tests.
struct Loaded {
    UnitScheme units;
    ZoxLoadData loaded;
    PointLists data;
    int rc = 0;
};

// Loads into the fixture's own cd and pm, so the reader, which holds pointers to them, writes back
// the recomputed values. Messages go to the fixture's recording interface.
Loaded LoadConverted(TorvelFixture& f, const std::string& zoxPath) {
    Loaded l;
    ZoxLoadOptions o;
    o.torvelOrigin = true;
    o.ui = &f.ui;
    l.rc = LoadZox(zoxPath, f.cd, f.pm, l.units, l.loaded, l.data, o);
    return l;
}

} // namespace

TEST(TorvelZoxPath, ImportedMeasurementComputesAsByHand) {
    TorvelFixture f;
    std::string tsv = f.write("hand.tsv", kHandFixture);
    // The import writes hand.ZOX beside the .tsv, as the next assertion checks.
    ASSERT_TRUE(ImportTorvel(f.reader, tsv));
    std::string zox = f.dir.file("hand.ZOX");
    ASSERT_TRUE(fileExists(zox));
    auto l = LoadConverted(f, zox);
    // On failure, the last message the loader showed is printed with the assertion.
    ASSERT_GE(l.rc, 0) << (f.ui.calls.empty() ? "" : f.ui.calls.back().text);

    const auto& r = f.pm.result;
    // q = 1.5 * 1.0 * 0.5 + 1.5 * 2.0 * 0.7 + 1.5 * 1.0 * 0.5 = 3.6, plus the end edge
    // (6.0 - 4.5) * 0.4 * 0.5 * 0.8 * 0.5 = 0.12.
    EXPECT_NEAR(r.discharge, 3.72, 1e-5);
    EXPECT_NEAR(r.width, 6.0, 1e-6);
    // The verticals give 1.5 * (1.0 + 2.0 + 1.0) = 6.0 m^2. The end edge adds 1.5 * 0.5 * 0.4 =
    // 0.3, for 6.3, the header's Area.
    EXPECT_NEAR(r.area, 6.0 + 1.5 * 0.5 * 0.4, 1e-5);
    // Mean depth is area over width: 6.3 / 6.0 = 1.05, the header's Mean depth.
    EXPECT_NEAR(r.meanDepth, 6.3 / 6.0, 1e-5);
    // Mean velocity is discharge over area: 3.72 / 6.3, about 0.590.
    EXPECT_NEAR(r.meanVelocity, 3.72 / 6.3, 1e-5);
    // Five stations minus the two edge rows leave three verticals.
    ASSERT_EQ(f.cd.VerticalCount(), 3);
    const float velocities[] = {0.5f, 0.7f, 0.5f};
    const float q[] = {0.75f, 2.1f, 0.75f + 0.12f};
    for (int i = 0; i < 3; ++i) {
        const auto& v = f.cd.Vertical(i);
        EXPECT_NEAR(v.meanVelocity, velocities[i], 1e-6) << i;
        EXPECT_NEAR(v.segmentWidth, 1.5, 1e-6) << i;
        // Multiplying by the bool adds the edge discharge only to the last vertical, which borders
        // the end edge: 0.75 + 0.12 = 0.87.
        EXPECT_NEAR(v.q + v.edgeDischarge * (i == 2), q[i], 1e-5) << i;
    }
    // The measurement-level values made the trip through the ZOX header.
    EXPECT_FLOAT_EQ(f.cd.config.edge2Depth, 0.4f);
    EXPECT_FLOAT_EQ(f.cd.config.edge2Factor, 0.8f);
    EXPECT_EQ(f.cd.measurement.sectionMethod, 0);
    EXPECT_EQ(TarvoConfiguration::text(f.cd.config.operatorName), u"T. Test");
    // Rows without times: five minutes apart, the last vertical at the header's 09:30.
    EXPECT_EQ(FormatDateTime("hh:nn:ss", f.cd.measurement.startTime), "09:20:00");
    EXPECT_EQ(FormatDateTime("hh:nn:ss", f.cd.measurement.endTime), "09:30:00");
    // The current meter measures no SNR or correlation: their checks do not flag the verticals.
    for (const std::string& w : l.data.warnings) {
        EXPECT_EQ(w.find("SNR is"), std::string::npos) << w;
        EXPECT_EQ(w.find("Correlation is"), std::string::npos) << w;
    }
    for (const std::string& line : l.data.verticalsTable) EXPECT_EQ(line.find("0.0*"), std::string::npos) << line;
}

TEST(TorvelZoxPath, ConvertedFileSitsBesideWithOnlyTheLastExtensionReplaced) {
    // Only the text after the last dot of the file name is replaced, and the new extension is
    // upper case whatever the old case was. A dot in a folder name is ignored, and a name without
    // an extension gets ".ZOX" appended.
    EXPECT_EQ(TorvelZoxPath("/data/a.b.tsv"), "/data/a.b.ZOX");
    EXPECT_EQ(TorvelZoxPath("/data/M.TSV"), "/data/M.ZOX");
    EXPECT_EQ(TorvelZoxPath("/da.ta/abc"), "/da.ta/abc.ZOX");

    TorvelFixture f;
    std::string tsv = f.write("a.b.tsv", kHandFixture);
    ASSERT_TRUE(ImportTorvel(f.reader, tsv));
    EXPECT_TRUE(fileExists(f.dir.file("a.b.ZOX")));
    EXPECT_FALSE(fileExists(f.dir.file("a.ZOX")));
}

TEST(TorvelZoxPath, AFailedImportWritesNothing) {
    TorvelFixture f;
    std::string text = kHandFixture;
    // Turns the station number of the row "3 3.000 2" into 0, which the import rejects with the
    // message checked below.
    text.replace(text.find("3\t3.000\t2"), 1, "0"); // station 0
    std::string tsv = f.write("bad.tsv", text);
    EXPECT_FALSE(ImportTorvel(f.reader, tsv));
    EXPECT_FALSE(fileExists(f.dir.file("bad.ZOX")));
    EXPECT_EQ(f.ui.calls.back().text, "Not a valid discharge measurement");

    // A ZOX file that cannot be written is reported, and the old one stays.
    TorvelFixture g;
    std::string good = g.write("m.tsv", kHandFixture);
    // The third argument gives the ZOX target explicitly; its folder does not exist, so writing it
    // fails.
    EXPECT_FALSE(ImportTorvel(g.reader, good, g.dir.file("missing/folder/m.ZOX")));
    EXPECT_EQ(g.ui.calls.back().title, "Error");
    // The system's reason, not "File not found".
    EXPECT_NE(g.ui.calls.back().text.find("missing/folder/m.ZOX: No such file or directory"), std::string::npos)
        << g.ui.calls.back().text;
}

TEST(TorvelZoxPath, WriteBackAfterTheZoxLoadKeepsTheRowsAndTheKeptLines) {
    struct Case {
        const char* what;
        torvelgen::Options o;
    } cases[3];
    cases[0].what = "short";
    cases[1].what = "long, cm, lps";
    cases[1].o.longLayout = true;
    cases[1].o.lengthUnit = "cm";
    cases[1].o.dischargeUnit = "lps";
    cases[1].o.velocityUnit = "mm/s";
    cases[2].what = "long, right to left, no times";
    cases[2].o.longLayout = true;
    cases[2].o.descending = true;
    cases[2].o.withTime = false;
    cases[2].o.edgeDepth = 0.3;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TorvelFixture f;
        auto g = torvelgen::Generate(c.o);
        std::string tsv = f.write("m.tsv", g.text);
        ASSERT_TRUE(ImportTorvel(f.reader, tsv));
        auto l = LoadConverted(f, f.dir.file("m.ZOX"));
        ASSERT_GE(l.rc, 0);
        // The generator's totals are the meter's mid-section sums; the ZOX computation agrees.
        EXPECT_NEAR(f.pm.result.discharge, g.discharge, 0.01 * g.discharge);
        EXPECT_NEAR(f.pm.result.area, g.area, 0.002);

        std::string out = f.dir.file("m_recalc.tsv");
        ASSERT_TRUE(f.reader.WriteTorvelFile(out));
        auto before = fm::test::LinesOf(g.text);
        auto after = fm::test::LinesOf(readFile(out).value_or(""));
        ASSERT_EQ(after.size(), before.size());
        // Lines starting with a total's label are only checked to start with that label, because
        // their numbers are recomputed. Every other line must match the generated text exactly.
        for (size_t i = 0; i < before.size(); ++i) {
            // The totals are the recomputed ones.
            for (const char* total : {"Discharge: ", "Area: ", "Mean depth: ", "Mean velocity: "})
                if (before[i].rfind(total, 0) == 0) {
                    EXPECT_EQ(after[i].rfind(total, 0), 0u);
                    goto next;
                }
            EXPECT_EQ(after[i], before[i]);
        next:;
        }
    }
}

TEST(TorvelZoxPath, CommittedExamplesComputeToTheirHeaderTotals) {
    for (const char* file : {"brevik_short.tsv", "brevik_long.tsv"}) {
        SCOPED_TRACE(file);
        TorvelFixture f;
        // The committed example is read from the source tree but written into the temporary
        // folder, so the import writes its ZOX file there.
        std::string source = std::string(FLOWMERE_SOURCE_DIR) + "/examples/torvel/" + file;
        auto text = readFile(source);
        ASSERT_TRUE(text.has_value());
        std::string tsv = f.write(file, *text);
        ASSERT_TRUE(ImportTorvel(f.reader, tsv));
        // Read right after the import, before LoadConverted replaces pm.result, so it holds the
        // total the import left; the ZOX computation must come within 1 percent of it.
        const float headerQ = f.pm.result.discharge;
        EXPECT_GT(headerQ, 0.5f);
        auto l = LoadConverted(f, TorvelZoxPath(tsv));
        ASSERT_GE(l.rc, 0);
        EXPECT_NEAR(f.pm.result.discharge, headerQ, 0.01 * headerQ);
        // The reader's rows are the verticals plus the two edge rows.
        EXPECT_EQ(f.cd.VerticalCount() + 2, static_cast<int>(f.reader.Rows().size()));
    }
}
