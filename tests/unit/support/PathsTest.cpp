/*
 * Tests the path helpers (base names, companion and export names, extension changes, reducing
 * outside names to one safe component) and the file layer: atomic replacement of one or several
 * files, size-guarded reading, folder creation and writability checks, removal of stale
 * temporaries, and same-file detection across links. Each test works in its own TempDir, and the
 * permission cases are skipped when running as root.
 */
#include "support/AtomicFile.h"
#include "support/SafeFiles.h"
#include "support/Paths.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include <vector>
#include <sys/stat.h>

using namespace fm;

TEST(Paths, BaseName) {
    struct Case {
        const char* path;
        const char* base;
    } cases[] = {
        {"/data/M1.cfg", "M1"}, {"/data/a.b.tsv", "a"}, {"abc", "abc"},          {"/data/.hidden.x", ".hidden.x"},
        {"MEAS.01.cfg", "MEAS"}, {"/d.x/plain", "plain"}, {"/data/123.ZOX", "123"}, {"", ""},
    };
    // BaseName stops at the first dot of the file name, ignores dots in folder names, and keeps a
    // name that starts with a dot whole.
    for (const auto& c : cases) EXPECT_EQ(BaseName(c.path), c.base) << c.path;
}

TEST(Paths, CompanionAndExportNames) {
    const int tarvo = kTarvoMeasurementKind, zox = 2, qqc = 3;
    // For the Tarvo kind the companion goes into a folder named after the base name, while the
    // other kinds shown put it beside the file.
    EXPECT_EQ(CompanionFilePath("/data/M1.cfg", ".INI", tarvo), "/data/M1/M1.INI");
    EXPECT_EQ(CompanionFilePath("/data/M2.zox", ".INI", zox), "/data/M2.INI");
    EXPECT_EQ(CompanionFilePath("/data/a.b.tsv", ".INI", zox), "/data/a.INI");
    EXPECT_EQ(CompanionFilePath("/data/Q.QQC", ".TXT", qqc), "/data/Q.TXT");
    // Export names also cut at the first dot, so MEAS.01 becomes MEAS, and a relative path stays
    // relative.
    EXPECT_EQ(DeriveExportFileName("/data/MEAS.01.cfg", ".XML", tarvo), "/data/MEAS/MEAS.XML");
    EXPECT_EQ(DeriveExportFileName("MEAS.01.cfg", ".XML", tarvo), "MEAS/MEAS.XML");
    EXPECT_EQ(DeriveExportFileName("/data/123.ZOX", ".XML", zox), "/data/123.XML");
    // The suffix is appended to the base name as given, so it need not start with a dot.
    EXPECT_EQ(DeriveExportFileName("/data/123.ZOX", "_DEPTH.TXT", zox), "/data/123_DEPTH.TXT");
    // A name without '.' keeps its folder once (it is not repeated in front of itself).
    EXPECT_EQ(DeriveExportFileName("/data/abc", ".JAU", zox), "/data/abc.JAU");
    // ChangeFileExt replaces only the last extension and appends when the file name has no dot,
    // even if a folder name has one.
    EXPECT_EQ(ChangeFileExt("/data/a.b.tsv", ".ZOX"), "/data/a.b.ZOX");
    EXPECT_EQ(ChangeFileExt("/opt.d/Flowmere", ".INI"), "/opt.d/Flowmere.INI");
    EXPECT_EQ(ChangeFileExt("/opt/flowmere-cli", "_DE.LNG"), "/opt/flowmere-cli_DE.LNG");
    // DirectoryOf keeps the trailing slash and gives "" for a bare name.
    EXPECT_EQ(DirectoryOf("/a/b.c"), "/a/");
    EXPECT_EQ(DirectoryOf("b.c"), "");
    EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
}

TEST(Paths, SanitizeFileName) {
    // Only the last component survives, with backslashes also treated as separators; ".." or an
    // empty last part becomes "_", and control characters are dropped.
    EXPECT_EQ(SanitizeFileName("../../etc/passwd"), "passwd");
    EXPECT_EQ(SanitizeFileName("C:\\x\\M1.ZOX"), "M1.ZOX");
    EXPECT_EQ(SanitizeFileName(".."), "_");
    EXPECT_EQ(SanitizeFileName("a\nb\x01.ZOX"), "ab.ZOX");
    EXPECT_EQ(SanitizeFileName("dir/"), "_");
}

TEST(AtomicFile, WritesReplacesAndReports) {
    fm::test::TempDir dir;
    std::string p = dir.file("out.txt");
    ASSERT_TRUE(writeFileAtomic(p, "first"));
    // The second write replaces the first and keeps its embedded NUL, so the content is handled by
    // size, not as a C string.
    ASSERT_TRUE(writeFileAtomic(p, std::string("sec\0nd", 6)));
    EXPECT_EQ(*readFile(p), std::string("sec\0nd", 6));
    // Only the target is left: no temporary files.
    int count = 0;
    // Only regular files are counted, so a leftover temporary would make this 2.
    for (auto& e : std::filesystem::directory_iterator(dir.path())) count += e.is_regular_file();
    EXPECT_EQ(count, 1);

    WriteResult bad = writeFileAtomic(dir.file("missing/out.txt"), "x");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("missing/out.txt"), std::string::npos);
    // readFile returns an empty optional for a missing file, for a folder and for a file over the
    // size limit.
    EXPECT_FALSE(readFile(dir.file("missing/out.txt")));
    EXPECT_FALSE(readFile(dir.path())); // a folder is not a file
    EXPECT_FALSE(readFile(p, 3));       // over the size guard
}

