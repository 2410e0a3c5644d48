// flowmere-cli edit FILE ...: the edit dialog's flow without the window, for correcting archives in
// batch. The edit runs first on a copy of the measurement's files in a private folder (opened,
// applied, recalculated there), so that bad values or a failure leave the real files alone and
// --dry-run writes nothing. Then the real files get the Edit menu's backups and undo copies and are
// replaced one by one, each atomically, by the edited copies.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "cli/CliSession.h"
#include "cli/Command.h"
#include "core/edit/EditCopies.h"
#include "core/edit/MeasurementEditor.h"
#include "core/formats/InstrumentFormat.h"
#include "core/lang/Translator.h"
#include "core/tarvo/TarvoMeasurement.h"
#include "core/workspace/Workspace.h"
#include "support/AtomicFile.h"
#include "support/Format.h"
#include "support/Numbers.h"
#include "support/Paths.h"
#include "support/Text.h"

namespace fm::cli {

namespace {

namespace fs = std::filesystem;

const char* const kUsage =
    "edit FILE [--edge1 POS,DEPTH,FACTOR] [--edge2 POS,DEPTH,FACTOR] [--section mid|mean]\n"
    "     [--immersion D] [--line-heading DEG] [--time-correction S] [--dry-run]\n"
    "     [--vertical N [--position P] [--depth D] [--valid 0|1] [--bottom-coefficient C]]...\n"
    "  Edits a measurement as the Edit menu does and recalculates it. Lengths in display units\n"
    "  (as the window shows them); an edge, vertical or field not given keeps its value. The\n"
    "  section method is for point measurements, immersion and line heading for Tarvo ones; the\n"
    "  depth of a Tarvo vertical is its total depth (measured depth + immersion). The time\n"
    "  correction (seconds) is added to every point's times of a point measurement.\n"
    "  FILE.bak (and the Tarvo vertical data file's .bak) are made at the first edit only. A point\n"
    "  measurement is written as FILE.ZOX, a Torvel import also as FILE_recalc.tsv. Prints the\n"
    "  totals before and after (Q, area, width, mean velocity in display units) and the files\n"
    "  written. --dry-run: the same output, nothing written. A value that is not a number: the\n"
    "  dialog's \"ERROR. Not a number !\" and status 1, nothing written.\n";

// Holds one --vertical block. The fields keep the raw text, which allNumbers and the editor check
// later.
struct VerticalEdit {
    int number = 0;
    std::optional<std::string> position, depth, valid, bottomCoefficient;
};

struct EditRequest {
    std::string file;
    // Index 0, 1 and 2 are POS, DEPTH and FACTOR in the order the option takes them. section is 0
    // for mid and 1 for mean.
    std::optional<std::string> edge1[3], edge2[3];
    std::optional<int> section;
    std::optional<std::string> immersion, lineHeading, timeCorrection;
    std::vector<VerticalEdit> verticals;
    bool dryRun = false;
};

// "a,b,c" -> {"a", "b", "c"}; empty pieces stay (an edge value left as it is).
std::vector<std::string> splitComma(const std::string& text) {
    // parts starts with one empty piece, so "" gives {""}, "a,,c" gives {"a", "", "c"} and "a,b,"
    // gives three pieces, the last one empty.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ',') parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

int usage(const std::string& why) {
    std::fprintf(stderr, "flowmere-cli edit: %s\nUsage: flowmere-cli %s", why.c_str(), kUsage);
    return ExitUsage;
}

bool parseArgs(const std::vector<std::string>& args, EditRequest& r, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // value advances i past the option's argument, so that argument is never read as an
        // option. A value starting with '-' is accepted, for example "--time-correction -3".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--dry-run") {
            r.dryRun = true;
        } else if (a == "--edge1" || a == "--edge2") {
            if (!value(v)) return false;
            const auto parts = splitComma(v);
            if (parts.size() != 3) {
                error = a + " takes POS,DEPTH,FACTOR";
                return false;
            }
            auto& edge = a == "--edge1" ? r.edge1 : r.edge2;
            // An empty piece leaves its slot unset, so a later --edge1 changes only the pieces it
            // gives: "--edge1 1,,0.5" followed by "--edge1 ,2," sets all three.
            for (int k = 0; k < 3; ++k)
                if (!parts[static_cast<size_t>(k)].empty()) edge[k] = parts[static_cast<size_t>(k)];
        } else if (a == "--section") {
            if (!value(v)) return false;
            const std::string s = toUpperAscii(v);
            if (s != "MID" && s != "MEAN") {
                error = "--section takes mid or mean";
                return false;
            }
            r.section = s == "MID" ? 0 : 1;
        } else if (a == "--immersion") {
            if (!value(v)) return false;
            r.immersion = v;
        } else if (a == "--line-heading") {
            if (!value(v)) return false;
            r.lineHeading = v;
        } else if (a == "--time-correction") {
            if (!value(v)) return false;
            r.timeCorrection = v;
        } else if (a == "--vertical") {
            if (!value(v)) return false;
            const auto n = parseInteger(v);
            // Only 1 to 1000 is checked here. The measurement's actual count is checked in
            // applyEdits.
            if (!n || *n < 1 || *n > 1000) {
                error = "--vertical takes a vertical number";
                return false;
            }
            // Each --vertical starts a new entry. The same number may appear twice, and its edits
            // are then applied in order.
            r.verticals.push_back(VerticalEdit{static_cast<int>(*n), {}, {}, {}, {}});
        } else if (a == "--position" || a == "--depth" || a == "--valid" || a == "--bottom-coefficient") {
            // Field options attach to the most recent --vertical.
            if (r.verticals.empty()) {
                error = a + " belongs to a --vertical N before it";
                return false;
            }
            if (!value(v)) return false;
            VerticalEdit& e = r.verticals.back();
            if (a == "--position") e.position = v;
            else if (a == "--depth") e.depth = v;
            else if (a == "--bottom-coefficient") e.bottomCoefficient = v;
            else if (v == "0" || v == "1") e.valid = v;
            else {
                error = "--valid takes 0 or 1";
                return false;
            }
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option " + a;
            return false;
        } else if (r.file.empty()) {
            r.file = a;
        } else {
            error = "one measurement file only";
            return false;
        }
    }
    // Success is judged by error staying empty, so every early failure above must set it.
    if (r.file.empty()) error = "no measurement file";
    return error.empty();
}

// Every number given, checked before anything is opened or written.
bool allNumbers(const EditRequest& r) {
    // An option not given passes. Every given text must satisfy EditNumberValid.
    auto ok = [](const std::optional<std::string>& s) { return !s || EditNumberValid(*s); };
    for (int k = 0; k < 3; ++k)
        if (!ok(r.edge1[k]) || !ok(r.edge2[k])) return false;
    if (!ok(r.immersion) || !ok(r.lineHeading) || !ok(r.timeCorrection)) return false;
    for (const auto& v : r.verticals)
        if (!ok(v.position) || !ok(v.depth) || !ok(v.bottomCoefficient)) return false;
    return true;
}

void printTotals(const char* when, const Workspace& ws) {
    const auto& s = ws.discharge.settings;
    const auto& r = ws.result;
    // The stored results are multiplied by the settings' display factors, so the totals print in
    // the same units as the window.
    std::printf("%s: Q %.4f  area %.3f  width %.2f  mean velocity %.3f\n", when, r.discharge * s.dischargeFactor,
                r.area * s.areaFactor, r.width * s.lengthFactor, r.meanVelocity * s.velocityFactor);
}

// The private folder, removed at the end.
struct Staging {
    std::string dir;
    Staging() {
        // mkdtemp replaces the XXXXXX in the buffer itself, which is why the writable data() of
        // the string is passed. On failure dir stays empty, and runEdit checks for that.
        std::string tmpl = (fs::temp_directory_path() / "flowmere-edit-XXXXXX").string();
        if (char* made = ::mkdtemp(tmpl.data())) dir = made;
    }
    ~Staging() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing; a failed removal is ignored.
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

bool copyInto(const std::string& from, const std::string& to, std::string& error) {
    // The whole file is read into memory and written to the target atomically, after the target's
    // folder is created.
    const auto bytes = readFile(from);
    if (!bytes) {
        error = "Cannot read " + from;
        return false;
    }
    makeDirectories(DirectoryOf(to));
    const WriteResult w = writeFileAtomic(to, *bytes);
    if (!w) error = w.error;
    return w.ok;
}

// The edit itself on the open workspace. False after a message.
bool applyEdits(const EditRequest& r, Workspace& ws, MeasurementEditor& e) {
    // The editor is shown, as the dialog would be, before its kind is read and any field is set.
    e.Show();
    const bool tarvo = e.tarvo();
    auto refuse = [&](const std::string& text) {
        ws.ui.message(MessageKind::Error, "Error", text);
        return false;
    };
    // Options for the other kind of measurement are refused before any field is set.
    if (tarvo && (r.section || r.timeCorrection))
        return refuse("--section and --time-correction are for point measurements");
    if (!tarvo && (r.immersion || r.lineHeading)) return refuse("--immersion and --line-heading are for Tarvo measurements");
    const EditField e1[3] = {EditField::FirstEdge, EditField::FirstEdgeDepth, EditField::FirstEdgeFactor};
    const EditField e2[3] = {EditField::LastEdge, EditField::LastEdgeDepth, EditField::LastEdgeFactor};
    // config records whether any configuration field was given, so that an edit of verticals alone
    // never calls ApplyConfiguration.
    bool config = false;
    auto set = [&](EditField f, const std::optional<std::string>& v) {
        if (!v) return;
        e.SetText(f, *v);
        config = true;
    };
    for (int k = 0; k < 3; ++k) {
        set(e1[k], r.edge1[k]);
        set(e2[k], r.edge2[k]);
    }
    set(EditField::ImmersionDepth, r.immersion);
    set(EditField::LineHeading, r.lineHeading);
    set(EditField::TimeCorrection, r.timeCorrection);
    if (r.section) {
        e.SetSectionMethod(*r.section);
        config = true;
    }
    // The configuration is applied before the verticals, so the vertical edits work on the new
    // edges, immersion or section method.
    if (config && !e.ApplyConfiguration()) return false;
    for (const VerticalEdit& v : r.verticals) {
        // For example, with 12 verticals, --vertical 15 is refused with "Vertical 15: the
        // measurement has verticals 1 to 12".
        if (v.number > e.MaximumVertical())
            return refuse(strf("Vertical %d: the measurement has verticals 1 to %d", v.number, e.MaximumVertical()));
        if (!e.ChangeVertical(v.number)) return false;
        if (v.position) e.SetText(EditField::Position, *v.position);
        if (v.depth) e.SetText(EditField::Depth, *v.depth);
        if (v.bottomCoefficient) e.SetText(EditField::BottomCoefficient, *v.bottomCoefficient);
        if (v.valid) e.SetValid(*v.valid == "1");
        // ApplyVertical runs only when the editor has enabled it after the changes above;
        // otherwise this vertical is passed over without a message.
        if (e.verticalApplyEnabled() && !e.ApplyVertical()) return false;
    }
    // The overall result is that of the final recalculation.
    return e.RecalculateAll();
}

int runEdit(const std::vector<std::string>& args, const Globals& globals) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return ExitOk;
    }
    EditRequest r;
    std::string error;
    if (!parseArgs(args, r, error)) return usage(error);

