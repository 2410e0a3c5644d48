/*
 * Keeps the designed caption of each label in one static table and copies it into a name-to-text
 * map when a Captions is made. Lookups go by control name, and an unknown name gives an empty
 * text. AppendUnitCaptions reads the current text of each unit-bearing caption through get and
 * writes it back through set with the scheme's unit label added. It therefore works on whatever
 * translation is in place at the time. Because it appends rather than rebuilds, a second run on
 * the same captions adds the unit twice, so the plain texts must be restored before it runs again.
 */
#include "core/workspace/Captions.h"

#include "core/workspace/UnitScheme.h"

namespace fm {

// Built once, on the first call, and handed out by reference for the rest of the run; the
// constructor copies the pairs in this order.
const std::vector<std::pair<std::string, std::string>>& Captions::Defaults() {
    static const std::vector<std::pair<std::string, std::string>> table = {
        // Totals panel: "Overview", "More..", "Settings"
        {"lbSiteName", "Site:"},
        {"lbDateTime", "Date/Time"},
        {"lbTotalDischarge", "Discharge"},
        {"lbStDDischarge", "+/-"},
        {"lbWidth", "Width"},
        {"lbTotalArea", "Area"},
        {"lbMeanDepth", "Mean depth"},
        {"lbMeanVelocity", "Mean Velocity"},
        {"lbGaugeStart", "Gauge Start:"},
        {"lbGaugeEnd", "End:"},
        {"lbMinVelocity", "Velocity Min."},
        {"lbMaxVelocity", "V Max."},
        {"lbHydrRadius", "Hydr. Radius"},
        {"lbWettedPerimeter", "Wetted Perimeter"},
        {"lbOperator", "Operator:"},
        {"lbVersion", "Software version:"},
        {"lbAveraging", "Averaging time:"},
        {"lbLineHeading", "Line heading:"},
        {"lbBlanking", "Blanking:"},
        {"lbImmersion", "Immersion depth:"},
        {"lbSectionMethod", "Discharge measurement method:"},
        {"lbMeasureMethod", "Measurement method:"},
        {"lbSurfaceFactor", "Surface Factor:"},
        {"lbIceFactor", "Ice Factor:"},
        {"lbUnits", "Units"},
        // Vertical panel
        {"lbProfileNr", "Vertical:"},
        {"lbPosition", "Position"},
        {"lbDepth", "Depth"},
        {"lbMeanV", "Mean Vel."},
        {"lbDischarge", "Discharge"},
        {"lbNrOfGoodCells", "Good cells:"},
        {"lbCellSize", "Cell size:"},
        {"lbPitch", "Pitch:"},
        {"lbHeading", "Heading:"},
        // The hidden store of report values ("Discharge Summary" page)
        {"lbStationNr", "Station Nr."},
        {"lbStartEdge", "Start Edge"},
        {"lbPointOffset", "Point Offset"},
        {"lbRatedQ", "Rated Q"},
        {"lbDepthSensor", "Depth Sensor"},
        {"lbDepthCalibration", "Depth Calibration"},
        {"lbDepthCalibrationTime", "Calibration Time"},
        {"lbCalibrationDepth", "Calibration Depth"},
        {"lbMinSNR", "Min. SNR"},
        {"lbMaxDischargeVertical", "Max. % Q per Vertical"},
        {"lbMeanIceThickness", "Mean Ice Thickness"},
        {"lbMeanSlushThickness", "Mean Slush Thickness"},
        {"lbIceCoefficient", "Ice Coefficient"},
        {"lbMaxDepth", "Max. Depth"},
        {"lbFirstEdge", "First edge position"},
        {"lbLastEdge", "Last edge position"},
        {"lbMeasurementNr", "Measurement Nr."},
        {"lbNrOfVerticals", "Nr. of Verticals"},
        {"lbSensorOffset", "Sensor Offset"},
        {"lbEstimatedWidth", "Est. Width"},
        {"lbSNR", "SNR"},
        {"lbTemperature", "Temperature"},
        {"lbCorrelation", "Correlation"},
        {"lbMinCorrelation", "Min. Correlation"},
        {"lbMaxSinglePointDepth", "Max. Single Point Depth"},
        {"lbSensorTopOffset", "Sensor Top Offset"},
        {"lbSlushArea", "Slush Area"},
        {"lbSlushAreaPercent", "Slush Area %"},
        {"lbQuality", "Quality"},
        {"lbInstrument", "Instrument"},
        {"lbCalibrationDate", "Calibration Date"},
        {"lbSerialNr", "Serial Nr."},
        {"lbGuidance", "Guidance"},
        {"lbMaxAngle", "Max. Angle"},
        {"lbMaxStandardDeviation", "Max. Standard Deviation"},
        {"lbMeanSurfaceVelocity", "Mean Surface Velocity"},
        {"lbMaxSurfaceVelocity", "Max. Surface Velocity"},
        {"lblOverall", "Overall"},
        {"lblAccuracy", "Accuracy"},
        {"lblDepthUncertainty", "Depth"},
        {"lblVelUncertainty", "Velocity"},
        {"lblWidthUncertainty", "Width"},
        {"lblMethodUncertainty", "Method"},
        {"lblNrStationsUncertainty", "Nr. of Stations"},
        // Left-axis titles of the three cross-section charts
        {"ChartSpeed_LeftAxisCaption", "Velocity"},
        {"ChartQSeg_LeftAxisCaption", "Q / Vertical"},
        {"ChartDepth_LeftAxisCaption", "Depth"},
    };
    return table;
}

// Each default pair becomes a map entry; if a name were listed twice, operator[] would let the
// later text overwrite the earlier one.
Captions::Captions() {
    for (const auto& [name, text] : Defaults()) texts_[name] = text;
}

const std::string& Captions::get(const std::string& name) const {
    // A static empty string lets an unknown name be answered by reference without adding a map
    // entry, which operator[] would do.
    static const std::string empty;
    auto it = texts_.find(name);
    // The reference points into the map, so a later set of the same name changes the text seen
    // through it.
    return it == texts_.end() ? empty : it->second;
}

// The four name lists sort captions by the kind of unit they take, and captions named in none of
// them keep their text. Example: with a length label of "(m)", "Width" becomes "Width(m)" and the
// depth axis caption "Depth" becomes "Depth(m)".
void AppendUnitCaptions(Captions& c, const UnitScheme& s) {
    static const char* const lengths[] = {
        "lbCellSize", "lbPosition", "lbFirstEdge", "lbLastEdge", "lbDepth", "lbEstimatedWidth",
        "lbWidth", "lbMeanDepth", "lbWettedPerimeter", "lbHydrRadius", "lbMeanIceThickness",
        "lbMeanSlushThickness", "lbSensorTopOffset", "ChartDepth_LeftAxisCaption"};
    static const char* const discharges[] = {"lbDischarge", "lbTotalDischarge", "lbRatedQ",
                                             "ChartQSeg_LeftAxisCaption"};
    static const char* const velocities[] = {"lbMeanV", "lbMeanVelocity", "lbMinVelocity",
                                             "lbMaxVelocity", "ChartSpeed_LeftAxisCaption"};
    static const char* const areas[] = {"lbTotalArea", "lbSlushArea"};
    // A name missing from the map reads as empty here, so it would end up holding only the unit
    // text.
    for (const char* n : lengths) c.set(n, c.get(n) + s.LengthLabel);
    for (const char* n : discharges) c.set(n, c.get(n) + s.DischargeLabel);
    for (const char* n : velocities) c.set(n, c.get(n) + s.VelocityLabel);
    for (const char* n : areas) c.set(n, c.get(n) + s.AreaLabel);
}

} // namespace fm
