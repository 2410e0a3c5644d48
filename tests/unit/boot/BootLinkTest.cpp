// The bootloader engine against the stand-in board on an in-memory line with a manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../../../tools/board_standin/BoardModel.h"
#include "boot/BootLink.h"
#include "support/SerialMemory.h"

namespace {

using namespace fm;
namespace fs = std::filesystem;

// Writes the image into a folder named after the process id under the temp directory, so parallel
// test processes do not share files. The files are left in place after the test.
std::string writeImage(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::path dir = fs::temp_directory_path() / ("fm_boot_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path p = dir / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

std::vector<uint8_t> pattern(size_t n) {
    std::vector<uint8_t> v(n);
    // i*7 alone repeats every 256 bytes, and adding i/251 shifts that cycle. Blocks at different
    // offsets therefore hold different bytes, and a block written to the wrong place shows up in
    // the flash comparison.
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
    return v;
}

// Connects TBootLink to standin::BoardModel through a MemorySerialPort that runs on a
// ManualSerialClock. Members are built in declaration order, so the clock exists before port and
// link take it, and the port exists before the link.
struct Rig {
    ManualSerialClock clock{0};
    MemorySerialPort port{clock};
    standin::BoardModel board;
    TBootLink link{port, clock};
    // Each line the link logs, with the clock time at which it was logged, so tests can check both
    // the text and the timing.
    std::vector<std::pair<int64_t, std::string>> log; // time and line
    // criticalSeen stays true once any criticalPhase(true) has arrived. criticalNow holds the last
    // value, so a run that ends properly leaves it false.
    bool criticalSeen = false;
    bool criticalNow = false;

    explicit Rig(standin::BoardOptions o = {}, int64_t startMs = 0) : board(std::move(o)) {
        clock.set(startMs);
        // Every byte the link writes goes straight to the board, stamped with the current clock
        // time.
        port.onHostWrite = [this](const uint8_t* d, size_t n) { board.feed(d, n, clock.nowMs()); };
        // Board replies are queued on the port to arrive at lineFreeAtMs() plus the board's delay.
        board.send = [this](const std::vector<uint8_t>& bytes, int delayMs) {
            port.deliverAt(bytes, port.lineFreeAtMs() + delayMs);
        };
        link.events.log = [this](const std::string& line) { log.emplace_back(clock.nowMs(), line); };
        link.events.criticalPhase = [this](bool c) {
            criticalNow = c;
            criticalSeen = criticalSeen || c;
        };
    }
    int count(const std::string& line) const {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](auto& e) { return e.second == line; }));
    }
    bool has(const std::string& line) const { return count(line) > 0; }
    // The block lengths in the order the board stored them, retries included.
    std::vector<size_t> blockLengths() const {
        std::vector<size_t> v;
        for (auto& b : board.blocks) v.push_back(b.second);
        return v;
    }
};

// 0xF76D is the expected check of "abc", and an empty range must give 0.
TEST(PacketCheck, KnownValuesAndFraming) {
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(PacketCheck(abc, 3), 0xF76D);
    EXPECT_EQ(PacketCheck(abc, 0), 0);

    BootPacket p;
    p.type = 4;
    p.value = 0x00012345;
    p.data = {'a', 'b'};
    std::vector<uint8_t> bytes = EncodeBootPacket(p);
    // 13 bytes in all: 11 fixed bytes plus the 2 data bytes.
    ASSERT_EQ(bytes.size(), 2u + 11u);
    EXPECT_EQ(bytes[0], 0x7E);
    EXPECT_EQ(bytes[1], 4);
    // Expected layout: type at byte 1, 0 at byte 2, data length at bytes 3-4, value at bytes 5-8.
    // Numbers go low byte first, so 0x00012345 becomes 45 23 01 00.
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 2);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(bytes[5], 0x45);
    EXPECT_EQ(bytes[6], 0x23);
    EXPECT_EQ(bytes[7], 0x01);
    EXPECT_EQ(bytes[8], 0x00);
    // The check covers bytes 0 to 10 and is stored low byte first in the last two bytes.
    uint16_t check = PacketCheck(bytes.data(), 11);
    EXPECT_EQ(bytes[11], check & 0xFF);
    EXPECT_EQ(bytes[12], check >> 8);
}

