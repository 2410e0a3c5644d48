/*
 * Checks that the Tarvo configuration block survives a byte round trip, padding included. It also
 * checks that UTF-16 text fields are cut to 20 characters at their offsets, and that a short
 * fromBytes overwrites only its leading bytes.
 */
#include "core/model/TarvoConfiguration.h"

#include <gtest/gtest.h>

TEST(TarvoConfigurationBlock, BytesRoundTripAndTexts) {
    std::array<uint8_t, fm::TarvoConfiguration::Size> raw;
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>((i * 131 + 7) & 0xFF);
    fm::TarvoConfiguration c;
    c.fromBytes(raw.data(), raw.size());
    EXPECT_EQ(c.toBytes(), raw); // padding and carried bytes survive

    fm::TarvoConfiguration d;
    d.blanking = 0.5f;
    d.edge2Position = 12.0f;
    fm::TarvoConfiguration::setText(d.operatorName, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(fm::TarvoConfiguration::text(d.operatorName), u"ABCDEFGHIJKLMNOPQRST");
    auto b = d.toBytes();
    EXPECT_EQ(b[84], 'A');
    // Two bytes per character: the 20th, 'T', sits at 84 + 2 * 19, and byte 124 is the first one
    // past the field.
    EXPECT_EQ(b[84 + 38], 'T');
    EXPECT_EQ(b[124], 0);

    // A short image leaves the rest of the block as it was.
    fm::TarvoConfiguration e = d;
    e.fromBytes(raw.data(), 12);
    EXPECT_FLOAT_EQ(e.edge2Position, 12.0f);
    EXPECT_NE(e.blanking, 0.5f);
}
