#pragma once
// What `show` and `export` share: the options that stand for the window's settings and file
// choice, the workspace with its language component and UI, and opening a file by its extension.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliUserInterface.h"
#include "cli/Command.h"
#include "core/present/SummaryField.h"

namespace fm {
class TLang;
class Workspace;
} // namespace fm

namespace fm::cli {

struct SessionOptions {
    std::string settingsPath;                // --settings INI (after the command; wins over the global one)
    bool raw = false;                        // --raw: RawVerticals.dat of a Tarvo measurement
    // The calculation settings for this run; unset ones come from the settings file.
    std::optional<bool> numericalAverage;    // --numerical-average / --no-numerical-average
    std::optional<float> bottomCoefficient;  // --bottom-coefficient X
    std::optional<int> depthPercent;         // --depth-percent N
    std::optional<int> powerLaw;             // --power-law N
    std::optional<bool> compass;             // --compass / --no-compass
    std::optional<bool> beam3;               // --beam3 / --no-beam3
    std::optional<float> beam3OnlyBelow;     // --beam3-only DEPTH
    bool noBeam3Only = false;                // --no-beam3-only
    bool debugTrace = false;                 // --debug-trace
    // Set by the command, not the user: what it prints needs (see LoadOptions).
    bool lists = true;
    bool reports = true;
    std::optional<SummaryFieldSet> summaryFields; // only these summary fields (LoadOptions)
    // A Torvel file is read in memory and nothing is written beside it (LoadOptions); `edit`, which
    // works on the converted .ZOX as the window does, turns it off.
    bool importInMemory = true;
};

// Usage lines of the session options, for the commands' --help texts.
extern const char* const SessionOptionsUsage;

// Takes the session options out of args (what is left is the command's own). False with a message
// in error on a bad value.
bool TakeSessionOptions(std::vector<std::string>& args, SessionOptions& options, std::string& error);

// Takes "-o OUT" / "--output OUT" out of args.
bool TakeOutputOption(std::vector<std::string>& args, std::string& output, std::string& error);

class CliSession {
public:
    CliSession(const Globals& globals, const SessionOptions& options);
    ~CliSession();

    // Opens FILE as the window would after a file choice: ".cfg" as Tarvo (Standard or Raw),
    // ".ZOX"/".QQC" (any case) as ZOX, ".TSV" as a Torvel import. True when the measurement
    // was loaded and shown; the messages of a failure are already on stderr.
    bool Open(const std::string& file);

    Workspace& workspace() { return *workspace_; }
    CliUserInterface& ui() { return ui_; }
    // The UI texts so far (UTF-8).
    std::vector<std::string> messages() const;

private:
    SessionOptions options_;
    CliUserInterface ui_;
    std::unique_ptr<TLang> lang_;
    std::unique_ptr<Workspace> workspace_;
};

} // namespace fm::cli
