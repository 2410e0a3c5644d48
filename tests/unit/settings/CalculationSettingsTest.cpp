// The calculation settings dialog's rules (spinners, key filter, defaults, what OK stores and
// copies) and what the window does with them: the keys in force from the start, no reload of a
// point measurement, the Tarvo reload, and "Apply to All Verticals".
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/lang/TLang.h"
#include "core/settings/CalculationSettings.h"
#include "core/workspace/Workspace.h"
#include "core/zox/ZoxFile.h"
#include "support/AtomicFile.h"
#include "support/UserInterface.h"
#include "../support/TempDir.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

// StepPowerLaw cycles through 2..10, and StepDepthPercent cycles through 10..100 in tens; both
// wrap at each end. Worked cases: 9 up 3 goes 10, 2, 3; 90 up 2 goes 100, 10. A position outside
// the range (15 with one step, 0 with none) comes out as the bottom of its range, 2 or 10.
TEST(CalculationSettings, SpinnersWrapAround) {
    struct Case {
        int position, steps, expected;
    };
    for (const Case& c : {Case{10, 1, 2}, Case{2, -1, 10}, Case{6, 1, 7}, Case{9, 3, 3}, Case{15, 1, 2}})
        EXPECT_EQ(StepPowerLaw(c.position, c.steps), c.expected) << c.position << " " << c.steps;
    for (const Case& c : {Case{100, 1, 10}, Case{10, -1, 100}, Case{80, 1, 90}, Case{90, 2, 10}, Case{0, 0, 10}})
        EXPECT_EQ(StepDepthPercent(c.position, c.steps), c.expected) << c.position << " " << c.steps;
}

// FilterCalculationKey returns the character to insert, or '\0' to drop the key. A second minus or
// a second point is dropped. Letters such as 'e' are dropped even in an empty text. Backspace
// passes, and a comma becomes a point unless the text already holds one.
TEST(CalculationSettings, KeyFilterKeepsOneSignAndOneDecimalPoint) {
    EXPECT_EQ(FilterCalculationKey("", '-'), '-');
    EXPECT_EQ(FilterCalculationKey("-1.5", '-'), '\0');
    EXPECT_EQ(FilterCalculationKey("-1.5", '.'), '\0');
    EXPECT_EQ(FilterCalculationKey("-1.5", 'x'), '\0');
    EXPECT_EQ(FilterCalculationKey("0.8", '\b'), '\b');
    EXPECT_EQ(FilterCalculationKey("1", ','), '.');
    EXPECT_EQ(FilterCalculationKey("1.2", ','), '\0');
    EXPECT_EQ(FilterCalculationKey("", 'e'), '\0');
}

using Folder = test::TempFolder;

// Without an INI file the dialog form and the model start from different defaults. The form shows
// units index 1 and coefficient "0.86", while the model runs with units 1 and a bottom coefficient
// of 0.
TEST(CalculationSettings, NoSettingsFileShowsImperialWhileTheProgramRunsMetric) {
    Folder d;
    RecordingUserInterface ui;
    Workspace ws(ui, lang(), d.path + "Flowmere.INI");
    const CalculationSettingsForm& f = ws.calculationSettings;
    EXPECT_EQ(f.unitsIndex, 1);
    EXPECT_EQ(f.bottomCoefficient, "0.86");
    EXPECT_EQ(f.powerLaw, 6);
    EXPECT_EQ(f.depthPercent, 80);
    EXPECT_TRUE(f.useBeam3);
    EXPECT_FALSE(f.useBeam3Only || f.useCompass || f.numericalAverage);
    EXPECT_EQ(f.beam3Threshold, "0");
    EXPECT_EQ(ws.discharge.settings.units, 1);
    EXPECT_EQ(ws.discharge.settings.defaultBottomCoefficient, 0.0f);

    // OK as it stands: Units 1 stored, CDischarge imperial at once, display units unchanged.
    std::string error;
    ASSERT_TRUE(StoreCalculationSettings(ws.ProgramSettings, f, error)) << error;
    // With no measurement open, applying reloads nothing and reports NothingChosen without any
    // message.
    EXPECT_EQ(ws.ApplyCalculationSettings(), OpenResult::NothingChosen);
    // The stored index 1 shows up in the model as units 2, and the model's bottom coefficient
    // takes the form's 0.86.
    EXPECT_EQ(ws.discharge.settings.units, 2);
    EXPECT_EQ(ws.discharge.settings.defaultBottomCoefficient, 0.86f);
    EXPECT_EQ(ws.units.LengthFactor, 1.0f);
    EXPECT_TRUE(ui.calls.empty());
}

