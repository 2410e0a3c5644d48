/*
 * Builds the about box's lines and title from the optional version block, and composes the file
 * version text. Captions are translated and converted from Windows-1252 to UTF-8, while the
 * block's own texts are appended unchanged.
 */
#include "core/help/About.h"

#include "support/Text.h"

namespace fm {

std::vector<std::string> AboutLines(const std::optional<VersionBlock>& block, const Translator& translate) {
    auto tr = [&](const char* key, const char* text) { return cp1252ToUtf8(translate(key, text)); };
    if (!block) return {tr("AboutNoVersion", "No version information available.")};
    // The product name line is always present, even for an empty name; the comments line carries
    // no caption.
    std::vector<std::string> lines{tr("AboutProductName", "Product Name   :") + block->productName};
    if (!block->description.empty()) lines.push_back(tr("AboutDescription", "Description    :") + block->description);
    if (!block->fileVersion.empty()) lines.push_back(tr("AboutFileVersion", "File Version   :") + block->fileVersion);
    if (!block->comments.empty()) lines.push_back(block->comments);
    lines.push_back(tr("AboutBuildDate", "Build date: ") + block->buildDate + tr("AboutBuildTime", ", time: ") +
                    block->buildTime);
    return lines;
}

std::string AboutTitle(const std::optional<VersionBlock>& block) {
    return block ? "About " + block->productName : "About";
}

std::string FileVersionText(const std::string& projectVersion, const std::string& commit) {
    return commit.empty() ? projectVersion : projectVersion + " (git " + commit + ")";
}

} // namespace fm
