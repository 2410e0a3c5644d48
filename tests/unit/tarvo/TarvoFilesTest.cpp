/*
 * Exercises the Tarvo file layer: reading and writing the configuration block, reading vertical
 * records of both header versions, rewriting a record in place, building the vertical list and
 * loading a whole measurement. Each test writes its input with the fixtures into a TempDir. It
 * then checks returned counts, the errorCode and errorText left on the CDischarge, and the exact
 * bytes on disk. Random and truncated files check that bad input gives partial results rather than
 * a crash.
 */
#include "TarvoFixtures.h"
#include "core/compute/TarvoDischarge.h"
#include "core/tarvo/TarvoConfigurationFile.h"
#include "core/tarvo/TarvoMeasurement.h"
#include "core/tarvo/TarvoVerticalFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

using fm::CDischarge;
using namespace tarvo_test;

TEST(TarvoConfigFile, Offset76RuleAndByteRoundTrip) {
    TempDir dir;
    // 0, NaN and 0.99 all read back as 6 while 1.5 is kept, so any value below 1 or NaN is
    // replaced. The 20-unit name fills its field with no terminator and must still read back
    // whole.
    struct Case { float value; float expected; } cases[] = {{0.0f, 6.0f}, {NAN, 6.0f}, {0.99f, 6.0f}, {1.5f, 1.5f}};
    for (const auto& c : cases) {
        fm::TarvoConfiguration cfg;
        cfg.setting76 = c.value;
        cfg.edge2Position = 12.5f;
        fm::TarvoConfiguration::setText(cfg.operatorName, u"ABCDEFGHIJKLMNOPQRST"); // 20 units, no terminator
        const auto b = cfg.toBytes();
        writeBytes(dir.file("m.cfg"), std::vector<uint8_t>(b.begin(), b.end()));
        CDischarge d;
        ASSERT_TRUE(ReadTarvoConfiguration(dir.file("m.cfg"), d));
        EXPECT_EQ(d.config.setting76, c.expected);
        EXPECT_EQ(fm::TarvoConfiguration::text(d.config.operatorName), u"ABCDEFGHIJKLMNOPQRST");
    }

    // Any 324 bytes: saved again they are identical, apart from the offset-76 rule.
    std::mt19937 rng(7);
    // Seed 7 keeps the random block identical on every run. The 2.0 at offset 76 is kept by the
    // rule above, so the saved bytes can match the input exactly.
    std::vector<uint8_t> raw(fm::TarvoConfiguration::Size);
    for (auto& b : raw) b = static_cast<uint8_t>(rng());
    const float two = 2.0f;
    memcpy(raw.data() + 76, &two, 4);
    writeBytes(dir.file("r.cfg"), raw);
    CDischarge d;
    ASSERT_TRUE(ReadTarvoConfiguration(dir.file("r.cfg"), d));
    ASSERT_TRUE(WriteTarvoConfiguration(d, dir.file("r2.cfg")));
    EXPECT_EQ(readBytes(dir.file("r2.cfg")), raw);
}

// Each failure sets its own code: 1 for a missing file, 2 for a path that exists but cannot be
// opened as a file, 3 for an output file that cannot be created.
TEST(TarvoConfigFile, Failures) {
    TempDir dir;
    CDischarge d;
    EXPECT_FALSE(ReadTarvoConfiguration(dir.file("missing.cfg"), d));
    EXPECT_EQ(d.errorCode, 1);
    EXPECT_EQ(d.errorText, "Configuration file not found");

    EXPECT_FALSE(ReadTarvoConfiguration(dir.path.string(), d)); // a folder, not a file
    EXPECT_EQ(d.errorCode, 2);
    EXPECT_EQ(d.errorText, "Error opening configuration file " + dir.path.string());

    EXPECT_FALSE(WriteTarvoConfiguration(d, dir.file("no/such/folder/x.cfg")));
    EXPECT_EQ(d.errorCode, 3);
    EXPECT_EQ(d.errorText, "Error creating file " + dir.file("no/such/folder/x.cfg"));

    // A short (or empty) file is not rejected and leaves the rest of the block as it was.
    d.config.edge2Position = 42.0f;
    // The two bytes land in softwareVersion as little-endian 0x2710 = 10000, while edge2Position
    // keeps the 42 set before the read.
    writeBytes(dir.file("short.cfg"), {0x10, 0x27});
    EXPECT_TRUE(ReadTarvoConfiguration(dir.file("short.cfg"), d));
    EXPECT_EQ(d.config.softwareVersion, 10000);
    EXPECT_EQ(d.config.edge2Position, 42.0f);
    writeBytes(dir.file("empty.cfg"), {});
    EXPECT_TRUE(ReadTarvoConfiguration(dir.file("empty.cfg"), d));
}

