/*
 * Tests how the report builder turns summary fields, captions and a quality-check record into
 * report paragraphs. Fixture fills the fields, sets the column unit w to 7 and supplies a 26-entry
 * check record whose values pass. Each test then changes one input: origin, header method, a check
 * field, a translator or a caption. It checks line texts, tab stops, colours and heights. Tab
 * stops are expected to be whole multiples of w, also when columns are fitted to longer captions.
 */
#include "core/present/ReportBuilder.h"

#include <gtest/gtest.h>

#include "core/present/Captions.h"
#include "core/present/SummaryField.h"

using namespace fm;

namespace {

// src holds pointers to captions and fields, so a copied Fixture would still point at the
// original's members; each test builds its own.
struct Fixture {
    Captions captions;
    SummaryTexts fields;
    ReportSource src;
    Fixture() {
        for (const auto& [field, text] : std::initializer_list<std::pair<SummaryField, const char*>>{
                 {SummaryField::SiteName, "Rhine"},
                 {SummaryField::StationNr, "4711"},
                 {SummaryField::DateTime, "15-03-2019 10:00:00"},
                 {SummaryField::TotalDischarge, "12.3456"},
                 {SummaryField::StDDischarge, "0.40"},
                 {SummaryField::Averaging, "30"},
                 {SummaryField::Overall, "5.1"},
                 {SummaryField::Width, "12.50"}})
            fields.set(field, text);
        src.captions = &captions;
        src.fields = &fields;
        // Unit for every tab stop and indent; the tests expect multiples such as 15 * 7.
        src.w = 7;
        // A complete quality-check record: the values pass every limit.
        src.qaFields = {"QC", "", "", "30", "5", "0.5", "", "100", "100", "30.0", "32.0", "90", "90", "",
                        "12.5", "0.35", "12.1", "60", "60", "", "40", "10", "0.2", "", "3.0", "12"};
    }
    // Builds a fresh document each call, so it reflects whatever src holds at that moment.
    std::vector<std::string> lines() {
        ReportDocument d;
        BuildMeasurementReport(d, src);
        return d.lines();
    }
    // rfind at position 0 is a starts-with test; returns the first matching paragraph or nullptr.
    const ReportParagraph* find(const ReportDocument& d, const std::string& prefix) {
        for (const auto& p : d.paragraphs())
            if (p.text.rfind(prefix, 0) == 0) return &p;
        return nullptr;
    }
};

// Exact match only; npos when absent.
size_t indexOf(const std::vector<std::string>& lines, const std::string& text) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text) return i;
    return std::string::npos;
}

} // namespace

TEST(ReportBuilder, HeaderAndSummaryPairCaptionsWithFieldTexts) {
    Fixture f;
    ReportDocument d;
    BuildMeasurementReport(d, f.src);
    auto lines = d.lines();
    ASSERT_GE(lines.size(), 16u);
    EXPECT_EQ(lines[0], " ");
    EXPECT_EQ(lines[1], "Discharge Measurement Summary");
    EXPECT_EQ(lines[2], "Rhine");
    EXPECT_EQ(lines[3], "Station Nr.\t4711\tMeasurement Nr.\t");
    EXPECT_EQ(lines[4], "Date/Time\t15-03-2019 10:00:00\t\tOperator:\t");
    EXPECT_EQ(lines[7], "Measurement method:\t\tDischarge measurement method:\t");
    EXPECT_EQ(lines[8], "Averaging time:\t30 Seconds\tGuidance\t");
    EXPECT_EQ(lines[14], "Discharge\t12.3456 +/- 0.40\tTemperature\t\tQuality\t");
    // After a Torvel import the window hides "+/-" and its empty field: so does the report.
    Fixture torvel;
    torvel.src.origin = Origin::TorvelImport;
    torvel.fields.set(SummaryField::StDDischarge, "");
    EXPECT_EQ(torvel.lines().at(14), "Discharge\t12.3456\tTemperature\t\tQuality\t");
    // Tab stops are multiples of w, the indent is one w, heights 20 px after the first heading.
    const auto& p = d.paragraphs()[3];
    EXPECT_EQ(p.tabStopsPt, (std::vector<int>{15 * 7, 25 * 7, 40 * 7, 50 * 7, 65 * 7}));
    EXPECT_EQ(p.leftIndentPt, 7);
    EXPECT_EQ(p.heightPx, 20);
    EXPECT_EQ(d.paragraphs()[0].alignment, ReportAlignment::Center);
    EXPECT_EQ(d.paragraphs()[1].alignment, ReportAlignment::Left);
    // No ice section for a non-ice method: the uncertainty heading follows the summary directly.
    EXPECT_EQ(lines[16], "Uncertainty According to ISO 748");
    EXPECT_EQ(lines[17], "Overall\t5.1 %\t");
    // Time-series stops: 8, 11, 14, 19, 24, 29, 35, 41, 46 ... 101 w.
    const auto* ts = f.find(d, "Time Series");
    ASSERT_NE(ts, nullptr);
    ASSERT_EQ(ts->tabStopsPt.size(), 20u);
    std::vector<int> firstNine(ts->tabStopsPt.begin(), ts->tabStopsPt.begin() + 9);
    // These are 8, 11, 14, 19, 24, 29, 35, 41 and 46 times w = 7.
    EXPECT_EQ(firstNine, (std::vector<int>{56, 77, 98, 133, 168, 203, 245, 287, 322}));
    EXPECT_EQ(ts->tabStopsPt.back(), 101 * 7);
}

