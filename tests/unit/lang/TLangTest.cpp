/*
 * Tests TLang, which reads the language list from LANGUAGE.INI and the texts from the language
 * file named after the program path, and Translator, which routes key and default lookups.
 * ProgramFolder gives each test its own temporary folder. Each test writes the files it needs,
 * calls Start with the program path and a RecordingUserInterface that collects messages, then
 * checks translation, selection, recording of DEFAULT.LNG or line-break handling.
 */
#include "core/lang/TLang.h"
#include "core/lang/Translator.h"
#include "support/AtomicFile.h"
#include "../support/TempDir.h"

#include <gtest/gtest.h>

using namespace fm;

namespace {
// A program folder with LANGUAGE.INI and the language files the test names.
struct ProgramFolder {
    test::TempDir dir;
    // Start derives the language file names from this path, e.g. Flowmere_DE.LNG beside it.
    std::string program() const { return dir.file("Flowmere"); }
    // A failed ASSERT here only leaves put; the test itself carries on.
    void put(const std::string& name, const std::string& text) { ASSERT_TRUE(writeFileAtomic(dir.file(name), text)); }
};
} // namespace

// An unstarted TLang answers with the default and reports EN at index 0, and lang() returns the
// same object on each call.
TEST(TLang, DefaultInstanceReturnsDefaults) {
    TLang fresh;
    EXPECT_EQ(fresh.Translate("NoFileMessage", "No file to edit."), "No file to edit.");
    EXPECT_EQ(Translator(fresh).key("Q"), "Q");
    EXPECT_EQ(fresh.LanguageCode(), "EN");
    EXPECT_EQ(fresh.SelectedIndex(), 0);
    EXPECT_EQ(&lang(), &lang());
}

TEST(TLang, LookupRules) {
    ProgramFolder f;
    // DEFAULT.LNG exists, so Start does not record.
    f.put("DEFAULT.LNG", "[Text]\r\n");
    f.put("LANGUAGE.INI", "[Languages]\r\nDE=Deutsch\r\nEN=English\r\n[Settings]\r\nSelectedLanguage=0\r\n");
    // The entries cover a key in other case, a quoted trailing blank, an empty value, a repeated
    // key and an empty key.
    f.put("Flowmere_DE.LNG", "[Text]\r\n"
                             "notconnected = \"NICHT VERBUNDEN !\"\r\n"
                             "Loading = \"Laden: \"\r\n"
                             "Empty = \"\"\r\n"
                             "Temperature=Temperatur\r\n"
                             "Temperature=Second\r\n"
                             " = \"empty key\"\r\n");
    RecordingUserInterface ui;
    TLang t;
    t.Start(f.program(), &ui);
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_FALSE(t.Recording());
    EXPECT_EQ(t.LanguageCode(), "DE");
    EXPECT_EQ(t.Translate("NotConnected", "NOT CONNECTED !"), "NICHT VERBUNDEN !"); // case-insensitive key
    EXPECT_EQ(t.Translate("Loading", "Loading: "), "Laden: ");                     // quoted trailing blank kept
    // An empty translation counts as missing and gives the default.
    EXPECT_EQ(t.Translate("Empty", "fallback"), "fallback");
    EXPECT_EQ(t.Translate("Missing", "fallback"), "fallback");
    EXPECT_EQ(t.Translate("", "empty key"), "empty key");
    // key passes the key as its own default; of the two Temperature lines, the first wins.
    EXPECT_EQ(Translator(t).key("Temperature"), "Temperatur"); // first entry counts
    EXPECT_EQ(t.LanguageFilePath(), f.dir.file("Flowmere_DE.LNG"));
}

// The one lookup type: the component it is given, a function of the caller's, or (made without
// either, or with an empty function) the program's component, which answers with the default
// before it is started.
TEST(Translator, AsksItsComponentOrLookupElseTheProgramsComponent) {
    ProgramFolder f;
    f.put("DEFAULT.LNG", "[Text]\r\n");
    f.put("LANGUAGE.INI", "[Languages]\r\nDE=Deutsch\r\n[Settings]\r\nSelectedLanguage=0\r\n");
    f.put("Flowmere_DE.LNG", "[Text]\r\nLoading = \"Laden: \"\r\n");
    RecordingUserInterface ui;
    TLang german;
    german.Start(f.program(), &ui);
    EXPECT_EQ(Translator(german)("Loading", "Loading: "), "Laden: ");
    EXPECT_EQ(Translator(german)("Missing", "fallback"), "fallback");
    // Translator{} asks lang(), which is not started here, so the default comes back.
    EXPECT_EQ(Translator{}("Loading", "Loading: "), "Loading: "); // lang(), not started in unit tests
    EXPECT_EQ(Translator(Translator::Lookup{})("Loading", "Loading: "), "Loading: ");
    const Translator joined([](const std::string& key, const std::string& text) { return key + "=" + text; });
    EXPECT_EQ(joined("K", "text"), "K=text");
    // key hands the key in as both arguments, so Q and Q join to Q=Q.
    EXPECT_EQ(joined.key("Q"), "Q=Q");
    const Translator copy = joined;
    EXPECT_EQ(copy("A", "b"), "A=b");
}

