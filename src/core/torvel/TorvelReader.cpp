#include "core/torvel/TorvelReader.h"

#include "core/model/MeasurementMethod.h"
#include "core/torvel/TorvelDateTime.h"
#include "core/torvel/TorvelNumber.h"
#include "core/torvel/TorvelText.h"
#include "support/AtomicFile.h"
#include "support/DateTime.h"
#include "support/Format.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fm {

namespace {

// Where a point of a method sits and where its values are: the relative depth used by the short
// layout (kSurface / kBottom for the points 20 thousandths from either end), the velocity and depth
// columns of the long layout and the velocity column of the short layout (-1: it has none).
constexpr double kSurface = -1;
constexpr double kBottom = -2;
struct PointColumns {
    double relativeDepth;
    int longVelocity, longDepth, shortVelocity;
};
enum PointKind { Surface, At02, At04, At05, At06, At062, At07, At08, At09, Bottom };
constexpr PointColumns kPoints[] = {
    {kSurface, 10, 11, 5}, {0.2, 12, 13, 6},  {0.4, 14, 15, 7},  {0.5, 16, 17, -1}, {0.6, 18, 19, 8},
    {0.62, 20, 21, -1},    {0.7, 22, 23, -1}, {0.8, 24, 25, 9},  {0.9, 26, 27, -1}, {kBottom, 28, 29, 10},
};

// Points of the method codes 1..10 of a Torvel row.
const std::vector<PointKind>& MethodPoints(int code) {
    static const std::vector<PointKind> table[11] = {
        {},
        {At06},
        {At02, At08},
        {At02, At06, At08},
        {At02, At04, At07, At09},
        {Surface, At02, At06, At08, Bottom},
        {Surface, At02, At04, At06, At08, Bottom},
        {Surface, At062},
        {At05},
        {At02, At08},
        {Surface},
    };
    return table[code];
}

constexpr int kMinimumRowPieces = 14;
constexpr size_t kMaxRowLength = 64 * 1024;
// A measurement has at most 100 stations (one row each); a file with far more data rows is not
// one, and is refused before its rows are converted.
constexpr size_t kMaxDataRows = 1000;
constexpr int32_t kEndOffsetThousandths = 20; // "surface" and "bottom" points, from either end

// Columns of a data row; -1 where the layout has none.
struct RowColumns {
    int time, station, distance, method, depth, ice, gauge, edgeFactor, surfaceCoefficient, meanVelocity,
        discharge, offset;
};

RowColumns ColumnsFor(TorvelLayout layout, size_t pieces) {
    if (layout == TorvelLayout::Long) return {0, 1, 2, 4, 5, 6, 7, 8, 9, 30, 32, 0};
    // A short row with more than 14 pieces starts with the time of day.
    int o = pieces > static_cast<size_t>(kMinimumRowPieces) ? 1 : 0;
    return {o ? 0 : -1, o, 1 + o, 2 + o, 3 + o, -1, 7 + o, 4 + o, -1, 11 + o, 13 + o, o};
}

// A cell of the row as a number; a column the row does not have reads as 0.
double Cell(const std::vector<std::string>& pieces, int column) {
    if (column < 0 || static_cast<size_t>(column) >= pieces.size()) return 0.0;
    return TorvelNumber(pieces[static_cast<size_t>(column)]);
}

float EdgeFactor(double value) { return value == 0 ? 0.7f : static_cast<float>(value); }

std::string ToDisplay(const std::string& text, bool utf8) { return utf8 ? text : cp1252ToUtf8(text); }

} // namespace

TorvelReader::TorvelReader(CDischarge* discharge, DischargeResult* result, PointMeasurement* points,
                           UserInterface* ui, Translator translate)
    : cd_(discharge), result_(result), pm_(points), ui_(ui), translate_(std::move(translate)) {}

std::string TorvelReader::Translate8Bit(const char* key, const char* defaultText) const {
    return translate_(key, defaultText);
}

std::string TorvelReader::Translate(const char* key, const char* defaultText) const {
    return cp1252ToUtf8(Translate8Bit(key, defaultText));
}

