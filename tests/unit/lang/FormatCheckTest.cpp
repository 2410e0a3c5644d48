/*
 * Tests the check that a translated text takes the same printf arguments as its English default.
 * It covers how conversions are pulled out of a text and how two such lists compare. It also
 * covers how TLang falls back and warns on a mismatching entry, and sweeps every .LNG file in the
 * source data folder.
 */
#include "core/lang/FormatCheck.h"
#include "core/lang/TLang.h"
#include "support/AtomicFile.h"
#include "support/IniFile.h"
#include "../support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace fm;

TEST(FormatCheck, ConversionsOfAText) {
    using V = std::vector<std::string>;
    EXPECT_EQ(PrintfConversions("Vertical %d at %.2f m"), (V{"d", "f"}));
    // Flags, widths and precisions are dropped and length letters kept. %x is listed as u, %* adds
    // its own * before the d, and %% adds nothing.
    EXPECT_EQ(PrintfConversions("%-9.9s|%5.1lf|%ld|%x|%*d|%%|%c%p"), (V{"s", "lf", "ld", "u", "*", "d", "c", "p"}));
    // A percent sign that does not start an accepted conversion yields "!".
    EXPECT_EQ(PrintfConversions("100 %"), (V{"!"}));
    EXPECT_EQ(PrintfConversions("% of Total Q"), (V{"!"}));
    // %n and the positional %1$d are not accepted either, and each gives "!".
    EXPECT_EQ(PrintfConversions("%n %1$d"), (V{"!", "!"}));
}

TEST(FormatCheck, TranslationAgainstItsDefault) {
    struct Case {
        const char* english;
        const char* translation;
        bool ok;
    } cases[] = {
        {"Vertical %d at %.2f m", "Lotrechte %i bei %8.3f m", true}, // widths and d/i may differ
        {"Vertical %d at %.2f m", "bei %.2f m Lotrechte %d", false},  // order swapped
        {"Vertical %d", "Lotrechte %s", false},                      // would read a number as text
        {"Vertical %d", "Lotrechte", false},                         // one argument left over
        {"No file", "Keine Datei %s", false},                        // reads an argument never passed
        {"No file", "Keine Datei %n", false},
        {"% of Total Q", "% des Gesamt-Q", true},                    // plain text with percent signs
        {"% of Total Q", "Anteil (%) an Q", true},
        {"Done 100%%", "Fertig 100 %", false},                       // a format gets a stray '%'
        {"Done 100%%", "Fertig 100%%", true},
    };
    // Texts without a real conversion still compare. "% of Total Q" and "Anteil (%) an Q" each
    // give one "!" and match, while "Done 100%%" gives nothing against the "!" of "Fertig 100 %".
    for (const auto& c : cases) EXPECT_EQ(SameConversions(c.english, c.translation), c.ok) << c.english << " / " << c.translation;
}

TEST(FormatCheck, MismatchingEntryGivesTheDefaultAndIsReportedOnce) {
    test::TempDir dir;
    ASSERT_TRUE(writeFileAtomic(dir.file("DEFAULT.LNG"), "[Text]\r\n"));
    // Both languages hold a Count entry with %s against the default's %d, and index 0 selects DE.
    ASSERT_TRUE(writeFileAtomic(dir.file("LANGUAGE.INI"), "[Languages]\r\nDE=Deutsch\r\nNL=Nederlands\r\n[Settings]\r\nSelectedLanguage=0\r\n"));
    ASSERT_TRUE(writeFileAtomic(dir.file("Flowmere_DE.LNG"), "[Text]\r\nCount = \"%s Lotrechten\"\r\nGood = \"%d Lotrechten\"\r\n"));
    ASSERT_TRUE(writeFileAtomic(dir.file("Flowmere_NL.LNG"), "[Text]\r\nCount = \"%s verticalen\"\r\n"));
    std::vector<std::string> warnings;
    TLang t;
    t.SetWarningSink([&](const std::string& w) { warnings.push_back(w); });
    RecordingUserInterface ui;
    t.Start(dir.file("Flowmere"), &ui);
    EXPECT_EQ(t.Translate("Count", "%d verticals"), "%d verticals");
    // A key differing only in case finds the same entry and adds no second warning.
    EXPECT_EQ(t.Translate("count", "%d verticals"), "%d verticals");
    EXPECT_EQ(t.Translate("Good", "%d verticals"), "%d Lotrechten");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Count"), std::string::npos);
    EXPECT_NE(warnings[0].find("Flowmere_DE.LNG"), std::string::npos);
    // Selecting NL loads another file, whose bad Count entry is warned about once more.
    ASSERT_TRUE(t.SelectLanguage(1, &ui)); // another file: reported again, for that file
    EXPECT_EQ(t.Translate("Count", "%d verticals"), "%d verticals");
    EXPECT_EQ(warnings.size(), 2u);
}

// Every shipped language file: each text takes the arguments of the English reference text.
TEST(FormatCheck, ShippedLanguageFilesMatchTheEnglishFormats) {
    namespace fs = std::filesystem;
    const std::string data = std::string(FLOWMERE_SOURCE_DIR) + "/data/";
    IniFile english(data + "Flowmere_EN.LNG");
    const auto reference = english.sectionValues("Text");
    ASSERT_FALSE(reference.empty());
    int files = 0;
    // The English file lies in the same folder and is checked against itself.
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".LNG") continue;
        ++files;
        IniFile file(entry.path().string());
        for (const auto& [key, text] : file.sectionValues("Text")) {
            // A key missing from the English file is compared against an empty text, so any
            // conversion in the translation fails.
            const std::string en = english.readString("Text", key, "");
            EXPECT_TRUE(SameConversions(en, text)) << name << ": " << key << " = \"" << text << "\" against \"" << en << "\"";
        }
    }
    EXPECT_GE(files, 1);
}
