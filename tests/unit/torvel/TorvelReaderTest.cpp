// Loading Torvel files into the records, the failures and the write-back.
#include "TorvelTestSupport.h"

#include "core/compute/ZoxDischarge.h"
#include "core/model/MeasurementMethod.h"
#include "core/present/TorvelImportSummary.h"
#include "core/zox/ZoxFile.h"
#include "support/DateTime.h"
#include "support/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace fm;
using fm::test::TorvelFixture;

namespace {

// These are the two failure messages. Tests compare whole message lists, so these texts must match
// the reader's exactly. Warnings, as in WarningsThatDoNotStopTheLoad, use an upper-case "ERROR|"
// prefix instead.
const std::string kNotValid = "Error|Not a valid discharge measurement";
const std::string kNotEnough = "Error|Not enough data in Torvel file";

// Returns the instrument-seconds stamp of a time of day on the generator's date. The seconds
// become a day fraction that is added to the encoded date; for example, 45000 s is about 0.5208 of
// a day.
uint32_t StampOf(const torvelgen::Options& o, int secondsOfDay) {
    return DateTimeToInstrumentSeconds(EncodeDateTime(o.year, o.month, o.day) + secondsOfDay / 86400.0);
}

// Gives a value in thousandths, rounded to the nearest: 0.6 gives 600 and 1.5 gives 1500. The
// reader stores point depths, velocities and positions in this form.
int32_t Milli(double v) { return static_cast<int32_t>(std::lround(v * 1000)); }

// Index of the line of the first data row in a generated file.
size_t FirstRowLine(const std::vector<std::string>& lines) {
    // Follows the header rule: the first empty line at index 24 or later ends the header, and the
    // next two lines are names and units. The first row, the start edge, is therefore three lines
    // on. Without an empty line, the function returns the line count.
    for (size_t i = 24; i < lines.size(); ++i)
        if (lines[i].empty()) return i + 3;
    return lines.size();
}

} // namespace

