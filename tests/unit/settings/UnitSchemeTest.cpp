/*
 * Tests ApplyUnitScheme, which derives conversion factors, unit labels and the date format from
 * the stored units, the display units and the language code. It also tests the page layout reset
 * and the instrument choice. Stored units 2 mean the data is in feet, and display units 2 mean
 * feet are shown.
 */
#include <gtest/gtest.h>

#include "core/workspace/PageLayout.h"
#include "core/settings/UnitScheme.h"
#include "support/Format.h"

namespace fm {
namespace {

TEST(UnitScheme, FactorsLabelsAndDateFormatPerStoredAndDisplayUnits) {
    struct Case {
        int stored, display;
        const char* language;
        float length, velocity, discharge, area, metreToData;
        const char* lengthLabel;
        const char* dischargeLabel;
        const char* areaLabel;
        const char* dateFormat;
    };
    // Stored 0 behaves like 1. MetreToDataFactor depends only on the stored units and is 3.2808399
    // when the data is in feet. For CN and RU the labels use a plain digit instead of the byte the
    // other languages use.
    const Case cases[] = {
        {1, 1, "EN", 1, 1, 1, 1, 1, "(m)", "(m\xB3/s)", "(m\xB2)", "dd-mm-yyyy"},
        {0, 1, "EN", 1, 1, 1, 1, 1, "(m)", "(m\xB3/s)", "(m\xB2)", "dd-mm-yyyy"},
        {2, 1, "EN", 0.3048f, 0.3048f, 0.028316846f, 0.092903033f, 3.2808399f, "(m)", "(m\xB3/s)", "(m\xB2)", "dd-mm-yyyy"},
        {1, 2, "EN", 3.2808399f, 3.2808399f, 35.314667f, 10.763911f, 1, "(ft)", "(ft\xB3/s)", "(ft\xB2)", "MM/DD/YYYY"},
        {2, 2, "DE", 1, 1, 1, 1, 3.2808399f, "(ft)", "(ft\xB3/s)", "(ft\xB2)", "MM/DD/YYYY"},
        {1, 2, "CN", 3.2808399f, 3.2808399f, 35.314667f, 10.763911f, 1, "(ft)", "(ft3/s)", "(ft2)", "MM/DD/YYYY"},
        {2, 1, "RU", 0.3048f, 0.3048f, 0.028316846f, 0.092903033f, 3.2808399f, "(m)", "(m3/s)", "(m2)", "dd-mm-yyyy"},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE tags every failure in this iteration with its case.
        SCOPED_TRACE(strf("stored %d display %d %s", c.stored, c.display, c.language));
        UnitScheme s;
        ApplyUnitScheme(s, c.stored, c.display, c.language);
        EXPECT_EQ(s.LengthFactor, c.length);
        EXPECT_EQ(s.VelocityFactor, c.velocity);
        EXPECT_EQ(s.DischargeFactor, c.discharge);
        EXPECT_EQ(s.AreaFactor, c.area);
        EXPECT_EQ(s.MetreToDataFactor, c.metreToData);
        EXPECT_EQ(s.LengthLabel, c.lengthLabel);
        EXPECT_EQ(s.DischargeLabel, c.dischargeLabel);
        EXPECT_EQ(s.AreaLabel, c.areaLabel);
        EXPECT_EQ(s.DateDisplayFormat, c.dateFormat);
    }
}

// Once an imperial display has set the date format, a later metric call does not reset it, while
// the factors follow the new call.
TEST(UnitScheme, ImperialDateFormatStaysForTheRestOfTheRun) {
    UnitScheme s;
    ApplyUnitScheme(s, 1, 2, "EN");
    ApplyUnitScheme(s, 1, 1, "EN"); // metric display leaves the date format alone
    EXPECT_EQ(s.DateDisplayFormat, "MM/DD/YYYY");
    EXPECT_EQ(s.LengthFactor, 1.0f);
}

TEST(UnitScheme, DisplayedValuesFollowTheFloatFactors) {
    UnitScheme s;
    ApplyUnitScheme(s, 2, 1, "EN"); // imperial data shown metric
    // 10 ft x 0.3048 is 3.048 in float, printed as 3.05.
    EXPECT_EQ(strf("%.2f", 10.0f * s.LengthFactor), "3.05");
    ApplyUnitScheme(s, 1, 2, "EN"); // metric data shown imperial
    // 1 m3/s x 35.314667 rounds to 35.3147 at four places.
    EXPECT_EQ(strf("%.4f", 1.0f * s.DischargeFactor), "35.3147");
}

TEST(PageLayout, ResetHidesThePointPagesAndRestoresTheTarvoExports) {
    PageLayout p;
    ShowRawSamplePages(p);
    ShowQualityCheckPages(p);
    p.exportXml = false;
    p.mainPage = "Summary";
    p.warningSeriesActive = true;
    // ResetPageLayout hides the raw and quality pages shown above, brings back both Tarvo exports,
    // and selects Graphics and Velocity again.
    ResetPageLayout(p);
    PageLayout fresh;
    EXPECT_FALSE(p.timeSeriesPage);
    EXPECT_FALSE(p.fieldQualityCheckPage);
    EXPECT_FALSE(p.dischargeSummaryPage);
    EXPECT_FALSE(p.verticalsDataPage);
    EXPECT_TRUE(p.summaryPage);
    EXPECT_FALSE(p.exportTimeSeries);
    EXPECT_FALSE(p.exportQualityCheck);
    EXPECT_TRUE(p.exportTextfile);
    EXPECT_TRUE(p.exportXml);
    EXPECT_EQ(p.mainPage, "Graphics");
    EXPECT_EQ(p.verticalChartPage, "Velocity");
    EXPECT_FALSE(p.warningSeriesActive);
    // Torvel turns off line heading and power-law analyses, and Tarvo turns line heading back on.
    ApplyInstrumentChoice(p, Instrument::Torvel);
    EXPECT_FALSE(p.lineHeadingEnabled);
    EXPECT_FALSE(p.powerlawAnalyses);
    ApplyInstrumentChoice(p, Instrument::Tarvo);
    EXPECT_TRUE(p.lineHeadingEnabled);
    EXPECT_FALSE(p.zoxFirmwareUpgrade);
}

} // namespace
} // namespace fm