void TorvelReader::Message(const std::string& title, const std::string& text) const {
    if (ui_) ui_->message(MessageKind::Error, title, text);
}

bool TorvelReader::LoadTorvelFile(const std::string& path) {
    layout_ = TorvelLayout::Short;
    success_ = false;
    fileName_ = path;
    if (!cd_ || !result_ || !pm_) return false;
    TorvelLines file;
    std::string why;
    switch (ReadTorvelLines(path, file, &why)) {
    case TorvelReadStatus::Ok:
        break;
    case TorvelReadStatus::NotFound:
        Message("Error", Translate("FileNotFound", "File not found:\r\n") + path);
        return false;
    case TorvelReadStatus::Unreadable:
        Message("Error", why); // the system's reason, or the size limit
        return false;
    }
    const bool ok = LoadTorvelLines(file.lines, path, file.utf8);
    byteOrderMark_ = file.byteOrderMark;
    return ok;
}

bool TorvelReader::LoadTorvelLines(const std::vector<std::string>& lines, const std::string& path,
                                   bool fileIsUtf8) {
    layout_ = TorvelLayout::Short;
    success_ = false;
    fileName_ = path;
    if (!cd_ || !result_ || !pm_) return false;
    fileUtf8_ = fileIsUtf8;
    byteOrderMark_ = false;
    const std::string notEnough = Translate("NotEnoughDataInTorvelFile", "Not enough data in Torvel file");
    if (lines.size() <= 25) {
        Message("Error", notEnough);
        return false;
    }
    displayLines_.clear();
    displayLines_.reserve(lines.size());
    for (const auto& l : lines) displayLines_.push_back(ToDisplay(l, fileUtf8_));

    layout_ = DetermineTorvelLayout(lines);
    ParseTorvelHeader(lines, header_);
    if (header_.tooManyFields && ui_) ui_->message(MessageKind::Error, "ERROR", "Too many fields in header");
    if (header_.FieldCount() < 24) {
        Message("Error", notEnough);
        return false;
    }
    units_ = ReadTorvelUnits(header_, layout_);

    // The station count of the header (the verticals plus both edges) is at most a few over the
    // hundred slots; a negative or absurd count is no measurement.
    const double stations = TorvelNumber(header_.Value(TorvelFields(layout_).stations));
    if (!(stations >= 0 && stations <= static_cast<double>(kMaxDataRows))) {
        Message("Error", Translate("NotAValidDischargeMeasurement", "Not a valid discharge measurement") +
                             ": \"Number of stations\" " + strf("%.0f", stations));
        return false;
    }
    ApplyTorvelHeader();
    // Blank lines at the end of the file are not stations.
    size_t end = lines.size();
    while (end > header_.firstDataLine && trimView(lines[end - 1]).empty()) --end;
    if (end > header_.firstDataLine && end - header_.firstDataLine > kMaxDataRows) {
        Message("Error", Translate("NotAValidDischargeMeasurement", "Not a valid discharge measurement") +
                             strf(": %zu data rows (a measurement has at most %d stations)",
                                  end - header_.firstDataLine, PointMeasurement::Slots));
        return false;
    }
    std::vector<std::string> rows(lines.begin() + static_cast<long>(header_.firstDataLine),
                                  lines.begin() + static_cast<long>(end));
    if (ConvertTorvelRows(rows) < 0) {
        Message("Error", Translate("NotAValidDischargeMeasurement", "Not a valid discharge measurement"));
        return false;
    }
    // The ZOX writer reads the point measurement's own totals.
    if (result_ != &pm_->result) pm_->result = *result_;
    pm_->header.setText(PointHeader::OffOperator, PointHeader::OperatorLength,
                        TorvelTextTo8Bit(header_.Value(TorvelFields(layout_).operatorName), fileUtf8_));
    loaded_ = true;
    success_ = true;
    return true;
}

