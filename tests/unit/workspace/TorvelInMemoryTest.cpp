// A Torvel file read in memory (the batch commands) shows exactly what the window's way shows, which
// writes the converted .ZOX beside the file and loads it from there; the in-memory read leaves the
// folder as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/export/ReportDocument.h"
#include "core/lang/TLang.h"
#include "core/workspace/OutputGuard.h"
#include "core/workspace/Workspace.h"
#include "support/AtomicFile.h"
#include "support/UserInterface.h"
#include "../support/TempDir.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

// Names and contents of every file below `dir`.
std::vector<std::string> Listing(const std::string& dir) {
    // Each entry pairs a path with its contents ("?" when unreadable) and the list is sorted, so
    // two listings compare equal only when the same files hold the same bytes, whatever order the
    // iterator visits them in.
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        out.push_back(e.path().string() + "\n" + readFile(e.path().string()).value_or("?"));
    std::sort(out.begin(), out.end());
    return out;
}

struct Opened {
    RecordingUserInterface ui;
    std::unique_ptr<Workspace> ws;
    OpenResult result;
    // Each opening builds its own Workspace over the given program settings path and records its
    // own messages; importInMemory is set before OpenMeasurement so that this open takes the
    // chosen way.
    Opened(const std::string& settings, const std::string& tsv, bool inMemory) {
        ws = std::make_unique<Workspace>(ui, lang(), settings);
        ws->options.importInMemory = inMemory;
        FileChoice c;
        c.instrument = Instrument::Torvel;
        c.selectedPath = tsv;
        result = ws->OpenMeasurement(c);
    }
};

// Flattens the filled summary fields into name=text strings so that two summaries compare as
// lists.
std::vector<std::string> Fields(const SummaryView& s) {
    std::vector<std::string> out;
    s.fields.forEachFilled([&](SummaryField f, const std::string& text) {
        out.push_back(std::string(SummaryFieldName(f)) + "=" + text);
    });
    return out;
}

// Appends each row's date to its fields so that the dates take part in the comparison too.
std::vector<std::vector<std::string>> Rows(const std::vector<ZoxGridRow>& rows) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : rows) {
        out.push_back(r.fields);
        out.back().push_back(r.date);
    }
    return out;
}

// Parameterised by the name of an example file under examples/torvel.
class TorvelInMemory : public ::testing::TestWithParam<const char*> {};

