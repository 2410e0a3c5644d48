// zox_upgrade: loads new firmware into a ZOX meter. Without an image it opens its window (where the
// program was built with one); with an image it runs headless.
#include <cstdio>
#include <string>
#include <vector>

#include "upgrader/Headless.h"

#ifdef FLOWMERE_UPGRADER_WINDOW
int RunUpgraderWindow(int argc, char** argv, const fm::upgrader::WindowOptions& options);
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string program = argc > 0 ? argv[0] : "zox_upgrade";
    fm::upgrader::WindowOptions window;
    if (fm::upgrader::WantsWindow(args, window)) {
#ifdef FLOWMERE_UPGRADER_WINDOW
        return RunUpgraderWindow(argc, argv, window);
#else
        std::fputs("zox_upgrade: this build has no window; run it headless:\n\n", stderr);
        std::fputs(fm::upgrader::kUsage, stderr);
        return 2;
#endif
    }
    return fm::upgrader::RunHeadless(args, program);
}
