// board_standin: a stand-in meter board with its serial bootloader on a pseudo-terminal, for
// tests and benchmarks. Prints the device path to open as the serial port on its first line, then
// serves until the time limit (or a signal) ends it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../standin_common/PtyServer.h"
#include "BoardModel.h"
#include "support/AtomicFile.h"

namespace {

void usage(FILE* out) {
    std::fputs(
        "Usage: board_standin [OPTIONS]\n"
        "A stand-in meter board (serial bootloader) on a pseudo-terminal. Prints the device path,\n"
        "then serves.\n"
        "  --mtu N              MTU reported in the status answer (default 1024)\n"
        "  --status STATE       running (default), needs (needs bootloader) or xmem\n"
        "  --no-status          never answer the status query\n"
        "  --drop-ack LIST      block packets (counted from 0) written but not acknowledged, e.g. 1,3\n"
        "  --reject LIST        block packets answered with an error sub-code\n"
        "  --bad-check LIST     block packets whose acknowledgement has a broken check word\n"
        "  --silent-after N     no answers after N acknowledged blocks\n"
        "  --garbage            noise bytes before every answer\n"
        "  --oversize           a packet header with length 1493 before the status answer\n"
        "  --user-block         report a user block (type 9) after the status answer\n"
        "  --reboot-on N        answer only the N-th reboot command (0: never; default 1)\n"
        "  --delay MS           time the board takes before each answer\n"
        "  --out FILE           write the flash image the board assembled (at each reboot command\n"
        "                       and at the end)\n"
        "  --log FILE           one line per packet the board received\n"
        "  --log-times          start each log line with the milliseconds since the start\n"
        "  --pace BAUD          send no faster than a serial line of BAUD (8N1)\n"
        "  --timeout SECONDS    stop after this time (default 120)\n",
        out);
}

// Set union, so repeated options accumulate and duplicate block numbers collapse.
void insertAll(std::set<int>& to, const std::vector<int>& from) { to.insert(from.begin(), from.end()); }

} // namespace

int main(int argc, char** argv) {
    standin::BoardOptions options;
    std::string outFile, logFile;
    bool logTimes = false;
    int pace = 0;
    double timeoutSeconds = 120;

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the option; if none is left, it prints the error and exits with
        // code 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "board_standin: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--mtu") {
            // atoi gives 0 for non-numeric text, and that passes through unchecked.
            options.mtu = std::atoi(value().c_str());
        } else if (a == "--status") {
            std::string s = value();
            // The three names map to status sub-codes 0, 1 and 9.
            if (s == "running")
                options.statusSubCode = 0;
            else if (s == "needs")
                options.statusSubCode = 1;
            else if (s == "xmem")
                options.statusSubCode = 9;
            else {
                std::fprintf(stderr, "board_standin: --status running|needs|xmem\n");
                return 2;
            }
        } else if (a == "--no-status") {
            options.noStatus = true;
        } else if (a == "--drop-ack") {
            insertAll(options.dropAck, standin::parseList(value()));
        } else if (a == "--reject") {
            insertAll(options.reject, standin::parseList(value()));
        } else if (a == "--bad-check") {
            insertAll(options.badCheck, standin::parseList(value()));
        } else if (a == "--silent-after") {
            options.silentAfter = std::atoi(value().c_str());
        } else if (a == "--garbage") {
            options.garbage = true;
        } else if (a == "--oversize") {
            options.oversize = true;
        } else if (a == "--user-block") {
            options.userBlock = true;
        } else if (a == "--reboot-on") {
            options.rebootAnswerOn = std::atoi(value().c_str());
        } else if (a == "--delay") {
            options.replyDelayMs = std::atoi(value().c_str());
        } else if (a == "--out") {
            outFile = value();
        } else if (a == "--log") {
            logFile = value();
        } else if (a == "--log-times") {
            logTimes = true;
        } else if (a == "--pace") {
            pace = std::atoi(value().c_str());
        } else if (a == "--timeout") {
            timeoutSeconds = std::atof(value().c_str());
        } else if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "board_standin: unknown option %s\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }

    standin::PtyServer server;
    // An 8N1 frame takes 10 bits per byte, so 9600 baud gives 960 bytes/s; pace 0 leaves the line
    // unpaced.
    server.bytesPerSecond = pace > 0 ? pace / 10.0 : 0;
    std::string error;
    // The baud only sets the raw terminal mode of the kept-open end.
    if (!server.open(115200, error)) {
        std::fprintf(stderr, "board_standin: %s\n", error.c_str());
        return 1;
    }

    // If the file cannot be opened, logging is silently disabled.
    FILE* log = logFile.empty() ? nullptr : std::fopen(logFile.c_str(), "w");
    // Line buffering puts each log line in the file as soon as it is written.
    if (log) setvbuf(log, nullptr, _IOLBF, 0);

    const int64_t started = standin::steadyNowMs();
    standin::BoardModel board(options);
    // Writes the board's assembled flash image as one atomic file; does nothing without --out.
    auto writeImage = [&] {
        if (outFile.empty()) return;
        std::string_view bytes(reinterpret_cast<const char*>(board.flash.data()), board.flash.size());
        if (!fm::writeFileAtomic(outFile, bytes)) std::fprintf(stderr, "board_standin: cannot write %s\n", outFile.c_str());
    };
    // Board answers go into the server's output queue with their delay, so pacing applies to them.
    board.send = [&](const std::vector<uint8_t>& bytes, int delayMs) { server.send(bytes, delayMs); };
    board.trace = [&](const std::string& t) {
        // The image is on "disk" before the reboot is answered.
        if (t.rfind("reboot command", 0) == 0) writeImage();
        if (!log) return;
        if (logTimes) std::fprintf(log, "%lld ", static_cast<long long>(standin::steadyNowMs() - started));
        std::fprintf(log, "%s\n", t.c_str());
    };

    std::printf("%s\n", server.path().c_str());
    // The flush lets a caller reading the pipe see the path before serving starts.
    std::fflush(stdout);

    int64_t end = standin::steadyNowMs() + static_cast<int64_t>(timeoutSeconds * 1000);
    // Bytes from the program go to the board; each turn the timer drops expired board state and
    // reports the next deadline.
    server.serve(
        end, [&](const uint8_t* d, size_t n, int64_t now) { board.feed(d, n, now); },
        [&](int64_t now) {
            board.expire(now);
            return board.nextExpiry();
        });
    // Writes the image once more at the end, even if no reboot command came.
    writeImage();
    if (log) std::fclose(log);
    return 0;
}
