#pragma once
// The ZOX connect window without its widgets: port choice and settings, the connect and
// retrieve flows, storing downloads, upload, serial number, new folder, and the messages. The
// window binds its controls to this; flowmere-cli drives it from the command line.
//
// Texts handed to the hooks and to UserInterface are UTF-8 (the meter's 8-bit texts converted).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/link/ZoxLink.h"
#include "core/link/ZoxListing.h"
#include "support/IniFile.h"
#include "support/SerialClock.h"
#include "support/SerialPort.h"
#include "support/UserInterface.h"

namespace fm {

// One line of the check list: the entry as the link delivered it (8-bit) and its check mark.
struct ZoxListingItem {
    std::string text;
    bool checked = false;
};

struct ZoxRetrieveSummary {
    int stored = 0;
    int checksumFailures = 0; // stored with "_XXX"
    int skipped = 0;          // existing file kept
    int errors = 0;           // bad size, or no file could be created
    int stopped = 0;          // ended by Stop: not stored
    std::vector<std::string> storedPaths;
    int incomplete = 0;       // the meter went silent or the line was lost during the download:
                              // what arrived is stored marked "_XXX", nothing when nothing came
    bool lineLost = false;    // the line was lost: the retrieval ended there (CouldNotConnect shown)
};

enum class ZoxUploadOutcome {
    Sent,       // every byte written and the meter answered afterwards
    Unreadable, // the file cannot be read (nothing sent)
    Failed,     // a write failed, the line was lost or the meter did not answer (CouldNotConnect shown)
};

// The moving arrow of the "Connecting to ZOX..." splash: 14 characters, all '-' but the arrow,
// which runs to the right end and back. The state lives on from one showing to the next.
class SplashArrow {
public:
    // One 100 ms tick: moves the arrow and returns the line to show.
    std::string Tick();
    std::string Line() const;
    int position = 0;
    int step = 1;
    char arrow = '>';
};

class ZoxConnectSession {
public:
    ZoxConnectSession(SerialPort& port, SerialClock& clock, UserInterface& ui);

    TZOXLink& link() { return link_; }

    // Hooks for the window (all optional).
    std::function<void(const std::string& text)> onStatus;      // status bar
    std::function<void(bool shown, const std::string& message)> onSplash;
    std::function<void()> onListingChanged;                      // Items or the header changed
    std::function<void()> onFilesChanged;                        // refresh the file list
    // The local date-time (day count) for fallback names; defaults to the program clock.
    std::function<double()> now;

    // Settings: [Settings] Comport and [ZOX] DataDirectory of the program settings file.
    void LoadSettings(IniFile& settings);
    bool StoreSettings(IniFile& settings) const;
    std::string PortName;
    std::string Directory;

    // Window shown: checks the stored port against the ports present, opens it and connects.
    // Returns true when connected.
    bool WindowShown(const std::vector<std::string>& ports);
    // The port list changed to name: reopen. False (with "Error opening Serial Port.") when it
    // cannot be opened; PortName then shows the first port of the list.
    bool ChangePort(const std::string& name, const std::vector<std::string>& ports);
    // The connect sequence; true when connected. The listing runs on afterwards.
    bool Connect();
    // Waits until the running listing has ended (its prompt, or its time-out).
    void WaitForListing();

    std::vector<ZoxListingItem> Items;
    bool ExtendedListing() const { return link_.ExtendedListing; }
    std::string ListingHeader() const;
    void SelectAll();
    // Downloads every checked entry, top to bottom, into Directory.
    ZoxRetrieveSummary RetrieveFiles();
    // Ends the download in progress only; the file is not stored (what came of it is incomplete,
    // and the user asked for it to end), and the next checked entry goes on.
    void Stop() {
        stopRequested_ = true;
        link_.RequestStop();
    }

    // Asks first; true when the number was sent. A line that does not take it is reported as the
    // lost connection, never as written.
    bool WriteSerialNumber(const std::string& text);
    // New folder in Directory; an empty name does nothing. True when the folder exists afterwards.
    bool MakeNewFolder(const std::string& name);
    // Uploads a file under its name without folder; a file that cannot be read is passed over
    // (false, no message).
    bool SendFileToZox(const std::string& path);
    // The same upload with its outcome: Sent only when every byte was written and the meter
    // answered again afterwards.
    ZoxUploadOutcome UploadFile(const std::string& path);

private:
    void status(const std::string& utf8);
    void splash(bool shown, const std::string& utf8 = std::string());
    void error(const std::string& cp1252);
    // The line or the meter is gone: the connect failure message and "NOT CONNECTED !".
    void connectionLost();

    SerialPort& port_;
    UserInterface& ui_;
    TZOXLink link_;
    bool stopRequested_ = false;
};

} // namespace fm
