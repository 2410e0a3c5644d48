#pragma once
// The kinds of `flowmere-cli export KIND FILE ...`: each kind is one file (ExportText.cpp,
// ExportDepth.cpp, ...) with a static ExportKindRegistrar; the export command opens FILE through
// the workspace and hands the measurement to the kind.
#include <string>
#include <string_view>
#include <vector>

namespace fm {
class Workspace;
}

namespace fm::cli {

class CliSession;

struct ExportKind {
    std::string name;  // second word: "text", "depth", "zoxtext"
    std::string usage; // lines for `export --help`, each starting with "export NAME"
    // Writes the export of the open measurement. output is the -o path, or empty for the default
    // name; args are the kind's own options (the session options are already taken out). Returns
    // an exit code; messages go to stderr, the written paths to stdout.
    int (*run)(CliSession& session, const std::string& output, const std::vector<std::string>& args);
};

std::vector<ExportKind>& exportKinds();

struct ExportKindRegistrar {
    explicit ExportKindRegistrar(ExportKind kind) { exportKinds().push_back(std::move(kind)); }
};

// Default output path of an export of the open measurement: DeriveExportFileName of the path the
// measurement was opened from (the full path, so the file lands beside the measurement, or in its
// folder for Tarvo) with the export's extension.
// With --out-dir DIR the default file goes into DIR under the same file name.
std::string DefaultExportPath(const Workspace& ws, std::string_view extension);

// The --out-dir folder of the running export command (empty: beside the measurement).
std::string& ExportOutputFolder();

// False, with the message shown, when an output would replace a file the open measurement is
// made of (OutputReplacesMeasurement): the kind then writes nothing and returns ExitFailure.
bool OutputAllowed(CliSession& session, const std::vector<std::string>& outputs);

// Reports an option the kind does not know; returns ExitUsage.
int UnknownExportOption(const std::string& kind, const std::string& option);

} // namespace fm::cli
