#pragma once
// A stand-in ZOX meter: what it answers to the command language, with fault options. It sees the
// program's bytes with their arrival time and answers through send(); the transport (a
// pseudo-terminal in zox_standin, an in-memory line in tests and benchmarks) is not its business.
//
// Commands carry no terminator, so the meter knows where one ends by its length ("$VER", "$INF",
// "$LSD", "$LSA"), by a known file name ("$RDF,"), or by a pause in the input ("$IDS,", "$WRF,"
// and the uploaded bytes after it).
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace standin {

struct MeterFile {
    std::string name;
    std::vector<uint8_t> data;
    std::string site;
    std::string created = "2024-03-15 14:25";
    std::string accessed = "2024-03-16 08:00";
};

struct MeterOptions {
    bool asleep = false;          // answers nothing until woken with the access sequence
    std::string type = "ZOX";     // "ZOXU" lists in the extended form
    std::string serial = "ZX0417";
    std::string cpu = "2.14";
    std::string dsp = "1.07";
    std::string memorySize = "8388608";
    std::string memoryFree = "6291456";
    bool shortVer = false;        // "$VER" answer with fewer than six pieces
    bool garbage = false;         // noise lines around answers and in the listing
    bool tempFile = false;        // the meter's "~TEMPPT.DAT" work file is listed
    std::set<std::string> badChecksum; // these files are sent with a wrong checksum
    std::set<std::string> stopHalf;    // these files stop half-way
    int argumentGapMs = 100;      // pause that ends "$RDF,"/"$IDS,"/"$WRF," arguments
    int uploadGapMs = 3000;       // pause that ends an upload
};

// Deterministic contents for a generated file.
inline std::vector<uint8_t> generatedContents(const std::string& name, size_t size) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i) {
        h = h * 1664525u + 1013904223u;
        out[i] = static_cast<uint8_t>(h >> 24);
    }
    return out;
}

class MeterModel {
public:
    explicit MeterModel(MeterOptions options) : opt_(std::move(options)) {
        state_ = opt_.asleep ? State::Asleep : State::Command;
    }

    std::vector<MeterFile> files;
    std::function<void(const std::vector<uint8_t>&)> send;
    std::function<void(const std::string& name, const std::vector<uint8_t>& data)> uploaded;
    std::function<void(const std::string& text)> serialWritten;
    std::function<void(const std::string& text)> trace; // what the meter understood

    // Bytes from the program; the chunk is what arrived together.
    void feed(const uint8_t* data, size_t count, int64_t nowMs) {
        lastByteMs_ = nowMs;
        if (state_ == State::Uploading) {
            upload_.insert(upload_.end(), data, data + count);
            return;
        }
        input_.append(reinterpret_cast<const char*>(data), count);
        process(nowMs, false);
    }

    // Lets pauses end commands; call when nextPoll() is due.
    void poll(int64_t nowMs) {
        if (nowMs < nextPoll()) return;
        if (state_ == State::Uploading) {
            finishUpload();
            return;
        }
        process(nowMs, true);
    }

    int64_t nextPoll() const {
        if (state_ == State::Uploading) return lastByteMs_ + opt_.uploadGapMs;
        if (state_ == State::Command && !input_.empty()) return lastByteMs_ + opt_.argumentGapMs;
        return std::numeric_limits<int64_t>::max();
    }

private:
    enum class State { Asleep, Menu, Confirm, Command, Uploading };

    void out(const std::string& text) { out(std::vector<uint8_t>(text.begin(), text.end())); }
    void out(const std::vector<uint8_t>& bytes) {
        if (send && !bytes.empty()) send(bytes);
    }
    void note(const std::string& text) {
        if (trace) trace(text);
    }
    void noise() {
        if (opt_.garbage) out("\r\n#status 0x1F ok\r\n");
    }

    const MeterFile* findFile(const std::string& name) const {
        for (const auto& f : files)
            if (f.name == name) return &f;
        return nullptr;
    }

    void process(int64_t nowMs, bool paused) {
        (void)nowMs;
        switch (state_) {
        case State::Asleep: {
            // Three or more '@' in a row wake the meter into its menu.
            size_t at = input_.find("@@@");
            if (at == std::string::npos) {
                if (input_.size() > 64) input_.erase(0, input_.size() - 2);
                return;
            }
            input_.erase(0, at);
            state_ = State::Menu;
            note("woken");
            [[fallthrough]];
        }
        case State::Menu: {
            size_t code = input_.find("T7P#&R");
            if (code == std::string::npos) {
                if (input_.size() > 256) input_.erase(0, input_.size() - 8);
                return;
            }
            input_.erase(0, code + 6);
            state_ = State::Confirm;
            out("\r\nAccess granted. Confirm:\r\n");
            [[fallthrough]];
        }
        case State::Confirm: {
            size_t mc = input_.find("MC");
            if (mc == std::string::npos) return;
            input_.erase(0, mc + 2);
            state_ = State::Command;
            out("\r\nZOX command mode>\r\n");
            note("command mode");
            [[fallthrough]];
        }
        case State::Command:
            runCommands(paused);
            return;
        case State::Uploading:
            return;
        }
    }

