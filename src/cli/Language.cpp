#include "cli/Language.h"

#include <cstdio>

#include "core/lang/TLang.h"
#include "support/Paths.h"
#include "support/Text.h"

namespace fm::cli {

void StartLanguage(const Globals& globals, UserInterface& ui) {
    // The language files are named after the main program.
    lang().Start(DirectoryOf(ProgramPath(globals.programPath)) + "Flowmere", &ui, globals.language);
}

bool LanguageListed(const Globals& globals) {
    if (globals.language.empty()) return true;
    TLang probe; // reads the list only; the command starts the process-wide component
    probe.Start(DirectoryOf(ProgramPath(globals.programPath)) + "Flowmere", nullptr, globals.language);
    if (equalsIgnoreCase(probe.LanguageCode(), globals.language)) return true;
    std::string known;
    for (const std::string& entry : probe.LanguageEntries()) known += (known.empty() ? "" : ", ") + entry.substr(0, 2);
    std::fprintf(stderr, "flowmere-cli: --language %s is not listed in LANGUAGE.INI (listed: %s)\n",
                 globals.language.c_str(), known.c_str());
    return false;
}

} // namespace fm::cli