// Writes through a bare IniFile with no Workspace, checks the file text, then reads the values
// back through the same IniFile.
TEST(CalculationSettings, OkWritesTheKeysInOrderAndKeepsTheTexts) {
    Folder d;
    IniFile ini(d.path + "Flowmere.INI");
    CalculationSettingsForm f;
    f.beam3Threshold = "-1.";
    f.bottomCoefficient = "0.9";
    f.unitsIndex = 0;
    std::string error;
    ASSERT_TRUE(StoreCalculationSettings(ini, f, error)) << error;
    const auto text = readFile(d.path + "Flowmere.INI");
    ASSERT_TRUE(text);
    const std::string s(text->begin(), text->end());
    size_t at = 0;
    for (const char* line : {"DepthPercent=80", "PowerLaw=6", "UseBeam3=1", "UseBeam3Only=0", "UseBeam3Threshold=-1.",
                             "UseCompass=0", "UseNumericalAverage=0", "Units=0", "BottomCoefficient=0.9"}) {
        const size_t next = s.find(line);
        ASSERT_NE(next, std::string::npos) << line << " in\n" << s;
        // next + 1 > at means next >= at, so the first key, found while at is still 0, passes.
        // Every later key must sit at or after the one before it in the file.
        EXPECT_GT(next + 1, at) << line;
        at = next;
    }
    // The same values come back, also the ones without a dialog default of their own.
    const CalculationSettingsForm back = ReadCalculationSettings(ini);
    EXPECT_EQ(back.unitsIndex, 0);
    EXPECT_EQ(back.beam3Threshold, "-1.");
    EXPECT_EQ(back.bottomCoefficient, "0.9");
}

// CopyCalculationSettings copies the form into the model field by field and stops at the first
// text that will not parse. Here power law, depth and beam 3 are copied before the threshold "-"
// fails with one message. The coefficient and compass flag after it keep the model's values.
TEST(CalculationSettings, CopyStopsAtTheFirstFieldThatIsNoNumber) {
    CDischarge d;
    RecordingUserInterface ui;
    CalculationSettingsForm f;
    f.powerLaw = 9;
    f.depthPercent = 50;
    f.useBeam3 = false;
    f.beam3Threshold = "-";
    f.bottomCoefficient = "0.7";
    f.useCompass = true;
    EXPECT_FALSE(CopyCalculationSettings(f, d, ui));
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].text, "'-' is not a valid floating point value");
    EXPECT_EQ(d.PowerLawExponent(), 9);
    EXPECT_EQ(d.settings.depthPercent, 50);
    EXPECT_FALSE(d.settings.useBeam3);
    EXPECT_EQ(d.settings.defaultBottomCoefficient, 0.0f); // not reached
    EXPECT_FALSE(d.settings.useCompassCorrection);
}

// Copies of the committed examples in a temporary folder.
struct Examples {
    Folder d;
    // Members are initialised in declaration order, so d must stay first because zox and tarvo
    // read d.path.
    std::string zox = d.path + "RIVER1.ZOX";
    std::string tarvo = d.path + "MEAS.cfg";
    Examples() {
        const fs::path src = fs::path(FLOWMERE_SOURCE_DIR) / "examples";
        fs::copy_file(src / "zox/RIVER1.ZOX", zox);
        fs::copy_file(src / "tarvo/clean/MEAS.cfg", tarvo);
        // The cfg's MEAS folder is copied recursively beside it under the same name.
        fs::copy(src / "tarvo/clean/MEAS", d.path + "MEAS", fs::copy_options::recursive);
    }
};

// Declaring ui before ws means the Workspace, which is given ui, is destroyed before ui.
struct Window {
    RecordingUserInterface ui;
    std::unique_ptr<Workspace> ws;
    explicit Window(const std::string& ini) { ws = std::make_unique<Workspace>(ui, lang(), ini); }
    // Opens the file as the given instrument, expects it to be shown, and returns the computed
    // discharge for comparison.
    float open(Instrument instrument, const std::string& path) {
        FileChoice c;
        c.instrument = instrument;
        c.selectedPath = path;
        EXPECT_EQ(ws->OpenMeasurement(c), OpenResult::Shown) << path;
        return ws->result.discharge;
    }
};

// Prepends the section header. A failed write aborts only this helper, since a fatal gtest
// assertion returns from the function it is in.
void writeIni(const std::string& path, const std::string& settings) {
    ASSERT_TRUE(writeFileAtomic(path, "[Settings]\r\n" + settings).ok);
}

// Three windows: none.INI with no keys, stored.INI with two keys, and none.INI with the same two
// values set by hand after start. For both instruments, the stored keys must give the hand-set
// result, and leaving them out must give a different one.
TEST(CalculationSettings, StoredKeysAreInForceFromTheStartLikeTheOptions) {
    Examples e;
    const std::string none = e.d.path + "none.INI", stored = e.d.path + "stored.INI";
    writeIni(stored, "UseNumericalAverage=1\r\nDepthPercent=60\r\n");

    Window plain(none), withKeys(stored), withOptions(none);
    withOptions.ws->options.useNumericalAverage = true;
    withOptions.ws->discharge.settings.depthPercent = 60;
    // UseNumericalAverage=1 from the file is already in options right after construction.
    EXPECT_TRUE(withKeys.ws->options.useNumericalAverage);

    const float zoxPlain = plain.open(Instrument::Zox, e.zox);
    const float zoxKeys = withKeys.open(Instrument::Zox, e.zox);
    EXPECT_NE(zoxPlain, zoxKeys);
    EXPECT_EQ(zoxKeys, withOptions.open(Instrument::Zox, e.zox));

    const float tarvoPlain = plain.open(Instrument::Tarvo, e.tarvo);
    const float tarvoKeys = withKeys.open(Instrument::Tarvo, e.tarvo);
    EXPECT_NE(tarvoPlain, tarvoKeys);
    EXPECT_EQ(tarvoKeys, withOptions.open(Instrument::Tarvo, e.tarvo));
}

