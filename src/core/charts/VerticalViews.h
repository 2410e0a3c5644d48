#pragma once
// The vertical panel of the main window as plain data: field texts, chart series and axes of the
// one vertical on show, for a Tarvo vertical (read again from its verticals file) and for a point
// vertical (ZOX or Torvel). Depth runs down from 0 at the surface as negative values; everything
// is in display units.
#include <string>
#include <vector>

#include "core/charts/ChartData.h"
#include "core/model/CDischarge.h"
#include "core/model/PointMeasurement.h"
#include "core/lang/Translator.h"
#include "core/present/FieldTexts.h"

namespace fm {

class UserInterface;

// The texts of the vertical panel. The window maps them to its controls.
enum class PanelField {
    ProfilesOrCoefficient, // Tarvo: profiles averaged into the vertical; point: bottom coefficient
    GoodCells,             // Tarvo: good cells; point: number of points
    Position,
    Depth,
    MeanVelocity,
    Discharge,
    Heading,
    Pitch,
    CellSize,
    CalculationMethod,     // the label above the fields (point verticals)
};
inline constexpr size_t PanelFieldCount = 10;
using PanelTexts = FieldTexts<PanelField, PanelFieldCount>;

// Fixed bottom axis of the "Amplitudes" chart (echo counts).
inline constexpr double AmplitudeAxisMaximum = 255;

// The power-law curve is drawn in blue, here and in the power-law fitting window.
inline constexpr ChartColour PowerLawSeriesColour = chart_colour::Blue;

// The power-law curve of the "Velocity" chart with its mean-velocity line and the bottom areas.
struct PowerLawProfile {
    ChartSeries powerLaw;     // SeriesPowerlaw
    ChartSeries meanVelocity; // SeriesMeanV
    ChartSeries bottomArea;   // SeriesBottomArea ("Velocity" chart)
    ChartSeries bottomArea2;  // SeriesBottomArea2 ("Amplitudes" chart)
    // Left axis of the "Velocity", "Beam Velocities" and "Amplitudes" charts; unchanged (not set)
    // for a vertical without depth.
    bool leftAxisSet = false;
    AxisRange leftAxis;
};

// Profile of exponent n and mean velocity v (stored units) over the depth of a Tarvo record
// (measured depth + immersion): 5 % depth steps, 1 mm steps once past 90 %
// of the depth, ending at (0, -depth). The bottom areas span the given bottom axes.
PowerLawProfile DrawPowerLawProfile(const CDischarge& discharge, const TarvoVerticalRecord& record, int n,
                                    float meanVelocity,
                                    const AxisRange& velocityAxis, const AxisRange& amplitudeAxis);

struct TarvoProfileView {
    // The vertical's number, -1 when the file or the vertical cannot be read or a cell is missing,
    // -2 when n < 1.
    int result = -1;
    // False when nothing beyond the page switch changed (file or vertical not readable): the panel
    // keeps its previous content. A missing cell gives result -1 with the cells drawn so far.
    bool contentChanged = false;
    std::string countCaption;                  // lbProfiles_BCFactor: "Nr.of Profiles" (translated)
    PanelTexts fields;
    bool valid = false;
    ChartColour colour = chart_colour::Blue;   // blue valid, grey invalid
    ChartSeries verticalMarker;                // SeriesVertical of the "Depth" chart
    ChartSeries vx, unusedCells, vBeam3;       // "Velocity" chart
    ChartSeries amp1, amp2, amp3, depthFromBeams; // "Amplitudes" chart
    ChartSeries beam1, beam2, beam3;           // "Beam Velocities" chart
    AxisRange velocityAxis;                    // bottom axis of the "Velocity" chart
    PowerLawProfile profile;
    std::vector<std::string> list;             // "List" page
};

// Reads record n (from 1) of the verticals file and builds the panel. A missing cell is reported
// through ui ("Error while viewing profile").
TarvoProfileView ShowTarvoProfile(const CDischarge& discharge, int n, const std::string& verticalsPath,
                                  const Translator& translate, UserInterface* ui);

// "List" heading of a Tarvo vertical, and one line per cell.
inline constexpr const char* TarvoListHeading = "Nr  Depth V1    V2    V3   A1  A2  A3";

enum class PointVerticalOutcome {
    Shown,          // everything filled
    NoPoints,       // fields emptied, number field red
    NoDepth,        // marker set; the remaining fields keep their previous content
    EmptySlotNext,  // Torvel empty slot: move the selector one step up (shows the next vertical)
    EmptySlotLast,  // Torvel empty slot at the last vertical: nothing more happens
    OutOfRange,     // not a vertical number of the measurement
};

struct PointVerticalView {
    PointVerticalOutcome outcome = PointVerticalOutcome::OutOfRange;
    std::string countCaption;                  // lbProfiles_BCFactor: "Bottom Coeff." (translated)
    PanelTexts fields;                         // not filled = unchanged
    bool bottomCoefficientEnabled = false;     // the bottom coefficient field, for Multipoint only
    bool valid = false;
    ChartColour colour = chart_colour::Grey;
    bool numberFieldRed = true;
    bool verticalMarkerSet = false;
    ChartSeries verticalMarker;                // SeriesVertical of the "Depth" chart
    std::vector<ChartArrow> arrows;            // SeriesZOXVelocity
    ChartSeries bottomArea;                    // SeriesBottomArea3
    ChartSeries ice;                           // SeriesZOXIce (ice methods)
    ChartSeries vertical2;                     // SeriesVertical2
    bool axesSet = false;
    AxisRange bottomAxis, leftAxis;            // of the "Velocities" chart
    std::vector<std::string> list;             // "List" page
    std::string gridRowText;                   // column-1 text of the verticals grid row to select
};

// Builds the panel for vertical n of the point measurement. lastVertical is the selector's upper
// limit; with stationSlots an empty slot (position -1) is passed over (EmptySlotNext/Last).
PointVerticalView ShowPointVertical(const PointMeasurement& point, const CDischarge& discharge, int n,
                                    int lastVertical, bool stationSlots, const Translator& translate);

} // namespace fm
