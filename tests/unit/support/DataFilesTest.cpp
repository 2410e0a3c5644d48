/*
 * Tests where data files are looked up and where settings, side files and language choices are
 * written, both for an installed layout (prefix/bin next to prefix/share/flowmere) and for a
 * portable folder. Each test builds its tree and XDG variables inside one TempDir, hands the bin
 * folder to the code and compares the paths it returns. Snapshots of the prefix taken before and
 * after prove that an installed program leaves it untouched.
 */
#include "core/lang/TLang.h"
#include "core/lang/Translator.h"
#include "core/settings/SettingsLocation.h"
#include "support/AtomicFile.h"
#include "support/DataFiles.h"
#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

using namespace fm;

namespace {
// Every file under a folder with its contents: a tree must come out of a run exactly as it went in.
std::map<std::string, std::string> snapshot(const std::string& root) {
    // Keyed by full path, with folders mapped to "<dir>" and unreadable files to "?", so a new
    // folder, a new file or changed content each shows up as a difference.
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        files[e.path().string()] = e.is_regular_file() ? readFile(e.path().string()).value_or("?") : "<dir>";
    return files;
}

// An installed tree prefix/{bin,share/flowmere} and the user's XDG folders, all inside one TempDir.
struct InstalledTree {
    test::TempDir dir;
    std::string prefix = dir.file("usr");
    std::string bin = prefix + "/bin/";
    std::string share = prefix + "/share/flowmere/";
    test::ScopedEnv dataHome{"XDG_DATA_HOME", dir.file("home/.local/share")};
    // DataFolders is expected to skip the relative entry and to give sys2 with a single slash
    // before flowmere.
    test::ScopedEnv dataDirs{"XDG_DATA_DIRS", "relative/ignored:" + dir.file("sys1") + ":" + dir.file("sys2/")};
    test::ScopedEnv config{"XDG_CONFIG_HOME", dir.file("home/.config")};
    test::ScopedEnv cache{"XDG_CACHE_HOME", dir.file("home/.cache")};
    InstalledTree() {
        makeDirectories(bin);
        makeDirectories(share);
    }
    void put(const std::string& path, const std::string& text) { ASSERT_TRUE(writeFileAtomic(path, text)); }
};
} // namespace

TEST(DataFiles, SearchOrderBesideThenShareThenXdg) {
    InstalledTree t;
    const std::string home = t.dir.file("home/.local/share/flowmere/"), sys1 = t.dir.file("sys1/flowmere/"),
                      sys2 = t.dir.file("sys2/flowmere/");
    // The folders are listed even though none of the XDG ones exist yet, and the share folder is
    // spelled relative to bin rather than normalised.
    EXPECT_EQ(DataFolders(t.bin), (std::vector<std::string>{t.bin, t.bin + "../share/flowmere/", home, sys1, sys2}));
    for (const auto& folder : {home, sys1, sys2}) makeDirectories(folder);
    struct Case {
        const char* name;
        std::vector<std::string> holders;
        std::string found;
    } cases[] = {
        {"A", {t.bin, t.share, home, sys1}, t.bin + "A"},
        {"B", {t.share, home, sys2}, t.bin + "../share/flowmere/B"},
        {"C", {home, sys1}, home + "C"},
        {"D", {sys1, sys2}, sys1 + "D"},
        {"E", {sys2}, sys2 + "E"},
        {"F", {}, ""},
    };
    // Each case writes its file into every holder, and FindDataFile must return the holder that
    // comes first in search order, or "" when there is none; for example, B lies in share, home
    // and sys2 and is found in share.
    for (const auto& c : cases) {
        for (const auto& folder : c.holders) t.put(folder + c.name, c.name);
        EXPECT_EQ(FindDataFile(c.name, t.bin), c.found) << c.name;
    }
    // sub has no share folder next to it, so the search passes the directory named A and goes on
    // to the XDG folders, where case A left a file in home.
    makeDirectories(t.dir.file("sub/A"));
    EXPECT_EQ(FindDataFile("A", t.dir.file("sub")), home + "A"); // a folder of that name is passed over
}

TEST(DataFiles, InstalledProgramWritesOnlyToUserFolders) {
    InstalledTree t;
    // The layout counts as installed because bin/../share/flowmere exists.
    EXPECT_TRUE(InstalledLayout(t.bin));
    const auto before = snapshot(t.prefix);
    EXPECT_EQ(WritableFolder(t.bin, UserFolderKind::Config), t.dir.file("home/.config/flowmere/"));
    EXPECT_EQ(ResolveSettingsPath("", t.bin), t.dir.file("home/.config/flowmere/Flowmere.INI"));
    EXPECT_EQ(ResolveSideFileFolder(t.bin), t.dir.file("home/.cache/flowmere/"));
    EXPECT_EQ(WritableFolder(t.bin, UserFolderKind::Data), t.dir.file("home/.local/share/flowmere/"));
    // Resolving the side-file folder also creates it on disk.
    EXPECT_TRUE(directoryExists(t.dir.file("home/.cache/flowmere")));
    EXPECT_EQ(snapshot(t.prefix), before); // not even a writability probe

    // The same folder without share/flowmere beside it is portable: files stay beside the program.
    std::filesystem::remove_all(t.prefix + "/share");
    // With the share folder gone, Config resolves to the bin folder itself, trailing slash
    // included.
    EXPECT_FALSE(InstalledLayout(t.bin));
    EXPECT_EQ(WritableFolder(t.bin, UserFolderKind::Config), t.bin);
    EXPECT_EQ(ResolveSettingsPath("", t.bin), t.bin + "Flowmere.INI");
}

