#pragma once
// What a measurement file is read as, and the one rule that tells it from the file's name.
//
//   Instrument   Tarvo: a configuration file (.cfg) beside a folder of verticals;
//                Zox: a ZOX point measurement (.ZOX) or quick quality check (.QQC);
//                Torvel: a Torvel export (.TSV), imported through a converted ZOX file.
//
// InstrumentOfFile is asked by every front end (file drop, command line, CLI, tests), so that
// they open exactly the same files.
#include <optional>
#include <string_view>
#include <vector>

namespace fm {

enum class Instrument { Tarvo = 0, Zox = 1, Torvel = 2 };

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
