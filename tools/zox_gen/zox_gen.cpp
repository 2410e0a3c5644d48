// Generates realistic ZOX measurement files: a river section with a curved bed, a velocity
// profile per vertical, every measurement method, information and coefficient records, a
// quality-check record and raw samples, plus options that inject the faults a reader must survive.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/model/MeasurementMethod.h"
#include "core/zox/ZoxBuilder.h"
#include "support/AtomicFile.h"
#include "support/Numbers.h"

using namespace fm;

namespace {

// Settings for one run; method holds a code, or -1 to cycle through methods per vertical.
struct Options {
    std::string out;
    int verticals = 20;
    int method = ThreePoints; // -1: every method across the section
    int multipoints = 6;
    bool imperial = false;
    bool ice = false;
    bool meanSection = false;
    bool qqc = false;
    bool issues = false;
    int samples = 3;
    unsigned seed = 1;
    // Seeds the generator's clock_; each record time is derived from it by fixed steps.
    uint32_t start = 800000000u; // 2025-05-08
    // Faults.
    int badCrc = 0;
    // Each flag makes build or vertical add one kind of malformed data.
    bool garbage = false, unknownKinds = false, eleventhPoint = false, remeasure = false, allInvalidSlot = false,
         vertical100 = false, noHeader = false, empty = false;
    // Number of bytes cut from the end of the finished file.
    long truncate = 0;
};

void usage() {
    std::puts(
        "usage: zox_gen [options] OUT.ZOX\n"
        "  --verticals N      verticals across the section (5..40, default 20)\n"
        "  --method M|mixed   measurement method code 0..13 (default 2), or every method in turn\n"
        "  --multipoints N    points of a multipoint vertical (2..10, default 6)\n"
        "  --imperial         data in feet (unit byte 2)\n"
        "  --ice              ice cover: two-point ice method with ice and slush depths\n"
        "  --mean-section     mean-section method (default mid-section)\n"
        "  --qqc              quick quality check: header, quality-check record and raw samples only\n"
        "  --issues           0..5 quality issues per vertical\n"
        "  --samples N        raw samples per point (default 3)\n"
        "  --seed N           random seed (default 1)\n"
        "faults:\n"
        "  --bad-crc N        N point records with a wrong CRC\n"
        "  --garbage          random bytes between records\n"
        "  --unknown-kinds    records of kinds the reader does not know\n"
        "  --eleventh-point   an 11th point in a multipoint vertical\n"
        "  --remeasure        vertical 3 measured again later at the same position\n"
        "  --all-invalid-slot every point of vertical 2 marked unused\n"
        "  --vertical-100     point and information records for verticals 100 and 120\n"
        "  --truncate N       cut the last N bytes\n"
        "  --no-header        leave out the header record\n"
        "  --empty            an empty file");
}

// Fails on an unknown option, a value that is missing or out of range, or no output path.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Returns an empty string when no argument follows, leaving rejection to parseInteger.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        // The range is inclusive: --verticals accepts 5 and 40.
        auto number = [&](long lo, long hi, long& out) {
            const auto v = parseInteger(value());
            if (!v || *v < lo || *v > hi) return false;
            out = static_cast<long>(*v);
            return true;
        };
        long n = 0;
        if (a == "--verticals") {
            if (!number(5, 40, n)) return false;
            o.verticals = static_cast<int>(n);
        } else if (a == "--method") {
            const std::string v = value();
            if (v == "mixed") {
                o.method = -1;
            } else {
                const auto m = parseInteger(v);
                // Codes above LastNamedMethod and Powerlaw are refused; "mixed" sets -1.
                if (!m || *m < 0 || *m > LastNamedMethod || *m == Powerlaw) return false;
                o.method = static_cast<int>(*m);
            }
        } else if (a == "--multipoints") {
            if (!number(2, 10, n)) return false;
            o.multipoints = static_cast<int>(n);
        } else if (a == "--samples") {
            if (!number(0, 100, n)) return false;
            o.samples = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!number(0, 1000000000, n)) return false;
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--bad-crc") {
            if (!number(0, 1000, n)) return false;
            o.badCrc = static_cast<int>(n);
        } else if (a == "--truncate") {
            if (!number(0, 100000000, n)) return false;
            o.truncate = n;
        } else if (a == "--imperial") o.imperial = true;
        else if (a == "--ice") o.ice = true;
        else if (a == "--mean-section") o.meanSection = true;
        else if (a == "--qqc") o.qqc = true;
        else if (a == "--issues") o.issues = true;
        else if (a == "--garbage") o.garbage = true;
        else if (a == "--unknown-kinds") o.unknownKinds = true;
        else if (a == "--eleventh-point") o.eleventhPoint = true;
        else if (a == "--remeasure") o.remeasure = true;
        else if (a == "--all-invalid-slot") o.allInvalidSlot = true;
        else if (a == "--vertical-100") o.vertical100 = true;
        else if (a == "--no-header") o.noHeader = true;
        else if (a == "--empty") o.empty = true;
        else if (!a.empty() && a[0] != '-' && o.out.empty()) o.out = a;
        else return false;
    }
    // With ice, a fixed method that is not an ice method becomes IceTwoPoint; mixed (-1) is left
    // as is.
    if (o.ice && o.method >= 0 && !IsIceMethod(o.method)) o.method = IceTwoPoint;
    return !o.out.empty();
}

