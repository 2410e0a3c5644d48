/*
 * Runs the upgrader from the command line. WantsWindow picks the window when only --settings and
 * --screenshot pairs are given. RunHeadless parses the arguments, builds an UpgradeSession over a
 * POSIX serial port with a console interface, prints the link's log, then sets the port, chooses
 * the image and starts. Ctrl-C handling is shared between a signal handler and the pump's idle
 * hook through two sig_atomic_t flags, which the session's onCancelEnabled callback arms.
 */
#include "upgrader/Headless.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "boot/UpgradeSession.h"
#include "support/Arguments.h"
#include "support/Paths.h"
#include "support/SerialPort.h"

namespace fm::upgrader {

const char* const kUsage =
    "Usage: zox_upgrade [--settings INI] [--screenshot PNG]\n"
    "       zox_upgrade [--settings INI] [--port DEV] IMAGE\n"
    "Loads a firmware image into a ZOX meter through the board's serial bootloader (115200 baud).\n"
    "\n"
    "Without an IMAGE the upgrader window opens: choose the image with the file button (a .bin file\n"
    "whose name contains \"_V\", any letter case) and the serial port, then press Start. The log and\n"
    "the progress show each step; closing the window while the flash is written asks first.\n"
    "  --screenshot PNG  save a picture of the window as it opens, then quit\n"
    "\n"
    "With an IMAGE the upgrade runs without a window and prints the log. While the flash is\n"
    "written, Ctrl-C only warns; a second Ctrl-C stops anyway.\n"
    "  --port DEV        serial port (default: [Settings] Comport of the settings file; a port\n"
    "                    given here is stored there)\n"
    "\n"
    "  --settings INI    settings file (default: ZOX_Upgrade.INI beside a program run from its\n"
    "                    build folder, else $XDG_CONFIG_HOME/flowmere/ZOX_Upgrade.INI); the window\n"
    "                    stores the chosen port there when it closes\n"
    "  --                the argument that follows is the image, also when its name starts with '-'\n"
    "Exit status without a window: 0 upgrade done, 1 upgrade failed, 2 usage error or refused start.\n";

// A pair without its value falls through to return false, so a trailing --settings is left for the
// headless parser to report; an empty argument list opens the window.
bool WantsWindow(const std::vector<std::string>& args, WindowOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--settings" || a == "--screenshot") && i + 1 < args.size()) {
            (a == "--settings" ? options.settingsPath : options.screenshotPath) = args[++i];
            continue;
        }
        return false; // an image, --port, --help or something the headless mode reports
    }
    return true;
}

namespace {

// gInterrupts counts guarded requests (1 waiting for the idle hook, 2 already asked); gGuarded is
// 1 while the session has Cancel disabled.
volatile std::sig_atomic_t gInterrupts = 0;
volatile std::sig_atomic_t gGuarded = 0;

// Only write and _Exit are used, since POSIX allows them inside a handler, and the status is 130
// for SIGTERM as well. While guarded, a first request only raises gInterrupts, so the next one
// ends the program whether or not the question has been asked yet.
extern "C" void onInterrupt(int) {
    // Outside the critical phase, or on the second request, the program ends at once.
    if (!gGuarded || gInterrupts > 0) {
        static const char text[] = "\nzox_upgrade: stopped\n";
        ssize_t ignored = ::write(2, text, sizeof text - 1);
        (void)ignored;
        std::_Exit(130);
    }
    gInterrupts = gInterrupts + 1;
}

// The log keeps Windows line ends; a terminal wants '\n'.
std::string terminalText(const std::string& s) {
    std::string out;
    // Only a '\r' that starts a "\r\n" pair is dropped, and trailing '\n' go because each caller
    // prints its own: "a\r\nb\r\n" becomes "a\nb".
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
        out += s[i];
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

class ConsoleUserInterface : public UserInterface {
public:
    void message(MessageKind kind, const std::string& title, const std::string& text) override {
        // Only Information goes to stdout beside the log; the flush makes it appear in place among
        // the log lines.
        std::FILE* out = kind == MessageKind::Information ? stdout : stderr;
        std::fprintf(out, "%s: %s\n", title.c_str(), terminalText(text).c_str());
        std::fflush(out);
    }
    Answer ask(MessageKind, const std::string& title, const std::string& text,
               const std::vector<Answer>& buttons) override {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), terminalText(text).c_str());
        // Never waits on stdin: the choice that changes nothing.
        for (Answer a : {Answer::No, Answer::Cancel})
            for (Answer b : buttons)
                if (a == b) return a;
        return buttons.empty() ? Answer::None : buttons.front();
    }
};

} // namespace