TEST(ReportBuilder, IceSectionOnlyForTheIceMethods) {
    // Includes 14, past the method table, which must not get the ice section.
    for (int method : {0, 7, 8, 9, 11, 12, 13, 14}) {
        Fixture f;
        f.src.headerMethod = method;
        auto lines = f.lines();
        bool ice = indexOf(lines, "ICE Measurement") != std::string::npos;
        EXPECT_EQ(ice, method == 7 || method == 8 || method == 12 || method == 13) << method;
    }
}

TEST(ReportBuilder, NoQualityCheckWhenTheRecordHasOneLine) {
    Fixture f;
    f.src.qaFields = {"0"};
    auto lines = f.lines();
    size_t field = indexOf(lines, "Field Quality Check");
    ASSERT_NE(field, std::string::npos);
    EXPECT_EQ(lines[field + 1], "No Quality Check conducted");
    EXPECT_EQ(lines[field + 2], " ");
    EXPECT_EQ(lines[field + 3], "Notes");
    // Three lines above the heading: with one entry in the record the value for field 22 is
    // missing, leaving that cell empty.
    EXPECT_EQ(lines[field - 3], "Max. Single Point Depth\t\tMax. Velocity Gradient\t"); // field 22 absent
}

TEST(ReportBuilder, CheckRowsLimitsAndColours) {
    struct Case {
        const char* what;
        size_t field;
        std::string value;
        std::string rowPrefix;
        std::string expected; // whole row text
        bool red;
    } cases[] = {
        {"all pass", 0, "", "Valid Measurements", "Valid Measurements \t25 \tPass \t15.00 \t35.00", false},
        {"angle limit capped at 20", 25, "35", "Mean Flow Angle", "Mean Flow Angle(\xb0) \t3.0 \tPass \t-20.00 \t20.00", false},
        {"angle limit from field 25", 25, "2", "Mean Flow Angle", "Mean Flow Angle(\xb0) \t3.0 \tFAIL \t-2.00 \t2.00", true},
        {"not a number inside limits (field 25 = 12)", 24, "x", "Mean Flow Angle", "Mean Flow Angle(\xb0) \tx \tFail \t-12.00 \t12.00", false},
        {"not a number below limits", 5, "--", "Mean V", "Mean V(m/s) \t-- \tFAIL \t-0.25 \t2.50", true},
        {"limit itself passes", 16, "15", "Battery", "Battery Voltage \t15 \tPass \t9.00 \t15.00", false},
        {"correlation ratio with 0", 12, "0", "Correlation Check", "Correlation Check \t 0.0 \tFAIL \t0.80 \t1.20", true},
        {"not whole counts as 1", 4, "abc", "Valid Measurements", "Valid Measurements \t29 \tPass \t15.00 \t35.00", false},
        {"SNR limit default 10", 21, "?", "SNR Beam 1", "SNR Beam 1 (dB) \t30.0 \tPass \t10.00 \t100.00", false},
        {"SNR limit from field 21", 21, "31", "SNR Beam 1", "SNR Beam 1 (dB) \t30.0 \tFAIL \t31.00 \t100.00", true},
    };
    for (const auto& c : cases) {
        Fixture f;
        // Field 0 means no change, so the first case checks the fixture as it stands.
        if (c.field) f.src.qaFields[c.field] = c.value;
        ReportDocument d;
        BuildQualityCheckTables(d, f.src);
        const auto* p = f.find(d, c.rowPrefix);
        ASSERT_NE(p, nullptr) << c.what;
        EXPECT_EQ(p->text, c.expected) << c.what;
        EXPECT_EQ(p->color == ReportRed, c.red) << c.what;
        EXPECT_EQ(p->heightPx, 15) << c.what;
        EXPECT_EQ(d.paragraphs().back().color, ReportBlack) << c.what; // a red row does not colour the next
    }
}

