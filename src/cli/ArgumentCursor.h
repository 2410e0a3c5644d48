#pragma once
// Walks a command's arguments in order; an option that takes a value takes the argument after it:
//
//   for (ArgumentCursor arg(args); arg; ++arg) {
//       if (*arg == "--port") { if (!arg.value(o.port, error)) return false; }
//       else ...
//   }
#include <string>
#include <vector>

namespace fm::cli {

class ArgumentCursor {
public:
    explicit ArgumentCursor(const std::vector<std::string>& args) : args_(args) {}

    explicit operator bool() const { return i_ < args_.size(); }
    const std::string& operator*() const { return args_[i_]; }
    ArgumentCursor& operator++() {
        ++i_;
        return *this;
    }

    // Takes the next argument as the value of the option at hand. False, with "option X needs a
    // value" in error, when the option is the last argument.
    bool value(std::string& out, std::string& error) {
        if (i_ + 1 >= args_.size()) {
            error = "option " + args_[i_] + " needs a value";
            return false;
        }
        out = args_[++i_];
        return true;
    }

private:
    const std::vector<std::string>& args_;
    size_t i_ = 0;
};

} // namespace fm::cli
