// Costs of the helpers every part calls often: a translation lookup, an INI parse of a full
// language file, the record CRC and a date format.
#include <benchmark/benchmark.h>

#include <string>

#include "core/lang/TLang.h"
#include "support/Crc.h"
#include "support/DateTime.h"
#include "support/IniFile.h"
#include "support/Format.h"

namespace {
// Builds a [Text] section of `keys` entries with CRLF line ends and keys padded to four digits, so
// key 7 reads VevadiForm_Control0007 = "Translated text number 7"; 2000 keys give a file the size
// of a full language file.
std::string languageFile(int keys) {
    std::string text = "[Text]\r\n";
    for (int i = 0; i < keys; ++i) text += fm::strf("VevadiForm_Control%04d = \"Translated text number %d\"\r\n", i, i);
    return text;
}

// The text is built once before timing, so only the parse is measured, and bytes processed counts
// the whole text each iteration to report parse throughput.
void ParseLanguageFile(benchmark::State& state) {
    std::string text = languageFile(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(fm::IniFile::fromText(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ParseLanguageFile)->Arg(2000);

void IniLookup(benchmark::State& state) {
    fm::IniFile ini = fm::IniFile::fromText(languageFile(2000));
    int i = 0;
    // The key string is formatted inside the loop, so its cost is part of each lookup's time.
    for (auto _ : state) {
        benchmark::DoNotOptimize(ini.readString("text", fm::strf("vevadiform_control%04d", i), "default"));
        // Stepping by 7 modulo 2000 visits every key once before repeating (0, 7, …, 1995, 2, 9,
        // …), since 7 and 2000 share no factor.
        i = (i + 7) % 2000;
    }
}
BENCHMARK(IniLookup);

void TranslateWithoutFiles(benchmark::State& state) {
    // No Start call is made, so every Translate runs with no language file loaded.
    fm::TLang lang;
    for (auto _ : state) benchmark::DoNotOptimize(lang.Translate("NoVerticalsData", "No verticals data in file:"));
}
BENCHMARK(TranslateWithoutFiles);

void Crc16(benchmark::State& state) {
    std::string data(static_cast<size_t>(state.range(0)), '\xA6');
    for (auto _ : state) benchmark::DoNotOptimize(fm::CalcCrc16(data));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(Crc16)->Arg(1 << 20);

void FormatDate(benchmark::State& state) {
    // The date is encoded once outside the loop, so only the formatting is timed.
    double t = fm::EncodeDateTime(2019, 3, 15, 14, 30, 5);
    for (auto _ : state) benchmark::DoNotOptimize(fm::FormatDateTime("yyyy-mm-dd hh:nn:ss", t));
}
BENCHMARK(FormatDate);
} // namespace
