// Torvel: a Torvel export (.TSV), converted into a ZOX file beside it, which is then read like any
// point file (Torvel origin: no raw records, no SNR or correlation checks). Asked to (OpenRequest::
// inMemory), the converted bytes are read from memory instead and nothing is written.
#include <optional>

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
        // In memory: the same bytes, decoded where they are; nothing is written, and the outcome
        // names no point file (there is none to reload or write back to).
        std::optional<std::string> zox;
        if (request.inMemory) {
            zox = ImportTorvelInMemory(*records.torvel, request.path);
            if (!zox) return m; // the reader showed why
        } else if (!ImportTorvel(*records.torvel, request.path, zoxPath)) {
            return m;
        }
        m.origin = Origin::TorvelImport;
        m.selectedName = records.torvel->FileName();
        m.caption = zox ? request.path : zoxPath;
        if (zox) return ReadPointBytes(std::move(m), *zox, zoxPath, records, context);
        return ReadPointFile(std::move(m), zoxPath, records, context);
    }

    // An import read in memory has no point file and is not read again.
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
