// Torvel: a Torvel export (.TSV), converted into a ZOX file beside it, which is then read like any
// point file (Torvel origin: no raw records, no SNR or correlation checks).
#include "core/formats/PointFile.h"
#include "core/torvel/TorvelImport.h"
#include "core/torvel/TorvelReader.h"

namespace fm {

namespace {

class Torvel final : public InstrumentFormat {
public:
    Instrument instrument() const override { return Instrument::Torvel; }
    Origin origin() const override { return Origin::TorvelImport; }
    bool ReadsAgain(Origin o) const override { return o == Origin::TorvelImport; }

    LoadedMeasurement Open(const OpenRequest& request, MeasurementRecords& records,
                           const LoadContext& context) const override {
        records.torvel = std::make_unique<TorvelReader>(&records.discharge, &records.point.result, &records.point,
                                                        &context.ui, context.translate);
        // Only the last extension is replaced (a.b.tsv -> a.b.ZOX); the file is replaced atomically
        // and nothing is written when the import fails.
        const std::string zoxPath = TorvelZoxPath(request.path);
        LoadedMeasurement m;
        if (!ImportTorvel(*records.torvel, request.path, zoxPath)) return m; // the reader showed why
        m.origin = Origin::TorvelImport;
        m.selectedName = records.torvel->FileName();
        m.caption = zoxPath;
        return ReadPointFile(std::move(m), zoxPath, records, context);
    }

    bool CanReload(const MeasurementOnShow& shown) const override { return !shown.pointFile.empty(); }

    LoadedMeasurement Reload(const MeasurementOnShow& shown, MeasurementRecords& records,
                             const LoadContext& context) const override {
        LoadedMeasurement m;
        m.origin = Origin::TorvelImport;
        return ReadPointFile(std::move(m), shown.pointFile, records, context);
    }

    WriteBack writeBack() const override { return {.zoxFile = true, .torvelFile = true}; }
};

} // namespace

const InstrumentFormat& TorvelFormat() {
    static const Torvel format;
    return format;
}

} // namespace fm
