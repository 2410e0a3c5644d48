#pragma once
// The power-law fitting window as chart data: every measured cell velocity of a Tarvo measurement
// relative to its vertical's mean velocity against its relative depth ("Vx"), and the power-law
// profile for an exponent m relative to its depth mean ("Powerlaw"), with the exponent selector's
// wrapping and the closing question.
#include <string>

#include "core/charts/ChartData.h"
#include "core/lang/Translator.h"

namespace fm {

class CDischarge;
class UserInterface;

// Exponent selector: 1..100, wrapping at both ends; starts at 6.
inline constexpr int PowerLawOrderMinimum = 1;
inline constexpr int PowerLawOrderMaximum = 100;
inline constexpr int PowerLawOrderStart = 6;
int StepPowerLawOrder(int value, int delta);

struct PowerLawFitChart {
    ChartSeries vx;        // red stars, no line
    ChartSeries powerLaw;  // blue line (PowerLawSeriesColour)
    AxisRange velocityAxis = AxisRange::Fixed(0, 2);
    AxisRange depthAxis = AxisRange::Fixed(-1, 0);
    std::string caption;   // 8-bit
};

// Measured points of every record of the vertical data file, in file order. Cells whose relative
// depth is -1 or deeper are left out, and so are the cells of a vertical whose mean velocity is 0
// (no relative velocity) and cells that are not numbers. The records are read into a copy of
// `discharge`: nothing of it changes. A file that cannot be opened gives no points.
ChartSeries PowerLawFitPoints(const std::string& verticalsPath, const CDischarge& discharge);

// Profile for exponent m: z from 0 in single-precision steps of 0.05, of 0.001 once a point below
// 0.9 of the depth has been drawn, while z <= 1: (((m + 1) / m) (1 - z)^(1/m), -z); then (0, -1).
ChartSeries PowerLawFitCurve(int m);

// Caption: PowerlawPlot "Powerlaw plot for : " + the vertical data file path.
std::string PowerLawFitCaption(const std::string& verticalsPath, const Translator& translate = {});

// Everything the window shows; nothing drawn without a path.
PowerLawFitChart BuildPowerLawFit(const std::string& verticalsPath, const CDischarge& discharge, int m,
                                  const Translator& translate = {});

// Closing with exponent m: when it differs from the measurement's, UseNewPowerlaw (Yes/No); Yes
// sets the exponent. True when the new exponent was taken (the caller reloads then).
bool ClosePowerLawFit(CDischarge& discharge, int m, UserInterface& ui, const Translator& translate = {});

} // namespace fm
