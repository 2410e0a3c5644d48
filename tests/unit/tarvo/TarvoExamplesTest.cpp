// The generated example measurements under examples/tarvo, end to end.
#include "TarvoFixtures.h"
#include "core/export/TextOutput.h"
#include "core/export/TextOutputOptions.h"
#include "core/tarvo/TarvoMeasurement.h"
#include "core/tarvo/TarvoVerticalFile.h"
#include "support/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using fm::CDischarge;
using namespace tarvo_test;

namespace {
const std::string Examples = std::string(FLOWMERE_SOURCE_DIR) + "/examples/tarvo/";
}

TEST(TarvoExamples, CleanMeasurementGivesTheGeneratedVelocities) {
    for (bool raw : {false, true}) {
        CDischarge d;
        fm::DischargeResult r;
        const auto s = fm::LoadTarvoMeasurement(d, Examples + "clean/MEAS.cfg", raw, r);
        ASSERT_EQ(s.status, fm::TarvoLoadStatus::Ok);
        EXPECT_EQ(s.verticals, 30);
        EXPECT_EQ(d.VerticalCount(), 30);
        EXPECT_EQ(d.serialNumber, "1234");
        // The generator's depth average is 0.9 m/s x (D / 2.4 m)^(2/3); the power-law fit of the
        // beam velocities must find it again within the noise.
        for (const auto& v : d.Verticals()) {
            const double expected = 0.9 * std::pow(v.depth / 2.4, 2.0 / 3.0);
            EXPECT_NEAR(v.meanVelocity, expected, 0.04 * expected + 0.01) << v.number << " raw " << raw;
        }
        EXPECT_NEAR(r.discharge, 18.2, 0.4);
        EXPECT_NEAR(r.width, 13.3, 1e-4);
        EXPECT_GT(r.dischargeStd, 0.0f);
        EXPECT_LT(r.dischargeStd, 0.05f * r.discharge);
    }
}

TEST(TarvoExamples, AwkwardMeasurement) {
    CDischarge d;
    fm::DischargeResult r;
    const auto s = fm::LoadTarvoMeasurement(d, Examples + "awkward/AWKWARD.cfg", false, r);
    ASSERT_EQ(s.status, fm::TarvoLoadStatus::Ok);
    EXPECT_EQ(s.verticals, 13);     // the cut last record is not counted
    EXPECT_EQ(d.VerticalCount(), 11); // one invalid, one replaced by its re-measurement
    EXPECT_EQ(d.Vertical(2).number, 13);
    EXPECT_EQ(d.Vertical(2).index, 12);
    EXPECT_LT(d.config.edge1Position, d.config.edge2Position); // swapped by the computation
    for (const auto& v : d.Verticals()) EXPECT_GT(v.meanVelocity, 0.3f) << v.number;

    // The vertical with the NaN cell: one cell fewer in the list, the record unchanged on disk.
    TempDir dir;
    const std::string copy = dir.file("Verticals.dat");
    std::filesystem::copy_file(s.verticalsPath, copy);
    const auto original = readBytes(copy);
    {
        fm::TarvoVerticalReader reader(copy, d);
        ASSERT_TRUE(reader.read(4));
        ASSERT_GT(reader.recordOffset(), 0);
        EXPECT_EQ(reader.record().identification.cellCount, 40);
        EXPECT_EQ(reader.record().CellCount(), 39);
    }
    for (int k : {0, 1, 2, 4}) { // version 199 and 210 records alike
        fm::TarvoVerticalRecord record;
        long long at = -1;
        {
            fm::TarvoVerticalReader reader(copy, d);
            ASSERT_TRUE(reader.read(k));
            record = reader.record();
            at = reader.recordOffset();
        }
        ASSERT_TRUE(fm::WriteTarvoRecord(copy, at, record, d));
    }
    EXPECT_EQ(readBytes(copy), original);

    fm::TextOutputOptions o;
    o.profilesToSeparateFiles = true;
    EXPECT_EQ(WriteTarvoTextOutput(d, s.verticalsPath, dir.file("AWKWARD.TXT"), o), 1);
    for (int n = 1; n <= 13; ++n)
        EXPECT_TRUE(std::filesystem::exists(dir.file(fm::strf("AWKWARD_%03d.txt", n)))) << n;
}
