#include "core/torvel/TorvelHeader.h"

#include "support/Text.h"

#include <algorithm>

namespace fm {

namespace {

const std::string kEmpty;

// Index of the first two consecutive blanks, or npos.
size_t doubleBlank(std::string_view s) { return s.find("  "); }

} // namespace

const std::string& TorvelHeader::Key(int i) const {
    return i >= 0 && i < FieldCount() ? keys[static_cast<size_t>(i)] : kEmpty;
}

const std::string& TorvelHeader::Value(int i) const {
    return i >= 0 && i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : kEmpty;
}

const TorvelFieldPositions& TorvelFields(TorvelLayout layout) {
    // The short layout has the stage line after the date; the long one has none, but ends with
    // the mean velocity.
    static const TorvelFieldPositions shortLayout{0, 1, 2, 3, 4, 5, 8, 10, 11, 14, 19, 20, 21, 22, 23, 24, 25, -1};
    static const TorvelFieldPositions longLayout{0, 1, 2, 3, -1, 4, 7, 9, 10, 13, 18, 19, 20, 21, 22, 23, 24, 25};
    return layout == TorvelLayout::Short ? shortLayout : longLayout;
}

TorvelLayout DetermineTorvelLayout(const std::vector<std::string>& lines) {
    size_t n = lines.size();
    // Blank lines at the end are not rows.
    while (n > 0 && trimView(lines[n - 1]).empty()) --n;
    if (n == 0) return TorvelLayout::Short;
    const std::string* last = &lines[n - 1];
    if (last->size() < 2 && n >= 2) last = &lines[n - 2];
    // Counted rather than split: the line may be anything.
    size_t pieces = 0;
    bool inPiece = false;
    for (char c : *last) {
        if (c == '\t') {
            inPiece = false;
        } else if (!inPiece) {
            inPiece = true;
            ++pieces;
        }
    }
    return pieces <= 16 ? TorvelLayout::Short : TorvelLayout::Long;
}

void ParseTorvelHeaderLine(std::string_view rawLine, std::vector<std::pair<std::string, std::string>>& fields) {
    fields.clear();
    std::string_view line = trimView(rawLine);
    if (line.size() <= 1) return;
    size_t colon = line.find(':');
    std::string key = colon == std::string_view::npos ? std::string() : trim(line.substr(0, colon));
    std::string_view rest = trimView(colon == std::string_view::npos ? line : line.substr(colon + 1));
    // Two blanks inside the value end it; what follows is a second "Key: value" pair. They are
    // looked for in the value only, so blanks between the colon and the value do not count.
    size_t blanks = doubleBlank(rest);
    fields.emplace_back(std::move(key), trim(rest.substr(0, blanks)));
    if (blanks == std::string_view::npos) return;
    std::string_view after = trimView(rest.substr(blanks));
    size_t colon2 = after.find(':');
    if (colon2 == std::string_view::npos)
        fields.emplace_back(std::string(), std::string());
    else
        fields.emplace_back(trim(after.substr(0, colon2)), trim(after.substr(colon2 + 1)));
}

int ParseTorvelHeader(const std::vector<std::string>& lines, TorvelHeader& header) {
    header = TorvelHeader{};
    const long n = static_cast<long>(lines.size());
    std::vector<std::pair<std::string, std::string>> fields;
    auto store = [&](std::string key, std::string value) {
        if (header.FieldCount() >= kTorvelMaxHeaderFields) {
            header.tooManyFields = true;
            return;
        }
        header.keys.push_back(std::move(key));
        header.values.push_back(std::move(value));
    };

    // The header ends at the first empty line from line 25 on, or at the second-to-last line.
    long end = 0;
    for (long i = 0;; ++i) {
        if (i >= n - 2) {
            end = std::max(i, 0L);
            break;
        }
        std::string_view line = trimView(lines[static_cast<size_t>(i)]);
        if (line.empty() && i >= 24) {
            end = i;
            break;
        }
        if (line.size() <= 1) continue;
        if (i == 2) {
            // The third line holds the time and the date at fixed places.
            store("Time", trim(line.substr(0, 9)));
            store("Date", trim(line.size() > 9 ? line.substr(9, 11) : std::string_view()));
            continue;
        }
        ParseTorvelHeaderLine(line, fields);
        for (auto& f : fields) store(std::move(f.first), std::move(f.second));
    }
    auto lineAt = [&](long i) { return i < n ? lines[static_cast<size_t>(i)] : std::string(); };
    header.columnNames = lineAt(end + 1);
    header.unitsLine = lineAt(end + 2);
    header.firstDataLine = static_cast<size_t>(std::min(end + 3, n));
    return header.FieldCount() + 2;
}

std::string TorvelUnitText(std::string_view value) {
    std::string_view v = trimView(value);
    if (v == "0") return std::string();
    size_t blank = v.find(' ');
    if (blank == std::string_view::npos || blank + 1 >= v.size()) return std::string();
    return trim(v.substr(blank + 1));
}

namespace {

struct UnitChoice {
    const char* text;
    double factor;
};

TorvelUnit pickUnit(std::string_view value, std::initializer_list<UnitChoice> choices, const char* fallback) {
    std::string text = TorvelUnitText(value);
    for (const auto& c : choices)
        if (text == c.text) return {c.factor, text};
    // An unknown unit keeps factor 1 but also its own text, so that a value written back is not
    // relabelled with a unit it is not in.
    return {1.0, text.empty() ? std::string(fallback) : text};
}

} // namespace

TorvelFileUnits ReadTorvelUnits(const TorvelHeader& header, TorvelLayout layout) {
    const auto& f = TorvelFields(layout);
    TorvelFileUnits u;
    u.length = pickUnit(header.Value(f.width), {{"cm", 0.01}, {"mm", 0.001}, {"m", 1.0}}, "m");
    u.discharge = pickUnit(header.Value(f.discharge), {{"lps", 0.001}, {"m^3/s", 1.0}}, "m^3/s");
    if (f.meanVelocity >= 0)
        u.velocity = pickUnit(header.Value(f.meanVelocity), {{"m/s", 1.0}, {"cm/s", 0.01}, {"mm/s", 0.001}}, "m/s");
    u.area = pickUnit(header.Value(f.area), {{"m^2", 1.0}, {"cm^2", 0.0001}, {"mm^2", 1e-6}}, "m^2");
    return u;
}

} // namespace fm