class Generator {
public:
    // scale_ is feet per metre when imperial and 1 otherwise; milli applies it to every length
    // written.
    explicit Generator(const Options& o) : o_(o), rng_(o.seed), scale_(o.imperial ? 3.2808399 : 1.0) {}

    std::string build() {
        // An empty file returns before any random draw.
        if (o_.empty) return {};
        // Section values are drawn in this order. Moving a draw changes every file generated for a
        // seed.
        const double width = uniform(14, 38);
        e1_ = uniform(0.5, 1.5);
        e2_ = e1_ + width;
        depthMax_ = uniform(0.9, 2.2);
        vMax_ = uniform(0.45, 1.3);
        iceThickness_ = o_.ice ? uniform(0.25, 0.45) : 0;
        clock_ = o_.start;

        std::string body;
        // The quality-check record always leads the body, in quick-check mode as well.
        body += qualityCheck();
        if (o_.qqc) {
            // Quick check writes 30 sample records for vertical 1, point 1, at mid-section, and no
            // point or information records.
            for (int k = 0; k < 30; ++k) body += sample(1, 1, 0.6 * depthAt(mid()), 0.9 * vMax_, 1);
        } else {
            const int n = o_.verticals;
            for (int v = 1; v <= n; ++v) {
                // Verticals are evenly spaced, e.g. width 21 and n = 20 put vertical 1 at e1 + 1.
                const double x = e1_ + width * v / (n + 1);
                body += vertical(v, x, methodFor(v), o_.allInvalidSlot && v == 2);
                // Garbage follows every 4th vertical, and unknown records, of kind 2 + v % 7,
                // every 5th.
                if (o_.garbage && v % 4 == 0) body += garbage();
                if (o_.unknownKinds && v % 5 == 0) body += unknownRecord(static_cast<uint8_t>(2 + v % 7));
            }
            // The repeat takes number n+1 but vertical 3's position and method. parse guarantees n
            // ≥ 5.
            if (o_.remeasure && n >= 3) body += vertical(n + 1, e1_ + width * 3 / (n + 1), methodFor(3), false);
            if (o_.vertical100) {
                body += vertical(100, mid(), OnePoint, false);
                body += vertical(120, mid() + 0.5, OnePoint, false);
            }
            // Coefficient records for multipoint verticals come after all verticals.
            for (int v = 1; v <= n; ++v)
                if (methodFor(v) == Multipoint) body += zox::EncodeCoefficient(static_cast<int16_t>(v), round3(uniform(0.7, 0.9)));
        }
        // The header is encoded after the body but placed in front; noHeader leaves it out.
        std::string file = o_.noHeader ? std::string() : zox::EncodeHeader(header());
        file += body;
        // min keeps the cut within the file, so truncating more than its size leaves it empty.
        if (o_.truncate > 0) file.resize(file.size() - std::min<size_t>(file.size(), static_cast<size_t>(o_.truncate)));
        return file;
    }

