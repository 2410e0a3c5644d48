// tarvo_gen: writes a generated Tarvo measurement (FOLDER/NAME.cfg, FOLDER/NAME/Verticals.dat and
// FOLDER/NAME/RawVerticals.dat).
#include "TarvoGenerator.h"
#include "support/Numbers.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {
int usage() {
    std::fprintf(stderr,
                 "usage: tarvo_gen FOLDER NAME [--seed N] [--verticals N] [--cells N] [--width M]\n"
                 "                 [--depth M] [--velocity M/S] [--cell-size M] [--exponent N]\n"
                 "                 [--awkward] [--truncate]\n"
                 "  --awkward   mixed record versions (199/210), an invalid vertical, a re-measured\n"
                 "              position, a cell with a NaN velocity, descending edges\n"
                 "  --truncate  cut the last record short\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    // FOLDER and NAME are required, and options start at the third argument.
    if (argc < 3) return usage();
    tarvo_gen::Options o;
    const std::string folder = argv[1], name = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        // Consumes the next argument and returns nothing when it is missing, not a number, or
        // outside [lo, hi].
        auto number = [&](double lo, double hi) -> std::optional<double> {
            if (i + 1 >= argc) return std::nullopt;
            auto v = fm::parseDouble(argv[++i]);
            if (!v || *v < lo || *v > hi) return std::nullopt;
            return v;
        };
        // A failed number() falls through to the final else, so a bad value is reported like an
        // unknown option.
        std::optional<double> v;
        if (a == "--awkward") {
            o.awkward = true;
            continue;
        }
        if (a == "--truncate") {
            o.truncate = true;
            continue;
        }
        // 4e9 still fits a uint32_t; the casts truncate, so --verticals 2.7 gives 2.
        if (a == "--seed" && (v = number(0, 4e9))) o.seed = static_cast<uint32_t>(*v);
        else if (a == "--verticals" && (v = number(1, 99))) o.verticals = static_cast<int>(*v);
        else if (a == "--cells" && (v = number(1, 1000))) o.cells = static_cast<int>(*v);
        else if (a == "--width" && (v = number(1, 1000))) o.width = static_cast<float>(*v);
        else if (a == "--depth" && (v = number(0.2, 50))) o.maxDepth = static_cast<float>(*v);
        else if (a == "--velocity" && (v = number(0, 10))) o.maxVelocity = static_cast<float>(*v);
        else if (a == "--cell-size" && (v = number(0.01, 2))) o.cellSize = static_cast<float>(*v);
        else if (a == "--exponent" && (v = number(2, 10))) o.exponent = static_cast<int>(*v);
        else {
            std::fprintf(stderr, "tarvo_gen: bad argument %s\n", a.c_str());
            return usage();
        }
    }
    // Exits with 1 for a write failure, as opposed to 2 for usage errors.
    const std::string err = tarvo_gen::Write(tarvo_gen::Generate(o), folder, name);
    if (!err.empty()) {
        std::fprintf(stderr, "tarvo_gen: %s\n", err.c_str());
        return 1;
    }
    return 0;
}
