/*
 * Gives each Torvel test a temporary folder and a TorvelReader wired to a fresh CDischarge,
 * PointMeasurement and recording user interface. Helpers split CRLF text into lines and
 * tab-separated rows into cells and join them back, so a test can edit a generated file cell by
 * cell before it loads it.
 */
#pragma once
// Shared helpers of the Torvel tests: generated files on disk and a reader over fresh records.
#include "../../../tools/torvel_gen/TorvelGenerator.h"
#include "../support/TempDir.h"
#include "core/torvel/TorvelReader.h"
#include "support/AtomicFile.h"
#include "support/Text.h"

#include <string>
#include <vector>

namespace fm::test {

struct TorvelFixture {
    TempDir dir;
    CDischarge cd;
    PointMeasurement pm;
    RecordingUserInterface ui;
    // Declared after cd, pm and ui so those members are constructed before the reader takes their
    // addresses; moving this field above them would hand it pointers to unconstructed objects.
    TorvelReader reader{&cd, &pm.result, &pm, &ui};

    std::string write(const std::string& name, const std::string& text) {
        std::string path = dir.file(name);
        writeFileAtomic(path, text);
        return path;
    }
    // Writes and loads a generated file.
    bool load(const torvelgen::Generated& g, const std::string& name = "m.tsv") {
        return reader.LoadTorvelFile(write(name, g.text));
    }
    bool loadText(const std::string& text, const std::string& name = "m.tsv") {
        return reader.LoadTorvelFile(write(name, text));
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> m;
        for (const auto& c : ui.calls) m.push_back(c.title + "|" + c.text);
        return m;
    }
};

inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Splits on CRLF only, and a final CRLF adds no empty last line: "a\r\nb\r\n" and "a\r\nb"
    // both give {"a", "b"}.
    for (size_t i = text.find("\r\n"); i != std::string::npos; i = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, i - start));
        start = i + 2;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

inline std::vector<std::string> Cells(const std::string& row) { return SplitAtDelimiters(row, "\t"); }

inline std::string JoinCells(const std::vector<std::string>& cells) {
    std::string s;
    for (size_t i = 0; i < cells.size(); ++i) s += (i ? "\t" : "") + cells[i];
    return s;
}

} // namespace fm::test
