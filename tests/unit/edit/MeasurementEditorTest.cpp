// Editing a measurement without a window: the copies around an edit, the field rules, the Apply
// write-backs per instrument, Recalculate All, the cancel flow, and the power-law fitting chart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/charts/PowerLawFit.h"
#include "core/charts/VerticalViews.h"
#include "core/edit/EditCopies.h"
#include "core/edit/MeasurementEditor.h"
#include "core/lang/TLang.h"
#include "core/compute/PowerLaw.h"
#include "core/tarvo/TarvoRecord.h"
#include "core/tarvo/TarvoVerticalFile.h"
#include "core/workspace/Workspace.h"
#include "core/zox/ZoxFile.h"
#include "support/AtomicFile.h"
#include "support/Format.h"
#include "support/UserInterface.h"
#include "../workspace/WorkspaceFixture.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

// Reads a whole file. An unreadable file yields "<missing>", so a comparison with expected content
// fails visibly instead of matching an empty text.
std::string slurp(const std::string& path) { return readFile(path).value_or("<missing>"); }

// The measurements are named relative to the temporary folder `d`.
struct Fixture : test::WorkspaceSession {
    // Used as a plain string prefix: every name below is appended to it without adding a
    // separator.
    std::string d = dir.path;
    // Copies an example (a file or a folder) into the temporary folder.
    void copyExample(const std::string& relative) {
        // The copy is recursive, so a folder such as tarvo/clean keeps its contents. The
        // destination takes only the last name component, so "tarvo/clean" lands as d + "clean".
        const fs::path from = fs::path(FLOWMERE_SOURCE_DIR) / "examples" / relative;
        fs::copy(from, d + from.filename().string(), fs::copy_options::recursive);
    }
    OpenResult open(Instrument instrument, const std::string& name) {
        return WorkspaceSession::open(instrument, d + name);
    }
    std::string lastText() const { return lastMessage(); }
};

// MakeEditCopies writes the .bak copies only when none exist, so they keep the state before the
// first edit. The undo copies, named by replacing the extension's first letter with '~', are
// rewritten on every call.
TEST(EditCopies, BackupsFromTheFirstEditOnlyUndoCopiesEachTime) {
    Fixture f;
    const EditFiles files{f.d + "M.cfg", f.d + "M/Verticals.dat"};
    ASSERT_TRUE(writeFileAtomic(files.measurement, "cfg-1").ok);
    ASSERT_TRUE(makeDirectories(f.d + "M"));
    ASSERT_TRUE(writeFileAtomic(files.verticals, "dat-1").ok);
    ASSERT_TRUE(MakeEditCopies(files).ok);
    EXPECT_EQ(slurp(f.d + "M.cfg.bak"), "cfg-1");
    EXPECT_EQ(slurp(f.d + "M/Verticals.dat.bak"), "dat-1");
    EXPECT_EQ(slurp(f.d + "M.~fg"), "cfg-1");
    EXPECT_EQ(slurp(f.d + "M/Verticals.~at"), "dat-1");

    ASSERT_TRUE(writeFileAtomic(files.measurement, "cfg-2").ok);
    ASSERT_TRUE(writeFileAtomic(files.verticals, "dat-2").ok);
    // Second preparation: the .bak files still hold version 1, while the undo copy now holds
    // version 2.
    ASSERT_TRUE(MakeEditCopies(files).ok);
    EXPECT_EQ(slurp(f.d + "M.cfg.bak"), "cfg-1");
    EXPECT_EQ(slurp(f.d + "M/Verticals.dat.bak"), "dat-1");
    EXPECT_EQ(slurp(f.d + "M.~fg"), "cfg-2");

    ASSERT_TRUE(writeFileAtomic(files.measurement, "cfg-3").ok);
    ASSERT_TRUE(writeFileAtomic(files.verticals, "dat-3").ok);
    // Restore returns to the undo copies, that is, the state at the last preparation (version 2),
    // not the first-edit backup.
    ASSERT_TRUE(RestoreEditCopies(files).ok);
    EXPECT_EQ(slurp(files.measurement), "cfg-2");
    EXPECT_EQ(slurp(files.verticals), "dat-2");
    // Only the undo copies are removed; the first-edit backup survives.
    DeleteEditCopies(files);
    EXPECT_FALSE(fileExists(f.d + "M.~fg"));
    EXPECT_FALSE(fileExists(f.d + "M/Verticals.~at"));
    EXPECT_TRUE(fileExists(f.d + "M.cfg.bak"));

    // A copy that cannot be made fails the preparation and leaves no undo copy behind.
    const EditFiles missing{files.measurement, f.d + "M/Gone.dat"};
    // M.~fg was deleted just above, so its absence here shows that the measurement's copy is not
    // left behind when the verticals copy fails.
    const EditCopyResult r = MakeEditCopies(missing);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("Gone.dat"), std::string::npos);
    EXPECT_FALSE(fileExists(f.d + "M.~fg"));
}

