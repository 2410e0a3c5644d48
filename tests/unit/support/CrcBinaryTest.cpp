/*
 * Tests the CRC-16 routine, including chaining through its second argument as the start value. It
 * also tests the little-endian ByteWriter, ByteReader and FixedRecord helpers, with their failure
 * rules for short input and out-of-range writes.
 */
#include "support/BinaryIo.h"
#include "support/Crc.h"

#include <gtest/gtest.h>

using namespace fm;

TEST(Crc16, ArcCheckValueAndChaining) {
    EXPECT_EQ(CalcCrc16("123456789"), 0xBB3D);
    EXPECT_EQ(CalcCrc16(""), 0);
    // Passing the CRC of the first part as the start value for the rest gives the CRC of the
    // whole.
    EXPECT_EQ(CalcCrc16("56789", CalcCrc16("1234")), 0xBB3D);
    // A record followed by its own CRC (little-endian) checks to zero.
    std::string rec = "\xA6\x01\x06\x00";
    uint16_t c = CalcCrc16(rec);
    rec += static_cast<char>(c & 0xFF);
    rec += static_cast<char>(c >> 8);
    EXPECT_EQ(CalcCrc16(rec), 0);
}

// Lengths 0 to 70 cover every remainder of eight-byte blocks several times. Each is compared with
// single-byte steps from the start value 0x1234.
TEST(Crc16, EightBytesAtATimeAgreeWithByteByByteAtEveryLengthAndStart) {
    std::string data;
    for (int i = 0; i < 70; ++i) data += static_cast<char>((i * 37 + 11) & 0xFF);
    for (size_t length = 0; length <= data.size(); ++length) {
        const std::string_view piece(data.data(), length);
        uint16_t byByte = 0x1234;
        for (char c : piece) byByte = CalcCrc16(std::string_view(&c, 1), byByte);
        EXPECT_EQ(CalcCrc16(piece, 0x1234), byByte) << length;
    }
}

TEST(BinaryIo, LittleEndianRoundTrip) {
    ByteWriter w;
    w.u8(0xA6);
    // -2 is written as FE FF, low byte first.
    w.i16(-2);
    w.u32(0x12345678);
    w.f32(1.5f);
    w.f64(-0.25);
    w.u16chars(u"Ab");
    w.zeros(3);
    EXPECT_EQ(w.data().substr(0, 7), std::string("\xA6\xFE\xFF\x78\x56\x34\x12", 7));
    ByteReader r(w.data());
    EXPECT_EQ(r.u8(), 0xA6);
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.u32(), 0x12345678u);
    EXPECT_EQ(r.f32(), 1.5f);
    EXPECT_EQ(r.f64(), -0.25);
    EXPECT_EQ(r.u16chars(2), u"Ab");
    EXPECT_EQ(r.bytes(3), std::string(3, '\0'));
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
    EXPECT_TRUE(w.patchU16(1, 0x0102));
    // A four-byte patch three bytes before the end would run past it, so it is refused.
    EXPECT_FALSE(w.patchU32(w.size() - 3, 0));
}

TEST(BinaryIo, ShortInputFailsWithoutReadingPast) {
    std::string three("\x01\x02\x03", 3);
    ByteReader r(three);
    // A failed read returns 0 and does not move the position.
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.position(), 0u);
    EXPECT_EQ(r.u8(), 0); // stays failed
    ByteReader r2(three);
    EXPECT_EQ(r2.u16chars(SIZE_MAX / 2 + 1), u""); // huge counts never overflow the check
    EXPECT_FALSE(r2.ok());
    ByteReader r3(three);
    EXPECT_FALSE(r3.seek(4));
    ByteReader r4(three);
    // Seeking to the end is allowed and seeking past it is not, and a read at the end fails.
    EXPECT_TRUE(r4.seek(3));
    EXPECT_EQ(r4.bytes(1), "");
    EXPECT_FALSE(r4.ok());
}

TEST(BinaryIo, FixedRecordKeepsUnknownBytes) {
    std::string src;
    for (int i = 0; i < 16; ++i) src += static_cast<char>(0xF0 + i);
    ByteReader r(src);
    FixedRecord<16> rec;
    ASSERT_TRUE(rec.readFrom(r));
    rec.setU16(2, 0x4142);
    // Text is cut to the width minus one, so the four bytes hold 'xyz' plus a terminating zero.
    rec.setText(8, 4, "xyzzy");
    rec.setU32(14, 7); // does not fit: ignored
    // Bytes 14 to 17 would pass the 16-byte end, so u32 at 14 reads 0.
    EXPECT_EQ(rec.u32(14), 0u);
    EXPECT_EQ(rec.text(8, 4), "xyz");
    ByteWriter w;
    rec.writeTo(w);
    std::string expect = src;
    expect[2] = 0x42;
    expect[3] = 0x41;
    expect.replace(8, 4, std::string("xyz\0", 4));
    EXPECT_EQ(w.data(), expect);
}
