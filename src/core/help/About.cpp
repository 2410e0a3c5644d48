#include "core/help/About.h"

namespace fm {

std::vector<std::string> AboutLines(const std::optional<VersionBlock>& block) {
    if (!block) return {"No version information available."};
    std::vector<std::string> lines{"Product Name   :" + block->productName};
    if (!block->description.empty()) lines.push_back("Description    :" + block->description);
    if (!block->fileVersion.empty()) lines.push_back("File Version   :" + block->fileVersion);
    if (!block->comments.empty()) lines.push_back(block->comments);
    lines.push_back("Build date: " + block->buildDate + ", time: " + block->buildTime);
    return lines;
}

std::string AboutTitle(const std::optional<VersionBlock>& block) {
    return block ? "About " + block->productName : "About";
}

std::string FileVersionText(const std::string& projectVersion, const std::string& commit) {
    return commit.empty() ? projectVersion : projectVersion + " (git " + commit + ")";
}

} // namespace fm
