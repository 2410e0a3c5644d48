// Any bytes as the meter's answers: line assembly, the reply handler in every mode, the connect
// sequence, listings (plain and extended), downloads and the listing-entry parser must never
// crash, read out of bounds or hang. The line and the clock are simulated, so time-outs cost
// nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/link/ZoxLink.h"
#include "core/link/ZoxListing.h"
#include "support/SerialMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t selector = data[0];
    const std::vector<uint8_t> reply(data + 1, data + size);

    fm::ManualSerialClock clock(selector & 0x3F);
    fm::MemorySerialPort port(clock);
    port.open();
    fm::TZOXLink link(port, clock);
    std::vector<std::string> listing;
    link.events.listingLine = [&](const std::string& line) {
        if (listing.size() < 4096) listing.push_back(line);
    };
    // The whole answer comes after the program's first command, in pieces over time.
    bool answered = false;
    port.onHostWrite = [&](const uint8_t*, size_t) {
        if (answered) return;
        answered = true;
        size_t piece = 1 + (selector & 0x0F) * 37;
        for (size_t at = 0, n = 0; at < reply.size(); at += piece, ++n)
            port.deliver(std::vector<uint8_t>(reply.begin() + static_cast<std::ptrdiff_t>(at),
                                              reply.begin() + static_cast<std::ptrdiff_t>(std::min(reply.size(), at + piece))),
                         static_cast<int64_t>(n * 40));
    };

    switch (selector >> 6) {
    case 0: // connect: identify, wake-up, identify again, then the listing to its end
        link.ConnectInstrument();
        if (!link.failed()) link.Wait();
        break;
    case 1: // a listing of either form, with the terminator in force
        link.ExtendedListing = (selector & 0x10) != 0;
        port.write("$LSD");
        link.StartListing('>', 3000);
        link.Wait();
        break;
    case 2: { // a download of a size taken from the answer itself
        long long fileSize = static_cast<long long>(reply.size() % 700);
        fm::ZoxDownload d = link.ReceiveFile("M0001.ZOX", fileSize);
        // A complete download holds every byte; any other holds only the bytes that arrived.
        const size_t expected = d.complete ? static_cast<size_t>(fileSize) : d.received;
        if (d.data.size() != expected || d.received > static_cast<size_t>(fileSize)) __builtin_trap();
        if (d.checksumOk && !d.complete) __builtin_trap();
        break;
    }
    default: // every mode fed byte by byte, without waiting
        for (fm::ReplyMode mode : {fm::rmIdle, fm::rmMatchLine, fm::rmListing}) {
            link.BeginReply("VER", 100, mode);
            for (uint8_t b : reply) link.ComTerminalChar(b);
            link.TimeOutTimerTimer();
        }
        (void)fm::TZOXLink::SplitFields(std::string(reply.begin(), reply.end()), ">,");
        break;
    }

    for (const std::string& line : listing) {
        for (bool extended : {false, true}) {
            fm::ZoxListingFields f = fm::ParseListingEntry(line, extended);
            (void)fm::ParseListedSize(f.sizeText, fm::TZOXLink::kMaxFileSize);
        }
    }
    return 0;
}
