// The Tarvo result text file, with per-depth means and standard deviations in the details.
#include "core/export/TextOutput.h"
#include "core/compute/PowerLaw.h"
#include "core/compute/TarvoDischarge.h"
#include "core/tarvo/TarvoFileErrors.h"
#include "core/tarvo/TarvoVerticalFile.h"
#include "support/AtomicFile.h"
#include "support/SafeFiles.h"
#include "support/DateTime.h"
#include "support/Format.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>
#include <cmath>

namespace fm {

namespace {

// Every text is written in pieces of at most this many characters; a longer piece is cut (a line
// keeps its line end).
constexpr size_t MaxPiece = 8000;
// Stands in for an absent 8-wide value so that the columns after it stay aligned.
const std::string Blank8(8, ' ');
constexpr const char* PlusMinus = "\xB1";

// The block order is the order in which write emits the cell tables; BlockCount sizes the
// per-block arrays, and BlockTitles follows the same order.
enum Block { BVx = 0, BSS1, BSS2, BVx3, BSS3, BV1, BV2, BV3, BlockCount };
const char* const BlockTitles[BlockCount] = {"Vx_", "SS1", "SS2", "Vx3", "SS3", "V1_", "V2_", "V3_"};
// Blocks whose cells lie along beams 1 and 2 (the others along beam 3).
bool isBeams12Block(int b) { return b == BVx || b == BSS1 || b == BSS2 || b == BV1 || b == BV2; }
// Only velocity blocks collect statistics and get the mean and StD columns; the signal-strength
// blocks keep empty sums.
bool isVelocityBlock(int b) { return b == BVx || b == BVx3 || b == BV1 || b == BV2 || b == BV3; }

const char* const DetailTitles[] = {"Vertical  ", "Position  ", "Time(s)   ", "NrCells   ", "GoodCells ",
                                    "Battery   ", "Heading   ", "STDHeading", "Depth     ", "DepthQ    ",
                                    "STDDepth  ", "SoundSpd. ", "Temp(\260C)  ", // 0xB0: degree sign
                                    "Roll      ", "STDRoll   ", "Pitch     ", "STDPitch  ", "CellSize  ",
                                    "STDMeanV  "};
constexpr size_t DetailRows = sizeof(DetailTitles) / sizeof(DetailTitles[0]);

// Callers append "\r\n" after the cut, so a line keeps its end even when its content is cut.
std::string cut(std::string text) {
    if (text.size() > MaxPiece) text.resize(MaxPiece);
    return text;
}

// Turns configuration texts into the 8-bit encoding that the file is written in.
std::string text8(const std::u16string& s) { return utf8ToCp1252(utf16ToUtf8(s)); }

// Running sums of one velocity quantity per cell row.
struct DepthStats {
    // Indexed by cell row, that is cell number minus 1.
    std::vector<double> sum, sumSq;
    std::vector<int> count;
    void reset(size_t rows) {
        sum.assign(rows, 0);
        sumSq.assign(rows, 0);
        count.assign(rows, 0);
    }
    // Unlike reset, keeps the sums of rows that already exist and adds zeroed rows.
    void grow(size_t rows) {
        if (rows <= sum.size()) return;
        sum.resize(rows, 0);
        sumSq.resize(rows, 0);
        count.resize(rows, 0);
    }
    void add(size_t row, double v) {
        sum[row] += v;
        sumSq[row] += v * v;
        count[row] += 1;
    }
    double mean(size_t row) const { return count[row] == 0 ? 0.0 : sum[row] / count[row]; }
    // Sample standard deviation from the running sums: for values 1, 2, 3 it gives 14 / 2 - 36 / 6
    // = 1, root 1. fabs keeps a rounding result just below zero from reaching sqrt. Rows with
    // fewer than two values give 0.
    double stdDev(size_t row) const {
        const double n = count[row];
        if (count[row] < 2) return 0.0;
        return std::sqrt(std::fabs(sumSq[row] / (n - 1) - sum[row] * sum[row] / (n * (n - 1))));
    }
};

// The details of one group of consecutive records: the titled rows and the cell table. `record`
// is the reader's record: the one read last, whose geometry also gives the table's depths.
class Group {
public:
    // The group keeps references: record_ is the reader's current record, which changes with every
    // read, so add must be called right after each read, and the group must not outlive the
    // discharge, the reader or the options.
    Group(const CDischarge& d, const TarvoVerticalRecord& record, const TextOutputOptions& o)
        : d_(d), record_(record), o_(o) {}

