/*
 * Runs a ZOX meter session over a serial port through a TZOXLink, passing the link's events on to
 * the session's hooks as UTF-8. The constructor fixes the line settings and wires the listing
 * events to Items, so entries fill the check list as the meter sends them. WindowShown checks and
 * opens the stored port, then calls Connect. RetrieveFiles walks the checked Items, downloads each
 * one through the link and stores it with StoreDownloadedFile, counting the outcomes in a
 * ZoxRetrieveSummary. Uploads and serial numbers go through the same link, and a lost line ends in
 * connectionLost.
 */
#include "core/link/ZoxConnect.h"

#include <algorithm>
#include <sys/stat.h>

#include "core/lang/Translator.h"
#include "core/settings/SettingsKeys.h"
#include "support/AtomicFile.h"
#include "support/DateTime.h"
#include "support/Format.h"
#include "support/Paths.h"
#include "support/Text.h"

namespace fm {

namespace {
// It is built without a lookup, so each call below asks lang() at the time of that call.
const Translator tr; // the program's language component
} // namespace

ZoxConnectSession::ZoxConnectSession(SerialPort& port, SerialClock& clock, UserInterface& ui)
    : port_(port), ui_(ui), link_(port, clock) {
    // Fixed line settings: 38400 baud, with 500 ms allowed both between characters and for a whole
    // read.
    SerialSettings s;
    s.baud = 38400;
    s.interCharTimeoutMs = 500;
    s.totalTimeoutMs = 500;
    port_.configure(s);
    // The link reports 8-bit status texts; they are converted here so onStatus receives UTF-8.
    link_.events.status = [this](const std::string& text) { status(cp1252ToUtf8(text)); };
    // A new listing empties the check list, dropping the earlier entries and their check marks.
    link_.events.listingCleared = [this] {
        Items.clear();
        if (onListingChanged) onListingChanged();
    };
    // Each entry is appended unchecked, in the order the meter sends it.
    link_.events.listingLine = [this](const std::string& entry) {
        Items.push_back({entry, false});
        if (onListingChanged) onListingChanged();
    };
    // The listing kind decides ListingHeader, so the window is told to redraw even though Items
    // did not change.
    link_.events.listingKind = [this](bool) {
        if (onListingChanged) onListingChanged();
    };
    // This clock can be replaced; its value is the date-time handed to StoreDownloadedFile.
    now = [] { return Now(); };
}

std::string SplashArrow::Line() const {
    std::string line(14, '-');
    // Relies on position staying within 0..13, the range Tick keeps it in.
    line[static_cast<size_t>(position)] = arrow;
    return line;
}

std::string SplashArrow::Tick() {
    position += step;
    // The arrow bounces at the ends. From 13 with step 1, the next tick reaches 14 and is clamped
    // back to 13 with the arrow turned '<', so the sequence runs 12, 13, 13<, 12, and the same
    // happens below 0.
    if (position > 13) {
        position = 13;
        step = -1;
        arrow = '<';
    } else if (position < 0) {
        position = 0;
        step = 1;
        arrow = '>';
    }
    return Line();
}

void ZoxConnectSession::status(const std::string& utf8) {
    if (onStatus) onStatus(utf8);
}

void ZoxConnectSession::splash(bool shown, const std::string& utf8) {
    if (onSplash) onSplash(shown, utf8);
}

void ZoxConnectSession::error(const std::string& cp1252) {
    ui_.message(MessageKind::Error, "Error", cp1252ToUtf8(cp1252));
}

void ZoxConnectSession::LoadSettings(IniFile& settings) {
    // The file is reread first, so changes made to it since it was last read are seen.
    settings.reload();
    Directory = settings.readString(settings::ZoxDataDirectory.section, settings::ZoxDataDirectory.key,
                                    settings::ZoxDataDirectory.defaultValue);
    PortName = settings.readString(settings::Comport.section, settings::Comport.key,
                                   settings::Comport.defaultValue);
}

bool ZoxConnectSession::StoreSettings(IniFile& settings) const {
    // Both keys are written even when the first write fails; the result is false if either write
    // failed.
    bool ok = settings.writeString(settings::Comport.section, settings::Comport.key, PortName);
    return settings.writeString(settings::ZoxDataDirectory.section, settings::ZoxDataDirectory.key, Directory) &&
           ok;
}

bool ZoxConnectSession::WindowShown(const std::vector<std::string>& ports) {
    // A stored port missing from the present ports is never opened.
    if (std::find(ports.begin(), ports.end(), PortName) == ports.end()) {
        error("Serial port " + PortName + " not available. Cannot connect to ZOX");
        return false;
    }
    if (!ChangePort(PortName, ports)) return false;
    return port_.isOpen() && Connect();
}

bool ZoxConnectSession::ChangePort(const std::string& name, const std::vector<std::string>& ports) {
    port_.setName(name);
    port_.close();
    port_.setName(name);
    PortName = name;
    if (!port_.open()) {
        error("Error opening Serial Port.");
        port_.close();
        // On failure PortName falls back to the first listed port; with an empty list it keeps
        // name.
        if (!ports.empty()) PortName = ports.front();
        return false;
    }
    return true;
}

void ZoxConnectSession::connectionLost() {
    error(tr("CouldNotConnect", "Could not connect to ZOX. Check if ZOX is connected, power is on, and the "
                                "right communication port is selected."));
    status(cp1252ToUtf8(tr("NotConnected", "NOT CONNECTED !")));
}

bool ZoxConnectSession::Connect() {
    // ConnectInstrument blocks through identification, then starts the listing without waiting for
    // it to end.
    splash(true);
    link_.ConnectInstrument();
    // StartListing resets the failure flag, so after a successful identification this reads as
    // connected.
    bool ok = !link_.failed();
    if (!ok) {
        connectionLost();
    } else {
        status(cp1252ToUtf8(tr("ConnectedToZOX", "Connected to ZOX.")));
    }
    splash(false);
    return ok;
}

void ZoxConnectSession::WaitForListing() {
    // Returns at once unless a listing is in progress; otherwise it waits for the listing's prompt
    // or its time-out.
    if (link_.mode() == rmListing) link_.Wait();
}

std::string ZoxConnectSession::ListingHeader() const {
    return link_.ExtendedListing ? ExtendedListingHeader() : PlainListingHeader();
}

void ZoxConnectSession::SelectAll() {
    for (auto& item : Items) item.checked = true;
    if (onListingChanged) onListingChanged();
}

ZoxRetrieveSummary ZoxConnectSession::RetrieveFiles() {
    ZoxRetrieveSummary summary;
    splash(true);
    // The list can grow while files come in (a listing still running): walk it by index.
    for (size_t i = 0; i < Items.size(); ++i) {
        if (!Items[i].checked) continue;
        const bool extended = link_.ExtendedListing;
        ZoxListingFields f = ParseListingEntry(Items[i].text, extended);
        // The size must parse and stay within kMaxFileSize; otherwise only this entry fails.
        std::optional<long long> size = ParseListedSize(f.sizeText, TZOXLink::kMaxFileSize);
        if (!size) {
            // A damaged entry fails alone; the next one goes on.
            error("'" + f.sizeText + "' is not a valid file size (" + f.fileName + ")");
            ++summary.errors;
            continue;
        }
        splash(true, cp1252ToUtf8(tr("Loading", "Loading: ") + f.fileName));
        status(cp1252ToUtf8(Directory));
        // The flag is cleared before each download, so a Stop meant for an earlier file does not
        // end this one.
        stopRequested_ = false;
        ZoxDownload d = link_.ReceiveFile(f.fileName, *size);
        // A download that completed despite a Stop is still stored; only an incomplete one is
        // dropped as stopped.
        if (stopRequested_ && !d.complete) {
            ++summary.stopped;
            if (onFilesChanged) onFilesChanged();
            continue;
        }
        std::string suffix;
        if (!d.complete) {
            // The meter went silent or the line is gone: what arrived is kept only under the
            // failure mark, and a download of which nothing arrived is no file at all.
            ++summary.incomplete;
            // Partial data is stored under _XXX, with the byte counts shown (for example 300 of
            // 1000 bytes). An empty partial gets no suffix and is not stored below.
            if (!d.data.empty()) {
                ui_.message(MessageKind::Warning, "Warning",
                            cp1252ToUtf8(strf("Download incomplete: %zu of %lld bytes of %s arrived. File is marked with _XXX.",
                                              d.received, *size, f.fileName.c_str())));
                suffix = "_XXX";
            }
        } else if (!d.checksumOk) {
            ui_.message(MessageKind::Warning, "Warning",
                        cp1252ToUtf8(tr("WARNINGChecksumFail",
                                        "Checksum check failed. File is marked with _XXX. " + d.statusLine)));
            suffix = "_XXX";
        }
        // Nothing arrived, so no file is written. A lost line ends the whole retrieval; otherwise
        // the next entry goes on.
        if (!d.complete && d.data.empty()) {
            if (onFilesChanged) onFilesChanged();
            if (d.lineLost) {
                summary.lineLost = true;
                connectionLost();
                break;
            }
            continue;
        }
        ZoxStoreOutcome o =
            StoreDownloadedFile(Directory, f.fileName, extended ? f.siteName : std::string(), suffix, extended,
                                d.data, now(), ui_);
        switch (o.kind) {
        case ZoxStoreOutcome::Stored:
            ++summary.stored;
            // On a complete download a suffix can only come from a failed checksum, so only that
            // case is counted here.
            if (!suffix.empty() && d.complete) ++summary.checksumFailures;
            summary.storedPaths.push_back(o.path);
            break;
        case ZoxStoreOutcome::Skipped: ++summary.skipped; break;
        case ZoxStoreOutcome::Failed: ++summary.errors; break;
        }
        if (onFilesChanged) onFilesChanged();
        if (d.lineLost) {
            // Nothing more can come: the rest of the checked files are not asked for.
            summary.lineLost = true;
            connectionLost();
            break;
        }
    }
    splash(true, std::string());
    splash(false);
    return summary;
}

bool ZoxConnectSession::WriteSerialNumber(const std::string& text) {
    Answer a = ui_.ask(MessageKind::Warning, "Warning",
                       cp1252ToUtf8(tr("WarningThisWillChangeSerialNumber",
                                       "This will change the serial number. Are you sure ?")),
                       {Answer::Ok, Answer::Cancel});
    if (a != Answer::Ok) return false;
    // The link only reports whether the command was fully written; no answer from the meter is
    // awaited.
    if (!link_.WriteSerialNumber(text)) {
        connectionLost();
        return false;
    }
    ui_.message(MessageKind::Information, "Information",
                cp1252ToUtf8(tr("SerialNumberToZOX", "Serial Number written to ZOX.")));
    return true;
}

bool ZoxConnectSession::MakeNewFolder(const std::string& name) {
    if (name.empty()) return false;
    std::string path = JoinPath(Directory, name);
    // An existing folder counts as success: mkdir fails in that case, but directoryExists makes ok
    // true.
    bool ok = ::mkdir(path.c_str(), 0777) == 0 || directoryExists(path);
    if (onFilesChanged) onFilesChanged();
    return ok;
}

bool ZoxConnectSession::SendFileToZox(const std::string& path) { return UploadFile(path) == ZoxUploadOutcome::Sent; }

ZoxUploadOutcome ZoxConnectSession::UploadFile(const std::string& path) {
    // An unreadable file returns before anything is written to the port.
    std::optional<std::string> bytes = readFile(path, static_cast<size_t>(TZOXLink::kMaxFileSize));
    if (!bytes) return ZoxUploadOutcome::Unreadable;
    std::vector<uint8_t> data(bytes->begin(), bytes->end());
    // The meter gets the file name without its folders.
    const size_t sent = link_.SendFile(FileNameOf(path), data);
    // Every byte must have gone out, and the meter must answer again afterwards.
    if (sent != data.size() || !link_.AwaitPromptAfterUpload()) {
        connectionLost();
        return ZoxUploadOutcome::Failed;
    }
    return ZoxUploadOutcome::Sent;
}

} // namespace fm