// The default options give a short file of 12 verticals over 12 m. Stations run from 1 to 14 with
// the two edges first and last. The record slot and the vertical number are the station number
// minus one, and the method is the file's method minus one.
TEST(TorvelReader, ShortLayoutFillsTheRecords) {
    TorvelFixture f;
    torvelgen::Options o;
    auto g = torvelgen::Generate(o);
    ASSERT_TRUE(f.load(g));
    EXPECT_TRUE(f.messages().empty());
    EXPECT_EQ(f.reader.Layout(), TorvelLayout::Short);
    EXPECT_TRUE(f.reader.Success());

    EXPECT_EQ(f.cd.siteName, "Brevik Creek");
    EXPECT_EQ(f.cd.instrumentName, "Torvel FM2");
    EXPECT_EQ(f.cd.serialNumber, "2104101");
    EXPECT_EQ(TarvoConfiguration::text(f.cd.config.operatorName), u"A. Lindqvist");
    EXPECT_EQ(f.pm.header.operatorName(), "A. Lindqvist");
    EXPECT_EQ(f.pm.header.text(PointHeader::OffInstrumentId, 14), "2104101");
    EXPECT_EQ(f.cd.config.softwareVersion, 231);
    EXPECT_EQ(f.pm.header.firmwareVersion(), 305);
    EXPECT_EQ(f.cd.config.measuringTime, 40);
    EXPECT_EQ(f.pm.header.measuringTime(), 40);
    EXPECT_EQ(f.cd.measurement.sectionMethod, 0);
    EXPECT_EQ(f.cd.measurement.startEdge, 0);

    const auto& r = f.pm.result;
    EXPECT_EQ(r.verticals, 12);
    EXPECT_FLOAT_EQ(r.width, 12.0f);
    EXPECT_NEAR(r.discharge, g.discharge, 0.0005);
    EXPECT_NEAR(r.area, g.area, 0.0005);
    EXPECT_NEAR(r.meanDepth, g.meanDepth, 0.0005);
    // The mean velocity is derived as discharge over area, not read from the file.
    EXPECT_FLOAT_EQ(r.meanVelocity, r.discharge / r.area);

    const auto& first = g.stations.front();
    const auto& last = g.stations.back();
    // Edge 2 sits the width, 12 m, past edge 1; the water levels come from the first and last
    // stations' gauges.
    EXPECT_FLOAT_EQ(f.cd.config.edge1Position, static_cast<float>(first.position));
    EXPECT_FLOAT_EQ(f.cd.config.edge2Position, static_cast<float>(first.position + 12.0));
    EXPECT_FLOAT_EQ(f.cd.config.edge1Factor, 0.7f);
    EXPECT_FLOAT_EQ(f.cd.config.edge2Factor, 0.7f);
    EXPECT_FLOAT_EQ(f.cd.config.waterLevel1, static_cast<float>(first.gauge));
    EXPECT_FLOAT_EQ(f.cd.config.waterLevel2, static_cast<float>(last.gauge));
    EXPECT_EQ(f.cd.measurement.firstRowTime, StampOf(o, first.secondsOfDay));
    EXPECT_EQ(f.cd.measurement.lastRowTime, StampOf(o, last.secondsOfDay));
    EXPECT_EQ(DateTimeToInstrumentSeconds(f.cd.measurement.startTime), StampOf(o, first.secondsOfDay));
    // startTime comes from the first row's time, and endTime from the header's time line.
    EXPECT_EQ(DateTimeToInstrumentSeconds(f.cd.measurement.endTime), StampOf(o, g.headerSecondsOfDay));

    ASSERT_EQ(f.cd.VerticalCount(), 12);
    EXPECT_FLOAT_EQ(f.cd.Vertical(0).leftNeighbour, static_cast<float>(first.position));
    EXPECT_FLOAT_EQ(f.cd.Vertical(11).rightNeighbour, static_cast<float>(last.position));
    // The first and last entries of stations are the edges, so only verticals are checked.
    for (size_t i = 1; i + 1 < g.stations.size(); ++i) {
        const auto& s = g.stations[i];
        const auto& pv = f.pm.verticals[static_cast<size_t>(s.number - 1)];
        SCOPED_TRACE(s.number);
        EXPECT_EQ(pv.state, 1);
        EXPECT_EQ(pv.number, s.number - 1);
        EXPECT_EQ(pv.method, s.method - 1);
        EXPECT_FLOAT_EQ(pv.position, static_cast<float>(s.position));
        EXPECT_FLOAT_EQ(pv.depth, static_cast<float>(s.depth));
        EXPECT_FLOAT_EQ(pv.meanVelocity, static_cast<float>(s.meanVelocity));
        EXPECT_FLOAT_EQ(pv.gauge, f.cd.config.waterLevel1); // the short layout has no gauge per vertical
        EXPECT_EQ(pv.firstTime, StampOf(o, s.secondsOfDay));
        EXPECT_EQ(pv.edgeDischarge, 0);
        ASSERT_EQ(pv.pointCount, static_cast<int>(s.points.size()));
        for (size_t k = 0; k < s.points.size(); ++k) {
            const auto& p = pv.points[k];
            double rel = s.points[k].relativeDepth;
            // Relative depth -1 maps to 20 thousandths and -2 to the depth minus 20. Any other
            // value is a fraction of the depth, so 0.6 of 1.5 m gives 900.
            int32_t depth = rel == -1 ? 20 : rel == -2 ? Milli(s.depth) - 20 : Milli(rel * s.depth);
            EXPECT_EQ(p.pointDepth, depth);
            EXPECT_EQ(p.vx, Milli(s.points[k].velocity));
            EXPECT_EQ(p.valid, 1);
            EXPECT_EQ(p.verticalNumber, s.number - 1);
            EXPECT_EQ(p.verticalDepth, Milli(s.depth));
            EXPECT_EQ(p.position, Milli(s.position));
            EXPECT_EQ(p.gaugeReading, Milli(f.cd.config.waterLevel1));
            EXPECT_EQ(p.startTime, pv.firstTime);
            EXPECT_EQ(p.endTime, pv.firstTime);
            EXPECT_EQ(p.snr1 + p.stdVelocity + p.vy, 0);
        }
    }
    // Slots of stations that were not measured stay empty.
    EXPECT_EQ(f.pm.verticals[13].state, 2);
    EXPECT_EQ(f.pm.verticals[0].state, 2);
}

