/*
 * Turns a Tarvo vertical data file into the fitting chart. TarvoVerticalReader supplies each
 * record, and every cell becomes a point of velocity relative to the vertical's mean against depth
 * relative to the total depth. That cloud of points is paired with the theoretical curve for
 * exponent m. BuildPowerLawFit puts together the caption, points and curve. ClosePowerLawFit asks
 * through UserInterface whether a changed exponent should be stored in CDischarge.
 * StepPowerLawOrder keeps the selector inside its bounds by wrapping.
 */
#include "core/charts/PowerLawFit.h"

#include <cmath>

#include "core/charts/VerticalViews.h"
#include "core/compute/PowerLaw.h"
#include "core/model/CDischarge.h"
#include "core/tarvo/TarvoVerticalFile.h"
#include "support/Text.h"
#include "support/UserInterface.h"

namespace fm {

int StepPowerLawOrder(int value, int delta) {
    const int span = PowerLawOrderMaximum - PowerLawOrderMinimum + 1;
    // The value is shifted to start at 0 and wrapped with modulo. For example, 100 + 1 gives (99 +
    // 1) % 100 = 0, which becomes 1. And 1 - 1 gives -1, which becomes 99 after the correction and
    // then 100.
    int v = (value - PowerLawOrderMinimum + delta) % span;
    if (v < 0) v += span;
    return v + PowerLawOrderMinimum;
}

ChartSeries PowerLawFitPoints(const std::string& verticalsPath, const CDischarge& discharge) {
    ChartSeries vx;
    TarvoVerticalReader reader(verticalsPath, discharge);
    if (!reader.isOpen()) return vx;
    reader.forEach([&](const TarvoVerticalRecord& record) {
        const float mean = record.identification.instrumentMeanVelocity;
        // Relative depths divide by the sensor's measured depth plus the configured immersion.
        const double total = static_cast<double>(record.sensor.depth) + discharge.config.immersion;
        const size_t cells = record.rawCells.size() / TarvoCellSize;
        // Returning from the lambda skips only this record; the reader goes on with the next one.
        if (mean == 0) return;
        const TarvoProfile profile(discharge, record);
        for (size_t i = 0; i < cells; ++i) {
            const TarvoCell cell = TarvoCell::decode(record.rawCells.data() + TarvoCellSize * i);
            const double v = profile.HorizontalVelocity(cell.beam1, cell.beam2) / mean;
            // Cells counted from 1, as in the vertical's own profile.
            const double z = -static_cast<double>(profile.CellDepthBeams12(static_cast<int>(i) + 1)) / total;
            // Written as !(z > -1.0) so that a NaN depth is dropped as well.
            if (!std::isfinite(v) || !(z > -1.0)) continue;
            vx.add(v, z, {}, chart_colour::Red);
        }
    });
    return vx;
}

ChartSeries PowerLawFitCurve(int m) {
    ChartSeries s;
    // An exponent of 0 would divide by zero, so it gives only the bed point.
    if (m == 0) {
        s.add(0, -1);
        return s;
    }
    const float mf = static_cast<float>(m);
    // Because (1 - z)^(1/m) averages m/(m+1) over 0..1, the factor (m+1)/m gives the curve a depth
    // mean of 1. For m = 6 the surface value is 7/6, about 1.167.
    const float surface = (mf + 1.0f) / mf;
    const float exponent = 1.0f / mf;
    float step = 0.05f;
    for (float z = 0.0f; z <= 1.0f; z += step) {
        s.add(surface * std::pow(1.0f - z, exponent), -z, {}, PowerLawSeriesColour);
        // The step shrinks only after a point beyond 0.9 has been added. So the 0.05 grid runs up
        // to about 0.95 before the fine steps begin.
        if (z > 0.9f) step = 0.001f;
    }
    // Float accumulation may not land exactly on z = 1, so the curve is closed at the bed
    // explicitly.
    s.add(0, -1, {}, PowerLawSeriesColour);
    return s;
}

std::string PowerLawFitCaption(const std::string& verticalsPath, const Translator& translate) {
    return translate("PowerlawPlot", "Powerlaw plot for : ") + verticalsPath;
}

PowerLawFitChart BuildPowerLawFit(const std::string& verticalsPath, const CDischarge& discharge, int m,
                                  const Translator& translate) {
    PowerLawFitChart chart;
    if (verticalsPath.empty()) return chart;
    chart.caption = PowerLawFitCaption(verticalsPath, translate);
    chart.vx = PowerLawFitPoints(verticalsPath, discharge);
    chart.powerLaw = PowerLawFitCurve(m);
    return chart;
}

bool ClosePowerLawFit(CDischarge& discharge, int m, UserInterface& ui, const Translator& translate) {
    // An unchanged exponent closes the window with no question asked.
    if (m == discharge.PowerLawExponent()) return false;
    if (ui.ask(MessageKind::Question, "Confirm", cp1252ToUtf8(translate("UseNewPowerlaw", "Use new powerlaw setting ?")),
               {Answer::Yes, Answer::No}) != Answer::Yes)
        return false;
    return discharge.SetPowerLawExponent(m);
}

} // namespace fm
