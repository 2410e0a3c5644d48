#pragma once
// How every text of the program is looked up: a key and its English default in, the text out
// (Windows-1252 bytes, like every 8-bit text of the lists, reports and files). Code that builds
// texts takes a Translator by value or const reference and calls it:
//
//   std::string t = translate("NoFileMessage", "No file to edit.");
//   std::string q = translate.key("Vertical");   // the text is both key and default
//
// The one fallback: a Translator made without a lookup (`Translator{}`, the default of every
// parameter) asks the program's language component, lang(). That component answers with the
// default before it is started (unit tests, tools), for a key the selected file lacks, and for a
// stored text whose printf conversions differ from the default's. A Workspace hands out the lookup
// of its own component (`Workspace::translate`); a test may hand in any function of (key, default).
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace fm {

class TLang;

class Translator {
public:
    using Lookup = std::function<std::string(const std::string& key, const std::string& defaultText)>;

    // The program's language component, lang().
    Translator() = default;
    // Another language component (a Workspace's own).
    explicit Translator(TLang& component) : component_(&component) {}
    // A lookup of the caller's (tests, a window that records its lookups); an empty one counts as
    // lang().
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Translator> &&
                 std::is_invocable_r_v<std::string, F&, const std::string&, const std::string&>)
    Translator(F&& lookup) : lookup_(std::forward<F>(lookup)) {}

    std::string operator()(std::string_view key, std::string_view defaultText) const;
    // A label whose key is its own default text.
    std::string key(std::string_view text) const { return (*this)(text, text); }

private:
    TLang* component_ = nullptr;
    Lookup lookup_;
};

} // namespace fm
