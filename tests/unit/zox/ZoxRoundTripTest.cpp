/*
 * Round-trip tests: a file is loaded with LoadZox, written with WriteZoxFile, loaded again, and
 * the two measurements are compared field by field. All loads share one side folder, as a running
 * program does, so the writer must take raw records from the measurement itself and not from the
 * side files another load may have overwritten. Other tests cover edited slots, the
 * time-correction question asked through the recording UI, writes that fail without touching the
 * target, and the reduced image EncodeZox makes when its last argument is true.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "ZoxTestFile.h"
#include "core/present/PointLists.h"
#include "support/AtomicFile.h"
#include "support/UserInterface.h"

using namespace fm;
using fm::test::ZoxTestFile;

namespace {

// Each test gets its own temp folder, and one UI serves both loads and writes, so questions and
// errors from either are recorded.
class ZoxRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ::testing::TempDir() + "zox_rt_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir);
        options.ui = &ui;
        options.sideFolder = dir + "/cache"; // one side folder shared by every load, as in a running program
        writeOptions.ui = &ui;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string put(const std::string& name, const std::string& bytes) {
        const std::string path = dir + "/" + name;
        EXPECT_TRUE(writeFileAtomic(path, bytes).ok);
        return path;
    }
    // Bundles every output of one load so two loads can be kept and compared.
    struct Loaded {
        CDischarge d;
        PointMeasurement m;
        UnitScheme units;
        ZoxLoadData loaded;
        PointLists data;
        int result = 0;
    };
    Loaded load(const std::string& path) {
        Loaded l;
        l.result = LoadZox(path, l.d, l.m, l.units, l.loaded, l.data, options);
        return l;
    }

    std::string dir;
    RecordingUserInterface ui;
    ZoxLoadOptions options;
    ZoxWriteOptions writeOptions;
};

// Verticals numbered against their order across the river, with information records (note, ice,
// issues), bottom coefficients, raw samples and a quality-check record.
ZoxTestFile mixedFile() {
    ZoxTestFile f;
    // Each vertical gets an information record (note, 100·v mm of ice, issue {v, 1}) and a sample
    // record. One quality-check record and a coefficient of 0.5 + 0.1·v per vertical follow at the
    // end.
    f.edges(0, 0.3, 0.7, 10, 0.4, 0.8).method(10);
    // Index 0 is unused. Verticals 1..4 sit at 8, 2, 6 and 4 m, so numbers run against position
    // order and the sort must carry them along.
    const double pos[] = {0, 8.0, 2.0, 6.0, 4.0};
    for (int v = 1; v <= 4; ++v) {
        f.vertical(v, pos[v], 1.0 + 0.1 * v, 10, {{0.2, 0.6}, {0.5, 0.5 + 0.01 * v}, {0.8, 0.3}});
        zox::VerticalInfoFields info;
        info.vertical = static_cast<int16_t>(v);
        info.note = "note " + std::to_string(v);
        info.iceThickness = static_cast<uint16_t>(100 * v);
        info.issues = {{static_cast<uint8_t>(v), 1}};
        f.raw(zox::EncodeVerticalInfo(info));
        PointReading s;
        s.pointNumber = 1;
        s.vx = 400 + v;
        s.endTime = 800000000u + static_cast<uint32_t>(v);
        f.raw(zox::EncodePointRecord(s, static_cast<int16_t>(v), 10, zox::KindSample));
    }
    f.raw(zox::EncodeQualityCheck(std::vector<uint8_t>(82, 3)));
    for (int v = 1; v <= 4; ++v) f.raw(zox::EncodeCoefficient(static_cast<int16_t>(v), 0.5 + 0.1 * v));
    return f;
}

// The vertical counts are asserted first, so indexing b by a's count stays in range.
void expectSameMeasurement(const PointMeasurement& a, const PointMeasurement& b) {
    ASSERT_EQ(a.result.verticals, b.result.verticals);
    EXPECT_EQ(a.result.points, b.result.points);
    // The loop runs up to verticals inclusive, so slot 0 (the empty slot) is compared as well.
    for (int i = 0; i <= a.result.verticals; ++i) {
        const PointVertical& x = a.verticals[static_cast<size_t>(i)];
        const PointVertical& y = b.verticals[static_cast<size_t>(i)];
        EXPECT_EQ(x.state, y.state) << i;
        EXPECT_EQ(x.number, y.number) << i;
        EXPECT_EQ(x.pointCount, y.pointCount) << i;
        EXPECT_FLOAT_EQ(x.position, y.position) << i;
        EXPECT_FLOAT_EQ(x.depth, y.depth) << i;
        EXPECT_FLOAT_EQ(x.meanVelocity, y.meanVelocity) << i;
        EXPECT_FLOAT_EQ(x.q, y.q) << i;
        EXPECT_FLOAT_EQ(x.bottomCoefficient, y.bottomCoefficient) << i;
        EXPECT_FLOAT_EQ(x.iceThickness, y.iceThickness) << i;
        EXPECT_EQ(x.infoRecord, y.infoRecord) << i;
        for (int k = 0; k < x.pointCount; ++k) {
            const PointReading& p = x.points[static_cast<size_t>(k)];
            const PointReading& q = y.points[static_cast<size_t>(k)];
            EXPECT_EQ(p.vx, q.vx);
            EXPECT_EQ(p.vy, q.vy);
            EXPECT_EQ(p.pointDepth, q.pointDepth);
            EXPECT_EQ(p.startTime, q.startTime);
            EXPECT_EQ(p.pressure, q.pressure);
            EXPECT_EQ(p.correlation2, q.correlation2);
        }
    }
    EXPECT_FLOAT_EQ(a.result.discharge, b.result.discharge);
    EXPECT_FLOAT_EQ(a.result.dischargeStd, b.result.dischargeStd);
    EXPECT_FLOAT_EQ(a.uncertainty.overall, b.uncertainty.overall);
    EXPECT_EQ(a.rawRecords, b.rawRecords);
}

} // namespace

TEST_F(ZoxRoundTrip, WrittenFileDecodesToTheSameMeasurement) {
    const std::string path = put("MIX.ZOX", mixedFile().bytes());
    Loaded first = load(path);
    ASSERT_EQ(first.result, 4);
    // Vertical numbers follow their slots through the position sort: coefficient and information
    // records still belong to the same verticals after a save.
    for (const auto& s : first.m.verticals)
        if (s.pointCount > 0) {
            EXPECT_FLOAT_EQ(s.bottomCoefficient, 0.5f + 0.1f * s.number) << s.number;
        }

    const std::string out = dir + "/OUT.ZOX";
    ASSERT_EQ(WriteZoxFile(out, first.m, first.d, writeOptions), ZoxWriteOk);
    Loaded second = load(out);
    ASSERT_EQ(second.result, 4);
    expectSameMeasurement(first.m, second.m);
    EXPECT_EQ(first.data.issues, second.data.issues);
    EXPECT_EQ(first.data.notes, second.data.notes);
    EXPECT_EQ(first.data.verticalsTable, second.data.verticalsTable);
    EXPECT_EQ(first.data.sampleRows.size(), 4u);
    EXPECT_EQ(second.data.sampleRows.size(), 4u);
    // Header fields taken from CDischarge survive as they were.
    EXPECT_EQ(second.m.header.lastEdgeFactor(), 800);
    EXPECT_EQ(second.m.header.lastEdgePosition(), 10000);
    // A second write of the re-read measurement is byte-identical.
    const std::string again = dir + "/AGAIN.ZOX";
    ASSERT_EQ(WriteZoxFile(again, second.m, second.d, writeOptions), ZoxWriteOk);
    // Identical bytes from the second write show the encoding is stable once a file has been
    // through one load.
    EXPECT_EQ(readFile(out), readFile(again));
}

TEST_F(ZoxRoundTrip, WriteKeepsItsOwnRawRecordsAfterAnotherLoad) {
    Loaded first = load(put("MIX.ZOX", mixedFile().bytes()));
    ASSERT_EQ(first.result, 4);
    // Another measurement loaded meanwhile rewrites the shared side files.
    Loaded other = load(put("OTHER.ZOX", fm::test::EvenChannel(3).bytes()));
    ASSERT_EQ(other.result, 3);
    ASSERT_EQ(readFile(dir + "/cache/rawpointdata.bin")->size(), 0u);

    const std::string out = dir + "/OUT.ZOX";
    ASSERT_EQ(WriteZoxFile(out, first.m, first.d, writeOptions), ZoxWriteOk);
    Loaded back = load(out);
    // The written file still carries the first measurement's raw records, so they came from
    // first.m.rawRecords.
    EXPECT_EQ(back.m.rawRecords, first.m.rawRecords);
    EXPECT_EQ(back.data.sampleRows.size(), 4u);
    EXPECT_TRUE(back.data.qualityCheckFound);
}

TEST_F(ZoxRoundTrip, EditedSlotsAndTimeCorrection) {
    Loaded first = load(put("MIX.ZOX", mixedFile().bytes()));
    PointVertical* v3 = nullptr;
    PointVertical* v4 = nullptr;
    for (auto& s : first.m.verticals) {
        if (s.number == 3 && s.pointCount) v3 = &s;
        if (s.number == 4 && s.pointCount) v4 = &s;
    }
    ASSERT_TRUE(v3 && v4);
    v3->edited = 1;
    v3->position = 6.5f;
    v3->depth = 1.5f;
    v4->edited = 1;
    v4->state = 0; // excluded by the edit: written with a negated depth
    // The time correction is applied only if the UI answer is Yes; the queued answer supplies it.
    writeOptions.timeCorrection = 3600;
    ui.answers = {Answer::Yes};
    const std::string out = dir + "/OUT.ZOX";
    ASSERT_EQ(WriteZoxFile(out, first.m, first.d, writeOptions), ZoxWriteOk);
    EXPECT_EQ(ui.calls.back().text, "Apply Time correction ?");
    Loaded back = load(out);
    for (const auto& s : back.m.verticals) {
        if (s.number == 3 && s.pointCount) {
            EXPECT_FLOAT_EQ(s.position, 6.5f);
            EXPECT_FLOAT_EQ(s.depth, 1.5f);
            EXPECT_EQ(s.state, 1);
            // Both checks compare against v3->firstTime, so they hold only if writing leaves the
            // times in first.m unchanged.
            EXPECT_EQ(s.firstTime, v3->firstTime + 3600);
        }
        if (s.number == 4 && s.pointCount) {
            EXPECT_EQ(s.state, 0);
        }
    }
    // Answering No writes the times unchanged.
    ui.answers = {Answer::No};
    ASSERT_EQ(WriteZoxFile(out, first.m, first.d, writeOptions), ZoxWriteOk);
    back = load(out);
    for (const auto& s : back.m.verticals)
        if (s.number == 3 && s.pointCount) {
            EXPECT_EQ(s.firstTime, v3->firstTime);
        }
}

TEST_F(ZoxRoundTrip, FailedWritesLeaveTheFileAlone) {
    Loaded first = load(put("MIX.ZOX", mixedFile().bytes()));
    const std::string out = put("KEEP.ZOX", "old contents");
    PointMeasurement empty;
    // A measurement without verticals is refused before the target is touched.
    EXPECT_EQ(WriteZoxFile(out, empty, first.d, writeOptions), ZoxWriteNoVerticals);
    EXPECT_EQ(ui.calls.back().text, "Error while reading verticals data in:\r\n" + out);
    EXPECT_EQ(readFile(out), "old contents");
    const std::string nowhere = dir + "/no/such/folder/X.ZOX";
    EXPECT_EQ(WriteZoxFile(nowhere, first.m, first.d, writeOptions), ZoxWriteCannotCreate);
    // The message appends the system error text for the missing folder.
    EXPECT_EQ(ui.calls.back().text, "Cannot create " + nowhere + ": No such file or directory");
    EXPECT_EQ(ui.calls.back().title, "Error");
}

TEST_F(ZoxRoundTrip, TorvelDataCarryNoRawOrCoefficientRecords) {
    Loaded first = load(put("MIX.ZOX", mixedFile().bytes()));
    PointMeasurement m = first.m;
    // The image is the 258-byte header plus 12 point records of 70 bytes, one for each of
    // mixedFile's 4 × 3 points. None of its information, sample, quality-check or coefficient
    // records are included.
    const std::string image = EncodeZox(m, first.d, 0, true);
    EXPECT_EQ(image.size(), 258u + 12u * 70u);
}
