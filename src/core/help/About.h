#pragma once
// What the about box shows: the program's version block as the build sets it, as the lines of
// its version text box.
#include <optional>
#include <string>
#include <vector>

#include "core/lang/Translator.h"

namespace fm {

struct VersionBlock {
    std::string productName;
    std::string description;
    std::string fileVersion;
    std::string comments;
    std::string buildDate; // "Mmm dd yyyy", the day padded with a blank ("Jan  5 2021")
    std::string buildTime; // "hh:mm:ss"
};

// "Product Name   :" + name, then "Description    :", "File Version   :" and the comments
// where not empty, last "Build date: <date>, time: <time>". Without a block the one line
// "No version information available.". The captions go through translate (keys AboutProductName,
// AboutDescription, AboutFileVersion, AboutBuildDate, AboutBuildTime, AboutNoVersion); the lines
// are UTF-8 (the block's texts are, the translated captions are converted).
std::vector<std::string> AboutLines(const std::optional<VersionBlock>& block, const Translator& translate = {});
// The box's title: "About" without a block, else "About " + the product name.
std::string AboutTitle(const std::optional<VersionBlock>& block);

// The file version: the project version, and the commit when the program was built from a
// checkout ("0.1.0 (git 1a2b3c4)").
std::string FileVersionText(const std::string& projectVersion, const std::string& commit);

} // namespace fm
