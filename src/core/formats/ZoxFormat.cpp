// ZOX: a point measurement (.ZOX) or a quick quality check (.QQC) of the ZOX meter.
#include "core/formats/PointFile.h"

namespace fm {

// The trace folder serves as both the side folder and the debug folder, so an empty one turns both
// off. The UI pointer refers to the context's interface, which must outlive the load.
ZoxLoadOptions PointFileOptions(const LoadContext& context, bool torvelOrigin) {
    ZoxLoadOptions o;
    o.numericalAverage = context.numericalAverage;
    o.lists = context.lists;
    o.torvelOrigin = torvelOrigin;
    o.sideFolder = o.debugFolder = context.traceFolder;
    o.translate = context.translate;
    o.ui = &context.ui;
    return o;
}

namespace {

// The outcome of a read that returned `read` (ReadZox); `pointFile` is named on success.
LoadedMeasurement pointOutcome(LoadedMeasurement m, int read, const std::string& pointFile,
                               const MeasurementRecords& records) {
    // The outcome starts as a failure with no point file, so a negative read returns a result that
    // nothing will reload; origin and caption stay as the caller set them.
    m.status = LoadStatus::Failed;
    m.pointFile.clear();
    if (read < 0) return m;
    m.status = LoadStatus::Loaded;
    m.pointFile = pointFile;
    // A Torvel import stays one (its converted file is a .ZOX); a .QQC file is a quick check.
    if (records.pointLoad.quickQualityCheck && m.origin == Origin::ZoxFile) m.origin = Origin::QuickCheck;
    // The stored units come from the file's header and are passed on for the caller to apply its
    // unit scheme.
    m.storedUnits = records.point.header.units();
    m.pointResult = true;
    return m;
}

} // namespace

LoadedMeasurement ReadPointFile(LoadedMeasurement m, const std::string& path, MeasurementRecords& records,
                                const LoadContext& context) {
    // Torvel handling depends on the origin already in m, so the caller must set it before
    // calling; Torvel's Open sets it to TorvelImport.
    const bool torvelOrigin = m.origin == Origin::TorvelImport;
    const int read =
        ReadZox(path, records.discharge, records.point, records.pointLoad, PointFileOptions(context, torvelOrigin));
    return pointOutcome(std::move(m), read, path, records);
}

LoadedMeasurement ReadPointBytes(LoadedMeasurement m, std::string_view data, const std::string& path,
                                 MeasurementRecords& records, const LoadContext& context) {
    const bool torvelOrigin = m.origin == Origin::TorvelImport;
    const int read = ReadZox(data, path, records.discharge, records.point, records.pointLoad,
                             PointFileOptions(context, torvelOrigin));
    // No point file name is passed, so a loaded in-memory read names no file and CanReload later
    // returns false for it.
    return pointOutcome(std::move(m), read, std::string(), records);
}

namespace {

class Zox final : public InstrumentFormat {
public:
    Instrument instrument() const override { return Instrument::Zox; }
    Origin origin() const override { return Origin::ZoxFile; }
    // Reload copies the shown origin, so a measurement shown as a quick check is reloaded as one.
    bool ReadsAgain(Origin o) const override { return o == Origin::ZoxFile || o == Origin::QuickCheck; }

    LoadedMeasurement Open(const OpenRequest& request, MeasurementRecords& records,
                           const LoadContext& context) const override {
        LoadedMeasurement m;
        m.origin = Origin::ZoxFile;
        m.caption = request.path;
        // The instrument name is set before the read, and a failed read leaves it set.
        records.discharge.instrumentName = "ZOX";
        return ReadPointFile(std::move(m), request.path, records, context);
    }

    bool CanReload(const MeasurementOnShow& shown) const override { return !shown.pointFile.empty(); }

    LoadedMeasurement Reload(const MeasurementOnShow& shown, MeasurementRecords& records,
                             const LoadContext& context) const override {
        LoadedMeasurement m;
        m.origin = shown.origin;
        return ReadPointFile(std::move(m), shown.pointFile, records, context);
    }

    WriteBack writeBack() const override { return {.zoxFile = true}; }
};

} // namespace

const InstrumentFormat& ZoxFormat() {
    static const Zox format;
    return format;
}

} // namespace fm
