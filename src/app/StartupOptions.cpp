/*
 * Turns the program's argument list into a StartupOptions record and supplies the --help text.
 * ParseStartupOptions gives WalkArguments a per-argument callback and also the takeFile lambda.
 * The callback recognises the named options, lets a first-argument cell-size or time-correction
 * option pass untouched, and sends anything else to takeFile. No branch throws: each sets error,
 * and the callback reports whether error is still empty. After the walk, the parser checks that
 * --dialog comes with --screenshot, and it blanks the copied first argument when that argument was
 * the measurement file.
 */
#include "app/StartupOptions.h"

#include "core/instrument/Instrument.h"
#include "support/Arguments.h"
#include "support/AtomicFile.h"
#include "support/Text.h"

namespace fm::app {

std::string StartupUsage() {
    return "Usage: flowmere [-CSxxx | -X] [FILE] [--settings INI]\n"
           "                [--screenshot PNG [--page TITLE] [--dialog NAME]]\n"
           "\n"
           "Flowmere shows, checks and exports river-discharge measurements\n(" +
           InstrumentsAndExtensions() +
           ").\n"
           "\n"
           "  -CSxxx            (first argument) fixed Tarvo cell size: xxx x 0.01 m, e.g. -CS050\n"
           "  -X                (first argument) show the time-correction field of the edit dialog\n"
           "  FILE              open this measurement at start\n"
           "  --settings INI    use this program settings file instead of Flowmere.INI\n"
           "  --screenshot PNG  save a picture of the window once the measurement is shown, then quit\n"
           "                    (messages go to stderr; a tool for documentation and tests)\n"
           "  --page TITLE      main page to show in the screenshot, e.g. \"Summary\"\n"
           "  --dialog NAME     picture of that window, opened over the measurement instead of the\n"
           "                    main window (flowmere --help-dialogs lists the names)\n"
           "  --                the argument that follows is the file, also when its name starts with '-'\n"
           "  --help, --version\n";
}

StartupOptions ParseStartupOptions(const std::vector<std::string>& args) {
    StartupOptions o;
    o.arguments = args;
    // Keeps the first file argument. A second one sets the error and leaves the first file in
    // place, and the lambda then returns false.
    auto takeFile = [&o](const std::string& a) {
        if (o.measurementFile.empty())
            o.measurementFile = a;
        else
            o.error = "only one measurement file can be opened: " + a;
        return o.error.empty();
    };
    WalkArguments(args, [&](size_t& i) {
        const std::string& a = args[i];
        // Copies the next argument into slot and advances the shared index i past it, so the value
        // is not seen again as an option or a file. An option given as the last argument sets an
        // error and leaves slot empty.
        auto value = [&](std::string& slot) {
            if (i + 1 >= args.size()) {
                o.error = a + " needs a value";
                return;
            }
            slot = args[++i];
        };
        // Help and version only set flags and parsing goes on, so a later unknown option still
        // yields an error.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--settings") {
            value(o.settingsPath);
        } else if (a == "--screenshot") {
            value(o.screenshotPath);
        } else if (a == "--page") {
            value(o.page);
        } else if (a == "--dialog") {
            value(o.dialog);
        } else if (i == 0 && !fileExists(a) &&
                   (toUpperAscii(a).find("-CS") != std::string::npos || toUpperAscii(a) == "-X")) {
            // The first argument's options: the Workspace applies them.
        } else if (!a.empty() && a[0] == '-') {
            // A dash-led argument that is not a known option lands here. This includes "-X" or
            // "-CS050" anywhere but first, because the check above only passes them at index 0.
            o.error = "unknown option " + a;
        } else {
            takeFile(a);
        }
        return o.error.empty();
    }, takeFile);
    // This check runs after the walk, so --dialog may come before --screenshot. It never
    // overwrites an error found earlier.
    if (o.error.empty() && !o.dialog.empty() && o.screenshotPath.empty()) o.error = "--dialog needs --screenshot";
    // A measurement file given first (say "bridge-cs1.zox") is a file, not a fixed cell size.
    if (!o.measurementFile.empty() && !args.empty() && args.front() == o.measurementFile) o.arguments.front().clear();
    return o;
}

} // namespace fm::app