    // Also the number of value columns already in each cell row, which growRows uses to pad rows
    // added later.
    int records = 0;     // U: records in the group
    int number = 0;      // vertical number of the group's first record
    double startTime = 0;
    std::vector<std::string> detailLines;

    // Starts the group with its first record.
    void start(int rows) {
        // records is zeroed before growRows, so the pre-created rows start without padding.
        records = 0;
        startTime = record_.identification.time;
        number = record_.identification.verticalNumber;
        const auto t = DecodeDateTime(startTime);
        detailLines.clear();
        detailLines.push_back(strf("Start_Date/Time: %02d/%02d/%04d %02d:%02d:%02d\r\n", t.day, t.month, t.year,
                                   t.hour, t.minute, t.second));
        for (const char* title : DetailTitles) detailLines.emplace_back(title);
        // The empty last detail line becomes a blank line between the details and the cell table.
        detailLines.emplace_back();
        rows_ = 0;
        for (auto& b : cellLines_) b.clear();
        for (auto& s : stats_) s.reset(0);
        growRows(rows);
    }

    // Appends the record read last (header blocks, cells as read).
    void add() {
        const auto& cur = record_;
        const TarvoProfile profile(d_, record_);
        const auto& id = cur.identification;
        const auto& s = cur.sensor;
        const auto& st = cur.statistics;
        const float L = d_.settings.lengthFactor;
        const float V = d_.settings.velocityFactor;
        // A negative cell count is treated as no cells.
        const int n = id.cellCount > 0 ? id.cellCount : 0;
        growRows(n);

        // Whole seconds stored as day fractions come back a hair short: settle to milliseconds
        // before cutting to seconds.
        const int elapsed = truncInt(std::round((id.time - startTime) * 86400.0 * 1000.0) / 1000.0);
        const float totalDepth = s.depth + d_.config.immersion;
        // Cells past the good count g are blanked unless invalidCells is set; the statistics still
        // take them.
        const int g = profile.GoodCellCount(1);
        const std::string column[DetailRows] = {
            strf("%8d", id.verticalNumber), strf("%8.2f", id.position * L), strf("%8d", elapsed),
            strf("%8d", id.cellCount),      strf("%8d", g),                 strf("%8.2f", s.battery),
            strf("%8.2f", s.heading),       strf("%8.2f", st.stdHeading),   strf("%8.2f", totalDepth * L),
            strf("%8d", s.depthQuality),    strf("%8.2f", st.stdDepth * L), strf("%8.2f", s.soundSpeed),
            strf("%8.2f", s.temperature),   strf("%8.2f", s.roll),          strf("%8.2f", st.stdRoll),
            strf("%8.2f", s.pitch),         strf("%8.2f", st.stdPitch),     strf("%8.4f", cur.cellSize * L),
            strf("%8.2f", st.stdMeanVelocity * V)};
        for (size_t i = 0; i < DetailRows; ++i) detailLines[1 + i] += column[i];

        for (int k = 1; k <= n; ++k) {
            const auto c = TarvoCell::decode(cur.rawCells.data() + static_cast<size_t>(k - 1) * TarvoCellSize);
            const float vx = profile.HorizontalVelocity(c.beam1, c.beam2) * V;
            const float vx3 = profile.Beam3HorizontalVelocity(c.beam3) * V;
            const float v1 = c.beam1 * V, v2 = c.beam2 * V, v3 = c.beam3 * V;
            const size_t row = static_cast<size_t>(k - 1);
            // With depthPerCell each shown value is preceded by its depth, so the row gains 16
            // characters instead of 8.
            if (o_.invalidCells || k <= g) {
                std::string p12, p3;
                if (o_.depthPerCell) {
                    p12 = strf("%8.2f", profile.CellDepthBeams12(k) * L);
                    p3 = strf("%8.2f", profile.CellDepthBeam3(k) * L);
                }
                cellLines_[BVx][row] += p12 + strf("%8.3f", vx);
                cellLines_[BSS1][row] += p12 + strf("%8d", c.signal1);
                cellLines_[BSS2][row] += p12 + strf("%8d", c.signal2);
                cellLines_[BVx3][row] += p3 + strf("%8.3f", vx3);
                cellLines_[BSS3][row] += p3 + strf("%8d", c.signal3);
                cellLines_[BV1][row] += p12 + strf("%8.3f", v1);
                cellLines_[BV2][row] += p12 + strf("%8.3f", v2);
                cellLines_[BV3][row] += p3 + strf("%8.3f", v3);
            } else {
                for (auto& b : cellLines_) b[row] += Blank8;
            }
            stats_[BVx].add(row, vx);
            stats_[BVx3].add(row, vx3);
            stats_[BV1].add(row, v1);
            stats_[BV2].add(row, v2);
            stats_[BV3].add(row, v3);
        }
        // Rows beyond this record's cells get a blank column so that each record keeps the same
        // column in every row.
        for (size_t row = static_cast<size_t>(n); row < rows_; ++row)
            for (auto& b : cellLines_) b[row] += Blank8;
        ++records;
    }

