#pragma once
// One run of the program in a GUI test: its settings file, the Workspace and the shown main
// window, made the way main() makes them.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <initializer_list>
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

// The program's language component over `folder`, into which the named files of data/ (language
// files, LANGUAGE.INI: writable there) are copied, with a DEFAULT.LNG, so it is not a recording run.
inline bool StartLanguagesIn(const QString& folder, std::initializer_list<const char*> dataFiles) {
    const QString data = QStringLiteral(FLOWMERE_SOURCE_DIR) + "/data/";
    for (const char* name : dataFiles) {
        if (!QFile::copy(data + name, folder + "/" + name)) return false;
        QFile(folder + "/" + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QFile template_(folder + "/DEFAULT.LNG");
    if (!template_.open(QIODevice::WriteOnly) || template_.write("[Text]\r\n") < 0) return false;
    template_.close();
    lang().Start(app::toPath(folder + "/Flowmere"), nullptr);
    return true;
}

// The language component without language files, as the other tests expect it: every lookup
// gives its English default.
inline void StartWithoutLanguages() {
    QTemporaryDir plain;
    QFile template_(plain.filePath("DEFAULT.LNG"));
    if (template_.open(QIODevice::WriteOnly)) template_.write("[Text]\r\n");
    template_.close();
    lang().Start(app::toPath(plain.filePath("Flowmere")), nullptr);
}

// The bytes of a file, or a marker naming it when it cannot be read.
inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing " + path.toUtf8() + ">");
}

} // namespace fm::guitest
