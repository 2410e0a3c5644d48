// zox_standin: a stand-in ZOX meter on a pseudo-terminal, for tests and benchmarks.
// Prints the device path to open as the serial port on its first line, then serves until the
// time limit (or a signal) ends it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../standin_common/PtyServer.h"
#include "MeterModel.h"
#include "support/AtomicFile.h"
#include "support/Paths.h"

namespace {

// Printed to stdout for --help and to stderr after an unknown option.
void usage(FILE* out) {
    std::fputs(
        "Usage: zox_standin [OPTIONS]\n"
        "A stand-in ZOX meter on a pseudo-terminal. Prints the device path, then serves.\n"
        "  --file NAME:SIZE[:SITE]  a file in the meter (contents generated from the name); repeatable\n"
        "  --type TYPE              instrument type in the $VER answer (ZOXU lists in the extended form)\n"
        "  --serial TEXT            serial number in the $VER answer\n"
        "  --asleep                 answer nothing until woken by the access sequence\n"
        "  --short-ver              $VER answer with fewer than six pieces\n"
        "  --garbage                noise lines around answers and in the listing\n"
        "  --temp-file              list the meter's ~TEMPPT.DAT work file\n"
        "  --bad-checksum NAME      send that file with a wrong checksum; repeatable\n"
        "  --stop-half NAME         stop sending that file half-way; repeatable\n"
        "  --export DIR             write the meter's files into DIR (to compare downloads)\n"
        "  --upload-dir DIR         store uploaded files ($WRF) in DIR\n"
        "  --upload-gap MS          pause that ends an upload (default 3000)\n"
        "  --serial-log FILE        append every $IDS text to FILE as [TEXT]\n"
        "  --mute                   never answer (a meter that is switched off)\n"
        "  --pace BAUD              send no faster than a serial line of BAUD (8N1)\n"
        "  --timeout SECONDS        stop after this time (default 120)\n"
        "  --verbose                trace what the meter understood on stderr\n",
        out);
}

} // namespace

