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

std::optional<Instrument> InstrumentOfFile(std::string_view path) {
    const std::string ext = ExtensionOf(path);
    for (const auto& files : AllInstrumentFiles())
        for (std::string_view e : files.extensions)
            if (equalsIgnoreCase(ext, e)) return files.instrument;
    return std::nullopt;
}

} // namespace fm
