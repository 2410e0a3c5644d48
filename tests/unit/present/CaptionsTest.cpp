/*
 * Tests the caption table. AppendUnitCaptions must glue unit texts directly onto captions that
 * carry a unit and leave the rest unchanged. Each caption needs an object name that is unique and
 * that CaptionNamed maps back to it. Unknown names and bare caption words are expected to give no
 * caption.
 */
#include "core/present/Captions.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace fm;

TEST(Captions, UnitTextsAppendedWithoutBlankToTheCaptionsThatCarryAUnit) {
    Captions c;
    AppendUnitCaptions(c, {.length = "(m)", .discharge = "(m\xB3/s)", .velocity = "(m/s)", .area = "(m\xB2)"});
    EXPECT_EQ(c.get(Caption::Width), "Width(m)");
    EXPECT_EQ(c.get(Caption::TotalDischarge), "Discharge(m\xB3/s)");
    EXPECT_EQ(c.get(Caption::VerticalDischarge), "Discharge(m\xB3/s)");
    EXPECT_EQ(c.get(Caption::MeanVelocity), "Mean Velocity(m/s)");
    EXPECT_EQ(c.get(Caption::TotalArea), "Area(m\xB2)");
    EXPECT_EQ(c.get(Caption::DepthAxis), "Depth(m)");
    EXPECT_EQ(c.get(Caption::SiteName), "Site:"); // no unit
    EXPECT_EQ(c.get(Caption::DepthUncertainty), "Depth");
}

TEST(Captions, ObjectNamesAreUniqueAndLeadBackToTheirCaption) {
    EXPECT_STREQ(CaptionObjectName(Caption::Width), "lbWidth");
    EXPECT_STREQ(CaptionObjectName(Caption::Overall), "lblOverall");
    EXPECT_STREQ(CaptionObjectName(Caption::VerticalMeanVelocity), "lbMeanV");
    EXPECT_EQ(CaptionLanguageKey(Caption::DepthAxis), "VevadiForm_ChartDepth_LeftAxisCaption");
    EXPECT_STREQ(CaptionDefault(Caption::MaxDischargeVertical), "Max. % Q per Vertical");
    std::set<std::string> seen;
    // Walks every enum value from 0 to CaptionCount - 1, so any caption added without its own name
    // breaks uniqueness or the reverse lookup.
    for (size_t i = 0; i < CaptionCount; ++i) {
        const auto caption = static_cast<Caption>(i);
        EXPECT_TRUE(seen.insert(CaptionObjectName(caption)).second) << CaptionObjectName(caption);
        EXPECT_EQ(CaptionNamed(CaptionObjectName(caption)), caption);
    }
    EXPECT_EQ(CaptionNamed("lbNoSuchLabel"), std::nullopt);
    // Lookup is by object name, not caption text, so "Width" without its prefix is not found.
    EXPECT_EQ(CaptionNamed("Width"), std::nullopt);
}
