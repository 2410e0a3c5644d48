// torvel_gen: writes a Torvel TSV file of a generated river section (see --help).
#include "TorvelGenerator.h"

#include "support/AtomicFile.h"
#include "support/Numbers.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Help goes to stdout with exit 0, while errors print the same text to stderr.
void usage(FILE* out) {
    std::fputs("Usage: torvel_gen [options] -o FILE.TSV\n"
               "  --long               long layout (33 columns); default short (14/15 columns)\n"
               "  --verticals N        verticals between the edges (default 12, at most 98)\n"
               "  --length-unit U      m, cm or mm (default m)\n"
               "  --discharge-unit U   m^3/s or lps (default m^3/s)\n"
               "  --velocity-unit U    m/s, cm/s or mm/s (long layout; default m/s)\n"
               "  --no-time            rows without a time of day\n"
               "  --month-first        \"Operator Name\" key and a month-first date\n"
               "  --right              start edge RIGHT\n"
               "  --descending         distances fall from the start edge to the end edge\n"
               "  --mean-section       section method MEAN\n"
               "  --methods LIST       method codes to cycle through, e.g. 1,3,5 (default: all usable)\n"
               "  --width M --depth M --velocity MS --edge-depth M   the river (m, m/s)\n"
               "  --extra-header N     N more header fields after the totals\n"
               "  --decimal-comma      header totals with a decimal comma\n"
               "  --seed N             random seed (default 1)\n"
               "  --site TEXT          site name\n",
               out);
}

// Leaves out unchanged when parseDouble fails, so the caller's option falls through to the
// bad-argument branch.
bool number(const char* text, double& out) {
    auto v = fm::parseDouble(text);
    if (!v) return false;
    out = *v;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    fm::torvelgen::Options o;
    std::string outPath;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances i only when a value exists. At the end of argv it returns null, and the option
        // is reported as bad.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        double d = 0;
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else if (a == "-o" && (v = next())) {
            outPath = v;
        } else if (a == "--long") {
            o.longLayout = true;
        } else if (a == "--verticals" && (v = next()) && number(v, d)) {
            o.verticals = static_cast<int>(d);
        } else if (a == "--length-unit" && (v = next())) {
            o.lengthUnit = v;
        } else if (a == "--discharge-unit" && (v = next())) {
            o.dischargeUnit = v;
        } else if (a == "--velocity-unit" && (v = next())) {
            o.velocityUnit = v;
        } else if (a == "--no-time") {
            o.withTime = false;
        } else if (a == "--month-first") {
            o.monthFirst = true;
        } else if (a == "--right") {
            o.rightStartEdge = true;
        } else if (a == "--descending") {
            o.descending = true;
        } else if (a == "--mean-section") {
            o.meanSection = true;
        } else if (a == "--methods" && (v = next())) {
            o.methods.clear();
            // Reads integers separated by single commas, with no check of the codes. "1,3,x"
            // yields {1,3}, and "1;3" stops after 1 because no digits follow at ';'. Unknown codes
            // later give verticals with no points and a zero mean.
            for (const char* p = v; *p;) {
                char* end = nullptr;
                long code = std::strtol(p, &end, 10);
                if (end == p) break;
                o.methods.push_back(static_cast<int>(code));
                // Steps over one comma only, so "1,,3" stops at the second comma.
                p = *end == ',' ? end + 1 : end;
            }
        } else if (a == "--width" && (v = next()) && number(v, d)) {
            o.width = d;
        } else if (a == "--depth" && (v = next()) && number(v, d)) {
            o.maxDepth = d;
        } else if (a == "--velocity" && (v = next()) && number(v, d)) {
            o.meanVelocity = d;
        } else if (a == "--edge-depth" && (v = next()) && number(v, d)) {
            o.edgeDepth = d;
        } else if (a == "--extra-header" && (v = next()) && number(v, d)) {
            o.extraHeaderFields = static_cast<int>(d);
        } else if (a == "--decimal-comma") {
            o.decimalComma = true;
        } else if (a == "--seed" && (v = next()) && number(v, d)) {
            o.seed = static_cast<unsigned>(d);
        } else if (a == "--site" && (v = next())) {
            o.site = v;
        } else {
            // Reached by any unknown option and by an option whose value is missing or fails to
            // parse.
            std::fprintf(stderr, "torvel_gen: bad argument '%s'\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }
    // An output path is required; without one the usage is printed with exit 2.
    if (outPath.empty()) {
        usage(stderr);
        return 2;
    }
    auto g = fm::torvelgen::Generate(o);
    // On a failed write the reported error is printed and the tool exits with 1.
    if (auto w = fm::writeFileAtomic(outPath, g.text); !w) {
        std::fprintf(stderr, "torvel_gen: %s\n", w.error.c_str());
        return 1;
    }
    return 0;
}