TEST(TarvoVerticalFile, VersionsFixedCellSizeAndReplacement) {
    TempDir dir;
    Record old(1, 2.0f);
    old.id.version = 199; // no geometry block: configuration values apply
    Record a(2, 12.301f);
    Record b(3, 12.299f); // same hundredth as a: replaces it
    Record invalid(4, 20.0f);
    invalid.id.valid = 0;
    writeBytes(dir.file("V.dat"), join({old, a, b, invalid}));

    CDischarge d;
    d.config.cellSize = 0.3f;
    d.config.blanking = 0.4f;
    d.config.immersion = 0.05f;
    std::ifstream f(dir.file("V.dat"), std::ios::binary);
    fm::TarvoVerticalRecord record;
    // The version-199 header is 112 bytes and takes cell size and blanking from the configuration.
    // The version-200 header after it is 132 bytes and carries its own 0.1 and 0.2.
    // ReadTarvoRecordCells must run in between to move the stream past the first record's cells.
    EXPECT_EQ(fm::ReadTarvoRecordHeader(f, record, d.config, 0), 112);
    EXPECT_EQ(record.cellSize, 0.3f);
    EXPECT_EQ(record.blanking, 0.4f);
    ASSERT_TRUE(fm::ReadTarvoRecordCells(f, record));
    EXPECT_EQ(fm::ReadTarvoRecordHeader(f, record, d.config, 0), 132);
    EXPECT_EQ(record.cellSize, 0.1f);
    EXPECT_EQ(record.blanking, 0.2f);

    // Only the first and the replacing vertical stay in the list. Depth 1.55 is sensor depth 1.5
    // plus immersion 0.05, and the times span first to last record, the invalid one included.
    EXPECT_EQ(fm::LoadTarvoVerticalList(d, dir.file("V.dat")), 4); // invalid and replaced records count
    ASSERT_EQ(d.VerticalCount(), 2);
    EXPECT_EQ(d.Vertical(0).number, 1);
    EXPECT_EQ(d.Vertical(1).number, 3);
    EXPECT_EQ(d.Vertical(1).index, 2);
    EXPECT_FLOAT_EQ(d.Vertical(1).depth, 1.55f);
    EXPECT_EQ(d.measurement.startTime, old.id.time);
    EXPECT_EQ(d.measurement.endTime, invalid.id.time);
    EXPECT_EQ(d.largestCellCount, 10);

    // A fixed cell size in the settings overrides each record's own value, for both header
    // versions.
    d.settings.fixedCellSize = 0.25f;
    for (int k = 0; k < 3; ++k) {
        fm::TarvoVerticalReader reader(dir.file("V.dat"), d);
        ASSERT_TRUE(reader.read(k));
        EXPECT_EQ(reader.record().cellSize, 0.25f) << k;
    }
    fm::TarvoVerticalReader reader(dir.file("V.dat"), d);
    ASSERT_TRUE(reader.read(1));
    // Record 1 starts right after record 0, whose length is its own because it lacks the geometry
    // block. read(4) and read(-1) fall outside the four records.
    EXPECT_EQ(reader.recordOffset(), static_cast<long long>(old.bytes().size()));
    EXPECT_EQ(reader.record().identification.verticalNumber, 2);
    EXPECT_FALSE(reader.read(4));
    EXPECT_FALSE(reader.read(-1));
}

