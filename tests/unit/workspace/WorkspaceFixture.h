#pragma once
// A Workspace of its own over a private temporary folder (the program settings file in it), with
// a recording user interface, for the tests that open measurements the way the window does.
#include <memory>
#include <string>

#include "core/lang/TLang.h"
#include "core/workspace/Workspace.h"
#include "core/zox/ZoxBuilder.h"
#include "support/UserInterface.h"
#include "../support/TempDir.h"

namespace fm::test {

struct WorkspaceSession {
    TempFolder dir;
    RecordingUserInterface ui;
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>(ui, lang(), dir.path + "Flowmere.INI");

    // Opens `path` as the file dialog would have chosen it.
    OpenResult open(Instrument instrument, const std::string& path, TarvoFileType type = TarvoFileType::Standard) {
        FileChoice c;
        c.instrument = instrument;
        c.fileType = type;
        c.selectedPath = path;
        return ws->OpenMeasurement(c);
    }
    // The text of the last message shown, empty when there was none.
    std::string lastMessage() const { return ui.calls.empty() ? std::string() : ui.calls.back().text; }
};

// The point records of a small ZOX measurement: vertical v (1 .. verticals) at v m and 1 m deep,
// its points k (0 .. points - 1) valid, 30 s each from 700000000 + 120 v + 30 k, correlation 80;
// `fill(point, v, k)` sets the rest (depth, velocity, SNR …).
template <typename Fill>
std::string ZoxPointRecords(int verticals, int points, int method, Fill fill) {
    std::string out;
    for (int v = 1; v <= verticals; ++v)
        for (int k = 0; k < points; ++k) {
            PointReading p;
            p.valid = 1;
            p.pointNumber = static_cast<int16_t>(k + 1);
            p.verticalNumber = static_cast<int16_t>(v);
            p.verticalDepth = 1000;
            p.position = v * 1000;
            p.correlation1 = p.correlation2 = 80;
            p.startTime = static_cast<uint32_t>(700000000 + v * 120 + k * 30);
            p.endTime = p.startTime + 30;
            fill(p, v, k);
            out += zox::EncodePointRecord(p, static_cast<int16_t>(v), static_cast<uint8_t>(method));
        }
    return out;
}

} // namespace fm::test