TEST(BootPacketReader, SkipsGarbageDropsBadPacketsAndGoesOnAtOnce) {
    BootPacketReader r;
    std::vector<BootPacket> got;
    int errors = 0;
    r.onPacket = [&](const BootPacket& p) { got.push_back(p); };
    r.onCheckError = [&] { ++errors; };

    BootPacket a;
    a.type = 4;
    a.subCode = 6;
    a.value = 1024;
    std::vector<uint8_t> good = EncodeBootPacket(a);
    std::vector<uint8_t> broken = good;
    // Flipping the lowest bit of the last check byte makes the check fail.
    broken.back() ^= 1;
    // Length 1493: not read further, and silently.
    std::vector<uint8_t> oversize = {0x7E, 1, 0, 0xD5, 0x05, 0, 0, 0, 0};

    // Three bytes of garbage come before the packets, and the reader must skip them.
    std::vector<uint8_t> stream = {0x00, 0x13, 0x55};
    for (auto* part : {&broken, &oversize, &good}) stream.insert(stream.end(), part->begin(), part->end());
    // One chunk: the good packet behind the dropped ones is handled without waiting for more.
    r.feed(stream.data(), stream.size(), 0);
    // Only the broken packet counts as a check error; the oversize one is dropped without a
    // report.
    EXPECT_EQ(errors, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].value, 1024u);
    EXPECT_TRUE(r.idle());

    // A partial packet is dropped once the line stays quiet beyond the inter-character time-out.
    r.feed(good.data(), 5, 1000);
    EXPECT_FALSE(r.idle());
    // The time-out falls between 50 and 101 ms after the last byte at 1000: the reader still waits
    // at 1050 and has dropped the partial packet by 1101.
    r.expire(1050);
    EXPECT_FALSE(r.idle());
    r.expire(1101);
    EXPECT_TRUE(r.idle());
    r.feed(good.data() + 5, good.size() - 5, 1102); // the rest alone is no packet
    EXPECT_EQ(got.size(), 1u);
}

struct BlockCase {
    int mtu;
    size_t imageSize;
    std::vector<size_t> lengths; // empty: only check the boundary rule
};

