// flowmere-cli export KIND FILE [-o OUT] [options]: opens the measurement as the window does and
// writes one export of it. The kinds live in ExportKinds.h, one file each.
#include <algorithm>
#include <cstdio>

#include "cli/BatchRunner.h"
#include "cli/CliSession.h"
#include "cli/Command.h"
#include "cli/ExportKinds.h"
#include "cli/FilesFrom.h"
#include "core/workspace/OutputGuard.h"
#include "core/workspace/Workspace.h"
#include "support/Paths.h"

namespace fm::cli {

std::vector<ExportKind>& exportKinds() {
    static std::vector<ExportKind> kinds;
    return kinds;
}

std::string& ExportOutputFolder() {
    static std::string folder;
    return folder;
}

std::string DefaultExportPath(const Workspace& ws, std::string_view extension) {
    // After a Torvel import the name is the imported file's full path; otherwise the path chosen.
    std::string path = DeriveExportFileName(ws.SelectedPath, extension, PathRuleKind(ws.origin));
    if (!ExportOutputFolder().empty()) path = JoinPath(ExportOutputFolder(), FileNameOf(path));
    return path;
}

bool OutputAllowed(CliSession& session, const std::vector<std::string>& outputs) {
    const std::string clash = OutputReplacesMeasurement(session.workspace(), outputs);
    if (clash.empty()) return true;
    session.ui().message(MessageKind::Error, "Error", clash);
    return false;
}

int UnknownExportOption(const std::string& kind, const std::string& option) {
    std::fprintf(stderr, "flowmere-cli export %s: unknown option '%s' (see export --help)\n", kind.c_str(),
                 option.c_str());
    return ExitUsage;
}

namespace {

// Options of the report kinds that take a value: `export report --format pdf FILE...` names the
// files after them.
bool ReportOptionTakesValue(const std::string& option) {
    return option == "--format" || option == "--page" || option == "--tab-unit";
}

void printExportHelp(FILE* out) {
    std::fputs("Usage: flowmere-cli export KIND FILE [-o OUT] [options]\n"
               "  Opens FILE as `show` does and writes one export of it. Without -o the file gets\n"
               "  the program's default export name beside the measurement (inside the measurement's\n"
               "  folder for Tarvo).\n\nKinds:\n",
               out);
    auto kinds = exportKinds();
    std::sort(kinds.begin(), kinds.end(), [](const ExportKind& a, const ExportKind& b) { return a.name < b.name; });
    for (const auto& k : kinds) {
        std::fputs(k.usage.c_str(), out);
        if (!k.usage.empty() && k.usage.back() != '\n') std::fputc('\n', out);
    }
    std::fputs("\nOptions of every kind:\n  -o OUT, --output OUT  write to OUT\n", out);
    std::fputs(ExportBatchUsage, out);
    std::fputs(FilesFromUsage, out);
    std::fputs(SessionOptionsUsage, out);
}

int runExport(const std::vector<std::string>& argsIn, const Globals& globals) {
    std::vector<std::string> args = argsIn;
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        printExportHelp(args.empty() ? stderr : stdout);
        return args.empty() ? ExitUsage : ExitOk;
    }
    const std::string kindName = args[0];
    args.erase(args.begin());
    const ExportKind* kind = nullptr;
    for (const auto& k : exportKinds())
        if (k.name == kindName) kind = &k;
    if (!kind) {
        std::fprintf(stderr, "flowmere-cli export: unknown kind '%s' (see export --help)\n", kindName.c_str());
        return ExitUsage;
    }

    SessionOptions options;
    std::string output, error;
    if (!TakeSessionOptions(args, options, error) || !TakeOutputOption(args, output, error)) {
        std::fprintf(stderr, "flowmere-cli export %s: %s\n", kindName.c_str(), error.c_str());
        return ExitUsage;
    }
    int jobs = 1;
    std::vector<std::string> listed;
    bool fromList = false;
    if (!TakeJobsOption(args, jobs, error) || !TakeOutDirOption(args, ExportOutputFolder(), error) ||
        !TakeFilesFromOption(args, listed, fromList, error)) {
        std::fprintf(stderr, "flowmere-cli export %s: %s\n", kindName.c_str(), error.c_str());
        return ExitUsage;
    }
    // The first argument that is not an option is the measurement, and so is every such argument
    // that directly follows a measurement (FILE...); the rest belong to the kind.
    std::string file;
    std::vector<std::string> files;
    std::vector<std::string> kindArgs;
    bool afterFile = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kind->usage.c_str(), stdout);
            return ExitOk;
        }
        if ((a.empty() || a[0] != '-') && (file.empty() || afterFile)) {
            if (file.empty()) file = a;
            files.push_back(a);
            afterFile = true;
            continue;
        }
        afterFile = false;
        kindArgs.push_back(a);
        // A report option's value is never a measurement, even before FILE.
        if (ReportOptionTakesValue(a) && i + 1 < args.size()) kindArgs.push_back(args[++i]);
    }
    files.insert(files.end(), listed.begin(), listed.end());
    if (fromList && files.empty()) return ExitOk; // an empty list: nothing to export
    if (files.empty()) {
        std::fprintf(stderr, "flowmere-cli export %s: no measurement file given\n", kindName.c_str());
        return ExitUsage;
    }

    // Many files (a list, or --jobs): one line of outcome per file.
    if (files.size() > 1 || jobs > 1 || fromList) return RunExportBatch(*kind, files, output, kindArgs, jobs, globals, options);

    CliSession session(globals, options);
    if (!session.Open(file)) return ExitFailure;
    return kind->run(session, output, kindArgs);
}

const CommandRegistrar registrar{Command{
    "export",
    "export KIND FILE... [--files-from LIST] [-o OUT | --out-dir DIR] [--jobs N] [options]\n"
    "  Writes an export of a measurement (kinds: see `flowmere-cli export --help`).\n",
    runExport}};

} // namespace

} // namespace fm::cli
