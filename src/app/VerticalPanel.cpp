/*
 * Builds the vertical panel's texts for one vertical from the Workspace's records. The Tarvo path
 * seeks record n of the verticals file into the discharge object, then derives depth, mean
 * velocity and discharge and writes one list line per cell. The point path formats slot n of the
 * point measurement instead. Lengths, velocities and discharges are multiplied by the workspace's
 * unit factors before formatting, and a view left with shown false leaves the panel as it was.
 */
#include "app/VerticalPanel.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/model/MeasurementMethod.h"
#include "core/workspace/Workspace.h"
#include "support/Format.h"

namespace fm::app {

namespace {

std::string f(const char* format, float v) { return strf(format, static_cast<double>(v)); }

// The discharge of one vertical from its position, its neighbours in the vertical list and its
// mean velocity, by the mid-section rule of the Tarvo computation (a vertical read for the panel
// need not be in the list: an invalid one is shown too).
float VerticalDischarge(const CDischarge& d, float position, float meanVelocity, float heading, float depth) {
    // left starts at the first edge and becomes the last valid vertical, in list order, that lies
    // below position; right is the first valid vertical above it, or else the second edge.
    const auto& list = d.Verticals();
    float left = d.config.edge1Position;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->valid != 0 && it->position < position) {
            left = it->position;
            break;
        }
    float right = 0;
    for (const auto& v : list)
        if (v.valid != 0 && v.position > position) {
            right = v.position;
            break;
        }
    if (right == 0) right = d.config.edge2Position;
    // A right bound above 1000 is not used: right is set to one past left instead.
    if (right > 1000) right = left + 1;
    // The area is half the gap to each neighbour, times depth: position 5, left 3, right 9 and
    // depth 2 give (1 + 2) * 2 = 6.
    const float area = ((position - left) * 0.5f + (right - position) * 0.5f) * depth;
    // Without compass correction the angle stays 90 degrees, so the sine factor is 1. With it,
    // line heading 270 and heading 30 give 240, which folds to 60, a factor of about 0.866. The
    // constant below turns degrees into radians for std::sin.
    float angle = 90.0f;
    if (d.settings.useCompassCorrection) {
        angle = std::fabs(d.config.lineHeading - heading);
        if (angle >= 180.0f) angle -= 180.0f;
    }
    return std::sin(angle * 0.017453292f) * meanVelocity * area;
}

} // namespace

// The file is checked before n, so a missing file reports -1 for any n, and n below 1 reports -2.
// A failed seek also gives -1. Each of these returns with shown false, while success sets result
// to n and reads the fields from d.current.
VerticalPanelView TarvoVerticalView(Workspace& ws, int n) {
    VerticalPanelView view;
    view.tarvo = true;
    view.bottomCoefficientCaption = ws.Translate("VevadiForm_lbNrOfProfiles", "Nr.of Profiles");
    std::ifstream file(ws.VerticalsFilePath, std::ios::binary);
    if (!file) {
        view.result = -1;
        return view;
    }
    if (n < 1) {
        view.result = -2;
        return view;
    }
    CDischarge& d = ws.discharge;
    // Vertical n is record n - 1, because records in the file count from zero.
    if (d.SeekVertical(file, n - 1) < 0) {
        view.result = -1;
        return view;
    }
    view.shown = true;
    view.result = n;
    const float L = ws.units.LengthFactor, V = ws.units.VelocityFactor, Q = ws.units.DischargeFactor;
    const auto& c = d.current;
    const float mean = d.VerticalMeanVelocity();
    // The depth shown, and the one used for the area, is the sensor's depth plus the immersion.
    const float depth = c.sensor.depth + d.config.immersion;
    const float q = VerticalDischarge(d, c.identification.position, mean, c.sensor.heading, depth);
    // Good cells as the vertical list counts them.
    const int goodCells = std::min<int>(d.GoodCellCount(1), d.CellCount());
    view.fields["edNrOfGoodCells"] = strf("%d", goodCells);
    view.fields["edPosition"] = f("%.2f", c.identification.position * L);
    view.fields["edDepth"] = f("%.2f", depth * L);
    view.fields["edMeanV"] = f("%.3f", mean * V);
    view.fields["edDischarge"] = f("%.3f", q * Q);
    view.fields["edHeading"] = f("%.1f", c.sensor.heading);
    view.fields["edPitch"] = f("%.1f", c.sensor.pitch);
    view.fields["edCellSize"] = f("%.2f", c.cellSize * L);
    view.valid = c.identification.valid != 0;

    // The list has a heading, then one line per cell numbered from 01. Each line holds the cell
    // depth negated, the three beam velocities and the three signal values.
    std::vector<std::string> list{"Nr  Depth V1    V2    V3   A1  A2  A3"};
    for (int k = 1; k <= d.CellCount(); ++k) {
        const CDischarge::_Cell& cell = d.Cell(k - 1);
        const float z = -d.CellDepthBeams12(k);
        list.push_back(strf("%02d:% 4.2f % 4.2f % 4.2f % 4.2f %03d %03d %03d", k, static_cast<double>(z * L),
                            static_cast<double>(cell.beam1 * V), static_cast<double>(cell.beam2 * V),
                            static_cast<double>(cell.beam3 * V), cell.signal1, cell.signal2, cell.signal3));
    }
    view.list = std::move(list);
    return view;
}

