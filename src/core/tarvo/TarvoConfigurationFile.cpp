// Reading and writing the Tarvo configuration file: the 324-byte configuration block as it is.
#include "core/tarvo/TarvoConfigurationFile.h"
#include "core/tarvo/TarvoFileErrors.h"
#include "support/AtomicFile.h"

#include <filesystem>
#include <fstream>

namespace fm {

bool ReadTarvoConfiguration(const std::string& path, CDischarge& d) {
    std::error_code ec;
    // The error_code overload does not throw; a path whose status cannot be read counts as not
    // existing.
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        d.SetError(TarvoFileError::ConfigNotFound, "Configuration file not found");
        return false;
    }
    std::ifstream file;
    // Only a regular file is opened, so a folder leaves the stream closed and reports error 2.
    if (std::filesystem::is_regular_file(status)) file.open(path, std::ios::binary);
    if (!file.is_open()) {
        d.SetError(TarvoFileError::ConfigOpen, "Error opening configuration file " + path);
        return false;
    }
    uint8_t buffer[TarvoConfiguration::Size];
    file.read(reinterpret_cast<char*>(buffer), sizeof buffer);
    // The bytes actually read are passed on, so a short file fills only the front of the block.
    const auto got = static_cast<size_t>(file.gcount());
    d.config.fromBytes(buffer, got);
    // Written as a negated test so that NaN also fails it: 0.5 or NaN becomes 6, while 1 and above
    // are kept.
    if (!(d.config.setting76 >= 1.0f)) d.config.setting76 = 6.0f;
    return true;
}

bool WriteTarvoConfiguration(CDischarge& d, const std::string& path) {
    const auto bytes = d.config.toBytes();
    const auto written =
        writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!written) {
        d.SetError(TarvoFileError::CreateFile, "Error creating file " + path);
        return false;
    }
    return true;
}

} // namespace fm
