#pragma once
// The CLI shares the GUI's language files: texts follow SelectedLanguage of LANGUAGE.INI, or the
// global option --language CODE.
#include "cli/Command.h"

namespace fm {
class UserInterface;
}

namespace fm::cli {

// Starts the language component for the command (a missing language file is reported through ui).
void StartLanguage(const Globals& globals, UserInterface& ui);
// False (message on stderr) when --language names a code that LANGUAGE.INI does not list.
bool LanguageListed(const Globals& globals);

} // namespace fm::cli