TEST(MeasurementEditor, NumbersAsTheDialogReadsThem) {
    struct Case { const char* text; bool ok; };
    for (const Case c : {Case{"1.5", true}, Case{"-0.25", true}, Case{"3", true}, Case{"", false}, Case{"1,5", false},
                         Case{" 1", false}, Case{"abc", false}, Case{"1.5m", false}, Case{"nan", false}, Case{"inf", false}})
        EXPECT_EQ(EditNumberValid(c.text), c.ok) << c.text;
}

TEST(MeasurementEditor, TarvoVerticalRoundTripInFeetRewritesOnlyItsFields) {
    Fixture f;
    f.copyExample("tarvo/clean");
    Workspace& ws = *f.ws;
    // Units 2 selects the imperial display. The open is then expected to set lengthFactor to
    // 3.2808399 feet per metre.
    ws.discharge.settings.units = 2; // imperial display
    ASSERT_EQ(f.open(Instrument::Tarvo, "clean/MEAS.cfg"), OpenResult::Shown);
    ASSERT_NEAR(ws.discharge.settings.lengthFactor, 3.2808399, 1e-6);
    const std::string before = slurp(ws.VerticalsFilePath);

    MeasurementEditor e(ws);
    e.Show();
    ASSERT_TRUE(e.tarvo());
    // Verticals are numbered from 1 in the editor, while read() takes a zero-based index, so
    // vertical 3 is read(2).
    ASSERT_TRUE(e.ChangeVertical(3));
    const float immersion = ws.discharge.config.immersion;
    const float measured = TarvoVerticalReader(ws.VerticalsFilePath, ws.discharge).read(2)->sensor.depth;
    // The shown depth is the measured sensor depth plus the immersion, converted to feet and
    // printed with three decimals.
    EXPECT_EQ(e.text(EditField::Depth), strf("%.3f", (measured + immersion) * 3.2808399f));
    EXPECT_TRUE(e.marker().visible);
    // Apply stays disabled until a field or the valid flag changes.
    EXPECT_FALSE(e.verticalApplyEnabled());

    // Typed depth 3.609 ft: measured depth 3.609 / 3.2808399 - immersion; invalid from now on.
    e.SetText(EditField::Depth, "3.609");
    // Clearing the valid flag counts as an edit and enables Apply; a successful Apply disables it
    // again.
    e.SetValid(false);
    ASSERT_TRUE(e.verticalApplyEnabled());
    ASSERT_TRUE(e.ApplyVertical());
    EXPECT_TRUE(e.changed());
    EXPECT_FALSE(e.verticalApplyEnabled());
    const std::string after = slurp(ws.VerticalsFilePath);
    // An unchanged size means the record was rewritten in place rather than the file rebuilt.
    ASSERT_EQ(after.size(), before.size());
    // Every differing byte lies in vertical 3's valid flag (offset 8) or measured depth (sensor
    // block offset 32) -- found again by reading the record back.
    TarvoVerticalReader reader(ws.VerticalsFilePath, ws.discharge);
    ASSERT_TRUE(reader.read(2));
    const TarvoVerticalRecord& check = reader.record();
    // The record's byte offset bounds where the differing bytes may lie.
    const long long offset = reader.recordOffset();
    ASSERT_GE(offset, 0);
    EXPECT_EQ(check.identification.valid, 0);
    // Worked: 3.609 / 3.2808399 ≈ 1.10002 m in total, and the immersion is subtracted to get the
    // stored measured depth.
    EXPECT_NEAR(check.sensor.depth, 3.609 / 3.2808399 - immersion, 1e-5);
    int differing = 0;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) {
            ++differing;
            EXPECT_GE(static_cast<long long>(i), offset);
            EXPECT_LT(static_cast<long long>(i), offset + 200);
        }
    EXPECT_GT(differing, 0);
    // At most eight bytes may differ, enough for the two rewritten fields and nothing else in the
    // record.
    EXPECT_LE(differing, 8);
    // The round trip of the displayed text: shown again as 3.609.
    EXPECT_EQ(e.text(EditField::Depth), "3.609");
    // The position is converted by the same factor but, unlike the depth, gets no immersion added.
    EXPECT_EQ(e.text(EditField::Position), strf("%.3f", check.identification.position * 3.2808399f));
}