    // Detail lines and the cell table, each line a piece; the group is emptied afterwards.
    void write(std::string& out) {
        // write expects start to have run; every row's depth in the table comes from the geometry
        // of the record read last.
        for (const auto& line : detailLines) out += cut(line) + "\r\n";
        const float L = d_.settings.lengthFactor;
        const TarvoProfile profile(d_, record_);
        std::string title(10, ' ');
        // The title starts with 10 blanks to match the row labels, then adds one heading per
        // record column.
        for (int r = 0; r < records; ++r) title += o_.depthPerCell ? strf("%8s%8s", "Depth", " ") : Blank8;
        title = cut(std::move(title));
        if (o_.standardDeviations)
            title += "     Depth     MeanV       StD\r\n";
        else if (o_.depthPerCell)
            title += "\r\n";
        else
            title += "     Depth\r\n";
        out += title;
        for (int b = 0; b < BlockCount; ++b) {
            for (size_t row = 0; row < rows_; ++row) {
                const int k = static_cast<int>(row) + 1;
                const float depth = (isBeams12Block(b) ? profile.CellDepthBeams12(k) : profile.CellDepthBeam3(k)) * L;
                std::string end;
                // The closing columns depend on the options: depth, mean and StD for velocity
                // blocks, a single blank when each cell already carries its depth, otherwise the
                // row's depth.
                if (o_.standardDeviations && isVelocityBlock(b))
                    end = strf("%10.2f%10.3f%10.3f", depth, stats_[b].mean(row), stats_[b].stdDev(row));
                else if (o_.depthPerCell)
                    end = " ";
                else
                    end = strf("%10.2f", depth);
                out += cut(cellLines_[b][row] + end) + "\r\n";
            }
            out += "\r\n";
        }
        // records is not reset here; the caller zeroes it when a new group must start.
        detailLines.clear();
        for (auto& b : cellLines_) b.clear();
        rows_ = 0;
    }

private:
    // Cell rows for cells 1..rows; rows added after records were taken are padded to line up.
    void growRows(int rows) {
        if (rows <= 0 || static_cast<size_t>(rows) <= rows_) return;
        for (int b = 0; b < BlockCount; ++b) {
            for (size_t row = rows_; row < static_cast<size_t>(rows); ++row) {
                // Labels are 10 characters wide, e.g. "Vx_" with row 1 gives "Vx__1" padded to 10,
                // matching the detail titles.
                std::string line = strf("%s_%-6d", BlockTitles[b], static_cast<int>(row) + 1);
                for (int r = 0; r < records; ++r) line += Blank8;
                cellLines_[b].push_back(std::move(line));
            }
            stats_[b].grow(static_cast<size_t>(rows));
        }
        rows_ = static_cast<size_t>(rows);
    }

