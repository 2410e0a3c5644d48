#include "core/instrument/Instrument.h"

#include "support/Paths.h"
#include "support/Text.h"

namespace fm {

const std::vector<InstrumentFiles>& AllInstrumentFiles() {
    static const std::vector<InstrumentFiles> all = {
        {Instrument::Tarvo, "tarvo", {".cfg"}, "*.cfg"},
        {Instrument::Zox, "zox", {".zox", ".qqc"}, "*.zox;*.qqc"},
        {Instrument::Torvel, "torvel", {".tsv"}, "*.tsv"},
    };
    return all;
}

const InstrumentFiles& FilesOf(Instrument instrument) {
    for (const auto& files : AllInstrumentFiles())
        if (files.instrument == instrument) return files;
    return AllInstrumentFiles().front();
}

bool IsPointMeasurement(Origin origin) {
    return origin == Origin::ZoxFile || origin == Origin::QuickCheck || origin == Origin::TorvelImport;
}

const char* OriginName(Origin origin) {
    switch (origin) {
    case Origin::None: break;
    case Origin::Tarvo: return FilesOf(Instrument::Tarvo).name;
    case Origin::ZoxFile: return FilesOf(Instrument::Zox).name;
    case Origin::QuickCheck: return "qqc";
    case Origin::TorvelImport: return FilesOf(Instrument::Torvel).name;
    }
    return "none";
}

int PathRuleKind(Origin origin) { return origin == Origin::Tarvo ? kTarvoMeasurementKind : 2; }

std::optional<Instrument> InstrumentOfFile(std::string_view path) {
    const std::string ext = ExtensionOf(path);
    for (const auto& files : AllInstrumentFiles())
        for (std::string_view e : files.extensions)
            if (equalsIgnoreCase(ext, e)) return files.instrument;
    return std::nullopt;
}

} // namespace fm