TEST(TLang, ListAndSelection) {
    ProgramFolder f;
    f.put("DEFAULT.LNG", "[Text]\r\n");
    // No Settings section, so Start picks position 1, which is EN.
    f.put("LANGUAGE.INI", "[Languages]\r\nDE=Deutsch\r\nEN=English\r\nFR=Fran\xE7" "ais\r\n");
    f.put("Flowmere_EN.LNG", "[Text]\r\nQ=Q-en\r\n");
    RecordingUserInterface ui;
    TLang t;
    t.Start(f.program(), &ui); // no SelectedLanguage: position 1
    // Entries read "code - name", with the name's bytes kept as they are.
    EXPECT_EQ(t.LanguageEntries(), (std::vector<std::string>{"DE - Deutsch", "EN - English", "FR - Fran\xE7" "ais"}));
    EXPECT_EQ(t.SelectedEntry(), 1);
    EXPECT_EQ(Translator(t).key("Q"), "Q-en");
    EXPECT_TRUE(ui.calls.empty());

    int hooks = 0;
    t.SetLanguageChangedHook([&] { ++hooks; });
    // Flowmere_FR.LNG is missing. The result is one error naming the full path and false; the
    // English file stays and the hook is not called.
    EXPECT_FALSE(t.SelectLanguage(2, &ui)); // no Flowmere_FR.LNG
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].kind, MessageKind::Error);
    EXPECT_EQ(ui.calls[0].text, "File not found: " + f.dir.file("Flowmere_FR.LNG"));
    EXPECT_EQ(Translator(t).key("Q"), "Q-en"); // the previous file stays in use
    EXPECT_EQ(hooks, 0);

    // The failed choice still moved the selection: storing it records index 2.
    EXPECT_TRUE(t.StoreSelection());
    EXPECT_EQ(t.SelectedIndex(), 2);
    EXPECT_TRUE(t.SelectLanguage(1, &ui));
    EXPECT_EQ(hooks, 1);
    // An index past the list falls back to entry 0, DE, whose file is missing, so this fails too.
    EXPECT_EQ(t.SelectLanguage(7, &ui), false); // out of range: first entry, DE, file missing
    EXPECT_EQ(t.SelectedEntry(), 0);
}

TEST(TLang, MissingLanguageIniOffersEnglishOnly) {
    ProgramFolder f;
    f.put("DEFAULT.LNG", "[Text]\r\n");
    RecordingUserInterface ui;
    TLang t;
    t.Start(f.program(), &ui); // position 1 does not exist: falls back to "EN - English"
    EXPECT_EQ(t.LanguageEntries(), std::vector<std::string>{"EN - English"});
    EXPECT_EQ(t.LanguageCode(), "EN");
    ASSERT_EQ(ui.calls.size(), 1u); // Flowmere_EN.LNG is not there either
    EXPECT_EQ(t.Translate("X", "x"), "x");
}

