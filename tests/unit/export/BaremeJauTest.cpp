/*
 * Checks the text of two discharge export formats, built from a shared point-measurement fixture
 * and from small Tarvo files. A Bareme export is three "ligN**" lines. The third splits at '|'
 * into twenty fixed fields followed by one group per vertical, each closed by "*|", with a
 * 27-character header and ten 13-character point slots padded with blanks. A Jau export is an E
 * line, a JA line, a JB line and a JC line, then one V line per vertical or edge, and a closing
 * empty line. Tarvo cells are sampled at a stride before being written, and velocities are capped
 * at a fixed width; both files end their lines with CRLF.
 */
#include <gtest/gtest.h>

#include "ExportRecordsFixture.h"
#include "ExportTestSupport.h"
#include "core/export/BaremeExport.h"
#include "core/export/JauExport.h"
#include "support/DateTime.h"
#include "support/UserInterface.h"

using namespace fm;
using exporttest::PointFixture;

namespace {

// in.options points at this object's own o, so a copied Bareme would keep pointing at the
// original's options. The clock is fixed so the written creation times stay stable.
struct Bareme {
    ExportOptions o;
    BaremeInput in;
    Bareme(const DischargeResult* result, const PointMeasurement* pm, Origin instrument) {
        o.baremeStationId = "S1";
        o.baremeMeasurementNr = "12";
        o.baremeWaterLevel = "123.4";
        in.options = &o;
        in.waterLevelCm = 123.4;
        in.origin = instrument;
        in.result = result;
        in.points = pm;
        in.shownVerticals = 3;
        in.now = EncodeDateTime(2026, 1, 2, 3, 4, 5);
    }
};

// Empty fields are kept, and at least one element is always returned: "lig2**;;" gives "lig2**",
// "" and "".
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t p = s.find(sep); p != std::string::npos; p = s.find(sep, start)) {
        out.push_back(s.substr(start, p - start));
        start = p + 1;
    }
    out.push_back(s.substr(start));
    return out;
}

// The groups part of line 3 split at "*|": each vertical group without its end mark.
std::vector<std::string> groups(const std::string& line3) {
    // Fields 0 to 19 are the line's fixed part. The rest is joined back with '|' and cut at each
    // "*|", so the trailing ";" after the last group is dropped, and a line without groups gives
    // an empty vector.
    auto fields = split(line3, '|');
    std::string all;
    for (size_t i = 20; i < fields.size(); ++i) all += fields[i] + (i + 1 < fields.size() ? "|" : "");
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t p = all.find("*|"); p != std::string::npos; p = all.find("*|", start)) {
        out.push_back(all.substr(start, p - start));
        start = p + 2;
    }
    return out;
}

} // namespace

TEST(Bareme, LinesOfAPointMeasurement) {
    PointFixture f;
    Bareme b(&f.pm.result, &f.pm, Origin::ZoxFile);
    auto lines = BuildBaremeLines(f.cd, b.in);
    // rfind with position 0 below is a starts-with test on the third line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "lig1**;S1;15/03/2019 10:00;15/03/2019 11:00;02/01/2026 03:04;02/01/2026 03:04;;12;1234;1234;"
                        "1250;2.500;4;;0.00;0.00;0.00;0.00;0.00;-9999.00;PP;");
    EXPECT_EQ(lines[1], "lig2**;;");
    EXPECT_EQ(lines[2].rfind("lig3**;/-1/ZOX Z123/|-1|-1|0|-1|40|-1|0.750|1|0|0|1|3|50|0|0.70|700|10|0.80|3|01P   200", 0), 0u);
    EXPECT_EQ(lines[2].substr(lines[2].size() - 3), "*|;");
    auto g = groups(lines[2]);
    // One group for each of the three shown verticals.
    ASSERT_EQ(g.size(), 3u);
    // Header 27 characters, then exactly 13 per point, blanks up to ten points.
    for (const auto& group : g) EXPECT_EQ(group.size(), 27u + 10 * 13) << group;
    EXPECT_EQ(g[0].substr(0, 27 + 26), "01P   200  -1 1.0 0  125 10 25.0  40  40100.0  35  35");
    // The first vertical has two readings (26 characters), so eight blank slots follow.
    EXPECT_EQ(g[0].substr(53), std::string(8 * 13, ' '));
    // 12.5 m/s is capped at 9999 mm/s, written as 1000 cm/s.
    EXPECT_EQ(g[1].substr(27, 26), " 30.0  50  50120.010001000");
}

