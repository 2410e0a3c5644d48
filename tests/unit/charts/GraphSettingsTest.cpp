// Graph-axis dialog: the values shown, the number check and the apply order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/charts/GraphSettings.h"
#include "support/Format.h"

namespace fm {
namespace {

// Records every setter call in order.
class RecordingAxes : public GraphAxes {
public:
    // Each setter appends its name and value formatted by strf, so the vector records both the
    // order and the arguments of an apply.
    std::vector<std::string> calls;
    bool leftAutomatic() const override { return true; }
    bool leftInverted() const override { return false; }
    bool bottomAutomatic() const override { return false; }
    // Reading formats each bound with two decimals, so -1.234 is shown as "-1.23".
    double leftMinimum() const override { return -1.234; }
    double leftMaximum() const override { return 0; }
    double bottomMinimum() const override { return -0.2; }
    // 20.205 comes back as "20.20", not "20.21": the stored double lies just below the decimal
    // text, and the formatting rounds that stored value.
    double bottomMaximum() const override { return 20.205; }
    void setLeftInverted(bool on) override { calls.push_back(strf("inverted %d", on)); }
    void setLeftAutomatic(bool on) override { calls.push_back(strf("leftAuto %d", on)); }
    void setBottomAutomatic(bool on) override { calls.push_back(strf("bottomAuto %d", on)); }
    void setLeftMinimum(double v) override { calls.push_back(strf("leftMin %g", v)); }
    void setLeftMaximum(double v) override { calls.push_back(strf("leftMax %g", v)); }
    void setBottomMinimum(double v) override { calls.push_back(strf("bottomMin %g", v)); }
    void setBottomMaximum(double v) override { calls.push_back(strf("bottomMax %g", v)); }
};

TEST(GraphSettings, ReadsTheChartsAxes) {
    RecordingAxes axes;
    const GraphSettingsValues v = ReadGraphSettings(axes);
    EXPECT_TRUE(v.leftAutomatic);
    EXPECT_FALSE(v.invertAxis);
    EXPECT_FALSE(v.bottomAutomatic);
    EXPECT_EQ(v.leftMinimum, "-1.23");
    EXPECT_EQ(v.leftMaximum, "0.00");
    EXPECT_EQ(v.bottomMinimum, "-0.20");
    EXPECT_EQ(v.bottomMaximum, "20.20");
}

TEST(GraphSettings, ApplyOrderAndStopAtABadField) {
    GraphSettingsValues v;
    v.invertAxis = true;
    v.leftAutomatic = false;
    v.bottomAutomatic = true;
    v.leftMinimum = "-2";
    v.leftMaximum = "0.5";
    v.bottomMinimum = "1";
    v.bottomMaximum = "9.25";
    RecordingAxes axes;
    // None means every field parsed. The recorded order is the three flags (inverted, left
    // automatic, bottom automatic), then the left minimum and maximum, then the bottom minimum and
    // maximum.
    EXPECT_EQ(ApplyGraphSettings(v, axes), GraphSettingsField::None);
    EXPECT_EQ(axes.calls, (std::vector<std::string>{"inverted 1", "leftAuto 0", "bottomAuto 1", "leftMin -2",
                                                     "leftMax 0.5", "bottomMin 1", "bottomMax 9.25"}));

    // A comma as the decimal separator is not a number here.
    v.bottomMinimum = "1,5";
    RecordingAxes stopped;
    EXPECT_EQ(ApplyGraphSettings(v, stopped), GraphSettingsField::BottomMinimum);
    // Five calls are recorded: the three flags plus the left minimum and maximum. The failing
    // bottom minimum and everything after it are skipped.
    EXPECT_EQ(stopped.calls.size(), 5u); // everything before the bad field was applied
}

TEST(GraphSettings, NumberCheck) {
    // Surrounding spaces and exponent form pass. Empty text, trailing characters, "nan" and "inf"
    // are refused.
    for (const char* good : {"0", "-1.5", " 2.25 ", "1e3"}) EXPECT_TRUE(IsGraphSettingsNumber(good)) << good;
    for (const char* bad : {"", "abc", "1,5", "nan", "inf", "2x"}) EXPECT_FALSE(IsGraphSettingsNumber(bad)) << bad;
}

} // namespace
} // namespace fm
