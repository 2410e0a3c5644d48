// The presentation model of the summary: field texts, memo lines and the unit/date rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/lang/TLang.h"
#include "core/workspace/Workspace.h"
#include "support/AtomicFile.h"
#include "support/DateTime.h"
#include "support/UserInterface.h"
#include "../support/TempDir.h"

namespace fm {
namespace {

// A workspace over a settings file with the given text (none when empty).
struct Fixture {
    // The settings text is written before the Workspace is built because the settings are already
    // in effect right after construction (the imperial test checks units just then); with no text
    // no file exists and the defaults apply.
    explicit Fixture(const std::string& ini = {}) {
        if (!ini.empty()) writeFileAtomic(dir + "Flowmere.INI", ini);
        ws = std::make_unique<Workspace>(ui, lang(), dir + "Flowmere.INI");
    }
    test::TempDir folder;
    // Relies on declaration order: folder is initialised before dir uses its path, and ws,
    // declared last, is destroyed before ui and folder.
    std::string dir = folder.path() + "/";
    RecordingUserInterface ui;
    std::unique_ptr<Workspace> ws;
};

// A small Tarvo-like measurement put straight into the records.
void fillMeasurement(Workspace& ws, DischargeResult& r) {
    auto& c = ws.discharge.config;
    // Edges at 0.5 and 7.0 give the width 7.0 - 0.5 = 6.50 shown in the summary.
    c.edge1Position = 0.5f;
    c.edge2Position = 7.0f;
    c.blanking = 0.1f;
    c.immersion = 0.05f;
    c.measuringTime = 40;
    // Stored as a whole number; 125 is shown as 1.25.
    c.softwareVersion = 125;
    c.waterLevel1 = 1.234f;
    c.waterLevel2 = 1.25f;
    // The u-umlaut checks that the operator name comes out as the single 8-bit byte \xFC in the
    // field.
    TarvoConfiguration::setText(c.operatorName, u"J. M\u00fcller");
    TarvoConfiguration::setText(c.notes, u"Clear water");
    ws.discharge.siteName = "M1";
    ws.discharge.instrumentName = "Tarvo";
    ws.discharge.serialNumber = "0001";
    // Method 11 is shown as Powerlaw and sections as MID in the summary.
    ws.discharge.measurement.measurementMethod = 11;
    ws.discharge.measurement.startTime = EncodeDateTime(2021, 3, 24, 10, 15, 0);
    ws.discharge.measurement.endTime = EncodeDateTime(2021, 3, 24, 10, 45, 30);
    MeasuredVertical v;
    v.valid = 1;
    v.goodCells = 10;
    v.position = 2.0f;
    v.depth = 1.25f;
    v.meanVelocity = 0.4f;
    ws.discharge.AddVertical(v);
    v.position = 4.0f;
    v.meanVelocity = 0.6f;
    ws.discharge.AddVertical(v);
    v.position = 5.0f;
    v.goodCells = 0; // no good cell: not counted for the velocity range
    v.meanVelocity = 3.0f;
    ws.discharge.AddVertical(v);
    // The result counts all three verticals, while the summary's shownVerticals is 2 because the
    // third has no good cell.
    r.verticals = 3;
    r.discharge = 1.0f;
    r.dischargeStd = 0.05f;
    r.area = 8.0f;
    r.wettedPerimeter = 7.0f;
    // Area over width: 8.0 / 6.5 = 1.2307692.
    r.meanDepth = 1.2307692f;
    // Discharge over area: 1.0 / 8.0, shown as 0.125 in memo1[4].
    r.meanVelocity = 0.125f;
}

// With no settings file everything is metric; AppendUnitCaptions runs before the measurement is
// shown.
TEST(ShowMeasurement, MetricTarvoFieldsAndMemoLines) {
    Fixture f;
    Workspace& ws = *f.ws;
    ws.AppendUnitCaptions();
    DischargeResult r;
    fillMeasurement(ws, r);
    ws.ShowMeasurement(r, nullptr);
    const SummaryView& s = ws.summary;
    // A filled result raises no message, unlike the empty-result test.
    EXPECT_TRUE(f.ui.calls.empty());
    EXPECT_EQ(s.field(SummaryField::Width), "6.50");
    EXPECT_EQ(s.field(SummaryField::Version), "1.25");
    EXPECT_EQ(s.field(SummaryField::Blanking), "0.10");
    EXPECT_EQ(s.field(SummaryField::Averaging), "40");
    EXPECT_EQ(s.field(SummaryField::GaugeStart), "1.234");
    EXPECT_EQ(s.field(SummaryField::TotalDischarge), "1.0000");
    EXPECT_EQ(s.field(SummaryField::StDDischarge), "0.05");
    EXPECT_EQ(s.field(SummaryField::TotalArea), "8.000");
    // Area over wetted perimeter: 8.0 / 7.0 = 1.143.
    EXPECT_EQ(s.field(SummaryField::HydrRadius), "1.143");
    // Min and max come only from the two verticals with good cells (0.4 and 0.6); the third, at
    // 3.0, is passed over.
    EXPECT_EQ(s.field(SummaryField::MinVelocity), "0.400");
    EXPECT_EQ(s.field(SummaryField::MaxVelocity), "0.600");
    EXPECT_EQ(s.shownVerticals, 2);
    // Start and end differ, so both times appear joined by '>'; with equal times only the start is
    // shown, as the imperial test checks.
    EXPECT_EQ(s.field(SummaryField::DateTime), "24-03-2021 10:15:00 > 10:45:30");
    EXPECT_EQ(s.field(SummaryField::MeasureMethod), "Powerlaw");
    EXPECT_EQ(s.field(SummaryField::SectionMethod), "MID");
    EXPECT_EQ(s.field(SummaryField::SurfaceFactor), "--");
    EXPECT_EQ(s.field(SummaryField::IceFactor), "--");
    EXPECT_EQ(s.field(SummaryField::IceCoefficient), "--");
    EXPECT_EQ(s.field(SummaryField::DepthSensor), "OFF");
    EXPECT_EQ(s.field(SummaryField::Guidance), "DISABLED");
    EXPECT_EQ(s.field(SummaryField::StartEdge), "LEFT");
    EXPECT_EQ(s.field(SummaryField::Operator), "J. M\xFCller"); // 8-bit text
    EXPECT_EQ(s.field(SummaryField::MeanSurfaceVelocity), "");   // -9999: not measured
    EXPECT_EQ(s.field(SummaryField::Overall), "");               // no uncertainty record for Tarvo
    // The bracketed 6 is the default power-law exponent asserted in DefaultsAndUnreadableNumbers.
    EXPECT_EQ(s.powerLawSeriesTitle, "Powerlaw [6]");
    EXPECT_FALSE(s.widthIsZero);

    // memo1[3] pairs the discharge with its deviation after "+/-"; memo2 ends with the
    // configuration notes as they stand.
    ASSERT_EQ(s.memo1.size(), 9u);
    EXPECT_EQ(s.memo1[0], "Site:                : M1                                                ");
    EXPECT_EQ(s.memo1[3], "Discharge(m\xB3/s)      : 1.0000     +/- 0.05                ");
    EXPECT_EQ(s.memo1[4], "Width(m)             : 6.50       Mean Velocity(m/s)   : 0.125     ");
    EXPECT_EQ(s.memo1[7], "Discharge measurement method: : MID        Measurement method:  : Powerlaw  ");
    ASSERT_EQ(s.memo2.size(), 3u);
    EXPECT_EQ(s.memo2[1], "Wetted Perimeter(m)  : 7.000      Hydr. Radius(m)      : 1.143     ");
    EXPECT_EQ(s.memo2[2], "Clear water");
    // The notes open with a General heading and the notes text with a trailing space; the
    // Verticals heading follows at index 3.
    ASSERT_GE(ws.notes.size(), 4u);
    EXPECT_EQ(ws.notes[0], "_ General _");
    EXPECT_EQ(ws.notes[1], "Clear water ");
    EXPECT_EQ(ws.notes[3], "_ Verticals _");
}

// Units=1 in the settings file is read as the unit value 2, named Imperial, with a month-first
// date format.
TEST(ShowMeasurement, ImperialDisplayOfMetricDataAndTheCaptionsOnce) {
    Fixture f("[Settings]\r\nUnits=1\r\n");
    Workspace& ws = *f.ws;
    EXPECT_EQ(ws.discharge.settings.units, 2);
    EXPECT_EQ(ws.units.DateDisplayFormat, "MM/DD/YYYY");
    ws.AppendUnitCaptions();
    ws.AppendUnitCaptions(); // a second open adds nothing
    EXPECT_EQ(ws.captions.get(Caption::TotalDischarge), "Discharge(ft\xB3/s)");
    EXPECT_EQ(ws.discharge.unitSystemName, "Imperial");
    // The data scheme is set to metric while the display keeps the imperial setting, so metric
    // values are converted when shown.
    ws.ApplyUnitScheme(1, ws.discharge.settings.units); // Tarvo data are metric
    DischargeResult r;
    fillMeasurement(ws, r);
    // Equal start and end times reduce the date field to the start alone.
    ws.discharge.measurement.endTime = ws.discharge.measurement.startTime;
    ws.ShowMeasurement(r, nullptr);
    // 1.0 m³/s times dischargeFactor 35.314667 gives 35.3147.
    EXPECT_EQ(ws.summary.field(SummaryField::TotalDischarge), "35.3147");
    EXPECT_EQ(ws.summary.field(SummaryField::DateTime), "03/24/2021 10:15:00");
    EXPECT_EQ(ws.discharge.settings.dischargeFactor, 35.314667f);
}

TEST(ShowMeasurement, MetricDisplayOfImperialPointData) {
    Fixture f;
    Workspace& ws = *f.ws;
    // The reverse of the imperial test: data scheme 2, display 1, so imperial data are shown in
    // metric.
    ws.ApplyUnitScheme(2, 1);
    DischargeResult r;
    fillMeasurement(ws, r);
    // 10 ft is shown as 3.05 m (10 x 0.3048 = 3.048); the surface velocities 2.0 and 1.0 become
    // 0.610 and 0.305 by the same factor.
    ws.discharge.config.maxDepth = 10.0f;
    ws.discharge.measurement.measurementMethod = 9; // ISO, Surface
    ws.discharge.measurement.surfaceCoefficient = 0.85f;
    // depthSensor, guidance and startEdge set to 1 turn the OFF, DISABLED and LEFT of the first
    // test into ON, ENABLED and RIGHT.
    ws.discharge.measurement.depthSensor = 1;
    ws.discharge.measurement.guidance = 1;
    ws.discharge.config.startEdge = 1;
    r.maxSurfaceVelocity = 2.0f;
    r.meanSurfaceVelocity = 1.0f;
    // Passing a record fills Overall (34.44 shown as 34.4) and the verticals share (1.88 shown as
    // 1.9); with nullptr both stay empty.
    UncertaintyResult u{34.44f, 1.88f, 1.0f, 0.5f, 3.0f, 10.0f, 0.5f};
    ws.ShowMeasurement(r, &u);
    const SummaryView& s = ws.summary;
    EXPECT_EQ(s.field(SummaryField::MaxDepth), "3.05");
    EXPECT_EQ(s.field(SummaryField::SurfaceFactor), "0.85");
    EXPECT_EQ(s.field(SummaryField::MaxSurfaceVelocity), "0.610");
    EXPECT_EQ(s.field(SummaryField::MeanSurfaceVelocity), "0.305");
    EXPECT_EQ(s.field(SummaryField::Overall), "34.4");
    EXPECT_EQ(s.field(SummaryField::NrStationsUncertainty), "1.9");
    EXPECT_EQ(s.field(SummaryField::DepthSensor), "ON");
    EXPECT_EQ(s.field(SummaryField::Guidance), "ENABLED");
    EXPECT_EQ(s.field(SummaryField::StartEdge), "RIGHT");
}

TEST(ShowMeasurement, VersionsWidthZeroTorvelAndIceRules) {
    struct Case {
        int version;
        const char* shown;
    };
    // Versions of 1000 and above are shown divided by 1000, lower ones divided by 100: 1250 and
    // 125 both read 1.25, 999 reads 9.99, 1000 reads 1.00.
    for (Case c : {Case{125, "1.25"}, Case{1250, "1.25"}, Case{999, "9.99"}, Case{1000, "1.00"}}) {
        // A fresh Fixture for each case, so nothing carries over between versions.
        Fixture f;
        DischargeResult r;
        fillMeasurement(*f.ws, r);
        f.ws->discharge.config.softwareVersion = static_cast<int16_t>(c.version);
        f.ws->ShowMeasurement(r, nullptr);
        EXPECT_EQ(f.ws->summary.field(SummaryField::Version), c.shown) << c.version;
    }

    Fixture f;
    Workspace& ws = *f.ws;
    DischargeResult r;
    fillMeasurement(ws, r);
    // Equal edges give zero width: the flag is set and the field reads 0.00.
    ws.discharge.config.edge2Position = ws.discharge.config.edge1Position;
    ws.discharge.measurement.measurementMethod = 8; // Ice, Two point
    // Under method 8 the same coefficient fills both ice fields and makes the ice series active.
    ws.discharge.measurement.iceCoefficient = 0.89f;
    // With a Torvel origin the standard deviation is hidden: its field is empty and memo1[3] shows
    // the plain Discharge caption without a deviation.
    ws.origin = Origin::TorvelImport;
    ws.ShowMeasurement(r, nullptr);
    EXPECT_TRUE(ws.summary.widthIsZero);
    EXPECT_EQ(ws.summary.field(SummaryField::Width), "0.00");
    EXPECT_FALSE(ws.summary.stdDischargeVisible);
    EXPECT_EQ(ws.summary.field(SummaryField::StDDischarge), "");
    EXPECT_EQ(ws.summary.memo1.at(3), "Discharge            : 1.0000    "); // no "+/-" either
    EXPECT_EQ(ws.summary.field(SummaryField::IceFactor), "0.89");
    EXPECT_EQ(ws.summary.field(SummaryField::IceCoefficient), "0.89");
    EXPECT_TRUE(ws.summary.iceSeriesActive);
}

TEST(ShowMeasurement, EmptyResultShowsTheErrorAndLeavesTheTotalsEmpty) {
    Fixture f;
    Workspace& ws = *f.ws;
    DischargeResult r;
    fillMeasurement(ws, r);
    // Zero verticals in the result bring one error message; fields filled before that check keep
    // their text, while the totals and memo1 stay empty.
    r.verticals = 0;
    ws.ShowMeasurement(r, nullptr);
    ASSERT_EQ(f.ui.calls.size(), 1u);
    EXPECT_EQ(f.ui.calls[0].kind, MessageKind::Error);
    EXPECT_EQ(f.ui.calls[0].text, "Error showing verticals. (Maybe all verticals are marked invalid ?)");
    EXPECT_TRUE(ws.summary.noVerticalsShown);
    EXPECT_EQ(ws.summary.field(SummaryField::SiteName), "M1"); // fields before the check are filled
    EXPECT_EQ(ws.summary.field(SummaryField::TotalArea), "");  // the totals are not
    EXPECT_TRUE(ws.summary.memo1.empty());
}

TEST(ProgramSettings, DefaultsAndUnreadableNumbers) {
    Fixture none;
    const auto& st = none.ws->discharge.settings;
    EXPECT_EQ(st.units, 1);
    EXPECT_EQ(none.ws->LanguageCode, "EN");
    EXPECT_EQ(none.ws->discharge.PowerLawExponent(), 6);
    EXPECT_EQ(st.maxPercentQ, 10);
    EXPECT_EQ(st.warningPercentQ, 5);
    EXPECT_TRUE(st.useBeam3);
    EXPECT_EQ(st.defaultBottomCoefficient, 0.0f);
    EXPECT_EQ(none.ws->units.DateDisplayFormat, "dd-mm-yyyy");
    EXPECT_FALSE(fileExists(none.dir + "Flowmere.INI")); // start-up never writes it

    Fixture odd("[Settings]\r\nUseBeam3Threshold=abc\r\nBottomCoefficient=0.86\r\nPowerLaw=0\r\n"
                "SelectedLanguageName=CN\r\nUseCompass=1\r\n");
    // An unreadable number reads as 0 and shows no message.
    EXPECT_EQ(odd.ws->discharge.settings.beam3Threshold, 0.0f);
    EXPECT_EQ(odd.ws->discharge.settings.defaultBottomCoefficient, 0.86f);
    EXPECT_EQ(odd.ws->discharge.PowerLawExponent(), 6); // 0 would divide by zero: refused
    EXPECT_TRUE(odd.ws->discharge.settings.useCompassCorrection);
    // The language code is kept as written; under it the discharge label is the plain "(m3/s)".
    EXPECT_EQ(odd.ws->LanguageCode, "CN");
    EXPECT_EQ(odd.ws->units.DischargeLabel, "(m3/s)");
    EXPECT_TRUE(odd.ui.calls.empty());
}

} // namespace
} // namespace fm
