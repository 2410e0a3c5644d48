/*
 * Checks WriteTarvoTextOutput and WriteDepthFile against exact line text. The Measurement fixture
 * writes records to M/Verticals.dat in its own TempDir, sets a small configuration and loads the
 * vertical list that both writers read. lines splits output at CRLF, and findLine returns the
 * first line that starts with a prefix. Most checks therefore pick a row by its label and compare
 * fixed-width columns.
 */
#include "TarvoFixtures.h"
#include "core/export/DepthFile.h"
#include "core/export/TextOutput.h"
#include "core/export/TextOutputOptions.h"
#include "core/tarvo/TarvoVerticalFile.h"

#include <gtest/gtest.h>

#include <sstream>

using fm::CDischarge;
using namespace tarvo_test;

namespace {
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        // A trailing CRLF gives no empty last line, because start steps to exactly text.size() and
        // the loop ends.
        start = end + 2;
    }
    return out;
}
const std::string* findLine(const std::vector<std::string>& ls, const std::string& prefix) {
    for (const auto& l : ls)
        if (l.rfind(prefix, 0) == 0) return &l;
    return nullptr;
}

struct Measurement {
    TempDir dir;
    CDischarge d;
    // Initialised from dir, so dir must stay declared before it; members are initialised in
    // declaration order.
    std::string verticals = dir.file("M/Verticals.dat");
    explicit Measurement(const std::vector<Record>& records) {
        writeBytes(verticals, join(records));
        d.config.edge1Position = 0;
        d.config.edge2Position = 10;
        d.config.immersion = 0.05f;
        d.config.softwareVersion = 1234;
        fm::TarvoConfiguration::setText(d.config.operatorName, u"J\u00f6rg");
        d.unitSystemName = "Metric";
        fm::LoadTarvoVerticalList(d, verticals);
    }
};
} // namespace

TEST(TarvoTextOutput, ProfilesToSeparateFiles) {
    Record a(1, 2.0f), b(1, 2.0f), c(2, 5.0f);
    // Times are in days, so 10 s is 10 / 86400. a and b share number 1 and position 2 and appear
    // as two columns of the same vertical in M_001.txt.
    b.id.time = a.id.time + 10.0 / 86400; // 10 s later
    Measurement m({a, b, c});
    fm::TextOutputOptions o; // defaults: everything on but depth per cell
    const std::string out = m.dir.file("M/M.TXT");
    EXPECT_EQ(WriteTarvoTextOutput(m.d, m.verticals, out, o), 1); // records of the last group

    const auto p1 = lines(readText(m.dir.file("M/M_001.txt")));
    const auto p2 = lines(readText(m.dir.file("M/M_002.txt")));
    ASSERT_NE(findLine(p1, "Vertical  "), nullptr);
    EXPECT_EQ(*findLine(p1, "Vertical  "), "Vertical         1       1");
    EXPECT_EQ(*findLine(p1, "Time(s)   "), "Time(s)          0      10");
    EXPECT_EQ(*findLine(p2, "Vertical  "), "Vertical         2");
    EXPECT_EQ(*findLine(p1, "Temp(\xB0"
                            "C)  "),
              "Temp(\xB0"
              "C)     12.50   12.50");
    // Cell table: title, then per-depth mean and deviation (equal cells: deviation 0).
    EXPECT_NE(findLine(p1, std::string(10 + 2 * 8, ' ') + "     Depth     MeanV       StD"), nullptr);
    const std::string* row = findLine(p1, "V1__1     ");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->substr(0, 26), "V1__1       -0.200  -0.200");
    // Both records have beam1 -0.2 in every cell, so the row mean is -0.200 and the deviation
    // 0.000.
    EXPECT_EQ(row->substr(row->size() - 20), "    -0.200     0.000");

    const std::string main = readText(out);
    const auto ml = lines(main);
    EXPECT_EQ(ml[0].substr(0, 6), "Date: ");
    EXPECT_EQ(ml[1], "Sensor_SN:     321");
    EXPECT_EQ(ml[2], "Software_V:    1234");
    EXPECT_EQ(ml[4], "Made_by:       J\xF6rg"); // 8-bit text
    EXPECT_NE(findLine(ml, "------------SUMMARY"), nullptr);
    EXPECT_NE(findLine(ml, "------------DETAILS"), nullptr);
    EXPECT_EQ(findLine(ml, "Vx__1"), nullptr); // the cell tables went to the profile files
    EXPECT_NE(main.find("Total Q : "), std::string::npos);
    EXPECT_NE(main.find(" \xB1 "), std::string::npos);
    // Position 2.0 is re-measured: the list holds two verticals.
    EXPECT_EQ(*findLine(ml, "Position  "), "Position     2.000   5.000");
}

