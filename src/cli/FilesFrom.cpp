/*
 * Implements the --files-from option. TakeFilesFromOption walks the arguments and removes each
 * "--files-from LIST" pair. It reads LIST from a file, or from standard input for "-".
 * SplitFileList then turns that text into paths, which are appended to files in the order met, so
 * several lists concatenate.
 */
#include "cli/FilesFrom.h"

#include <iostream>
#include <iterator>

#include "support/AtomicFile.h"

namespace fm::cli {

const char* const FilesFromUsage =
    "  --files-from LIST     also take the measurements listed in LIST, one path a line\n"
    "                        (\"-\": standard input)\n";

// Splits on '\n' only and drops one trailing '\r' from each line. Empty lines are skipped, so
// "a\r\n\r\nb" gives {"a", "b"}. Other blanks stay part of the path.
std::vector<std::string> SplitFileList(const std::string& text) {
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) paths.push_back(std::move(line));
        start = end + 1;
    }
    return paths;
}

bool TakeFilesFromOption(std::vector<std::string>& args, std::vector<std::string>& files, bool& given,
                         std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--files-from") {
            rest.push_back(args[i]);
            continue;
        }
        // A "--files-from" given as the last argument is an error rather than being silently
        // dropped.
        if (i + 1 >= args.size()) {
            error = "option --files-from needs a value (a file, or - for standard input)";
            return false;
        }
        const std::string list = args[++i];
        std::string text;
        // "-" reads standard input to its end as one text, so the list can come from a pipe.
        if (list == "-") {
            text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        } else if (auto data = readFile(list)) {
            text = std::move(*data);
        } else {
            error = "cannot read the file list " + list;
            return false;
        }
        for (auto& path : SplitFileList(text)) files.push_back(std::move(path));
        given = true;
    }
    // args keeps every other argument in its original order, so later parsing never sees the
    // option or its value.
    args = std::move(rest);
    return true;
}

} // namespace fm::cli
