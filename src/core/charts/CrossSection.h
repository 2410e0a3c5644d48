#pragma once
// The three stacked charts of the "Graphics" page: velocity, discharge per vertical and the
// cross-section with the areas the section method gives each vertical. All values are in display
// units (the factors of the unit scheme held in CDischarge::settings).
#include <string>
#include <vector>

#include "core/charts/ChartData.h"
#include "core/model/CDischarge.h"
#include "core/model/DischargeResult.h"
#include "core/present/PointLists.h"

namespace fm {

struct CrossSectionCharts {
    // Shared bottom axis of the three charts (automatic when the edges coincide).
    AxisRange bottomAxis;

    // ChartSpeed
    ChartSeries speed;                  // SeriesSpeed: (position, mean velocity) per counting vertical
    std::vector<ChartArrow> speedVector; // SeriesSpeedVector: flow direction from the axis
    ChartSeries lateralSpeed;           // SeriesLateralSpeed: component across the section line

    // ChartQSeg
    ChartSeries qSeg;                   // SeriesQSeg: edge, vertical and edge discharges
    ChartSeries qWidth;                 // SeriesQWidth: share of Q in % per vertical, coloured bars

    // ChartDepth
    ChartSeries depth;                  // SeriesDepth: bed profile
    ChartSeries areas;                  // SeriesAreas: outline of the section-method areas
    ChartSeries warnings;               // SeriesWarnings: verticals with one warning
    ChartSeries warnings2;              // SeriesWarnings2: verticals with two or more
    ChartSeries iceBottom;              // SeriesIceBottom
    ChartSeries slushBoundary;          // SeriesSlushBoundary
    bool iceActive = false;             // the two ice series are shown for ice methods only
    AxisRange depthLeftAxis;            // 1.1 x the lowest bed point .. 0
};

// Bottom axis of the three charts from the edges e1, e2 (stored units) and the length factor:
// from (e1 - m) x L to (e2 + m) x L with m = 1 % of the width, increment trunc(|span| x L) x 0.1
// but at least 0.1; automatic when the width is 0.
AxisRange CrossSectionBottomAxis(float e1, float e2, float lengthFactor);

struct ShareOfDischarge {
    float percent = 0;
    ChartColour colour = chart_colour::Green;
};

// Share of the total discharge carried by one vertical, coloured green up to the warning limit,
// yellow up to the maximum and red above it (limits in percent). A total of 0 gives a share of 0.
ShareOfDischarge ShareColour(float q, const DischargeResult& result, int warningPercent, int maxPercent);

// Fills every series of the three charts from the vertical list, the edges of the configuration
// block and the totals. tarvoMeasurement selects the compass rule for the direction arrows.
CrossSectionCharts BuildCrossSection(const CDischarge& discharge, const DischargeResult& result,
                                     bool tarvoMeasurement);

// Puts the point loader's warning marks into SeriesWarnings (one warning) and SeriesWarnings2
// (two or more); their positions are in display units already.
void AddWarningMarkers(CrossSectionCharts& charts, const std::vector<ZoxWarningMarker>& markers);

// Menu of a clicked warning mark: the label holds the vertical number and one tab-separated field
// per warning text (empty pieces dropped). A number that does not convert gives vertical 0.
struct WarningMenu {
    int vertical = 0;
    std::vector<std::string> items;
};
WarningMenu ParseWarningLabel(const std::string& label);

// Text of lblXY at a clicked "Vx" / "V Beam3" point: "%.2f,%.2f".
std::string PointCoordinatesText(double x, double y);
// Text of lbPercent over a clicked share bar: "%.1f%%".
std::string SharePercentText(double percent);

} // namespace fm
