// The connect window's logic: listing fields, the naming rules of stored downloads, and the
// retrieve loop against the stand-in meter on an in-memory line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../../tools/zox_standin/MeterModel.h"
#include "core/link/ZoxConnect.h"
#include "support/DateTime.h"
#include "support/SerialMemory.h"
#include "support/SerialTask.h"

namespace {

using namespace fm;
namespace fs = std::filesystem;

// Each instance makes a fresh empty folder under the system temp folder and removes it with its
// contents on destruction. The name joins the process id and a counter, so test processes running
// side by side, and several instances in one test, never share a folder.
struct TempDir {
    fs::path path;
    TempDir() {
        // The counter is shared by every TempDir in the process and grows on each construction, so
        // two folders made in the same test get different suffixes.
        static int n = 0;
        path = fs::temp_directory_path() / ("fm_zox_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
        // The folder is emptied first, so files left by an earlier run that got the same process
        // id and counter cannot show up in files().
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string str() const { return path.string(); }
    // Lists only regular files, leaving out subfolders, in sorted order, so tests can compare
    // against a literal vector. The FallbackNames cases depend on this because they put folders in
    // the way of names.
    std::vector<std::string> files() const {
        std::vector<std::string> v;
        // This is a non-recursive iterator, so a file written into a subfolder would not be
        // listed.
        for (auto& e : fs::directory_iterator(path))
            if (e.is_regular_file()) v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    }
};

// Reads the whole file as raw bytes, so embedded NULs or CRs are compared exactly.
std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// These four bytes are the payload for every StoreDownloadedFile call below, and contents() checks
// them against "data".
const std::vector<uint8_t> kData = {'d', 'a', 't', 'a'};

// Fields are taken by column position, not by splitting on spaces. In plain mode the fourth field
// is the last-access date. In extended mode that position holds the site name instead.
TEST(ZoxListing, FieldsByPosition) {
    std::string plain = "M0001.ZOX        2048 2024-03-15 14:25 2024-03-16 08:00";
    ZoxListingFields p = ParseListingEntry(plain, false);
    EXPECT_EQ(p.fileName, "M0001.ZOX");
    EXPECT_EQ(p.sizeText, "2048");
    EXPECT_EQ(p.created, "2024-03-15 14:25");
    EXPECT_EQ(p.lastAccess, "2024-03-16 08:00");
    EXPECT_EQ(p.siteName, "");

    // In extended mode the text after the created date becomes siteName. Here that is "~ABC", with
    // its tilde still in place at parse time.
    std::string ext = "M0002.ZOX          12 2024-03-15 14:25 ~ABC";
    ZoxListingFields e = ParseListingEntry(ext, true);
    EXPECT_EQ(e.sizeText, "12");
    EXPECT_EQ(e.siteName, "~ABC");
    // A line too short to reach the size column gives an empty sizeText rather than an error.
    EXPECT_EQ(ParseListingEntry("short", true).sizeText, "");
}

// The second argument of ParseListedSize is an inclusive upper bound. With a limit of 1000, "1000"
// passes and "1001" and "2048" are refused. Signs, a leading '$', trailing letters, the empty text
// and a 20-digit value beyond long long all give nullopt.
TEST(ZoxListing, ListedSizeMustBeAPlainDecimal) {
    struct Case {
        const char* text;
        std::optional<long long> size;
    } cases[] = {{"999", 999}, {"0", 0}, {"2048", std::nullopt}, {"", std::nullopt}, {"-1", std::nullopt}, {"+5", std::nullopt},
                 {"$1F", std::nullopt}, {"12a", std::nullopt}, {"1000", 1000}, {"1001", std::nullopt},
                 {"99999999999999999999", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(ParseListedSize(c.text, 1000), c.size) << c.text;
}

TEST(ZoxListing, Headers) {
    EXPECT_EQ(PlainListingHeader(), "     FileName  | Size   |     Created    |   Last Access  ");
    EXPECT_EQ(ExtendedListingHeader(), "     FileName  | Size   |     Created    |   Site Name    ");
}

// The rules these cases trace are as follows. A plain listing keeps the meter's name and puts the
// suffix at the very end. An extended listing with a site of two or more characters uses the site,
// with the suffix before ".ZOX". A leading '~' is dropped and the extension becomes ".QQC". The
// site is cut to 20 characters, so the 22 letters after '~' become "ABCDEFGHIJKLMNOPQRST". Path
// parts and control characters are stripped, and a name of only ".." becomes "_".
TEST(ZoxStore, NamingRules) {
    struct Case {
        const char* name;
        const char* site;
        const char* suffix;
        bool extended;
        const char* stored;
    } cases[] = {
        {"M0001.ZOX", "", "", false, "M0001.ZOX"},
        {"M0001.ZOX", "", "_XXX", false, "M0001.ZOX_XXX"},
        {"M0001.ZOX", "RIVER1", "", false, "M0001.ZOX"}, // plain listing: no site rule
        {"M0001.ZOX", "~ABC", "", true, "ABC.QQC"},
        {"M0001.ZOX", "~ABC", "_XXX", true, "ABC_XXX.QQC"},
        {"M0001.ZOX", "RIVER1", "", true, "RIVER1.ZOX"},
        {"M0001.ZOX", "RIVER1", "_XXX", true, "RIVER1_XXX.ZOX"},
        {"M0001.ZOX", "R", "", true, "M0001.ZOX"}, // one character is no site name
        {"M0001.ZOX", "~ABCDEFGHIJKLMNOPQRSTUV", "", true, "ABCDEFGHIJKLMNOPQRST.QQC"},
        // Names from the meter never leave the folder.
        {"M0001.ZOX", "../../evil", "", true, "evil.ZOX"},
        {"M0001.ZOX", "..\\..\\evil", "", true, "evil.ZOX"},
        {"M0001.ZOX", "~../x", "", true, "x.QQC"},
        {"M0001.ZOX", "..", "", true, "_.ZOX"},
        {"../../M7.ZOX", "", "", false, "M7.ZOX"},
        {"a\x01" "b\r", "", "", false, "ab"},
    };
    // Each case gets its own folder and UI recorder, so a file from an earlier case can never
    // trigger an overwrite question.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.site + " / " + c.suffix);
        TempDir dir;
        RecordingUserInterface ui;
        // The date-time argument of 0 matters only when a fallback name is needed, and none is in
        // these cases.
        ZoxStoreOutcome o = StoreDownloadedFile(dir.str(), c.name, c.site, c.suffix, c.extended, kData, 0, ui);
        EXPECT_EQ(o.kind, ZoxStoreOutcome::Stored);
        // Exactly one file in the folder shows the name was sanitised inside the folder and
        // nothing else was written there.
        EXPECT_EQ(dir.files(), std::vector<std::string>{c.stored});
        EXPECT_EQ(o.path, (dir.path / c.stored).string());
        EXPECT_EQ(contents(dir.path / c.stored), "data");
        EXPECT_TRUE(ui.calls.empty());
    }
}

// An existing regular file at the target raises one Warning question. The recorder's answers are
// used in order. Cancel gives Skipped and leaves "old" untouched. The next call, answered Ok,
// overwrites it.
TEST(ZoxStore, OverwriteQuestion) {
    TempDir dir;
    std::ofstream(dir.path / "RIVER1.ZOX") << "old";
    RecordingUserInterface ui;
    ui.answers = {Answer::Cancel, Answer::Ok};
    ZoxStoreOutcome o = StoreDownloadedFile(dir.str(), "M1.ZOX", "RIVER1", "", true, kData, 0, ui);
    EXPECT_EQ(o.kind, ZoxStoreOutcome::Skipped);
    EXPECT_EQ(contents(dir.path / "RIVER1.ZOX"), "old");
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].kind, MessageKind::Warning);
    EXPECT_EQ(ui.calls[0].text, "File already exists. Overwrite ? ");

    o = StoreDownloadedFile(dir.str(), "M1.ZOX", "RIVER1", "", true, kData, 0, ui);
    EXPECT_EQ(o.kind, ZoxStoreOutcome::Stored);
    EXPECT_EQ(contents(dir.path / "RIVER1.ZOX"), "data");
}

// When the chosen name cannot be created, the store falls back along a fixed chain, and a folder
// is used here to block each name.
TEST(ZoxStore, FallbackNames) {
    // The last fallback name is built from this moment as yymmdd_hhmmss plus "_XXX.ZOX". For
    // 2024-03-15 14:25:01 that gives "240315_142501_XXX.ZOX".
    const double now = EncodeDateTime(2024, 3, 15, 14, 25, 1);
    {
        // The site name's file cannot be made (a folder holds the name): file name + ".ZOX".
        TempDir dir;
        // With the site name blocked, the next choice is the meter's file name with the suffix,
        // then ".ZOX", which gives "M1.ZOX_XXX.ZOX".
        fs::create_directories(dir.path / "RIVER1_XXX.ZOX");
        RecordingUserInterface ui;
        ZoxStoreOutcome o = StoreDownloadedFile(dir.str(), "M1.ZOX", "RIVER1", "_XXX", true, kData, now, ui);
        EXPECT_EQ(o.kind, ZoxStoreOutcome::Stored);
        EXPECT_EQ(dir.files(), std::vector<std::string>{"M1.ZOX_XXX.ZOX"});
    }
    {
        // Both fail: the date-time name, asked nothing.
        TempDir dir;
        // Both the site name and the file-name fallback are blocked here, so only the date-time
        // name is left.
        fs::create_directories(dir.path / "RIVER1.ZOX");
        fs::create_directories(dir.path / "M1.ZOX.ZOX");
        RecordingUserInterface ui;
        StoreDownloadedFile(dir.str(), "M1.ZOX", "RIVER1", "", true, kData, now, ui);
        EXPECT_EQ(dir.files(), std::vector<std::string>{"240315_142501_XXX.ZOX"});
        EXPECT_TRUE(ui.calls.empty()); // a folder in the way is no file to overwrite
    }
    {
        // Plain listing: straight to the date-time name.
        TempDir dir;
        // In a plain listing the first name tried is the meter's name itself, "M0001.ZOX". With
        // that blocked, the store skips the file-name-plus-".ZOX" step.
        fs::create_directories(dir.path / "M0001.ZOX");
        RecordingUserInterface ui;
        StoreDownloadedFile(dir.str(), "M0001.ZOX", "", "", false, kData, now, ui);
        EXPECT_EQ(dir.files(), std::vector<std::string>{"240315_142501_XXX.ZOX"});
    }
    {
        // In a folder that does not exist every name fails. The outcome is Failed with exactly one
        // Error message, and no question is asked.
        RecordingUserInterface ui;
        ZoxStoreOutcome o =
            StoreDownloadedFile("/nonexistent/folder", "M1.ZOX", "", "", false, kData, now, ui);
        EXPECT_EQ(o.kind, ZoxStoreOutcome::Failed);
        ASSERT_EQ(ui.calls.size(), 1u);
        EXPECT_EQ(ui.calls[0].kind, MessageKind::Error);
        EXPECT_EQ(ui.calls[0].text, "File cannot be created.");
    }
}

// The arrow is a 14-character line with one head, and each Tick moves it one place. Traced:
// lines[12] (tick 13) reaches position 13. Tick 14 keeps the position and turns the head to '<'.
// Tick 27 is back at position 0, and tick 28 turns the head to '>' again. The whole cycle is 28
// ticks.
TEST(ZoxConnect, SplashArrowRunsToTheEndsAndBack) {
    SplashArrow a;
    EXPECT_EQ(a.Line(), ">-------------");
    std::vector<std::string> lines;
    for (int i = 0; i < 28; ++i) lines.push_back(a.Tick());
    EXPECT_EQ(lines[0], "->------------");
    EXPECT_EQ(lines[12], "------------->");
    EXPECT_EQ(lines[13], "-------------<"); // past the end: stays there, turns round
    EXPECT_EQ(lines[14], "------------<-");
    EXPECT_EQ(lines[26], "<-------------");
    EXPECT_EQ(lines[27], ">-------------");
}

// Connects a ZoxConnectSession to the meter model over the in-memory line, and records status and
// splash events for the tests to inspect.
struct SessionRig {
    // Members are built in declaration order. The clock, port and ui must therefore come before
    // session, which is handed references to them.
    ManualSerialClock clock{0};
    MemorySerialPort port{clock};
    RecordingUserInterface ui;
    ZoxConnectSession session{port, clock, ui};
    standin::MeterModel meter;
    std::vector<std::string> statuses;
    std::vector<std::pair<bool, std::string>> splashes;

