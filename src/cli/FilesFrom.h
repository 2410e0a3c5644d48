#pragma once
// "--files-from LIST": measurement paths read from a file, or from standard input for "-", one
// path a line — for archives too large for a command line and for lists made by find, a database
// query or a scheduler's task split. A line keeps its blanks (they can belong to a file name);
// a CR before the line end and empty lines are dropped.
#include <string>
#include <vector>

namespace fm::cli {

// Takes every "--files-from LIST" out of args and appends the paths to files, in order. given
// tells whether the option was there. False with a message in error when a list cannot be read
// or the option lacks its value.
bool TakeFilesFromOption(std::vector<std::string>& args, std::vector<std::string>& files, bool& given,
                         std::string& error);

// The paths of one list text.
std::vector<std::string> SplitFileList(const std::string& text);

extern const char* const FilesFromUsage;

} // namespace fm::cli
