/*
 * Holds the static tables of instruments and measurement origins, and answers every question about
 * them by scanning those tables in order. FilesOf and TraitsOf look a row up by its enum value,
 * and InstrumentOfFile looks one up by a path's extension. The text builders walk the instrument
 * table to produce message lists, help text, name patterns and open-dialog filters, so one new row
 * changes all of them together. Nothing writes to the tables after they are first built.
 */
#include "core/instrument/Instrument.h"

#include "support/Paths.h"
#include "support/Text.h"

namespace fm {

const std::vector<InstrumentFiles>& AllInstrumentFiles() {
    // Built once on the first call; every list and message below follows this row order.
    static const std::vector<InstrumentFiles> all = {
        {.instrument = Instrument::Tarvo, .name = "tarvo", .title = "Tarvo", .extensions = {".cfg"}, .mask = "*.cfg",
         .fileTypes = true, .powerlawAnalyses = true},
        {.instrument = Instrument::Zox, .name = "zox", .title = "ZOX", .extensions = {".ZOX", ".QQC"},
         .mask = "*.zox;*.qqc", .firmwareUpgrade = true},
        {.instrument = Instrument::Torvel, .name = "torvel", .title = "Torvel", .extensions = {".TSV"}, .mask = "*.tsv",
         .lineHeading = false},
    };
    return all;
}

const InstrumentFiles& FilesOf(Instrument instrument) {
    for (const auto& files : AllInstrumentFiles())
        if (files.instrument == instrument) return files;
    // An instrument with no row of its own gets the first row, Tarvo.
    return AllInstrumentFiles().front();
}

const OriginTraits& TraitsOf(Origin origin) {
    // Returned for Origin::None and for any value without a row: every flag keeps its default
    // (signalQuality, dischargeStdKnown and textExport true, the others false, method "AU").
    static const OriginTraits none{Origin::None, "none", std::nullopt};
    static const OriginTraits all[] = {
        {.origin = Origin::Tarvo, .name = "tarvo", .instrument = Instrument::Tarvo, .verticalsFile = true,
         .baremeMethod = "AP", .exportedVerticals = ExportedVerticals::ProfileCells},
        {.origin = Origin::ZoxFile, .name = "zox", .instrument = Instrument::Zox, .pointRecords = true,
         .dataListing = true, .baremeMethod = "PP", .exportedVerticals = ExportedVerticals::PointReadings,
         .verticalsInPdfReport = true},
        {.origin = Origin::QuickCheck, .name = "qqc", .instrument = Instrument::Zox, .pointRecords = true,
         .qualityCheck = true},
        {.origin = Origin::TorvelImport, .name = "torvel", .instrument = Instrument::Torvel, .pointRecords = true,
         .torvelImport = true, .signalQuality = false, .stationSlots = true, .banksAtMeasurementTimes = true,
         .baremeMethod = "PP", .exportedVerticals = ExportedVerticals::PointReadings,
         .dischargeStdKnown = false, .verticalsInPdfReport = true, .textExport = false,
         .chartPageOnOpen = "Velocities"},
    };
    for (const OriginTraits& traits : all)
        if (traits.origin == origin) return traits;
    return none;
}

bool IsPointMeasurement(Origin origin) { return TraitsOf(origin).pointRecords; }

const char* OriginName(Origin origin) { return TraitsOf(origin).name; }

// Origins whose profiles lie in a vertical data file get kTarvoMeasurementKind; every other
// origin, None included, gets 2.
int PathRuleKind(Origin origin) { return TraitsOf(origin).verticalsFile ? kTarvoMeasurementKind : 2; }

std::optional<Instrument> InstrumentOfFile(std::string_view path) {
    const std::string ext = ExtensionOf(path);
    // The comparison ignores case, so "c.qqc" matches ".QQC" and yields Zox; the first row with a
    // match wins.
    for (const auto& files : AllInstrumentFiles())
        for (std::string_view e : files.extensions)
            if (equalsIgnoreCase(ext, e)) return files.instrument;
    return std::nullopt;
}

} // namespace fm

namespace fm {

std::string AcceptedExtensions(std::string_view lastWord, ExtensionSpelling spelling) {
    std::vector<std::string> all;
    for (const auto& files : AllInstrumentFiles())
        for (std::string_view e : files.extensions)
            all.push_back(spelling == ExtensionSpelling::LowerCase ? toLowerAscii(e) : std::string(e));
    std::string text;
    for (size_t i = 0; i < all.size(); ++i) {
        // Before the last item a non-empty lastWord takes the place of the comma, so four
        // extensions with "or" join as ", ", ", ", " or ". A single extension gets no separator at
        // all.
        if (i > 0 && i + 1 == all.size() && !lastWord.empty()) text.append(" ").append(lastWord).append(" ");
        else if (i > 0) text.append(", ");
        text += all[i];
    }
    return text;
}

std::string InstrumentsAndExtensions() {
    std::string text;
    for (const auto& files : AllInstrumentFiles()) {
        if (!text.empty()) text += ", ";
        text.append(files.title).append(" ");
        for (size_t i = 0; i < files.extensions.size(); ++i) text.append(i ? "/" : "").append(files.extensions[i]);
    }
    return text;
}

std::vector<std::string> FilePatterns(Instrument instrument) {
    std::vector<std::string> patterns;
    for (std::string_view e : FilesOf(instrument).extensions) patterns.push_back(std::string("*").append(e));
    return patterns;
}

std::string FileDialogFilter(Instrument instrument) {
    std::string patterns;
    for (const std::string& p : FilePatterns(instrument)) {
        if (!patterns.empty()) patterns += ' ';
        patterns += p;
        // The lower-case copy is added only when it differs: Tarvo's "*.cfg" stays single, while
        // ZOX gives "ZOX (*.ZOX *.zox *.QQC *.qqc)".
        if (const std::string lower = toLowerAscii(p); lower != p) patterns += ' ' + lower;
    }
    return std::string(FilesOf(instrument).title) + " (" + patterns + ")";
}

} // namespace fm
