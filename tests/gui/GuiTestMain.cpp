// Runs the GUI test classes offscreen: all of them, or the one named as the first argument (the
// remaining arguments go to Qt Test).
#include <QDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Application.h"
#include "GuiTestSupport.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt warns without a private runtime folder; make one when the environment has none.
    QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    if (runtimeDir.isEmpty()) {
        char pattern[] = "/tmp/flowmere-gui-XXXXXX";
        if (const char* made = mkdtemp(pattern)) qputenv("XDG_RUNTIME_DIR", made);
    }
    fm::app::Application app(argc, argv);
    std::string only = argc > 1 && argv[1][0] != '-' ? argv[1] : "";
    QStringList qtArgs{QString::fromLocal8Bit(argv[0])};
    for (int i = only.empty() ? 1 : 2; i < argc; ++i) qtArgs << QString::fromLocal8Bit(argv[i]);
    int failures = 0, run = 0;
    for (const auto& entry : fm::guitest::Registry()) {
        if (!only.empty() && only != entry.name) continue;
        std::unique_ptr<QObject> test(entry.make());
        failures += QTest::qExec(test.get(), qtArgs);
        ++run;
    }
    if (run == 0) {
        std::fprintf(stderr, "no test class named %s\n", only.c_str());
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