    // The width is converted by scale_, and the points count includes every point record written.
    std::string summary() const {
        return "section " + std::to_string((e2_ - e1_) * scale_) + (o_.imperial ? " ft" : " m") + ", " +
               std::to_string(o_.verticals) + " verticals, " + std::to_string(points_) + " points";
    }

private:
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    int uniformInt(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    // A multiplicative factor drawn from a normal distribution with mean 1 and standard deviation
    // rel.
    double noise(double rel) { return 1.0 + std::normal_distribution<double>(0.0, rel)(rng_); }
    static double round3(double v) { return std::round(v * 1000.0) / 1000.0; }
    // Metres are converted to thousandths of the file's unit, e.g. 1.5 m in feet gives about 4921.
    int32_t milli(double metres) const { return roundInt(metres * scale_ * 1000.0); }
    double mid() const { return (e1_ + e2_) / 2; }

    // Bed: deepest near the middle, shallow towards the banks.
    double depthAt(double x) const {
        // r runs from −1 at one bank to 1 at the other. Depth is 0.12 + depthMax mid-section and
        // 0.12 at the banks.
        const double r = std::clamp(2.0 * (x - mid()) / (e2_ - e1_), -1.0, 1.0);
        return 0.12 + depthMax_ * std::pow(1.0 - r * r, 0.6);
    }
    // Power-law profile (1/6) with a little slowing near the ice underside when covered.
    double velocityAt(double x, double z, double depth) const {
        const double top = iceThickness_;
        // The mean scales with (depth − ice)/depthMax to the power 0.66. rel is the height above
        // the bed as a fraction of the water below the ice, kept at 0.02 or more.
        const double mean = vMax_ * std::pow((depth - top) / depthMax_, 0.66);
        const double rel = std::clamp((depth - z) / std::max(depth - top, 0.05), 0.02, 1.0);
        double v = mean * 7.0 / 6.0 * std::pow(rel, 1.0 / 6.0);
        // Under ice the speed is multiplied by up to 1, e.g. by 0.6 at the ice underside.
        if (top > 0) v *= std::min(1.0, 0.6 + 2.0 * (z - top) / depth);
        (void)x;
        return v;
    }

    // Either the fixed method or a 10-step cycle with ThreePoints twice, so vertical 11 returns to
    // OnePoint.
    int methodFor(int v) const {
        if (o_.method >= 0) return o_.method;
        static const int cycle[] = {OnePoint, TwoPoints, ThreePoints, FourPoints, FivePoints, SixPoints, TwoPointKreps,
                                    IsoSurface, Multipoint, ThreePoints};
        return cycle[(v - 1) % 10];
    }

    // 0.0 and 1.0 stand for surface and bed. The default case, Multipoint among others, spreads
    // points evenly from 0.1 to 0.9: six points give 0.1, 0.26, 0.42, 0.58, 0.74, 0.9.
    std::vector<double> relativeDepths(int method) const {
        switch (method) {
        case OnePoint: return {0.6};
        case TwoPoints: return {0.2, 0.8};
        case ThreePoints: return {0.2, 0.6, 0.8};
        case FourPoints: return {0.2, 0.4, 0.6, 0.8};
        case FivePoints: return {0.0, 0.2, 0.6, 0.8, 1.0};
        case SixPoints: return {0.0, 0.2, 0.4, 0.6, 0.8, 1.0};
        case TwoPointKreps: return {0.0, 0.62};
        case IceSinglePoint: return {0.6};
        case IceTwoPoint: return {0.2, 0.8};
        case IsoSurface: return {0.0};
        case IceSinglePoint05: return {0.5};
        case IceSinglePoint06: return {0.6};
        default: {
            std::vector<double> r;
            for (int i = 0; i < o_.multipoints; ++i) r.push_back(0.1 + 0.8 * i / std::max(1, o_.multipoints - 1));
            return r;
        }
        }
    }

    std::string vertical(int number, double x, int method, bool allInvalid) {
        // Total depth includes the ice, and top adds 0.02..0.08 m below the ice.
        const double depth = depthAt(x) + iceThickness_;
        const double gauge = 2.35 + 0.004 * number;
        const double top = iceThickness_ > 0 ? iceThickness_ + uniform(0.02, 0.08) : 0.0;
        const double effective = depth - top;
        std::vector<double> rel = relativeDepths(method);
        // Vertical 1 gets 11 points from 0.05 to 0.95 whatever its method.
        if (o_.eleventhPoint && number == 1) {
            rel.clear();
            for (int i = 0; i < 11; ++i) rel.push_back(0.05 + 0.09 * i);
        }
        std::string out;
        int k = 1;
        for (double r : rel) {
            // Surface and bed points sit a little inside the water.
            const double z = top + std::clamp(r * effective, 0.05, effective - 0.05);
            const double v = velocityAt(x, z, depth) * noise(0.03);
            // ±6 degrees is turned into radians to split v into vx and vy.
            const double angle = uniform(-6, 6) / 57.29577951;
            PointReading p;
            // Every point of the vertical is marked unused.
            p.valid = allInvalid ? 0 : 1;
            p.pointNumber = static_cast<int16_t>(k);
            p.carried10 = 0;
            // Pressure grows linearly with point depth.
            p.pressure = roundInt((1013.25 + z * 98.0665) * 10000.0);
            p.pointDepth = milli(z);
            p.verticalDepth = milli(depth);
            p.gaugeReading = milli(gauge);
            p.position = milli(x);
            p.vx = milli(v * std::cos(angle));
            p.vy = milli(v * std::sin(angle));
            p.stdVelocity = milli(std::fabs(v) * uniform(0.03, 0.07) + 0.005);
            p.snr1 = static_cast<int16_t>(std::lround(uniform(180, 340)));
            p.snr2 = static_cast<int16_t>(p.snr1 + uniformInt(-15, 15));
            p.temperature = static_cast<int16_t>(std::lround((o_.ice ? 0.3 : 12.5 + uniform(-0.3, 0.3)) * 100));
            p.correlation1 = static_cast<uint8_t>(uniformInt(72, 96));
            p.correlation2 = static_cast<uint8_t>(uniformInt(72, 96));
            p.amplitude1 = static_cast<uint8_t>(std::clamp(165 - static_cast<int>(30 * z / depth) + uniformInt(-5, 5), 0, 255));
            p.amplitude2 = static_cast<uint8_t>(std::clamp(p.amplitude1 + uniformInt(-4, 4), 0, 255));
            p.startTime = clock_;
            p.endTime = clock_ + 40;
            // Samples precede their point record and share its clock_.
            for (int s = 0; s < o_.samples; ++s) out += sample(number, k, z, v, s + 1);
            std::string rec = zox::EncodePointRecord(p, static_cast<int16_t>(number), static_cast<uint8_t>(method));
            // Corrupts records at write indices 1, 4, 7, ... below 3N, which is exactly N records.
            // The byte flip breaks each record's check value.
            if (pointsWritten_ < o_.badCrc * 3 && pointsWritten_ % 3 == 1) rec[68] ^= 0x5A;
            ++pointsWritten_;
            out += rec;
            // Each point advances 55 s, and each vertical a further 90 s.
            clock_ += 55;
            ++k;
            ++points_;
        }
        // The information record follows the last point of its vertical.
        out += info(number, top, depth);
        clock_ += 90; // moving to the next vertical
        return out;
    }

    // Written with method 0 and KindSample; its velocity gets 8 % noise.
    std::string sample(int vertical, int point, double z, double v, int index) {
        PointReading s;
        s.valid = 1;
        s.pointNumber = static_cast<int16_t>(point);
        s.carried10 = static_cast<int16_t>(std::lround(uniform(11.8, 12.9) * 10));
        s.pressure = roundInt((1013.25 + z * 98.0665) * 10000.0);
        const double vs = v * noise(0.08);
        s.carried16 = milli(vs);
        s.pointDepth = milli(z);
        s.verticalDepth = static_cast<int32_t>(std::lround(uniform(1478, 1484) * scale_ * 10));
        s.vx = milli(vs);
        s.vy = milli(vs * uniform(-0.08, 0.08));
        s.snr1 = static_cast<int16_t>(std::lround(uniform(180, 340)));
        s.snr2 = static_cast<int16_t>(std::lround(uniform(180, 340)));
        s.temperature = static_cast<int16_t>(o_.ice ? 30 : 1250);
        s.correlation1 = static_cast<uint8_t>(uniformInt(70, 97));
        s.correlation2 = static_cast<uint8_t>(uniformInt(70, 97));
        s.amplitude1 = static_cast<uint8_t>(uniformInt(120, 165));
        s.amplitude2 = static_cast<uint8_t>(uniformInt(120, 165));
        // Samples of one point differ by their index in endTime.
        s.endTime = clock_ + static_cast<uint32_t>(index);
        return zox::EncodePointRecord(s, static_cast<int16_t>(vertical), 0, zox::KindSample);
    }

    // Three of the seven notes are empty.
    std::string info(int number, double iceBottom, double depth) {
        zox::VerticalInfoFields f;
        f.vertical = static_cast<int16_t>(number);
        static const char* notes[] = {"", "", "", "weed on the bed", "stones", "near bridge pier", "eddy"};
        f.note = notes[uniformInt(0, 6)];
        f.carried56 = milli(depth);
        f.carried60 = 1;
        f.minSnr = 10;
        f.minCorrelation = 40;
        f.maxDischargePercent = 10;
        f.maxFlowAngle = 20;
        f.maxSinglePointDepth = milli(0.4572);
        f.pointOffset = static_cast<uint16_t>(milli(0.05));
        f.sensorOffset = static_cast<uint16_t>(milli(0.03));
        f.sensorTopOffset = static_cast<uint16_t>(milli(0.02));
        f.maxStd = static_cast<uint16_t>(milli(0.1));
        f.guidance = 1;
        f.carried100 = static_cast<uint16_t>(milli(0.1));
        if (o_.ice) {
            f.iceThickness = static_cast<uint16_t>(milli(iceThickness_));
            f.iceBottom = static_cast<uint16_t>(milli(iceBottom));
            // Extra slush appears only at every third vertical.
            f.slushBottom = static_cast<uint16_t>(milli(iceBottom + (number % 3 == 0 ? uniform(0.02, 0.1) : 0.0)));
        }
        if (o_.issues) {
            // Zero to five random issue pairs per vertical.
            const int n = uniformInt(0, 5);
            for (int i = 0; i < n; ++i)
                f.issues.push_back({static_cast<uint8_t>(uniformInt(0, 9)), static_cast<uint8_t>(uniformInt(0, 3))});
        }
        return zox::EncodeVerticalInfo(f);
    }

    // Fixed values at byte offsets in a zero-filled buffer of QualityCheckSize. The clock advances
    // 120 so the verticals start after this record.
    std::string qualityCheck() {
        std::vector<uint8_t> r(zox::QualityCheckSize);
        uint8_t* b = r.data();
        le::put<int16_t>(b + 4, 1);
        le::put<int16_t>(b + 6, 1);
        le::put<int32_t>(b + 8, roundInt(1013.9 * 10000.0));
        le::put<int32_t>(b + 12, milli(1481.2));
        le::put<int32_t>(b + 16, milli(0.003));
        le::put<int32_t>(b + 20, milli(-0.002));
        le::put<int32_t>(b + 24, milli(0.35));
        le::put<int16_t>(b + 28, 312);
        le::put<int16_t>(b + 30, 305);
        le::put<int16_t>(b + 32, o_.ice ? 30 : 1240);
        le::put<int16_t>(b + 34, 126);
        b[36] = 92;
        b[37] = 90;
        b[38] = 148;
        b[39] = 145;
        b[40] = 1;
        b[41] = 1;
        le::put<uint32_t>(b + 42, clock_);
        le::put<uint32_t>(b + 46, clock_ + 60);
        le::put<uint16_t>(b + 50, 1);
        le::put<int16_t>(b + 52, 7);
        le::put<int32_t>(b + 54, milli(0.004));
        le::put<int16_t>(b + 58, 1);
        le::put<uint16_t>(b + 60, static_cast<uint16_t>(milli(0.006)));
        le::put<uint16_t>(b + 64, 1);
        clock_ += 120;
        return zox::EncodeQualityCheck(std::move(r));
    }

    // Any Sync byte is replaced, so the noise contains none.
    std::string garbage() {
        std::string g;
        const int n = uniformInt(1, 40);
        for (int i = 0; i < n; ++i) {
            auto c = static_cast<char>(uniformInt(0, 255));
            if (static_cast<uint8_t>(c) == zox::Sync) c = 0x55;
            g += c;
        }
        return g;
    }

    std::string unknownRecord(uint8_t kind) {
        // The third byte, 24, equals the bytes written: four plus twenty.
        std::string r = {static_cast<char>(zox::Sync), static_cast<char>(kind), 24, 0};
        for (int i = 0; i < 20; ++i) r += static_cast<char>(uniformInt(0, 0xA5));
        return r;
    }

    // The header's method is OnePoint in quick check, ThreePoints when mixed, and otherwise the
    // fixed method.
    PointHeader header() {
        PointHeader h;
        h.set<uint16_t>(PointHeader::OffFirmwareVersion, 1234);
        h.bytes[PointHeader::OffUnits] = o_.imperial ? 2 : 1;
        h.setText(PointHeader::OffInstrumentId, PointHeader::InstrumentIdLength,
                  "ZOX-V2  " + std::to_string(100000 + o_.seed % 900000));
        h.setText(PointHeader::OffStationNumber, PointHeader::StationNumberLength, "NL-0042 Vliet");
        h.setText(PointHeader::OffMeasurementNumber, PointHeader::MeasurementNumberLength, "M" + std::to_string(o_.seed));
        h.setText(PointHeader::OffNotes, PointHeader::NotesLength,
                  o_.ice ? "Ice cover, slush under the ice at some verticals" : "Clear water, light wind");
        h.setText(PointHeader::OffOperator, PointHeader::OperatorLength, "A. Hydro");
        h.setText(PointHeader::OffCalibrationDate, PointHeader::CalibrationDateLength, "2024-03-01");
        h.set<int16_t>(PointHeader::OffMeasuringTime, 40);
        h.set<int16_t>(PointHeader::OffDepthSensor, 1);
        const int method = o_.method >= 0 ? o_.method : ThreePoints;
        h.set<int16_t>(PointHeader::OffMeasurementMethod, static_cast<int16_t>(o_.qqc ? OnePoint : method));
        h.set<uint16_t>(PointHeader::OffIceCoefficient, 890);
        h.set<uint16_t>(PointHeader::OffSurfaceCoefficient, 870);
        h.set<int16_t>(PointHeader::OffSectionMethod, o_.meanSection ? 1 : 0);
        h.set<int32_t>(PointHeader::OffSpacing, milli((e2_ - e1_) / (o_.verticals + 1)));
        h.set<int32_t>(PointHeader::OffDepthCalibration, 10139);
        h.set<uint32_t>(PointHeader::OffDepthCalibrationTime, o_.start - 300);
        h.set<int32_t>(PointHeader::OffCarried196, milli(0.1));
        h.set<int32_t>(PointHeader::OffFirstEdgePosition, milli(e1_));
        // Edge depths are half the bed depth at the bank plus the ice.
        h.set<int32_t>(PointHeader::OffFirstEdgeDepth, milli(depthAt(e1_) * 0.5 + iceThickness_));
        h.set<int32_t>(PointHeader::OffFirstEdgeFactor, 700);
        h.set<int32_t>(PointHeader::OffLastEdgePosition, milli(e2_));
        h.set<int32_t>(PointHeader::OffLastEdgeDepth, milli(depthAt(e2_) * 0.5 + iceThickness_));
        h.set<int32_t>(PointHeader::OffLastEdgeFactor, 700);
        h.set<int32_t>(PointHeader::OffWaterLevelStart, milli(2.35));
        h.set<int32_t>(PointHeader::OffWaterLevelEnd, milli(2.36));
        h.set<int16_t>(PointHeader::OffStartEdge, 0);
        h.set<uint16_t>(PointHeader::OffCarriedSetting234, 6);
        const double q = (e2_ - e1_) * depthMax_ * 0.6 * vMax_ * 0.6;
        // A rough Q of width·0.6·depthMax·0.6·vMax; scale_ cubed turns it into the file's unit.
        h.set<int32_t>(PointHeader::OffRatedDischarge, roundInt(q * std::pow(scale_, 3) * 1000.0));
        h.set<int32_t>(PointHeader::OffEstimatedWidth, milli(e2_ - e1_));
        h.set<int16_t>(PointHeader::OffQuality, static_cast<int16_t>(1 + o_.seed % 4));
        return h;
    }

    // Held by reference, so Generator must not outlive the Options it was given.
    const Options& o_;
    std::mt19937 rng_;
    double scale_;
    double e1_ = 0, e2_ = 0, depthMax_ = 1, vMax_ = 1, iceThickness_ = 0;
    uint32_t clock_ = 0;
    // points_ feeds summary and pointsWritten_ the CRC corruption; both rise once per point
    // record.
    int points_ = 0, pointsWritten_ = 0;
};

} // namespace

// Exits with 2 on bad arguments, 1 when the write fails, and 0 after printing the byte count and
// summary.
int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    Generator g(o);
    const std::string file = g.build();
    if (auto r = writeFileAtomic(o.out, file); !r) {
        std::fprintf(stderr, "zox_gen: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("%s: %zu bytes, %s\n", o.out.c_str(), file.size(), g.summary().c_str());
    return 0;
}
