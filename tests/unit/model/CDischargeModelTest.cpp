/*
 * Exercises the discharge model's list of measured verticals and several neighbouring model
 * pieces. AddVertical is expected to keep the list sorted by position and to leave invalid
 * verticals out. A valid vertical takes the slot of one whose position falls on the same
 * hundredth, unless its index is -1. AddVerticals must reach the identical list from any starting
 * state. Further tests pin the Tarvo cell NaN refusal, the power-law exponent guard, the cell byte
 * round trip, the measurement method tables, and the point measurement's slot reset and header
 * byte layout.
 */
#include "core/model/CDischarge.h"
#include "core/model/MeasurementMethod.h"
#include "core/model/PointMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using fm::CDischarge;
using fm::MeasuredVertical;
using fm::TarvoCell;

namespace {
// valid defaults to 1 so the vertical is listed; number is the field the tests read to tell which
// input survived a replacement.
MeasuredVertical vertical(float position, int16_t index, int32_t valid = 1, int16_t number = 0) {
    MeasuredVertical v;
    v.position = position;
    v.index = index;
    v.valid = valid;
    v.number = number;
    return v;
}

// Copies positions in list order so the whole ordering can be compared as one vector.
std::vector<float> positions(const CDischarge& d) {
    std::vector<float> p;
    for (const auto& v : d.Verticals()) p.push_back(v.position);
    return p;
}
} // namespace

TEST(CDischargeModel, AddVerticalKeepsPositionOrder) {
    CDischarge d;
    d.AddVertical(vertical(2, 0));
    d.AddVertical(vertical(1, 1));
    d.AddVertical(vertical(3, 2));
    // 0.5 arrives last yet must end up first, so insertion keeps the sort rather than appending.
    d.AddVertical(vertical(0.5f, 3));
    EXPECT_EQ(positions(d), (std::vector<float>{0.5f, 1, 2, 3}));
}

TEST(CDischargeModel, AddVerticalReplacesSameHundredth) {
    // Re-measured position: 12.301 and 12.299 are both 12.30; the later one replaces in place.
    CDischarge d;
    d.AddVertical(vertical(10, 0, 1, 1));
    d.AddVertical(vertical(12.301f, 1, 1, 2));
    d.AddVertical(vertical(14, 2, 1, 3));
    d.AddVertical(vertical(12.299f, 3, 1, 4));
    ASSERT_EQ(d.VerticalCount(), 3);
    EXPECT_EQ(d.Vertical(1).number, 4);
    // The slot takes the newer position 12.299 along with the newer number, not just the number.
    EXPECT_FLOAT_EQ(d.Vertical(1).position, 12.299f);

    // 5.004 and 5.000 share a hundredth as well; index -1 inserts beside instead of replacing.
    CDischarge e;
    e.AddVertical(vertical(5.004f, 0, 1, 1));
    // A non-negative index replaces: 5.000 takes over the slot of 5.004, leaving one vertical with
    // number 2.
    e.AddVertical(vertical(5.000f, 1, 1, 2));
    ASSERT_EQ(e.VerticalCount(), 1);
    EXPECT_EQ(e.Vertical(0).number, 2);
    e.AddVertical(vertical(5.001f, -1, 1, 3));
    ASSERT_EQ(e.VerticalCount(), 2);
    // The -1 vertical lands after the existing one of the same hundredth, so number 2 keeps slot
    // 0.
    EXPECT_EQ(e.Vertical(0).number, 2);
    EXPECT_EQ(e.Vertical(1).number, 3);

    // Different hundredths stay apart: 12.304 rounds to 1230, 12.306 to 1231.
    CDischarge f;
    f.AddVertical(vertical(12.304f, 0));
    f.AddVertical(vertical(12.306f, 1));
    EXPECT_EQ(f.VerticalCount(), 2);
}

