// Writing a loaded Torvel measurement back in its own layout.
#include "TorvelTestSupport.h"

#include "support/DateTime.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace fm;
using fm::test::TorvelFixture;

namespace {

std::string ReadText(const std::string& path) { return readFile(path).value_or("<unreadable>"); }

size_t FirstRowLine(const std::vector<std::string>& lines) {
    for (size_t i = 24; i < lines.size(); ++i)
        if (lines[i].empty()) return i + 3;
    return lines.size();
}

} // namespace

// Each case generates a file, loads it, writes it back to a second path and expects the same lines
// with no message to the user.
TEST(TorvelWriteBack, LoadAndWriteReproducesTheFile) {
    struct Case {
        const char* what;
        torvelgen::Options o;
    } cases[5];
    // An empty Options gives the generator's defaults: short layout, with times.
    cases[0] = {"short, times", {}};
    cases[1].what = "short, no times, mm";
    cases[1].o.withTime = false;
    cases[1].o.lengthUnit = "mm";
    cases[2].what = "long, cm, lps, cm/s";
    cases[2].o.longLayout = true;
    cases[2].o.lengthUnit = "cm";
    cases[2].o.dischargeUnit = "lps";
    cases[2].o.velocityUnit = "cm/s";
    cases[3].what = "long, right to left, mean section, month first";
    cases[3].o.longLayout = true;
    cases[3].o.descending = true;
    cases[3].o.rightStartEdge = true;
    cases[3].o.meanSection = true;
    cases[3].o.monthFirst = true;
    cases[4].what = "short, 40 verticals, wall edges, mm/s";
    cases[4].o.verticals = 40;
    cases[4].o.edgeDepth = 0.35;
    cases[4].o.seed = 7;
    for (auto& c : cases) {
        TorvelFixture f;
        auto g = torvelgen::Generate(c.o);
        ASSERT_TRUE(f.load(g)) << c.what;
        std::string out = f.dir.file("back.tsv");
        ASSERT_TRUE(f.reader.WriteTorvelFile(out)) << c.what;
        // Lines are compared rather than raw text, so a final CRLF present in one text and absent
        // in the other does not fail the case.
        EXPECT_EQ(fm::test::LinesOf(ReadText(out)), fm::test::LinesOf(g.text)) << c.what;
        // Both the load and the write must succeed without reporting anything.
        EXPECT_TRUE(f.ui.calls.empty()) << c.what;
    }
}

TEST(TorvelWriteBack, ReplacedColumnsComeFromTheSlotsOfTheirStations) {
    TorvelFixture f;
    torvelgen::Options o;
    o.verticals = 8;
    auto g = torvelgen::Generate(o);
    ASSERT_TRUE(f.load(g));
    // An edit moved station 5 (slot 4) and changed its depth; loading the converted file sorted the
    // slots by position, so slot indexes no longer follow the stations.
    f.pm.verticals[4].position = 6.25f;
    f.pm.verticals[4].depth = 0.8125f;
    // After the swaps, station 5 sits in slot 7 and slots 2 and 3 are exchanged. The written rows
    // must still match their stations, so the writer cannot pair slots with rows by index.
    std::swap(f.pm.verticals[4], f.pm.verticals[7]);
    std::swap(f.pm.verticals[2], f.pm.verticals[3]);
    f.cd.config.edge1Depth = 0.05f;
    f.cd.config.edge2Factor = 0.9f;
    std::string out = f.dir.file("back.tsv");
    ASSERT_TRUE(f.reader.WriteTorvelFile(out));

    auto before = fm::test::LinesOf(g.text);
    auto after = fm::test::LinesOf(ReadText(out));
    ASSERT_EQ(after.size(), before.size());
    size_t first = FirstRowLine(before);
    for (size_t i = first; i < before.size(); ++i) {
        auto b = fm::test::Cells(before[i]);
        auto a = fm::test::Cells(after[i]);
        // Cell indexes count the leading time cell of the default layout: 2 is the distance and 4
        // the depth, written with three decimals, so 0.8125 appears as "0.812".
        if (i == first + 4) { // station 5
            b[2] = "6.250";
            b[4] = "0.812";
        } else if (i == first) {
            // The start edge's depth goes into the depth cell of the first row, and the end edge's
            // factor into cell 5 of the last row, with two decimals.
            b[4] = "0.050";
        } else if (i + 1 == before.size()) {
            b[5] = "0.90";
        }
        EXPECT_EQ(a, b) << before[i];
    }
}