TEST(Bareme, MetresCentimetresAndThePointRules) {
    PointFixture f;
    f.pm.verticals[2].depth = 0;                         // depth 0 becomes 0.011 m
    f.pm.verticals[3].points[1].verticalDepth = 0;       // a reading without depth writes zeros
    f.pm.verticals[3].points[0].vx = 355;                // 35.5 cm/s rounds down
    f.pm.verticals[3].points[1].vx = 356;
    f.pm.verticals[1].pointCount = 10;                   // ten readings: no padding
    for (int k = 2; k < 10; ++k) f.pm.verticals[1].points[static_cast<size_t>(k)] = f.pm.verticals[1].points[0];
    // TorvelImport uses the same group layout as ZoxFile.
    Bareme b(&f.pm.result, &f.pm, Origin::TorvelImport);
    auto g = groups(BuildBaremeLines(f.cd, b.in)[2]);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].size(), 27u + 10 * 13);
    // With ten readings the last slot is filled, not blank.
    EXPECT_NE(g[0].substr(g[0].size() - 13), std::string(13, ' '));
    // In centimetres the 0.011 m depth is written as 1.
    EXPECT_EQ(g[1].substr(0, 27), "01P   400  -1 1.0 0    1 10");
    EXPECT_EQ(g[2].substr(27, 26), " 40.0  35  35  0.0   0   0");

    // In metres, field 2 becomes "0" and the edge positions get three decimals.
    b.o.baremeUnits = BaremeUnits::Meters;
    auto lines = BuildBaremeLines(f.cd, b.in);
    auto fields = split(lines[2], '|');
    EXPECT_EQ(fields[2], "0");
    EXPECT_EQ(fields[13], "0.500"); // edges in metres
    EXPECT_EQ(fields[16], "7.000");
    g = groups(lines[2]);
    // The same depth in metres is written as 0.01, and the vertical's position as 4.00.
    EXPECT_EQ(g[1].substr(0, 27), "01P  4.00  -1 1.0 0 0.01 10");
    EXPECT_EQ(g[2].substr(27, 13), " 0.40  350.35"); // "%5.2f%4d%4.2f"
}

TEST(Bareme, TarvoPointGroupsKeepTheirThirteenCharacters) {
    // The first argument selects the centimetre layout: below 100 cm two decimals, from 100 cm
    // one. Both keep the depth at five characters, followed by the velocity twice in four
    // characters each.
    EXPECT_EQ(BaremeTarvoPoint(true, 0.85f, 45), "85.00  45  45");
    EXPECT_EQ(BaremeTarvoPoint(true, 1.25f, 45), "125.0  45  45");
    // 0.99999994 m would print as 100.00 with two decimals, six characters, so it is written with
    // one decimal instead.
    EXPECT_EQ(BaremeTarvoPoint(true, 0.99999994f, 999), "100.0 999 999"); // not "100.00"
    EXPECT_EQ(BaremeTarvoPoint(true, 0.9999f, 1), "99.99   1   1");
    EXPECT_EQ(BaremeTarvoPoint(false, 0.85f, 45), "  0.9  450.45");
}

TEST(Bareme, QuickCheckHasNoGroupsAndZeroDischargeWritesZero) {
    PointFixture f;
    f.pm.result.discharge = 0;
    Bareme b(&f.pm.result, &f.pm, Origin::QuickCheck);
    auto lines = BuildBaremeLines(f.cd, b.in);
    auto l1 = split(lines[0], ';');
    // A zero discharge writes 0 instead of dividing by it.
    EXPECT_EQ(l1[12], "0"); // std / Q with Q = 0
    // Field 20 of the first line depends on the origin: "PP" for a ZOX file, "AU" for a quick
    // check and "AP" for Tarvo.
    EXPECT_EQ(l1[20], "AU");
    EXPECT_EQ(lines[2].substr(lines[2].size() - 4), "|3|;");
}