    explicit SessionRig(standin::MeterOptions o) : meter(std::move(o)) {
        port.onHostWrite = [this](const uint8_t* d, size_t n) {
            // Polling before feeding lets the meter act on the time that passed since the last
            // bytes, before the new bytes arrive.
            meter.poll(clock.nowMs());
            meter.feed(d, n, clock.nowMs());
        };
        // Replies are queued for when the line is free, so they arrive after any bytes still in
        // flight on a paced line.
        meter.send = [this](const std::vector<uint8_t>& bytes) { port.deliverAt(bytes, port.lineFreeAtMs()); };
        session.onStatus = [this](const std::string& s) { statuses.push_back(s); };
        session.onSplash = [this](bool shown, const std::string& m) { splashes.emplace_back(shown, m); };
        // "memory" is the name the tests pass in the available-port list. WindowShown refuses a
        // PortName that is not in that list.
        session.PortName = "memory";
    }
    // Contents are generated from the name and size, so tests can compare stored files with
    // meter.files[i].data.
    void addFile(const std::string& name, size_t size, const std::string& site) {
        standin::MeterFile f;
        f.name = name;
        f.data = standin::generatedContents(name, size);
        f.site = site;
        meter.files.push_back(f);
    }
};

// The INI file does not exist yet, so LoadSettings yields the defaults "COM1" and an empty folder.
// StoreSettings writes Comport under [Settings] and DataDirectory under [ZOX], and a second
// IniFile reads them back from disk.
TEST(ZoxConnect, SettingsKeys) {
    TempDir dir;
    IniFile ini((dir.path / "Flowmere.INI").string());
    SessionRig rig({});
    rig.session.LoadSettings(ini);
    EXPECT_EQ(rig.session.PortName, "COM1");
    EXPECT_EQ(rig.session.Directory, "");
    rig.session.PortName = "/dev/ttyUSB0";
    rig.session.Directory = "/data/zox";
    ASSERT_TRUE(rig.session.StoreSettings(ini));
    IniFile again((dir.path / "Flowmere.INI").string());
    EXPECT_EQ(again.readString("Settings", "Comport", ""), "/dev/ttyUSB0");
    EXPECT_EQ(again.readString("ZOX", "DataDirectory", ""), "/data/zox");
}

// A stored port missing from the list gives exactly one message. The port is never opened and
// nothing is written.
TEST(ZoxConnect, StoredPortMustExist) {
    SessionRig rig({});
    rig.session.PortName = "/dev/ttyGONE";
    EXPECT_FALSE(rig.session.WindowShown({"/dev/ttyS0", "memory"}));
    ASSERT_EQ(rig.ui.calls.size(), 1u);
    EXPECT_EQ(rig.ui.calls[0].text, "Serial port /dev/ttyGONE not available. Cannot connect to ZOX");
    EXPECT_TRUE(rig.port.written.empty());
    EXPECT_FALSE(rig.port.isOpen());

    // refuseOpen makes the next open fail. After the failed change, PortName holds "/dev/ttyS0",
    // the first entry of the list, not the requested "memory".
    rig.port.refuseOpen = true;
    EXPECT_FALSE(rig.session.ChangePort("memory", {"/dev/ttyS0", "memory"}));
    EXPECT_EQ(rig.ui.calls.back().text, "Error opening Serial Port.");
    EXPECT_EQ(rig.session.PortName, "/dev/ttyS0");
}

TEST(ZoxConnect, ConnectFailureIsReported) {
    SessionRig rig({});
    // With the hook removed, host writes reach no meter, so every wait in the connect runs to its
    // time-out.
    rig.port.onHostWrite = nullptr; // nobody answers
    EXPECT_FALSE(rig.session.WindowShown({"memory"}));
    ASSERT_FALSE(rig.ui.calls.empty());
    EXPECT_EQ(rig.ui.calls.back().text, "Could not connect to ZOX. Check if ZOX is connected, power is on, and "
                                        "the right communication port is selected.");
    EXPECT_EQ(rig.statuses.back(), "NOT CONNECTED !");
    EXPECT_FALSE(rig.port.isOpen());
}

// The options add a noise line, a temporary-file entry, a bad checksum on M0002 and a transfer of
// M0003 that stops half way. M0004's site carries path parts that must be stripped.
TEST(ZoxConnect, RetrieveLoopGoesOnPastBadEntries) {
    standin::MeterOptions o;
    o.type = "ZOXU";
    o.garbage = true;
    o.tempFile = true;
    o.badChecksum = {"M0002.ZOX"};
    o.stopHalf = {"M0003.ZOX"};
    SessionRig rig(o);
    rig.addFile("M0001.ZOX", 3000, "RIVER1");
    rig.addFile("M0002.ZOX", 500, "~ABC");
    rig.addFile("M0003.ZOX", 400, "HALF");
    rig.addFile("M0004.ZOX", 200, "../../ESCAPE");
    TempDir dir;
    rig.session.Directory = dir.str();

    ASSERT_TRUE(rig.session.WindowShown({"memory"}));
    EXPECT_EQ(rig.statuses.back(), "Connected to ZOX.");
    // Blocks until the listing that follows the connect has ended.
    rig.session.WaitForListing();
    EXPECT_TRUE(rig.session.ExtendedListing());
    EXPECT_EQ(rig.session.ListingHeader(), ExtendedListingHeader());
    // The four files only: no noise line, no "~TEMPPT.DAT".
    ASSERT_EQ(rig.session.Items.size(), 4u);
    for (auto& item : rig.session.Items) EXPECT_EQ(item.text.find("~TEMPPT.DAT"), std::string::npos);

    // Clears the messages from the connect, so only the retrieval's warnings are counted below.
    rig.ui.calls.clear();
    rig.session.SelectAll();
    ZoxRetrieveSummary s = rig.session.RetrieveFiles();
    EXPECT_EQ(s.stored, 4);
    EXPECT_EQ(s.checksumFailures, 1);
    EXPECT_EQ(s.incomplete, 1); // the half-way file: what came, marked
    EXPECT_FALSE(s.lineLost);
    EXPECT_EQ(s.errors, 0);
    // Traced through the naming rules: "~ABC" with a checksum failure gives "ABC_XXX.QQC", the
    // half file gives "HALF_XXX.ZOX", and "../../ESCAPE" gives "ESCAPE.ZOX".
    EXPECT_EQ(dir.files(), (std::vector<std::string>{"ABC_XXX.QQC", "ESCAPE.ZOX", "HALF_XXX.ZOX", "RIVER1.ZOX"}));
    // 200 is half of 400. Only the bytes that arrived are written, with no padding up to the
    // listed size.
    EXPECT_EQ(fs::file_size(dir.path / "HALF_XXX.ZOX"), 200u);
    EXPECT_EQ(contents(dir.path / "RIVER1.ZOX"),
              std::string(rig.meter.files[0].data.begin(), rig.meter.files[0].data.end()));
    // Checks that the path parts in the site name did not place a file two levels above the
    // folder.
    EXPECT_FALSE(fs::exists(dir.path.parent_path().parent_path() / "ESCAPE.ZOX"));

    std::vector<std::string> warnings;
    for (auto& c : rig.ui.calls)
        if (c.kind == MessageKind::Warning) warnings.push_back(c.text);
    // Two warnings, one per marked file. Stored files that are good raise none.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].rfind("Checksum check failed. File is marked with _XXX. File:M0002", 0), 0u) << warnings[0];
    EXPECT_EQ(warnings[1], "Download incomplete: 200 of 400 bytes of M0003.ZOX arrived. File is marked with _XXX.");
    // The last splash event hides the splash with an empty message.
    EXPECT_EQ(rig.splashes.back(), std::make_pair(false, std::string()));
    EXPECT_TRUE(std::count(rig.splashes.begin(), rig.splashes.end(), std::make_pair(true, std::string("Loading: M0004.ZOX"))));
    for (auto& item : rig.session.Items) EXPECT_TRUE(item.checked); // entries stay checked
}

// With nothing checked, RetrieveFiles sends no command but still shows and then hides the splash.
TEST(ZoxConnect, RetrieveWithNothingCheckedOnlyShowsTheSplash) {
    SessionRig rig({});
    rig.addFile("M0001.ZOX", 10, "");
    ASSERT_TRUE(rig.session.WindowShown({"memory"}));
    rig.session.WaitForListing();
    rig.splashes.clear();
    size_t written = rig.port.written.size();
    ZoxRetrieveSummary s = rig.session.RetrieveFiles();
    // All three counters are zero, so no entry was stored, skipped or failed.
    EXPECT_EQ(s.stored + s.errors + s.skipped, 0);
    EXPECT_EQ(rig.port.written.size(), written);
    ASSERT_FALSE(rig.splashes.empty());
    EXPECT_TRUE(rig.splashes.front().first);
    EXPECT_FALSE(rig.splashes.back().first);
}

TEST(ZoxConnect, StoppedDownloadIsNotStoredAndTheNextGoesOn) {
    SessionRig rig({});
    // Pacing makes BIG's 4002 bytes take about a second, so progress events fire during the
    // transfer.
    rig.port.bytesPerSecond = 3840; // a 38400 baud line: the big file takes a second
    rig.addFile("BIG.ZOX", 4000, "");
    rig.addFile("SMALL.ZOX", 300, "");
    TempDir dir;
    rig.session.Directory = dir.str();
    ASSERT_TRUE(rig.session.WindowShown({"memory"}));
    rig.session.WaitForListing();
    rig.session.link().events.downloadProgress = [&](long long position, long long maximum) {
        // The maximum is the file size plus two, so 4002 picks out BIG. SMALL reports 302 and is
        // never stopped.
        if (maximum == 4002 && position > 1000) rig.session.Stop();
    };
    rig.session.SelectAll();
    rig.ui.calls.clear();
    ZoxRetrieveSummary s = rig.session.RetrieveFiles();
    EXPECT_EQ(s.stopped, 1);
    EXPECT_EQ(s.stored, 1);
    EXPECT_EQ(s.checksumFailures, 0);
    // The stopped download leaves no file, not even a marked one, and the next checked file is
    // still fetched.
    EXPECT_EQ(dir.files(), std::vector<std::string>{"SMALL.ZOX"});
    EXPECT_EQ(contents(dir.path / "SMALL.ZOX"),
              std::string(rig.meter.files[1].data.begin(), rig.meter.files[1].data.end()));
    EXPECT_TRUE(rig.ui.calls.empty()); // no checksum warning for a download the user ended
}

// WriteSerialNumber asks for confirmation first. Cancel returns false. Ok with an empty text still
// sends it, and polling a second later ends the meter's command, which then reports "".
TEST(ZoxConnect, SerialNumberAndUpload) {
    SessionRig rig({});
    ASSERT_TRUE(rig.session.WindowShown({"memory"}));
    rig.session.WaitForListing();
    std::vector<std::string> serials;
    rig.meter.serialWritten = [&](const std::string& s) { serials.push_back(s); };

    rig.ui.answers = {Answer::Cancel};
    EXPECT_FALSE(rig.session.WriteSerialNumber("ZX9"));
    rig.ui.answers = {Answer::Ok};
    EXPECT_TRUE(rig.session.WriteSerialNumber(""));
    EXPECT_EQ(rig.ui.calls.back().text, "Serial Number written to ZOX.");
    rig.meter.poll(rig.clock.nowMs() + 1000);
    EXPECT_EQ(serials, std::vector<std::string>{""});

    // A line that is gone does not take the number: the lost connection is reported, not success.
    rig.port.close();
    rig.ui.answers = {Answer::Ok};
    EXPECT_FALSE(rig.session.WriteSerialNumber("ZX9"));
    EXPECT_NE(rig.ui.calls.back().text.find("Could not connect to ZOX"), std::string::npos);
    ASSERT_TRUE(rig.port.open());

    TempDir dir;
    // The explicit length of 9 keeps the leading NUL bytes, which a plain C string would cut off.
    std::ofstream(dir.path / "UP.ZOX", std::ios::binary) << std::string("\x00\x01\x02upload", 9);
    std::string name;
    std::vector<uint8_t> data;
    rig.meter.uploaded = [&](const std::string& n, const std::vector<uint8_t>& d) {
        name = n;
        data = d;
    };
    EXPECT_TRUE(rig.session.SendFileToZox((dir.path / "UP.ZOX").string()));
    // A missing source file returns false before anything is sent.
    EXPECT_FALSE(rig.session.SendFileToZox((dir.path / "MISSING.ZOX").string()));
    // The meter model reports an upload only after a quiet pause ends the command, hence the poll
    // 5 s later.
    rig.meter.poll(rig.clock.nowMs() + 5000);
    EXPECT_EQ(name, "UP.ZOX");
    EXPECT_EQ(std::string(data.begin(), data.end()), std::string("\x00\x01\x02upload", 9));

    rig.session.Directory = dir.str();
    // The new folder is made inside Directory. An empty name is refused.
    EXPECT_TRUE(rig.session.MakeNewFolder("NEW"));
    EXPECT_TRUE(fs::is_directory(dir.path / "NEW"));
    EXPECT_FALSE(rig.session.MakeNewFolder(""));
}

// A window's event loop in miniature: wait for data or the runner's next time (the memory line
// moves its clock meanwhile), then service. Returns the number of turns the loop took.
int DriveWhileBusy(SessionRig& rig, SerialTaskRunner& runner, const std::function<void()>& eachTurn = {}) {
    int turns = 0;
    // The turn cap ends the test instead of hanging if the runner never goes idle.
    while (runner.busy() && turns < 100000) {
        int64_t next = runner.NextServiceMs();
        // Without a timer the wait is one second. Otherwise it is the time left, clamped to
        // 0..1000. With next at 3100 and now 3050 the wait is 50. A time already passed gives 0.
        int64_t wait = next == SerialPumpClient::kNoTimer ? 1000 : std::clamp<int64_t>(next - rig.clock.nowMs(), 0, 1000);
        rig.port.waitReadable(static_cast<int>(wait));
        // Service runs whether or not data came, so a wait that ended by time-out still fires the
        // due timers.
        runner.Service();
        // The hook runs between turns, where a button press would land in a real window.
        if (eachTurn) eachTurn();
        ++turns;
    }
    return turns;
}

TEST(ZoxConnectTask, OperationsHandControlBackAtEveryWait) {
    SessionRig rig({});
    rig.port.bytesPerSecond = 3840;
    rig.addFile("BIG.ZOX", 3000, "");
    rig.addFile("SMALL.ZOX", 200, "");
    TempDir dir;
    rig.session.Directory = dir.str();
    // The runner drives the link's own pump and services the link between waits.
    SerialTaskRunner runner(rig.session.link().pump(), rig.session.link());
    int finished = 0;
    // onFinished runs once per operation. A non-null exception_ptr would mean the operation threw.
    runner.onFinished = [&](std::exception_ptr e) {
        EXPECT_FALSE(e);
        ++finished;
    };

    bool connected = false;
    // Start runs the lambda only up to its first wait and then returns true, leaving the rest to
    // Service.
    ASSERT_TRUE(runner.Start([&] { connected = rig.session.WindowShown({"memory"}); }));
    EXPECT_TRUE(runner.busy()); // Start returned at the first wait, with the connect under way
    EXPECT_FALSE(runner.Start([] {})); // one operation at a time
    // More than three turns shows the connect gave up control at several waits instead of
    // finishing in one call.
    EXPECT_GT(DriveWhileBusy(rig, runner), 3);
    EXPECT_TRUE(connected);
    EXPECT_EQ(finished, 1);

    // The listing goes on after the connect: serviced without an operation.
    EXPECT_NE(runner.NextServiceMs(), SerialPumpClient::kNoTimer);
    for (int i = 0; i < 50 && rig.session.link().mode() == rmListing; ++i) {
        rig.port.waitReadable(100);
        runner.Service();
    }
    EXPECT_EQ(rig.session.Items.size(), 2u);

    // Stop pressed between two turns of the loop, as a button would be.
    rig.session.SelectAll();
    ZoxRetrieveSummary summary;
    // The retrieval is driven turn by turn. The first time the link enters rmFileData it is
    // downloading BIG, the first file added, and Stop ends that file only.
    ASSERT_TRUE(runner.Start([&] { summary = rig.session.RetrieveFiles(); }));
    bool stopped = false;
    DriveWhileBusy(rig, runner, [&] {
        if (!stopped && rig.session.link().mode() == rmFileData) {
            stopped = true;
            rig.session.Stop();
        }
    });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(summary.stopped, 1);
    EXPECT_EQ(dir.files(), std::vector<std::string>{"SMALL.ZOX"});
    // The connect and the retrieval each reported finishing once.
    EXPECT_EQ(finished, 2);
}

TEST(ZoxConnectTask, SilentMeterFailsWithinTheTimeOutsAndCancelUnwinds) {
    SessionRig rig({});
    rig.port.onHostWrite = nullptr; // nobody answers
    // Runs the whole failed connect through the runner instead of blocking in WindowShown.
    SerialTaskRunner runner(rig.session.link().pump(), rig.session.link());
    bool connected = true;
    const int64_t start = rig.clock.nowMs();
    ASSERT_TRUE(runner.Start([&] { connected = rig.session.WindowShown({"memory"}); }));
    DriveWhileBusy(rig, runner);
    EXPECT_FALSE(connected);
    // $VER 3 s, the wake-up's 100 ms and 1 s, a tick's slack each.
    EXPECT_LE(rig.clock.nowMs() - start, 4500);
    EXPECT_EQ(rig.statuses.back(), "NOT CONNECTED !");

    // An operation cancelled at a wait ends at once.
    rig.port.open();
    int finished = 0;
    runner.onFinished = [&](std::exception_ptr) { ++finished; };
    ASSERT_TRUE(runner.Start([&] { rig.session.Connect(); }));
    ASSERT_TRUE(runner.busy());
    // Cancel unwinds the parked operation at once. busy() is false and onFinished has run before
    // Cancel returns.
    runner.Cancel();
    EXPECT_FALSE(runner.busy());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(rig.session.link().pump().idleSliceMs, 1000); // the pump is itself again
}

TEST(ZoxConnect, MeterThatHangsUpMidDownloadEndsTheRetrievalAsFailed) {
    SessionRig rig({});
    rig.addFile("M0001.ZOX", 4000, "");
    rig.addFile("M0002.ZOX", 800, "");
    TempDir dir;
    rig.session.Directory = dir.str();
    ASSERT_TRUE(rig.session.WindowShown({"memory"}));
    rig.session.WaitForListing();
    ASSERT_EQ(rig.session.Items.size(), 2u);
    // Pacing starts only after the listing, so the connect and the listing run at full speed.
    rig.port.bytesPerSecond = 3840;
    // The meter is switched off a quarter of the way through the first file.
    rig.session.link().events.downloadProgress = [&](long long position, long long) {
        // hangUpAtMs below zero means no hang-up is set, so the hang-up time is taken once, when
        // the position first reaches 1000.
        if (position >= 1000 && rig.port.hangUpAtMs < 0) rig.port.hangUpAtMs = static_cast<double>(rig.clock.nowMs());
    };
    rig.session.SelectAll();
    rig.ui.calls.clear();
    ZoxRetrieveSummary s = rig.session.RetrieveFiles();
    EXPECT_TRUE(s.lineLost);
    EXPECT_EQ(s.incomplete, 1);
    EXPECT_EQ(s.checksumFailures, 0);
    // What arrived is kept under the failure mark, nothing padded; the next file is not asked for.
    ASSERT_EQ(dir.files(), std::vector<std::string>{"M0001.ZOX_XXX"});
    const std::string partial = contents(dir.path / "M0001.ZOX_XXX");
    EXPECT_GE(partial.size(), 1000u);
    EXPECT_LT(partial.size(), 4000u);
    // The partial file must be an exact prefix of the meter's data.
    EXPECT_EQ(partial, std::string(rig.meter.files[0].data.begin(), rig.meter.files[0].data.begin() + static_cast<long>(partial.size())));
    // No "$RDF,M0002" in the written text shows the loop stopped asking once the line was lost.
    EXPECT_EQ(rig.port.writtenText().find("$RDF,M0002"), std::string::npos);
    ASSERT_FALSE(rig.ui.calls.empty());
    EXPECT_EQ(rig.ui.calls.back().text.rfind("Could not connect to ZOX.", 0), 0u);
    EXPECT_EQ(rig.statuses.back(), "NOT CONNECTED !");
}

TEST(ZoxConnect, UploadSucceedsOnlyWhenEveryByteWentAndTheMeterAnswers) {
    TempDir dir;
    const std::string path = (dir.path / "BIG.ZOX").string();
    std::ofstream(path, std::ios::binary) << std::string(5000, 'z');
    struct Case {
        const char* what;
        size_t writeBudget;
        bool hangUp;
        bool mute;
        ZoxUploadOutcome outcome;
    } cases[] = {
        {"all sent, meter answers", SIZE_MAX, false, false, ZoxUploadOutcome::Sent},
        {"writes come back short", 2000, false, false, ZoxUploadOutcome::Failed},
        {"the meter hangs up", SIZE_MAX, true, false, ZoxUploadOutcome::Failed},
        {"no answer afterwards", SIZE_MAX, false, true, ZoxUploadOutcome::Failed},
    };
    // Each case builds a new rig, so a hang-up, a budget or a muted meter never carries over.
    for (const auto& c : cases) {
        SessionRig rig({});
        ASSERT_TRUE(rig.session.WindowShown({"memory"}));
        rig.session.WaitForListing();
        size_t stored = 0;
        rig.meter.uploaded = [&](const std::string&, const std::vector<uint8_t>& d) { stored = d.size(); };
        // The budget caps the bytes the port accepts. With 2000 of 5000 accepted, the writes come
        // back short.
        rig.port.writeBudget = c.writeBudget;
        // The line drops 500 ms into the upload.
        if (c.hangUp) rig.port.hangUpAtMs = static_cast<double>(rig.clock.nowMs() + 500);
        // Replies from the meter are dropped, so the upload gets no answer.
        if (c.mute) rig.meter.send = [](const std::vector<uint8_t>&) {};
        rig.ui.calls.clear();
        EXPECT_EQ(rig.session.UploadFile(path), c.outcome) << c.what;
        // A missing file is refused in every case, whatever state the line is in.
        EXPECT_EQ(rig.session.SendFileToZox((dir.path / "MISSING.ZOX").string()), false) << c.what;
        if (c.outcome == ZoxUploadOutcome::Sent) {
            EXPECT_EQ(stored, 5000u) << c.what;
            EXPECT_TRUE(rig.ui.calls.empty()) << c.what;
        } else {
            ASSERT_FALSE(rig.ui.calls.empty()) << c.what;
            EXPECT_EQ(rig.ui.calls.back().text.rfind("Could not connect to ZOX.", 0), 0u) << c.what;
        }
    }
}

} // namespace