TEST(TorvelReader, LongLayoutInCentimetresAndLitres) {
    TorvelFixture f;
    torvelgen::Options o;
    o.longLayout = true;
    // Lengths are written in cm, discharge in lps and velocity in cm/s. The factors 0.01, 0.001
    // and 0.01 convert them back, so a width written as 1234.000 cm reads as 12.34 m.
    o.lengthUnit = "cm";
    o.dischargeUnit = "lps";
    o.velocityUnit = "cm/s";
    o.width = 12.34;
    o.verticals = 10;
    auto g = torvelgen::Generate(o);
    ASSERT_NE(g.text.find("Width: 1234.000 cm"), std::string::npos);
    ASSERT_TRUE(f.load(g));
    EXPECT_EQ(f.reader.Layout(), TorvelLayout::Long);
    EXPECT_DOUBLE_EQ(f.reader.Units().length.factor, 0.01);
    EXPECT_DOUBLE_EQ(f.reader.Units().discharge.factor, 0.001);
    EXPECT_DOUBLE_EQ(f.reader.Units().velocity.factor, 0.01);
    EXPECT_FLOAT_EQ(f.pm.result.width, 12.34f);
    EXPECT_NEAR(f.pm.result.discharge, g.discharge, 0.0005);

    bool sawIce = false, sawIso = false;
    for (size_t i = 1; i + 1 < g.stations.size(); ++i) {
        const auto& s = g.stations[i];
        const auto& pv = f.pm.verticals[static_cast<size_t>(s.number - 1)];
        SCOPED_TRACE(s.number);
        EXPECT_NEAR(pv.position, s.position, 1e-5); // every length of the file is in cm
        EXPECT_NEAR(pv.depth, s.depth, 1e-5);
        EXPECT_NEAR(pv.gauge, s.gauge, 1e-5);      // the long layout has a gauge per vertical
        EXPECT_NEAR(pv.meanVelocity, s.meanVelocity, 1e-6);
        ASSERT_EQ(pv.pointCount, static_cast<int>(s.points.size()));
        for (size_t k = 0; k < s.points.size(); ++k) {
            EXPECT_EQ(pv.points[k].pointDepth, Milli(s.points[k].depth)); // from the depth columns
            EXPECT_EQ(pv.points[k].vx, Milli(s.points[k].velocity));
        }
        // The vertical list of cd holds no start edge, so station index i is vertical i - 1.
        const auto* v = &f.cd.Vertical(static_cast<int>(i) - 1);
        EXPECT_FLOAT_EQ(v->gaugeLevel, pv.gauge);
        // Methods 8 and 9 carry an ice thickness and method 10 a surface coefficient; the final
        // check requires the generated methods to include both kinds.
        if (s.method == 8 || s.method == 9) {
            sawIce = true;
            EXPECT_NEAR(v->iceThickness, o.iceThickness, 1e-6);
        }
        if (s.method == 10) {
            sawIso = true;
            EXPECT_FLOAT_EQ(v->surfaceCoefficient, 0.85f);
        }
    }
    EXPECT_TRUE(sawIce && sawIso);
    EXPECT_FLOAT_EQ(f.cd.measurement.surfaceCoefficient, 0.85f);
}

TEST(TorvelReader, OperatorNameKeyReadsTheDateMonthFirst) {
    for (bool monthFirst : {true, false}) {
        TorvelFixture f;
        auto lines = fm::test::LinesOf(torvelgen::Generate({}).text);
        // The second line's key picks the date order: with "Operator Name", 03.04.2021 reads as
        // March 4, and with "Operator" as April 3.
        lines[1] = std::string(monthFirst ? "Operator Name" : "Operator") + ": Kim";
        lines[2] = "12:30:00  03.04.2021";
        ASSERT_TRUE(f.loadText(fm::test::JoinLines(lines)));
        auto d = DecodeDateTime(f.cd.measurement.endTime);
        EXPECT_EQ(d.month, monthFirst ? 3 : 4);
        EXPECT_EQ(d.day, monthFirst ? 4 : 3);
        EXPECT_EQ(d.hour, 12);
        EXPECT_EQ(d.minute, 30);
    }
}

