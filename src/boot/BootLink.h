#pragma once
// TBootLink: loads a firmware image into the meter board's flash through its serial bootloader.
// Find the bootloader (status query), send the image block by block with acknowledgements and a
// shared retry budget, then command the reboot. Waits drive a SerialPump, so the window stays
// live and tests run on a fake port and clock.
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
    bool UploadImage(const std::string& imagePath);
    // The whole sequence; returns the progress reached (100 when the board answered the reboot).
    int RunUpgrade(const std::string& imagePath);

    // Block length for an MTU: at most 1024 and even.
    static int BlockSizeFor(int mtu);

    bool BootloaderRunning = false;
    bool BlockAcknowledged = false;
    bool RebootAcknowledged = false;
    int Mtu = 0;
    std::string BoardId;
    int PacketCount = 0;
    int Progress = 0;
    std::string ProgressText;
    std::vector<std::string> Log;

    // SerialPumpClient
    void received(const uint8_t* data, size_t count) override { ComPortRxChar(data, count); }
    void runTimers(int64_t nowMs) override { reader_.expire(nowMs); }
    int64_t nextTimerMs() const override { return reader_.nextExpiry(); }

private:
    void log(const std::string& line);
    void setProgress(int percent);
    void handlePacket(const BootPacket& packet);
    // Waits until done() or until the whole-second clock has moved on by more than seconds.
    bool waitSeconds(int seconds, const std::function<bool()>& done);

    SerialPort& port_;
    SerialClock& clock_;
    SerialPump pump_;
    BootPacketReader reader_;
};

} // namespace fm