TEST(TarvoTextOutput, SingleFileOptions) {
    Record a(1, 2.0f, 15), b(2, 5.0f, 12);
    a.cells[0].beam1 = -0.4f; // the first cell differs between the records: deviation shown
    Measurement m({a, b});
    fm::TextOutputOptions o;
    o.summary = false;
    o.profilesToSeparateFiles = false;
    o.invalidCells = false;
    const std::string out = m.dir.file("out.txt");
    EXPECT_EQ(WriteTarvoTextOutput(m.d, m.verticals, out, o), 2);
    const auto ml = lines(readText(out));
    EXPECT_EQ(findLine(ml, "------------SUMMARY"), nullptr);
    EXPECT_EQ(findLine(ml, "------------DETAILS"), nullptr); // belongs to the summary lines
    EXPECT_EQ(*findLine(ml, "GoodCells "), "GoodCells       10      10");
    // Good cells shown, the rest blank; the shorter record is blank past its own cells too.
    EXPECT_EQ(findLine(ml, "V1__10    ")->substr(0, 26), "V1__10      -0.200  -0.200");
    EXPECT_EQ(findLine(ml, "V1__11    ")->substr(0, 26), "V1__11                    ");
    EXPECT_EQ(findLine(ml, "V1__15    ")->substr(0, 26), "V1__15                    ");
    const std::string* first = findLine(ml, "V1__1     ");
    // Cell 1 is -0.4 in a and -0.2 in b. The mean is -0.3, and the sample deviation sqrt((0.1^2 +
    // 0.1^2) / 1) = 0.1414 prints as 0.141.
    EXPECT_EQ(first->substr(first->size() - 20), "    -0.300     0.141");
    // A row with one value has deviation 0.
    const std::string* r13 = findLine(ml, "V1__13    ");
    // Row 13 lies past b's 12 cells, so only a contributes.
    EXPECT_EQ(r13->substr(r13->size() - 20), "    -0.200     0.000");

    o.standardDeviations = false;
    o.depthPerCell = true;
    o.invalidCells = true;
    EXPECT_EQ(WriteTarvoTextOutput(m.d, m.verticals, out, o), 2);
    const auto dl = lines(readText(out));
    EXPECT_NE(findLine(dl, std::string(10, ' ') + "   Depth        " + "   Depth        "), nullptr);
    const std::string* cell1 = findLine(dl, "Vx__1     ");
    EXPECT_EQ(cell1->substr(10, 8), "    0.35"); // cos 0 x 1 x 0.1 + 0.2 + 0.05
}

