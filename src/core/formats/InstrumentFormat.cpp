#include "core/formats/InstrumentFormat.h"

namespace fm {

const std::vector<const InstrumentFormat*>& InstrumentFormats() {
    // An explicit list rather than static registrars in the formats' files: the core is a static
    // library, whose linker drops a file that nothing refers to, registrar and all.
    static const std::vector<const InstrumentFormat*> all = {&TarvoFormat(), &ZoxFormat(), &TorvelFormat()};
    return all;
}

const InstrumentFormat* FormatOf(Instrument instrument) {
    for (const InstrumentFormat* format : InstrumentFormats())
        if (format->instrument() == instrument) return format;
    return nullptr;
}

const InstrumentFormat* FormatOf(Origin origin) {
    for (const InstrumentFormat* format : InstrumentFormats())
        if (format->ReadsAgain(origin)) return format;
    return nullptr;
}

Origin OriginOfFile(std::string_view path) {
    const std::optional<Instrument> instrument = InstrumentOfFile(path);
    const InstrumentFormat* format = instrument ? FormatOf(*instrument) : nullptr;
    return format ? format->origin() : Origin::None;
}

WriteBack WriteBackOf(Origin origin) {
    const InstrumentFormat* format = FormatOf(origin);
    return format ? format->writeBack() : WriteBack{};
}

} // namespace fm