TEST(MeasurementEditor, VerticalChangedQuestionAndNotANumber) {
    Fixture f;
    f.copyExample("tarvo/clean");
    Workspace& ws = *f.ws;
    ASSERT_EQ(f.open(Instrument::Tarvo, "clean/MEAS.cfg"), OpenResult::Shown);
    const std::string before = slurp(ws.VerticalsFilePath);
    MeasurementEditor e(ws);
    e.Show();
    ASSERT_TRUE(e.ChangeVertical(2));
    const std::string shown = e.text(EditField::Position);

    // No discards the input: the file stays, vertical 3 is shown, then vertical 2 as it was.
    e.SetText(EditField::Position, "99");
    // The scripted answer replies to the question that ChangeVertical asks when the shown vertical
    // has unsaved input.
    f.ui.answers = {Answer::No};
    ASSERT_TRUE(e.ChangeVertical(3));
    EXPECT_EQ(f.lastText(), "Vertical changed but not saved. Save now ?");
    EXPECT_EQ(slurp(ws.VerticalsFilePath), before);
    // Returning to vertical 2 rereads it, so the typed 99 is gone. changed() stays false because
    // nothing was written.
    ASSERT_TRUE(e.ChangeVertical(2));
    EXPECT_EQ(e.text(EditField::Position), shown);
    EXPECT_FALSE(e.changed());

    // Not a number: refused when leaving the field and at Apply, nothing written.
    e.SetText(EditField::Position, "1,5");
    // Leaving the field with a comma decimal is refused and reported. Apply then fails too, and
    // badField names the field at fault.
    EXPECT_FALSE(e.LeaveField(EditField::Position));
    EXPECT_EQ(f.lastText(), "ERROR. Not a number !");
    EXPECT_FALSE(e.ApplyVertical());
    EXPECT_EQ(e.badField(), EditField::Position);
    EXPECT_EQ(slurp(ws.VerticalsFilePath), before);

    // Yes applies before the number changes.
    e.SetText(EditField::Position, "7.5");
    f.ui.answers = {Answer::Yes};
    // With Yes the 7.5 is written before the switch. Coming back shows it formatted to three
    // decimals, and changed() turns true.
    ASSERT_TRUE(e.ChangeVertical(3));
    ASSERT_TRUE(e.ChangeVertical(2));
    EXPECT_EQ(e.text(EditField::Position), "7.500");
    EXPECT_TRUE(e.changed());

    // The number stays within 1..verticals.
    ASSERT_TRUE(e.ChangeVertical(1000));
    EXPECT_EQ(e.verticalNumber(), e.MaximumVertical());
}

TEST(MeasurementEditor, TarvoConfigurationApplyKeepsUntouchedValuesAndRecalculates) {
    Fixture f;
    f.copyExample("tarvo/clean");
    Workspace& ws = *f.ws;
    ASSERT_EQ(f.open(Instrument::Tarvo, "clean/MEAS.cfg"), OpenResult::Shown);
    const TarvoConfiguration old = ws.discharge.config;
    const std::string cfgBefore = slurp(ws.SelectedPath);
    const float q0 = ws.result.discharge;
    MeasurementEditor e(ws);
    e.Show();
    EXPECT_EQ(e.text(EditField::FirstEdge), strf("%.2f", old.edge1Position));
    // The time correction always starts at "0", and configuration Apply is disabled until a field
    // is edited.
    EXPECT_EQ(e.text(EditField::TimeCorrection), "0");
    EXPECT_FALSE(e.configApplyEnabled());
    e.SetText(EditField::FirstEdgeFactor, "0.35");
    EXPECT_TRUE(e.configApplyEnabled());
    ASSERT_TRUE(e.ApplyConfiguration());
    // Unlike vertical Apply, configuration Apply does not disable itself after writing.
    EXPECT_TRUE(e.configApplyEnabled()); // stays enabled
    const std::string cfgAfter = slurp(ws.SelectedPath);
    ASSERT_EQ(cfgAfter.size(), cfgBefore.size());
    int differing = 0;
    for (size_t i = 0; i < cfgBefore.size(); ++i)
        if (cfgBefore[i] != cfgAfter[i]) {
            ++differing;
            // Bytes 56 to 59 are the only ones allowed to change, one four-byte value for the
            // first edge factor; every other configuration value must keep its exact bytes.
            EXPECT_TRUE(i >= 56 && i < 60) << i; // edge 1 factor only
        }
    EXPECT_GT(differing, 0);
    // The new factor and the changed discharge are checked only after RecalculateAll, while the
    // edge depth must keep its old value.
    ASSERT_TRUE(e.RecalculateAll());
    EXPECT_FLOAT_EQ(ws.discharge.config.edge1Factor, 0.35f);
    EXPECT_FLOAT_EQ(ws.discharge.config.edge1Depth, old.edge1Depth);
    EXPECT_NE(ws.result.discharge, q0);
}

