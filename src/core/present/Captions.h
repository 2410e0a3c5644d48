#pragma once
// Captions of the main window's labels as plain data: the window shows them, the summary memos and
// the report pair them with the field texts. A caption is named by what it labels (Caption::Width);
// its object name (lbWidth, the chart's ChartDepth_LeftAxisCaption) is the window's name of the
// label and, after "VevadiForm_", the caption's language key. Texts are Windows-1252 bytes,
// translated once at start and given their unit text once per run.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fm {

// X(name, object name, designed caption), in the order the captions are looked up at start.
// clang-format off
#define FM_CAPTIONS(X) \
    /* Totals panel: "Overview", "More..", "Settings" */ \
    X(SiteName, lbSiteName, "Site:") \
    X(DateTime, lbDateTime, "Date/Time") \
    X(TotalDischarge, lbTotalDischarge, "Discharge") \
    X(StDDischarge, lbStDDischarge, "+/-") \
    X(Width, lbWidth, "Width") \
    X(TotalArea, lbTotalArea, "Area") \
    X(MeanDepth, lbMeanDepth, "Mean depth") \
    X(MeanVelocity, lbMeanVelocity, "Mean Velocity") \
    X(GaugeStart, lbGaugeStart, "Gauge Start:") \
    X(GaugeEnd, lbGaugeEnd, "End:") \
    X(MinVelocity, lbMinVelocity, "Velocity Min.") \
    X(MaxVelocity, lbMaxVelocity, "V Max.") \
    X(HydrRadius, lbHydrRadius, "Hydr. Radius") \
    X(WettedPerimeter, lbWettedPerimeter, "Wetted Perimeter") \
    X(Operator, lbOperator, "Operator:") \
    X(Version, lbVersion, "Software version:") \
    X(Averaging, lbAveraging, "Averaging time:") \
    X(LineHeading, lbLineHeading, "Line heading:") \
    X(Blanking, lbBlanking, "Blanking:") \
    X(Immersion, lbImmersion, "Immersion depth:") \
    X(SectionMethod, lbSectionMethod, "Discharge measurement method:") \
    X(MeasureMethod, lbMeasureMethod, "Measurement method:") \
    X(SurfaceFactor, lbSurfaceFactor, "Surface Factor:") \
    X(IceFactor, lbIceFactor, "Ice Factor:") \
    X(Units, lbUnits, "Units") \
    /* Vertical panel */ \
    X(VerticalNr, lbProfileNr, "Vertical:") \
    X(VerticalPosition, lbPosition, "Position") \
    X(VerticalDepth, lbDepth, "Depth") \
    X(VerticalMeanVelocity, lbMeanV, "Mean Vel.") \
    X(VerticalDischarge, lbDischarge, "Discharge") \
    X(GoodCells, lbNrOfGoodCells, "Good cells:") \
    X(CellSize, lbCellSize, "Cell size:") \
    X(Pitch, lbPitch, "Pitch:") \
    X(Heading, lbHeading, "Heading:") \
    /* The hidden store of report values ("Discharge Summary" page) */ \
    X(StationNr, lbStationNr, "Station Nr.") \
    X(StartEdge, lbStartEdge, "Start Edge") \
    X(PointOffset, lbPointOffset, "Point Offset") \
    X(RatedQ, lbRatedQ, "Rated Q") \
    X(DepthSensor, lbDepthSensor, "Depth Sensor") \
    X(DepthCalibration, lbDepthCalibration, "Depth Calibration") \
    X(DepthCalibrationTime, lbDepthCalibrationTime, "Calibration Time") \
    X(CalibrationDepth, lbCalibrationDepth, "Calibration Depth") \
    X(MinSNR, lbMinSNR, "Min. SNR") \
    X(MaxDischargeVertical, lbMaxDischargeVertical, "Max. % Q per Vertical") \
    X(MeanIceThickness, lbMeanIceThickness, "Mean Ice Thickness") \
    X(MeanSlushThickness, lbMeanSlushThickness, "Mean Slush Thickness") \
    X(IceCoefficient, lbIceCoefficient, "Ice Coefficient") \
    X(MaxDepth, lbMaxDepth, "Max. Depth") \
    X(FirstEdge, lbFirstEdge, "First edge position") \
    X(LastEdge, lbLastEdge, "Last edge position") \
    X(MeasurementNr, lbMeasurementNr, "Measurement Nr.") \
    X(NrOfVerticals, lbNrOfVerticals, "Nr. of Verticals") \
    X(SensorOffset, lbSensorOffset, "Sensor Offset") \
    X(EstimatedWidth, lbEstimatedWidth, "Est. Width") \
    X(SNR, lbSNR, "SNR") \
    X(Temperature, lbTemperature, "Temperature") \
    X(Correlation, lbCorrelation, "Correlation") \
    X(MinCorrelation, lbMinCorrelation, "Min. Correlation") \
    X(MaxSinglePointDepth, lbMaxSinglePointDepth, "Max. Single Point Depth") \
    X(SensorTopOffset, lbSensorTopOffset, "Sensor Top Offset") \
    X(SlushArea, lbSlushArea, "Slush Area") \
    X(SlushAreaPercent, lbSlushAreaPercent, "Slush Area %") \
    X(Quality, lbQuality, "Quality") \
    X(Instrument, lbInstrument, "Instrument") \
    X(CalibrationDate, lbCalibrationDate, "Calibration Date") \
    X(SerialNr, lbSerialNr, "Serial Nr.") \
    X(Guidance, lbGuidance, "Guidance") \
    X(MaxAngle, lbMaxAngle, "Max. Angle") \
    X(MaxStandardDeviation, lbMaxStandardDeviation, "Max. Standard Deviation") \
    X(MeanSurfaceVelocity, lbMeanSurfaceVelocity, "Mean Surface Velocity") \
    X(MaxSurfaceVelocity, lbMaxSurfaceVelocity, "Max. Surface Velocity") \
    X(Overall, lblOverall, "Overall") \
    X(Accuracy, lblAccuracy, "Accuracy") \
    X(DepthUncertainty, lblDepthUncertainty, "Depth") \
    X(VelUncertainty, lblVelUncertainty, "Velocity") \
    X(WidthUncertainty, lblWidthUncertainty, "Width") \
    X(MethodUncertainty, lblMethodUncertainty, "Method") \
    X(NrStationsUncertainty, lblNrStationsUncertainty, "Nr. of Stations") \
    /* Left-axis titles of the three cross-section charts */ \
    X(VelocityAxis, ChartSpeed_LeftAxisCaption, "Velocity") \
    X(DischargeAxis, ChartQSeg_LeftAxisCaption, "Q / Vertical") \
    X(DepthAxis, ChartDepth_LeftAxisCaption, "Depth")
