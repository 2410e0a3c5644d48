// flowmere-cli summary FILE... [--csv | --jsonl] [--files-from LIST] [--jobs N]: one row per
// measurement for archives of thousands of files: file, kind, site, start, end, Q, its standard
// deviation, width, area, mean depth, mean velocity, verticals and the overall uncertainty, as the
// summary shows them.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#ifdef FLOWMERE_HAVE_JSON
#include <nlohmann/json.hpp>
#endif

#include "cli/BatchRunner.h"
#include "cli/CliSession.h"
#include "cli/Command.h"
#include "cli/FilesFrom.h"
#include "core/instrument/Instrument.h"
#include "core/present/SummaryField.h"
#include "core/workspace/Workspace.h"
#include "support/DateTime.h"
#include "support/Numbers.h"
#include "support/Text.h"

namespace fm::cli {

namespace {

// Header names in output order. summaryFields returns values in the same order and jsonRow uses
// these names as keys, so the three must stay aligned. Index 5, "discharge", is the first numeric
// column.
const char* const Columns[] = {"file",  "kind", "site",       "start",         "end",       "discharge", "discharge_std",
                               "width", "area", "mean_depth", "mean_velocity", "verticals", "uncertainty"};

// Quotes a field only when it holds a comma, quote, CR or LF, doubling each quote inside. For
// example, a"b,c becomes "a""b,c".
std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// A tab or line end inside a text would break the row.
std::string tsvField(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return s;
}

// Joins the fields with ',' for CSV or a tab otherwise, escapes each field for that format and
// ends the row with '\n'.
std::string row(const std::vector<std::string>& fields, bool csv) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += csv ? ',' : '\t';
        out += csv ? csvField(fields[i]) : tsvField(fields[i]);
    }
    return out + "\n";
}

// The summary fields a row prints (summaryFields below): a load fills these alone.
const SummaryFieldSet RowFields =
    SummaryFieldsOf({SummaryField::SiteName, SummaryField::TotalDischarge, SummaryField::StDDischarge,
                     SummaryField::Width, SummaryField::TotalArea, SummaryField::MeanDepth, SummaryField::MeanVelocity,
                     SummaryField::NrOfVerticals, SummaryField::Overall});

// Start and end are formatted from the measurement times rather than taken from the summary.
// Summary texts are converted from Windows-1252 to UTF-8. The uncertainty is empty when the
// workspace has none.
std::vector<std::string> summaryFields(const std::string& file, const Workspace& ws) {
    const SummaryView& s = ws.summary;
    const auto& m = ws.discharge.measurement;
    auto text = [&](SummaryField f) { return cp1252ToUtf8(s.field(f)); };
    return {file,
            ws.KindName(),
            text(SummaryField::SiteName),
            FormatDateTime("yyyy-mm-dd hh:nn:ss", m.startTime),
            FormatDateTime("yyyy-mm-dd hh:nn:ss", m.endTime),
            text(SummaryField::TotalDischarge),
            text(SummaryField::StDDischarge),
            text(SummaryField::Width),
            text(SummaryField::TotalArea),
            text(SummaryField::MeanDepth),
            text(SummaryField::MeanVelocity),
            text(SummaryField::NrOfVerticals),
            ws.hasUncertainty ? text(SummaryField::Overall) : std::string()};
}

// Columns from "discharge" on are numbers in the summary's display units.
constexpr size_t kFirstNumberColumn = 5;

// One JSON object on one line: texts as strings, the numeric columns as numbers (null when the
// summary shows none, e.g. the uncertainty of a Tarvo measurement). Without a JSON library the
// caller refuses --jsonl.
std::string jsonRow(const std::vector<std::string>& fields) {
#ifdef FLOWMERE_HAVE_JSON
    // ordered_json keeps the keys in Columns order, matching the CSV and TSV header.
    nlohmann::ordered_json object;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i < kFirstNumberColumn) {
            object[Columns[i]] = fields[i];
        } else if (auto number = parseDouble(trim(fields[i]))) {
            if (fields[i].find_first_of(".eE") == std::string::npos) object[Columns[i]] = static_cast<long long>(*number);
            else object[Columns[i]] = *number;
        } else {
            // An empty or unparsable text, such as a missing uncertainty, becomes null rather than
            // a string.
            object[Columns[i]] = nullptr;
        }
    }
    // Written on one line, with invalid UTF-8 replaced instead of throwing.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
#else
    (void)fields;
    return {};
#endif
}

// Goes to stdout for --help and to stderr when no files are given, so help never mixes into data
// rows on a usage error.
void printHelp(FILE* out) {
    std::fputs("Usage: flowmere-cli summary FILE... [--csv | --jsonl] [--files-from LIST] [--jobs N]\n"
               "                           [session options]\n",
               out);
    std::fprintf(out, "  One row per measurement (%s): file, kind, site, start, end,\n",
                 AcceptedExtensions("", ExtensionSpelling::AsWritten).c_str());
    std::fputs("  discharge, discharge_std, width, area, mean_depth, mean_velocity, verticals,\n"
               "  uncertainty (overall, percent; empty for Tarvo). Values are the summary texts in\n"
               "  the display units of the settings. Tab-separated with a header line, or CSV with\n"
               "  --csv. --jsonl writes one JSON object per measurement instead, one a line and\n"
               "  no header, so that the outputs of many runs concatenate (numbers as numbers,\n"
               "  null where the summary shows none). A file that cannot be loaded is reported\n"
               "  on stderr and makes the exit status 1. --jobs N loads on N worker processes\n"
               "  (default 1). A progress line is shown on stderr when it is a terminal.\n",
               out);
    std::fputs(FilesFromUsage, out);
    std::fputs(SessionOptionsUsage, out);
}