void TorvelReader::ApplyTorvelHeader() {
    CDischarge& cd = *cd_;
    DischargeResult& r = *result_;
    PointHeader& ph = pm_->header;
    const auto& f = TorvelFields(layout_);
    auto value = [&](int i) -> const std::string& { return header_.Value(i); };
    auto number = [&](int i) { return TorvelNumber(value(i)); };
    const double lf = units_.length.factor;

    // A new measurement: nothing of the previous one (its configuration block, coefficients, limits
    // or header texts) may end up in the file this one is converted to.
    cd.measurement = CDischarge::MeasurementValues{};
    cd.config = TarvoConfiguration{};
    ph = PointHeader{};
    r = DischargeResult{};

    cd.siteName = TorvelTextTo8Bit(value(f.site), fileUtf8_);
    std::u16string op = TorvelTextTo16Bit(value(f.operatorName), fileUtf8_);
    if (op.size() > cd.config.operatorName.size() - 1) op.resize(cd.config.operatorName.size() - 1);
    TarvoConfiguration::setText(cd.config.operatorName, op);

    // "Operator Name" is the key of the meters that write the month first.
    const std::string& dateText = value(f.date);
    const std::string& timeText = value(f.time);
    auto order = header_.Key(f.operatorName) == "Operator Name" ? TorvelDateOrder::MonthFirst
                                                                : TorvelDateOrder::DayFirst;
    auto date = ParseTorvelDate(dateText, order);
    auto time = ParseTorvelTimeOfDay(timeText);
    if (date && time) {
        headerDateTime_ = *date + *time;
    } else {
        if (ui_)
            ui_->message(MessageKind::Error, "ERROR",
                         "Error converting date/time string: " + ToDisplay(dateText, fileUtf8_) + " " +
                             ToDisplay(timeText, fileUtf8_));
        headerDateTime_ = Now();
    }
    cd.measurement.endTime = headerDateTime_;
    cd.measurement.lastVerticalTime = headerDateTime_;

    if (f.stage >= 0) {
        auto stage = static_cast<float>(number(f.stage) * lf);
        cd.config.waterLevel1 = stage;
        cd.config.waterLevel2 = stage;
    }
    int16_t measuringTime = truncSat<int16_t>(number(f.measuringTime));
    cd.config.measuringTime = measuringTime;
    ph.set<int16_t>(PointHeader::OffMeasuringTime, measuringTime);
    cd.instrumentName = TorvelTextTo8Bit(value(f.instrument), fileUtf8_);
    cd.config.softwareVersion = static_cast<int16_t>(std::clamp(TorvelScaled(number(f.softwareVersion), 100), -32768, 32767));
    cd.serialNumber = TorvelTextTo8Bit(value(f.serialNumber), fileUtf8_);
    ph.setText(PointHeader::OffInstrumentId, 14, cd.serialNumber);
    ph.set<uint16_t>(PointHeader::OffFirmwareVersion,
                     static_cast<uint16_t>(std::clamp(TorvelScaled(number(f.firmwareVersion), 100), 0, 65535)));

    auto contains = [](const std::string& upperText, const std::string& word) {
        return upperText.find(toUpperAscii(word)) != std::string::npos;
    };
    // A file written under a language whose mid-section name is not "MID" ("MEDIO") is still a
    // mid-section measurement when read back.
    const std::string sectionMethod = toUpperAscii(TorvelTextTo8Bit(value(f.sectionMethod), fileUtf8_));
    bool mid = contains(sectionMethod, Translate8Bit("_MID_", "MID"));
    for (int language = 0; language < SectionMethodLanguages && !mid; ++language)
        mid = contains(sectionMethod, SectionMethodName(language, 0));
    cd.measurement.sectionMethod = mid ? 0 : 1;
    cd.measurement.startEdge =
        contains(toUpperAscii(TorvelTextTo8Bit(value(f.startEdge), fileUtf8_)), Translate8Bit("_LEFT_", "LEFT")) ? 0 : 1;
    cd.config.startEdge = cd.measurement.startEdge;

    // Saturated before the subtraction: an absurd count in the header cannot overflow.
    r.verticals = truncSat<int32_t>(static_cast<double>(number(f.stations)) - 2.0);
    r.width = static_cast<float>(number(f.width) * lf);
    r.discharge = static_cast<float>(number(f.discharge) * units_.discharge.factor);
    r.area = static_cast<float>(number(f.area) * units_.area.factor);
    r.meanDepth = static_cast<float>(number(f.meanDepth) * lf);
    // No area, no mean velocity (rather than an infinite one).
    r.meanVelocity = r.area != 0 ? r.discharge / r.area : 0.0f;
    cd.config.edge1Position = 0;
}

