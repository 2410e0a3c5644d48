// flowmere-cli zox: the ZOX connect window from the command line. Connects as the window does
// (with the wake-up), waits for the meter's listing, then identifies, lists, downloads, uploads
// or writes the serial number.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "cli/ArgumentCursor.h"
#include "cli/CliUserInterface.h"
#include "cli/Language.h"
#include "cli/Command.h"
#include "core/lang/TLang.h"
#include "core/link/ZoxConnect.h"
#include "core/settings/SettingsLocation.h"
#include "support/AtomicFile.h"
#include "support/DateTime.h"
#include "support/Paths.h"
#include "support/SerialPort.h"
#include "support/Text.h"

namespace fm::cli {

namespace {

// Beyond the shared codes: a download whose checksum failed (stored with "_XXX"), and a meter
// that did not answer.
constexpr int ExitChecksum = 3;
// Returned when Connect fails, when an upload or the serial-number write fails, and when a
// download lost the line or was left incomplete. It outranks every other download outcome.
constexpr int ExitNoAnswer = 4;

// Printed for --help and handed to the registrar below, so main's program-wide usage lists the
// same text.
const char* const kUsage =
    "zox [--port DEV] [--settings INI] [--verbose] ACTION\n"
    "  Talks to a ZOX meter on a serial port as the ZOX connect window does: connects (waking\n"
    "  the meter when it sleeps), waits for its file listing, then runs ACTION:\n"
    "    identify                 print the instrument type, serial number, firmware versions and\n"
    "                             memory figures\n"
    "    list                     print the meter's file listing under its header\n"
    "    get NAME... | --all [--dir D] [--overwrite | --skip-existing]\n"
    "                             download the named files (or all listed) into D (default: the\n"
    "                             [ZOX] DataDirectory setting, else the current folder), stored by\n"
    "                             the window's naming rules; a failed checksum stores the file\n"
    "                             marked _XXX. An existing file is kept unless --overwrite.\n"
    "                             A progress line is shown on a terminal; Ctrl-C stops the\n"
    "                             download in progress (that file is not stored) and the next\n"
    "                             file goes on.\n"
    "    put FILE                 upload FILE to the meter under its name without folder\n"
    "    set-serial TEXT          write TEXT as the meter's serial number, exactly as given\n"
    "                             (also empty)\n"
    "  --port DEV   serial port (default: the [Settings] Comport setting); a pseudo-terminal works\n"
    "  --verbose    also print every status line of the link\n"
    "  Exit status: 0 success, 1 failure (also a stopped download), 2 usage error, 3 checksum\n"
    "  failure of a download, 4 no answer from the meter (also when it hung up or went silent\n"
    "  during a download or an upload; a partial download is stored marked _XXX).\n";

// Set only by the SIGINT handler and read and cleared in the link's idle callback. The handler
// does nothing but this one sig_atomic_t store, and the stop or exit happens in that callback.
volatile std::sig_atomic_t gInterrupted = 0;
extern "C" void onInterrupt(int) { gInterrupted = 1; }

// Filled by parse. action is the first non-option word, and operands holds every later word in
// order.
struct Options {
    std::string port;
    std::string settings;
    std::string dir;
    bool verbose = false;
    bool all = false;
    bool overwrite = false;
    bool skipExisting = false;
    std::string action;
    std::vector<std::string> operands;
};

// Options may stand before or after the action. Returns false with error set on the first bad
// option, or after the whole scan when the action or its operand count is wrong. For example, `get
// --all` passes and `put a b` fails with "put needs one file".
bool parse(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (ArgumentCursor arg(args); arg; ++arg) {
        const std::string& a = *arg;
        // The cursor supplies the word after the option; a false result leaves its message in
        // error.
        auto value = [&](std::string& out) { return arg.value(out, error); };
        if (a == "--port") {
            if (!value(o.port)) return false;
        } else if (a == "--settings") {
            if (!value(o.settings)) return false;
        } else if (a == "--dir") {
            if (!value(o.dir)) return false;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--all") {
            o.all = true;
        } else if (a == "--overwrite") {
            o.overwrite = true;
        } else if (a == "--skip-existing") {
            o.skipExisting = true;
        } else if (a == "--") {
            // Everything after is an operand (a serial number that starts with '-').
            for (++arg; arg; ++arg) {
                // The first word after "--" still becomes the action when none was given yet.
                if (o.action.empty())
                    o.action = *arg;
                else
                    o.operands.push_back(*arg);
            }
        } else if (a.size() > 1 && a[0] == '-' && !(o.action == "set-serial" && o.operands.empty())) {
            error = "unknown option '" + a + "'";
            return false;
        } else if (o.action.empty()) {
            o.action = a;
        } else {
            o.operands.push_back(a);
        }
    }
    if (o.action.empty()) {
        error = "no action given (identify, list, get, put, set-serial)";
        return false;
    }
    if (o.overwrite && o.skipExisting) {
        error = "--overwrite and --skip-existing exclude each other";
        return false;
    }
    // These checks set error instead of returning, and the final return reports it.
    if (o.action == "identify" || o.action == "list") {
        if (!o.operands.empty()) error = o.action + " takes no operand";
    } else if (o.action == "get") {
        // Names and --all may be combined, and --all alone is enough.
        if (o.operands.empty() && !o.all) error = "get needs file names or --all";
    } else if (o.action == "put") {
        if (o.operands.size() != 1) error = "put needs one file";
    } else if (o.action == "set-serial") {
        // An empty string counts as one operand, so "" writes an empty serial number.
        if (o.operands.size() != 1) error = "set-serial needs one text (use \"\" for an empty one)";
    } else {
        error = "unknown action '" + o.action + "'";
    }
    return error.empty();
}

// The progress line of a download on a terminal.
class ProgressLine {
public:
    // With enabled false, update draws nothing, so no progress text reaches a non-terminal stderr.
    explicit ProgressLine(bool enabled) : enabled_(enabled) {}
    // Resets lastPercent_ so the first update of a new file always draws, even at the previous
    // file's percent.
    void start(const std::string& name) {
        name_ = name;
        lastPercent_ = -1;
    }
    // Redraws only when the whole percent changes. For example, 512 of 2048 bytes gives 25, and
    // later calls print nothing until 26 is reached. The carriage return overwrites the same
    // terminal line. A maximum of zero or less is ignored, which keeps the division from running.
    void update(long long position, long long maximum) {
        if (!enabled_ || maximum <= 0) return;
        int percent = static_cast<int>(position * 100 / maximum);
        if (percent == lastPercent_) return;
        lastPercent_ = percent;
        std::fprintf(stderr, "\rLoading %s: %lld of %lld bytes (%d%%)  ", name_.c_str(), position, maximum, percent);
        std::fflush(stderr);
        shown_ = true;
    }
    // Ends the line only if something was drawn, so later messages start on a fresh line. Clearing
    // shown_ makes a second end print nothing.
    void end() {
        if (shown_) std::fputc('\n', stderr);
        shown_ = false;
    }

private:
    bool enabled_;
    bool shown_ = false;
    int lastPercent_ = -1;
    std::string name_;
};

// Help is checked before parsing, so --help anywhere wins over parse errors. The order matters:
// settings are loaded before the --port and --dir overrides, and callbacks and the SIGINT handler
// are installed before connecting. The action runs only after the listing has been waited for.
int runZox(const std::vector<std::string>& args, const Globals& globals) {
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return ExitOk;
        }
    Options o;
    std::string error;
    if (!parse(args, o, error)) {
        std::fprintf(stderr, "flowmere-cli zox: %s (see --help)\n", error.c_str());
        return ExitUsage;
    }