    SessionOptions sessionOptions;
    sessionOptions.importInMemory = false; // a Torvel import is edited in its converted .ZOX
    CliSession session(globals, sessionOptions);
    session.ui().setAnswer(Answer::Yes); // the writer's "Apply Time correction ?": the option says yes
    // The check runs after the session is built, so its message goes through the session's UI, but
    // before any file is copied or opened.
    if (!allNumbers(r)) {
        session.ui().message(MessageKind::Error, "Error",
                             cp1252ToUtf8(Translator{}("ERRORNotANumber", "ERROR. Not a number !")));
        return ExitFailure;
    }
    if (!fileExists(r.file)) {
        session.ui().message(MessageKind::Error, "Error", "File not found: " + r.file);
        return ExitFailure;
    }

    // The measurement's files and their places in the private folder.
    Staging staging;
    if (staging.dir.empty()) {
        session.ui().message(MessageKind::Error, "Error", "Cannot create a temporary folder");
        return ExitFailure;
    }
    // The staged main file keeps its file name. The Tarvo vertical data file is always listed, and
    // the INI only when it exists.
    const Origin origin = OriginOfFile(r.file);
    const bool tarvo = TraitsOf(origin).verticalsFile;
    const int kind = PathRuleKind(origin);
    const std::string staged = JoinPath(staging.dir, FileNameOf(r.file));
    std::vector<std::pair<std::string, std::string>> copies = {{r.file, staged}};
    if (tarvo) copies.emplace_back(TarvoVerticalsPath(r.file, false), TarvoVerticalsPath(staged, false));
    if (const std::string ini = CompanionFilePath(r.file, ".INI", kind); fileExists(ini))
        copies.emplace_back(ini, CompanionFilePath(staged, ".INI", kind));
    for (const auto& [from, to] : copies)
        if (fileExists(from) && !copyInto(from, to, error)) {
            session.ui().message(MessageKind::Error, "Error", error);
            return ExitFailure;
        }

