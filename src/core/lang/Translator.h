#pragma once
// The language lookup as the ZOX code sees it: key and English default in, text out (8-bit
// Windows-1252 bytes, like every text of the lists and files built here). By default the
// process-wide language component answers; a caller (a test) may hand in its own lookup.
#include <functional>
#include <string>

#include "core/lang/TLang.h"

namespace fm {

using TranslateFn = std::function<std::string(const std::string& key, const std::string& defaultText)>;

inline std::string Tr(const TranslateFn& translate, const std::string& key, const std::string& defaultText) {
    if (!translate) return lang().Translate(key, defaultText);
    return translate(key, defaultText);
}

// Labels whose key is their own default text.
inline std::string TrKey(const TranslateFn& translate, const std::string& text) { return Tr(translate, text, text); }

} // namespace fm