// Rows without times are placed 300 s apart so that slot 6, the last vertical, falls on the header
// time. Slot n gets header - 300 x (6 - n), so slot 1 is 1500 s earlier, and that also becomes the
// start time.
TEST(TorvelReader, RowsWithoutTimesAreFiveMinutesApartEndingAtTheHeaderTime) {
    for (bool longLayout : {false, true}) {
        TorvelFixture f;
        torvelgen::Options o;
        o.withTime = false;
        o.longLayout = longLayout;
        o.verticals = 6;
        auto g = torvelgen::Generate(o);
        ASSERT_TRUE(f.load(g));
        const uint32_t header = StampOf(o, g.headerSecondsOfDay);
        for (int n = 1; n <= 6; ++n) {
            const auto& pv = f.pm.verticals[static_cast<size_t>(n)];
            uint32_t expected = header - static_cast<uint32_t>(300 * (6 - n));
            EXPECT_EQ(pv.firstTime, expected) << n;
            EXPECT_EQ(pv.lastTime, expected) << n;
            for (int k = 0; k < pv.pointCount; ++k) EXPECT_EQ(pv.points[static_cast<size_t>(k)].startTime, expected);
        }
        EXPECT_EQ(DateTimeToInstrumentSeconds(f.cd.measurement.startTime), header - 300 * 5);
        EXPECT_EQ(f.cd.measurement.firstRowTime, 0); // no start-edge time
    }
}

// Reading a row skips empty cells, so blanking cell 6 moves every later value one column to the
// left. The test checks that shift, and checks that the next row is still read as written.
TEST(TorvelReader, AnEmptyCellShiftsTheFollowingCellsLeft) {
    TorvelFixture f;
    torvelgen::Options o;
    o.longLayout = true;
    o.methods = {3};
    auto g = torvelgen::Generate(o);
    auto lines = fm::test::LinesOf(g.text);
    size_t row = FirstRowLine(lines) + 1; // the first vertical (station 2)
    auto cells = fm::test::Cells(lines[row]);
    // These values are kept before the edit: the gauge from column 7 and the area from column 31,
    // which then land in columns 6 and 30.
    const std::string gauge = cells[7], area = cells[31];
    cells[6] = "";                        // the ice thickness ("-") left empty
    lines[row] = fm::test::JoinCells(cells);
    ASSERT_TRUE(f.loadText(fm::test::JoinLines(lines)));
    const auto& v = f.cd.Vertical(0);
    EXPECT_EQ(v.number, 2);
    EXPECT_FLOAT_EQ(v.iceThickness, std::stof(gauge)); // column 6 now holds the gauge
    EXPECT_FLOAT_EQ(v.gaugeLevel, 0);                  // and column 7 the edge factor "-"
    EXPECT_FLOAT_EQ(v.meanVelocity, std::stof(area));  // column 30 the area
    EXPECT_FLOAT_EQ(f.cd.Vertical(1).meanVelocity, static_cast<float>(g.stations[2].meanVelocity));
}

TEST(TorvelReader, NumbersWithALeadingDecimalPoint) {
    // An edge factor ".8" is 0.8 and "Mean depth: .456 m" 0.456 m, in either layout.
    for (bool longLayout : {false, true}) {
        TorvelFixture f;
        torvelgen::Options o;
        o.longLayout = longLayout;
        auto lines = fm::test::LinesOf(torvelgen::Generate(o).text);
        for (auto& l : lines)
            if (l.rfind("Mean depth:", 0) == 0) l = "Mean depth: .456 m";
        const size_t row = FirstRowLine(lines); // the start edge
        auto cells = fm::test::Cells(lines[row]);
        cells[longLayout ? 8 : 5] = ".8"; // edge factor (the short row starts with its time)
        lines[row] = fm::test::JoinCells(cells);
        ASSERT_TRUE(f.loadText(fm::test::JoinLines(lines))) << longLayout;
        EXPECT_FLOAT_EQ(f.cd.config.edge1Factor, 0.8f) << longLayout;
        EXPECT_FLOAT_EQ(f.pm.result.meanDepth, 0.456f) << longLayout;
    }
}

