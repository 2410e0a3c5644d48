#pragma once
// What a measurement file is read as, and the one rule that tells it from the file's name.
//
//   Instrument   Tarvo: a configuration file (.cfg) beside a folder of verticals;
//                Zox: a ZOX point measurement (.ZOX) or quick quality check (.QQC);
//                Torvel: a Torvel export (.TSV), imported through a converted ZOX file.
//   Origin       where the measurement on show came from: the instrument's file, told apart further
//                by what was read (a quick quality check, a Torvel import shown as ZOX records).
//
// InstrumentOfFile is asked by every front end (file drop, command line, CLI, tests), so that
// they open exactly the same files.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace fm {

enum class Instrument { Tarvo = 0, Zox = 1, Torvel = 2 };

// Where the measurement on show came from. The reports and exports tell these apart; every point
// measurement (ZoxFile, QuickCheck, TorvelImport) is held in the ZOX records.
enum class Origin : uint8_t {
    None = 0,     // nothing opened yet (or a Torvel import that failed)
    Tarvo,        // a Tarvo configuration file and its verticals
    ZoxFile,      // a ZOX point measurement
    QuickCheck,   // a quick quality check (.QQC)
    TorvelImport, // a Torvel export, converted into a ZOX file beside it
};

// A point measurement: ZoxFile, QuickCheck or TorvelImport.
bool IsPointMeasurement(Origin origin);
// The name summary and show --json print: "tarvo", "zox", "qqc", "torvel"; "none" for None.
const char* OriginName(Origin origin);
// The measurement code of the path rules (CompanionFilePath, DeriveExportFileName): a Tarvo
// measurement keeps its files in a folder of its own, every other one beside its file.
int PathRuleKind(Origin origin);

// How one instrument's files are named and offered.
struct InstrumentFiles {
    Instrument instrument;
    const char* name;                    // in the CLI and the JSON document: "tarvo", "zox", "torvel"
    std::vector<std::string_view> extensions; // lower case, with the dot; matched in any case
    const char* mask;                    // the file dialog's mask: "*.cfg", "*.zox;*.qqc", "*.tsv"
};

// Every instrument, in the order of the file dialog's choice (the Instrument values).
const std::vector<InstrumentFiles>& AllInstrumentFiles();
const InstrumentFiles& FilesOf(Instrument instrument);

// The instrument a file is opened as, by its last extension in any case ("M.cfg", "R.ZOX",
// "c.qqc", "t.TSV"); none for any other name.
std::optional<Instrument> InstrumentOfFile(std::string_view path);

} // namespace fm
