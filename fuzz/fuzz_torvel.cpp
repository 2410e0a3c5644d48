// Any bytes as a Torvel TSV file: reading into the records and building the written-back text must
// never crash, hang or read outside a row.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/model/CDischarge.h"
#include "core/model/PointMeasurement.h"
#include "core/present/TorvelImportSummary.h"
#include "core/torvel/TorvelReader.h"
#include "core/torvel/TorvelText.h"
#include "support/DateTime.h"
#include "support/UserInterface.h"

namespace {
struct Silent : fm::UserInterface {
    void message(fm::MessageKind, const std::string&, const std::string&) override {}
    fm::Answer ask(fm::MessageKind, const std::string&, const std::string&, const std::vector<fm::Answer>& b) override {
        return b.empty() ? fm::Answer::None : b.front();
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool clock = (fm::SetFixedNow(std::string_view("2026-01-02 03:04:05")), true);
    (void)clock;
    fm::CDischarge cd;
    fm::PointMeasurement pm;
    Silent ui;
    fm::TorvelReader reader(&cd, &pm.result, &pm, &ui);
    auto file = fm::SplitTorvelText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (reader.LoadTorvelLines(file.lines, "fuzz.tsv", file.utf8)) {
        (void)reader.BuildTorvelText(size % 10);
        (void)fm::TorvelImportSummary(reader);
    }
    return 0;
}
