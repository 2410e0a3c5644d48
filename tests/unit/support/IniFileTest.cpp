/*
 * Tests the INI store: how text is parsed into sections and keys, how writes rewrite the backing
 * file while keeping comments, unknown lines and line endings, and how failures are reported. A
 * store built from text has no file and refuses writes. A store built from a path reads the file
 * again, so two stores on one file see each other's writes. IniUpdate holds a store's writes back
 * until commit performs a single rewrite.
 */
#include "support/AtomicFile.h"
#include "support/IniFile.h"
#include "support/IniUpdate.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace fm;

TEST(IniFile, ReadRules) {
    IniFile ini = IniFile::fromText("; comment\r\n"
                                    "orphan=before any section\r\n"
                                    "[Settings]\r\n"
                                    "  powerlaw = 7 \r\n"
                                    "UseBeam3=0\r\n"
                                    "UseCompass=-3\r\n"
                                    "Units=abc\r\n"
                                    "Big=99999999999\r\n"
                                    "Threshold= 1.25\r\n"
                                    "Comma=1,25\r\n"
                                    "Quoted=\"Loading: \"\r\n"
                                    "Single='x'\r\n"
                                    "Half=\"open\r\n"
                                    "Empty=\r\n"
                                    "PowerLaw=8\r\n"
                                    "[settings]\r\n"
                                    "Later=1\r\n");
    EXPECT_EQ(ini.readInteger("SETTINGS", "PowerLaw", 6), 7); // case-insensitive, blanks ignored, first wins
    EXPECT_FALSE(ini.readBool("Settings", "UseBeam3", true));
    EXPECT_TRUE(ini.readBool("Settings", "UseCompass", false)); // any non-zero integer
    EXPECT_EQ(ini.readInteger("Settings", "Units", 0), 0);      // not a number -> default
    EXPECT_TRUE(ini.readBool("Settings", "Units", true));
    EXPECT_EQ(ini.readInteger("Settings", "Big", 5), 5);        // out of range -> default
    EXPECT_DOUBLE_EQ(ini.readFloat("Settings", "Threshold", 0), 1.25);
    // A decimal comma is not a number, so the default comes back.
    EXPECT_DOUBLE_EQ(ini.readFloat("Settings", "Comma", -1), -1);
    // One pair of matching double or single quotes is removed, keeping the space inside them,
    // while an unmatched quote stays part of the value.
    EXPECT_EQ(ini.readString("Settings", "Quoted", ""), "Loading: ");
    EXPECT_EQ(ini.readString("Settings", "Single", ""), "x");
    EXPECT_EQ(ini.readString("Settings", "Half", ""), "\"open");
    // An empty value counts as present and returns "", not the default.
    EXPECT_EQ(ini.readString("Settings", "Empty", "dflt"), "");
    EXPECT_EQ(ini.readString("Settings", "Missing", "dflt"), "dflt");
    // Keys that come before the first section belong to no section.
    EXPECT_EQ(ini.readString("Settings", "orphan", "none"), "none");
    EXPECT_EQ(ini.readString("Settings", "Later", "none"), "none"); // only the first [Settings] counts
    EXPECT_EQ(ini.readString("Other", "PowerLaw", "none"), "none");
    // sectionValues keeps keys in file order and with their own spelling.
    auto values = ini.sectionValues("settings");
    ASSERT_GE(values.size(), 2u);
    EXPECT_EQ(values[0].first, "powerlaw");
    EXPECT_EQ(values[1].first, "UseBeam3");
}

TEST(IniFile, GarbageNeverCrashes) {
    std::string junk;
    // 4096 varying bytes, then short malformed lines and NUL bytes, before one valid section at
    // the very end.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919) & 0xFF);
    static const char tail[] = "\n[\n]\n=\n==\n[x\n[]]\nk=v\n\0\0\n[Settings]\nPowerLaw=9";
    // sizeof counts the literal's closing NUL, so subtracting one appends only the embedded NULs.
    junk.append(tail, sizeof tail - 1);
    IniFile ini = IniFile::fromText(junk);
    EXPECT_EQ(ini.readInteger("Settings", "PowerLaw", 6), 9);
    EXPECT_EQ(ini.readInteger("Nothing", "PowerLaw", 6), 6);
    EXPECT_FALSE(ini.writeInteger("Settings", "PowerLaw", 1)); // no file behind it
    EXPECT_FALSE(ini.lastError().empty());
}

