// Tarvo: a configuration file (.cfg) beside a folder with the vertical data file.
#include "core/formats/InstrumentFormat.h"
#include "core/tarvo/TarvoMeasurement.h"
#include "support/AtomicFile.h"
#include "support/Text.h"
#include "support/UserInterface.h"

namespace fm {

namespace {

// Open and Reload both end in Read, which runs the Tarvo loader on the configuration file and
// turns its status into a LoadStatus.
class Tarvo final : public InstrumentFormat {
public:
    Instrument instrument() const override { return Instrument::Tarvo; }
    Origin origin() const override { return Origin::Tarvo; }
    bool ReadsAgain(Origin o) const override { return o == Origin::Tarvo; }

    LoadedMeasurement Open(const OpenRequest& request, MeasurementRecords& records,
                           const LoadContext& context) const override {
        LoadedMeasurement m;
        m.configFile = request.path;
        m.rawVerticals = request.rawVerticals;
        // The verticals path is derived from the configuration path and the raw flag, and it is
        // the file the caption names.
        m.verticalsFile = TarvoVerticalsPath(request.path, request.rawVerticals);
        m.caption = m.verticalsFile;
        // Tarvo data are metric. A reload keeps the scheme of the open.
        m.storedUnits = 1;
        records.discharge.instrumentName = "Tarvo";
        return Read(std::move(m), records, context);
    }

    // Only the configuration file's existence is checked here; a missing verticals file shows up
    // during the load itself.
    bool CanReload(const MeasurementOnShow& shown) const override { return fileExists(shown.configFile); }

    // Only configFile and rawVerticals are set, so the caption and the file names come back empty
    // and storedUnits unset, and the caller keeps its own.
    LoadedMeasurement Reload(const MeasurementOnShow& shown, MeasurementRecords& records,
                             const LoadContext& context) const override {
        LoadedMeasurement m;
        m.configFile = shown.configFile;
        m.rawVerticals = shown.rawVerticals;
        return Read(std::move(m), records, context);
    }

    WriteBack writeBack() const override { return {.tarvoFiles = true}; }

private:
    static LoadedMeasurement Read(LoadedMeasurement m, MeasurementRecords& records, const LoadContext& context) {
        m.origin = Origin::Tarvo;
        const TarvoLoadResult r = LoadTarvoMeasurement(records.discharge, m.configFile, m.rawVerticals, records.result);
        // Only Ok returns without a message. Every other status reaches the error box: the text is
        // translated from its key, converted to UTF-8, and the path is appended.
        switch (r.status) {
        case TarvoLoadStatus::Ok: m.status = LoadStatus::Loaded; return m;
        case TarvoLoadStatus::NoVerticals: m.status = LoadStatus::NoVerticals; break;
        case TarvoLoadStatus::VerticalsFileNotFound:
        case TarvoLoadStatus::ConfigurationFailed: m.status = LoadStatus::Failed; break;
        }
        context.ui.message(MessageKind::Error, "Error",
                           cp1252ToUtf8(context.translate(r.messageKey, r.messageDefault)) + r.messagePath);
        return m;
    }
};

} // namespace

// One function-local instance, built on first call, is what InstrumentFormats() points at.
const InstrumentFormat& TarvoFormat() {
    static const Tarvo format;
    return format;
}

} // namespace fm