TEST(Bareme, TarvoCellSampling) {
    exporttest::TempFolder t;
    CDischarge cd;
    cd.instrumentName = "Tarvo";
    cd.serialNumber = "T9";
    cd.config.immersion = 0.2f;
    exporttest::setEdges(cd, 0.0f, 0.0f, 10.0f, 0.0f);
    TarvoConfiguration::setText(cd.config.notes, u"bridge \u00e9");
    // Cell k lies k x 0.1 + 0.25 m deep.
    exporttest::writeTarvoFile(cd, t.file("Verticals.dat"),
                               {{0, 2.0f, 3.0f, 0.1f, 0.05f, 0, std::vector<float>(22, 12.0f)},
                                {0, 4.0f, 3.0f, 0.1f, 0.05f, 0, std::vector<float>(11, -0.355f)}},
                               {22, 11});
    DischargeResult r;
    r.verticals = 2;
    Bareme b(&r, nullptr, Origin::Tarvo);
    b.in.verticalDataFile = t.file("Verticals.dat");
    auto lines = BuildBaremeLines(cd, b.in);
    // The notes are written as single bytes, é becoming the Latin-1 byte 0xE9.
    EXPECT_EQ(lines[1], "lig2**;bridge \xe9;");
    EXPECT_EQ(split(lines[0], ';')[20], "AP");
    auto g = groups(lines[2]);
    ASSERT_EQ(g.size(), 2u);
    // 22 good cells: s = 3, cells 0, 3, ... 21: eight points and two blank groups; 12 m/s -> 999.
    EXPECT_EQ(g[0].substr(0, 27), "01P   200  -1 1.0 0  320 10");
    EXPECT_EQ(g[0].substr(27, 13), "35.00 999 999");
    EXPECT_EQ(g[0].substr(27 + 2 * 13, 13), "95.00 999 999");
    EXPECT_EQ(g[0].substr(27 + 3 * 13, 13), "125.0 999 999");
    EXPECT_EQ(g[0].substr(27 + 8 * 13), std::string(2 * 13, ' '));
    // 11 good cells: s = 2, cells 0, 2, 4, 6, 8, 10; |-0.355| m/s -> 35.5 cm/s -> 35.
    EXPECT_EQ(g[1].substr(27, 13), "35.00  35  35");
    EXPECT_EQ(g[1].substr(27 + 5 * 13, 13), "135.0  35  35");
    EXPECT_EQ(g[1].substr(27 + 6 * 13), std::string(4 * 13, ' '));

    // Without the data file the line has no groups; the file is still written.
    b.in.verticalDataFile = t.file("none.dat");
    // Without the data file the groups are left out, yet writing still succeeds. The file then
    // holds three lines, each ending in ";\r\n".
    EXPECT_EQ(groups(BuildBaremeLines(cd, b.in)[2]).size(), 0u);
    ASSERT_TRUE(WriteBaremeFile(cd, b.in, t.file("MEAS.TXT")));
    std::string bytes = exporttest::readAll(t.file("MEAS.TXT"));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 3);
    EXPECT_EQ(bytes.substr(bytes.size() - 3), ";\r\n");
}