    CliUserInterface ui;
    const std::string programDir = DirectoryOf(ProgramPath(globals.programPath));
    StartLanguage(globals, ui);
    // This command's --settings takes precedence over the global one.
    IniFile settings(ResolveSettingsPath(!o.settings.empty() ? o.settings : globals.settingsPath, programDir));

    PosixSerialPort port;
    SteadySerialClock clock;
    ZoxConnectSession session(port, clock, ui);
    session.LoadSettings(settings);
    if (!o.port.empty()) session.PortName = o.port;
    if (!o.dir.empty()) session.Directory = o.dir;
    // With no --dir and an empty DataDirectory, downloads go to the current folder.
    if (session.Directory.empty()) session.Directory = ".";

    // Progress is drawn only when stderr is a terminal.
    ProgressLine progress(isatty(fileno(stderr)) != 0);
    bool downloading = false;
    std::string lastFileStatus;
    // Keeps the last "File:" status line for onFilesChanged to print. With --verbose, it first
    // ends any progress line, then strips trailing CR/LF before printing.
    session.onStatus = [&](const std::string& text) {
        if (text.rfind("File:", 0) == 0) lastFileStatus = text;
        if (o.verbose) {
            progress.end();
            std::string line = text;
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
            std::fprintf(stderr, "status: %s\n", line.c_str());
        }
    };
    session.onSplash = [&](bool shown, const std::string& message) {
        // Uses the text after the first space of the message as a path. With no space, find gives
        // npos and npos + 1 wraps to 0, so the whole message is used.
        if (shown && !message.empty()) progress.start(FileNameOf(message.substr(message.find(' ') + 1)));
    };
    // Prints the remembered "File:" line once, then clears it, so a later listing change does not
    // repeat it.
    session.onFilesChanged = [&] {
        if (!lastFileStatus.empty()) std::printf("%s\n", lastFileStatus.c_str());
        lastFileStatus.clear();
    };
    TZOXLink& link = session.link();
    // Records whether a download window is open. The idle callback uses this to choose between
    // stopping one file and quitting.
    link.events.downloadShown = [&](bool shown) {
        downloading = shown;
        if (!shown) progress.end();
    };
    link.events.downloadProgress = [&](long long pos, long long max) { progress.update(pos, max); };
    link.pump().idleSliceMs = 100;
    // Runs outside the signal handler. It clears the flag, then during a download calls
    // session.Stop, so only the current file is dropped. Otherwise it closes the port and leaves
    // at once with 130 (128 + SIGINT's 2) through _Exit, which runs no destructors.
    link.pump().idle = [&] {
        if (!gInterrupted) return;
        gInterrupted = 0;
        if (downloading) {
            progress.end();
            std::fprintf(stderr, "flowmere-cli zox: stopping this download\n");
            session.Stop();
        } else {
            std::fprintf(stderr, "flowmere-cli zox: interrupted\n");
            port.close();
            std::_Exit(130);
        }
    };
    // Zero-initialised, so sa_flags is 0 and SA_RESTART is not set.
    struct sigaction sa{};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);

