#include "core/present/SummaryField.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace fm;

TEST(SummaryField, ObjectNamesAreEdPlusTheNameAndLeadBackToTheirField) {
    EXPECT_STREQ(SummaryFieldName(SummaryField::Width), "edWidth");
    EXPECT_STREQ(SummaryFieldName(SummaryField::StDDischarge), "edStDDischarge");
    EXPECT_STREQ(SummaryFieldName(SummaryField::Temperature), "edTemperature");
    std::set<std::string> seen;
    for (int i = 0; i <= static_cast<int>(SummaryField::Temperature); ++i) {
        const auto field = static_cast<SummaryField>(i);
        const std::string name = SummaryFieldName(field);
        EXPECT_TRUE(seen.insert(name).second) << name;
        EXPECT_EQ(SummaryFieldNamed(name), field) << name;
    }
    EXPECT_EQ(SummaryFieldNamed("edNoSuchField"), std::nullopt);
    EXPECT_EQ(SummaryFieldNamed("Width"), std::nullopt);
}