TEST(Jau, LinesOfAPointMeasurement) {
    PointFixture f;
    JauInput in;
    in.origin = Origin::ZoxFile;
    in.siteName = "Rhine";
    in.points = &f.pm;
    in.verticals = f.pm.result.verticals;
    auto lines = BuildJauLines(f.cd, in);
    const std::string v = "V20190315100000;";
    const std::vector<std::string> expected = {
        "ERhine;HAUT;",
        "JA0;20190315100000;\"JAUGEAGE ZOX - KSN\";;;",
        "JB122;20190315110000;125;0;;;;;;;;;;;;;;;;;;;;;",
        "JC99999;99999;Perche 20;;;;0,7;0;;;;;;;;;;0;;0,00;RG;-;;PI;",
        v + "50;0;0;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;",
        v + "200;125;40;1;25;400;100;-350;0;0;0;0;0;0;0;0;0;0;",
        v + "400;150;40;1;30;500;120;9999;0;0;0;0;0;0;0;0;0;0;",
        v + "600;80;40;1;40;300;64;200;0;0;0;0;0;0;0;0;0;0;",
        v + "700;10;40;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;",
        "",
    };
    // Numbers in the JC line use a decimal comma, as in "0,7".
    EXPECT_EQ(lines, expected);

    f.cd.config.startEdge = 1;
    // startEdge 1 switches the bank mark in the JC line from "RG" to "RD".
    EXPECT_EQ(BuildJauLines(f.cd, in)[3].substr(50), "RD;-;;PI;");
    in.origin = Origin::QuickCheck;
    lines = BuildJauLines(f.cd, in);
    ASSERT_EQ(lines.size(), 7u); // no vertical lines; the end edge carries D = 0
    EXPECT_EQ(lines[5], v + "700;10;0;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;");

    exporttest::TempFolder t;
    ASSERT_TRUE(WriteJauFile(f.cd, in, t.file("123.JAU")));
    std::string bytes = exporttest::readAll(t.file("123.JAU"));
    // The closing empty line makes the file end with an empty CRLF line.
    EXPECT_EQ(bytes.substr(bytes.size() - 5), ";\r\n\r\n");
}

TEST(Jau, TarvoSamplingAndRounding) {
    exporttest::TempFolder t;
    CDischarge cd;
    cd.config.immersion = 0.2f;
    cd.config.measuringTime = 30;
    exporttest::setEdges(cd, 0.0f, 0.0f, 10.0f, 0.0f);
    exporttest::writeTarvoFile(cd, t.file("Verticals.dat"),
                               {{0, 1.0f, 2.0f, 0.1f, 0.05f, 0, std::vector<float>(13, 0.5f)},
                                {0, 2.0f, 2.0f, 0.1f, 0.05f, 0, std::vector<float>(14, -12.0f)},
                                {0, 3.0f, 2.0f, 0.1f, 0.05f, 0, std::vector<float>(6, 0.2344f)}},
                               {13, 14, 6});
    JauInput in;
    in.origin = Origin::Tarvo;
    in.verticalDataFile = t.file("Verticals.dat");
    auto lines = BuildJauLines(cd, in);
    // Four header lines, one V line for each of the three verticals and for each of the two edges,
    // and the closing empty line.
    ASSERT_EQ(lines.size(), 4u + 5u + 1u);
    // 13 cells: s = 2, seven pairs, no padding.
    EXPECT_EQ(lines[5], "V18991230000000;100;220;30;1;35;500;55;500;75;500;95;500;115;500;135;500;155;500;0;0;");
    // 14 cells: s = 3, cells 0, 3, 6, 9, 12: five pairs, one pad, then the end pair; 12 m/s -> 9990.
    EXPECT_EQ(lines[6], "V18991230000000;200;220;30;1;35;9990;65;9990;95;9990;125;9990;155;9990;0;0;0;0;");
    // 6 cells: every cell, no pad; 0.2344 m/s -> 234 mm/s.
    EXPECT_EQ(lines[7], "V18991230000000;300;220;30;1;35;234;45;234;55;234;65;234;75;234;85;234;0;0;");
    // The end edge at 10 m is written as 1000, with zero depth and zero pairs.
    EXPECT_EQ(lines[8], "V18991230000000;1000;0;30;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;");

    RecordingUserInterface ui;
    in.ui = &ui;
    MeasuredVertical ghost = cd.Vertical(0);
    ghost.position = 5.0f;
    ghost.index = 9;
    // The added vertical points at index 9, past the three records in the file, so its profile
    // cannot be read.
    cd.AddVertical(ghost);
    lines = BuildJauLines(cd, in);
    // Once a profile cannot be read, every V line is dropped.
    EXPECT_EQ(lines.size(), 5u); // header lines and the empty line only
    ASSERT_EQ(ui.calls.size(), 1u);
    // The failure is reported once through in.ui.
    EXPECT_EQ(ui.calls[0].text, "Error reading profile");
    in.verticalDataFile = t.file("none.dat");
    // A missing data file also leaves only the header lines and the empty line.
    EXPECT_EQ(BuildJauLines(cd, in).size(), 5u);
}