// Methods 4, 7 and 8 have no point columns in the short layout. Each such vertical becomes
// Multipoint, with one point at 0.6 of the depth that carries the row's mean velocity.
TEST(TorvelReader, ShortLayoutMethodsWithoutTheirColumnsKeepTheMetersMeanVelocity) {
    TorvelFixture f;
    torvelgen::Options o;
    o.verticals = 3;
    o.methods = {4, 7, 8};
    auto g = torvelgen::Generate(o);
    ASSERT_TRUE(f.load(g));
    for (int n = 1; n <= 3; ++n) {
        const auto& s = g.stations[static_cast<size_t>(n)];
        const auto& pv = f.pm.verticals[static_cast<size_t>(n)];
        EXPECT_EQ(pv.method, Multipoint);
        ASSERT_EQ(pv.pointCount, 1);
        EXPECT_EQ(pv.points[0].pointDepth, Milli(0.6 * s.depth));
        EXPECT_EQ(pv.points[0].vx, Milli(s.meanVelocity));
    }
    // The file's method still names the measurement's method (the last vertical's).
    EXPECT_EQ(f.cd.measurement.measurementMethod, IceSinglePoint);
}

// Column 9 of a long row holds the coefficient, and the ISO vertical's value and a later
// vertical's value decide the measurement's coefficient. As the table pins it, 0.60 alone gives
// 0.85, 0.90 stays, a later 0.95 wins, and no value gives 0.85.
TEST(TorvelReader, IsoSurfaceCoefficientRule) {
    struct Case {
        const char* isoCoefficient;
        const char* laterCoefficient;
        float expected;
    } cases[] = {
        {"0.60", "-", 0.85f}, {"0.90", "-", 0.90f}, {"0.70", "0.95", 0.95f},
        // No coefficient at all: the meter's 0.85, not the model's default 0.87.
        {"-", "-", 0.85f},    {"-", "0.95", 0.95f},
    };
    for (const auto& c : cases) {
        TorvelFixture f;
        torvelgen::Options o;
        o.longLayout = true;
        o.verticals = 2;
        o.methods = {10, 1};
        auto lines = fm::test::LinesOf(torvelgen::Generate(o).text);
        size_t row = FirstRowLine(lines) + 1;
        auto iso = fm::test::Cells(lines[row]);
        auto later = fm::test::Cells(lines[row + 1]);
        iso[9] = c.isoCoefficient;
        later[9] = c.laterCoefficient;
        lines[row] = fm::test::JoinCells(iso);
        lines[row + 1] = fm::test::JoinCells(later);
        ASSERT_TRUE(f.loadText(fm::test::JoinLines(lines)));
        EXPECT_FLOAT_EQ(f.cd.measurement.surfaceCoefficient, c.expected) << c.isoCoefficient << " " << c.laterCoefficient;
        // The converted measurement computes its ISO vertical (station 2) as coefficient x surface velocity.
        PointMeasurement z;
        ZoxSideData side;
        ASSERT_GT(DecodeZox(EncodeZox(f.pm, f.cd, 0, true), z, side), 0);
        ComputeZoxDischarge(z.result.verticals, z, {});
        const PointVertical& isoSlot = z.verticals[1];
        ASSERT_EQ(isoSlot.pointCount, 1);
        EXPECT_NEAR(isoSlot.meanVelocity, c.expected * isoSlot.points[0].vx / 1000.0, 1e-5) << c.isoCoefficient;
    }
}

// Stations outside 1 to 100 and methods -1 and 11 fail, as does a row cut to 13 cells. Each of
// these gives exactly one message, the not-valid one.
TEST(TorvelReader, InvalidStationsFailTheLoad) {
    // Row edits on the first vertical of a short file with times (column 1 station, 3 method).
    struct Case {
        const char* what;
        int column;
        const char* value;
    } cases[] = {
        {"station 0", 1, "0"},   {"negative station", 1, "-4"}, {"station 101", 1, "101"},
        {"method 11", 3, "11"},  {"method -1", 3, "-1"},        {"short row", -1, ""},
    };
    for (const auto& c : cases) {
        TorvelFixture f;
        auto lines = fm::test::LinesOf(torvelgen::Generate({}).text);
        size_t row = FirstRowLine(lines) + 1;
        auto cells = fm::test::Cells(lines[row]);
        // A negative column means cutting the row to 13 cells instead of editing one cell.
        if (c.column < 0)
            cells.resize(13);
        else
            cells[static_cast<size_t>(c.column)] = c.value;
        lines[row] = fm::test::JoinCells(cells);
        EXPECT_FALSE(f.loadText(fm::test::JoinLines(lines))) << c.what;
        EXPECT_EQ(f.messages(), std::vector<std::string>{kNotValid}) << c.what;
        EXPECT_FALSE(f.reader.Success());
    }
    // Station 100 is the last slot there is.
    TorvelFixture f;
    auto lines = fm::test::LinesOf(torvelgen::Generate({}).text);
    size_t row = FirstRowLine(lines) + 1;
    auto cells = fm::test::Cells(lines[row]);
    cells[1] = "100";
    lines[row] = fm::test::JoinCells(cells);
    EXPECT_TRUE(f.loadText(fm::test::JoinLines(lines)));
    EXPECT_EQ(f.pm.verticals[99].state, 1);
}