    // The staged copy is opened, so whatever loading and editing write lands in the private
    // folder.
    if (!session.Open(staged)) return ExitFailure;
    Workspace& ws = session.workspace();
    printTotals("before", ws);
    MeasurementEditor editor(ws);
    if (!applyEdits(r, ws, editor)) return ExitFailure;
    printTotals("after", ws);

    // What the edit wrote, staged file -> real file.
    std::vector<std::pair<std::string, std::string>> results;
    // A Tarvo edit rewrites the same two files. A point measurement writes the .ZOX the editor
    // names, which may differ from the input's name, and an optional recalculated Torvel file;
    // both go into the real file's folder.
    if (tarvo) {
        results = {{staged, r.file}, {TarvoVerticalsPath(staged, false), TarvoVerticalsPath(r.file, false)}};
    } else {
        const std::string zox = editor.pointPath();
        results.emplace_back(zox, JoinPath(DirectoryOf(r.file), FileNameOf(zox)));
        if (!editor.recalcTorvelPath().empty())
            results.emplace_back(editor.recalcTorvelPath(),
                                 JoinPath(DirectoryOf(r.file), FileNameOf(editor.recalcTorvelPath())));
    }
    // A dry run prints the targets and returns before any backup is made. Staging's destructor
    // then removes the private folder.
    if (r.dryRun) {
        for (const auto& res : results) std::printf("would write %s\n", res.second.c_str());
        return ExitOk;
    }
    EditFiles files{r.file, tarvo ? TarvoVerticalsPath(r.file, false) : std::string()};
    // Backups and undo copies are made before the first real file is replaced.
    if (const EditCopyResult c = MakeEditCopies(files); !c.ok) {
        session.ui().message(MessageKind::Error, "Error", c.error);
        return ExitFailure;
    }
    // The files are replaced one at a time and each path is printed after it is written. On the
    // first failure the undo copies are restored, and they are deleted only if the restore
    // succeeds.
    for (const auto& [from, to] : results) {
        if (!copyInto(from, to, error)) {
            // Back to where it was; the undo copies stay when even that fails.
            session.ui().message(MessageKind::Error, "Error", error);
            if (RestoreEditCopies(files).ok) DeleteEditCopies(files);
            return ExitFailure;
        }
        std::printf("%s\n", to.c_str());
    }
    // After every file is replaced, the undo copies are deleted.
    DeleteEditCopies(files);
    return ExitOk;
}

const CommandRegistrar registrar{Command{"edit", kUsage, runEdit}};

} // namespace

} // namespace fm::cli
