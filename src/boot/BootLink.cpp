#include "boot/BootLink.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

#include "support/Format.h"

namespace fm {

TBootLink::TBootLink(SerialPort& port, SerialClock& clock)
    : port_(port), clock_(clock), pump_(port, clock, *this) {
    SerialSettings s;
    s.baud = 115200;
    s.interCharTimeoutMs = 100;
    s.totalTimeoutMs = 1000;
    port_.configure(s);
    reader_.interCharMs = s.interCharTimeoutMs;
    reader_.totalMs = s.totalTimeoutMs;
    reader_.onCheckError = [this] { log("Packet Receive ERROR"); };
    reader_.onPacket = [this](const BootPacket& p) {
        log(strf("Packet %04d Received : OK", PacketCount));
        ++PacketCount;
        handlePacket(p);
    };
}

void TBootLink::log(const std::string& line) {
    Log.push_back(line);
    if (events.log) events.log(line);
}

void TBootLink::setProgress(int percent) {
    Progress = percent;
    if (events.progress) events.progress(percent);
}

bool TBootLink::SendPacket(BootPacket& packet) {
    if (packet.data.size() > kBootMaxData) packet.data.resize(kBootMaxData);
    std::vector<uint8_t> bytes = EncodeBootPacket(packet);
    return port_.write(bytes.data(), bytes.size()) == bytes.size();
}

bool TBootLink::SendPing() {
    BootPacket ping;
    ping.type = bpStatus;
    bool ok = SendPacket(ping);
    if (!ok) log("Failed to transmit Ping query command!");
    log("Searching for device...");
    return ok;
}

void TBootLink::ComPortRxChar(const uint8_t* data, size_t count) { reader_.feed(data, count, clock_.nowMs()); }

void TBootLink::handlePacket(const BootPacket& p) {
    switch (p.type) {
    case bpStatus: {
        if (p.data.empty()) break;
        auto nul = std::find(p.data.begin(), p.data.end(), 0);
        BoardId.assign(p.data.begin(), nul);
        Mtu = static_cast<int>(p.value & 0xFFFF);
        std::string state;
        if (p.subCode == 9) {
            // Not upgradable from here; said in the log so the search time-out is explained.
            state = "Has bootloader in XMEM FLASH.";
        } else if (p.subCode == 1) {
            state = "Needs Bootloader.";
        } else {
            state = "Running Bootloader...";
            BootloaderRunning = true;
        }
        log(state);
        log(strf("Status: MTU=%d, ID: '%s' - %s", Mtu, BoardId.c_str(), state.c_str()));
        break;
    }
    case bpRamDownload:
        if (p.subCode == kBootAcknowledged)
            BlockAcknowledged = true;
        else
            log("Error downloading to RAM.\r\n");
        break;
    case bpXmemAlloc:
        if (p.subCode != kBootAcknowledged) log("Error: Board rejected XMEM alloc request.");
        break;
    case bpFlashBlock:
        if (p.subCode == kBootAcknowledged)
            BlockAcknowledged = true;
        else
            log("Error writing to FLASH.");
        break;
    case bpReboot:
        log("Board is rebooting.");
        RebootAcknowledged = true;
        break;
    case bpUserBlock:
        log(strf("User block reported as: %x\r\n", static_cast<unsigned>(p.value)));
        BlockAcknowledged = true;
        break;
    default:
        break;
    }
}

int TBootLink::BlockSizeFor(int mtu) { return std::min(std::max(mtu, 0), kMaxBlock) & ~1; }

bool TBootLink::waitSeconds(int seconds, const std::function<bool()>& done) {
    // Whole seconds, as the board's timing was made for: a wait of "more than 2 s" lasts 2 to 3 s.
    const int64_t startSecond = clock_.nowMs() / 1000;
    const int64_t endMs = (startSecond + seconds + 1) * 1000;
    pump_.runUntil(done, endMs);
    return done();
}

bool TBootLink::UploadImage(const std::string& imagePath) {
    const int blockSize = BlockSizeFor(Mtu);
    FILE* f = std::fopen(imagePath.c_str(), "rb");
    struct stat st{};
    if (f && (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxImageSize)) {
        std::fclose(f);
        f = nullptr;
    }
    if (!f) {
        std::string text = strf("Could not open file %s!", imagePath.c_str());
        if (events.error) events.error(text);
        return false;
    }
    setProgress(0);
    std::vector<uint8_t> image(static_cast<size_t>(st.st_size));
    size_t got = image.empty() ? 0 : std::fread(image.data(), 1, image.size(), f);
    if (got < image.size()) {
        log("Failed to read full file.");
        image.resize(got);
    }
    const size_t length = image.size();
    if (length > 0 && blockSize < 2) {
        // Empty blocks would never move the upload on.
        log(strf("Board reported an unusable MTU (%d), abort download!", Mtu));
        std::fclose(f);
        return false;
    }

    size_t offset = 0;
    size_t remaining = length;
    int retries = kRetries;
    while (remaining > 0) {
        size_t block = std::min(remaining, static_cast<size_t>(blockSize));
        if (offset < kBankBoundary && offset + block > kBankBoundary) block = kBankBoundary - offset;

        BlockAcknowledged = false;
        BootPacket packet;
        packet.type = bpFlashBlock;
        packet.value = static_cast<uint32_t>(offset);
        packet.data.assign(image.begin() + static_cast<std::ptrdiff_t>(offset),
                           image.begin() + static_cast<std::ptrdiff_t>(offset + block));
        if (!SendPacket(packet)) log("Failed to transmit block!\r\n");

        if (!waitSeconds(2, [this] { return BlockAcknowledged; })) {
            log("Timeout while waiting for bootloader");
            if (--retries <= 0) {
                log("Retries failed, abort download!");
                std::fclose(f);
                return false;
            }
            log("No Response, retry block!");
            continue;
        }
        offset += block;
        remaining -= block;
        int percent = static_cast<int>(static_cast<unsigned long long>(offset) * 99 / length);
        setProgress(percent);
        ProgressText = strf("Upgrade Progress: %d %%", percent);
        if (events.progressText) events.progressText(ProgressText);
    }
    std::fclose(f);
    log("Download Complete.");
    return true;
}

int TBootLink::RunUpgrade(const std::string& imagePath) {
    Progress = 0;
    if (!port_.isOpen() && !port_.open()) {
        log("Failed to open communication port");
    } else {
        BootloaderRunning = false;
        SendPing();
        PacketCount = 0;
        if (!waitSeconds(2, [this] { return BootloaderRunning; })) {
            log("Timeout while waiting for device.");
        } else {
            if (events.criticalPhase) events.criticalPhase(true);
            if (UploadImage(imagePath)) {
                RebootAcknowledged = false;
                for (int i = 0; i < kRebootCommands && !RebootAcknowledged; ++i) {
                    BootPacket reboot;
                    reboot.type = bpReboot;
                    if (SendPacket(reboot))
                        log("Sent Reboot command to target\r\nWAITING...(Could take some time)");
                    else
                        log("Failed to transmit Reboot command!");
                    pump_.pauseMs(kRebootWaitMs);
                }
                if (RebootAcknowledged) {
                    ProgressText = "Upgrade Progress: 100%";
                    if (events.progressText) events.progressText(ProgressText);
                    setProgress(100);
                    log("Ready.\r\n");
                } else {
                    log("No Reboot reply from target!\r\n");
                }
            }
        }
    }
    if (port_.isOpen() && !port_.close()) log("Failed to close communication port");
    if (events.criticalPhase) events.criticalPhase(false);
    return Progress;
}

} // namespace fm
