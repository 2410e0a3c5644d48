#pragma once
// The language lookup as the ZOX code sees it: key and English default in, text out (8-bit
// Windows-1252 bytes, like every text of the lists and files built here). The workspace hands in
// its language component; an empty function gives the English defaults.
#include <functional>
#include <string>

namespace fm {

using TranslateFn = std::function<std::string(const std::string& key, const std::string& defaultText)>;

inline std::string Tr(const TranslateFn& translate, const std::string& key, const std::string& defaultText) {
    if (!translate) return defaultText;
    return translate(key, defaultText);
}

// Labels whose key is their own default text.
inline std::string TrKey(const TranslateFn& translate, const std::string& text) { return Tr(translate, text, text); }

} // namespace fm
