/*
 * Reads a ZOX or QQC measurement into a PointMeasurement and a CDischarge. The path overload reads
 * the file's bytes and hands them to the in-memory overload. That overload resets the outputs,
 * decodes the records, writes the side files and fills zero bottom coefficients. It then checks
 * for verticals and a header, computes discharge, and copies the header and every valid slot into
 * CDischarge. The copying runs after ComputeZoxDischarge, so copyHeader takes the ice and slush
 * means just computed into m.result. copyLimits runs once per valid slot, so the last valid slot
 * with an info record sets the limits.
 */
#include "core/zox/ZoxLoader.h"

#include <algorithm>
#include <cmath>

#include "core/compute/ZoxDischarge.h"
#include "core/model/MeasurementMethod.h"
#include "core/zox/ZoxRecords.h"
#include "support/AtomicFile.h"
#include "support/SafeFiles.h"
#include "support/DateTime.h"
#include "support/Format.h"
#include "support/Numbers.h"
#include "support/Paths.h"
#include "support/Text.h"
#include "support/UserInterface.h"

namespace fm {

namespace {

// Size limit handed to readFile: 64 × 1024 × 1024 = 67,108,864 bytes.
constexpr size_t kMaxZoxFile = 64u * 1024u * 1024u;

// Header texts are Windows-1252 bytes; they go through UTF-8 to reach UTF-16.
std::u16string widen(const std::string& bytes) { return utf8ToUtf16(cp1252ToUtf8(bytes)); }

template <size_t N>
void setConfigText(std::array<char16_t, N>& field, const std::string& bytes, size_t maxChars) {
    std::u16string wide = widen(bytes);
    if (wide.size() > maxChars) wide.resize(maxChars);
    TarvoConfiguration::setText(field, wide);
}

// The translated text is Windows-1252 and is converted to UTF-8 before the path is appended;
// without a ui nothing is shown.
void report(const ZoxLoadOptions& o, const char* key, const char* text, const std::string& path) {
    if (o.ui) o.ui->message(MessageKind::Error, "Error", cp1252ToUtf8(o.translate(key, text)) + path);
}

// Header values held in thousandths are divided by 1000, so a surface coefficient of 850 becomes
// 0.85. With zoxOrigin false, the firmware and software versions keep whatever d held.
void copyHeader(const PointHeader& h, const DischargeResult& r, CDischarge& d, bool zoxOrigin) {
    auto& mv = d.measurement;
    auto& c = d.config;
    mv.sectionMethod = h.sectionMethod();
    mv.measurementMethod = h.measurementMethod();
    mv.surfaceCoefficient = h.surfaceCoefficient() / 1000.0f;
    mv.iceCoefficient = h.iceCoefficient() / 1000.0f;
    mv.ratedDischarge = h.ratedDischarge() / 1000.0f;
    mv.estimatedWidth = h.estimatedWidth() / 1000.0f;
    mv.meanIceThickness = r.meanIceThickness;
    mv.meanSlushThickness = r.meanSlushThickness;
    mv.slushArea = r.slushArea;
    mv.depthSensor = h.depthSensor();
    if (zoxOrigin) {
        const uint16_t version = h.firmwareVersion();
        // Above 1000 the version is read as thousandths, otherwise as hundredths: 1234 gives
        // 1.234, 250 gives 2.5, and exactly 1000 gives 10.0.
        mv.firmwareVersion = version > 1000 ? version * 0.001f : version * 0.01f;
        c.softwareVersion = static_cast<int16_t>(version);
    }
    mv.startEdge = h.startEdge();
    mv.depthCalibrationValue = h.depthCalibration() * 0.1f;
    mv.depthCalibrationTime = InstrumentSecondsToDateTime(h.depthCalibrationTime());

    // These profile settings are set to zero rather than kept from an earlier load.
    c.blanking = 0;
    c.numberOfCells = 0;
    c.cellSize = 0;
    c.maxDepth = 0;
    c.immersion = 0;
    c.carried2 = 0;
    c.carried4 = h.measuringTime();
    c.measuringTime = h.measuringTime();
    c.edge1Position = h.firstEdgePosition() / 1000.0f;
    c.carried36 = h.carried196() / 1000.0f;
    c.spacing = h.spacing() / 1000.0f;
    c.edge2Position = h.lastEdgePosition() / 1000.0f;
    c.edge1Depth = h.firstEdgeDepth() / 1000.0f;
    c.edge2Depth = h.lastEdgeDepth() / 1000.0f;
    c.edge1Factor = h.firstEdgeFactor() / 1000.0f;
    c.edge2Factor = h.lastEdgeFactor() / 1000.0f;
    c.startEdge = h.startEdge();
    c.waterLevel1 = h.waterLevelStart() / 1000.0f;
    c.waterLevel2 = h.waterLevelEnd() / 1000.0f;
    c.setting76 = h.carriedSetting234();
    c.lineHeading = 0;
    setConfigText(c.notes, h.notes(), 50);
    setConfigText(c.calibrationDate, h.calibrationDate(), 10);
    setConfigText(c.operatorName, h.operatorName(), 20);
    setConfigText(c.stationNumber, h.stationNumber(), 20);
    setConfigText(c.measurementNumber, h.measurementNumber(), 9);
    d.serialNumber = ZoxSerialNumber(h, zoxOrigin);
}

// Fields are little-endian at fixed offsets; thousandth-scaled ones are divided by 1000, and the
// single-point depth is read as signed 32-bit.
void copyLimits(const PointVertical& slot, CDischarge& d) {
    if (slot.infoRecordLength == 0) return; // a vertical without its record keeps the limits seen so far
    const uint8_t* r = slot.infoRecord.data();
    auto u16 = [r](size_t o) { return le::get<uint16_t>(r + o); };
    auto& mv = d.measurement;
    mv.minSnr = u16(zox::info::MinSnr);
    mv.minCorrelation = static_cast<int16_t>(u16(zox::info::MinCorrelation));
    mv.maxDischargePerVertical = static_cast<int16_t>(u16(zox::info::MaxDischargePercent));
    mv.maxFlowAngle = u16(zox::info::MaxFlowAngle);
    mv.maxSinglePointDepth = le::get<int32_t>(r + zox::info::MaxSinglePointDepth) / 1000.0f;
    mv.pointOffset = u16(zox::info::PointOffset) / 1000.0f;
    mv.sensorOffset = u16(zox::info::SensorOffset) / 1000.0f;
    mv.sensorTopOffset = u16(zox::info::SensorTopOffset) / 1000.0f;
    mv.maxStandardDeviation = u16(zox::info::MaxStd) / 1000.0f;
    mv.guidance = le::get<int16_t>(r + zox::info::Guidance);
    mv.carriedLength = u16(zox::info::Carried100) / 1000.0f;
}

} // namespace

// Copies the slot's fields and averages its point readings. Each pair of SNR, correlation and
// amplitude values is first averaged; for example, SNRs 120/140 and 100/100 give (130 + 100) / 2 ×
// 0.1 = 11.5.
MeasuredVertical ZoxVertical(const PointVertical& slot) {
    MeasuredVertical v;
    v.time = InstrumentSecondsToDateTime(slot.firstTime);
    v.method = slot.method;
    v.depth = slot.depth;
    v.edgeDischarge = slot.edgeDischarge;
    v.meanVelocity = slot.meanVelocity;
    v.rightNeighbour = slot.rightNeighbour;
    v.leftNeighbour = slot.leftNeighbour;
    v.segmentWidth = slot.segmentWidth;
    v.goodCells = slot.pointCount;
    v.q = slot.q;
    v.stdQ = slot.stdQ;
    v.iceThickness = slot.iceThickness;
    v.iceBottomDepth = slot.iceBottomDepth;
    v.slushBottomDepth = slot.slushBottomDepth;
    v.position = slot.position;
    v.valid = slot.state;
    v.number = slot.number;
    double snr = 0, temperature = 0, correlation = 0, amplitude = 0, vx = 0, vy = 0;
    // The clamp keeps the loop inside the points array even for a negative or oversized
    // pointCount; the means divide by this n.
    const int n = std::clamp<int>(slot.pointCount, 0, PointVertical::MaxPoints);
    for (int i = 0; i < n; ++i) {
        const PointReading& p = slot.points[static_cast<size_t>(i)];
        if (p.verticalDepth == 0) continue;
        snr += (p.snr1 + p.snr2) / 2.0;
        temperature += p.temperature;
        correlation += (p.correlation1 + p.correlation2) / 2.0;
        amplitude += (p.amplitude1 + p.amplitude2) / 2.0;
        vx += p.vx;
        vy += p.vy;
    }
    if (n > 0) {
        v.meanSnr = static_cast<float>(snr / n * 0.1);
        v.meanTemperature = static_cast<float>(temperature / n * 0.01);
        v.meanCorrelation = static_cast<float>(correlation / n);
        v.meanAmplitude = static_cast<float>(amplitude / n);
        // The mean vy is passed as the across component and the mean vx as the along component.
        v.flowAngle = static_cast<float>(zox::FlowAngleDegrees(vy / n, vx / n));
    }
    return v;
}

std::string ZoxSerialNumber(const PointHeader& header, bool zoxOrigin) {
    const std::string id = header.instrumentId();
    // ZOX data take up to six characters from index 8, or an empty string when the id has 8
    // characters or fewer; other data take the first 12.
    std::string serial = zoxOrigin ? (id.size() > 8 ? id.substr(8, 6) : "") : id.substr(0, std::min<size_t>(12, id.size()));
    const auto number = parseDouble(serial);
    // Text that does not parse, or parses to zero or less (such as "000000"), becomes "0001".
    if (!number || !(*number > 0)) serial = "0001";
    return serial;
}

namespace {

// What every read starts from, also one whose file cannot be read.
void startRead(const std::string& path, PointMeasurement& m, ZoxLoadData& out) {
    out = ZoxLoadData{};
    // -9999 marks "no surface velocity found"; the read loop tests for this value before taking a
    // maximum.
    m.result.maxSurfaceVelocity = -9999.0f;
    m.result.meanSurfaceVelocity = -9999.0f;
    // The extension is upper-cased, so ".qqc" counts too.
    out.quickQualityCheck = toUpperAscii(ExtensionOf(path)) == ".QQC";
}

} // namespace

int ReadZox(const std::string& path, CDischarge& d, PointMeasurement& m, ZoxLoadData& out,
            const ZoxLoadOptions& options) {
    startRead(path, m, out);
    ReadError readError;
    const auto data = readFile(path, kMaxZoxFile, &readError);
    if (!data) {
        // A missing file is "File not found"; any other failure names its own reason.
        if (readError.missing) report(options, "FileNotFound", "File not found:\r\n", path);
        else if (options.ui) options.ui->message(MessageKind::Error, "Error", CannotReadText(path, readError));
        return ZoxLoadCannotOpen;
    }
    return ReadZox(*data, path, d, m, out, options);
}

int ReadZox(std::string_view data, const std::string& path, CDischarge& d, PointMeasurement& m, ZoxLoadData& out,
            const ZoxLoadOptions& options) {
    startRead(path, m, out);
    // Typed rows are decoded only when lists are wanted or side files will be written.
    out.side.withRows = options.lists || !options.sideFolder.empty();
    const int count = DecodeZox(data, m, out.side);
    // Called on every read; the header states that nothing is written for an empty folder, and the
    // result is not checked here.
    WriteZoxSideFiles(options.sideFolder, out.side);
    // Clamping to Slots - 1 keeps the inclusive loops over slots 0..n within the array.
    const int n = std::clamp(m.result.verticals, 0, PointMeasurement::Slots - 1);
    out.verticals = n;
    // Zero bottom coefficients take the default before ComputeZoxDischarge uses them.
    for (int i = 0; i <= n; ++i)
        if (m.verticals[static_cast<size_t>(i)].bottomCoefficient == 0)
            m.verticals[static_cast<size_t>(i)].bottomCoefficient = d.settings.defaultBottomCoefficient;

    // A .QQC file passes this check without verticals but still needs a header.
    if (count < 1 && !out.quickQualityCheck) {
        report(options, "ErrorReadingVerticals", "Error while reading verticals data in:\r\n", path);
        return ZoxLoadNoVerticals;
    }
    if (!ZoxHeaderFound(m)) {
        report(options, "NoConfigFound", "No Configuration data found in:\r\n", path);
        return ZoxLoadNoHeader;
    }
    out.textOutputName = ChangeFileExt(path, ".TXT");

    ZoxDischargeOptions computeOptions;
    computeOptions.numericalAverage = options.numericalAverage;
    computeOptions.debugFolder = options.debugFolder;
    ComputeZoxDischarge(n, m, computeOptions);

    copyHeader(m.header, m.result, d, !options.torvelOrigin);
    // The list is emptied before the loop below adds one vertical per valid slot.
    d.ClearVerticals();
    uint32_t firstTime = 0, lastTime = 0;
    bool anyTime = false;
    double surfaceSum = 0;
    int surfaceCount = 0;
    for (int i = 0; i <= n; ++i) {
        PointVertical& slot = m.verticals[static_cast<size_t>(i)];
        // Only slots with state 1 and at least one point are taken.
        if (slot.state != 1 || slot.pointCount < 1) continue;
        // For ZOX data, the gauge of slot 1 replaces the header's water level 1, but only when
        // slot 1 is valid.
        if (i == 1 && !options.torvelOrigin) d.config.waterLevel1 = slot.gauge;
        if (!anyTime || slot.firstTime < firstTime) firstTime = slot.firstTime;
        // Water level 2 follows the slot with the latest end time; because the test is strict, a
        // tie keeps the earlier slot.
        if (!anyTime || slot.lastTime > lastTime) {
            lastTime = slot.lastTime;
            d.config.waterLevel2 = slot.gauge;
        }
        anyTime = true;
        copyLimits(slot, d);
        // The range test keeps a bad vertical number from indexing outside savedStates.
        if (slot.number >= 0 && slot.number < PointMeasurement::Slots)
            m.savedStates[static_cast<size_t>(slot.number)] = slot.state;
        // For these methods the first point's vx, in thousandths, is the surface velocity. The
        // maximum is chosen by magnitude and keeps its sign, so -1.2 wins over 0.8.
        if (slot.method == FivePoints || slot.method == SixPoints || slot.method == TwoPointKreps) {
            const float surface = slot.points[0].vx / 1000.0f;
            surfaceSum += surface;
            ++surfaceCount;
            if (m.result.maxSurfaceVelocity == -9999.0f || std::fabs(surface) > std::fabs(m.result.maxSurfaceVelocity))
                m.result.maxSurfaceVelocity = surface;
        }
        d.AddVertical(ZoxVertical(slot));
    }
    // With no valid slot, both times come from 0.
    d.measurement.startTime = InstrumentSecondsToDateTime(firstTime);
    d.measurement.endTime = InstrumentSecondsToDateTime(lastTime);
    d.measurement.lastVerticalTime = d.measurement.startTime;
    // Mean over the surface velocities actually found.
    if (surfaceCount > 0) m.result.meanSurfaceVelocity = static_cast<float>(surfaceSum / surfaceCount);
    return count;
}

} // namespace fm
