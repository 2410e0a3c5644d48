#include "cli/BatchRunner.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "cli/CliSession.h"
#include "cli/Command.h"
#include "cli/ExportKinds.h"
#include "support/Numbers.h"

namespace fm::cli {

namespace {

// Pipe messages: a fixed header then the texts.
struct Header {
    uint64_t index;
    uint32_t ok;
    uint32_t outLength;
    uint32_t errorLength;
};

bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Items are handed to a worker ahead of its answers, so that it never waits for the next index,
// and a worker sends its outcomes in bunches: a small file takes less time than a round trip
// through the parent, so one message per file would cost more than the file. At most kInFlight
// items are queued on a worker, fewer towards the end of the batch so that the workers finish
// together; a worker sends what it has when half of that is done or it has nothing left queued.
constexpr size_t kInFlight = 64;

struct Worker {
    pid_t pid = -1;
    int toWorker = -1;        // indexes
    int fromWorker = -1;      // outcomes
    std::deque<size_t> busy;  // items sent, in the order the worker answers them
    std::string inbox;        // bytes read from the worker, not yet a whole outcome
};

[[noreturn]] void workerLoop(const BatchRun& run, int in, int out) {
    std::deque<uint64_t> queued;
    std::string received; // bytes of indexes not yet whole
    std::string outbox;
    size_t unsent = 0;
    auto send = [&]() {
        const bool ok = writeAll(out, outbox.data(), outbox.size());
        outbox.clear();
        unsent = 0;
        return ok;
    };
    for (;;) {
        if (queued.empty()) {
            // Nothing left here: what is done goes to the parent before waiting for more.
            if (unsent > 0 && !send()) break;
            char buffer[kInFlight * sizeof(uint64_t)];
            ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            received.append(buffer, static_cast<size_t>(n));
            size_t whole = received.size() / sizeof(uint64_t) * sizeof(uint64_t);
            for (size_t k = 0; k < whole; k += sizeof(uint64_t)) {
                uint64_t index;
                std::memcpy(&index, received.data() + k, sizeof index);
                queued.push_back(index);
            }
            received.erase(0, whole);
            continue;
        }
        const uint64_t index = queued.front();
        queued.pop_front();
        BatchOutcome o = run.work(static_cast<size_t>(index));
        Header h{index, o.ok ? 1u : 0u, static_cast<uint32_t>(o.out.size()), static_cast<uint32_t>(o.error.size())};
        outbox.append(reinterpret_cast<const char*>(&h), sizeof h);
        outbox += o.out;
        outbox += o.error;
        if (++unsent >= kInFlight / 2 && !send()) break;
    }
    std::fflush(nullptr);
    ::_exit(0);
}

bool startWorker(const BatchRun& run, Worker& w, std::vector<Worker>& all) {
    int a[2], b[2];
    if (::pipe(a) != 0) return false;
    if (::pipe(b) != 0) {
        ::close(a[0]);
        ::close(a[1]);
        return false;
    }
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {a[0], a[1], b[0], b[1]}) ::close(fd);
        return false;
    }
    if (pid == 0) {
        // The child keeps only its own two ends.
        for (const auto& other : all) {
            if (other.toWorker >= 0) ::close(other.toWorker);
            if (other.fromWorker >= 0) ::close(other.fromWorker);
        }
        ::close(a[1]);
        ::close(b[0]);
        workerLoop(run, a[0], b[1]);
    }
    ::close(a[0]);
    ::close(b[1]);
    w.pid = pid;
    w.toWorker = a[1];
    w.fromWorker = b[0];
    w.busy.clear();
    w.inbox.clear();
    return true;
}

void stopWorker(Worker& w) {
    if (w.toWorker >= 0) ::close(w.toWorker);
    if (w.fromWorker >= 0) ::close(w.fromWorker);
    w.toWorker = w.fromWorker = -1;
    if (w.pid > 0) ::waitpid(w.pid, nullptr, 0);
    w.pid = -1;
}

class Progress {
public:
    explicit Progress(const BatchRun& run) : run_(run), tty_(::isatty(2) == 1) {}
    void show(size_t done, size_t next) {
        if (!tty_) return;
        std::string label = run_.label && next < run_.count ? run_.label(next) : std::string();
        if (label.size() > 60) label = "..." + label.substr(label.size() - 57);
        std::fprintf(stderr, "\r\033[K[%zu/%zu] %s", done, run_.count, label.c_str());
        std::fflush(stderr);
        shown_ = true;
    }
    void clear() {
        if (shown_) std::fputs("\r\033[K", stderr);
        shown_ = false;
    }

private:
    const BatchRun& run_;
    bool tty_;
    bool shown_ = false;
};

} // namespace

