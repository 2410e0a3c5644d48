/*
 * Tests the two-way mapping between summary fields and their object names, and the SummaryTexts
 * store, which remembers which fields were filled. Each name must be unique and must map back to
 * its field. An empty text still counts as filled.
 */
#include "core/present/SummaryField.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace fm;

TEST(SummaryField, ObjectNamesAreEdPlusTheNameAndLeadBackToTheirField) {
    EXPECT_STREQ(SummaryFieldName(SummaryField::Width), "edWidth");
    EXPECT_STREQ(SummaryFieldName(SummaryField::StDDischarge), "edStDDischarge");
    EXPECT_STREQ(SummaryFieldName(SummaryField::Temperature), "edTemperature");
    std::set<std::string> seen;
    // The loop covers values 0 through Temperature, so each field in that range must have a name
    // of its own.
    for (int i = 0; i <= static_cast<int>(SummaryField::Temperature); ++i) {
        const auto field = static_cast<SummaryField>(i);
        const std::string name = SummaryFieldName(field);
        EXPECT_TRUE(seen.insert(name).second) << name;
        EXPECT_EQ(SummaryFieldNamed(name), field) << name;
    }
    EXPECT_EQ(SummaryFieldNamed("edNoSuchField"), std::nullopt);
    // The bare name without the prefix is not accepted.
    EXPECT_EQ(SummaryFieldNamed("Width"), std::nullopt);
}

TEST(SummaryField, AFieldFilledWithAnEmptyTextDiffersFromOneNeverFilled) {
    SummaryTexts texts;
    texts.set(SummaryField::StDDischarge, "");
    texts.set(SummaryField::Width, "6.50");
    EXPECT_EQ(texts.get(SummaryField::Width), "6.50");
    EXPECT_EQ(texts.get(SummaryField::Overall), "");
    EXPECT_TRUE(texts.filled(SummaryField::StDDischarge));
    EXPECT_FALSE(texts.filled(SummaryField::Overall));
    std::vector<std::pair<SummaryField, std::string>> seen;
    // Overall was never set, so the callback sees only the two filled fields, the empty one
    // included.
    texts.forEachFilled([&seen](SummaryField f, const std::string& t) { seen.emplace_back(f, t); });
    EXPECT_EQ(seen, (std::vector<std::pair<SummaryField, std::string>>{{SummaryField::StDDischarge, ""},
                                                                       {SummaryField::Width, "6.50"}}));
}
