#pragma once
// The batch front end's answer to the core's messages and questions: every message goes to stderr
// (as UTF-8, "Title: text") and is kept for the JSON document; a question is answered from the
// command's options, never from stdin.
#include <cstdio>
#include <string>
#include <vector>

#include "support/UserInterface.h"

namespace fm::cli {

class CliUserInterface : public UserInterface {
public:
    struct Entry {
        MessageKind kind;
        std::string title;
        std::string text; // UTF-8
    };

    explicit CliUserInterface(FILE* out = stderr) : out_(out) {}

    void message(MessageKind kind, const std::string& title, const std::string& text) override;
    // Answers with `answer` when it is one of the buttons, else with No/Cancel when offered (the
    // choice that changes nothing), else with the first button.
    Answer ask(MessageKind kind, const std::string& title, const std::string& text,
               const std::vector<Answer>& buttons) override;

    void setAnswer(Answer a) { answer_ = a; }
    // Keep the messages but print nothing (the caller prints them itself).
    void setQuiet(bool quiet) { quiet_ = quiet; }

    const std::vector<Entry>& entries() const { return entries_; }
    // The last error text, or the last message of any kind when there was no error.
    std::string lastError() const;

private:
    void print(const Entry& e) const;

    FILE* out_;
    bool quiet_ = false;
    Answer answer_ = Answer::None;
    std::vector<Entry> entries_;
};

} // namespace fm::cli