TEST(IniFile, WritesReachTheFileAndKeepEverythingElse) {
    test::TempDir dir;
    std::string p = dir.file("Flowmere.INI");
    ASSERT_TRUE(writeFileAtomic(p, "; keep me\r\n[Settings]\r\nUseBeam3=1\r\nstrange line\r\n\r\n[ZOX]\r\nDataDirectory=/z\r\n"));
    IniFile ini(p);
    EXPECT_TRUE(ini.fileLoaded());
    // The existing line is replaced where it stands and takes the caller's spelling, usebeam3.
    ASSERT_TRUE(ini.writeBool("settings", "usebeam3", false));
    ASSERT_TRUE(ini.writeInteger("Settings", "PowerLaw", 4));
    ASSERT_TRUE(ini.writeFloat("Settings", "BottomCoefficient", 0.86f));
    ASSERT_TRUE(ini.writeString("Torvel", "DataDirectory", "/t"));
    // New keys go after the last key line of their section, ahead of the unrecognised line, and a
    // new section goes at the end. 0.86f is written as 0.86, without float noise. The comment, the
    // blank line and [ZOX] are kept byte for byte.
    EXPECT_EQ(*readFile(p), "; keep me\r\n[Settings]\r\nusebeam3=0\r\nPowerLaw=4\r\nBottomCoefficient=0.86\r\n"
                            "strange line\r\n\r\n[ZOX]\r\nDataDirectory=/z\r\n[Torvel]\r\nDataDirectory=/t\r\n");
    // A second store on the same file sees it all; the first sees outside changes too.
    IniFile other(p);
    EXPECT_DOUBLE_EQ(other.readFloat("Settings", "BottomCoefficient", 0), 0.86);
    ASSERT_TRUE(other.writeInteger("Settings", "PowerLaw", 3));
    // The first store reads the file again, so it returns the other store's 3 rather than its own
    // 4.
    EXPECT_EQ(ini.readInteger("Settings", "PowerLaw", 6), 3);
}

TEST(IniFile, ValuesCannotInjectLines) {
    test::TempDir dir;
    IniFile ini(dir.file("side.INI"));
    // CR and LF are dropped from a written value, so it cannot start a new line, section or key.
    ASSERT_TRUE(ini.writeString("Settings", "StationNr", "12\r\n[Settings]\r\nUnits=1"));
    ASSERT_TRUE(ini.writeString("Settings", "Padded", "  a b "));
    ASSERT_TRUE(ini.writeString("Settings", "Quoted", "\"q\""));
    IniFile again(dir.file("side.INI"));
    EXPECT_EQ(again.readString("Settings", "StationNr", ""), "12[Settings]Units=1");
    EXPECT_EQ(again.readInteger("Settings", "Units", 0), 0);
    // Leading and trailing blanks and surrounding quotes come back exactly as written, even though
    // reading trims blanks and strips one pair of quotes.
    EXPECT_EQ(again.readString("Settings", "Padded", ""), "  a b ");
    EXPECT_EQ(again.readString("Settings", "Quoted", ""), "\"q\"");
    // Only [Settings] exists, so the injected header never became a section.
    EXPECT_EQ(again.sectionNames().size(), 1u);
}

TEST(IniFile, MissingFileIsCreatedByTheFirstWrite) {
    test::TempDir dir;
    std::string p = dir.file("new.INI");
    IniFile ini(p);
    // A missing file is not an error for reading: the store stays empty and creates nothing.
    EXPECT_FALSE(ini.fileLoaded());
    EXPECT_EQ(ini.readString("Settings", "SelectedLanguageName", "EN"), "EN");
    EXPECT_FALSE(fileExists(p));
    ASSERT_TRUE(ini.writeString("Settings", "SelectedLanguageName", "DE"));
    // The first write creates the file with CRLF line ends.
    EXPECT_EQ(*readFile(p), "[Settings]\r\nSelectedLanguageName=DE\r\n");
    ASSERT_TRUE(ini.eraseKey("Settings", "SelectedLanguageName"));
    EXPECT_EQ(ini.readString("Settings", "SelectedLanguageName", "EN"), "EN");
}