// clang-format on

enum class Caption {
#define FM_CAPTION_ENUM(name, objectName, text) name,
    FM_CAPTIONS(FM_CAPTION_ENUM)
#undef FM_CAPTION_ENUM
};

inline constexpr size_t CaptionCount = 0
#define FM_CAPTION_COUNT(name, objectName, text) +1
    FM_CAPTIONS(FM_CAPTION_COUNT)
#undef FM_CAPTION_COUNT
    ;

// The label's object name ("lbWidth" for Caption::Width).
const char* CaptionObjectName(Caption caption);
// The caption of an object name; none for a name that is not a captioned label.
std::optional<Caption> CaptionNamed(std::string_view objectName);
// The designed (English) caption, the default of the language lookup.
const char* CaptionDefault(Caption caption);
// The language key: "VevadiForm_" + the object name.
std::string CaptionLanguageKey(Caption caption);

class Captions {
public:
    // Every caption at its designed text.
    Captions();
    const std::string& get(Caption caption) const { return texts_[static_cast<size_t>(caption)]; }
    void set(Caption caption, std::string text) { texts_[static_cast<size_t>(caption)] = std::move(text); }

private:
    std::array<std::string, CaptionCount> texts_;
};

// The unit texts of the scheme in use, Windows-1252 bytes ("(m)", "(m\xB3/s)").
struct CaptionUnits {
    std::string_view length;
    std::string_view discharge;
    std::string_view velocity;
    std::string_view area;
};

// Appends the unit texts to the captions that carry a unit, with no blank between
// (Width -> Width(m)). The caller keeps the once-per-run flag.
void AppendUnitCaptions(Captions& captions, const CaptionUnits& units);

} // namespace fm
