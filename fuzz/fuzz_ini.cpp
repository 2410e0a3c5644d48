// Any bytes as an INI file: parsing, lookups and the text written back must never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    fm::IniFile ini = fm::IniFile::fromText(text);
    for (const auto& section : ini.sectionNames()) {
        for (const auto& [key, value] : ini.sectionValues(section)) {
            (void)ini.readInteger(section, key, 0);
            (void)ini.readFloat(section, key, 0.0);
            (void)ini.readBool(section, key, false);
            (void)value;
        }
    }
    (void)ini.readString("Settings", "PowerLaw", "6");
    (void)ini.text();
    return 0;
}