TEST(IniFile, LfFilesStayLf) {
    test::TempDir dir;
    std::string p = dir.file("lf.INI");
    ASSERT_TRUE(writeFileAtomic(p, "[A]\nx=1"));
    IniFile ini(p);
    ASSERT_TRUE(ini.writeInteger("A", "y", 2));
    // Lines written to an LF file use LF, and the missing final line end is added.
    EXPECT_EQ(*readFile(p), "[A]\nx=1\ny=2\n");
}

TEST(IniFile, UnusablePathsReportErrors) {
    test::TempDir dir;
    ASSERT_TRUE(writeFileAtomic(dir.file("plain"), "x"));
    IniFile underFile(dir.file("plain/sub.INI")); // a file where a folder should be
    // Reads fall back to defaults, while the write fails with an error that names the path.
    EXPECT_EQ(underFile.readInteger("Settings", "PowerLaw", 6), 6);
    EXPECT_FALSE(underFile.writeInteger("Settings", "PowerLaw", 9));
    EXPECT_NE(underFile.lastError().find("plain/sub.INI"), std::string::npos);

    ASSERT_TRUE(makeDirectories(dir.file("folder.INI"))); // exists but is no readable file
    IniFile folder(dir.file("folder.INI"));
    // A folder at the file's path makes the write fail and is left in place.
    EXPECT_FALSE(folder.writeBool("Settings", "UseBeam3", true));
    EXPECT_TRUE(directoryExists(dir.file("folder.INI")));
}

TEST(IniFile, FailedWriteIsReportedAndNotPretended) {
    if (!test::permissionsEnforced()) GTEST_SKIP() << "root ignores permissions";
    test::TempDir dir;
    std::string p = dir.file("ro.INI");
    ASSERT_TRUE(writeFileAtomic(p, "[Settings]\r\nPowerLaw=5\r\n"));
    IniFile ini(p);
    ::chmod(dir.path().c_str(), 0555);
    EXPECT_FALSE(ini.writeInteger("Settings", "PowerLaw", 9));
    EXPECT_FALSE(ini.lastError().empty());
    EXPECT_EQ(ini.readInteger("Settings", "PowerLaw", 6), 5); // the store still shows the file
    ::chmod(dir.path().c_str(), 0755);

    // A file that exists but cannot be read is never replaced by a near-empty one.
    ::chmod(p.c_str(), 0200);
    IniFile unreadable(p);
    EXPECT_EQ(unreadable.readInteger("Settings", "PowerLaw", 6), 6);
    EXPECT_FALSE(unreadable.writeInteger("Settings", "Units", 1));
    ::chmod(p.c_str(), 0600);
    EXPECT_EQ(*readFile(p), "[Settings]\r\nPowerLaw=5\r\n");
}

TEST(IniFile, UpdateWritesAllKeysInOneRewrite) {
    fm::test::TempDir dir;
    const std::string path = dir.file("s.ini");
    ASSERT_TRUE(writeFileAtomic(path, "[Settings]\r\nA=0\r\nB=1\r\n"));
    IniFile ini(path);
    {
        IniUpdate update(ini);
        // Inside an IniUpdate, writes still return true but only change the store.
        EXPECT_TRUE(ini.writeBool("Settings", "A", true));
        EXPECT_TRUE(ini.writeBool("Settings", "B", false));
        EXPECT_TRUE(ini.writeString("Other", "C", "x"));
        // The store shows the new values; the file still holds the old ones, all of them.
        EXPECT_TRUE(ini.readBool("Settings", "A", false));
        EXPECT_EQ(*readFile(path), "[Settings]\r\nA=0\r\nB=1\r\n");
        IniFile other(path);
        // A second store reads the file and sees the old value.
        EXPECT_FALSE(other.readBool("Settings", "A", true));
        // commit performs the single rewrite of all three changes, including the new section.
        EXPECT_TRUE(update.commit());
    }
    EXPECT_EQ(*readFile(path), "[Settings]\r\nA=1\r\nB=0\r\n[Other]\r\nC=x\r\n");

    // A rewrite that fails is reported, and the store shows the file again.
    IniFile lost(dir.file("gone/s.ini"));
    IniUpdate lostUpdate(lost);
    lost.writeBool("Settings", "A", true);
    std::string error;
    // The folder gone does not exist, so commit fails and the error names the path.
    EXPECT_FALSE(lostUpdate.commit(&error));
    EXPECT_NE(error.find("gone/s.ini"), std::string::npos);
    EXPECT_FALSE(lost.readBool("Settings", "A", false));
}