TEST(TarvoVerticalFile, ReaderGivesEveryRecordInAnyOrder) {
    // Records of different lengths (with and without the geometry block, different cell counts),
    // read in file order, backwards, skipping ahead and again: always the record at its number,
    // at its offset, with the cells of that record.
    TempDir dir;
    std::vector<Record> records;
    for (int i = 0; i < 6; ++i) {
        // Cell counts 3, 5, 7, ... and version 199 on every odd record give each record a
        // different length, so offsets are summed from the actual encoded sizes.
        records.emplace_back(i + 1, 1.0f + i, 3 + 2 * i);
        if (i % 2 == 1) records.back().id.version = 199;
    }
    const std::string path = dir.file("V.dat");
    writeBytes(path, join(records));
    std::vector<long long> offsets;
    long long at = 0;
    for (const auto& r : records) {
        offsets.push_back(at);
        at += static_cast<long long>(r.bytes().size());
    }

    CDischarge d;
    fm::TarvoVerticalReader reader(path, d);
    ASSERT_TRUE(reader.isOpen());
    for (int k : {0, 1, 2, 3, 4, 5, 2, 0, 5, 3, 3, 1, 4}) {
        const fm::TarvoVerticalRecord* r = reader.read(k);
        ASSERT_TRUE(r) << k;
        EXPECT_EQ(r->identification.verticalNumber, k + 1) << k;
        EXPECT_EQ(reader.recordOffset(), offsets[static_cast<size_t>(k)]) << k;
        EXPECT_EQ(r->CellCount(), 3 + 2 * k) << k;
        EXPECT_EQ(r->rawCells.size(), static_cast<size_t>(3 + 2 * k) * fm::TarvoCellSize) << k;
    }
    // Skipping ahead from a fresh reader, then past the end, then back.
    fm::TarvoVerticalReader ahead(path, d);
    ASSERT_TRUE(ahead.read(4));
    EXPECT_EQ(ahead.record().identification.verticalNumber, 5);
    // A read past the end fails but leaves the reader usable. After the last record next() gives
    // nullptr, and read(0) goes back to the first.
    EXPECT_FALSE(ahead.read(6));
    ASSERT_TRUE(ahead.read(5));
    EXPECT_EQ(ahead.record().identification.verticalNumber, 6);
    ASSERT_TRUE(ahead.next() == nullptr);
    ASSERT_TRUE(ahead.read(0));
    EXPECT_EQ(ahead.record().identification.verticalNumber, 1);

    // forEach starts at the first record wherever the reader stands.
    std::vector<int> numbers;
    EXPECT_EQ(ahead.forEach([&](const fm::TarvoVerticalRecord& r) { numbers.push_back(r.identification.verticalNumber); }), 6);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // A file that cannot be opened reads nothing.
    fm::TarvoVerticalReader none(dir.file("none.dat"), d);
    EXPECT_FALSE(none.isOpen());
    EXPECT_FALSE(none.read(0));
    EXPECT_EQ(none.forEach([](const fm::TarvoVerticalRecord&) {}), 0);
}

TEST(TarvoVerticalFile, WriteVerticalBlockKeepsTheRecordAsInTheFile) {
    TempDir dir;
    Record a(1, 1.0f), b(2, 2.0f), c(3, 3.0f);
    b.cells[3].velocity = NAN; // left out of the cell list, but must stay in the file
    b.cells[3].beam1 = 0.75f;
    b.geometry.carried8 = 123.0f;
    b.sensor.carried12 = {1, 2, 3, 4, 5, 6, 7, 8};
    const auto original = join({a, b, c});
    const std::string path = dir.file("M/Verticals.dat");
    writeBytes(path, original);

    CDischarge d;
    d.settings.fixedCellSize = 0.25f; // in use, yet never written into the file
    long long offset;
    fm::TarvoVerticalRecord record;
    {
        fm::TarvoVerticalReader reader(path, d);
        ASSERT_TRUE(reader.read(1));
        record = reader.record();
        offset = reader.recordOffset();
    }
    ASSERT_GT(offset, 0);
    EXPECT_EQ(record.CellCount(), 9);
    // Writing the unchanged record back must reproduce the file byte for byte, including the NaN
    // cell missing from the 9-cell list and the carried fields.
    ASSERT_TRUE(fm::WriteTarvoRecord(path, offset, record, d));
    EXPECT_EQ(readBytes(path), original);

    record.identification.valid = 0;
    ASSERT_TRUE(fm::WriteTarvoRecord(path, offset, record, d));
    auto changed = readBytes(path);
    ASSERT_EQ(changed.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i) {
        // Only bytes 8 to 11 of the record may change once valid is cleared, so the flag is
        // rewritten in place and nothing else moves.
        const bool validFlag = i >= static_cast<size_t>(offset) + 8 && i < static_cast<size_t>(offset) + 12;
        if (!validFlag) {
            ASSERT_EQ(changed[i], original[i]) << i;
        }
    }
    EXPECT_EQ(fm::LoadTarvoVerticalList(d, path), 3);
    EXPECT_EQ(d.VerticalCount(), 2);

    EXPECT_FALSE(fm::WriteTarvoRecord(dir.file("missing.dat"), 0, record, d));
    EXPECT_EQ(d.errorCode, 5);
}