    // Window shown: the port must exist and open, then the connect sequence.
    const std::vector<std::string> ports = listSerialPorts(session.PortName);
    // A port missing from the list is reported, and the command ends with ExitFailure before any
    // open is tried.
    if (std::find(ports.begin(), ports.end(), session.PortName) == ports.end()) {
        ui.message(MessageKind::Error, "Error",
                   "Serial port " + session.PortName + " not available. Cannot connect to ZOX");
        return ExitFailure;
    }
    // An open failure prints the port's own error text when it has one.
    if (!session.ChangePort(session.PortName, ports)) {
        if (!port.lastError().empty()) std::fprintf(stderr, "%s\n", port.lastError().c_str());
        return ExitFailure;
    }
    // A failed Connect means the meter never answered, hence status 4 rather than 1.
    if (!session.Connect()) return ExitNoAnswer;
    session.WaitForListing();

    // The meter's strings are CP1252 and are converted to UTF-8 only for printing.
    if (o.action == "identify") {
        std::printf("Instrument type:      %s\n", cp1252ToUtf8(link.InstrumentType).c_str());
        std::printf("Serial Number:        %s\n", cp1252ToUtf8(link.SerialNumber).c_str());
        std::printf("Firmware version CPU: %s\n", cp1252ToUtf8(link.FirmwareCPU).c_str());
        std::printf("Firmware version DSP: %s\n", cp1252ToUtf8(link.FirmwareDSP).c_str());
        std::printf("Memory Size:          %s\n", cp1252ToUtf8(link.MemorySize).c_str());
        std::printf("Memory Available:     %s\n", cp1252ToUtf8(link.MemoryFree).c_str());
        std::printf("Files listed:         %zu\n", session.Items.size());
        return ExitOk;
    }
    if (o.action == "list") {
        std::printf("%s\n", cp1252ToUtf8(session.ListingHeader()).c_str());
        for (const auto& item : session.Items) std::printf("%s\n", cp1252ToUtf8(item.text).c_str());
        return ExitOk;
    }
    if (o.action == "put") {
        switch (session.UploadFile(o.operands[0])) {
        case ZoxUploadOutcome::Sent: break;
        case ZoxUploadOutcome::Unreadable:
            ui.message(MessageKind::Error, "Error", "Cannot read " + o.operands[0]);
            return ExitFailure;
        case ZoxUploadOutcome::Failed: return ExitNoAnswer; // the session said why
        }
        std::printf("Sent %s to the ZOX.\n", FileNameOf(o.operands[0]).c_str());
        return ExitOk;
    }
    if (o.action == "set-serial") {
        ui.setAnswer(Answer::Ok); // the command itself is the confirmation
        // A line that did not take the number has been reported by the session.
        return session.WriteSerialNumber(utf8ToCp1252(o.operands[0])) ? ExitOk : ExitNoAnswer;
    }