TEST(TarvoTextOutput, LongLinesAreCutAndFailuresReported) {
    std::vector<Record> many;
    for (int i = 0; i < 1100; ++i) many.emplace_back(static_cast<int16_t>(i + 1), 0.01f * i + 1, 2);
    Measurement m(many);
    fm::TextOutputOptions o;
    o.profilesToSeparateFiles = false;
    const std::string out = m.dir.file("long.txt");
    EXPECT_EQ(WriteTarvoTextOutput(m.d, m.verticals, out, o), 1100);
    const auto ml = lines(readText(out));
    const std::string* vertical = findLine(ml, "Vertical  ");
    ASSERT_NE(vertical, nullptr);
    // The 10 label characters plus 1100 columns of 8 would make 8810, so the line is cut at 8000
    // and the file still carries on to Nr.of_Cells.
    EXPECT_EQ(vertical->size(), 8000u); // 10 + 1100 x 8 characters, cut
    EXPECT_EQ(findLine(ml, "Position  ")->size(), 8000u);
    EXPECT_NE(findLine(ml, "Nr.of_Cells:"), nullptr);

    // Each failure returns -1: a missing verticals file, or an output folder that does not exist,
    // for the single file and for separate profile files alike.
    EXPECT_EQ(WriteTarvoTextOutput(m.d, m.dir.file("none.dat"), out, o), -1);
    EXPECT_EQ(WriteTarvoTextOutput(m.d, m.verticals, m.dir.file("no/folder/x.txt"), o), -1);
    o.profilesToSeparateFiles = true;
    EXPECT_EQ(WriteTarvoTextOutput(m.d, m.verticals, m.dir.file("no/folder/x.txt"), o), -1);
}

TEST(TarvoTextOutput, RecordsLongerThanTheLoadedMeasurement) {
    // The cell table is sized by the largest cell count of the loaded measurement; a file with
    // longer records (changed since, or another file) must not overflow it.
    Measurement m({Record(1, 2.0f, 5)});
    ASSERT_EQ(m.d.largestCellCount, 5);
    Record longer(1, 2.0f, 8), shorter(2, 3.0f, 3);
    writeBytes(m.dir.file("other.dat"), join({shorter, longer}));
    fm::TextOutputOptions o;
    o.profilesToSeparateFiles = false;
    EXPECT_EQ(WriteTarvoTextOutput(m.d, m.dir.file("other.dat"), m.dir.file("o.txt"), o), 2);
    const auto ml = lines(readText(m.dir.file("o.txt")));
    ASSERT_NE(findLine(ml, "V2__8     "), nullptr);
    // The table grows to 8 rows although the loaded measurement had at most 5. The shorter first
    // record leaves its 8-character column blank, and the longer record's 0.200 stays in its own
    // column.
    EXPECT_EQ(findLine(ml, "V2__8     ")->substr(0, 26), "V2__8                0.200"); // lined up
    EXPECT_EQ(findLine(ml, "V2__3     ")->substr(0, 26), "V2__3        0.200   0.200");
}

TEST(TarvoDepthFile, Examples) {
    TempDir dir;
    CDischarge d;
    d.config.edge1Position = 0.5f;
    d.config.edge1Depth = 0;
    d.config.edge2Position = 7;
    d.config.edge2Depth = 0.1f;
    fm::MeasuredVertical v;
    v.valid = 1;
    v.position = 2;
    v.depth = 1.25f;
    d.AddVertical(v);
    const std::string path = dir.file("M_DEPTH.TXT");
    EXPECT_EQ(WriteDepthFile(d, path, true, 0), 1);
    // With the flag true and base 0 each depth is written negated (edge 1's 0 as 0.00). With false
    // and base 100 depths are added to 100, and lengthFactor 2 scales positions and depths alike.
    EXPECT_EQ(readText(path), "0.50,0.00\r\n2.00,-1.25\r\n7.00,-0.10\r\n");
    EXPECT_EQ(WriteDepthFile(d, path, false, 100), 1);
    EXPECT_EQ(readText(path), "0.50,100.00\r\n2.00,101.25\r\n7.00,100.10\r\n");
    d.settings.lengthFactor = 2;
    EXPECT_EQ(WriteDepthFile(d, path, false, 0), 1);
    EXPECT_EQ(readText(path), "1.00,0.00\r\n4.00,2.50\r\n14.00,0.20\r\n");

    d.ClearVerticals();
    // With no verticals the return is 0, but the file is still written with just the two edge
    // lines.
    EXPECT_EQ(WriteDepthFile(d, path, true, 0), 0);
    EXPECT_EQ(lines(readText(path)).size(), 2u);
    EXPECT_EQ(WriteDepthFile(d, dir.file("no/folder/D.TXT"), true, 0), -1);
}
