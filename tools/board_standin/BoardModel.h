#pragma once
// A stand-in meter board with its serial bootloader: answers the status query, writes image
// blocks into its flash (kept in memory), acknowledges them and answers the reboot command, with
// fault options. It sees the program's bytes and answers through send(); the transport is the
// caller's (a pseudo-terminal in board_standin, an in-memory line in tests and benchmarks).
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "boot/BootPacket.h"

namespace standin {

struct BoardOptions {
    int mtu = 1024;
    uint8_t statusSubCode = 0;    // 0 running bootloader, 1 needs bootloader, 9 bootloader in XMEM
    std::string boardId = "RCM3365-ZOX";
    bool noStatus = false;        // never answers the status query
    std::set<int> dropAck;        // block packets (counted from 0) written but not acknowledged
    std::set<int> reject;         // block packets answered with an error sub-code (not written)
    std::set<int> badCheck;       // block packets whose acknowledgement has a broken check word
    int silentAfter = -1;         // after this many acknowledged blocks, silence
    bool garbage = false;         // noise bytes before every answer
    bool oversize = false;        // a header with length 1493 before the status answer
    bool userBlock = false;       // reports a user block (type 9) after the status answer
    int rebootAnswerOn = 1;       // answers only the n-th reboot command (0: never)
    int replyDelayMs = 0;         // time the board takes before each answer
};

class BoardModel {
public:
    explicit BoardModel(BoardOptions options) : opt_(std::move(options)) {
        reader_.onPacket = [this](const fm::BootPacket& p) { handle(p); };
        reader_.onCheckError = [this] { ++checkErrors; };
    }

    std::function<void(const std::vector<uint8_t>& bytes, int delayMs)> send;
    std::function<void(const std::string& text)> trace;

    // The flash as written so far (from offset 0 to the end of the highest block).
    std::vector<uint8_t> flash;
    std::vector<std::pair<uint32_t, size_t>> blocks; // offset and length of every block received
    int rebootCommands = 0;
    int checkErrors = 0;
    bool rebooted = false;

    void feed(const uint8_t* data, size_t count, int64_t nowMs) { reader_.feed(data, count, nowMs); }
    void expire(int64_t nowMs) { reader_.expire(nowMs); }
    int64_t nextExpiry() const { return reader_.nextExpiry(); }

private:
    void note(const std::string& text) {
        if (trace) trace(text);
    }
    void reply(uint8_t type, uint8_t sub, uint32_t value, const std::vector<uint8_t>& data = {},
               bool breakCheck = false) {
        std::vector<uint8_t> out;
        if (opt_.garbage) out = {0x00, 0x55, 0xAA, 0x13, 0x7D};
        fm::BootPacket p;
        p.type = type;
        p.subCode = sub;
        p.value = value;
        p.data = data;
        std::vector<uint8_t> bytes = fm::EncodeBootPacket(p);
        if (breakCheck) bytes.back() ^= 0x5A;
        out.insert(out.end(), bytes.begin(), bytes.end());
        if (send) send(out, opt_.replyDelayMs);
    }

    void handle(const fm::BootPacket& p) {
        switch (p.type) {
        case fm::bpStatus: {
            note("status query");
            if (opt_.noStatus) return;
            if (opt_.oversize) {
                // A header that claims 1493 data bytes: to be ignored by the receiver.
                std::vector<uint8_t> bad = {fm::kBootStartFlag, 1, 0, 0xD5, 0x05, 0, 0, 0, 0};
                if (send) send(bad, opt_.replyDelayMs);
            }
            std::vector<uint8_t> id(opt_.boardId.begin(), opt_.boardId.end());
            id.push_back(0);
            id.push_back('#'); // after the NUL: not part of the id
            reply(fm::bpStatus, opt_.statusSubCode, static_cast<uint32_t>(opt_.mtu) | 0xABCD0000u, id);
            if (opt_.userBlock) reply(fm::bpUserBlock, 0, 0x3E000);
            return;
        }
        case fm::bpFlashBlock: {
            int index = blockPackets_++;
            blocks.emplace_back(p.value, p.data.size());
            note("block " + std::to_string(index) + " at " + std::to_string(p.value) + ", " +
                 std::to_string(p.data.size()) + " bytes");
            if (opt_.silentAfter >= 0 && acknowledged_ >= opt_.silentAfter) return;
            if (opt_.reject.count(index)) {
                reply(fm::bpFlashBlock, 0, p.value);
                return;
            }
            size_t end = static_cast<size_t>(p.value) + p.data.size();
            if (end > flash.size()) flash.resize(end, 0xFF);
            std::copy(p.data.begin(), p.data.end(), flash.begin() + p.value);
            if (opt_.dropAck.count(index)) return;
            ++acknowledged_;
            reply(fm::bpFlashBlock, fm::kBootAcknowledged, p.value, {}, opt_.badCheck.count(index) > 0);
            return;
        }
        case fm::bpReboot:
            ++rebootCommands;
            note("reboot command " + std::to_string(rebootCommands));
            if (opt_.rebootAnswerOn > 0 && rebootCommands >= opt_.rebootAnswerOn) {
                rebooted = true;
                reply(fm::bpReboot, fm::kBootAcknowledged, 0);
            }
            return;
        default:
            note("packet of type " + std::to_string(p.type) + " ignored");
            return;
        }
    }

    BoardOptions opt_;
    fm::BootPacketReader reader_;
    int blockPackets_ = 0;
    int acknowledged_ = 0;
};

} // namespace standin