TEST(ReportBuilder, QuickQualityCheckHasItsOwnTable) {
    Fixture f;
    f.src.origin = Origin::QuickCheck;
    ReportDocument d;
    BuildQualityCheckTables(d, f.src);
    auto lines = d.lines();
    EXPECT_NE(indexOf(lines, "Quick Quality Check"), std::string::npos);
    EXPECT_EQ(indexOf(lines, "Quality Threshold Settings"), std::string::npos);
    EXPECT_EQ(indexOf(lines, "Field Quality Check"), std::string::npos);
    const auto* snr = f.find(d, "SNR (dB)");
    ASSERT_NE(snr, nullptr);
    // The quick table averages the two beams: (30.0 + 32.0) / 2 = 31.0.
    EXPECT_EQ(snr->text, "SNR (dB) \t31.0 \tPass \t10.00 \t100.00"); // mean of 30.0 and 32.0
    EXPECT_NE(f.find(d, "Temperature (\xb0" "C)"), nullptr);
    EXPECT_EQ(f.find(d, "Correlation Beam 1"), nullptr);
    EXPECT_EQ(d.lines().back().rfind("Noise level Beam 2", 0), 0u);
}

TEST(ReportBuilder, TranslationsReplaceHeadingsAndResults) {
    Fixture f;
    // Unknown keys return the default, so only "Pass" and the notes heading change.
    f.src.translate = [](const std::string& key, const std::string& def) {
        if (key == "Pass") return std::string("OK");
        if (key == "Report_Notes") return std::string("Notizen");
        return def;
    };
    auto lines = f.lines();
    EXPECT_NE(indexOf(lines, "Notizen"), std::string::npos);
    EXPECT_NE(indexOf(lines, "Valid Measurements \t25 \tOK \t15.00 \t35.00"), std::string::npos);
}

TEST(ReportBuilder, LongerCaptionsOfALanguageWidenTheColumns) {
    Fixture f;
    f.captions.set(Caption::MeasureMethod, "Messverfahren:");
    f.captions.set(Caption::SectionMethod, "Berechnungsverfahren Abfluss:");
    f.captions.set(Caption::MaxStandardDeviation, "Max. Standardabweichung");
    const std::vector<int> stated{15 * 7, 25 * 7, 40 * 7, 50 * 7, 65 * 7};
    ReportDocument english;
    BuildMeasurementReport(english, f.src);
    // Without fitting, the longer captions leave the stated stops in place.
    EXPECT_EQ(f.find(english, "Messverfahren:")->tabStopsPt, stated) << "without fitting: the stated stops";

    f.src.fitColumns = true;
    ReportDocument fitted;
    BuildMeasurementReport(fitted, f.src);
    const ReportParagraph* method = f.find(fitted, "Messverfahren:");
    ASSERT_NE(method, nullptr);
    // The third stop, 40 * 7 = 280, moves right to make room for the longer captions.
    EXPECT_GT(method->tabStopsPt[2], stated[2]);
    // The station line shares the fitted stops, so all rows of that table stay aligned.
    EXPECT_EQ(f.find(fitted, "Station Nr.")->tabStopsPt, method->tabStopsPt) << "one table, one set of columns";
    // Every piece that has text after it starts at its own stop, on every line of the report,
    // and every stop is still a whole number of units.
    for (const auto& p : fitted.paragraphs()) {
        for (int stop : p.tabStopsPt) EXPECT_EQ(stop % 7, 0);
        const auto pieces = LayoutReportLine(p, ReportFontWidth);
        // Piece k follows the k-th tab, so it must start at stop k - 1; a trailing empty piece is
        // skipped, and k stays within the number of stops.
        for (size_t k = 1; k < pieces.size() && k <= p.tabStopsPt.size(); ++k)
            if (!pieces[k].text.empty() || k + 1 < pieces.size()) {
                EXPECT_EQ(pieces[k].x, p.tabStopsPt[k - 1]) << p.text;
            }
    }
}