    const CDischarge& d_;
    const TarvoVerticalRecord& record_;
    const TextOutputOptions& o_;
    size_t rows_ = 0;
    std::array<std::vector<std::string>, BlockCount> cellLines_;
    std::array<DepthStats, BlockCount> stats_;
};

// "<output without extension>_NNN.txt"; the extension is taken from the file name only.
std::string profileFileName(const std::string& output, int number) {
    // Only '/' counts as a separator: "/data/run.v1/out" with number 7 gives
    // "/data/run.v1/out_007.txt", since the dot lies before the slash, and "out.txt" gives
    // "out_007.txt".
    const size_t slash = output.find_last_of('/');
    const size_t dot = output.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? output.substr(0, dot) : output) + strf("_%03d.txt", number);
}

} // namespace

// Returns -1 after SetError when the input cannot be opened or the files cannot be written;
// otherwise it returns the number of records in the last group.
int WriteTarvoTextOutput(CDischarge& d, const std::string& inputFileName, const std::string& outputFileName,
                         const TextOutputOptions& options) {
    TarvoVerticalReader reader(inputFileName, d);
    if (!reader.isOpen()) {
        // errno is read right after the failed open, before anything else can change it.
        d.SetError(TarvoFileError::OpenFile, "Cannot read " + inputFileName + ": " + std::strerror(errno));
        return -1;
    }

    const float L = d.settings.lengthFactor;
    const float V = d.settings.velocityFactor;
    const float Qf = d.settings.dischargeFactor;
    const TarvoConfiguration& c = d.config;

    const std::string header = cut(strf(
        "File:          %s\r\nMade_by:       %s\r\nUnits:         %s\r\nCellSize:      %.2f\r\n"
        "Blanking:      %.2f\r\nImmersion:     %.2f\r\nNr.of_Cells:   %d\r\nMax.Depth:     %.2f\r\n"
        "Measure_time:  %d  \r\nSpacing:       %.2f\r\nUse_Beam_3:    %s\r\n"
        "Upstream_water_level:   %.2f\r\nDownstream_water_level: %.2f\r\nControl_Text:  %s\r\n"
        "NOTES\r\n%s\r\nEND NOTES\r\n",
        inputFileName.c_str(), text8(TarvoConfiguration::text(c.operatorName)).c_str(), d.unitSystemName.c_str(),
        c.cellSize * L, c.blanking * L, c.immersion * L, c.numberOfCells, c.maxDepth * L, c.measuringTime,
        c.spacing * L, d.settings.useBeam3 ? "Yes" : "No", c.waterLevel1 * L, c.waterLevel2 * L,
        text8(TarvoConfiguration::text(c.controlText)).c_str(), text8(TarvoConfiguration::text(c.notes)).c_str()));

    const std::string edges = cut(strf(
        "\r\n------------SUMMARY--------------\r\nEdge_1:        %.2f\r\nEdge_1_Depth:  %.2f\r\n"
        "Edge_1_factor: %.2f\r\nEdge_2:        %.2f\r\nEdge_2_Depth:  %.2f\r\nEdge_2_factor: %.2f\r\n\r\n",
        c.edge1Position * L, c.edge1Depth * L, c.edge1Factor, c.edge2Position * L, c.edge2Depth * L,
        c.edge2Factor));

    DischargeResult result;
    ComputeTarvoDischarge(d, result);

    std::vector<std::string> summary = {"Position  ", "Vertical  ", "Mean_Vel. ", "Depth     ", "Q         ",
                                        "Edge_Q    "};
    const int count = d.VerticalCount();
    for (int i = 0; i < count; ++i) {
        const MeasuredVertical& v = d.Vertical(i);
        summary[0] += strf("%8.3f", v.position * L);
        summary[1] += strf("%8d", v.number);
        summary[2] += strf("%8.3f", v.meanVelocity * V);
        summary[3] += strf("%8.3f", v.depth * L);
        summary[4] += strf("%8.3f", v.q * Qf);
        // Only the first and last verticals show an edge discharge; with a single vertical, that
        // one shows it.
        summary[5] += (i == 0 || i == count - 1) ? strf("%8.3f", v.edgeDischarge * Qf) : Blank8;
    }
    // The space flag in "% .2f" puts a blank before a non-negative deviation.
    summary.push_back(strf("\r\n\r\nTotal Q : %.2f %s % .2f\r\n\r\n", result.discharge * Qf, PlusMinus,
                           result.dischargeStd * Qf));
    if (options.details) summary.emplace_back("------------DETAILS--------------\r\n");

    // The group is bound to the reader's record storage, which each next() refills.
    Group group(d, reader.record(), options);
    // The profile files and the text file are written together at the end, all or nothing.
    std::vector<std::pair<std::string, std::string>> files;
    bool anyRecord = false;
    double lastTime = 0;
    int lastSerial = 0;
    // Rows are pre-sized to the largest cell count, and growRows adds more if a record has more.
    int largest = d.largestCellCount;
    while (const TarvoVerticalRecord* record = reader.next()) { // a record cut short ends the reading
        const auto& id = record->identification;
        // With separate profile files, a change of vertical number closes the current group into
        // its own file, and zeroing records makes the next step start a new group.
        if (anyRecord && options.profilesToSeparateFiles && id.verticalNumber != group.number) {
            std::string profile;
            group.write(profile);
            files.emplace_back(profileFileName(outputFileName, group.number), std::move(profile));
            group.records = 0;
        }
        // Without separate files only the first record starts the group, so every record becomes a
        // column of one group.
        if (!anyRecord || group.records == 0) group.start(largest);
        anyRecord = true;
        group.add();
        lastTime = id.time;
        lastSerial = record->geometry.sensorSerial;
    }
    if (anyRecord && options.profilesToSeparateFiles) {
        std::string profile;
        group.write(profile);
        files.emplace_back(profileFileName(outputFileName, group.number), std::move(profile));
    }

    // With no records, the start time and the end time are both decoded from 0.0.
    const auto start = DecodeDateTime(anyRecord ? group.startTime : 0.0);
    const auto end = DecodeDateTime(lastTime);
    std::string out = cut(strf("Date: %02d/%02d/%04d Start_Time: %02d:%02d:%02d End_Time: %02d:%02d:%02d\r\n"
                               "Sensor_SN:     %d\r\nSoftware_V:    %d\r\n",
                               start.day, start.month, start.year, start.hour, start.minute, start.second,
                               end.hour, end.minute, end.second, lastSerial, c.softwareVersion));
    out += header;
    if (options.summary) {
        out += edges;
        for (const auto& line : summary) out += cut(line) + "\r\n";
    }
    // After separate files the last group has been written and its detail lines cleared, so the
    // details are not repeated in the main file.
    if (options.details && group.records > 0 && !group.detailLines.empty()) group.write(out);
    files.emplace_back(outputFileName, std::move(out));
    // The text file is added last, and all files are written in one call, so either every file is
    // written or the call fails.
    const WriteResult written = writeFilesAtomic(files);
    if (!written) {
        d.SetError(TarvoFileError::CreateFile, written.error);
        return -1;
    }
    return group.records;
}

} // namespace fm
