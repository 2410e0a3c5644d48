#pragma once
// TBootLink: loads a firmware image into the meter board's flash through its serial bootloader.
// Find the bootloader (status query), send the image block by block with acknowledgements and a
// shared retry budget, then command the reboot.
//
// The sequence is a state machine that moves on only inside pump turns (received data, due
// timers), so it runs two ways with the same protocol behaviour:
//   - event-driven (a window): BeginUpgrade returns at once; the front end calls pump().turn()
//     whenever the port has data and once the time nextTimerMs() names has come; events.finished
//     reports the end;
//   - waiting (headless, tests): RunUpgrade is BeginUpgrade plus the pump waiting until the end.
// Tests run both on the in-memory port and its manual clock.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "boot/BootPacket.h"
#include "support/SerialClock.h"
#include "support/SerialPort.h"
#include "support/SerialPump.h"

namespace fm {

struct BootLinkEvents {
    std::function<void(const std::string& line)> log;
    std::function<void(int percent)> progress;
    std::function<void(const std::string& text)> progressText;
    // True when the flash is about to be written (closing must be guarded), false at the end.
    std::function<void(bool critical)> criticalPhase;
    // An error box ("Could not open file %s!").
    std::function<void(const std::string& text)> error;
    // The sequence has ended (port closed, critical phase over); the progress it reached.
    std::function<void(int progress)> finished;
};

class TBootLink : public SerialPumpClient {
public:
    static constexpr int kMaxBlock = 1024;
    static constexpr uint32_t kBankBoundary = 0x100000;
    static constexpr int kRetries = 4;
    static constexpr int kRebootCommands = 3;
    static constexpr int kRebootWaitMs = 10000;
    // Largest image accepted (the board's flash is far smaller).
    static constexpr long long kMaxImageSize = 64LL * 1024 * 1024;

    TBootLink(SerialPort& port, SerialClock& clock);

    BootLinkEvents events;
    SerialPump& pump() { return pump_; }

    bool SendPacket(BootPacket& packet);
    bool SendPing();
    // Receive hook: everything that arrived, in order.
    void ComPortRxChar(const uint8_t* data, size_t count);

    // Starts the sequence and returns at once: opens the port (a failure ends the sequence at
    // once) and sends the status query. Does nothing while a sequence runs.
    void BeginUpgrade(const std::string& imagePath);
    bool Running() const { return stage_ != Stage::Idle; }
    // Ends a running sequence where it stands (the program is closing): the port is closed,
    // nothing more is sent and no further event is reported.
    void Abandon();
    // The whole sequence, waiting on the pump; returns the progress reached (100 when the board
    // answered the reboot).
    int RunUpgrade(const std::string& imagePath);

    // Block length for an MTU: at most 1024 and even.
    static int BlockSizeFor(int mtu);

    bool BootloaderRunning = false;
    bool BlockAcknowledged = false;
    bool RebootAcknowledged = false;
    int Mtu = 0;
    std::string BoardId;
    int PacketCount = 0;
    // How long each reboot command is given; window tests that do not test this wait shorten it.
    int RebootWaitMs = kRebootWaitMs;
    int Progress = 0;
    std::string ProgressText;
    std::vector<std::string> Log;

    // SerialPumpClient: the packet reader's time-outs, then the sequence's own step.
    void received(const uint8_t* data, size_t count) override { ComPortRxChar(data, count); }
    void runTimers(int64_t nowMs) override;
    int64_t nextTimerMs() const override;

private:
    enum class Stage { Idle, Searching, Uploading, Rebooting };

    void log(const std::string& line);
    void setProgress(int percent);
    void handlePacket(const BootPacket& packet);
    // End of a wait of "more than `seconds`" begun now, on a clock of whole seconds: 2 s lasts
    // 2 to 3 s, as the board's timing was made for.
    int64_t wholeSecondDeadline(int seconds) const;
    // Moves the sequence on: what it waits for has come, or its time is up.
    void step(int64_t nowMs);
    // Opens and reads the image and sends the first block; false when the upload cannot begin.
    bool beginUpload();
    void sendBlock();
    void blockAcknowledged();
    void blockTimedOut();
    void sendReboot();
    // Closes the port and reports the end.
    void finish();

    SerialPort& port_;
    SerialClock& clock_;
    SerialPump pump_;
    BootPacketReader reader_;

    Stage stage_ = Stage::Idle;
    int64_t deadlineMs_ = 0;
    std::string imagePath_;
    std::vector<uint8_t> image_;
    size_t offset_ = 0;
    size_t remaining_ = 0;
    size_t blockLength_ = 0;
    int blockSize_ = 0;
    int retries_ = 0;
    int rebootCommandsSent_ = 0;
};

} // namespace fm
