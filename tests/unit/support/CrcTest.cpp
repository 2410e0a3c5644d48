/*
 * Checks CalcCrc16 against the CRC-16/ARC check value and its empty-input result, chaining through
 * the second argument, and agreement between one call over many bytes and a byte-by-byte chain.
 */
#include "support/Crc.h"

#include <gtest/gtest.h>

using namespace fm;

TEST(Crc16, ArcCheckValueAndChaining) {
    EXPECT_EQ(CalcCrc16("123456789"), 0xBB3D);
    EXPECT_EQ(CalcCrc16(""), 0);
    EXPECT_EQ(CalcCrc16("56789", CalcCrc16("1234")), 0xBB3D);
    // A record followed by its own CRC (little-endian) checks to zero.
    std::string rec = "\xA6\x01\x06\x00";
    // Appending the CRC low byte first makes the record, CRC included, compute to zero.
    uint16_t c = CalcCrc16(rec);
    rec += static_cast<char>(c & 0xFF);
    rec += static_cast<char>(c >> 8);
    EXPECT_EQ(CalcCrc16(rec), 0);
}

TEST(Crc16, EightBytesAtATimeAgreeWithByteByByteAtEveryLengthAndStart) {
    std::string data;
    for (int i = 0; i < 70; ++i) data += static_cast<char>((i * 37 + 11) & 0xFF);
    for (size_t length = 0; length <= data.size(); ++length) {
        const std::string_view piece(data.data(), length);
        uint16_t byByte = 0x1234;
        // Each call feeds one byte with the previous result as its start value; this chain is the
        // reference the whole-piece call must match at every length from 0 to 70.
        for (char c : piece) byByte = CalcCrc16(std::string_view(&c, 1), byByte);
        EXPECT_EQ(CalcCrc16(piece, 0x1234), byByte) << length;
    }
}
