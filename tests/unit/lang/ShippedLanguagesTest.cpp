// The shipped language files against the English reference (Flowmere_EN.LNG holds every key the
// program asks for; LanguageTests and integration.language_files prove that): each language that
// LANGUAGE.INI lists has its file in data/, with a non-empty text for every key that takes the
// English text's arguments.
#include "core/lang/FormatCheck.h"
#include "support/IniFile.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace fm;

TEST(ShippedLanguages, EveryListedFileTranslatesEveryKey) {
    const std::string data = std::string(FLOWMERE_SOURCE_DIR) + "/data/";
    const IniFile english(data + "Flowmere_EN.LNG");
    const auto reference = english.sectionValues("Text");
    ASSERT_GT(reference.size(), 300u);
    // tools/record_language.sh lists a key the program asks for with different English texts
    // apart: no language file could hold the right text for both places.
    EXPECT_TRUE(english.sectionValues("DifferentTexts").empty()) << "keys with different English texts in Flowmere_EN.LNG";
    const auto listed = IniFile(data + "LANGUAGE.INI").sectionValues("Languages");
    ASSERT_FALSE(listed.empty());
    bool englishListed = false;
    for (const auto& [code, name] : listed) {
        SCOPED_TRACE(code + " - " + name);
        englishListed |= code == "EN";
        const std::string path = data + "Flowmere_" + code + ".LNG";
        ASSERT_TRUE(std::filesystem::exists(path)) << "LANGUAGE.INI lists " << code << " but " << path << " is missing";
        const IniFile file(path);
        int missing = 0;
        for (const auto& [key, en] : reference) {
            const std::string text = file.readString("Text", key, "");
            if (text.empty()) {
                if (++missing <= 20) ADD_FAILURE() << "no text for " << key;
                continue;
            }
            EXPECT_TRUE(SameConversions(en, text)) << key << " = \"" << text << "\" against \"" << en << "\"";
        }
        EXPECT_EQ(missing, 0);
    }
    EXPECT_TRUE(englishListed);
}

TEST(ShippedLanguages, KeywordsOtherProgramsReadStayAsTheyAre) {
    // The ZOX data text's keywords and row names, and the beam column names, are read by other
    // programs: every language file translates them to themselves.
    const std::string data = std::string(FLOWMERE_SOURCE_DIR) + "/data/";
    const IniFile english(data + "Flowmere_EN.LNG");
    for (const auto& [code, name] : IniFile(data + "LANGUAGE.INI").sectionValues("Languages")) {
        const IniFile file(data + "Flowmere_" + code + ".LNG");
        for (const char* key : {"File:", "Made_by:", "SensorID:", "Units:", "Measure_time:", "Spacing:",
                                "Upstream_water_level:", "Downstream_water_level:", "Section_method:",
                                "Measure_method:", "NOTES", "END_NOTES", "SUMMARY", "Edge_1", "Edge_1_Depth",
                                "Edge_1_Factor", "Edge_2", "Edge_2_Depth", "Edge_2_Factor", "Position__",
                                "Vertical__", "Mean_Vel._", "Depth_____", "Q_________", "Edge_Q____", "Amp1", "Amp2",
                                "Corr1", "Corr2"}) {
            const std::string en = english.readString("Text", key, "");
            ASSERT_FALSE(en.empty()) << key << " is not in Flowmere_EN.LNG";
            EXPECT_EQ(file.readString("Text", key, ""), en) << code << ": " << key;
        }
    }
}
