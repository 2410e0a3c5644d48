#pragma once
// A Workspace of its own over a private temporary folder (the program settings file in it), with
// a recording user interface, for the tests that open measurements the way the window does.
#include <memory>
#include <string>

#include "core/lang/TLang.h"
#include "core/workspace/Workspace.h"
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

} // namespace fm::test