TEST(TarvoVerticalFile, BadInputNeverCrashes) {
    TempDir dir;
    CDischarge d;
    // Missing file: 0 verticals, error 5.
    EXPECT_EQ(fm::LoadTarvoVerticalList(d, dir.file("none.dat")), 0);
    EXPECT_EQ(d.errorCode, 5);
    EXPECT_EQ(d.errorText, "Error opening file");

    // 0 bytes.
    writeBytes(dir.file("empty.dat"), {});
    EXPECT_EQ(fm::LoadTarvoVerticalList(d, dir.file("empty.dat")), 0);

    // Truncated last record (in its cells and in its header): the records before it stay.
    Record a(1, 1.0f), b(2, 2.0f);
    auto bytes = join({a, b});
    // Three cut lengths: one byte short of the file, 5 bytes before the last 24 x 10 bytes, and 39
    // bytes past the end of a. Each must still load record a alone.
    for (size_t cutAt : {bytes.size() - 1, bytes.size() - 24 * 10 - 5, a.bytes().size() + 39}) {
        writeBytes(dir.file("cut.dat"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cutAt)));
        EXPECT_EQ(fm::LoadTarvoVerticalList(d, dir.file("cut.dat")), 1) << cutAt;
        EXPECT_EQ(d.VerticalCount(), 1);
    }

    // Enormous and negative cell counts.
    Record huge(3, 3.0f, 2);
    // 32767 cells with only 2 written runs past the end of the file, so that record is dropped and
    // only a loads.
    huge.id.cellCount = 32767;
    writeBytes(dir.file("huge.dat"), join({a, huge}));
    EXPECT_EQ(fm::LoadTarvoVerticalList(d, dir.file("huge.dat")), 1);
    Record negative(4, 4.0f, 0);
    // A negative count reads as no cells, so the record after it still lines up and both load.
    negative.id.cellCount = -5;
    writeBytes(dir.file("neg.dat"), join({negative, a}));
    EXPECT_EQ(fm::LoadTarvoVerticalList(d, dir.file("neg.dat")), 2);
    EXPECT_EQ(d.Vertical(1).meanVelocity, 0.0f); // no cells: no profile

    // Random bytes.
    std::mt19937 rng(99);
    // Fifty files of up to 2999 random bytes from seed 99; only that loading and computing finish
    // is checked, not their results.
    for (int round = 0; round < 50; ++round) {
        std::vector<uint8_t> junk(rng() % 3000);
        for (auto& x : junk) x = static_cast<uint8_t>(rng());
        writeBytes(dir.file("junk.dat"), junk);
        CDischarge e;
        fm::LoadTarvoVerticalList(e, dir.file("junk.dat"));
        fm::DischargeResult r;
        ComputeTarvoDischarge(e, r);
    }
}

TEST(TarvoMeasurementLoad, PathsAndFailures) {
    // The folder is named after the configuration file's name up to its first dot, as M1.x.cfg
    // gives M1; raw selects RawVerticals.dat.
    EXPECT_EQ(fm::TarvoVerticalsPath("/data/M1.cfg", false), "/data/M1/Verticals.dat");
    EXPECT_EQ(fm::TarvoVerticalsPath("/data/M1.x.cfg", true), "/data/M1/RawVerticals.dat");

    TempDir dir;
    fm::TarvoConfiguration cfg;
    cfg.edge1Position = 0;
    cfg.edge2Position = 5;
    cfg.immersion = 0.05f;
    const auto cb = cfg.toBytes();
    writeBytes(dir.file("M1.cfg"), std::vector<uint8_t>(cb.begin(), cb.end()));

    CDischarge d;
    fm::DischargeResult result;
    auto r = fm::LoadTarvoMeasurement(d, dir.file("M1.cfg"), false, result);
    EXPECT_EQ(r.status, fm::TarvoLoadStatus::VerticalsFileNotFound);
    EXPECT_EQ(r.messageKey, "FileNotFound");
    EXPECT_EQ(r.messagePath, dir.file("M1/Verticals.dat"));
    // The verticals file is checked first, so the edge2Position of 5 in M1.cfg never reaches d.
    EXPECT_EQ(d.config.edge2Position, 0.0f); // configuration not read

    writeBytes(dir.file("M1/Verticals.dat"), {1, 2, 3});
    r = fm::LoadTarvoMeasurement(d, dir.file("M1.cfg"), false, result);
    EXPECT_EQ(r.status, fm::TarvoLoadStatus::NoVerticals);
    EXPECT_EQ(r.messageDefault, "No verticals data in file:\r\n");

    writeBytes(dir.file("M2/Verticals.dat"), join({Record(1, 2.0f)}));
    r = fm::LoadTarvoMeasurement(d, dir.file("M2.cfg"), false, result);
    // A verticals file without its configuration file fails with errorCode 1, the code for a
    // missing configuration.
    EXPECT_EQ(r.status, fm::TarvoLoadStatus::ConfigurationFailed);
    EXPECT_EQ(d.errorCode, 1);

    Record one(1, 2.0f), two(2, 3.0f);
    two.geometry.sensorSerial = 0;
    writeBytes(dir.file("M1/Verticals.dat"), join({one, two}));
    r = fm::LoadTarvoMeasurement(d, dir.file("M1.cfg"), false, result);
    ASSERT_EQ(r.status, fm::TarvoLoadStatus::Ok);
    EXPECT_EQ(result.verticals, 2);
    EXPECT_EQ(d.serialNumber, "0001");
    EXPECT_EQ(d.measurement.measurementMethod, 11);
    EXPECT_GT(result.discharge, 0.0f);
}
