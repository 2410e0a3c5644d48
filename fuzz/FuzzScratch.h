#pragma once
// Scratch files of the fuzz targets that go through files: one private folder per process, in
// memory (/dev/shm) where the machine has it, else under /tmp. Files written there need no flush
// to disk: call NoSyncOnWrite() from LLVMFuzzerInitialize, or flushing is most of a run's time.
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "support/SafeFiles.h"

namespace fuzz {

// `name` inside the scratch folder of this process (made on first use; `tag` names the folder).
inline std::string ScratchPath(const char* tag, const char* name) {
    static const std::string dir = [tag] {
        std::string tmpl = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        tmpl += std::string("/") + tag + "_XXXXXX";
        const char* made = mkdtemp(tmpl.data());
        return std::string(made ? made : "/tmp");
    }();
    return dir + "/" + name;
}

inline void NoSyncOnWrite() { fm::SetSyncOnWrite(false); }

} // namespace fuzz
