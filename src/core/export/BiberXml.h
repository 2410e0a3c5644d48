#pragma once
// BIBER XML export: the fixed header, then the verticals with their velocity observations, then
// the results as the main window shows them. Two vertical writers share the header: one for Tarvo
// measurements (cells of velocity profiles) and one for point measurements (ZOX, QQC, Torvel).
#include <optional>
#include <string>
#include <vector>

namespace fm {

class CDischarge;
struct PointMeasurement;
class UserInterface;
struct ExportOptions;

// The RESULTS element's values as the main window shows them (displayed texts). A Tarvo
// measurement reports its mean and largest velocity where a point measurement reports its
// surface velocities.
struct BiberResults {
    std::string width;
    std::string area;
    std::string wettedPerimeter;
    std::string hydraulicRadius;
    std::string discharge;
    std::string meanVelocity;
    std::string maxVelocity;
    std::string meanSurfaceVelocity;
    std::string maxSurfaceVelocity;
};

// What the writers take from the main window besides the records.
struct BiberContext {
    const ExportOptions* options = nullptr;  // decimal comma, BIBER version, units, depth reference
    std::string notes;                       // the notes text (one line)
    std::string operatorName;                // as shown
    std::string siteName;                    // as shown
    std::string stationNr;                   // as filled from the dialog
    BiberResults results;
    double now = 0;                          // date-time of the export
    UserInterface* ui = nullptr;             // for "Error while viewing profile"
};

// The document's lines (the header block is the first "line" and already ends with CR LF), or
// nothing when the export must not write: the vertical data file cannot be opened, or a cell of a
// profile is missing (then the message has been shown). A method index beyond the named methods
// is exported as Multipoint; the measurement keeps its own. banksAtMeasurementTimes: the two bank
// verticals carry the measurement's start and end time, not those of the first and last vertical.
std::optional<std::vector<std::string>> BuildBiberXmlTarvo(const CDischarge& cd, const std::string& verticalDataFile,
                                                           const BiberContext& ctx);
std::optional<std::vector<std::string>> BuildBiberXmlPoint(const CDischarge& cd, const PointMeasurement& pm,
                                                           bool banksAtMeasurementTimes, const BiberContext& ctx);

// The bytes of the file: every line followed by CR LF (8-bit text, declared ISO-8859-1).
std::string BiberDocumentBytes(const std::vector<std::string>& lines);

// Build and write (temporary file + rename). False when nothing was written; error says why.
bool WriteBiberXmlTarvo(const CDischarge& cd, const std::string& verticalDataFile, const BiberContext& ctx,
                        const std::string& outputPath, std::string* error = nullptr);
bool WriteBiberXmlPoint(const CDischarge& cd, const PointMeasurement& pm, bool banksAtMeasurementTimes,
                        const BiberContext& ctx, const std::string& outputPath, std::string* error = nullptr);

} // namespace fm
