#pragma once
// The walk over a program's arguments that every program here shares: "--" ends the options, and
// every argument after it is an operand, whatever its name (a file called "-x.ZOX" is given as
// "-- -x.ZOX").
#include <cstddef>
#include <string>
#include <vector>

namespace fm {

// Calls option(i) for each argument before the first "--" (it may step `i` past the values it
// takes; a value may itself be "--") and operand(argument) for each one after it, in order. Either
// returns false to stop the walk; WalkArguments then returns false.
template <typename Option, typename Operand>
bool WalkArguments(const std::vector<std::string>& args, Option option, Operand operand) {
    bool operandsOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!operandsOnly && args[i] == "--") {
            operandsOnly = true;
            continue;
        }
        if (!(operandsOnly ? operand(args[i]) : option(i))) return false;
    }
    return true;
}

} // namespace fm
