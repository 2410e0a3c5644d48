/*
 * Loads a Tarvo measurement from its configuration path. The verticals path is derived and its
 * presence checked before the configuration is read; then the verticals are loaded and the
 * discharge is computed into the caller's DischargeResult. Every failure comes back as a status
 * with a message key, an English default and a path.
 */
#include "core/tarvo/TarvoMeasurement.h"

#include "core/compute/TarvoDischarge.h"
#include "core/model/MeasurementMethod.h"
#include "core/tarvo/TarvoConfigurationFile.h"
#include "core/tarvo/TarvoVerticalFile.h"
#include "support/AtomicFile.h"
#include "support/SafeFiles.h"
#include "support/Paths.h"

namespace fm {

std::string TarvoVerticalsPath(const std::string& configPath, bool raw) {
    return DirectoryOf(configPath) + BaseName(configPath) + (raw ? "/RawVerticals.dat" : "/Verticals.dat");
}

TarvoLoadResult LoadTarvoVerticals(CDischarge& discharge, const std::string& verticalsPath,
                                   DischargeResult& result) {
    TarvoLoadResult r;
    r.verticalsPath = verticalsPath;
    // A missing file returns VerticalsFileNotFound with the path, and nothing in the measurement
    // is changed.
    if (!fileExists(verticalsPath)) {
        r.status = TarvoLoadStatus::VerticalsFileNotFound;
        r.messageKey = "FileNotFound";
        r.messageDefault = "File not found:\r\n";
        r.messagePath = verticalsPath;
        return r;
    }
    if (const std::string why = UnreadableReason(verticalsPath); !why.empty()) {
        // The file is there but cannot be read: say so rather than "no verticals".
        r.status = TarvoLoadStatus::NoVerticals;
        r.messageKey = "CannotReadFile";
        r.messageDefault = "Cannot read file:\r\n";
        r.messagePath = verticalsPath + "\r\n" + why;
        return r;
    }
    const int n = LoadTarvoVerticalList(discharge, verticalsPath);
    r.verticals = n;
    // The count goes into the result even when it is 0, before the check below.
    result.verticals = n;
    if (n <= 0) {
        r.status = TarvoLoadStatus::NoVerticals;
        r.messageKey = "NoVerticalsData";
        r.messageDefault = "No verticals data in file:\r\n";
        r.messagePath = verticalsPath;
        return r;
    }
    // These are set only after records were read, so a failed load leaves the method and the
    // serial number as they were.
    discharge.measurement.measurementMethod = Powerlaw;
    discharge.measurement.sectionMethod = 0;
    discharge.serialNumber =
        discharge.lastSensorSerial == 0 ? std::string("0001") : std::to_string(discharge.lastSensorSerial);
    ComputeTarvoDischarge(discharge, result);
    return r;
}

TarvoLoadResult LoadTarvoMeasurement(CDischarge& discharge, const std::string& configPath, bool raw,
                                     DischargeResult& result) {
    const std::string verticalsPath = TarvoVerticalsPath(configPath, raw);
    // With no verticals file, LoadTarvoVerticals is reused for its not-found result and the
    // configuration is left unread.
    if (!fileExists(verticalsPath)) return LoadTarvoVerticals(discharge, verticalsPath, result);
    if (!ReadTarvoConfiguration(configPath, discharge)) {
        TarvoLoadResult r;
        // No messagePath is set here; the reason is in the CDischarge error code and text.
        r.status = TarvoLoadStatus::ConfigurationFailed;
        r.verticalsPath = verticalsPath;
        r.messageKey = "ERRORCouldNotLoadConfiguration";
        r.messageDefault = "Could not load Configuration file";
        return r;
    }
    return LoadTarvoVerticals(discharge, verticalsPath, result);
}

} // namespace fm