TEST(CDischargeModel, AddVerticalsMatchesAddingOneByOne) {
    // The batch must give the very list AddVertical gives, whatever the order of the positions:
    // runs at one hundredth, replacing and never-replacing (-1) verticals mixed, invalid ones,
    // positions that are not numbers or infinite, and a list that already holds verticals.
    struct Regime {
        const char* name;
        // Only read in the unique branch below; crowded regimes draw their hundredths at random
        // whatever this says.
        bool descending;
        int spread;          // distinct hundredths
        double neverReplace; // share of index -1
        double odd;          // share of NaN / infinite positions
    };
    const Regime regimes[] = {
        {"ascending, unique", false, 100000, 0.0, 0.0}, {"descending, unique", true, 100000, 0.0, 0.0},
        {"shuffled, crowded", false, 40, 0.0, 0.0},     {"never replacing", false, 40, 1.0, 0.0},
        {"mixed", false, 30, 0.3, 0.0},                 {"mixed, descending", true, 30, 0.5, 0.0},
        {"odd positions", false, 30, 0.3, 0.02},
    };
    // Fixed seed, so every run builds the same 140 lists and a failing round reproduces.
    std::mt19937 random(7);
    for (const Regime& r : regimes) {
        for (int round = 0; round < 20; ++round) {
            std::vector<MeasuredVertical> all;
            for (int i = 0; i < 300; ++i) {
                // Unique regimes give hundredths i or 300 - i, strictly rising or falling; crowded
                // ones draw from [0, spread), so 300 verticals over 40 hundredths put about 7 on
                // each.
                const int hundredth = r.spread >= 100000 ? (r.descending ? 300 - i : i)
                                                         : static_cast<int>(random() % static_cast<unsigned>(r.spread));
                // Adds 0 to 8 thousandths, so verticals that draw the same hundredth still differ
                // in their bits and the memcmp below can tell which one was kept.
                float position = static_cast<float>(hundredth) / 100.0f + static_cast<float>(random() % 9) / 1000.0f;
                const double u = std::uniform_real_distribution<double>(0, 1)(random);
                // With odd = 0.02, u below 0.01 gives NaN and u in [0.01, 0.02) gives an infinity
                // of random sign.
                if (u < r.odd / 2) position = std::nanf("");
                else if (u < r.odd) position = (random() % 2) ? INFINITY : -INFINITY;
                const bool never = std::uniform_real_distribution<double>(0, 1)(random) < r.neverReplace;
                // random() % 17 is zero about once in 17 draws, making that vertical invalid;
                // number = i marks each input uniquely.
                all.push_back(vertical(position, never ? -1 : static_cast<int16_t>(i), random() % 17 ? 1 : 0,
                                       static_cast<int16_t>(i)));
            }
            // split ranges over 0 to 299: split 0 runs the batch on an empty list, larger splits
            // run it on a list that already holds verticals.
            const size_t split = random() % all.size();
            CDischarge one, batch;
            for (const auto& v : all) one.AddVertical(v);
            for (size_t i = 0; i < split; ++i) batch.AddVertical(all[i]);
            batch.AddVerticals({all.begin() + static_cast<long>(split), all.end()});
            ASSERT_EQ(batch.VerticalCount(), one.VerticalCount()) << r.name << " round " << round;
            for (int i = 0; i < one.VerticalCount(); ++i) {
                ASSERT_EQ(batch.Vertical(i).number, one.Vertical(i).number) << r.name << " round " << round << " at " << i;
                // Compares bit patterns, so NaN positions still match each other (== would fail on
                // NaN) and the exact float kept is checked.
                ASSERT_EQ(std::memcmp(&batch.Vertical(i).position, &one.Vertical(i).position, sizeof(float)), 0);
            }
        }
    }
}

TEST(CDischargeModel, InvalidVerticalIsNotListed) {
    CDischarge d;
    d.AddVertical(vertical(1, 0));
    // Its number 9 must not appear either: the listed vertical is still index 0.
    d.AddVertical(vertical(1, 1, 0, 9)); // same position, but invalid: no replacement either
    ASSERT_EQ(d.VerticalCount(), 1);
    EXPECT_EQ(d.Vertical(0).index, 0);
    d.ClearVerticals();
    EXPECT_EQ(d.VerticalCount(), 0);
}

// A NaN velocity refuses the cell whatever else it holds; the two good cells count, giving 2.
TEST(TarvoVerticalRecord, AddCellRefusesNaNVelocity) {
    fm::TarvoVerticalRecord d;
    TarvoCell good;
    good.velocity = 0.5f;
    TarvoCell bad;
    bad.velocity = std::nanf("");
    bad.beam1 = 1.0f; // other values do not matter
    EXPECT_TRUE(d.AddCell(good));
    EXPECT_FALSE(d.AddCell(bad));
    EXPECT_TRUE(d.AddCell(good));
    EXPECT_EQ(d.CellCount(), 2);
}

