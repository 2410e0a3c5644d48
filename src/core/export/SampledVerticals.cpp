/*
 * Reads the verticals that the export writers need. For profile measurements it reads each listed
 * vertical's record from the vertical data file and keeps a thinned sample of its cells. For point
 * measurements it picks the measured slots and bounds each one's readings to its valid count.
 */
#include "core/export/SampledVerticals.h"

#include <algorithm>
#include <cmath>

#include "core/compute/PowerLaw.h"
#include "core/tarvo/TarvoVerticalFile.h"
#include "support/UserInterface.h"

namespace fm {

// Gives all verticals or none: the first record that cannot be read ends the whole sampling.
std::optional<std::vector<SampledProfile>> SampleProfiles(const CDischarge& cd, const std::string& verticalDataFile,
                                                          int divisor, UserInterface* ui,
                                                          const Translator& translate) {
    TarvoVerticalReader reader(verticalDataFile, cd);
    if (!reader.isOpen()) return std::nullopt;
    std::vector<SampledProfile> profiles;
    for (int i = 0; i < cd.VerticalCount(); ++i) {
        SampledProfile sampled{.vertical = cd.Vertical(i), .cells = {}};
        const TarvoVerticalRecord* record = reader.read(sampled.vertical.index);
        if (!record) {
            if (ui) ui->message(MessageKind::Error, "Error", translate("ErrorReadingProfile", "Error reading profile"));
            return std::nullopt;
        }
        const TarvoProfile profile(cd, *record);
        // n is bounded both by the vertical's good cells and by the cells that the record holds.
        const int n = std::min<int>(sampled.vertical.goodCells, record->CellCount());
        // Example: n = 25 and divisor 10 give step 3, so cells 0, 3, …, 24, which is nine cells; n
        // = 5 gives step 1, so every cell is taken.
        const int step = n / divisor + 1;
        // CellDepthBeams12 counts cells from 1, hence k + 1; the speed is a magnitude capped at
        // 9.99.
        for (int k = 0; k < n; k += step)
            sampled.cells.push_back(
                {.depth = std::fabs(profile.CellDepthBeams12(k + 1)),
                 .speed = std::min(std::fabs(static_cast<double>(record->Cell(k).velocity)), 9.99)});
        profiles.push_back(std::move(sampled));
    }
    return profiles;
}

std::vector<MeasuredPointVertical> MeasuredPointVerticals(const PointMeasurement& pm, int verticals) {
    std::vector<MeasuredPointVertical> measured;
    // Slot 0 is never read; n stops at Slots - 1 even when more verticals are asked for.
    const int last = std::min(verticals, PointMeasurement::Slots - 1);
    for (int n = 1; n <= last; ++n) {
        const PointVertical& v = pm.verticals[static_cast<size_t>(n)];
        if (v.state != 1) continue;
        // A negative count gives an empty span, and a count above MaxPoints is cut to MaxPoints.
        // The span points into pm and is only usable while pm lives.
        const int points = std::clamp<int>(v.pointCount, 0, PointVertical::MaxPoints);
        measured.push_back({&v, std::span<const PointReading>(v.points.data(), static_cast<size_t>(points))});
    }
    return measured;
}

} // namespace fm