// n outside 1..Slots-1 returns with shown false, so slot 0 is never shown.
VerticalPanelView PointVerticalView(const Workspace& ws, int n, int selectorMax) {
    VerticalPanelView view;
    view.bottomCoefficientCaption = ws.Translate("VevadiForm_lbBottomCoefficient", "Bottom Coeff.");
    if (n < 1 || n >= PointMeasurement::Slots) return view;
    const PointVertical& v = ws.point.verticals[static_cast<size_t>(n)];
    // An empty slot of a Torvel import is passed over: the next vertical is shown instead.
    if (ws.pointSource == PointSource::TorvelImport && v.position == -1.0f) {
        if (n < selectorMax) view.moveSelectorTo = n + 1;
        return view;
    }
    view.shown = true;
    const float L = ws.units.LengthFactor, V = ws.units.VelocityFactor, Q = ws.units.DischargeFactor;
    view.list = std::vector<std::string>{strf("%s\t%s\t%s\t", ws.Translate("ZOX_List_Nr", "Nr").c_str(),
                                              ws.Translate("ZOX_List_Depth", "Depth").c_str(),
                                              ws.Translate("ZOX_List_Velocity", "Velocity").c_str())};
    view.valid = v.state == 1;
    view.fields["edPosition"] = f("%.2f", v.position * L);
    view.fields["edDepth"] = f("%.3f", -v.depth * L);
    // Without points, the count, mean velocity and discharge are blanked and the method caption is
    // emptied. Position and depth still show.
    if (v.pointCount <= 0) {
        for (const char* name : {"edNrOfGoodCells", "edMeanV", "edDischarge"}) view.fields[name] = "";
        view.methodCaption = "";
        view.valid = false;
        return view;
    }
    // A zero depth stops here, leaving the list with only its heading.
    if (v.depth == 0) return view;
    // At most MaxPoints lines are added, whatever pointCount says. Each value is an integer
    // divided by 1000, and the lines are numbered from 00.
    for (int i = 0; i < v.pointCount && i < PointVertical::MaxPoints; ++i) {
        const PointReading& p = v.points[static_cast<size_t>(i)];
        const float depth = std::fabs(static_cast<float>(p.pointDepth) / 1000.0f);
        const float u = static_cast<float>(p.vx) / 1000.0f;
        view.list->push_back(strf("%02d:\t%4.2f\t%5.3f  ", i, static_cast<double>(-depth * L),
                                  static_cast<double>(u * V)));
    }
    view.fields["edNrOfGoodCells"] = strf("%d", v.pointCount);
    view.fields["edProfiles_BCoefficient"] = f("%.2f", v.bottomCoefficient);
    view.coefficientEnabled = v.method == Multipoint;
    std::string method;
    // A method index past the name table leaves the caption as the bare heading followed by a
    // blank.
    if (v.method < ws.MethodNames.size()) method = ws.MethodNames[v.method];
    view.methodCaption = ws.Translate("VevadiForm_lbMeasureMethod", "Measure Method") + " " +
                         (method.empty() ? std::string() : ws.Translate(method.c_str(), method.c_str()));
    view.fields["edMeanV"] = f("%.3f", v.meanVelocity * V);
    view.fields["edDischarge"] = f("%.3f", v.q * Q);
    view.gridKey = strf("%d", n);
    return view;
}

} // namespace fm::app