TEST(DataFiles, InstalledLanguagesKeepTheChoiceInTheUserConfig) {
    InstalledTree t;
    // The shipped list selects index 0, EN, and the language files exist only in share.
    t.put(t.share + "LANGUAGE.INI", "[Languages]\r\nEN=English\r\nXX=Test\r\n[Settings]\r\nSelectedLanguage=0\r\n");
    t.put(t.share + "Flowmere_EN.LNG", "[Text]\r\nQ=Q-en\r\n");
    t.put(t.share + "Flowmere_XX.LNG", "[Text]\r\nQ=Q-xx\r\n");
    const auto before = snapshot(t.prefix);
    RecordingUserInterface ui;
    {
        TLang l;
        // The LNG names follow the program's file name, for example Flowmere plus _EN.LNG.
        l.Start(t.bin + "Flowmere", &ui);
        EXPECT_TRUE(l.Recording()); // no DEFAULT.LNG anywhere
        EXPECT_EQ(l.LanguageCode(), "EN"); // the shipped selection
        EXPECT_EQ(l.LanguageFilePath(), t.bin + "../share/flowmere/Flowmere_EN.LNG");
        EXPECT_TRUE(l.SelectLanguage(1, &ui));
        EXPECT_EQ(Translator(l).key("Q"), "Q-xx");
        // The choice goes to the user's config folder, while the shipped LANGUAGE.INI under share
        // stays as it was.
        EXPECT_TRUE(l.StoreSelection());
        EXPECT_EQ(l.SelectionFilePath(), t.dir.file("home/.config/flowmere/LANGUAGE.INI"));
        EXPECT_EQ(l.SelectedIndex(), 1);
        EXPECT_TRUE(l.Finish());
        // Finish writes the recorded template into the user data folder, where the next start
        // finds it.
        EXPECT_TRUE(fileExists(t.dir.file("home/.local/share/flowmere/DEFAULT.LNG")));
    }
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_EQ(snapshot(t.prefix), before);
    // The next start takes the user's choice; the template written last time stops the recording.
    TLang next;
    next.Start(t.bin + "Flowmere", &ui);
    EXPECT_FALSE(next.Recording());
    EXPECT_EQ(next.LanguageCode(), "XX");
    EXPECT_EQ(Translator(next).key("Q"), "Q-xx");
    // A language file missing everywhere is reported where it belongs, beside the list.
    t.put(t.share + "LANGUAGE.INI", "[Languages]\r\nEN=English\r\nXX=Test\r\nYY=Missing\r\n");
    next.Start(t.bin + "Flowmere", &ui);
    EXPECT_FALSE(next.SelectLanguage(2, &ui));
    ASSERT_EQ(ui.calls.size(), 1u);
    // The reported path is the shipped list's folder as spelled from bin, not a user folder.
    EXPECT_EQ(ui.calls[0].text, "File not found: " + t.bin + "../share/flowmere/Flowmere_YY.LNG");
}

TEST(DataFiles, PortableProgramKeepsTheChoiceInItsOwnList) {
    test::TempDir dir;
    test::ScopedEnv config{"XDG_CONFIG_HOME", dir.file("cfg")};
    ASSERT_TRUE(writeFileAtomic(dir.file("LANGUAGE.INI"), "[Languages]\r\nEN=English\r\nXX=Test\r\n"));
    ASSERT_TRUE(writeFileAtomic(dir.file("Flowmere_XX.LNG"), "[Text]\r\n"));
    TLang l;
    // A null user interface is accepted by both Start and SelectLanguage.
    l.Start(dir.file("Flowmere"), nullptr);
    EXPECT_TRUE(l.SelectLanguage(1, nullptr));
    EXPECT_TRUE(l.StoreSelection());
    EXPECT_EQ(l.SelectionFilePath(), dir.file("LANGUAGE.INI"));
    // In a portable folder the index is stored in the list's own [Settings] section.
    EXPECT_EQ(IniFile(dir.file("LANGUAGE.INI")).readInteger("Settings", "SelectedLanguage", -1), 1);
    EXPECT_FALSE(fileExists(dir.file("cfg/flowmere/LANGUAGE.INI")));
}