TEST(TorvelWriteBack, EdgePositionsReturnToTheirRowsAfterTheConvertedFileSwappedThem) {
    TorvelFixture f;
    torvelgen::Options o;
    o.descending = true;
    auto g = torvelgen::Generate(o);
    ASSERT_TRUE(f.load(g));
    // Loading the converted file puts the smaller edge position first (positions only).
    std::swap(f.cd.config.edge1Position, f.cd.config.edge2Position);
    std::string out = f.dir.file("back.tsv");
    ASSERT_TRUE(f.reader.WriteTorvelFile(out));
    EXPECT_EQ(fm::test::LinesOf(ReadText(out)), fm::test::LinesOf(g.text));
}

TEST(TorvelWriteBack, RowsWithAndWithoutATimeColumnInOneFile) {
    TorvelFixture f;
    auto lines = fm::test::LinesOf(torvelgen::Generate({}).text);
    size_t first = FirstRowLine(lines);
    // Erasing the first cell drops the time of these two rows and shifts their remaining cells one
    // place to the left.
    for (size_t i : {first + 2, first + 5}) { // two verticals lost their time cell
        auto cells = fm::test::Cells(lines[i]);
        cells.erase(cells.begin());
        lines[i] = fm::test::JoinCells(cells);
    }
    std::string text = fm::test::JoinLines(lines);
    ASSERT_TRUE(f.loadText(text));
    // A vertical whose row has no time is expected to take the header's date and time, converted
    // to instrument seconds, as its first time.
    EXPECT_EQ(f.pm.verticals[2].firstTime, DateTimeToInstrumentSeconds(f.reader.HeaderDateTime()));
    std::string out = f.dir.file("back.tsv");
    ASSERT_TRUE(f.reader.WriteTorvelFile(out));
    // The rows without a time cell are written back without one.
    EXPECT_EQ(fm::test::LinesOf(ReadText(out)), lines);
}

TEST(TorvelWriteBack, TextsMarksAndComputedTotals) {
    TorvelFixture f;
    torvelgen::Options o;
    o.longLayout = true;
    o.velocityUnit = "cm/s";
    // The literal is split because "d" is a hex digit and would otherwise be absorbed into the
    // \xE5 escape.
    o.site = "R\xE5" "dalen"; // Windows-1252 file
    auto g = torvelgen::Generate(o);
    // The three prefix bytes must come back at the start of the written file, ahead of the first
    // line.
    ASSERT_TRUE(f.loadText("\xEF\xBB\xBF" + g.text));
    // A recalculation changed the totals; they are written in the file's units.
    f.pm.result.discharge = 2.5f;
    f.pm.result.area = 5.0f;
    f.pm.result.meanVelocity = 0.5f;
    f.pm.result.meanDepth = 0.4166f;
    f.cd.siteName = "\xD8stby";
    std::string out = f.dir.file("back.tsv");
    ASSERT_TRUE(f.reader.WriteTorvelFile(out));
    std::string text = ReadText(out);
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    auto lines = fm::test::LinesOf(text.substr(3));
    EXPECT_EQ(lines[0], "Site name: \xD8stby");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Discharge: 2.500 m^3/s"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Area: 5.000 m^2"), lines.end());
    // A mean depth of 0.4166 is written with three decimals as 0.417.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Mean depth: 0.417 m"), lines.end());
    // A mean velocity of 0.5 m/s is written in the file's own velocity unit: 50.000 cm/s.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Mean velocity: 50.000 cm/s"), lines.end());
}

TEST(TorvelWriteBack, FailuresAreReported) {
    TorvelFixture f;
    // Before anything is read, the write fails and creates no file.
    EXPECT_FALSE(f.reader.WriteTorvelFile(f.dir.file("nothing-read.tsv")));
    EXPECT_FALSE(fileExists(f.dir.file("nothing-read.tsv")));
    ASSERT_TRUE(f.load(torvelgen::Generate({})));
    // Clears the messages left by the load, so the count below covers only the failed write.
    f.ui.calls.clear();
    std::string bad = f.dir.file("no/such/folder/back.tsv");
    EXPECT_FALSE(f.reader.WriteTorvelFile(bad));
    ASSERT_EQ(f.ui.calls.size(), 1u);
    EXPECT_EQ(f.ui.calls[0].title, "Error");
    // The error text contains the path that could not be written.
    EXPECT_NE(f.ui.calls[0].text.find(bad), std::string::npos);
}