TEST(TorvelReader, BadFilesGiveTheirMessage) {
    auto good = torvelgen::Generate({}).text;
    auto lines = fm::test::LinesOf(good);
    // Keeps the header, names and units up to the first row line, with no rows after them.
    std::vector<std::string> noRows(lines.begin(), lines.begin() + static_cast<long>(FirstRowLine(lines)));
    std::vector<std::string> fewFields = lines;
    for (size_t i = 3; i < 12; ++i) fewFields[i] = "";
    std::vector<std::string> shortRow = lines;
    shortRow.back() = "1\t2\t3";
    std::vector<std::string> hugeRow = lines;
    std::string pieces;
    // 500000 pieces of "1\t" make a one-megabyte last row.
    for (int i = 0; i < 500000; ++i) pieces += "1\t";
    hugeRow.back() = pieces;

    struct Case {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"empty file", "", kNotEnough},
        {"25 lines", fm::test::JoinLines(std::vector<std::string>(lines.begin(), lines.begin() + 25)), kNotEnough},
        {"fewer than 24 fields", fm::test::JoinLines(fewFields), kNotEnough},
        {"no data rows", fm::test::JoinLines(noRows), kNotValid},
        {"short last row", fm::test::JoinLines(shortRow), kNotValid},
        {"a megabyte row of pieces", fm::test::JoinLines(hugeRow), kNotValid},
    };
    for (const auto& c : cases) {
        TorvelFixture f;
        EXPECT_FALSE(f.loadText(c.text)) << c.what;
        EXPECT_EQ(f.messages(), std::vector<std::string>{c.message}) << c.what;
    }

    // Garbage ends in one of the documented failures, whatever its bytes make of the header.
    for (unsigned seed : {1u, 2u, 3u}) {
        TorvelFixture f;
        std::string bytes;
        // The bytes are deterministic for each seed, so any failure reproduces.
        for (unsigned i = 0; i < 100000; ++i) bytes += static_cast<char>((i * 7919u + seed * 104729u) % 251u);
        EXPECT_FALSE(f.loadText(bytes));
        ASSERT_FALSE(f.messages().empty());
        EXPECT_TRUE(f.messages().back() == kNotValid || f.messages().back() == kNotEnough) << f.messages().back();
    }

    TorvelFixture missing;
    std::string path = missing.dir.file("absent.tsv");
    EXPECT_FALSE(missing.reader.LoadTorvelFile(path));
    // The missing-file message carries a CRLF followed by the path as given.
    EXPECT_EQ(missing.messages(), std::vector<std::string>{"Error|File not found:\r\n" + path});
    EXPECT_FALSE(missing.reader.LoadTorvelFile(missing.dir.path())); // a folder is no file
}

// 50 MB of 'x' with no line end make a single line, so the file fails as not enough data.
TEST(TorvelReader, AFiftyMegabyteLineIsNotEnoughData) {
    TorvelFixture f;
    std::string path = f.dir.file("big.tsv");
    {
        std::ofstream out(path, std::ios::binary);
        std::string chunk(1 << 20, 'x');
        for (int i = 0; i < 50; ++i) out << chunk;
    }
    EXPECT_FALSE(f.reader.LoadTorvelFile(path));
    EXPECT_EQ(f.messages(), std::vector<std::string>{kNotEnough});
}

