#include "cli/CliSession.h"

#include <cstdio>
#include <cmath>

#include "core/lang/TLang.h"
#include "core/settings/SettingsLocation.h"
#include "core/workspace/Workspace.h"
#include "support/AtomicFile.h"
#include "support/DateTime.h"
#include "support/Numbers.h"
#include "support/Paths.h"
#include "support/Text.h"

namespace fm::cli {

const char* const SessionOptionsUsage =
    "  --settings INI            program settings file (default: Flowmere.INI beside the program,\n"
    "                            else $XDG_CONFIG_HOME/flowmere/Flowmere.INI)\n"
    "  --raw                     Tarvo: read RawVerticals.dat instead of Verticals.dat\n"
    "  --numerical-average       ZOX/Torvel: equal weights for 3-point verticals\n"
    "  --bottom-coefficient X    default bottom coefficient of point verticals (instead of the\n"
    "                            BottomCoefficient setting)\n"
    "  --debug-trace             write the computation trace DEBUG.TXT into the cache folder\n";

bool TakeSessionOptions(std::vector<std::string>& args, SessionOptions& o, std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--settings") {
            if (!value(o.settingsPath)) return false;
        } else if (a == "--raw") {
            o.raw = true;
        } else if (a == "--numerical-average") {
            o.numericalAverage = true;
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
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" || args[i] == "--output") {
            if (i + 1 >= args.size()) {
                error = "option " + args[i] + " needs a value";
                return false;
            }
            output = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    args = std::move(rest);
    return true;
}


CliSession::CliSession(const Globals& globals, const SessionOptions& options) : options_(options) {
    if (!globals.now.empty() && !SetFixedNow(globals.now))
        ui_.message(MessageKind::Warning, "Warning", "--now: not a date-time \"YYYY-MM-DD hh:mm:ss\": " + globals.now);
    const std::string programDir = DirectoryOf(ProgramPath(globals.programPath));
    // The GUI and the CLI share the language files named after the main program.
    lang().Start(programDir + "Flowmere", &ui_);
    const std::string settings = ResolveSettingsPath(
        !options.settingsPath.empty() ? options.settingsPath : globals.settingsPath, programDir);
    workspace_ = std::make_unique<Workspace>(ui_, lang(), settings);
    Workspace& ws = *workspace_;
    // The options stand for the calculation-settings dialog.
    ws.options.useNumericalAverage = options.numericalAverage;
    ws.options.debugTrace = options.debugTrace;
    if (options.bottomCoefficient) ws.discharge.settings.defaultBottomCoefficient = *options.bottomCoefficient;
}

CliSession::~CliSession() = default;

bool CliSession::Open(const std::string& file) {
    FileChoice choice;
    const std::string ext = toUpperAscii(ExtensionOf(file));
    if (ext == ".CFG") {
        choice.instrument = Instrument::Tarvo;
    } else if (ext == ".ZOX" || ext == ".QQC") {
        choice.instrument = Instrument::Zox;
    } else if (ext == ".TSV") {
        choice.instrument = Instrument::Torvel;
    } else {
        ui_.message(MessageKind::Error, "Error",
                    "Unknown measurement file type (expected .cfg, .ZOX, .QQC or .TSV): " + file);
        return false;
    }
    choice.fileType = options_.raw ? TarvoFileType::Raw : TarvoFileType::Standard;
    choice.selectedPath = file;
    return workspace_->OpenMeasurement(choice) == OpenResult::Shown;
}

std::vector<std::string> CliSession::messages() const {
    std::vector<std::string> out;
    for (const auto& e : ui_.entries()) out.push_back(e.text);
    return out;
}

} // namespace fm::cli
