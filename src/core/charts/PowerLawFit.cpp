#include "core/charts/PowerLawFit.h"

#include <cmath>
#include <fstream>

#include "core/charts/VerticalViews.h"
#include "core/model/CDischarge.h"
#include "support/Text.h"
#include "support/UserInterface.h"

namespace fm {

int StepPowerLawOrder(int value, int delta) {
    const int span = PowerLawOrderMaximum - PowerLawOrderMinimum + 1;
    int v = (value - PowerLawOrderMinimum + delta) % span;
    if (v < 0) v += span;
    return v + PowerLawOrderMinimum;
}

ChartSeries PowerLawFitPoints(const std::string& verticalsPath, const CDischarge& discharge) {
    ChartSeries vx;
    std::ifstream file(verticalsPath, std::ios::binary);
    if (!file) return vx;
    CDischarge d = discharge;
    while (d.ReadVerticalBlock(file) >= 0) {
        if (!d.ReadCells(file)) break;
        const float mean = d.current.identification.instrumentMeanVelocity;
        const double total = static_cast<double>(d.current.sensor.depth) + d.config.immersion;
        const size_t cells = d.current.rawCells.size() / 24;
        if (mean == 0) continue;
        for (size_t i = 0; i < cells; ++i) {
            const TarvoCell cell = TarvoCell::decode(d.current.rawCells.data() + 24 * i);
            const double v = d.HorizontalVelocity(cell.beam1, cell.beam2) / mean;
            // Cells counted from 1, as in the vertical's own profile.
            const double z = -static_cast<double>(d.CellDepthBeams12(static_cast<int>(i) + 1)) / total;
            if (!std::isfinite(v) || !(z > -1.0)) continue;
            vx.add(v, z, {}, chart_colour::Red);
        }
    }
    return vx;
}

ChartSeries PowerLawFitCurve(int m) {
    ChartSeries s;
    if (m == 0) {
        s.add(0, -1);
        return s;
    }
    const float mf = static_cast<float>(m);
    const float surface = (mf + 1.0f) / mf;
    const float exponent = 1.0f / mf;
    float step = 0.05f;
    for (float z = 0.0f; z <= 1.0f; z += step) {
        s.add(surface * std::pow(1.0f - z, exponent), -z, {}, PowerLawSeriesColour);
        if (z > 0.9f) step = 0.001f;
    }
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
    if (m == discharge.PowerLawExponent()) return false;
    if (ui.ask(MessageKind::Question, "Confirm", cp1252ToUtf8(translate("UseNewPowerlaw", "Use new powerlaw setting ?")),
               {Answer::Yes, Answer::No}) != Answer::Yes)
        return false;
    return discharge.SetPowerLawExponent(m);
}

} // namespace fm
