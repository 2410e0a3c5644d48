// The meter protocol engine on an in-memory line with a manual clock, against the stand-in meter.
#include <gtest/gtest.h>

#include "../../../tools/zox_standin/MeterModel.h"
#include "core/link/ZoxLink.h"
#include "support/Format.h"
#include "support/SerialMemory.h"

namespace {

using namespace fm;

// Runs the link over an in-memory port against the meter model. meterConnected set to false makes
// host writes vanish, as if no meter were attached. The port is opened in the constructor.
struct Rig {
    ManualSerialClock clock{0};
    MemorySerialPort port{clock};
    // Declared after the clock and port, because the link is built with references to both.
    TZOXLink link{port, clock};
    standin::MeterModel meter;
    std::vector<std::string> statuses;
    std::vector<std::string> listing;
    bool meterConnected = true;

    explicit Rig(standin::MeterOptions o = {}) : meter(std::move(o)) {
        port.onHostWrite = [this](const uint8_t* d, size_t n) {
            if (!meterConnected) return;
            meter.poll(clock.nowMs()); // pauses since the last bytes end commands
            meter.feed(d, n, clock.nowMs());
        };
        meter.send = [this](const std::vector<uint8_t>& bytes) { port.deliverAt(bytes, port.lineFreeAtMs()); };
        link.events.status = [this](const std::string& s) { statuses.push_back(s); };
        link.events.listingCleared = [this] { listing.clear(); };
        link.events.listingLine = [this](const std::string& s) { listing.push_back(s); };
        port.open();
    }
    void addFile(const std::string& name, size_t size, const std::string& site = "") {
        standin::MeterFile f;
        f.name = name;
        f.data = standin::generatedContents(name, size);
        f.site = site;
        meter.files.push_back(f);
    }
    // Pushes bytes straight into the link's per-character handler, with no port, pacing or clock
    // movement.
    void feed(const std::string& text) {
        for (char c : text) link.ComTerminalChar(static_cast<uint8_t>(c));
    }
    // Time at which the armed wait ends, driven by the pump.
    int64_t waitEnd() {
        // Wait drives the pump, advancing the manual clock until the armed wait ends by a match or
        // a time-out.
        link.Wait();
        return clock.nowMs();
    }
};

TEST(ZoxLink, SplitFieldsDropsEmptyPieces) {
    struct Case {
        const char* line;
        std::vector<std::string> pieces;
    } cases[] = {
        {"$VER,ZOXU,2.14,DSP,1.07,ZX0417", {"$VER", "ZOXU", "2.14", "DSP", "1.07", "ZX0417"}},
        {">>a,,b>,c,", {"a", "b", "c"}},
        {",,,", {}},
        {"", {}},
    };
    // Every character of ">," splits a field, and empty pieces are dropped. So ",,," and "" both
    // give no fields.
    for (const auto& c : cases) EXPECT_EQ(TZOXLink::SplitFields(c.line, ">,"), c.pieces) << c.line;
}

TEST(ZoxLink, TransferChecksum) {
    const uint8_t bytes[] = {0x01, 0x02, 0xFF};
    // The sum of the bytes is added to a start value of 0xB58C, as the empty case shows. 1 + 2 +
    // 255 = 258 = 0x102, and 0xB58C + 0x102 = 0xB68E.
    EXPECT_EQ(TZOXLink::TransferChecksum(bytes, 3), 0xB68E);
    EXPECT_EQ(TZOXLink::TransferChecksum(bytes, 0), 0xB58C);
    std::vector<uint8_t> many(300, 0xFF); // the sum wraps at 16 bits
    // 300 × 255 = 76500 is more than 16 bits can hold, so the expected value is truncated to
    // uint16_t as well.
    EXPECT_EQ(TZOXLink::TransferChecksum(many.data(), many.size()), static_cast<uint16_t>(0xB58C + 300 * 255));
}

TEST(ZoxLink, LineAssembly) {
    Rig rig;
    // Arms a match that cannot succeed, so every assembled line is reported through the status
    // event.
    rig.link.WaitForText("never", 3000);
    rig.feed("ab\ncd\r");
    ASSERT_EQ(rig.statuses.size(), 1u);
    EXPECT_EQ(rig.statuses[0], "abcd\r"); // LF dropped, CR kept at the end

    // An over-long line keeps only what came after its 1024th character.
    rig.feed(std::string(1024, 'x') + "tail\r");
    // The 1024 'x' characters are dropped, and the line reported is only what followed them.
    EXPECT_EQ(rig.statuses.back(), "tail\r");

    // Before any listing the terminator is NUL: '>' is an ordinary character.
    rig.feed("a>b\r");
    EXPECT_EQ(rig.statuses.back(), "a>b\r");
    EXPECT_EQ(rig.link.terminator(), '\0');

    // After the first listing '>' ends a line in every later reply.
    rig.link.StartListing('>', 3000);
    rig.feed(">");
    EXPECT_EQ(rig.link.mode(), rmIdle);
    rig.link.WaitForText("VER", 3000);
    // The '>' splits "$V>ER" into two lines, so "VER" never appears within one line and nothing is
    // found.
    rig.feed("$V>ER\r");
    EXPECT_EQ(rig.statuses[rig.statuses.size() - 2], "$V>");
    EXPECT_EQ(rig.statuses.back(), "ER\r");
    EXPECT_FALSE(rig.link.found());
}

TEST(ZoxLink, MatchEndsTheWaitAndReturnsToIdle) {
    Rig rig;
    rig.link.WaitForText("VER", 3000);
    rig.feed("noise\r$VER,x\r");
    EXPECT_TRUE(rig.link.done());
    EXPECT_TRUE(rig.link.found());
    EXPECT_FALSE(rig.link.failed());
    EXPECT_EQ(rig.link.matchedLine(), "$VER,x\r");
    EXPECT_EQ(rig.link.mode(), rmIdle);
}

TEST(ZoxLink, TimeOutsOnTheTick) {
    struct Case {
        int64_t timeout;
        int64_t endsAt; // first 100 ms tick strictly after the deadline
    } cases[] = {{0, 200}, {50, 200}, {100, 200}, {250, 300}, {3000, 3100}};
    for (const auto& c : cases) {
        Rig rig;
        rig.link.WaitForText("VER", c.timeout);
        EXPECT_EQ(rig.waitEnd(), c.endsAt) << c.timeout;
        EXPECT_TRUE(rig.link.failed());
        EXPECT_FALSE(rig.link.found());
        EXPECT_EQ(rig.statuses.back(), "Timeout");
        // The time-out sets failed but leaves the mode unchanged.
        EXPECT_EQ(rig.link.mode(), rmMatchLine); // a time-out leaves the mode as it was
    }
}

TEST(ZoxLink, ListingLinesExtendTheDeadline) {
    Rig rig;
    rig.link.StartListing('>', 3000);
    // Lines come every 2.5 s: each one gives another full period, so none of them times out.
    rig.port.deliver("M0001.ZOX       10\r\n", 2500);
    rig.port.deliver("~TEMPPT.DAT    512\r\n", 5000); // not listed, but extends
    rig.port.deliver("M0002.ZOX       20\r\n", 7500);
    rig.port.deliver("x\r\n", 9000); // short: ignored, no extension
    rig.port.deliver("\r\n", 9500);
    EXPECT_EQ(rig.waitEnd(), 12100); // 0 + 4 x 3000, then the next tick
    EXPECT_TRUE(rig.link.failed());
    // Listed lines lose their CR LF. The temporary file and the short lines are not listed.
    EXPECT_EQ(rig.listing, (std::vector<std::string>{"M0001.ZOX       10", "M0002.ZOX       20"}));
}

TEST(ZoxLink, ListingEndsAtThePromptAndRebuildsExtendedLines) {
    Rig rig;
    rig.link.ExtendedListing = true;
    rig.link.StartListing('>', 3000);
    // The first 39 columns hold the name, size and created date.
    std::string cols1to39 = "M0001.ZOX   " + std::string(" ") + "    2048" + " 2024-03-15 14:25 ";
    std::string access = "2024-03-16 08:00 ";
    ASSERT_EQ(cols1to39.size(), 39u);
    ASSERT_EQ(access.size(), 17u);
    std::string site20 = "ABCDEFGHIJKLMNOPQRST";
    // The 17 last-access characters are dropped, and the site is appended straight after column
    // 39.
    rig.feed(cols1to39 + access + site20 + "\r\n");
    rig.feed(cols1to39 + access + "~ABC" + "\r\n"); // shorter site: CR goes
    rig.feed(">");
    EXPECT_TRUE(rig.link.found());
    EXPECT_EQ(rig.link.mode(), rmIdle);
    ASSERT_EQ(rig.listing.size(), 2u);
    EXPECT_EQ(rig.listing[0], cols1to39 + site20); // the 20th letter stays
    EXPECT_EQ(rig.listing[1], cols1to39 + "~ABC");
}

// No answer gives -1 after 3000 ms plus one tick. A short reply gives -2 and leaves the serial
// number and the failed flag as they were.
TEST(ZoxLink, IdentifyInstrumentResults) {
    {
        Rig rig;
        rig.meterConnected = false;
        EXPECT_EQ(rig.link.IdentifyInstrument(), -1);
        EXPECT_EQ(rig.clock.nowMs(), 3100);
    }
    {
        standin::MeterOptions o;
        o.shortVer = true;
        Rig rig(o);
        rig.link.SerialNumber = "OLD";
        EXPECT_EQ(rig.link.IdentifyInstrument(), -2);
        EXPECT_EQ(rig.link.SerialNumber, "OLD");
        EXPECT_FALSE(rig.link.failed());
    }
    {
        Rig rig;
        // Only a write of exactly "$VER" reaches the meter, fed with time 0 and no poll.
        // IdentifyInstrument then returns -3.
        rig.port.onHostWrite = [&](const uint8_t* d, size_t n) {
            if (std::string(reinterpret_cast<const char*>(d), n) == "$VER") rig.meter.feed(d, n, 0);
        };
        EXPECT_EQ(rig.link.IdentifyInstrument(), -3);
    }
    for (const char* type : {"ZOXU", "ZOX", "zoxu", "ZOXU2"}) {
        standin::MeterOptions o;
        o.type = type;
        o.garbage = true;
        Rig rig(o);
        // kind starts at the opposite of the expected value, so the check below proves the event
        // actually fired.
        bool kind = !(std::string(type) == "ZOXU");
        rig.link.events.listingKind = [&](bool k) { kind = k; };
        EXPECT_EQ(rig.link.IdentifyInstrument(), 0) << type;
        // Only "ZOXU" exactly selects the extended listing. Lowercase and "ZOXU2" do not.
        EXPECT_EQ(rig.link.ExtendedListing, std::string(type) == "ZOXU");
        EXPECT_EQ(kind, std::string(type) == "ZOXU");
        // Fields carry no CR of the reply line.
        EXPECT_EQ(rig.link.SerialNumber, "ZX0417");
        EXPECT_EQ(rig.link.FirmwareCPU, "2.14");
        EXPECT_EQ(rig.link.FirmwareDSP, "1.07");
        EXPECT_EQ(rig.link.MemorySize, "8388608");
        EXPECT_EQ(rig.link.MemoryFree, "6291456");
    }
}

TEST(ZoxLink, ConnectWakesASleepingMeter) {
    standin::MeterOptions o;
    o.asleep = true;
    o.type = "ZOXU";
    Rig rig(o);
    rig.addFile("M0001.ZOX", 100, "RIVER1");
    rig.listing = {"stale"};
    // The sleeping meter needs the wake-up sequence after the first unanswered $VER. The port is
    // cleared once, and the stale listing is emptied when listing starts.
    rig.link.ConnectInstrument();
    EXPECT_FALSE(rig.link.failed());
    EXPECT_EQ(rig.port.writtenText(), "$VER@@@@@@@T7P#&RMC$VER$INF$LSA");
    EXPECT_EQ(rig.port.clearCount, 1);
    EXPECT_EQ(rig.link.mode(), rmListing);
    EXPECT_TRUE(rig.listing.empty());
    rig.link.Wait();
    EXPECT_TRUE(rig.link.found());
    ASSERT_EQ(rig.listing.size(), 1u);
    // In the rebuilt extended line the site starts at column 39, padded to 20 characters.
    EXPECT_EQ(rig.listing[0].substr(39), "RIVER1              ");
    EXPECT_TRUE(rig.port.isOpen());
}

TEST(ZoxLink, ConnectFailureClosesThePort) {
    Rig rig;
    rig.meterConnected = false;
    rig.link.ConnectInstrument();
    EXPECT_TRUE(rig.link.failed());
    EXPECT_FALSE(rig.port.isOpen());
    // Identify times out (3.1 s), the pause (0.1 s), then "Confirm:" times out (1.1 s).
    EXPECT_EQ(rig.port.writtenText(), "$VER@@@@@@@T7P#&R");
    // The failed connect also closes the port.
    EXPECT_EQ(rig.clock.nowMs(), 3100 + 100 + 1100);
}

TEST(ZoxLink, ConnectGoesOnAfterAShortVerReply) {
    standin::MeterOptions o;
    o.shortVer = true;
    Rig rig(o);
    rig.link.ConnectInstrument();
    EXPECT_FALSE(rig.link.failed());
    // Connect goes on because failed is not set. Without the extended type it lists with $LSD.
    EXPECT_EQ(rig.port.writtenText(), "$VER$LSD"); // the failed flag alone decides
}

TEST(ZoxLink, ReceiveFileChecksums) {
    standin::MeterOptions o;
    o.badChecksum = {"BAD.ZOX"};
    Rig rig(o);
    rig.addFile("GOOD.ZOX", 3000);
    rig.addFile("BAD.ZOX", 700);
    rig.addFile("EMPTY.ZOX", 0);

    // The name is trimmed before sending, as the written "$RDF,GOOD.ZOX" shows.
    ZoxDownload good = rig.link.ReceiveFile("  GOOD.ZOX ", 3000);
    EXPECT_TRUE(good.checksumOk);
    EXPECT_TRUE(good.complete);
    EXPECT_EQ(good.data, rig.meter.files[0].data);
    EXPECT_EQ(good.statusLine, strf("File:GOOD.ZOX, checksum: %04X, Check: %04X", good.computedChecksum,
                                    good.computedChecksum));
    EXPECT_EQ(rig.link.mode(), rmIdle);

    ZoxDownload bad = rig.link.ReceiveFile("BAD.ZOX", 700);
    EXPECT_FALSE(bad.checksumOk);
    // The meter option sends a checksum one above the right one, so the data is intact and only
    // the check fails.
    EXPECT_EQ(bad.receivedChecksum, static_cast<uint16_t>(bad.computedChecksum + 1));
    EXPECT_EQ(bad.data, rig.meter.files[1].data);

    int64_t t0 = rig.clock.nowMs();
    ZoxDownload empty = rig.link.ReceiveFile("EMPTY.ZOX", 0);
    EXPECT_TRUE(empty.checksumOk);
    // Zero bytes leave the sum at its start value.
    EXPECT_EQ(empty.computedChecksum, 0xB58C);
    EXPECT_TRUE(empty.data.empty());
    EXPECT_LT(rig.clock.nowMs() - t0, 600); // the 500 ms pause, then the two bytes at once
    EXPECT_EQ(rig.port.writtenText(), "$RDF,GOOD.ZOX$RDF,BAD.ZOX$RDF,EMPTY.ZOX");
}

TEST(ZoxLink, DownloadThatStopsHalfWayTimesOutAndFails) {
    standin::MeterOptions o;
    o.stopHalf = {"HALF.ZOX"};
    Rig rig(o);
    rig.addFile("HALF.ZOX", 1000);
    int64_t t0 = rig.clock.nowMs();
    // Half of 1000 arrives. The wait then ends by time-out after 500 + 2 × 1000 ms plus one tick.
    ZoxDownload d = rig.link.ReceiveFile("HALF.ZOX", 1000);
    EXPECT_FALSE(d.checksumOk);
    EXPECT_FALSE(d.complete);
    EXPECT_TRUE(d.timedOut);
    EXPECT_FALSE(d.lineLost);
    // Only what arrived: never padded with bytes that did not come.
    EXPECT_EQ(d.received, 500u);
    ASSERT_EQ(d.data.size(), 500u);
    EXPECT_TRUE(std::equal(d.data.begin(), d.data.end(), rig.meter.files[0].data.begin()));
    // 500 ms pause, 2 x 1000 ms time-out, then the next tick.
    EXPECT_EQ(rig.clock.nowMs() - t0, 500 + 2000 + 100);
    EXPECT_EQ(rig.statuses[rig.statuses.size() - 2], "Timeout");
}

TEST(ZoxLink, StopEndsTheDownloadAtTheNextByteAndTheRestIsNotTheNextFile) {
    Rig rig;
    rig.addFile("BIG.ZOX", 4000);
    rig.addFile("NEXT.ZOX", 500);
    rig.port.bytesPerSecond = 3840;
    long long lastPosition = 0;
    rig.link.events.downloadProgress = [&](long long pos, long long max) {
        EXPECT_EQ(max, 4002);
        lastPosition = pos;
        // Stop is asked on the first progress at or past 1000. The transfer ends within the next
        // 100 bytes.
        if (pos >= 1000) rig.link.RequestStop();
    };
    ZoxDownload d = rig.link.ReceiveFile("BIG.ZOX", 4000);
    EXPECT_FALSE(d.checksumOk);
    EXPECT_GE(lastPosition, 1000);
    EXPECT_LT(lastPosition, 1100);

    // The meter goes on sending the stopped file for another ~0.8 s: the next download waits
    // for a quiet line and gets its own bytes only.
    rig.link.events.downloadProgress = nullptr;
    int64_t t0 = rig.clock.nowMs();
    ZoxDownload next = rig.link.ReceiveFile("NEXT.ZOX", 500);
    EXPECT_TRUE(next.checksumOk);
    EXPECT_EQ(next.data, rig.meter.files[1].data);
    // The rest of BIG, about 3000 bytes at 3840 per second, takes 3000 × 1000 / 3840 = 781 ms in
    // integer maths.
    EXPECT_GT(rig.clock.nowMs() - t0, 3000 * 1000 / 3840); // the rest of BIG went by first
}

TEST(ZoxLink, LeftoversOfAnEarlierAnswerAreNotTakenAsData) {
    Rig rig;
    rig.addFile("A.ZOX", 10);
    // The tail of an earlier answer is still coming in when the download is asked for.
    rig.port.deliver(std::string(40, 'Z'), 499);
    ZoxDownload d = rig.link.ReceiveFile("A.ZOX", 10);
    EXPECT_TRUE(d.checksumOk);
    EXPECT_EQ(d.data, rig.meter.files[0].data);
    EXPECT_EQ(rig.port.clearCount, 1);
}

TEST(ZoxLink, SizesOutOfRangeAreRefusedBeforeAnything) {
    Rig rig;
    // -1 and one past kMaxFileSize are both refused. Nothing is written and the clock stays at 0.
    for (long long size : {-1LL, TZOXLink::kMaxFileSize + 1}) {
        ZoxDownload d = rig.link.ReceiveFile("X.ZOX", size);
        EXPECT_TRUE(d.refused);
        EXPECT_FALSE(d.checksumOk);
    }
    EXPECT_TRUE(rig.port.written.empty());
    EXPECT_EQ(rig.clock.nowMs(), 0);
}

TEST(ZoxLink, SendFilePacesAndReports) {
    Rig rig;
    std::vector<uint8_t> bytes = standin::generatedContents("UP", 2500);
    std::string uploadedName;
    std::vector<uint8_t> uploaded;
    rig.meter.uploaded = [&](const std::string& n, const std::vector<uint8_t>& d) {
        uploadedName = n;
        uploaded = d;
    };
    EXPECT_EQ(rig.link.SendFile("UP.ZOX", bytes), 2500u);
    // The pauses come after the command and after bytes 1000 and 2000: 200 + 2 × 200 = 600 ms.
    EXPECT_EQ(rig.clock.nowMs(), 200 + 2 * 200); // after the command and after each 1000th byte
    EXPECT_EQ(rig.statuses.front(), "Writing a file [$WRF,UP.ZOX]...");
    EXPECT_EQ(rig.statuses.back(), "OK (Bytes Sent 2500)");
    rig.meter.poll(rig.clock.nowMs() + 5000);
    EXPECT_EQ(uploadedName, "UP.ZOX");
    EXPECT_EQ(uploaded, bytes);
}

TEST(ZoxLink, SerialNumberIsSentExactly) {
    // The text is sent as it is, spaces and empty text included. The poll at 1000 ms ends the
    // command so the meter reports it.
    for (std::string text : {"ZX 0418", ""}) {
        Rig rig;
        std::string seen = "unset";
        rig.meter.serialWritten = [&](const std::string& s) { seen = s; };
        rig.link.WriteSerialNumber(text);
        EXPECT_EQ(rig.port.writtenText(), "$IDS," + text);
        rig.meter.poll(1000);
        EXPECT_EQ(seen, text);
    }
}

} // namespace
