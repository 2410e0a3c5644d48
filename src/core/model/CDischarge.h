#pragma once
// The measurement as a value: calculation settings, measurement-level values, the Tarvo
// configuration block and the position-ordered vertical list that every instrument fills and every
// display and export reads. It reads, computes and writes nothing itself: the Tarvo files are read
// and written by core/tarvo (TarvoConfigurationFile.h, TarvoVerticalFile.h), the discharge computed
// by core/compute (TarvoDischarge.h, TarvoProfile in PowerLaw.h), the files made from it by
// core/export (TextOutput.h, DepthFile.h and the others).
#include "core/model/DischargeResult.h"
#include "core/model/TarvoConfiguration.h"
#include "core/model/TarvoVerticalBlocks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fm {

// One vertical of the common list; Tarvo, ZOX and Torvel loaders all produce it.
struct MeasuredVertical {
    double time = 0;          // start of the vertical, days since 1899-12-30
    int32_t valid = 0;        // not 0 = use the vertical
    int16_t method = 0;       // MeasurementMethod for point verticals; 0 for Tarvo
    int16_t number = 0;       // vertical number
    float position = 0;       // distance from the bank reference
    float meanVelocity = 0;
    float heading = 0;        // degrees, Tarvo only
    float depth = 0;          // total water depth (Tarvo: measured depth plus immersion)
    int16_t goodCells = 0;    // Tarvo: good cells of beams 1 and 2; point verticals: points
    int16_t index = 0;        // order in its file (Tarvo, from 0); -1: never replaces in AddVertical
    float relStdQ = 0;        // relative standard deviation of q (fraction, Tarvo)
    float segmentWidth = 0;
    float leftNeighbour = 0;  // positions of the neighbours used for the segment
    float rightNeighbour = 0;
    float q = 0;              // discharge of the segment
    float stdQ = 0;           // standard deviation of q (point verticals)
    float edgeDischarge = 0;  // only the first and the last vertical carry one
    // Point verticals only, averaged over their points.
    float meanSnr = 0;        // dB
    float meanTemperature = 0; // degrees C
    float meanCorrelation = 0;
    float meanAmplitude = 0;
    float flowAngle = 0;      // degrees
    float iceThickness = 0;
    float iceBottomDepth = 0;
    float slushBottomDepth = 0;
    // Set only by the Torvel reader (long layout).
    float gaugeLevel = 0;
    float surfaceCoefficient = 0;
};

class CDischarge {
public:
    // Calculation settings; the settings store and the calculation settings dialog fill them.
    struct Settings {
        int16_t units = 1;               // 1 metric, 2 imperial
        float fixedCellSize = 0;         // 0 = not set; else replaces every vertical's cell size
        float beam3Threshold = 0;        // depth below which beam 3 alone may be used
        bool useBeam3 = true;
        bool useOnlyBeam3BelowThreshold = false;
        bool useCompassCorrection = false;
        int16_t depthPercent = 80;       // part of the depth whose cells are good
        float defaultBottomCoefficient = 0;
        int16_t maxPercentQ = 10;        // per vertical
        int16_t warningPercentQ = 5;     // per vertical
        float lengthFactor = 1;          // display/export factors of the unit scheme
        float velocityFactor = 1;
        float dischargeFactor = 1;
        float areaFactor = 1;
    };

    // Values of the measurement as a whole; the loaders fill them.
    struct MeasurementValues {
        int16_t depthSensor = 0;         // below 1: "OFF"
        int16_t guidance = 0;            // below 1: "DISABLED"
        int16_t sectionMethod = 0;       // 0 mid-section, else mean-section
        float firmwareVersion = 0;
        int16_t measurementMethod = 0;   // MeasurementMethod
        int16_t startEdge = 0;           // 0 left bank, else right bank
        float surfaceCoefficient = 0.87f;
        float iceCoefficient = 0.89f;
        float meanIceThickness = 0;
        float meanSlushThickness = 0;
        float slushArea = 0;
        float ratedDischarge = 0;
        float estimatedWidth = 0;
        float depthCalibrationValue = 0;
        double depthCalibrationTime = 0; // date-time
        // Quality limits of the instrument.
        float minSnr = 0;                // dB
        int16_t minCorrelation = 0;
        int16_t maxDischargePerVertical = 0; // percent
        float maxFlowAngle = 0;          // degrees
        float maxSinglePointDepth = 0;
        float pointOffset = 0;
        float sensorOffset = 0;
        float sensorTopOffset = 0;
        float maxStandardDeviation = 0;
        float carriedLength = 0;         // a further length of the instrument, only carried
        double startTime = 0;            // date-times of the first and the last vertical
        double endTime = 0;
        double firstRowTime = 0;         // seconds since 2000-01-01; Torvel edge rows only
        double lastRowTime = 0;
        double lastVerticalTime = 0;     // the vertical header read last (ZOX, Torvel: the start)
    };

    CDischarge() = default;

    // Identification and errors. The error code and text are set by the file operations
    // (core/tarvo/TarvoFileErrors.h) and never cleared.
    std::string inputFileName;   // the vertical data file last loaded
    int16_t errorCode = 0;
    std::string errorText;       // 8-bit text
    std::string siteName;
    std::string unitSystemName;  // translated "Metric" / "Imperial"
    std::string serialNumber;
    std::string instrumentName;  // "Tarvo" or "ZOX"

    Settings settings;
    MeasurementValues measurement;
    TarvoConfiguration config;
    int32_t largestCellCount = 0; // largest number of cells of any vertical read
    int16_t lastSensorSerial = 0;   // sensor serial number of the last whole record read

    // Power-law exponent m (default 6). 0 and -1 would divide by zero in the profile integral, so
    // they are refused: the previous value stays and the result is false.
    int16_t PowerLawExponent() const { return powerLawExponent_; }
    bool SetPowerLawExponent(int exponent);

    // Vertical list, ascending by position.
    // Takes the vertical: an invalid one is dropped; one at the same hundredth of position as a
    // listed one replaces it in place (unless its index is -1); else it is inserted before the
    // first vertical further along, or appended.
    // One call costs a pass over the list: a reader adding many takes AddVerticals.
    void AddVertical(MeasuredVertical vertical);
    // The same as AddVertical for each of them in turn (the same list, in the same order), in
    // O(n log n) for n verticals where the positions are numbers.
    void AddVerticals(std::vector<MeasuredVertical> verticals);
    void ClearVerticals() { verticals_.clear(); }
    int VerticalCount() const { return static_cast<int>(verticals_.size()); }
    MeasuredVertical& Vertical(int i) { return verticals_.at(static_cast<size_t>(i)); }
    const MeasuredVertical& Vertical(int i) const { return verticals_.at(static_cast<size_t>(i)); }
    std::vector<MeasuredVertical>& Verticals() { return verticals_; }
    const std::vector<MeasuredVertical>& Verticals() const { return verticals_; }

    void SetError(int16_t code, std::string text) {
        errorCode = code;
        errorText = std::move(text);
    }

private:
    int16_t powerLawExponent_ = 6;
    std::vector<MeasuredVertical> verticals_;
};

} // namespace fm
