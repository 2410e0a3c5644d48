// Any bytes as LANGUAGE.INI (first half) and as the selected language file (second half):
// start-up, selection and lookups must never crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/lang/TLang.h"
#include "support/SafeFiles.h"

namespace {
// Plain writes: the fuzzer needs speed, not durability.
void put(const std::string& path, const std::string& bytes) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

const std::string& folder() {
    static std::string dir = [] {
        std::string tmpl = "/tmp/fuzz-language-XXXXXX";
        char* made = ::mkdtemp(tmpl.data());
        std::string d = made ? std::string(made) + "/" : std::string("/tmp/");
        put(d + "DEFAULT.LNG", "[Text]\r\n"); // no recording: keep memory flat
        return d;
    }();
    return dir;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Files written each run need no flush to disk: that would be most of a run's time.
    fm::SetSyncOnWrite(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    size_t half = size / 2;
    const std::string& dir = folder();
    put(dir + "LANGUAGE.INI", bytes.substr(0, half));
    std::string rest = bytes.substr(half);
    for (const char* code : {"EN", "DE"}) put(dir + "Flowmere_" + code + ".LNG", rest);
    fm::RecordingUserInterface ui;
    fm::TLang t;
    t.Start(dir + "Flowmere", &ui);
    (void)t.Translate("NotConnected", "NOT CONNECTED !");
    (void)t.Translate("Q", "Q");
    for (int i = -1; i <= static_cast<int>(t.LanguageEntries().size()); ++i) t.SelectLanguage(i, &ui);
    (void)t.SelectedIndex();
    return 0;
}