TEST(MeasurementEditor, PointSlotsEditedFlagRecalculateAndTorvelCopy) {
    Fixture f;
    f.copyExample("torvel/brevik_long.tsv");
    Workspace& ws = *f.ws;
    ASSERT_EQ(f.open(Instrument::Torvel, "brevik_long.tsv"), OpenResult::Shown);
    ASSERT_EQ(ws.origin, Origin::TorvelImport);
    MeasurementEditor e(ws);
    e.Show();
    EXPECT_FALSE(e.tarvo());
    ASSERT_TRUE(e.ChangeVertical(2));
    // Point verticals are indexed by vertical number directly: ChangeVertical(2) shows
    // verticals[2]. Point depths are shown with two decimals, while Tarvo uses three.
    const PointVertical& slot = ws.point.verticals[2];
    ASSERT_GT(slot.pointCount, 0);
    EXPECT_EQ(e.text(EditField::Depth), strf("%.2f", slot.depth));
    EXPECT_TRUE(e.valid());

    // Depth of vertical 2 doubled; the totals follow after Recalculate All.
    const float oldDepth = slot.depth;
    const float q0 = ws.result.discharge;
    // The doubled depth is typed with three decimals, hence the 0.0011 tolerance on the
    // recalculated depth.
    e.SetText(EditField::Depth, strf("%.3f", 2 * oldDepth));
    ASSERT_TRUE(e.ApplyVertical());
    // Applying a vertical of a point measurement marks its slot as edited (1).
    EXPECT_EQ(ws.point.verticals[2].edited, 1);
    ASSERT_TRUE(e.RecalculateAll());
    // Recalculate All for a Torvel import writes the measurement as a ZOX file with the same stem.
    // It also writes a "_recalc" copy of the tsv beside it.
    EXPECT_EQ(e.pointPath(), f.d + "brevik_long.ZOX");
    EXPECT_EQ(e.recalcTorvelPath(), f.d + "brevik_long_recalc.tsv");
    EXPECT_TRUE(fileExists(e.recalcTorvelPath()));
    EXPECT_NEAR(ws.point.verticals[2].depth, 2 * oldDepth, 0.0011);
    EXPECT_GT(ws.result.discharge, q0);

    // A slot without points: empty fields, and empty text is not applied.
    int empty = 0;
    // The first slot in 1..MaximumVertical without points is looked for. If every slot has points,
    // this part of the test is skipped.
    for (int n = 1; n <= e.MaximumVertical() && !empty; ++n)
        if (ws.point.verticals[static_cast<size_t>(n)].pointCount == 0) empty = n;
    if (empty) {
        ASSERT_TRUE(e.ChangeVertical(empty));
        EXPECT_EQ(e.text(EditField::Position), "");
        EXPECT_FALSE(e.valid());
        // Even when marked valid, empty fields are refused as not a number, and the slot's edited
        // flag stays 0.
        e.SetValid(true);
        EXPECT_FALSE(e.ApplyVertical());
        EXPECT_EQ(f.lastText(), "ERROR. Not a number !");
        EXPECT_EQ(ws.point.verticals[static_cast<size_t>(empty)].edited, 0);
    }
}