TEST_P(TorvelInMemory, ShowsWhatTheWindowShowsAndWritesNothing) {
    test::TempDir dir;
    const std::string folder = dir.path() + "/m";
    fs::create_directories(folder);
    // The two dots in the name show which part each derived file takes: the side settings is
    // a.INI, the converted file a.b.ZOX.
    const std::string tsv = folder + "/a.b.tsv";
    fs::copy_file(fs::path(FLOWMERE_SOURCE_DIR) / "examples" / "torvel" / GetParam(), tsv);
    // The side settings file of the measurement, which both ways read (BASE.INI beside the file).
    ASSERT_TRUE(writeFileAtomic(folder + "/a.INI", "[Settings]\r\nStationNr=77\r\n").ok);
    // The program settings file sits outside the measurement folder, so it never enters the
    // listing.
    const std::string settings = dir.path() + "/Flowmere.INI";

    // The snapshot is taken before the in-memory open, which runs first; after the window's open
    // the folder would already hold the .ZOX.
    const auto before = Listing(folder);
    Opened memory(settings, tsv, true);
    ASSERT_EQ(memory.result, OpenResult::Shown);
    EXPECT_EQ(Listing(folder), before) << "a read in memory wrote into the folder";
    EXPECT_TRUE(memory.ui.calls.empty());

    // The window's way opens second and is expected to write a.b.ZOX beside the file and keep its
    // path.
    Opened window(settings, tsv, false);
    ASSERT_EQ(window.result, OpenResult::Shown);
    ASSERT_TRUE(fileExists(folder + "/a.b.ZOX"));
    EXPECT_EQ(window.ws->ZoxFilePath, folder + "/a.b.ZOX");

    const Workspace& m = *memory.ws;
    const Workspace& w = *window.ws;
    EXPECT_EQ(m.origin, w.origin);
    EXPECT_EQ(m.SelectedFileName, w.SelectedFileName);
    ASSERT_TRUE(m.MeasurementSettings && w.MeasurementSettings);
    EXPECT_EQ(m.MeasurementSettings->path(), folder + "/a.INI");
    EXPECT_EQ(m.MeasurementSettings->path(), w.MeasurementSettings->path());
    EXPECT_EQ(m.MeasurementSettings->readString("Settings", "StationNr", ""), "77");
    // Nothing to read again, but the write-back lands where the window's does and the .ZOX the
    // window reads stays guarded against an export over it.
    EXPECT_TRUE(m.ZoxFilePath.empty());
    // Both ways report the same write-back path even though the in-memory read keeps no
    // ZoxFilePath.
    EXPECT_EQ(m.RecalcTorvelPath(), w.RecalcTorvelPath());
    // A non-empty answer means an export onto a.b.ZOX counts as replacing the open measurement.
    EXPECT_FALSE(OutputReplacesMeasurement(m, {folder + "/a.b.ZOX"}).empty());

    // From here every shown product of the two reads is compared: summary fields, memos, reports,
    // notes, point tables and raw records, down to discharge and uncertainty.
    EXPECT_EQ(Fields(m.summary), Fields(w.summary));
    EXPECT_EQ(m.summary.memo1, w.summary.memo1);
    EXPECT_EQ(m.summary.memo2, w.summary.memo2);
    EXPECT_EQ(m.summary.memoNotes, w.summary.memoNotes);
    EXPECT_EQ(ReportPlainText(m.summary.report), ReportPlainText(w.summary.report));
    EXPECT_EQ(ReportPlainText(m.summary.qualityReport), ReportPlainText(w.summary.qualityReport));
    EXPECT_EQ(m.notes, w.notes);
    EXPECT_EQ(m.pointData.verticalsTable, w.pointData.verticalsTable);
    EXPECT_EQ(m.pointData.warnings, w.pointData.warnings);
    EXPECT_EQ(m.pointData.issues, w.pointData.issues);
    EXPECT_EQ(m.pointData.timeSeries, w.pointData.timeSeries);
    EXPECT_EQ(Rows(m.pointData.pointRows), Rows(w.pointData.pointRows));
    EXPECT_EQ(m.pointLoad.textOutputName, w.pointLoad.textOutputName);
    EXPECT_EQ(m.point.header.bytes, w.point.header.bytes);
    EXPECT_EQ(m.point.rawRecords, w.point.rawRecords);
    EXPECT_EQ(m.discharge.VerticalCount(), w.discharge.VerticalCount());
    EXPECT_EQ(m.result.discharge, w.result.discharge);
    EXPECT_EQ(m.uncertainty.overall, w.uncertainty.overall);
}

// Runs once with a short and once with a long example file.
INSTANTIATE_TEST_SUITE_P(Examples, TorvelInMemory, ::testing::Values("brevik_short.tsv", "brevik_long.tsv"));

TEST(TorvelInMemoryFailure, FailedImportSaysWhatTheWindowSays) {
    test::TempDir dir;
    const std::string tsv = dir.path() + "/bad.tsv";
    // A file holding only a site line, which the import fails on.
    ASSERT_TRUE(writeFileAtomic(tsv, "Site: x\r\n").ok);
    Opened memory(dir.path() + "/Flowmere.INI", tsv, true);
    Opened window(dir.path() + "/Flowmere.INI", tsv, false);
    EXPECT_EQ(memory.result, OpenResult::Failed);
    ASSERT_FALSE(memory.ui.calls.empty());
    // Both ways show the same number of messages and end with the same text; the window's result
    // itself is not checked, only what it says.
    ASSERT_EQ(memory.ui.calls.size(), window.ui.calls.size());
    EXPECT_EQ(memory.ui.calls.back().text, window.ui.calls.back().text);
    // No converted file is left behind, although the window's way ran as well.
    EXPECT_FALSE(fileExists(dir.path() + "/bad.ZOX"));
}

} // namespace
} // namespace fm