// Parses the options, collects the files, then loads each one through RunBatch. Rows go to stdout
// and failures to stderr, one line each.
int runSummary(const std::vector<std::string>& argsIn, const Globals& globals) {
    std::vector<std::string> args = argsIn;
    SessionOptions options;
    std::string error;
    int jobs = 1;
    std::vector<std::string> listed;
    bool fromList = false;
    // --jobs, the session options and --files-from are removed first. Whatever remains is either
    // --csv, --jsonl, help, an unknown option, or a file. Unlike show, a lone "-" counts as an
    // unknown option here.
    if (!TakeSessionOptions(args, options, error) || !TakeJobsOption(args, jobs, error) ||
        !TakeFilesFromOption(args, listed, fromList, error)) {
        std::fprintf(stderr, "flowmere-cli summary: %s\n", error.c_str());
        return ExitUsage;
    }
    bool csv = false, jsonl = false;
    std::vector<std::string> files;
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            printHelp(stdout);
            return ExitOk;
        }
        if (a == "--csv") csv = true;
        else if (a == "--jsonl") jsonl = true;
        else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "flowmere-cli summary: unknown option '%s'\n", a.c_str());
            return ExitUsage;
        } else {
            files.push_back(a);
        }
    }
    // Listed files follow the ones named on the command line.
    files.insert(files.end(), listed.begin(), listed.end());
    // With no list, zero files is a usage error. An empty --files-from list prints only the
    // header, or nothing at all with --jsonl.
    if (files.empty() && !fromList) { // an empty list is an empty archive, not a mistake
        printHelp(stderr);
        return ExitUsage;
    }
    // Both output formats cannot be chosen at once, whatever their order on the command line.
    if (csv && jsonl) {
        std::fprintf(stderr, "flowmere-cli summary: --csv and --jsonl exclude each other\n");
        return ExitUsage;
    }
#ifndef FLOWMERE_HAVE_JSON
    // This build cannot write JSON rows, so --jsonl fails before any file is loaded.
    if (jsonl) {
        std::fprintf(stderr, "flowmere-cli summary: --jsonl is not available in this build (no nlohmann-json)\n");
        return ExitFailure;
    }
#endif

    // The row needs a few summary fields alone.
    options.lists = false;
    options.reports = false;
    // Only these fields are requested, so each load fills no more than summaryFields reads.
    options.summaryFields = RowFields;
    // One BatchSession is shared by all calls of work. mark and messageSince pick out the messages
    // that appeared during this file's Open.
    BatchSession session(globals, options);
    BatchRun run;
    run.count = files.size();
    run.jobs = jobs;
    run.label = [&](size_t i) { return files[i]; };
    // Called with a file index. It opens the file and builds its row in the chosen format, or
    // gathers the error text when the load fails.
    run.work = [&](size_t i) {
        BatchOutcome o;
        // The mark is taken before Open, so the error text comes only from this file's load.
        const size_t before = session.mark();
        o.ok = session.get().Open(files[i]);
        if (o.ok) {
            const auto fields = summaryFields(files[i], session.get().workspace());
            o.out = jsonl ? jsonRow(fields) : row(fields, csv);
        }
        else
            o.error = session.messageSince(before, "cannot be loaded");
        // Line ends in the error are replaced by spaces, so each failure stays one "file: failed:
        // ..." line on stderr.
        for (char& c : o.error)
            if (c == '\r' || c == '\n') c = ' ';
        return o;
    };
    std::vector<std::string> header(std::begin(Columns), std::end(Columns));
    // The header is printed once before any row, and only for TSV or CSV. JSON Lines has no
    // header, so outputs of several runs concatenate.
    if (!jsonl) std::fputs(row(header, csv).c_str(), stdout);
    // A successful row is written to stdout as it is, and a failure is reported on stderr with its
    // file name.
    run.done = [&](size_t i, const BatchOutcome& o) {
        if (o.ok) std::fputs(o.out.c_str(), stdout);
        else std::fprintf(stderr, "%s: failed: %s\n", files[i].c_str(), o.error.c_str());
    };
    // Any nonzero failure count returned by RunBatch makes the exit status ExitFailure; the rows
    // of loaded files are still printed.
    size_t failed = RunBatch(run);
    std::fflush(stdout);
    return failed ? ExitFailure : ExitOk;
}

// The registrar is a namespace-scope object pairing the name "summary", its short usage and
// runSummary.
const CommandRegistrar registrar{Command{"summary",
                                         "summary FILE... [--csv | --jsonl] [--files-from LIST] [--jobs N]\n"
                                         "  One row per measurement (site, times, totals, uncertainty) for archives.\n",
                                         runSummary}};

} // namespace

} // namespace fm::cli
