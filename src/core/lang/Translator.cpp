/*
 * Calls the caller's lookup when one is set, otherwise asks the given component or lang().
 */
#include "core/lang/Translator.h"

#include "core/lang/TLang.h"

namespace fm {

std::string Translator::operator()(std::string_view key, std::string_view defaultText) const {
    if (lookup_) return lookup_(std::string(key), std::string(defaultText));
    return (component_ ? *component_ : lang()).Translate(key, defaultText);
}

} // namespace fm