int RunHeadless(const std::vector<std::string>& args, const std::string& programPath) {
    std::string port, settingsPath, image;
    int status = -1; // set when the arguments end the program
    // Accepts the first plain argument and rejects a second with status 2; WalkArguments also gets
    // it as its second callback, so both routes keep the one-image rule.
    auto takeImage = [&](const std::string& a) {
        if (image.empty()) {
            image = a;
            return true;
        }
        std::fprintf(stderr, "zox_upgrade: one image only\n%s", kUsage);
        status = 2;
        return false;
    };
    WalkArguments(args, [&](size_t& i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            status = 0;
            return false;
        }
        // An option with no value after it fails this test and is reported by the next branch as
        // unknown, for example a trailing --port.
        if ((a == "--port" || a == "--settings") && i + 1 < args.size()) {
            (a == "--port" ? port : settingsPath) = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "zox_upgrade: unknown option '%s'\n%s", a.c_str(), kUsage);
            status = 2;
            return false;
        } else {
            return takeImage(a);
        }
        return true;
    }, takeImage);
    if (status >= 0) return status;

    ConsoleUserInterface ui;
    PosixSerialPort serial;
    SteadySerialClock clock;
    UpgradeSession session(serial, clock, ui);
    IniFile settings(UpgradeSession::SettingsPath(ProgramPath(programPath), settingsPath));
    session.LoadSettings(settings);

    TBootLink& link = session.link();
    link.events.log = [](const std::string& line) {
        std::printf("%s\n", terminalText(line).c_str());
        std::fflush(stdout);
    };
    // The '\r' makes each progress text overwrite the last on a terminal; a redirected stderr gets
    // none of it.
    const bool terminal = isatty(fileno(stderr)) != 0;
    link.events.progressText = [terminal](const std::string& text) {
        if (terminal) std::fprintf(stderr, "%s\r", text.c_str());
    };
    // Every change of the phase resets the count, so a request from an earlier phase does not
    // carry over.
    session.onCancelEnabled = [](bool enabled) {
        gGuarded = enabled ? 0 : 1;
        gInterrupts = 0;
    };
    link.pump().idleSliceMs = 100;
    // This runs outside the signal handler, so it may call into the session; moving 1 to 2 first
    // means the question is put once until onCancelEnabled resets the count.
    link.pump().idle = [&session] {
        if (gInterrupts == 1) {
            gInterrupts = 2;
            // The close guard: asked once; the answer that changes nothing goes on upgrading.
            if (!session.CloseRequested())
                std::fprintf(stderr, "zox_upgrade: the upgrade goes on (Ctrl-C again stops anyway)\n");
        }
    };
    struct sigaction sa{};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    // A --port value wins over the stored PortName; a refused port returns 2 before anything is
    // written to the settings file.
    const std::string chosen = port.empty() ? session.PortName : port;
    if (!session.SetPort(chosen, listSerialPorts(chosen))) return 2;
    // Only a port given on the command line is stored, and a failed store only warns.
    if (!port.empty() && !session.StoreSettings(settings))
        std::fprintf(stderr, "zox_upgrade: the port setting was not stored: %s\n", settings.lastError().c_str());

    if (!image.empty()) session.ChooseFile(image);
    if (image.empty() || !session.Start()) {
        // A refused start never touched the port; a failed run has its reasons in the log.
        return link.Log.empty() ? 2 : 1;
    }
    return 0;
}

} // namespace fm::upgrader