TEST(UploadImage, BlockSizesFollowTheMtu) {
    // In these cases an mtu of 513 gives 512-byte blocks and 2000 gives 1024. The last block
    // carries the rest, so 2500 = 1024 + 1024 + 452.
    const BlockCase cases[] = {
        {1024, 2500, {1024, 1024, 452}},
        {513, 1100, {512, 512, 76}},
        {2000, 2100, {1024, 1024, 52}},
        {1024, 1024, {1024}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mtu " + std::to_string(c.mtu));
        standin::BoardOptions o;
        o.mtu = c.mtu;
        // Each case gets a new Rig, so no board state carries over between cases.
        Rig rig(o);
        auto image = pattern(c.imageSize);
        std::string path = writeImage("ZOX_V1.bin", image);
        // A complete run returns 100.
        EXPECT_EQ(rig.link.RunUpgrade(path), 100);
        EXPECT_EQ(rig.blockLengths(), c.lengths);
        // The blocks must be contiguous: each one starts where the previous one ended.
        size_t offset = 0;
        for (auto& b : rig.board.blocks) {
            EXPECT_EQ(b.first, offset);
            offset += b.second;
        }
        EXPECT_EQ(rig.board.flash, image);
        EXPECT_TRUE(rig.has("Download Complete."));
        EXPECT_TRUE(rig.has("Ready.\r\n"));
        EXPECT_EQ(rig.link.ProgressText, "Upgrade Progress: 100%");
    }
}

TEST(UploadImage, NoBlockCrossesTheOneMegabyteOffset) {
    standin::BoardOptions o;
    o.mtu = 1000;
    Rig rig(o);
    auto image = pattern(0x100000 + 3000);
    std::string path = writeImage("ZOX_V2.bin", image);
    EXPECT_EQ(rig.link.RunUpgrade(path), 100);
    bool endsThere = false;
    for (auto& b : rig.board.blocks) {
        // No block may start below 0x100000 and end past it, and one block must end exactly there.
        EXPECT_FALSE(b.first < 0x100000 && b.first + b.second > 0x100000);
        endsThere = endsThere || b.first + b.second == 0x100000;
    }
    EXPECT_TRUE(endsThere);
    EXPECT_EQ(rig.board.flash, image);
}

TEST(UploadImage, ProgressAndLogOfAGoodRun) {
    Rig rig;
    std::vector<int> progress;
    rig.link.events.progress = [&](int p) { progress.push_back(p); };
    std::string path = writeImage("ZOX_V3.bin", pattern(2500));
    EXPECT_EQ(rig.link.RunUpgrade(path), 100);
    // Integer division of each acknowledged byte count: 1024 * 99 / 2500 = 40 and 2048 * 99 / 2500
    // = 81. After these come 99, then 100.
    EXPECT_EQ(progress, (std::vector<int>{0, 1024 * 99 / 2500, 2048 * 99 / 2500, 99, 100}));
    ASSERT_GE(rig.log.size(), 4u);
    EXPECT_EQ(rig.log[0].second, "Searching for device...");
    EXPECT_EQ(rig.log[1].second, "Packet 0000 Received : OK");
    EXPECT_EQ(rig.log[2].second, "Running Bootloader...");
    EXPECT_EQ(rig.log[3].second, "Status: MTU=1024, ID: 'RCM3365-ZOX' - Running Bootloader...");
    EXPECT_TRUE(rig.has("Packet 0004 Received : OK")); // three acknowledgements and the reboot reply
    EXPECT_TRUE(rig.has("Sent Reboot command to target\r\nWAITING...(Could take some time)"));
    EXPECT_TRUE(rig.has("Board is rebooting."));
    // The critical phase must have been entered and left again, and the port must be closed at the
    // end.
    EXPECT_TRUE(rig.criticalSeen);
    EXPECT_FALSE(rig.criticalNow);
    EXPECT_FALSE(rig.port.isOpen());
}

TEST(UploadImage, AcknowledgementWaitLastsTwoToThreeSecondsOnWholeSeconds) {
    // Start just after a second ticked over, then just before: the wait ends when the second
    // counter has moved on by three.
    for (int64_t start : {0, 999}) {
        SCOPED_TRACE(start);
        standin::BoardOptions o;
        // The expectations below describe a board that acknowledges no block: four sends of the
        // same block, three retry lines, then the abort.
        o.silentAfter = 0;
        Rig rig(o, start);
        std::string path = writeImage("ZOX_V4.bin", pattern(100));
        rig.link.RunUpgrade(path);
        std::vector<int64_t> timeouts;
        for (auto& e : rig.log)
            if (e.second == "Timeout while waiting for bootloader") timeouts.push_back(e.first);
        ASSERT_EQ(timeouts.size(), 4u);
        // First block sent at `start`: the first time-out comes when the whole-second clock shows
        // three more seconds.
        EXPECT_EQ(timeouts[0], 3000);
        EXPECT_GE(timeouts[0] - start, 2000);
        EXPECT_LE(timeouts[0] - start, 3000);
        EXPECT_EQ(rig.count("No Response, retry block!"), 3);
        EXPECT_EQ(rig.log.back().second, "Retries failed, abort download!");
        EXPECT_EQ(rig.board.blocks.size(), 4u); // the same block four times
        EXPECT_FALSE(rig.has("Sent Reboot command to target\r\nWAITING...(Could take some time)"));
        EXPECT_FALSE(rig.port.isOpen());
    }
}

TEST(UploadImage, RetryBudgetIsSharedByTheWholeUpload) {
    standin::BoardOptions o;
    o.dropAck = {0, 2, 4};      // three time-outs on different blocks: still within budget
    o.badCheck = {6};           // a fourth: the budget is spent
    Rig rig(o);
    std::string path = writeImage("ZOX_V5.bin", pattern(1024 * 6));
    // The expected value is 3 * 1024 * 99 / 6144 = 49, the progress after three blocks. The
    // retries are counted over the whole upload, not per block.
    EXPECT_EQ(rig.link.RunUpgrade(path), 3 * 1024 * 99 / (6 * 1024)); // where it stopped
    EXPECT_EQ(rig.count("Timeout while waiting for bootloader"), 4);
    EXPECT_TRUE(rig.has("Packet Receive ERROR"));
    EXPECT_TRUE(rig.has("Retries failed, abort download!"));
}

TEST(UploadImage, DroppedOrRejectedBlocksAreSentAgain) {
    standin::BoardOptions o;
    o.dropAck = {1};
    o.reject = {3};
    o.garbage = true;
    Rig rig(o);
    auto image = pattern(2500);
    std::string path = writeImage("ZOX_V6.bin", image);
    EXPECT_EQ(rig.link.RunUpgrade(path), 100);
    EXPECT_EQ(rig.count("No Response, retry block!"), 2);
    EXPECT_TRUE(rig.has("Error writing to FLASH."));
    // Sends in order: block 1 (1024), block 2 with its acknowledgement dropped, block 2 again,
    // block 3 (452) rejected, then block 3 again. That makes the two retry lines.
    EXPECT_EQ(rig.blockLengths(), (std::vector<size_t>{1024, 1024, 1024, 452, 452}));
    EXPECT_EQ(rig.board.flash, image);
}

TEST(UploadImage, UnusableMtuEndsAtOnce) {
    // An mtu of 0 or 1 must stop the run before any block or acknowledgement wait, within a second
    // of clock time.
    for (int mtu : {0, 1}) {
        standin::BoardOptions o;
        o.mtu = mtu;
        Rig rig(o);
        std::string path = writeImage("ZOX_V7.bin", pattern(100));
        int64_t t0 = rig.clock.nowMs();
        EXPECT_EQ(rig.link.RunUpgrade(path), 0);
        EXPECT_TRUE(rig.board.blocks.empty());
        EXPECT_TRUE(rig.has(std::string("Board reported an unusable MTU (") + std::to_string(mtu) +
                            "), abort download!"));
        EXPECT_FALSE(rig.has("Timeout while waiting for bootloader"));
        EXPECT_LT(rig.clock.nowMs() - t0, 1000);
    }
}

TEST(RunUpgrade, SearchEndsWithoutARunningBootloader) {
    struct Case {
        uint8_t sub;
        bool noStatus;
        const char* state;
    } cases[] = {{1, false, "Needs Bootloader."}, {9, false, "Has bootloader in XMEM FLASH."}, {0, true, nullptr}};
    for (const auto& c : cases) {
        standin::BoardOptions o;
        o.statusSubCode = c.sub;
        o.noStatus = c.noStatus;
        Rig rig(o);
        std::string path = writeImage("ZOX_V8.bin", pattern(100));
        EXPECT_EQ(rig.link.RunUpgrade(path), 0);
        if (c.state) {
            EXPECT_TRUE(rig.has(c.state));
            EXPECT_TRUE(rig.has(std::string("Status: MTU=1024, ID: 'RCM3365-ZOX' - ") + c.state));
        }
        EXPECT_EQ(rig.log.back().second, "Timeout while waiting for device.");
        // The search gives up at 3000 ms on the manual clock, with one search line, without
        // entering the critical phase and without sending a block.
        EXPECT_EQ(rig.log.back().first, 3000);
        EXPECT_EQ(rig.count("Searching for device..."), 1);
        EXPECT_FALSE(rig.criticalSeen);
        EXPECT_TRUE(rig.board.blocks.empty());
    }
}

TEST(RunUpgrade, RebootCommandsAndTheirReplies) {
    struct Case {
        int answerOn;
        int commands;
        int progress;
    } cases[] = {{1, 1, 100}, {2, 2, 100}, {0, 3, 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answerOn);
        standin::BoardOptions o;
        o.rebootAnswerOn = c.answerOn;
        Rig rig(o);
        std::string path = writeImage("ZOX_V9.bin", pattern(300));
        EXPECT_EQ(rig.link.RunUpgrade(path), c.progress);
        EXPECT_EQ(rig.board.rebootCommands, c.commands);
        EXPECT_EQ(rig.count("Sent Reboot command to target\r\nWAITING...(Could take some time)"), c.commands);
        EXPECT_EQ(rig.log.back().second, c.progress == 100 ? "Ready.\r\n" : "No Reboot reply from target!\r\n");
    }
}

TEST(RunUpgrade, EventDrivenTurnsRunTheSameSequence) {
    // A window drives the link by turns on data and timers; the run must be the waiting one's,
    // byte for byte and log line for log line, retries and a repeated reboot command included.
    standin::BoardOptions o;
    o.dropAck = {1};
    o.rebootAnswerOn = 2;
    o.replyDelayMs = 30;
    auto image = pattern(2500);
    std::string path = writeImage("ZOX_VD.bin", image);

    // Both rigs start at 400 ms with the same options, so their time-stamped logs and written
    // bytes must match exactly.
    Rig waiting(o, 400);
    ASSERT_EQ(waiting.link.RunUpgrade(path), 100);

    Rig driven(o, 400);
    std::vector<int> finished;
    driven.link.events.finished = [&](int progress) { finished.push_back(progress); };
    driven.link.BeginUpgrade(path);
    EXPECT_TRUE(driven.link.Running());
    EXPECT_EQ(driven.clock.nowMs(), 400); // returned at once, the status query sent
    EXPECT_FALSE(driven.port.written.empty());
    // The second BeginUpgrade must change nothing, which the equal logs and bytes below confirm.
    driven.link.BeginUpgrade(path); // ignored while running
    int turns = 0;
    // Each turn waits until data can be read or the link's next timer is due, then runs one step.
    // The 10000 cap ends the loop if the link never stops.
    while (driven.link.Running() && ++turns < 10000) {
        const int64_t now = driven.clock.nowMs();
        // A timer that is already due gives a wait of 0 rather than a negative one.
        driven.port.waitReadable(static_cast<int>(std::max<int64_t>(driven.link.nextTimerMs() - now, 0)));
        driven.link.pump().turn();
    }
    EXPECT_EQ(finished, (std::vector<int>{100}));
    EXPECT_EQ(driven.log, waiting.log);
    EXPECT_EQ(driven.port.written, waiting.port.written);
    EXPECT_EQ(driven.board.flash, image);
    EXPECT_EQ(driven.board.rebootCommands, 2);
    EXPECT_FALSE(driven.port.isOpen());
    EXPECT_FALSE(driven.criticalNow);
}

TEST(RunUpgrade, AbandonStopsWhereItStands) {
    Rig rig;
    int finished = 0;
    rig.link.events.finished = [&](int) { ++finished; };
    rig.link.BeginUpgrade(writeImage("ZOX_VE.bin", pattern(5000)));
    // Turns run until the board holds two blocks, so Abandon comes in the middle of the upload.
    while (rig.board.blocks.size() < 2) {
        rig.port.waitReadable(100);
        rig.link.pump().turn();
    }
    rig.link.Abandon();
    EXPECT_FALSE(rig.link.Running());
    EXPECT_FALSE(rig.port.isOpen());
    const size_t written = rig.port.written.size();
    // 30 s on the clock is well past every time-out in these tests, yet a turn must write nothing
    // and must not call finished.
    rig.clock.advance(30000);
    rig.link.pump().turn();
    EXPECT_EQ(rig.port.written.size(), written);
    EXPECT_EQ(finished, 0);
}

TEST(RunUpgrade, OddRepliesAndFailures) {
    {
        standin::BoardOptions o;
        // With these options the run must still complete, log the user block line, report no
        // receive error and keep only the low half of the MTU value.
        o.oversize = true;
        o.userBlock = true;
        Rig rig(o);
        std::string path = writeImage("ZOX_VA.bin", pattern(300));
        EXPECT_EQ(rig.link.RunUpgrade(path), 100);
        EXPECT_TRUE(rig.has("User block reported as: 3e000\r\n"));
        EXPECT_FALSE(rig.has("Packet Receive ERROR"));
        EXPECT_EQ(rig.link.BoardId, "RCM3365-ZOX");
        EXPECT_EQ(rig.link.Mtu, 1024); // high half of the value is not used
    }
    {
        Rig rig;
        // The port refuses to open, so the run returns 0 and the last log line names the failure.
        rig.port.refuseOpen = true;
        EXPECT_EQ(rig.link.RunUpgrade(writeImage("ZOX_VB.bin", pattern(10))), 0);
        EXPECT_EQ(rig.log.back().second, "Failed to open communication port");
    }
    {
        Rig rig;
        std::string error;
        rig.link.events.error = [&](const std::string& t) { error = t; };
        // A missing image is reported through events.error, and the port is never opened.
        EXPECT_EQ(rig.link.RunUpgrade("/nonexistent/ZOX_V1.bin"), 0);
        EXPECT_EQ(error, "Could not open file /nonexistent/ZOX_V1.bin!");
        EXPECT_FALSE(rig.port.isOpen());
    }
    {
        Rig rig;
        // With no write budget the failed ping is logged, and the search still ends in its
        // time-out.
        rig.port.writeBudget = 0; // nothing goes out
        rig.link.RunUpgrade(writeImage("ZOX_VC.bin", pattern(10)));
        EXPECT_TRUE(rig.has("Failed to transmit Ping query command!"));
        EXPECT_TRUE(rig.has("Timeout while waiting for device."));
    }
}

} // namespace
