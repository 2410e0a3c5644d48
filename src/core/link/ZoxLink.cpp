#include "core/link/ZoxLink.h"

#include <algorithm>
#include <cstring>

#include "core/link/ZoxListing.h"
#include "support/Format.h"
#include "support/Text.h"

namespace fm {

namespace {

std::string trimSpaces(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

} // namespace

TZOXLink::TZOXLink(SerialPort& port, SerialClock& clock)
    : port_(port), clock_(clock), pump_(port, clock, *this) {}

// ---------------------------------------------------------------------------------------------
// Receiving

void TZOXLink::received(const uint8_t* data, size_t count) {
    if (count > 0) lastByteMs_ = clock_.nowMs();
    size_t i = 0;
    while (i < count) {
        // A download's bulk goes straight into the buffer; the byte-wise path below does the
        // same one byte at a time (and handles Stop and the end of the download).
        if (mode_ == rmFileData && !done_ && !stopRequested_ && linePosition_ + 1 < expectedCount_) {
            size_t take = std::min(count - i, expectedCount_ - 1 - linePosition_);
            std::memcpy(fileBuffer_.data() + linePosition_, data + i, take);
            linePosition_ += take;
            i += take;
            if (events.downloadProgress)
                events.downloadProgress(static_cast<long long>(linePosition_),
                                        static_cast<long long>(expectedCount_));
            continue;
        }
        ComTerminalChar(data[i++]);
    }
}

void TZOXLink::ComTerminalChar(uint8_t ch) {
    if (mode_ == rmFileData) {
        // Bytes past the expected count (or after the wait ended) are not stored.
        if (!done_ && linePosition_ < expectedCount_ && linePosition_ < fileBuffer_.size()) {
            fileBuffer_[linePosition_++] = ch;
            if (events.downloadProgress)
                events.downloadProgress(static_cast<long long>(linePosition_),
                                        static_cast<long long>(expectedCount_));
            if (linePosition_ >= expectedCount_ || stopRequested_) {
                done_ = true;
                found_ = true;
            }
        }
        return;
    }
    if (ch == 10) return;
    // An over-long line loses its beginning.
    if (linePosition_ >= kLineSize) linePosition_ = 0;
    lineBuffer_[linePosition_++] = static_cast<char>(ch);
    if (ch == 13 || static_cast<char>(ch) == terminator_) {
        lineBuffer_[linePosition_] = '\0';
        linePosition_ = 0;
        // The line is a C string: an embedded NUL ends it.
        HandleReplyLine(std::string(lineBuffer_, strnlen(lineBuffer_, kLineSize)));
    }
}

void TZOXLink::HandleReplyLine(const std::string& line) {
    switch (mode_) {
    case rmMatchLine:
        showStatus(line);
        if (line.find(expectedText_) != std::string::npos) {
            matchedLine_ = line;
            done_ = true;
            found_ = true;
        }
        break;
    case rmListing: {
        if (!line.empty() && line[0] == terminator_) {
            done_ = true;
            found_ = true;
            break;
        }
        // Only a line shaped like an entry is one: noise on the line lists nothing (and gives
        // no extra time, so endless noise cannot hold the listing open).
        if (!HasListingShape(line)) break;
        std::string entry = line;
        if (ExtendedListing) {
            // Columns 1-39, then the site name from columns 57-76; the last-access column goes.
            entry = line.substr(0, 39);
            if (line.size() > 56) entry += line.substr(56, 20);
        }
        if (entry.find("~TEMPPT.DAT") == std::string::npos) {
            // Only the line's own end goes: a full-width site name keeps its last letter.
            if (!entry.empty() && (entry.back() == '\r' || entry.back() == terminator_)) entry.pop_back();
            if (events.listingLine) events.listingLine(entry);
        }
        // Each listing line gives the meter another full time-out.
        deadline_ += period_;
        break;
    }
    case rmIdle:
    case rmFileData:
        break;
    }
    if (done_) mode_ = rmIdle;
}

// ---------------------------------------------------------------------------------------------
// Waiting

void TZOXLink::BeginReply(const std::string& expectedText, int64_t timeoutMs, ReplyMode mode) {
    timeoutMs = std::max<int64_t>(timeoutMs, 100);
    matchedLine_.clear();
    int64_t now = clock_.nowMs();
    startTime_ = now;
    period_ = timeoutMs;
    deadline_ = now + period_;
    done_ = found_ = failed_ = false;
    linePosition_ = 0;
    expectedText_ = expectedText;
    std::memset(lineBuffer_, 0, sizeof lineBuffer_);
    mode_ = mode;
    // A running tick keeps its phase, as a timer that is enabled again does.
    if (!tickEnabled_) {
        tickEnabled_ = true;
        nextTick_ = now + kTickMs;
    }
}

void TZOXLink::WaitForText(const std::string& expectedText, int64_t timeoutMs) {
    BeginReply(expectedText, timeoutMs, rmMatchLine);
}

void TZOXLink::StartListing(char terminatorChar, int64_t timeoutMs) {
    terminator_ = terminatorChar;
    BeginReply(std::string(), timeoutMs, rmListing);
}

void TZOXLink::TimeOutTimerTimer() {
    if (done_) {
        tickEnabled_ = false;
        return;
    }
    const int64_t now = clock_.nowMs();
    // A line that is gone, or a download during which the meter went silent, fails now rather
    // than at the end of a time-out reckoned for the whole file.
    const bool lost = port_.lineLost();
    const bool silent = mode_ == rmFileData && now - std::max(startTime_, lastByteMs_) > kSilentLineMs;
    if (lost || silent || now > deadline_) {
        if (lost) lineLost_ = true;
        showStatus("Timeout");
        done_ = true;
        failed_ = true;
    }
}

void TZOXLink::runTimers(int64_t nowMs) {
    if (!tickEnabled_ || nowMs < nextTick_) return;
    // A late pump gets one tick, not a burst of them.
    nextTick_ += kTickMs;
    if (nextTick_ <= nowMs) nextTick_ = nowMs + kTickMs;
    TimeOutTimerTimer();
}

void TZOXLink::Pause(int64_t ms) { pump_.pauseMs(ms); }

void TZOXLink::Wait() {
    pump_.runUntil([this] { return done_; });
}

// ---------------------------------------------------------------------------------------------
// Commands

std::vector<std::string> TZOXLink::SplitFields(const std::string& line, const std::string& delimiters) {
    return SplitAtDelimiters(line, delimiters);
}

std::vector<std::string> TZOXLink::replyPieces(const std::string& line) {
    std::vector<std::string> pieces;
    for (std::string p : SplitFields(line, ">,")) {
        // The reply line ends with its CR: identity fields (and a serial number typed back from
        // them) must not carry it.
        size_t b = p.find_first_not_of("\r\n");
        size_t e = p.find_last_not_of("\r\n");
        if (b == std::string::npos) continue;
        pieces.push_back(p.substr(b, e - b + 1));
    }
    return pieces;
}

int TZOXLink::IdentifyInstrument() {
    port_.write("$VER");
    WaitForText("VER", 3000);
    Wait();
    if (failed_) return -1;
    std::vector<std::string> pieces = replyPieces(matchedLine_);
    if (pieces.size() < 6) return -2;
    SerialNumber = pieces[5];
    FirmwareCPU = pieces[2];
    FirmwareDSP = pieces[4];
    InstrumentType = pieces[1];
    ExtendedListing = InstrumentType == "ZOXU";
    if (events.listingKind) events.listingKind(ExtendedListing);

    port_.write("$INF");
    WaitForText("INF", 3000);
    Wait();
    if (failed_) return -3;
    pieces = replyPieces(matchedLine_);
    // A short reply leaves no stale figure of an earlier meter behind.
    MemorySize = pieces.size() > 1 ? pieces[1] : std::string();
    MemoryFree = pieces.size() > 2 ? pieces[2] : std::string();
    return 0;
}

void TZOXLink::ConnectInstrument() {
    if (!port_.open()) {
        done_ = true;
        failed_ = true;
        found_ = false;
        return;
    }
    port_.clearBuffers();
    lineLost_ = false;
    IdentifyInstrument();
    if (failed_ && !lineLost_) {
        // Asleep or in its own menu: wake it and bring it to command mode.
        port_.write("@@@@@@@");
        Pause(100);
        port_.write("T7P#&R");
        WaitForText("Confirm:", 1000);
        Wait();
        if (!failed_) {
            port_.write("MC");
            WaitForText(">", 1000);
            Wait();
        }
        if (!failed_) IdentifyInstrument();
    }
    if (failed_) {
        port_.close();
        return;
    }
    if (events.listingCleared) events.listingCleared();
    port_.write(ExtendedListing ? "$LSA" : "$LSD");
    StartListing('>', 3000);
}

uint16_t TZOXLink::TransferChecksum(const uint8_t* bytes, size_t count) {
    uint16_t sum = 0xB58C;
    for (size_t i = 0; i < count; ++i) sum = static_cast<uint16_t>(sum + bytes[i]);
    return sum;
}

ZoxDownload TZOXLink::ReceiveFile(const std::string& fileName, long long size) {
    ZoxDownload result;
    if (size < 0 || size > kMaxFileSize) {
        result.refused = true;
        return result;
    }
    if (lineLost_ || port_.lineLost()) {
        lineLost_ = result.lineLost = true;
        return result;
    }
    Pause(500);
    // Whatever is still coming from an earlier answer (the rest of a stopped download, the tail
    // of a listing) must not be taken as this file's data: wait until the line is quiet (the
    // meter does not stop sending a file when the program stops reading it), then drop it all.
    const int64_t giveUp = clock_.nowMs() + std::max<int64_t>(kQuietLimitMs, drainBudgetMs_);
    while (clock_.nowMs() - lastByteMs_ < kQuietMs && clock_.nowMs() < giveUp)
        pump_.runUntil([] { return false; }, std::min(giveUp, lastByteMs_ + kQuietMs));
    drainBudgetMs_ = 0;
    port_.clearBuffers();
    const size_t n = static_cast<size_t>(size);
    fileBuffer_.assign(n + 10, 0);
    expectedCount_ = n + 2;
    std::string name = trimSpaces(fileName);
    const std::string command = "$RDF," + name;
    if (port_.write(command) != command.size()) lineLost_ = true; // the tick ends the wait at once
    if (events.downloadShown) events.downloadShown(true);
    if (events.downloadProgress) events.downloadProgress(0, static_cast<long long>(expectedCount_));
    stopRequested_ = false;
    BeginReply(std::string(), 2 * size, rmFileData);
    Wait();

    result.complete = found_ && linePosition_ >= expectedCount_;
    result.received = std::min(linePosition_, n);
    result.lineLost = lineLost_ || port_.lineLost();
    lineLost_ = result.lineLost;
    result.timedOut = failed_;
    // The rest of a download that ended early may still be on its way (2 ms a byte, as the
    // download's own time-out reckons); nothing comes over a line that is gone.
    if (!result.complete && !result.lineLost)
        drainBudgetMs_ = 2 * static_cast<int64_t>(expectedCount_ - std::min(linePosition_, expectedCount_));
    result.receivedChecksum = static_cast<uint16_t>(fileBuffer_[n] + 256 * fileBuffer_[n + 1]);
    result.computedChecksum = TransferChecksum(fileBuffer_.data(), n);
    result.checksumOk = result.complete && result.receivedChecksum == result.computedChecksum;
    result.statusLine = strf("File:%s, checksum: %04X, Check: %04X", name.c_str(),
                             result.receivedChecksum, result.computedChecksum);
    showStatus(result.statusLine);
    mode_ = rmIdle;
    if (events.downloadShown) events.downloadShown(false);
    // Only bytes that arrived: a download that ended early is never padded to its size.
    fileBuffer_.resize(result.complete ? n : result.received);
    result.data = std::move(fileBuffer_);
    fileBuffer_.clear();
    fileBuffer_.shrink_to_fit();
    expectedCount_ = 0;
    return result;
}

size_t TZOXLink::SendFile(const std::string& fileName, const std::vector<uint8_t>& bytes) {
    std::string command = "$WRF," + fileName;
    const bool started = port_.write(command) == command.size();
    showStatus("Writing a file [" + command + "]...");
    Pause(200);
    size_t sent = 0;
    // A byte that cannot be written ends the upload: the line is gone or stuck.
    for (size_t i = 0; started && i < bytes.size() && !port_.lineLost(); ++i) {
        if (port_.write(&bytes[i], 1) != 1) break;
        ++sent;
        // The meter writes its flash in pieces: give it time after every thousand bytes.
        if ((i + 1) % 1000 == 0) Pause(200);
    }
    if (port_.lineLost()) lineLost_ = true;
    lastSent_ = sent;
    showStatus("OK (" + strf("Bytes Sent %zu", sent) + ")");
    return sent;
}

bool TZOXLink::AwaitPromptAfterUpload() {
    if (lineLost_ || port_.lineLost()) return !(lineLost_ = true);
    // The meter takes a pause in the data as the end of the file; then it answers commands again.
    Pause(kUploadEndMs);
    port_.write("$VER");
    WaitForText("VER", 3000);
    Wait();
    if (failed_) return false;
    showStatus("OK (" + strf("Bytes Sent %zu", lastSent_) + ")"); // the upload's outcome stays on show
    return true;
}

bool TZOXLink::WriteSerialNumber(const std::string& text) {
    const std::string command = "$IDS," + text;
    return port_.isOpen() && port_.write(command) == command.size();
}

} // namespace fm