// Parses the options, writes the export copies, opens the pseudo-terminal, wires the meter's
// callbacks to it and to the output directories, prints the device path and serves until the
// deadline.
int main(int argc, char** argv) {
    standin::MeterOptions options;
    std::vector<standin::MeterFile> files;
    std::string exportDir, uploadDir, serialLog;
    int pace = 0;
    double timeoutSeconds = 120;
    bool verbose = false;
    bool mute = false;

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the option and advances i past it, so the loop never reads a
        // value as an option; a missing value ends the program with status 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zox_standin: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--file") {
            std::string fileArg = value();
            size_t c1 = fileArg.find(':');
            if (c1 == std::string::npos) {
                std::fprintf(stderr, "zox_standin: --file NAME:SIZE[:SITE]\n");
                return 2;
            }
            // For "A.DAT:100:North", c1 is 5 and c2 is 9, giving name "A.DAT", size text "100" and
            // site "North"; without a second colon c2 is npos, the substring runs to the end and
            // the site stays empty.
            size_t c2 = fileArg.find(':', c1 + 1);
            standin::MeterFile f;
            f.name = fileArg.substr(0, c1);
            // A size that is not a number parses as 0, giving an empty file.
            size_t size = std::strtoul(fileArg.substr(c1 + 1, c2 - c1 - 1).c_str(), nullptr, 10);
            // The bytes depend only on the name and size, so the files written by --export match
            // what the meter sends for the same option.
            f.data = standin::generatedContents(f.name, size);
            if (c2 != std::string::npos) f.site = fileArg.substr(c2 + 1);
            files.push_back(f);
        } else if (a == "--type") {
            options.type = value();
        } else if (a == "--serial") {
            options.serial = value();
        } else if (a == "--asleep") {
            options.asleep = true;
        } else if (a == "--short-ver") {
            options.shortVer = true;
        } else if (a == "--garbage") {
            options.garbage = true;
        } else if (a == "--temp-file") {
            options.tempFile = true;
        } else if (a == "--bad-checksum") {
            options.badChecksum.insert(value());
        } else if (a == "--stop-half") {
            options.stopHalf.insert(value());
        } else if (a == "--export") {
            exportDir = value();
        } else if (a == "--upload-dir") {
            uploadDir = value();
        } else if (a == "--upload-gap") {
            // A non-numeric value gives 0.
            options.uploadGapMs = std::atoi(value().c_str());
        } else if (a == "--serial-log") {
            serialLog = value();
        } else if (a == "--pace") {
            pace = std::atoi(value().c_str());
        } else if (a == "--timeout") {
            timeoutSeconds = std::atof(value().c_str());
        } else if (a == "--mute") {
            mute = true;
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "zox_standin: unknown option %s\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }

    // Runs before the pseudo-terminal opens, so a write failure exits before any device path is
    // printed; with no --export the loop stops at once.
    for (const auto& f : files) {
        if (exportDir.empty()) break;
        std::string_view bytes(reinterpret_cast<const char*>(f.data.data()), f.data.size());
        if (!fm::writeFileAtomic(fm::JoinPath(exportDir, fm::SanitizeFileName(f.name)), bytes)) {
            std::fprintf(stderr, "zox_standin: cannot write into %s\n", exportDir.c_str());
            return 1;
        }
    }

    standin::PtyServer server;
    // An 8N1 frame is 10 bits per byte, so --pace 9600 allows 960 bytes per second; a pace of 0 or
    // less passes 0.
    server.bytesPerSecond = pace > 0 ? pace / 10.0 : 0;
    std::string error;
    if (!server.open(38400, error)) {
        std::fprintf(stderr, "zox_standin: %s\n", error.c_str());
        return 1;
    }

    standin::MeterModel meter(options);
    // The meter gets its own copy of the parsed files before any bytes reach it.
    meter.files = files;
    // A muted meter still parses commands, traces and stores uploads; only its answers are
    // dropped.
    meter.send = [&](const std::vector<uint8_t>& bytes) {
        if (!mute) server.send(bytes);
    };
    if (verbose) meter.trace = [](const std::string& t) { std::fprintf(stderr, "zox_standin: %s\n", t.c_str()); };
    meter.uploaded = [&](const std::string& name, const std::vector<uint8_t>& data) {
        if (uploadDir.empty()) return;
        std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
        if (!fm::writeFileAtomic(fm::JoinPath(uploadDir, fm::SanitizeFileName(name)), bytes))
            std::fprintf(stderr, "zox_standin: cannot store the upload %s\n", name.c_str());
    };
    meter.serialWritten = [&](const std::string& text) {
        if (serialLog.empty()) return;
        // The log is opened in append mode for each $IDS, so every text lands as one bracketed
        // line after earlier ones.
        if (FILE* f = std::fopen(serialLog.c_str(), "ab")) {
            std::fprintf(f, "[%s]\n", text.c_str());
            std::fclose(f);
        }
    };

    // The path is the first line of stdout and is flushed at once, so a process reading the pipe
    // can open the port before serving starts.
    std::printf("%s\n", server.path().c_str());
    std::fflush(stdout);

    int64_t end = standin::steadyNowMs() + static_cast<int64_t>(timeoutSeconds * 1000);
    server.serve(
        end, [&](const uint8_t* d, size_t n, int64_t now) {
            // Polling before feeding lets a pause that has already passed end a pending argument
            // or upload first; otherwise bytes arriving after the gap would be added to the
            // previous upload or command.
            meter.poll(now);
            meter.feed(d, n, now);
        },
        [&](int64_t now) {
            // Returns the meter's next deadline, which is the largest int64_t while nothing is
            // pending.
            meter.poll(now);
            return meter.nextPoll();
        });
    return 0;
}
