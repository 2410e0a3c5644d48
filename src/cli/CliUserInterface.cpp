/*
 * Keeps every message and question the core raises as an entry, and echoes each one to the chosen
 * stream unless quiet. ask picks an answer without reading input and records the question with the
 * chosen button appended, so the entries form a full log. lastError searches that log from the
 * newest entry backwards.
 */
#include "cli/CliUserInterface.h"

#include <algorithm>

namespace fm::cli {

namespace {
// Answer::None, and any value not listed, gives "none".
const char* answerName(Answer a) {
    switch (a) {
    case Answer::Ok: return "OK";
    case Answer::Cancel: return "Cancel";
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
    case Answer::Abort: return "Abort";
    case Answer::Retry: return "Retry";
    case Answer::Ignore: return "Ignore";
    case Answer::None: break;
    }
    return "none";
}

// Message texts use Windows line ends ("File not found:\r\n" + path); a terminal wants '\n'.
std::string terminalText(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Only a CR directly followed by LF is dropped, and a lone CR is kept: "a\r\nb" becomes
        // "a\nb".
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
        out += s[i];
    }
    return out;
}
} // namespace

void CliUserInterface::print(const Entry& e) const {
    // The entry is stored before print is called, so a quiet session or a null stream still keeps
    // it.
    if (quiet_ || !out_) return;
    std::string text = terminalText(e.text);
    if (e.title.empty())
        std::fprintf(out_, "%s\n", text.c_str());
    else
        std::fprintf(out_, "%s: %s\n", e.title.c_str(), text.c_str());
}

void CliUserInterface::message(MessageKind kind, const std::string& title, const std::string& text) {
    entries_.push_back({kind, title, text});
    print(entries_.back());
}

Answer CliUserInterface::ask(MessageKind kind, const std::string& title, const std::string& text,
                             const std::vector<Answer>& buttons) {
    Answer chosen = Answer::None;
    auto offered = [&](Answer a) { return std::find(buttons.begin(), buttons.end(), a) != buttons.end(); };
    // With buttons {Yes, No} and no preset answer the result is No, and with answer_ Yes it is
    // Yes. With only {Ok} it is Ok. With no buttons it stays None and is logged as "[none]".
    if (answer_ != Answer::None && offered(answer_))
        chosen = answer_;
    else if (offered(Answer::No))
        chosen = Answer::No;
    else if (offered(Answer::Cancel))
        chosen = Answer::Cancel;
    else if (!buttons.empty())
        chosen = buttons.front();
    entries_.push_back({kind, title, text + " [" + answerName(chosen) + "]"});
    print(entries_.back());
    return chosen;
}

// A question's entry is searched like any other, including its " [answer]" suffix. With no entries
// at all the result is an empty string.
std::string CliUserInterface::lastError() const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->kind == MessageKind::Error) return it->text;
    return entries_.empty() ? std::string() : entries_.back().text;
}

} // namespace fm::cli