int TorvelReader::ConvertTorvelRows(const std::vector<std::string>& rows) {
    CDischarge& cd = *cd_;
    PointMeasurement& pm = *pm_;
    cd.ClearVerticals();
    rows_.clear();
    // Slots of an earlier measurement must not travel into this one's file.
    pm.InitialiseSlots();
    pm.rawRecords.clear();
    if (rows.empty()) return -1;

    const double lf = units_.length.factor;
    const double vf = units_.velocity.factor;
    const double df = units_.discharge.factor;
    const double headerDay = std::floor(headerDateTime_);

    // A row is a few hundred characters; a longer one is refused before it is split, so that a
    // hostile file cannot make millions of pieces. Rows are split as they are reached (this one and
    // the next, whose position is the right neighbour).
    for (const auto& row : rows)
        if (row.size() > kMaxRowLength) return -1;
    std::vector<std::string> p, next;
    if (!rows.empty()) SplitAtDelimiters(rows[0], "\t", next);

    double previousPosition = cd.config.edge1Position;
    bool lastRowHadTime = false;
    uint32_t lastVerticalStamp = DateTimeToInstrumentSeconds(headerDateTime_);
    int highestSlot = 0;
    int verticals = 0;
    float surfaceCoefficient = 0; // none given yet
    // The rows' verticals join the list together, also those before a refused row.
    struct Pending {
        CDischarge& cd;
        std::vector<MeasuredVertical> verticals;
        void Add() { cd.AddVerticals(std::exchange(verticals, {})); }
        ~Pending() { Add(); }
    } pending{cd, {}};

    for (size_t i = 0; i < rows.size(); ++i) {
        rows_.push_back(rows[i]);
        p.swap(next);
        next.clear();
        if (i + 1 < rows.size()) SplitAtDelimiters(rows[i + 1], "\t", next);
        if (p.size() < static_cast<size_t>(kMinimumRowPieces)) return -1;
        const RowColumns c = ColumnsFor(layout_, p.size());

        // A row without a readable time of day takes the header's date-time, like a row without
        // a time column (the import clock would put the station on an unrelated day).
        double when = headerDateTime_;
        bool hasTime = false;
        if (c.time >= 0) {
            if (auto tod = ParseTorvelTimeOfDay(p[static_cast<size_t>(c.time)])) {
                when = headerDay + *tod;
                hasTime = true;
            }
        }
        const uint32_t stamp = DateTimeToInstrumentSeconds(when);

        const double position = Cell(p, c.distance) * lf;
        const double depth = Cell(p, c.depth) * lf;
        MeasuredVertical v;
        v.time = when;
        v.valid = 1;
        v.index = -1;
        v.number = truncSat<int16_t>(Cell(p, c.station));
        v.position = static_cast<float>(position);
        v.depth = static_cast<float>(depth);
        v.q = static_cast<float>(Cell(p, c.discharge) * df);
        v.leftNeighbour = static_cast<float>(previousPosition);

        if (i == 0) { // the start edge
            if (hasTime) {
                cd.measurement.startTime = when;
                cd.measurement.firstRowTime = stamp;
            }
            cd.config.edge1Position = static_cast<float>(position);
            cd.config.edge1Factor = EdgeFactor(Cell(p, c.edgeFactor));
            cd.config.edge1Depth = static_cast<float>(depth);
            cd.config.waterLevel1 = static_cast<float>(Cell(p, c.gauge) * lf);
            previousPosition = position;
            lastRowHadTime = hasTime;
            continue;
        }

        if (i + 1 < rows.size()) {
            v.rightNeighbour = static_cast<float>(Cell(next, ColumnsFor(layout_, next.size()).distance) * lf);
        } else {
            v.rightNeighbour = cd.config.edge2Position;
        }

        const int code = truncSat<int>(Cell(p, c.method));
        if (code == 0) { // the end edge
            cd.measurement.lastRowTime = stamp;
            float width = result_->width;
            cd.config.edge2Position = position > cd.config.edge1Position ? cd.config.edge1Position + width
                                                                          : cd.config.edge1Position - width;
            cd.config.edge2Factor = EdgeFactor(Cell(p, c.edgeFactor));
            cd.config.edge2Depth = static_cast<float>(depth);
            cd.config.waterLevel2 = static_cast<float>(Cell(p, c.gauge) * lf);
            previousPosition = position;
            lastRowHadTime = hasTime;
            continue;
        }
        // The format has method codes 1..10 only; anything else is not a measurement we can read
        // without guessing its points.
        if (code < 1 || code > 10) return -1;
        // Slots are numbered station number - 1; anything outside them is refused rather than
        // written outside the records.
        const int slot = v.number - 1;
        if (v.number < 1 || slot >= PointMeasurement::Slots) return -1;

        int method = code - 1;
        const double meanVelocity = Cell(p, c.meanVelocity) * vf;
        v.meanVelocity = static_cast<float>(meanVelocity);
        double gauge = cd.config.waterLevel1;
        if (layout_ == TorvelLayout::Long) {
            gauge = Cell(p, c.gauge) * lf;
            v.gaugeLevel = static_cast<float>(gauge);
            v.iceThickness = static_cast<float>(Cell(p, c.ice) * lf);
            v.surfaceCoefficient = static_cast<float>(Cell(p, c.surfaceCoefficient));
            // "-" (no coefficient) on a later row must not wipe out the one an ISO row needs; an ISO
            // row without a usable one takes the meter's 0.85, never the model's default.
            if (v.surfaceCoefficient > 0) surfaceCoefficient = v.surfaceCoefficient;
            if (code == 10 && surfaceCoefficient <= 0.7f) surfaceCoefficient = 0.85f;
            if (surfaceCoefficient > 0) cd.measurement.surfaceCoefficient = surfaceCoefficient;
        }
        cd.measurement.measurementMethod = static_cast<int16_t>(method);

        // Point depths and velocities, in thousandths.
        const int32_t depthMilli = TorvelScaled(depth, 1000);
        struct Pt {
            int32_t depth, vx;
        };
        std::vector<Pt> pts;
        bool missing = false;
        for (PointKind k : MethodPoints(code)) {
            const PointColumns& pc = kPoints[k];
            int32_t d;
            int velocityColumn;
            if (layout_ == TorvelLayout::Long) {
                d = TorvelScaled(Cell(p, pc.longDepth) * lf, 1000);
                velocityColumn = pc.longVelocity;
            } else {
                if (pc.relativeDepth == kSurface)
                    d = kEndOffsetThousandths;
                else if (pc.relativeDepth == kBottom)
                    d = depthMilli - kEndOffsetThousandths;
                else
                    d = TorvelScaled(pc.relativeDepth * depth, 1000);
                velocityColumn = pc.shortVelocity < 0 ? -1 : pc.shortVelocity + c.offset;
                if (pc.shortVelocity < 0) missing = true;
            }
            pts.push_back({d, TorvelScaled(Cell(p, velocityColumn) * vf, 1000)});
        }
        if (missing) {
            // The short layout has no columns for some points of methods 4, 7 and 8. The row's own
            // mean velocity is what the meter measured there: it becomes one point at 0.6 of the
            // depth, and the vertical is a multipoint one (which computes one point as its velocity).
            method = Multipoint;
            pts = {{TorvelScaled(0.6 * depth, 1000), TorvelScaled(meanVelocity, 1000)}};
        }
        v.method = static_cast<int16_t>(method);
        v.goodCells = static_cast<int16_t>(pts.size());

        PointVertical& pv = pm.verticals[static_cast<size_t>(slot)];
        pv = PointVertical{};
        pv.state = 1;
        pv.number = static_cast<int16_t>(slot);
        pv.method = static_cast<uint8_t>(method);
        pv.pointCount = static_cast<int16_t>(pts.size());
        pv.firstTime = stamp;
        pv.lastTime = stamp;
        pv.position = v.position;
        pv.meanVelocity = v.meanVelocity;
        pv.depth = v.depth;
        pv.gauge = static_cast<float>(gauge);
        pv.leftNeighbour = v.leftNeighbour;
        pv.rightNeighbour = v.rightNeighbour;
        pv.q = v.q;
        const int32_t positionMilli = roundInt(position * 1000.0);
        const int32_t gaugeMilli = roundInt(gauge * 1000.0);
        for (size_t k = 0; k < pts.size(); ++k) {
            PointReading& pr = pv.points[k];
            pr.valid = 1;
            pr.pointNumber = static_cast<int16_t>(k + 1);
            pr.verticalNumber = static_cast<int16_t>(slot);
            pr.verticalDepth = depthMilli;
            pr.position = positionMilli;
            pr.gaugeReading = gaugeMilli;
            pr.startTime = stamp;
            pr.endTime = stamp;
            pr.pointDepth = pts[k].depth;
            pr.vx = pts[k].vx;
        }
        pending.verticals.push_back(v);
        ++verticals;
        highestSlot = std::max(highestSlot, slot);
        lastVerticalStamp = stamp;
        previousPosition = position;
        lastRowHadTime = hasTime;
    }
    pending.Add();

    if (!lastRowHadTime) {
        // No times in the file: the verticals get times five minutes apart, the last one at the
        // header's time.
        int64_t t = lastVerticalStamp;
        for (int n = highestSlot; n >= 1; --n) {
            auto stamp = static_cast<uint32_t>(std::max<int64_t>(t, 0));
            PointVertical& pv = pm.verticals[static_cast<size_t>(n)];
            pv.firstTime = stamp;
            pv.lastTime = stamp;
            for (int k = 0; k < pv.pointCount; ++k) {
                pv.points[static_cast<size_t>(k)].startTime = stamp;
                pv.points[static_cast<size_t>(k)].endTime = stamp;
            }
            for (auto& cv : cd.Verticals())
                if (cv.number - 1 == n) cv.time = InstrumentSecondsToDateTime(stamp);
            t -= 300;
        }
        cd.measurement.startTime = InstrumentSecondsToDateTime(static_cast<uint32_t>(std::max<int64_t>(t + 300, 0)));
    }
    // The number of verticals is the highest vertical number: a header that counts fewer stations
    // than the rows hold must not hide verticals from the ZOX writer.
    result_->verticals = std::clamp(std::max(result_->verticals, highestSlot), 0, PointMeasurement::Slots - 1);
    return verticals;
}