TEST(TorvelReader, WindowsCodePageTextsKeepTheirCharacters) {
    TorvelFixture f;
    torvelgen::Options o;
    o.site = "R\xE5" "dalen";          // Windows-1252 bytes: not UTF-8
    o.operatorName = "J\xFCrgen M\xFCller";
    ASSERT_TRUE(f.load(torvelgen::Generate(o)));
    EXPECT_EQ(f.cd.siteName, "R\xE5" "dalen");
    EXPECT_EQ(TarvoConfiguration::text(f.cd.config.operatorName), u"J\u00FCrgen M\u00FCller");
    // Display lines are UTF-8 even when the file is not.
    EXPECT_EQ(f.reader.DisplayLines()[0], "Site name: R\xC3\xA5" "dalen");

    TorvelFixture u;
    o.site = "R\xC3\xA5" "dalen";      // the same in UTF-8
    o.operatorName = "J\xC3\xBCrgen M\xC3\xBCller";
    ASSERT_TRUE(u.load(torvelgen::Generate(o)));
    // UTF-8 input is stored in the same 8-bit form as the code-page file above.
    EXPECT_EQ(u.cd.siteName, "R\xE5" "dalen");
}

TEST(TorvelReader, WarningsThatDoNotStopTheLoad) {
    TorvelFixture f;
    torvelgen::Options o;
    o.extraHeaderFields = 6; // 26 + 6 fields
    auto lines = fm::test::LinesOf(torvelgen::Generate(o).text);
    lines[2] = "12:30:00  31.02.2021";
    // A date of 31 February fails conversion, so endTime falls back to the current time.
    // SetFixedNow pins that time and is cleared afterwards so later tests see the real clock.
    SetFixedNow("2026-01-02 03:04:05");
    ASSERT_TRUE(f.loadText(fm::test::JoinLines(lines)));
    SetFixedNow(std::nullopt);
    // Both warnings are reported, yet the load succeeds and only 30 of the 32 fields are kept.
    EXPECT_EQ(f.messages(), (std::vector<std::string>{"ERROR|Too many fields in header",
                                                      "ERROR|Error converting date/time string: 31.02.2021 12:30:00"}));
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", f.cd.measurement.endTime), "2026-01-02 03:04:05");
    EXPECT_EQ(f.reader.Header().FieldCount(), 30);
}

// Loading resets the records first: slot state, notes, spacing, the surface coefficient (back to
// 0.87) and minSnr. The old vertical is dropped, so only the 12 new ones remain.
TEST(TorvelReader, NothingOfThePreviousMeasurementRemains) {
    TorvelFixture f;
    f.pm.verticals[50].state = 1;
    f.pm.verticals[50].pointCount = 3;
    f.pm.header.setText(PointHeader::OffNotes, PointHeader::NotesLength, "old notes");
    f.cd.config.spacing = 2.5f;
    f.cd.measurement.surfaceCoefficient = 0.5f;
    f.cd.measurement.minSnr = 30;
    MeasuredVertical old;
    old.valid = 1;
    f.cd.AddVertical(old);
    ASSERT_TRUE(f.load(torvelgen::Generate({})));
    EXPECT_EQ(f.pm.verticals[50].state, 2);
    EXPECT_EQ(f.pm.header.notes(), "");
    EXPECT_EQ(f.cd.config.spacing, 0);
    EXPECT_FLOAT_EQ(f.cd.measurement.surfaceCoefficient, 0.87f);
    EXPECT_EQ(f.cd.measurement.minSnr, 0);
    EXPECT_EQ(f.cd.VerticalCount(), 12);
}

// With null records, the load fails without a single call to the user interface, not even for the
// missing file.
TEST(TorvelReader, MissingRecordsFailSilently) {
    RecordingUserInterface ui;
    TorvelReader reader(nullptr, nullptr, nullptr, &ui);
    EXPECT_FALSE(reader.LoadTorvelFile("/nonexistent.tsv"));
    EXPECT_TRUE(ui.calls.empty());
}

