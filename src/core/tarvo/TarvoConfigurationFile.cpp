// Reading and writing the Tarvo configuration file: the 324-byte configuration block as it is.
#include "core/model/CDischarge.h"
#include "support/AtomicFile.h"

#include <filesystem>
#include <fstream>

namespace fm {

bool CDischarge::LoadConfiguration(const std::string& fileName) {
    std::error_code ec;
    const auto status = std::filesystem::status(fileName, ec);
    if (!std::filesystem::exists(status)) {
        SetError(ErrorConfigNotFound, "Configuration file not found");
        return false;
    }
    std::ifstream file;
    if (std::filesystem::is_regular_file(status)) file.open(fileName, std::ios::binary);
    if (!file.is_open()) {
        SetError(ErrorConfigOpen, "Error opening configuration file " + fileName);
        return false;
    }
    uint8_t buffer[TarvoConfiguration::Size];
    file.read(reinterpret_cast<char*>(buffer), sizeof buffer);
    const auto got = static_cast<size_t>(file.gcount());
    config.fromBytes(buffer, got);
    if (!(config.setting76 >= 1.0f)) config.setting76 = 6.0f;
    return true;
}

bool CDischarge::SaveConfiguration(const std::string& fileName) {
    const auto bytes = config.toBytes();
    const auto written =
        writeFileAtomic(fileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!written) {
        SetError(ErrorCreateFile, "Error creating file " + fileName);
        return false;
    }
    return true;
}

} // namespace fm