TEST(MeasurementEditor, ZoxTimeCorrectionAskedAndFieldReset) {
    Fixture f;
    f.copyExample("zox/RIVER1.ZOX");
    Workspace& ws = *f.ws;
    ASSERT_EQ(f.open(Instrument::Zox, "RIVER1.ZOX"), OpenResult::Shown);
    const uint32_t t0 = ws.point.verticals[1].points[0].startTime;
    MeasurementEditor e(ws);
    e.Show();
    // 3600 seconds is typed into the time correction. Ok asks whether to apply it, and the Yes
    // answer adds it to the stored start times.
    e.SetText(EditField::TimeCorrection, "3600");
    f.ui.answers = {Answer::Yes};
    ASSERT_TRUE(e.Ok());
    EXPECT_EQ(e.pointPath(), f.d + "RIVER1.ZOX");
    EXPECT_EQ(f.lastText(), "Apply Time correction ?");
    // The field is reset to "0" once the correction is written.
    EXPECT_EQ(e.text(EditField::TimeCorrection), "0");
    // Reload reads the file back, so the checks below see what was written rather than what stays
    // in memory.
    ASSERT_EQ(ws.Reload(), OpenResult::Shown);
    EXPECT_EQ(ws.point.verticals[1].points[0].startTime, t0 + 3600);
    // The field is back at 0: the next write adds nothing.
    ASSERT_TRUE(e.RecalculateAll());
    EXPECT_EQ(ws.point.verticals[1].points[0].startTime, t0 + 3600);
}

TEST(EditMenuFlow, NoFileCancelWithoutAndWithChanges) {
    Fixture f;
    Workspace& ws = *f.ws;
    EditFiles files;
    // With nothing open, Begin fails with a message and prepares no copies.
    EXPECT_FALSE(EditMenuFlow::Begin(ws, files));
    EXPECT_EQ(f.lastText(), "No file to edit.");

    f.copyExample("zox/RIVER1.ZOX");
    ASSERT_EQ(f.open(Instrument::Zox, "RIVER1.ZOX"), OpenResult::Shown);
    const std::string original = slurp(f.d + "RIVER1.ZOX");
    const float q0 = ws.result.discharge;
    ASSERT_TRUE(EditMenuFlow::Begin(ws, files));
    // A ZOX measurement has no separate verticals file, so only the measurement gets an undo copy.
    EXPECT_EQ(files.verticals, "");
    EXPECT_TRUE(fileExists(f.d + "RIVER1.~fg"));
    const size_t calls = f.ui.calls.size();
    // With the fourth argument false, End asks nothing, removes the undo copy and returns false.
    EXPECT_FALSE(EditMenuFlow::End(ws, files, true, false));
    EXPECT_EQ(f.ui.calls.size(), calls); // nothing asked
    EXPECT_FALSE(fileExists(f.d + "RIVER1.~fg"));

    // Edited, written, then cancelled: Yes restores the file and shows it again.
    ASSERT_TRUE(EditMenuFlow::Begin(ws, files));
    MeasurementEditor e(ws);
    e.Show();
    e.SetText(EditField::FirstEdgeFactor, "0.10");
    ASSERT_TRUE(e.ApplyConfiguration());
    ASSERT_TRUE(e.RecalculateAll());
    EXPECT_NE(slurp(f.d + "RIVER1.ZOX"), original);
    EXPECT_NE(ws.result.discharge, q0);
    f.ui.answers = {Answer::Yes};
    // With changes and a Yes to the discard question, End restores the file from the undo copy,
    // brings back the old result and returns true. The undo copy goes away, while the first-edit
    // .bak stays.
    EXPECT_TRUE(EditMenuFlow::End(ws, files, true, e.changed()));
    EXPECT_EQ(f.lastText(), "Discard the changes ?");
    EXPECT_EQ(slurp(f.d + "RIVER1.ZOX"), original);
    EXPECT_FLOAT_EQ(ws.result.discharge, q0);
    EXPECT_FALSE(fileExists(f.d + "RIVER1.~fg"));
    EXPECT_TRUE(fileExists(f.d + "RIVER1.ZOX.bak"));
}

TEST(PowerLawFit, CurveStepsAndEnds) {
    // The surface point sits at 1.1667 (7/6 for order 6) with y = 0, and the curve ends at the
    // bottom with x = 0 and y = -1. The second point, at y = -0.05, shows the coarse step near the
    // surface.
    const ChartSeries c = PowerLawFitCurve(6);
    ASSERT_GT(c.size(), 20u);
    EXPECT_NEAR(c.points.front().x, 1.1667, 5e-5);
    EXPECT_EQ(c.points.front().y, 0);
    EXPECT_EQ(c.points.back().x, 0);
    EXPECT_EQ(c.points.back().y, -1);
    EXPECT_NEAR(c.points[1].y, -0.05, 1e-6);
    // Below 0.9 of the depth the steps are 1 mm.
    const size_t n = c.size();
    EXPECT_NEAR(c.points[n - 2].y - c.points[n - 3].y, -0.001, 1e-5);
    EXPECT_EQ(c.points[0].colour, PowerLawSeriesColour);
}