// Before a load the summary is empty; after one there are 16 entries in a fixed order. Edge
// positions use two decimals: 1.50, and 13.50 = 1.50 plus the 12 m width.
TEST(TorvelReader, SummaryOfTheWindow) {
    TorvelFixture f;
    EXPECT_TRUE(TorvelImportSummary(f.reader).empty()); // nothing read yet
    auto g = torvelgen::Generate({});
    ASSERT_TRUE(f.load(g));
    std::vector<std::string> captions, texts;
    std::vector<TorvelImportField> fields;
    for (const auto& s : TorvelImportSummary(f.reader)) {
        fields.push_back(s.field);
        captions.push_back(s.caption);
        texts.push_back(s.text);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Discharge", "Width", "Area", "Mean depth", "Mean Velocity",
                                                  "Measurement method:", "Nr. Of Verticals", "Start edge",
                                                  "First edge position", "Last edge position", "Stage:", "Operator:",
                                                  "Site:", "Instrument", "Serial Nr.", "Date/Time"}));
    ASSERT_EQ(fields.size(), 16u);
    EXPECT_EQ(fields.front(), TorvelImportField::Discharge);
    EXPECT_EQ(fields[12], TorvelImportField::Site);
    EXPECT_EQ(fields.back(), TorvelImportField::DateTime);
    EXPECT_EQ(texts[0], strf("%.4f", f.pm.result.discharge));
    EXPECT_EQ(texts[1], "12.000");
    EXPECT_EQ(texts[5], "MID");
    EXPECT_EQ(texts[6], "12");
    EXPECT_EQ(texts[7], "LEFT");
    EXPECT_EQ(texts[8], "1.50");
    EXPECT_EQ(texts[9], "13.50");
    EXPECT_EQ(texts[12], "Brevik Creek");
}

// Method 6 gives six points. Cutting a long row to 20 cells keeps columns up to 19, so later
// points and the mean velocity read as 0. A zero area leaves the mean velocity at 0. The blank and
// tab-only lines at the end add no rows, so the 14 rows are the 12 verticals and the two edges.
TEST(TorvelReader, MissingColumnsZeroAreaAndTrailingBlankLines) {
    TorvelFixture f;
    torvelgen::Options o;
    o.longLayout = true;
    o.methods = {6};
    auto lines = fm::test::LinesOf(torvelgen::Generate(o).text);
    size_t row = FirstRowLine(lines) + 1;
    auto cells = fm::test::Cells(lines[row]);
    cells.resize(20); // a long-layout row cut after the 0.5 depth column
    lines[row] = fm::test::JoinCells(cells);
    for (auto& l : lines)
        if (l.rfind("Area: ", 0) == 0) l = "Area: 0 m^2";
    std::string text = fm::test::JoinLines(lines) + "\r\n  \r\n\t\r\n";
    ASSERT_TRUE(f.loadText(text));
    EXPECT_EQ(f.pm.result.meanVelocity, 0.0f); // no area: no mean velocity, not infinity
    EXPECT_EQ(f.reader.Rows().size(), 14u);    // blank lines at the end are no stations
    const auto& pv = f.pm.verticals[1];
    ASSERT_EQ(pv.pointCount, 6);
    EXPECT_NE(pv.points[0].vx, 0);        // surface, column 10: still in the row
    EXPECT_NE(pv.points[3].pointDepth, 0); // 0.6, columns 18 and 19: the last ones in the row
    EXPECT_EQ(pv.points[4].vx, 0);        // 0.8, column 24: missing, reads 0
    EXPECT_EQ(pv.points[5].pointDepth, 0); // bottom depth, column 29: missing
    EXPECT_EQ(pv.meanVelocity, 0.0f);     // column 30: missing
}

// The section method as written under each language's names reads back as written: "MEDIO" is
// mid-section, "SIGNIFICA" and "MOYENNE" are mean-section.
TEST(TorvelReader, SectionMethodOfEveryLanguageReadsBack) {
    const struct { const char* written; int method; } cases[] = {
        {"MID", 0}, {"MEAN", 1}, {"MEDIO", 0}, {"SIGNIFICA", 1}, {"MOYENNE", 1}};
    for (const auto& c : cases) {
        TorvelFixture f;
        auto g = torvelgen::Generate(torvelgen::Options{});
        const std::string from = "Section method: MID";
        const size_t at = g.text.find(from);
        ASSERT_NE(at, std::string::npos);
        // Only the header text changes, so the section method read back depends on that word
        // alone.
        g.text.replace(at, from.size(), std::string("Section method: ") + c.written);
        ASSERT_TRUE(f.load(g)) << c.written;
        EXPECT_EQ(f.cd.measurement.sectionMethod, c.method) << c.written;
    }
}