TEST(CDischargeModel, PowerLawExponentRefusesZeroAndMinusOne) {
    CDischarge d;
    // The default is 6, and refused values leave it unchanged.
    EXPECT_EQ(d.PowerLawExponent(), 6);
    EXPECT_FALSE(d.SetPowerLawExponent(0));
    EXPECT_FALSE(d.SetPowerLawExponent(-1));
    EXPECT_EQ(d.PowerLawExponent(), 6);
    EXPECT_TRUE(d.SetPowerLawExponent(7));
    EXPECT_EQ(d.PowerLawExponent(), 7);
}

TEST(CDischargeModel, CellBytesRoundTrip) {
    uint8_t raw[fm::TarvoCellSize];
    // The pattern i * 37 + 5, taken mod 256, gives varied bytes, so a field that decode or encode
    // drops or moves shows up as a mismatch.
    for (size_t i = 0; i < sizeof raw; ++i) raw[i] = static_cast<uint8_t>(i * 37 + 5);
    uint8_t back[fm::TarvoCellSize] = {};
    TarvoCell::decode(raw).encode(back);
    EXPECT_EQ(0, memcmp(raw, back, sizeof raw));
}

TEST(MeasurementMethods, TableValues) {
    struct Row { int code; const char* name; int points; int biber; };
    const Row rows[] = {{0, "1 Point", 1, 3},          {2, "3 Points", 3, 8},
                        {6, "2 Point Kreps", 2, 5},    {9, "ISO, Surface", 1, 6},
                        {10, "Multipoint", 10, 1},     {11, "Powerlaw", 0, 1},
                        {13, "Ice, Single point, 0.6", 1, 1}};
    for (const auto& r : rows) {
        EXPECT_STREQ(fm::MeasurementMethodName(r.code), r.name);
        EXPECT_EQ(fm::MeasurementMethodPoints(r.code), r.points);
        EXPECT_EQ(fm::MeasurementMethodBiberCode(r.code), r.biber);
    }
    EXPECT_STREQ(fm::MeasurementMethodName(14), "");
    // Code 14 is past the table: empty name, yet 3 points and Biber code 1.
    EXPECT_EQ(fm::MeasurementMethodPoints(14), 3);
    EXPECT_EQ(fm::MeasurementMethodBiberCode(14), 1); // above 13: exported as Multipoint
    EXPECT_TRUE(fm::IsIceMethod(12));
    EXPECT_FALSE(fm::IsIceMethod(9));
    EXPECT_STREQ(fm::SectionMethodName(3, 1), "SIGNIFICA");
    EXPECT_STREQ(fm::SectionMethodName(4, 1), "MOYENNE");
    EXPECT_STREQ(fm::SectionMethodName(7, 0), "MID");
    EXPECT_STREQ(fm::SectionMethodName(8, 0), "");
}

TEST(PointMeasurementModel, InitialSlotsAndHeaderFields) {
    fm::PointMeasurement m;
    m.verticals[5].state = 1;
    m.verticals[5].pointCount = 3;
    // Every slot is reset, including slot 5 that was changed just before: state 2, no points,
    // position -1.
    m.InitialiseSlots();
    for (const auto& v : m.verticals) {
        EXPECT_EQ(v.state, 2);
        EXPECT_EQ(v.pointCount, 0);
        EXPECT_EQ(v.position, -1.0f);
    }
    m.header.set<int32_t>(fm::PointHeader::OffLastEdgePosition, -12345);
    EXPECT_EQ(m.header.lastEdgePosition(), -12345);
    // -12345 is 0xFFFFCFC7; the low byte 0xC7 comes first, at the field's offset 212.
    EXPECT_EQ(m.header.bytes[212], 0xC7); // little-endian
    m.header.setText(fm::PointHeader::OffStationNumber, 20, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The 26 letters are cut to the field's 20 bytes, so the field spans bytes 51 to 70 and byte
    // 71 belongs to the next field.
    EXPECT_EQ(m.header.stationNumber(), "ABCDEFGHIJKLMNOPQRST"); // full field, no terminator
    EXPECT_EQ(m.header.bytes[71], 0);                            // next field untouched
}
