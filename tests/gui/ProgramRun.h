#pragma once
// One run of the program in a GUI test: its settings file, the Workspace and the shown main
// window, made the way main() makes them.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/AppText.h"
#include "app/MainWindow.h"
#include "app/QtUserInterface.h"
#include "core/lang/TLang.h"
#include "core/workspace/Workspace.h"

namespace fm::guitest {

struct ProgramRun {
    app::QtUserInterface ui;
    std::unique_ptr<Workspace> ws;
    std::unique_ptr<app::MainWindow> window;
};

// Starts the program with the settings file `ini` (its folder is made; `settingsLines`, when
// given, are written under [Settings] first) and the command-line arguments `args`.
inline std::unique_ptr<ProgramRun> StartProgram(const QString& ini, const QString& settingsLines = {},
                                                const std::vector<std::string>& args = {}) {
    auto run = std::make_unique<ProgramRun>();
    QDir().mkpath(QFileInfo(ini).path());
    if (!settingsLines.isEmpty()) {
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly)) f.write(("[Settings]\r\n" + settingsLines).toUtf8());
    }
    run->ws = std::make_unique<Workspace>(run->ui, lang(), app::toPath(ini), args);
    run->window = std::make_unique<app::MainWindow>(*run->ws, run->ui);
    run->window->show();
    return run;
}

// The bytes of a file, or a marker naming it when it cannot be read.
inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing " + path.toUtf8() + ">");
}

} // namespace fm::guitest