// For a point (Zox) measurement, OK updates options and model but leaves the shown discharge and
// the file alone until Reload. For Tarvo, OK recomputes at once and returns Shown.
TEST(CalculationSettings, OkReloadsATarvoMeasurementButNoPointMeasurement) {
    Examples e;
    Window w(e.d.path + "Flowmere.INI");
    Workspace& ws = *w.ws;

    const float zoxBefore = w.open(Instrument::Zox, e.zox);
    const auto zoxTime = fs::last_write_time(e.zox);
    ws.calculationSettings.numericalAverage = true;
    ws.calculationSettings.bottomCoefficient = "0.5";
    EXPECT_EQ(ws.ApplyCalculationSettings(), OpenResult::NothingChosen);
    EXPECT_EQ(ws.result.discharge, zoxBefore); // nothing recomputed
    EXPECT_TRUE(ws.options.useNumericalAverage);
    EXPECT_EQ(ws.discharge.settings.defaultBottomCoefficient, 0.5f);
    EXPECT_EQ(fs::last_write_time(e.zox), zoxTime);
    EXPECT_EQ(ws.Reload(), OpenResult::Shown); // the next load uses them
    EXPECT_NE(ws.result.discharge, zoxBefore);

    const float tarvoBefore = w.open(Instrument::Tarvo, e.tarvo);
    ws.calculationSettings.depthPercent = 50;
    EXPECT_EQ(ws.ApplyCalculationSettings(), OpenResult::Shown);
    EXPECT_EQ(ws.discharge.settings.depthPercent, 50);
    EXPECT_NE(ws.result.discharge, tarvoBefore);
}

// Each call gets one scripted answer from the recording UI.
TEST(CalculationSettings, ApplyToAllVerticalsRewritesTheZoxFileOnlyOnYes) {
    Examples e;
    Window w(e.d.path + "Flowmere.INI");
    Workspace& ws = *w.ws;
    w.open(Instrument::Zox, e.zox);
    const auto original = readFile(e.zox);
    ws.calculationSettings.bottomCoefficient = "0.42";

    w.ui.answers = {Answer::No};
    EXPECT_FALSE(ws.ApplyBottomCoefficientToAllVerticals());
    ASSERT_EQ(w.ui.calls.size(), 1u);
    EXPECT_EQ(w.ui.calls[0].title, "Warning");
    // The literal is split after the hex escape because a hex escape would otherwise take the
    // following 'f' as another digit.
    EXPECT_EQ(w.ui.calls[0].text, "Apply the bottom co\xC3\xAB" "fficient to all verticals ?");
    EXPECT_EQ(readFile(e.zox), original);

    const DischargeResult shown = ws.result;
    w.ui.answers = {Answer::Yes};
    EXPECT_TRUE(ws.ApplyBottomCoefficientToAllVerticals());
    EXPECT_EQ(ws.result.discharge, shown.discharge); // nothing recomputed
    EXPECT_NE(readFile(e.zox), original);

    // Read back: every vertical has the new coefficient, the points are those of the original.
    PointMeasurement before, after;
    ZoxSideData side;
    // Both files decode with the same side struct, and only the vertical data is compared.
    DecodeZox(*original, before, side);
    DecodeZox(*readFile(e.zox), after, side);
    // v runs to verticals inclusive, so index verticals is checked too. Verticals with no points
    // are skipped.
    for (int v = 0; v <= after.result.verticals; ++v) {
        const PointVertical& a = after.verticals[static_cast<size_t>(v)];
        const PointVertical& b = before.verticals[static_cast<size_t>(v)];
        if (a.pointCount == 0) continue;
        EXPECT_FLOAT_EQ(a.bottomCoefficient, 0.42f) << v;
        ASSERT_EQ(a.pointCount, b.pointCount) << v;
        for (int k = 0; k < a.pointCount; ++k) {
            EXPECT_EQ(a.points[static_cast<size_t>(k)].vx, b.points[static_cast<size_t>(k)].vx);
            EXPECT_EQ(a.points[static_cast<size_t>(k)].pointDepth, b.points[static_cast<size_t>(k)].pointDepth);
        }
    }

    // A Tarvo measurement on show: asked, but no file is written.
    w.open(Instrument::Tarvo, e.tarvo);
    const auto cfg = readFile(e.tarvo);
    w.ui.answers = {Answer::Yes};
    // With Yes given for a Tarvo measurement, the call returns false and the cfg stays byte for
    // byte the same.
    EXPECT_FALSE(ws.ApplyBottomCoefficientToAllVerticals());
    EXPECT_EQ(readFile(e.tarvo), cfg);
}

} // namespace
} // namespace fm
