#pragma once
// TZOXLink: the ZOX meter's ASCII command protocol as a state machine. Received bytes go in
// through ComTerminalChar, a 100 ms tick ends waits that run out; the operations that wait
// (identify, connect, download, upload) drive a SerialPump until their wait is done, so the same
// engine runs under the window, the command line and tests with a fake port and clock.
//
// Texts that come from the meter (status lines, listing lines, identity fields) are the meter's
// 8-bit bytes; front ends convert them for display.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/SerialClock.h"
#include "support/SerialPort.h"
#include "support/SerialPump.h"

namespace fm {

// What the reply handler is waiting for (numbers as stored; 2 is not used).
enum ReplyMode { rmIdle = 0, rmMatchLine = 1, rmListing = 3, rmFileData = 4 };

// How the link shows its work. Every hook may be left empty.
struct ZoxLinkEvents {
    std::function<void(const std::string& text)> status;
    std::function<void()> listingCleared;
    std::function<void(const std::string& entry)> listingLine;
    // After each identification: true when the meter lists in the extended form.
    std::function<void(bool extended)> listingKind;
    std::function<void(bool shown)> downloadShown; // progress bar and Stop button
    std::function<void(long long position, long long maximum)> downloadProgress;
};

// The outcome of one download. A download that was stopped, timed out or lost its line is not
// complete: its checksum never counts as good, and data holds only the bytes that arrived.
struct ZoxDownload {
    std::vector<uint8_t> data; // every byte when complete, else only the bytes that arrived
    uint16_t receivedChecksum = 0;
    uint16_t computedChecksum = 0;
    bool checksumOk = false;
    bool complete = false;    // every data byte and both checksum bytes arrived
    bool refused = false;     // size out of range: nothing was asked of the meter
    std::string statusLine;   // "File:%s, checksum: %04X, Check: %04X"
    size_t received = 0;      // data bytes that arrived (data holds only these when incomplete)
    bool timedOut = false;    // the meter went silent (or the line was lost) before the end
    bool lineLost = false;    // the line is gone: nothing more can be asked of the meter
};

class TZOXLink : public SerialPumpClient {
public:
    static constexpr size_t kLineSize = 1024;
    static constexpr int kTickMs = 100;
    // Largest file the meter can hold, with room to spare; a listed size above it is refused
    // before any buffer is allocated.
    static constexpr long long kMaxFileSize = 64LL * 1024 * 1024;
    // Before a download the line must have been quiet this long (waiting at most kQuietLimitMs,
    // or longer while the rest of a stopped download may still come).
    static constexpr int64_t kQuietMs = 300;
    static constexpr int64_t kQuietLimitMs = 1000;
    // A download during which nothing arrives for this long has failed (the meter went silent).
    static constexpr int64_t kSilentLineMs = 3000;
    // Quiet time after an upload's last byte that ends the file in the meter.
    static constexpr int64_t kUploadEndMs = 3500;

    TZOXLink(SerialPort& port, SerialClock& clock);

    ZoxLinkEvents events;
    SerialPump& pump() { return pump_; }
    SerialPort& port() { return port_; }

    // --- receive side ---
    void ComTerminalChar(uint8_t ch);
    void TimeOutTimerTimer();

    // --- waits ---
    void BeginReply(const std::string& expectedText, int64_t timeoutMs, ReplyMode mode);
    void WaitForText(const std::string& expectedText, int64_t timeoutMs);
    void StartListing(char terminatorChar, int64_t timeoutMs);
    void Pause(int64_t ms);
    // Drives the pump until the armed wait is done.
    void Wait();

    // --- commands ---
    // 0 success, -1 "$VER" timed out, -2 its reply too short, -3 "$INF" timed out.
    int IdentifyInstrument();
    // The connect sequence with the wake-up; failed() tells the outcome. On success the listing
    // is armed and runs on (Wait() waits for its end).
    void ConnectInstrument();
    ZoxDownload ReceiveFile(const std::string& fileName, long long size);
    // Returns the number of file bytes written; the first byte that cannot be written ends it.
    size_t SendFile(const std::string& fileName, const std::vector<uint8_t>& bytes);
    // After an upload: waits until the meter has ended the file and checks that it answers
    // ("$VER") again. False when it does not, or the line is gone.
    bool AwaitPromptAfterUpload();
    // "$IDS," and the text; the meter does not answer it. False when the line did not take every byte.
    bool WriteSerialNumber(const std::string& text);
    // Ends the download in progress at the next byte or at its time-out.
    void RequestStop() { stopRequested_ = true; }

    static std::vector<std::string> SplitFields(const std::string& line, const std::string& delimiters);
    static uint16_t TransferChecksum(const uint8_t* bytes, size_t count);

    // --- state ---
    ReplyMode mode() const { return mode_; }
    bool done() const { return done_; }
    bool found() const { return found_; }
    bool failed() const { return failed_; }
    // The line was lost (hang-up, write error) since the last connect.
    bool lineLost() const { return lineLost_; }
    const std::string& matchedLine() const { return matchedLine_; }
    char terminator() const { return terminator_; }
    int64_t Deadline() const { return deadline_; }
    int64_t Period() const { return period_; }
    bool tickEnabled() const { return tickEnabled_; }

    bool ExtendedListing = false;
    std::string InstrumentType;
    std::string SerialNumber;
    std::string FirmwareCPU;
    std::string FirmwareDSP;
    std::string MemorySize;
    std::string MemoryFree;

    // SerialPumpClient
    void received(const uint8_t* data, size_t count) override;
    void runTimers(int64_t nowMs) override;
    int64_t nextTimerMs() const override { return tickEnabled_ ? nextTick_ : kNoTimer; }

private:
    void HandleReplyLine(const std::string& line);
    void showStatus(const std::string& text) {
        if (events.status) events.status(text);
    }
    // SplitFields with ">," and each piece trimmed of CR and LF (empty pieces dropped).
    static std::vector<std::string> replyPieces(const std::string& line);

    SerialPort& port_;
    SerialClock& clock_;
    SerialPump pump_;

    ReplyMode mode_ = rmIdle;
    char lineBuffer_[kLineSize + 1] = {};
    size_t linePosition_ = 0;
    char terminator_ = '\0';
    std::string expectedText_;
    std::string matchedLine_;
    int64_t startTime_ = 0;
    int64_t deadline_ = 0;
    int64_t period_ = 0;
    bool done_ = false;
    bool found_ = false;
    bool failed_ = false;
    bool tickEnabled_ = false;
    int64_t nextTick_ = 0;

    std::vector<uint8_t> fileBuffer_;
    size_t expectedCount_ = 0;
    bool stopRequested_ = false;
    int64_t lastByteMs_ = -1000000;
    int64_t drainBudgetMs_ = 0;
    bool lineLost_ = false;
    size_t lastSent_ = 0; // bytes of the last upload
};

} // namespace fm
