// zox_upgrade: loads new firmware into a ZOX meter. With arguments it runs headless; without, it
// opens its window where the program was built with one.
#include <cstdio>
#include <string>
#include <vector>

#include "upgrader/Headless.h"

#ifdef FLOWMERE_UPGRADER_WINDOW
int RunUpgraderWindow(int argc, char** argv);
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string program = argc > 0 ? argv[0] : "zox_upgrade";
    if (args.empty()) {
#ifdef FLOWMERE_UPGRADER_WINDOW
        return RunUpgraderWindow(argc, argv);
#else
        std::fputs("zox_upgrade: this build has no window; run it headless:\n\n", stderr);
        std::fputs(fm::upgrader::kHeadlessUsage, stderr);
        return 2;
#endif
    }
    return fm::upgrader::RunHeadless(args, program);
}
