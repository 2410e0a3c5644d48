#pragma once
// Small measurements built in memory for the writer tests: a point measurement with a few slots,
// and a Tarvo vertical data file made of records whose cells the tests choose.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/model/CDischarge.h"
#include "core/model/PointMeasurement.h"
#include "support/DateTime.h"

namespace exporttest {

inline void setEdges(fm::CDischarge& cd, float p1, float d1, float p2, float d2) {
    cd.config.edge1Position = p1;
    cd.config.edge1Depth = d1;
    cd.config.edge2Position = p2;
    cd.config.edge2Depth = d2;
}

// A ZOX-like point measurement: edges 0.50 m (depth 0) and 7.00 m (depth 0.10 m), gauges 1.234
// and 1.25 m, 40 s per point, three verticals with two readings each.
struct PointFixture {
    fm::CDischarge cd;
    fm::PointMeasurement pm;
    static constexpr uint32_t T0 = 605959200; // 2019-03-15 10:00:00 as instrument seconds

    PointFixture() {
        pm.InitialiseSlots();
        cd.serialNumber = "Z123";
        cd.instrumentName = "ZOX";
        cd.siteName = "Rhine";
        setEdges(cd, 0.5f, 0.0f, 7.0f, 0.1f);
        cd.config.edge1Factor = 0.7f;
        cd.config.edge2Factor = 0.8f;
        cd.config.waterLevel1 = 1.234f;
        cd.config.waterLevel2 = 1.25f;
        cd.config.measuringTime = 40;
        cd.config.softwareVersion = 125;
        cd.measurement.startTime = fm::InstrumentSecondsToDateTime(T0);
        cd.measurement.endTime = fm::InstrumentSecondsToDateTime(T0 + 3600);
        cd.measurement.measurementMethod = 1;
        pm.result.verticals = 3;
        pm.result.discharge = 2.5f;
        pm.result.dischargeStd = 0.1f;
        addVertical(1, 2.0f, 1.25f, {{250, 400}, {1000, -350}});
        addVertical(2, 4.0f, 1.5f, {{300, 500}, {1200, 12500}});
        addVertical(3, 6.0f, 0.8f, {{400, 300}, {640, 200}});
    }
    // readings: {point depth mm, Vx mm/s}
    void addVertical(int n, float position, float depth, std::vector<std::pair<int, int>> readings) {
        fm::PointVertical& v = pm.verticals[static_cast<size_t>(n)];
        v.state = 1;
        v.number = static_cast<int16_t>(n);
        v.method = 1;
        v.position = position;
        v.depth = depth;
        v.firstTime = T0 + static_cast<uint32_t>(n) * 600;
        v.lastTime = v.firstTime + 40;
        v.pointCount = static_cast<int16_t>(readings.size());
        for (size_t k = 0; k < readings.size(); ++k) {
            fm::PointReading& r = v.points[k];
            r.valid = 1;
            r.verticalDepth = static_cast<int32_t>(depth * 1000);
            r.pointDepth = readings[k].first;
            r.vx = readings[k].second;
            r.startTime = v.firstTime;
            r.endTime = v.lastTime;
        }
    }
};

// One record of a Tarvo vertical data file (version 200: with a geometry block).
struct TarvoRecordFields {
    double time = 0;
    float position = 0;
    float depth = 1.0f;   // measured below the transducers
    float cellSize = 0.1f;
    float blanking = 0.05f;
    float pitch = 0;
    std::vector<float> cellVelocity; // one per cell; the along-beam velocities are derived
    int valid = 1;
};

inline std::string tarvoRecordBytes(const TarvoRecordFields& s, int verticalNumber) {
    fm::TarvoIdentificationBlock id;
    id.time = s.time;
    id.valid = s.valid;
    id.verticalNumber = static_cast<int16_t>(verticalNumber);
    id.cellCount = static_cast<int16_t>(s.cellVelocity.size());
    id.version = 200;
    id.position = s.position;
    fm::TarvoGeometryBlock g;
    g.cellSize = s.cellSize;
    g.blanking = s.blanking;
    fm::TarvoSensorBlock sensor;
    sensor.pitch = s.pitch;
    sensor.depth = s.depth;
    fm::TarvoStatisticsBlock stats;
    std::string out(fm::TarvoIdentificationBlock::Size + fm::TarvoGeometryBlock::Size + fm::TarvoSensorBlock::Size +
                        fm::TarvoStatisticsBlock::Size + s.cellVelocity.size() * fm::TarvoCellSize,
                    '\0');
    auto* p = reinterpret_cast<uint8_t*>(out.data());
    id.encode(p);
    p += fm::TarvoIdentificationBlock::Size;
    g.encode(p);
    p += fm::TarvoGeometryBlock::Size;
    sensor.encode(p);
    p += fm::TarvoSensorBlock::Size;
    stats.encode(p);
    p += fm::TarvoStatisticsBlock::Size;
    for (float v : s.cellVelocity) {
        fm::TarvoCell c;
        c.velocity = v;
        // At pitch 0 both beams see the horizontal velocity times sin 25 degrees, with opposite signs.
        c.beam1 = -v * 0.42261826f;
        c.beam2 = v * 0.42261826f;
        c.beam3 = -v * 0.93969262f;
        c.signal1 = c.signal2 = c.signal3 = 150;
        c.encode(p);
        p += fm::TarvoCellSize;
    }
    return out;
}

// Writes the records and lists them in the CDischarge vertical list (position, depth = measured
// depth + immersion, good cells as given, index = record order).
inline void writeTarvoFile(fm::CDischarge& cd, const std::string& path, const std::vector<TarvoRecordFields>& recordFields,
                           const std::vector<int>& goodCells) {
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < recordFields.size(); ++i) {
        out << tarvoRecordBytes(recordFields[i], static_cast<int>(i + 1));
        fm::MeasuredVertical v;
        v.time = recordFields[i].time;
        v.valid = 1;
        v.number = static_cast<int16_t>(i + 1);
        v.position = recordFields[i].position;
        v.depth = recordFields[i].depth + cd.config.immersion;
        v.goodCells = static_cast<int16_t>(goodCells[i]);
        v.index = static_cast<int16_t>(i);
        cd.AddVertical(v);
    }
}

} // namespace exporttest
