#include "core/present/PointLists.h"

#include <gtest/gtest.h>

using namespace fm;

// The Quality field: a point measurement's label by its code, cut to the 9 characters of the
// configuration block's field (so a long translation reads as it always did); a Tarvo
// measurement's own control text otherwise.
TEST(QualityText, PointLabelByCodeCutToNineCharactersElseTheControlText) {
    const Translator german = [](const std::string& key, const std::string& text) {
        return key == "Quality_Fair" ? std::string("Ausreichend") : text;
    };
    const struct {
        int16_t quality;
        const char* english;
        const char* translated;
    } cases[] = {
        {1, "Excellent", "Excellent"}, {2, "Good", "Good"}, {3, "Fair", "Ausreiche"},
        {4, "Poor", "Poor"},           {0, "UNKNOWN", "UNKNOWN"}, {9, "UNKNOWN", "UNKNOWN"},
    };
    TarvoConfiguration config;
    TarvoConfiguration::setText(config.controlText, u"OK");
    for (const auto& c : cases) {
        PointHeader header;
        header.set<int16_t>(PointHeader::OffQuality, c.quality);
        EXPECT_EQ(QualityText(config, &header, [](const std::string&, const std::string& t) { return t; }), c.english);
        EXPECT_EQ(QualityText(config, &header, german), c.translated) << c.quality;
    }
    EXPECT_EQ(QualityText(config, nullptr, german), "OK");
}