    void runCommands(bool paused) {
        while (!input_.empty()) {
            if (input_[0] != '$') {
                input_.erase(0, 1);
                continue;
            }
            std::string word = input_.substr(0, 5);
            if (input_.size() >= 4 && (input_.compare(0, 4, "$VER") == 0 || input_.compare(0, 4, "$INF") == 0 ||
                                       input_.compare(0, 4, "$LSD") == 0 || input_.compare(0, 4, "$LSA") == 0)) {
                std::string cmd = input_.substr(0, 4);
                input_.erase(0, 4);
                simpleCommand(cmd);
                continue;
            }
            if (input_.size() < 5) {
                if (paused) input_.clear(); // a fragment that never became a command
                return;
            }
            std::string arg = input_.substr(5);
            if (word == "$RDF,") {
                if (findFile(arg) || paused) {
                    input_.clear();
                    readFile(arg);
                }
                return;
            }
            if (word == "$IDS," || word == "$WRF,") {
                if (!paused) return;
                input_.clear();
                if (word == "$IDS,") {
                    note("serial number [" + arg + "]");
                    if (serialWritten) serialWritten(arg);
                } else {
                    note("upload of " + arg);
                    uploadName_ = arg;
                    upload_.clear();
                    state_ = State::Uploading;
                }
                return;
            }
            input_.erase(0, 1); // unknown: skip the '$' and look again
        }
    }

    void simpleCommand(const std::string& cmd) {
        note(cmd);
        noise();
        if (cmd == "$VER") {
            if (opt_.shortVer)
                out("$VER," + opt_.type + "," + opt_.cpu + "\r\n");
            else
                out("$VER," + opt_.type + "," + opt_.cpu + ",DSP," + opt_.dsp + "," + opt_.serial + "\r\n");
        } else if (cmd == "$INF") {
            out("$INF," + opt_.memorySize + "," + opt_.memoryFree + "\r\n");
        } else {
            listing(cmd == "$LSA");
        }
    }

    static std::string field(const std::string& s, size_t width) {
        std::string r = s.substr(0, width);
        r.resize(width, ' ');
        return r;
    }
    static std::string rightField(const std::string& s, size_t width) {
        return s.size() >= width ? s.substr(0, width) : std::string(width - s.size(), ' ') + s;
    }

    std::string listingLine(const MeterFile& f, bool extended) const {
        std::string line = field(f.name, 12) + " " + rightField(std::to_string(f.data.size()), 8) + " " +
                           field(f.created, 16) + " ";
        if (extended)
            line += field(f.accessed, 16) + " " + field(f.site, 20);
        else
            line += field(f.accessed, 16);
        return line + "\r\n";
    }

    void listing(bool extended) {
        std::string text;
        if (opt_.garbage) text += "\r\nx\r\n";
        for (size_t i = 0; i < files.size(); ++i) {
            text += listingLine(files[i], extended);
            if (opt_.garbage && i == 0) text += "~\r\n?? listing noise ??\r\n";
        }
        if (opt_.tempFile) {
            MeterFile temp;
            temp.name = "~TEMPPT.DAT";
            temp.data.resize(512);
            temp.site = "~TEMP";
            text += listingLine(temp, extended);
        }
        text += ">";
        out(text);
    }

    void readFile(const std::string& name) {
        note("read " + name);
        const MeterFile* f = findFile(name);
        if (!f) return; // the meter stays silent about files it does not have
        std::vector<uint8_t> bytes = f->data;
        uint16_t sum = 0xB58C;
        for (uint8_t b : f->data) sum = static_cast<uint16_t>(sum + b);
        if (opt_.badChecksum.count(name)) sum = static_cast<uint16_t>(sum + 1);
        bytes.push_back(static_cast<uint8_t>(sum & 0xFF));
        bytes.push_back(static_cast<uint8_t>(sum >> 8));
        if (opt_.stopHalf.count(name)) bytes.resize(f->data.size() / 2);
        out(bytes);
    }

    void finishUpload() {
        state_ = State::Command;
        note("upload of " + uploadName_ + " done: " + std::to_string(upload_.size()) + " bytes");
        if (uploaded) uploaded(uploadName_, upload_);
        upload_.clear();
    }

    MeterOptions opt_;
    State state_;
    std::string input_;
    int64_t lastByteMs_ = 0;
    std::string uploadName_;
    std::vector<uint8_t> upload_;
};

} // namespace standin