// Sizes around the first read's buffer (the size + 1, at least 4 KiB) and its growth, and files
// that are not what their size says (/proc): every byte comes back, the size guard holds.
TEST(AtomicFile, ReadsEveryByteOfEverySize) {
    fm::test::TempDir dir;
    // Each size is written with varying bytes and read back whole.
    for (size_t size : {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{4097}, size_t{70000}}) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
        const std::string p = dir.file("f" + std::to_string(size));
        ASSERT_TRUE(writeFileAtomic(p, bytes));
        EXPECT_EQ(readFile(p), bytes) << size;
        // The guard accepts a file exactly at the limit and refuses it when the limit is one byte
        // smaller.
        EXPECT_TRUE(readFile(p, size)) << size;
        if (size > 0) {
            EXPECT_FALSE(readFile(p, size - 1)) << size;
        }
    }
    // Size 0 on stat, text on read.
    const auto status = readFile("/proc/self/status");
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("Name:"), std::string::npos);
}

TEST(AtomicFile, UnwritableFolderLeavesOldFile) {
    if (!fm::test::permissionsEnforced()) GTEST_SKIP() << "root ignores permissions";
    fm::test::TempDir dir;
    std::string p = dir.file("keep.txt");
    ASSERT_TRUE(writeFileAtomic(p, "old"));
    ::chmod(dir.path().c_str(), 0555);
    // With the folder read-only it is reported as unwritable, and the replacement fails without
    // touching the old file.
    EXPECT_FALSE(directoryWritable(dir.path()));
    EXPECT_FALSE(writeFileAtomic(p, "new").ok);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(*readFile(p), "old");
}

TEST(AtomicFile, MakeDirectories) {
    fm::test::TempDir dir;
    // Missing parents are created in the same call.
    EXPECT_TRUE(makeDirectories(dir.file("a/b/c")));
    EXPECT_TRUE(directoryExists(dir.file("a/b/c")));
    EXPECT_TRUE(directoryWritable(dir.file("a/b/c")));
}

namespace {
std::vector<std::string> folderNames(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Sorted because directory_iterator yields entries in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(AtomicFile, SeveralFilesAllOrNothing) {
    fm::test::TempDir dir;
    // writeFilesAtomic takes pairs of path and content.
    ASSERT_TRUE(writeFilesAtomic({{dir.file("a.txt"), "old a"}, {dir.file("b.txt"), "old b"}}));
    // The second file cannot be made: the first keeps its old content and no temporary is left.
    WriteResult r = writeFilesAtomic({{dir.file("a.txt"), "new a"}, {dir.file("none/b.txt"), "new b"}});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("none/b.txt"), std::string::npos) << r.error;
    EXPECT_EQ(*readFile(dir.file("a.txt")), "old a");
    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"a.txt", "b.txt"}));
    // With both paths valid, the whole batch is replaced.
    ASSERT_TRUE(writeFilesAtomic({{dir.file("a.txt"), "new a"}, {dir.file("b.txt"), "new b"}}));
    EXPECT_EQ(*readFile(dir.file("b.txt")), "new b");
}

TEST(AtomicFile, StaleTemporariesOfTheTargetAreRemoved) {
    fm::test::TempDir dir;
    // What a killed write of out.txt leaves; a temporary of another file and a look-alike stay.
    for (const char* name : {".out.txt.tmpAbC123", ".out.txt.tmpzzzzzz", ".other.txt.tmpAbC123", ".out.txt.tmpkeep-me"})
        ASSERT_TRUE(writeFileAtomic(dir.file(name), "x"));
    // This write removes the two entries made of ".out.txt.tmp" followed by six letters or digits;
    // the expected list shows what must remain.
    ASSERT_TRUE(writeFileAtomic(dir.file("out.txt"), "data"));
    EXPECT_EQ(folderNames(dir.path()),
              (std::vector<std::string>{".other.txt.tmpAbC123", ".out.txt.tmpkeep-me", "out.txt"}));
}

TEST(AtomicFile, SameFile) {
    fm::test::TempDir dir;
    const std::string a = dir.file("a.dat");
    ASSERT_TRUE(writeFileAtomic(a, "x"));
    ASSERT_TRUE(makeDirectories(dir.file("sub")));
    ASSERT_EQ(::link(a.c_str(), dir.file("hard.dat").c_str()), 0);
    ASSERT_EQ(::symlink("a.dat", dir.file("soft.dat").c_str()), 0);
    // SameFile resolves "..", hard links and symbolic links in either argument.
    EXPECT_TRUE(SameFile(a, dir.file("sub/../a.dat")));
    EXPECT_TRUE(SameFile(a, dir.file("hard.dat")));
    EXPECT_TRUE(SameFile(dir.file("soft.dat"), a));
    EXPECT_TRUE(SameFile(dir.file("new.ini"), dir.file("sub/../new.ini"))); // neither exists yet
    // An existing file and a path that does not exist do not match.
    EXPECT_FALSE(SameFile(a, dir.file("new.ini")));
    ASSERT_TRUE(writeFileAtomic(dir.file("b.dat"), "x"));
    EXPECT_FALSE(SameFile(a, dir.file("b.dat")));
    // A message comes back when an output and an input are one file, here soft.dat and a.dat, and
    // "" when none are.
    EXPECT_NE(OutputReplacesInput({dir.file("b.dat"), dir.file("soft.dat")}, {a}).find("is the same file as"),
              std::string::npos);
    EXPECT_EQ(OutputReplacesInput({dir.file("b.dat")}, {a}), "");
}
