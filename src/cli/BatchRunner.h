#pragma once
// Runs one piece of work per input file, in this process (--jobs 1) or on N worker processes, and
// hands back the outcomes in input order. Worker processes keep every load apart: each has its own
// records and language state, and a file that crashes its worker
// fails alone (the worker is replaced and the batch goes on).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fm::cli {

class CliSession;
struct Globals;
struct SessionOptions;

// The quiet session a batch loads its files in: made on first use, so that every worker process
// makes its own.
class BatchSession {
public:
    BatchSession(const Globals& globals, const SessionOptions& options);
    ~BatchSession();
    CliSession& get();
    // How many messages the session has recorded so far.
    size_t mark();
    // The last message recorded after a mark; the fallback when there is none.
    std::string messageSince(size_t mark, const std::string& fallback);

private:
    const Globals& globals_;
    const SessionOptions& options_;
    std::unique_ptr<CliSession> session_;
};

struct BatchOutcome {
    bool ok = false;
    std::string out;    // text for stdout (may be empty or hold several lines)
    std::string error;  // text for stderr when the item failed
};

struct BatchRun {
    size_t count = 0;
    int jobs = 1;
    // The work of item i; runs inside a worker when jobs > 1.
    std::function<BatchOutcome(size_t)> work;
    // Called in input order, in this process.
    std::function<void(size_t, const BatchOutcome&)> done;
    // Progress line on stderr while it is a terminal: "[done/total] label(i)".
    std::function<std::string(size_t)> label;
};

// Returns the number of failed items.
size_t RunBatch(const BatchRun& run);

// "--jobs N" / "-j N" taken out of args; N >= 1. False with a message on a bad value.
bool TakeJobsOption(std::vector<std::string>& args, int& jobs, std::string& error);
// "--out-dir DIR" taken out of args.
bool TakeOutDirOption(std::vector<std::string>& args, std::string& folder, std::string& error);

struct ExportKind;

// Help lines of the batch options of `export`.
extern const char* const ExportBatchUsage;

// `export KIND FILE...`: the kind runs once per file (on `jobs` worker processes), and each file
// gets one line of outcome on stdout, "ok      FILE -> OUTPUT" or "FAILED  FILE: message".
// ExitFailure when any file failed.
int RunExportBatch(const ExportKind& kind, const std::vector<std::string>& files, const std::string& output,
                   const std::vector<std::string>& kindArgs, int jobs, const Globals& globals,
                   const SessionOptions& options);

} // namespace fm::cli