// Without DEFAULT.LNG, Start records. Each Translate call is appended in call order, repeats and
// empty keys included, and Finish writes them out as DEFAULT.LNG.
TEST(TLang, RecordingWritesTemplateWithDuplicates) {
    ProgramFolder f;
    f.put("LANGUAGE.INI", "[Languages]\r\nNL=Nederlands\r\n[Settings]\r\nSelectedLanguage=0\r\n");
    RecordingUserInterface ui;
    TLang t;
    t.Start(f.program(), &ui);
    EXPECT_TRUE(t.Recording());
    EXPECT_EQ(ui.calls.size(), 1u);   // missing Flowmere_NL.LNG is reported ...
    EXPECT_EQ(t.LanguageCode(), "NL"); // ... and taken into use all the same
    t.Translate("Angle", "Angle");
    t.Translate("Angle", "Angle");
    t.Translate("", "no key");
    t.Translate("NoVerticalsData", "No verticals data in file:\r\n");
    t.Translate("Folder", "Two\nlines in C:\\data");
    ASSERT_TRUE(t.Finish());
    // Values are quoted, CR LF and LF alike are stored as backslash-n, a backslash is doubled, and
    // lines end in CR LF.
    EXPECT_EQ(*readFile(f.dir.file("DEFAULT.LNG")), "[Text]\r\nAngle = \"Angle\"\r\nAngle = \"Angle\"\r\n = \"no key\"\r\n"
                                                    "NoVerticalsData = \"No verticals data in file:\\n\"\r\n"
                                                    "Folder = \"Two\\nlines in C:\\\\data\"\r\n");
    // The next run finds the template and does not record.
    TLang next;
    next.Start(f.program(), &ui);
    EXPECT_FALSE(next.Recording());
}

TEST(TLang, ShippedFilesSelectEnglish) {
    std::string bin = std::string(FLOWMERE_SOURCE_DIR) + "/data/";
    ProgramFolder f;
    f.put("DEFAULT.LNG", "[Text]\r\n");
    // Copies the shipped LANGUAGE.INI and English file; with them, Start must select EN among four
    // entries.
    f.put("LANGUAGE.INI", *readFile(bin + "LANGUAGE.INI"));
    f.put("Flowmere_EN.LNG", *readFile(bin + "Flowmere_EN.LNG"));
    RecordingUserInterface ui;
    TLang t;
    t.Start(f.program(), &ui);
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_EQ(t.LanguageCode(), "EN");
    EXPECT_EQ(t.LanguageEntries().size(), 4u);
    // The shipped text wins over the empty default.
    EXPECT_EQ(t.Translate("UserAction", ""), " User Action :");
}

// A translation holds line breaks as \n and gives them back in the English text's style.
TEST(TLang, LineBreaksInTranslations) {
    ProgramFolder f;
    f.put("DEFAULT.LNG", "[Text]\r\n");
    f.put("LANGUAGE.INI", "[Languages]\r\nDE=Deutsch\r\n[Settings]\r\nSelectedLanguage=0\r\n");
    // In the file, backslash-n is a break and a doubled backslash is one backslash; other escapes
    // stay as written.
    f.put("Flowmere_DE.LNG", "[Text]\r\n"
                             "NoVerticalsData = \"Keine Lotrechten in der Datei:\\n\"\r\n"
                             "Two = \"Erste\\nzweite %d\"\r\n"
                             "Path = \"C:\\\\daten\\neu \\x\"\r\n"
                             "Trailing = \"Ende\\\"\r\n");
    TLang t;
    t.Start(f.program(), nullptr);
    // A break is written back in the English text's style: CR LF here, because the default has CR
    // LF.
    EXPECT_EQ(t.Translate("NoVerticalsData", "No verticals data in file:\r\n"), "Keine Lotrechten in der Datei:\r\n");
    EXPECT_EQ(t.Translate("Two", "First\nsecond %d"), "Erste\nzweite %d");   // the English text's LF
    EXPECT_EQ(t.Translate("Two", "First second %d"), "Erste\r\nzweite %d"); // none: CR LF
    EXPECT_EQ(t.Translate("Path", "C:\\data"), "C:\\daten\r\neu \\x");   // \\ one backslash, \x stays
    // A backslash right before the closing quote is kept as one backslash.
    EXPECT_EQ(t.Translate("Trailing", "End\\"), "Ende\\");

    struct Case {
        std::string text, stored;
    } cases[] = {{"a\r\nb", "a\\nb"}, {"a\nb\rc", "a\\nb\\nc"}, {"C:\\x\\n", "C:\\\\x\\\\n"}, {"\r\n\r\n", "\\n\\n"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TLang::EncodeText(c.text), c.stored);
        // This builds the expected LF-style decoding: CR LF collapses to LF and a lone CR becomes
        // LF.
        std::string back; // every break as LF
        for (size_t i = 0; i < c.text.size(); ++i)
            if (c.text[i] != '\r') back += c.text[i];
            else if (i + 1 >= c.text.size() || c.text[i + 1] != '\n') back += '\n';
        // The second argument is the break to write in place of each backslash-n.
        EXPECT_EQ(TLang::DecodeText(c.stored, "\n"), back) << c.stored;
    }
}

