#pragma once
// Helpers of the export tests: a private temporary folder and a real XML parser (xmllint).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace exporttest {

struct TempFolder {
    std::filesystem::path dir;
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("fm_export_") + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~TempFolder() { std::filesystem::remove_all(dir); }
    std::string file(const std::string& name) const { return (dir / name).string(); }
};

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool xmllintAvailable() { return std::system("xmllint --version >/dev/null 2>&1") == 0; }

// Empty when xmllint accepts the document; otherwise its complaint.
inline std::string xmllintErrors(const std::string& document) {
    auto dir = std::filesystem::temp_directory_path();
    std::string path = (dir / ("fm_xmlcheck_" + std::to_string(::getpid()) + ".xml")).string();
    std::string log = path + ".log";
    {
        std::ofstream out(path, std::ios::binary);
        out << document;
    }
    int rc = std::system(("xmllint --noout '" + path + "' 2>'" + log + "'").c_str());
    std::string errors = rc == 0 ? std::string() : readAll(log) + "(exit " + std::to_string(rc) + ")";
    std::filesystem::remove(path);
    std::filesystem::remove(log);
    return errors;
}

} // namespace exporttest

// Fails the test when the document is not well-formed XML (skips when xmllint is not installed).
#define EXPECT_WELL_FORMED_XML(doc)                                                             \
    do {                                                                                        \
        if (!exporttest::xmllintAvailable()) GTEST_SKIP() << "xmllint is not installed";       \
        EXPECT_EQ(exporttest::xmllintErrors(doc), "");                                          \
    } while (0)