TEST(PowerLawFit, OrderWrapsAndCloseQuestion) {
    // The order wraps within 1..100: stepping down from 1 gives 100, and stepping up from 100
    // gives 1.
    EXPECT_EQ(StepPowerLawOrder(1, -1), 100);
    EXPECT_EQ(StepPowerLawOrder(100, 1), 1);
    EXPECT_EQ(StepPowerLawOrder(6, 1), 7);
    CDischarge d;
    RecordingUserInterface ui;
    // Closing with the current exponent (6 for a fresh CDischarge) asks nothing and returns false.
    EXPECT_FALSE(ClosePowerLawFit(d, 6, ui));
    EXPECT_TRUE(ui.calls.empty());
    ui.answers = {Answer::No};
    // With a different order, No keeps the exponent and returns false, while Yes stores the new
    // order and returns true.
    EXPECT_FALSE(ClosePowerLawFit(d, 7, ui));
    EXPECT_EQ(d.PowerLawExponent(), 6);
    ui.answers = {Answer::Yes};
    EXPECT_TRUE(ClosePowerLawFit(d, 7, ui));
    EXPECT_EQ(ui.calls.back().text, "Use new powerlaw setting ?");
    EXPECT_EQ(d.PowerLawExponent(), 7);
}

TEST(PowerLawFit, MeasuredPointsRelativeAndDeepCellsLeftOut) {
    test::TempDir dir;
    const std::string path = dir.file("Verticals.dat");
    std::string data;
    for (int v = 1; v <= 2; ++v) {
        TarvoIdentificationBlock id;
        id.valid = 1;
        id.verticalNumber = static_cast<int16_t>(v);
        id.cellCount = 12;
        id.version = 200;
        id.position = static_cast<float>(v);
        // Only the first record can contribute, since relative velocities divide by the instrument
        // mean velocity.
        id.instrumentMeanVelocity = v == 1 ? 0.5f : 0.0f; // the second cannot be made relative
        TarvoGeometryBlock g;
        g.cellSize = 0.1f;
        g.blanking = 0.2f;
        TarvoSensorBlock s;
        s.depth = 0.83f; // with immersion 0.05: 0.88 m, so cells 1..6 (down to 0.85 m) are inside
        TarvoStatisticsBlock st;
        std::vector<TarvoCell> cells(12);
        for (auto& c : cells) c.beam1 = -0.2f, c.beam2 = 0.2f;
        const auto rec = EncodeTarvoRecord(id, g, s, st, cells);
        data.append(rec.begin(), rec.end());
    }
    ASSERT_TRUE(writeFileAtomic(path, data).ok);
    CDischarge d;
    d.config.immersion = 0.05f;
    const PowerLawFitChart chart = BuildPowerLawFit(path, d, 6);
    // Six points come from the first record's cells 1..6. Worked: cell k lies 0.2 + 0.05 + k × 0.1
    // m deep, so cell 6 is at 0.85 m and cell 7, at 0.95 m, falls below 0.88 m.
    ASSERT_EQ(chart.vx.size(), 6u);
    // The depth is made relative to the total depth: -0.35 / 0.88 ≈ -0.398 for the first cell.
    EXPECT_NEAR(chart.vx.points[0].y, -(0.1 + 0.2 + 0.05) / 0.88, 1e-5);
    const TarvoVerticalRecord level; // pitch 0, like every record of the file
    // A default record, with pitch 0 like the file's, gives the same horizontal velocity. Dividing
    // it by the mean velocity of 0.5 makes it relative.
    EXPECT_NEAR(chart.vx.points[0].x, TarvoProfile(d, level).HorizontalVelocity(-0.2f, 0.2f) / 0.5, 1e-5);
    EXPECT_EQ(chart.caption, "Powerlaw plot for : " + path);
    // An empty path and a missing file both give an empty series rather than an error.
    EXPECT_TRUE(BuildPowerLawFit("", d, 6).vx.empty());
    EXPECT_TRUE(BuildPowerLawFit(dir.file("none.dat"), d, 6).vx.empty());
}

} // namespace
} // namespace fm
