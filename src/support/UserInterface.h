#pragma once
// How the core talks to a person without ever blocking on a dialog itself. The GUI answers with
// message boxes, the CLI prints and answers from its options, tests record the calls.
#include <string>
#include <vector>

namespace fm {

enum class MessageKind { Information, Warning, Error, Question };

enum class Answer { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore };

class UserInterface {
public:
    virtual ~UserInterface() = default;
    // Texts are UTF-8.
    virtual void message(MessageKind kind, const std::string& title, const std::string& text) = 0;
    virtual Answer ask(MessageKind kind, const std::string& title, const std::string& text,
                       const std::vector<Answer>& buttons) = 0;
    // Progress of long work: done of total (total 0 = unknown); text may be empty.
    virtual void progress(long long done, long long total, const std::string& text) {
        (void)done;
        (void)total;
        (void)text;
    }
};

// Records every call; answers questions from a queue (default: the first button).
class RecordingUserInterface : public UserInterface {
public:
    struct Call {
        MessageKind kind;
        std::string title;
        std::string text;
    };
    std::vector<Call> calls;
    std::vector<Answer> answers;

    void message(MessageKind kind, const std::string& title, const std::string& text) override {
        calls.push_back({kind, title, text});
    }
    Answer ask(MessageKind kind, const std::string& title, const std::string& text,
               const std::vector<Answer>& buttons) override {
        calls.push_back({kind, title, text});
        if (!answers.empty()) {
            Answer a = answers.front();
            answers.erase(answers.begin());
            return a;
        }
        return buttons.empty() ? Answer::None : buttons.front();
    }
};

} // namespace fm