bool TakeJobsOption(std::vector<std::string>& args, int& jobs, std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--jobs" || args[i] == "-j") {
            auto n = i + 1 < args.size() ? parseInteger(args[i + 1]) : std::nullopt;
            if (!n || *n < 1 || *n > 256) {
                error = "--jobs needs a number from 1 to 256";
                return false;
            }
            jobs = static_cast<int>(*n);
            ++i;
        } else {
            rest.push_back(args[i]);
        }
    }
    args = std::move(rest);
    return true;
}

bool TakeOutDirOption(std::vector<std::string>& args, std::string& folder, std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "--out-dir needs a folder";
                return false;
            }
            folder = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    args = std::move(rest);
    return true;
}

const char* const ExportBatchUsage =
    "  --out-dir DIR         write the files into DIR under their default names\n"
    "  --jobs N              several files on N worker processes; one line of outcome per file\n"
    "                        (\"ok      FILE -> OUTPUT\" or \"FAILED  FILE: message\"), exit 1 when any\n"
    "                        failed\n";

namespace {

// Runs f with stdout going to a temporary file; returns what it printed.
std::string captureStdout(const std::function<void()>& f) {
    std::fflush(stdout);
    FILE* tmp = std::tmpfile();
    int saved = tmp ? ::dup(1) : -1;
    if (saved < 0) {
        if (tmp) std::fclose(tmp);
        f();
        return {};
    }
    ::dup2(::fileno(tmp), 1);
    f();
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    std::string text;
    std::rewind(tmp);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, tmp)) > 0) text.append(buffer, n);
    std::fclose(tmp);
    return text;
}

std::string oneLine(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    for (size_t p = s.find("\r\n"); p != std::string::npos; p = s.find("\r\n", p)) s.replace(p, 2, " ");
    for (size_t p = s.find('\n'); p != std::string::npos; p = s.find('\n', p)) s.replace(p, 1, ", ");
    for (char& c : s)
        if (c == '\r') c = ' ';
    return s;
}

} // namespace

BatchSession::BatchSession(const Globals& globals, const SessionOptions& options)
    : globals_(globals), options_(options) {}

BatchSession::~BatchSession() = default;

CliSession& BatchSession::get() {
    if (!session_) {
        session_ = std::make_unique<CliSession>(globals_, options_);
        session_->ui().setQuiet(true);
    }
    return *session_;
}

size_t BatchSession::mark() { return get().ui().entries().size(); }

std::string BatchSession::messageSince(size_t mark, const std::string& fallback) {
    const auto& e = get().ui().entries();
    return e.size() > mark ? e.back().text : fallback;
}

int RunExportBatch(const ExportKind& kind, const std::vector<std::string>& files, const std::string& output,
                   const std::vector<std::string>& kindArgs, int jobs, const Globals& globals,
                   const SessionOptions& options) {
    if (!output.empty() && files.size() > 1) {
        std::fprintf(stderr, "flowmere-cli export %s: -o names one file; use --out-dir for several\n", kind.name.c_str());
        return ExitUsage;
    }
    BatchSession session(globals, options);
    BatchRun run;
    run.count = files.size();
    run.jobs = jobs;
    run.label = [&](size_t i) { return files[i]; };
    run.work = [&](size_t i) {
        const size_t before = session.mark();
        BatchOutcome o;
        int rc = ExitFailure;
        std::string printed = captureStdout([&] {
            if (session.get().Open(files[i])) rc = kind.run(session.get(), output, kindArgs);
        });
        o.ok = rc == ExitOk;
        if (o.ok)
            o.out = "ok      " + files[i] + " -> " + oneLine(printed) + "\n";
        else
            o.out = "FAILED  " + files[i] + ": " + oneLine(session.messageSince(before, "exit status " + std::to_string(rc))) + "\n";
        return o;
    };
    run.done = [&](size_t, const BatchOutcome& o) {
        std::fputs(o.out.c_str(), stdout);
        std::fflush(stdout);
    };
    return RunBatch(run) ? ExitFailure : ExitOk;
}

