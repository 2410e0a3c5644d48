/*
 * Parses the session and output options out of a command's arguments and builds the session that
 * `show`, `export` and `edit` load a measurement in. TakeSessionOptions and TakeOutputOption both
 * walk the arguments with an ArgumentCursor, fill their target from the options they know and put
 * everything else back into args, so a command can call them one after the other and then parse
 * what is left. The CliSession constructor starts the language, makes the workspace from the
 * resolved settings file and then lays the given options over the settings the workspace read.
 * Open picks the instrument from the file's extension and hands that choice to the workspace, and
 * messages() returns what the session's UI has recorded.
 */
#include "cli/Language.h"
#include "cli/CliSession.h"

#include "cli/ArgumentCursor.h"

#include <cstdio>
#include <cmath>

#include "core/lang/TLang.h"
#include "core/settings/CalculationSettings.h"
#include "core/settings/SettingsLocation.h"
#include "core/workspace/Workspace.h"
#include "support/AtomicFile.h"
#include "support/DateTime.h"
#include "support/Numbers.h"
#include "support/Paths.h"
#include "support/Text.h"

namespace fm::cli {

// These texts are only printed. Keep the ranges and setting key names in step with the checks in
// TakeSessionOptions and the fields the constructor sets.
const char* const SessionOptionsUsage =
    "  --settings INI            program settings file (default: Flowmere.INI beside a program run\n"
    "                            from its build folder, else $XDG_CONFIG_HOME/flowmere/Flowmere.INI)\n"
    "  --raw                     Tarvo: read RawVerticals.dat instead of Verticals.dat\n"
    "  Calculation settings for this run (each instead of its key in the settings file):\n"
    "  --numerical-average, --no-numerical-average\n"
    "                            ZOX/Torvel: equal weights for 3-point verticals (UseNumericalAverage)\n"
    "  --bottom-coefficient X    default bottom coefficient of point verticals (BottomCoefficient)\n"
    "  --depth-percent N         Tarvo: % of the depth used for good cells, 10..100 in steps of 10\n"
    "                            (DepthPercent)\n"
    "  --power-law N             Tarvo: power-law exponent, 2..10 (PowerLaw)\n"
    "  --compass, --no-compass   Tarvo: compass correction (UseCompass)\n"
    "  --beam3, --no-beam3       Tarvo: use beam 3 (UseBeam3)\n"
    "  --beam3-only DEPTH, --no-beam3-only\n"
    "                            Tarvo: only beam 3 where the depth is below DEPTH (UseBeam3Only,\n"
    "                            UseBeam3Threshold)\n"
    "  --debug-trace             write the computation trace DEBUG.TXT and the side files\n"
    "                            rawpointdata.tmp/.bin into the cache folder\n";

// Arguments it does not know, positional ones included, go into rest in their original order. args
// is replaced only after the whole list has parsed, so on a false return args is unchanged, while
// o may already hold the options read before the bad one.
bool TakeSessionOptions(std::vector<std::string>& args, SessionOptions& o, std::string& error) {
    std::vector<std::string> rest;
    for (ArgumentCursor arg(args); arg; ++arg) {
        const std::string& a = *arg;
        // value fetches the option's argument through the cursor and passes it the shared error
        // string.
        auto value = [&](std::string& out) { return arg.value(out, error); };
        if (a == "--settings") {
            if (!value(o.settingsPath)) return false;
        } else if (a == "--raw") {
            o.raw = true;
        } else if (a == "--numerical-average" || a == "--no-numerical-average") {
            o.numericalAverage = a == "--numerical-average";
        } else if (a == "--compass" || a == "--no-compass") {
            o.compass = a == "--compass";
        } else if (a == "--beam3" || a == "--no-beam3") {
            o.beam3 = a == "--beam3";
        } else if (a == "--no-beam3-only") {
            o.noBeam3Only = true;
            o.beam3OnlyBelow.reset();
        } else if (a == "--depth-percent" || a == "--power-law") {
            std::string text;
            if (!value(text)) return false;
            // parseInteger gives an empty optional for text that is not a whole number, and
            // inRange is then false. A depth percent must lie within the DepthPercent bounds and
            // be a multiple of DepthPercentStep, while the power law only needs to lie within its
            // bounds.
            const auto v = parseInteger(text);
            const bool depth = a == "--depth-percent";
            const bool inRange = v && (depth ? *v >= DepthPercentMin && *v <= DepthPercentMax && *v % DepthPercentStep == 0
                                             : *v >= PowerLawMin && *v <= PowerLawMax);
            if (!inRange) {
                error = a + ": '" + text + (depth ? "' is not one of 10, 20, ..., 100" : "' is not a whole number 2..10");
                return false;
            }
            (depth ? o.depthPercent : o.powerLaw) = static_cast<int>(*v);
        } else if (a == "--beam3-only") {
            std::string text;
            if (!value(text)) return false;
            auto v = parseFloat(text);
            // isfinite rejects infinities and NaN that a parse may yield, so the threshold stored
            // is always a finite number.
            if (!v || !std::isfinite(*v)) {
                error = "--beam3-only: '" + text + "' is not a depth";
                return false;
            }
            o.beam3OnlyBelow = *v;
            // A depth given after --no-beam3-only turns the threshold back on.
            o.noBeam3Only = false;
        } else if (a == "--debug-trace") {
            o.debugTrace = true;
        } else if (a == "--bottom-coefficient") {
            std::string text;
            if (!value(text)) return false;
            auto v = parseFloat(text);
            if (!v || !std::isfinite(*v)) {
                error = "--bottom-coefficient: '" + text + "' is not a number";
                return false;
            }
            // Unlike the integer options, the coefficient has no range check here: any finite
            // value is taken.
            o.bottomCoefficient = *v;
        } else {
            rest.push_back(a);
        }
    }
    args = std::move(rest);
    return true;
}

bool TakeOutputOption(std::vector<std::string>& args, std::string& output, std::string& error) {
    std::vector<std::string> rest;
    for (ArgumentCursor arg(args); arg; ++arg) {
        if (*arg == "-o" || *arg == "--output") {
            // When -o is given twice, the later value overwrites the earlier one.
            if (!arg.value(output, error)) return false;
        } else {
            rest.push_back(*arg);
        }
    }
    args = std::move(rest);
    return true;
}


// The options are copied into options_, so Open reads raw from the session's own copy and not from
// the caller's struct.
CliSession::CliSession(const Globals& globals, const SessionOptions& options) : options_(options) {
    // A --now that does not parse only adds a warning, and construction goes on.
    if (!globals.now.empty() && !SetFixedNow(globals.now))
        ui_.message(MessageKind::Warning, "Warning", "--now: not a date-time \"YYYY-MM-DD hh:mm:ss\": " + globals.now);
    const std::string programDir = DirectoryOf(ProgramPath(globals.programPath));
    // The GUI and the CLI share the language files named after the main program.
    StartLanguage(globals, ui_);
    lang().DropTemplate(); // the CLI never writes DEFAULT.LNG
    // The command's --settings is used when given, else the global one. ResolveSettingsPath also
    // gets the program's folder, for the default location when both are empty.
    const std::string settings = ResolveSettingsPath(
        !options.settingsPath.empty() ? options.settingsPath : globals.settingsPath, programDir);
    // The workspace takes lang(), so it has to be made after StartLanguage. It reads the settings
    // file here, before the overrides below are applied.
    workspace_ = std::make_unique<Workspace>(ui_, lang(), settings);
    Workspace& ws = *workspace_;
    ws.options.debugTrace = options.debugTrace;
    // The options stand for the calculation-settings dialog: the workspace has read the settings
    // file, and what is given here replaces it for this run.
    auto& s = ws.discharge.settings;
    // These four come from the command and are copied every time. The calculation options below
    // are applied only when set, so an unset one keeps the settings file's value.
    ws.options.lists = options.lists;
    ws.options.reports = options.reports;
    ws.options.summaryFields = options.summaryFields;
    ws.options.importInMemory = options.importInMemory;
    if (options.numericalAverage) ws.options.useNumericalAverage = *options.numericalAverage;
    if (options.bottomCoefficient) s.defaultBottomCoefficient = *options.bottomCoefficient;
    if (options.depthPercent) s.depthPercent = static_cast<int16_t>(*options.depthPercent);
    if (options.powerLaw) ws.discharge.SetPowerLawExponent(*options.powerLaw);
    if (options.compass) s.useCompassCorrection = *options.compass;
    if (options.beam3) s.useBeam3 = *options.beam3;
    // The parser never leaves both beam3OnlyBelow and noBeam3Only set. If a caller sets both,
    // noBeam3Only wins because it is applied last.
    if (options.beam3OnlyBelow) {
        s.useOnlyBeam3BelowThreshold = true;
        s.beam3Threshold = *options.beam3OnlyBelow;
    }
    if (options.noBeam3Only) s.useOnlyBeam3BelowThreshold = false;
}

CliSession::~CliSession() = default;

bool CliSession::Open(const std::string& file) {
    FileChoice choice;
    const std::optional<Instrument> instrument = InstrumentOfFile(file);
    // An extension InstrumentOfFile does not recognise fails here with a message listing the
    // accepted extensions, and the workspace is not touched.
    if (!instrument) {
        ui_.message(MessageKind::Error, "Error",
                    "Unknown measurement file type (expected " +
                        AcceptedExtensions("or", ExtensionSpelling::AsWritten) + "): " + file);
        return false;
    }
    choice.instrument = *instrument;
    // The file type follows --raw whatever the instrument.
    choice.fileType = options_.raw ? TarvoFileType::Raw : TarvoFileType::Standard;
    choice.selectedPath = file;
    // Only OpenResult::Shown counts as success; every other result returns false.
    return workspace_->OpenMeasurement(choice) == OpenResult::Shown;
}

// Only the texts are returned; kind and title are dropped.
std::vector<std::string> CliSession::messages() const {
    std::vector<std::string> out;
    for (const auto& e : ui_.entries()) out.push_back(e.text);
    return out;
}

} // namespace fm::cli
