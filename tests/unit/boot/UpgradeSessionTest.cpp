// The upgrader's window logic: image checks, close guard, success rule, settings and port.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../../tools/board_standin/BoardModel.h"
#include "boot/UpgradeSession.h"
#include "support/SerialMemory.h"

namespace {

using namespace fm;
namespace fs = std::filesystem;

// Each test builds a fresh Rig, so no port, clock, recorder or board state carries over between
// cases. Members are initialised in declaration order, so clock, port and ui must stay above
// session, which is built from them.
struct Rig {
    ManualSerialClock clock{0};
    MemorySerialPort port{clock};
    RecordingUserInterface ui;
    UpgradeSession session{port, clock, ui};
    standin::BoardModel board;
    std::vector<bool> cancelStates;
    fs::path dir;

    // The options are moved into the board model. The callbacks are installed in the body, after
    // every member exists.
    explicit Rig(standin::BoardOptions o = {}) : board(std::move(o)) {
        // Every byte the session writes goes straight to the board model, stamped with the manual
        // clock's current time.
        port.onHostWrite = [this](const uint8_t* d, size_t n) { board.feed(d, n, clock.nowMs()); };
        // A board reply is scheduled for when the line becomes free plus the board's own delay, so
        // it arrives after the host's output has finished and never overlaps it.
        board.send = [this](const std::vector<uint8_t>& b, int delay) { port.deliverAt(b, port.lineFreeAtMs() + delay); };
        // Records each enable or disable of the cancel control in order, so a test can compare the
        // whole sequence.
        session.onCancelEnabled = [this](bool e) { cancelStates.push_back(e); };
        // The process id in the folder name keeps concurrently running test processes from writing
        // to the same image files.
        dir = fs::temp_directory_path() / ("fm_upgrade_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    // Writes `size` bytes of 'x' (600 by default). The temporary stream is closed at the end of
    // the statement, so the file is complete before its path is returned.
    std::string image(const std::string& name, size_t size = 600) {
        fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << std::string(size, 'x');
        return p.string();
    }
};

TEST(UpgradeSession, StartChecksTheImage) {
    // A null name means ChooseFile is never called. With create false, the path points into the
    // test folder but no file exists there, and it gets the same warning as choosing nothing. The
    // accepted lower-case "zox_v1.bin" shows that the '_V' check ignores case.
    struct Case {
        const char* name; // nullptr: no file chosen
        bool create;
        const char* warning; // nullptr: accepted
    } cases[] = {
        {nullptr, false, "Please select a file first."},
        {"ZOX_V9.bin", false, "Please select a file first."},
        {"ZOXV1.bin", true, "This is not a valid upgrade file ! (filename should contain '_V')"},
        {"zox_v1.bin", true, nullptr},
        {"ZOX_V2_10.bin", true, nullptr},
    };
    for (const auto& c : cases) {
        Rig rig;
        // Names that are not created are still full paths inside the test folder, so only the
        // file's existence differs from the created cases.
        if (c.name) rig.session.ChooseFile(c.create ? rig.image(c.name) : (rig.dir / c.name).string());
        bool ok = rig.session.Start();
        if (c.warning) {
            EXPECT_FALSE(ok);
            ASSERT_EQ(rig.ui.calls.size(), 1u);
            EXPECT_EQ(rig.ui.calls[0].kind, MessageKind::Warning);
            EXPECT_EQ(rig.ui.calls[0].text, c.warning);
            EXPECT_TRUE(rig.port.written.empty()); // a refused start does not touch the port
        } else {
            // An accepted image runs a whole upload against the board model inside Start. The last
            // message is the success box, and the messages before it may vary.
            EXPECT_TRUE(ok) << c.name;
            ASSERT_FALSE(rig.ui.calls.empty());
            EXPECT_EQ(rig.ui.calls.back().text, "Succesful Upgrade !");
            EXPECT_EQ(rig.ui.calls.back().kind, MessageKind::Information);
        }
    }
}

TEST(UpgradeSession, CloseGuardOnlyWhileTheFlashIsWritten) {
    Rig rig;
    // With no upgrade running, CloseRequested returns true without showing anything.
    EXPECT_TRUE(rig.session.CloseRequested()); // before any upgrade: asks nothing
    EXPECT_TRUE(rig.ui.calls.empty());

    // During the upload the guard asks; No keeps the program, Yes lets it go.
    std::vector<bool> answers;
    // Start runs the whole upload before it returns, so the progress callback is the only place
    // where the guard can be probed mid-run; the p == 0 report serves as that point.
    rig.session.link().events.progress = [&](int p) {
        if (p == 0) {
            EXPECT_TRUE(rig.session.Busy());
            EXPECT_FALSE(rig.session.Start()); // a second Start does nothing
            // Answers are queued on the recorder. No makes CloseRequested return false (keep the
            // program), and Yes makes it return true.
            rig.ui.answers = {Answer::No};
            answers.push_back(rig.session.CloseRequested());
            rig.ui.answers = {Answer::Yes};
            answers.push_back(rig.session.CloseRequested());
        }
    };
    rig.session.ChooseFile(rig.image("ZOX_V1.bin"));
    EXPECT_TRUE(rig.session.Start());
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    // Only the first message is checked: it is the guard's warning, shown by the first of the two
    // asks.
    EXPECT_EQ(rig.ui.calls[0].text, kUpgradeCloseGuardText);
    EXPECT_EQ(rig.ui.calls[0].kind, MessageKind::Warning);
    // The whole sequence is compared, so one disable and two later enables are pinned exactly; any
    // extra toggle fails.
    EXPECT_EQ(rig.cancelStates, (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(rig.session.Busy());
    size_t calls = rig.ui.calls.size();
    // The call count taken just before shows that a close after the run asks nothing.
    EXPECT_TRUE(rig.session.CloseRequested()); // after the run: free again
    EXPECT_EQ(rig.ui.calls.size(), calls);
}

TEST(UpgradeSession, SuccessBoxOnlyForARunThatReachedTheEnd) {
    standin::BoardOptions o;
    o.rebootAnswerOn = 2;
    Rig rig(o);
    rig.session.ChooseFile(rig.image("ZOX_V1.bin"));
    EXPECT_TRUE(rig.session.Start());
    // The same board now never answers a reboot again... a failed run after a good one.
    rig.port.onHostWrite = nullptr;
    size_t calls = rig.ui.calls.size();
    // The failed run adds no message: the first run's success box is not shown again for a run
    // that did not reach the end.
    EXPECT_FALSE(rig.session.Start());
    EXPECT_EQ(rig.ui.calls.size(), calls);
    // The timeout is reported in the link's log rather than through the UI recorder.
    EXPECT_EQ(rig.session.link().Log.back(), "Timeout while waiting for device.");
}

TEST(UpgradeSession, BeginStartReturnsAtOnceAndEndsInTurns) {
    Rig rig;
    std::vector<bool> ends;
    rig.session.onFinished = [&](bool success) {
        // onFinished is called only after Busy has been cleared; the check inside the callback
        // pins that order.
        EXPECT_FALSE(rig.session.Busy());
        ends.push_back(success);
    };
    // The 3000-byte image is larger than the 600-byte default used elsewhere.
    rig.session.ChooseFile(rig.image("ZOX_V1.bin", 3000));
    ASSERT_TRUE(rig.session.BeginStart());
    EXPECT_TRUE(rig.session.Busy());
    EXPECT_FALSE(rig.session.BeginStart()); // a second Start does nothing
    while (rig.session.Busy()) {
        // Waits until the port is readable or the link's next timer is due. The max with 0 turns
        // an overdue timer into a zero wait instead of a negative one. Each pump turn then
        // advances the run by one step.
        rig.port.waitReadable(static_cast<int>(std::max<int64_t>(rig.session.link().nextTimerMs() - rig.clock.nowMs(), 0)));
        rig.session.link().pump().turn();
    }
    EXPECT_EQ(ends, (std::vector<bool>{true}));
    EXPECT_EQ(rig.ui.calls.back().text, "Succesful Upgrade !");

    // Abandoned in the critical phase: the port closes, closing is free, no success box.
    ASSERT_TRUE(rig.session.BeginStart());
    // Turns until the cancel control is disabled, which happens in the critical phase; this loop
    // polls with a fixed 100 ms wait.
    while (rig.session.CancelEnabled()) {
        rig.port.waitReadable(100);
        rig.session.link().pump().turn();
    }
    size_t calls = rig.ui.calls.size();
    // Abandon ends the run at once. The session is idle, cancel is re-enabled and the port is
    // closed, with no message and no onFinished call; ends still holds only the first run's
    // result.
    rig.session.Abandon();
    EXPECT_FALSE(rig.session.Busy());
    EXPECT_TRUE(rig.session.CancelEnabled());
    EXPECT_FALSE(rig.port.isOpen());
    EXPECT_EQ(rig.ui.calls.size(), calls);
    EXPECT_EQ(ends.size(), 1u);
}

TEST(UpgradeSession, PortAndSettings) {
    Rig rig;
    // An unknown port makes SetPort fail and show the port error. PortName then falls back to the
    // first name in the given list.
    EXPECT_FALSE(rig.session.SetPort("/dev/ttyGONE", {"/dev/ttyS0", "/dev/ttyUSB0"}));
    EXPECT_EQ(rig.ui.calls.back().text, "Error setting up the serial port.\nThe port does not exist or is already in use.");
    EXPECT_EQ(rig.session.PortName, "/dev/ttyS0");
    EXPECT_TRUE(rig.session.SetPort("/dev/ttyUSB0", {"/dev/ttyS0", "/dev/ttyUSB0"}));
    EXPECT_EQ(rig.port.name(), "/dev/ttyUSB0");

    std::string ini = (rig.dir / "ZOX_Upgrade.INI").string();
    // The file is removed first, so LoadSettings finds nothing and PortName takes the default
    // "COM1".
    fs::remove(ini);
    IniFile settings(ini);
    rig.session.LoadSettings(settings);
    EXPECT_EQ(rig.session.PortName, "COM1");
    rig.session.PortName = "/dev/ttyUSB0";
    EXPECT_TRUE(rig.session.StoreSettings(settings));
    // A second session on the same port reads the value back through the same file, which proves
    // the StoreSettings and LoadSettings round trip.
    UpgradeSession other(rig.port, rig.clock, rig.ui);
    other.LoadSettings(settings);
    EXPECT_EQ(other.PortName, "/dev/ttyUSB0");

    // The settings file sits in the program path's folder under the fixed name ZOX_Upgrade.INI,
    // whatever case the program name has.
    EXPECT_EQ(UpgradeSession::SettingsPath(rig.dir.string() + "/zox_upgrade"), rig.dir.string() + "/ZOX_Upgrade.INI");
    // An explicit second argument is returned unchanged.
    EXPECT_EQ(UpgradeSession::SettingsPath("/x/zox_upgrade", "/y/mine.ini"), "/y/mine.ini");
}

TEST(UpgradeSession, ShortenedFileText) {
    // 433 pixels: 72 characters; the whole folder fits.
    EXPECT_EQ(UpgradeSession::ShortenedFileText("/Firmware/ZOX_V2_10.bin", 433), "/Firmware/ .../ZOX_V2_10.bin");
    // 120 pixels: 20 - 13 - 3 = 4 characters of the folder.
    EXPECT_EQ(UpgradeSession::ShortenedFileText("/Firmware/ZOX_V2_10.bin", 120), "/Fir .../ZOX_V2_10.bin");
    // The cases fit a width of pixels / 6 characters, rounded down (433 gives 72, 126 gives 21).
    // Here 60 pixels allow 10 characters, and 10 - 13 - 3 is below zero, so no folder characters
    // remain.
    EXPECT_EQ(UpgradeSession::ShortenedFileText("/Firmware/ZOX_V2_10.bin", 60), " .../ZOX_V2_10.bin");
    // Characters, not bytes: 21 - 10 - 3 = 8 characters of "/Äpfel/Öl/".
    EXPECT_EQ(UpgradeSession::ShortenedFileText("/Äpfel/Öl/ZOX_V1.bin", 126), "/Äpfel/Ö .../ZOX_V1.bin");
}

} // namespace