    // get
    int result = ExitOk;
    // The folder is checked before any file is selected, so a missing folder downloads nothing.
    if (!directoryExists(session.Directory)) {
        ui.message(MessageKind::Error, "Error", "Download folder does not exist: " + session.Directory);
        return ExitFailure;
    }
    // --all selects every listed item; named files are then matched as well, so both may be given.
    if (o.all) session.SelectAll();
    for (const std::string& wanted : o.operands) {
        const std::string name = utf8ToCp1252(wanted);
        bool found = false;
        for (auto& item : session.Items) {
            // Compares, ignoring case, the file name parsed from each listing line with the name
            // converted to CP1252. Every matching entry is selected, not only the first.
            if (equalsIgnoreCase(ParseListingEntry(item.text, session.ExtendedListing()).fileName, name)) {
                item.checked = true;
                found = true;
            }
        }
        // An unlisted name does not stop the other downloads; it only makes the final status 1.
        if (!found) {
            ui.message(MessageKind::Error, "Error", "Not listed by the ZOX: " + wanted);
            result = ExitFailure;
        }
    }
    // Preset answer to the question asked for an existing file: Ok replaces it, and Cancel keeps
    // it and counts it in skipped. So --skip-existing behaves like the default.
    ui.setAnswer(o.overwrite ? Answer::Ok : Answer::Cancel);
    ZoxRetrieveSummary s = session.RetrieveFiles();
    for (const auto& p : s.storedPaths) std::printf("Stored: %s\n", cp1252ToUtf8(p).c_str());
    if (s.skipped > 0)
        std::fprintf(stderr, "%d existing file(s) kept (use --overwrite to replace them)\n", s.skipped);
    // Exit status precedence, from lowest to highest. Checksum failures give 3 only when nothing
    // else failed. Errors, stopped downloads or unlisted names give 1. A lost line or an
    // incomplete file gives 4 over everything.
    if (s.errors > 0 || s.stopped > 0) result = ExitFailure;
    if (result == ExitOk && s.checksumFailures > 0) result = ExitChecksum;
    // The meter stopped answering (silent, hung up): the most specific outcome.
    if (s.lineLost || s.incomplete > 0) result = ExitNoAnswer;
    return result;
}

// A static object constructed before main runs, pairing the name "zox" with kUsage and runZox.
const CommandRegistrar registrar{{"zox", kUsage, runZox}};

} // namespace

} // namespace fm::cli