std::string TorvelReader::HeaderText(int field) const { return ToDisplay(header_.Value(field), fileUtf8_); }

bool TorvelReader::WriteTorvelFile(const std::string& path, int languageIndex) {
    if (!success_ || !cd_ || !result_ || !pm_) {
        Message("Error", "No Torvel measurement to write");
        return false;
    }
    WriteResult w = writeFileAtomic(path, BuildTorvelText(languageIndex));
    if (!w) {
        Message("Error", "Error creating file " + path);
        return false;
    }
    return true;
}

std::string TorvelReader::BuildTorvelText(int languageIndex) const {
    if (!success_ || !cd_ || !result_ || !pm_) return {};
    const CDischarge& cd = *cd_;
    const DischargeResult& r = *result_;
    const auto& f = TorvelFields(layout_);
    const double lf = units_.length.factor;
    std::vector<std::string> out;
    auto pair = [&](int i) { return header_.Key(i) + ": " + header_.Value(i); };

    out.push_back(header_.Key(f.site) + ": " + TorvelTextFrom8Bit(cd.siteName, fileUtf8_));
    out.push_back(pair(f.operatorName));
    out.push_back(header_.Value(f.time) + "  " + header_.Value(f.date));
    out.emplace_back();
    if (f.stage >= 0) {
        out.push_back(pair(f.stage));
        out.emplace_back();
    }
    // The fields between the stage (or the date) and the section method, in the groups the meter
    // writes them: four lines, four lines, two lines of two pairs and one single line, one more.
    int i = f.instrument;
    for (int k = 0; k < 4; ++k) out.push_back(pair(i++));
    out.emplace_back();
    for (int k = 0; k < 4; ++k) out.push_back(pair(i++));
    out.emplace_back();
    for (int k = 0; k < 2; ++k, i += 2) out.push_back(pair(i) + "  " + pair(i + 1));
    out.push_back(pair(i++));
    out.emplace_back();
    out.push_back(pair(i++));
    out.push_back(header_.Key(f.sectionMethod) + ": " +
                  TorvelTextFrom8Bit(SectionMethodName(languageIndex, cd.measurement.sectionMethod), fileUtf8_));
    out.push_back(pair(f.startEdge));
    out.push_back(header_.Key(f.stations) + ": " + strf("%d", cd.VerticalCount() + 2));
    auto total = [&](int field, double value, const TorvelUnit& unit) {
        out.push_back(header_.Key(field) + ": " + strf("%.3f", value / unit.factor) + " " + unit.text);
    };
    total(f.width, std::fabs(static_cast<double>(cd.config.edge2Position) - cd.config.edge1Position), units_.length);
    total(f.discharge, r.discharge, units_.discharge);
    total(f.area, r.area, units_.area);
    total(f.meanDepth, r.meanDepth, units_.length);
    // In the file's own velocity unit, so that the file reads back to the same value.
    if (f.meanVelocity >= 0) total(f.meanVelocity, r.meanVelocity, units_.velocity);
    out.emplace_back();
    out.push_back(header_.columnNames);
    out.push_back(header_.unitsLine);

    // The edge positions go back to the rows they came from even when loading the converted file
    // put them in ascending order (it exchanges the two positions of a right-to-left section).
    double firstPosition = cd.config.edge1Position, lastPosition = cd.config.edge2Position;
    if (!rows_.empty()) {
        auto rowPosition = [&](const std::string& row) {
            auto p = SplitAtDelimiters(row, "\t");
            return Cell(p, ColumnsFor(layout_, p.size()).distance);
        };
        bool rowsDescend = rowPosition(rows_.front()) > rowPosition(rows_.back());
        bool edgesDescend = firstPosition > lastPosition;
        if (rowsDescend != edgesDescend && firstPosition != lastPosition) std::swap(firstPosition, lastPosition);
    }
    std::vector<std::string> p;
    for (size_t row = 0; row < rows_.size(); ++row) {
        SplitAtDelimiters(rows_[row], "\t", p);
        const RowColumns c = ColumnsFor(layout_, p.size());
        auto put = [&](int column, const std::string& text) {
            if (column >= 0 && static_cast<size_t>(column) < p.size()) p[static_cast<size_t>(column)] = text;
        };
        if (row == 0 || row + 1 == rows_.size()) {
            bool first = row == 0;
            put(c.distance, strf("%.3f", (first ? firstPosition : lastPosition) / lf));
            put(c.depth, strf("%.3f", (first ? cd.config.edge1Depth : cd.config.edge2Depth) / lf));
            put(c.edgeFactor, strf("%.2f", first ? cd.config.edge1Factor : cd.config.edge2Factor));
        } else if (const PointVertical* pv = SlotOfStation(truncSat<int>(Cell(p, c.station)))) {
            put(c.distance, strf("%.3f", pv->position / lf));
            put(c.depth, strf("%.3f", pv->depth / lf));
        }
        std::string line;
        for (size_t k = 0; k < p.size(); ++k) {
            if (k) line += '\t';
            line += p[k];
        }
        out.push_back(std::move(line));
    }

    std::string text = byteOrderMark_ ? "\xEF\xBB\xBF" : "";
    for (const auto& l : out) {
        text += l;
        text += "\r\n";
    }
    return text;
}

const PointVertical* TorvelReader::SlotOfStation(int station) const {
    // Loading the converted file sorts the slots by position; each keeps its vertical number.
    if (station < 1 || station > PointMeasurement::Slots) return nullptr; // (station - 1 cannot overflow)
    const int number = station - 1;
    const PointVertical& direct = pm_->verticals[static_cast<size_t>(number)];
    if (direct.state != 2 && direct.number == number) return &direct;
    for (const auto& pv : pm_->verticals)
        if (pv.state != 2 && pv.number == number) return &pv;
    return nullptr;
}

} // namespace fm
