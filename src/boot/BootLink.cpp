/*
 * Runs the bootloader exchange as a staged state machine driven by the serial pump. Received bytes
 * go through reader_ into handlePacket, which only records what the board said in flags and
 * fields. step, called from runTimers after the reader's own expiry, acts on those flags or on
 * deadlineMs_. BeginUpgrade opens the port and pings; Searching waits for a status reply that
 * leaves BootloaderRunning set; Uploading sends one block at a time and waits for its
 * acknowledgement; Rebooting sends up to three reboot commands. Every end goes through finish
 * except Abandon, which reports nothing.
 */
#include "boot/BootLink.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

#include "support/Format.h"

namespace fm {

// The reader gets the same inter-character and total limits the port was configured with.
// PacketCount is logged before it is incremented, so the first reply after a ping logs as Packet
// 0000.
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

// The caller's packet is trimmed in place to kBootMaxData bytes. A short write counts as failure:
// true needs every encoded byte written.
bool TBootLink::SendPacket(BootPacket& packet) {
    if (packet.data.size() > kBootMaxData) packet.data.resize(kBootMaxData);
    std::vector<uint8_t> bytes = EncodeBootPacket(packet);
    return port_.write(bytes.data(), bytes.size()) == bytes.size();
}

// The search is logged even when the ping was not sent; the Searching deadline then runs out and
// ends the sequence.
bool TBootLink::SendPing() {
    BootPacket ping;
    ping.type = bpStatus;
    bool ok = SendPacket(ping);
    if (!ok) log("Failed to transmit Ping query command!");
    log("Searching for device...");
    return ok;
}

void TBootLink::ComPortRxChar(const uint8_t* data, size_t count) { reader_.feed(data, count, clock_.nowMs()); }

// Only records what a packet says; moving the sequence on is left to step, so acknowledgements and
// time-outs are weighed in one place.
void TBootLink::handlePacket(const BootPacket& p) {
    switch (p.type) {
    case bpStatus: {
        if (p.data.empty()) break;
        // The board id runs to the first zero byte, or covers the whole payload when there is
        // none. The MTU is the low 16 bits of value.
        auto nul = std::find(p.data.begin(), p.data.end(), 0);
        BoardId.assign(p.data.begin(), nul);
        Mtu = static_cast<int>(p.value & 0xFFFF);
        std::string state;
        // Only these two sub-codes leave BootloaderRunning false; any other status reply lets
        // Searching begin the upload.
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
    // A RAM-download acknowledgement sets the same flag as a flash-block one, and a user-block
    // report sets it whatever it says.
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

// Clamped to 0..kMaxBlock, then rounded down to even. An MTU of 513 gives 512 and 2000 gives 1024.
// A negative MTU, 0 or 1 gives 0, which beginUpload then refuses for any non-empty image.
int TBootLink::BlockSizeFor(int mtu) { return std::min(std::max(mtu, 0), kMaxBlock) & ~1; }

// Rounded up to a second boundary. At 4300 ms a wait of 2 ends at (4 + 2 + 1) * 1000 = 7000 ms,
// 2.7 s later; started at exactly 4000 ms it lasts the full 3 s.
int64_t TBootLink::wholeSecondDeadline(int seconds) const {
    return (clock_.nowMs() / 1000 + seconds + 1) * 1000;
}

void TBootLink::runTimers(int64_t nowMs) {
    // The reader's time-outs run before step, so step sees whatever the reader's expiry reported
    // in the same turn.
    reader_.expire(nowMs);
    step(nowMs);
}

int64_t TBootLink::nextTimerMs() const {
    // While idle only the reader has timers; deadlineMs_ counts only while a sequence runs.
    return Running() ? std::min(reader_.nextExpiry(), deadlineMs_) : reader_.nextExpiry();
}

void TBootLink::BeginUpgrade(const std::string& imagePath) {
    if (Running()) return;
    // Reset before the port is opened, so a failed open reports 0 through finished.
    Progress = 0;
    imagePath_ = imagePath;
    if (!port_.isOpen() && !port_.open()) {
        log("Failed to open communication port");
        finish();
        return;
    }
    BootloaderRunning = false;
    SendPing();
    // Reset after the ping, so the count covers replies from this sequence on.
    PacketCount = 0;
    stage_ = Stage::Searching;
    // Searching gives the board 2 to 3 s to reply, and only one ping is sent.
    deadlineMs_ = wholeSecondDeadline(2);
}

int TBootLink::RunUpgrade(const std::string& imagePath) {
    BeginUpgrade(imagePath);
    // Returns only once finish has put the stage back to Idle; Progress is 100 only after an
    // answered reboot.
    pump_.runUntil([this] { return !Running(); });
    return Progress;
}

void TBootLink::Abandon() {
    // Unlike finish, no event fires and a failed close is not logged.
    if (!Running()) return;
    stage_ = Stage::Idle;
    image_.clear();
    image_.shrink_to_fit();
    port_.close();
}

void TBootLink::step(int64_t nowMs) {
    // What the sequence waits for wins over its time-out when both are there in one turn.
    switch (stage_) {
    case Stage::Idle:
        return;
    case Stage::Searching:
        if (BootloaderRunning) {
            // The critical phase is raised before the image is even opened; if beginUpload fails,
            // finish lowers it again.
            if (events.criticalPhase) events.criticalPhase(true);
            if (!beginUpload()) finish();
        } else if (nowMs >= deadlineMs_) {
            log("Timeout while waiting for device.");
            finish();
        }
        return;
    case Stage::Uploading:
        if (BlockAcknowledged)
            blockAcknowledged();
        else if (nowMs >= deadlineMs_)
            blockTimedOut();
        return;
    case Stage::Rebooting:
        // Each reboot command is given its full wait, even when the acknowledgement came early.
        if (nowMs < deadlineMs_) return;
        // With kRebootCommands at 3, an unanswered board gets three commands, 30 s in all with the
        // default wait, before the no-reply end.
        if (!RebootAcknowledged && rebootCommandsSent_ < kRebootCommands) {
            sendReboot();
            return;
        }
        if (RebootAcknowledged) {
            ProgressText = "Upgrade Progress: 100%";
            if (events.progressText) events.progressText(ProgressText);
            setProgress(100);
            log("Ready.\r\n");
        } else {
            log("No Reboot reply from target!\r\n");
        }
        finish();
        return;
    }
}

bool TBootLink::beginUpload() {
    blockSize_ = BlockSizeFor(Mtu);
    FILE* f = std::fopen(imagePath_.c_str(), "rb");
    struct stat st{};
    // A file that cannot be stat'ed, is not a regular file, or is larger than kMaxImageSize is
    // treated the same as one that would not open.
    if (f && (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxImageSize)) {
        std::fclose(f);
        f = nullptr;
    }
    if (!f) {
        std::string text = strf("Could not open file %s!", imagePath_.c_str());
        if (events.error) events.error(text);
        return false;
    }
    setProgress(0);
    image_.assign(static_cast<size_t>(st.st_size), 0);
    // For a zero-length file nothing is read; the upload then completes at once and goes straight
    // to the reboot.
    size_t got = image_.empty() ? 0 : std::fread(image_.data(), 1, image_.size(), f);
    std::fclose(f);
    // After a short read, only the bytes that were read are uploaded.
    if (got < image_.size()) {
        log("Failed to read full file.");
        image_.resize(got);
    }
    if (!image_.empty() && blockSize_ < 2) {
        // Empty blocks would never move the upload on.
        log(strf("Board reported an unusable MTU (%d), abort download!", Mtu));
        return false;
    }
    offset_ = 0;
    remaining_ = image_.size();
    retries_ = kRetries;
    stage_ = Stage::Uploading;
    if (remaining_ == 0)
        blockAcknowledged(); // nothing to send: the upload is complete
    else
        sendBlock();
    return true;
}

void TBootLink::sendBlock() {
    // A block is at most blockSize_ and never crosses kBankBoundary. From offset 0xFFE00 with
    // blockSize_ 1024 the end would be 0x100200, so the block is cut to 0x200 = 512 bytes, and the
    // next block starts at the boundary.
    size_t block = std::min(remaining_, static_cast<size_t>(blockSize_));
    if (offset_ < kBankBoundary && offset_ + block > kBankBoundary) block = kBankBoundary - offset_;
    blockLength_ = block;

    // Cleared before the send, so an acknowledgement left from the previous block cannot move the
    // upload on.
    BlockAcknowledged = false;
    BootPacket packet;
    packet.type = bpFlashBlock;
    packet.value = static_cast<uint32_t>(offset_);
    packet.data.assign(image_.begin() + static_cast<std::ptrdiff_t>(offset_),
                       image_.begin() + static_cast<std::ptrdiff_t>(offset_ + block));
    if (!SendPacket(packet)) log("Failed to transmit block!\r\n");
    // Each block, a resend included, gets a fresh 2 to 3 s deadline.
    deadlineMs_ = wholeSecondDeadline(2);
}

void TBootLink::blockAcknowledged() {
    // The block in flight counts only once acknowledged; the guard keeps an empty image from
    // touching the offsets.
    if (remaining_ > 0) {
        offset_ += blockLength_;
        remaining_ -= blockLength_;
        // Scaled to 99, so the upload alone never shows 100: 1024 of 3000 bytes gives 1024 * 99 /
        // 3000 = 33.
        int percent = static_cast<int>(static_cast<unsigned long long>(offset_) * 99 / image_.size());
        setProgress(percent);
        ProgressText = strf("Upgrade Progress: %d %%", percent);
        if (events.progressText) events.progressText(ProgressText);
    }
    if (remaining_ > 0) {
        sendBlock();
        return;
    }
    image_.clear();
    image_.shrink_to_fit();
    log("Download Complete.");
    RebootAcknowledged = false;
    rebootCommandsSent_ = 0;
    stage_ = Stage::Rebooting;
    sendReboot();
}

void TBootLink::blockTimedOut() {
    log("Timeout while waiting for bootloader");
    // retries_ is set once per upload, not per block. The budget of 4 allows three resends across
    // the whole image, and the fourth time-out aborts.
    if (--retries_ <= 0) {
        log("Retries failed, abort download!");
        finish();
        return;
    }
    log("No Response, retry block!");
    sendBlock();
}

void TBootLink::sendReboot() {
    BootPacket reboot;
    reboot.type = bpReboot;
    if (SendPacket(reboot))
        log("Sent Reboot command to target\r\nWAITING...(Could take some time)");
    else
        log("Failed to transmit Reboot command!");
    // Counted even when the write failed, so failed writes still use up the three attempts.
    ++rebootCommandsSent_;
    // The full wait, answered or not: the board needs it to restart.
    deadlineMs_ = clock_.nowMs() + RebootWaitMs;
}

// The events fire last, after the stage is Idle and the port is closed, so a finished handler sees
// a sequence that has fully ended.
void TBootLink::finish() {
    stage_ = Stage::Idle;
    image_.clear();
    image_.shrink_to_fit();
    if (port_.isOpen() && !port_.close()) log("Failed to close communication port");
    if (events.criticalPhase) events.criticalPhase(false);
    if (events.finished) events.finished(Progress);
}

} // namespace fm