size_t RunBatch(const BatchRun& run) {
    size_t failed = 0;
    Progress progress(run);
    auto deliver = [&](size_t i, const BatchOutcome& o) {
        if (!o.ok) ++failed;
        progress.clear();
        run.done(i, o);
    };

    if (run.jobs <= 1 || run.count <= 1) {
        for (size_t i = 0; i < run.count; ++i) {
            progress.show(i, i);
            deliver(i, run.work(i));
        }
        progress.clear();
        return failed;
    }

    // A worker that dies must not take the batch with it.
    struct sigaction ignore{}, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);

    const size_t workers = std::min<size_t>(static_cast<size_t>(run.jobs), run.count);
    std::vector<Worker> pool(workers);
    std::map<size_t, BatchOutcome> waiting; // finished, not yet delivered
    std::deque<size_t> again;                // sent to a worker that died before it got to them
    size_t next = 0, delivered = 0;

    // Fills the worker's queue, all indexes in one write; a worker with nothing left to do is
    // stopped. Items of a worker that died go out one at a time: the one that ends its worker
    // again is known, and fails alone.
    auto assign = [&](Worker& w) {
        std::vector<uint64_t> batch;
        if (!again.empty()) {
            if (w.busy.empty()) {
                batch.push_back(again.front());
                again.pop_front();
            }
        } else {
            // Guided: a share of what is left, so that the last items spread over the workers.
            const size_t left = run.count - next;
            const size_t share = std::clamp<size_t>(left / (2 * workers), 1, kInFlight);
            while (w.busy.size() + batch.size() < share && next < run.count) batch.push_back(next++);
        }
        if (!batch.empty()) {
            w.busy.insert(w.busy.end(), batch.begin(), batch.end());
            // A failed write is noticed as a dead worker below.
            writeAll(w.toWorker, batch.data(), batch.size() * sizeof(uint64_t));
        }
        if (w.busy.empty()) stopWorker(w);
    };
    auto flush = [&]() {
        for (auto it = waiting.find(delivered); it != waiting.end(); it = waiting.find(delivered)) {
            deliver(delivered, it->second);
            waiting.erase(it);
            ++delivered;
        }
        progress.show(delivered, next < run.count ? next : run.count);
    };

    for (auto& w : pool)
        if (startWorker(run, w, pool)) assign(w);

    while (delivered < run.count) {
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (auto& w : pool)
            if (w.fromWorker >= 0) {
                fds.push_back({w.fromWorker, POLLIN, 0});
                owners.push_back(&w);
            }
        if (fds.empty()) {
            // No worker could be started: do the rest here.
            for (size_t i : again) waiting[i] = run.work(i);
            again.clear();
            for (; next < run.count; ++next) waiting[next] = run.work(next);
            flush();
            break;
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t k = 0; k < fds.size(); ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *owners[k];
            // Everything the worker has sent so far, then each whole outcome in it.
            char buffer[65536];
            ssize_t n;
            do n = ::read(w.fromWorker, buffer, sizeof buffer);
            while (n < 0 && errno == EINTR);
            if (n > 0) w.inbox.append(buffer, static_cast<size_t>(n));
            size_t used = 0;
            while (w.inbox.size() - used >= sizeof(Header)) {
                Header h{};
                std::memcpy(&h, w.inbox.data() + used, sizeof h);
                const size_t size = sizeof h + size_t{h.outLength} + h.errorLength;
                if (w.inbox.size() - used < size) break;
                BatchOutcome o;
                o.ok = h.ok != 0;
                o.out.assign(w.inbox, used + sizeof h, h.outLength);
                o.error.assign(w.inbox, used + sizeof h + h.outLength, h.errorLength);
                used += size;
                waiting[static_cast<size_t>(h.index)] = std::move(o);
                if (!w.busy.empty()) w.busy.pop_front();
            }
            w.inbox.erase(0, used);
            if (n > 0) {
                assign(w);
                continue;
            }
            // The worker ended without answering all it had. One item: that one failed. Several:
            // the one it was on is not known (outcomes go in bunches), so they all go out again,
            // one at a time. A new worker takes over.
            long long lost = -1;
            if (w.busy.size() == 1) lost = static_cast<long long>(w.busy.front());
            else again.insert(again.end(), w.busy.begin(), w.busy.end());
            w.busy.clear();
            int status = 0;
            ::close(w.toWorker);
            ::close(w.fromWorker);
            w.toWorker = w.fromWorker = -1;
            ::waitpid(w.pid, &status, 0);
            w.pid = -1;
            if (lost >= 0) {
                BatchOutcome crash;
                crash.error = WIFSIGNALED(status) ? std::string("the worker stopped with signal ") +
                                                        std::to_string(WTERMSIG(status))
                                                  : std::string("the worker ended unexpectedly");
                waiting[static_cast<size_t>(lost)] = std::move(crash);
            }
            if ((next < run.count || !again.empty()) && startWorker(run, w, pool)) assign(w);
        }
        flush();
    }
    for (auto& w : pool) stopWorker(w);
    progress.clear();
    ::sigaction(SIGPIPE, &previous, nullptr);
    return failed;
}

} // namespace fm::cli
