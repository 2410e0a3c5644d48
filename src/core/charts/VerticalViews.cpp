// The vertical panel: Tarvo profile (cells of the verticals file, fitted power law) and point
// vertical (point velocities as arrows).
#include "core/charts/VerticalViews.h"

#include <algorithm>
#include <cmath>

#include "core/compute/PowerLaw.h"
#include "core/compute/TarvoDischarge.h"
#include "core/model/MeasurementMethod.h"
#include "core/present/Captions.h"
#include "core/tarvo/TarvoVerticalFile.h"
#include "support/Format.h"
#include "support/Text.h"
#include "support/UserInterface.h"

namespace fm {

namespace {

// Builds a two-point horizontal line at height y from x0 to x1. It is used for bed and ice lines
// that span a chart's bottom axis.
ChartSeries levelLine(double x0, double x1, double y) {
    ChartSeries s;
    s.add(x0, y);
    s.add(x1, y);
    return s;
}

} // namespace

PowerLawProfile DrawPowerLawProfile(const CDischarge& discharge, const TarvoVerticalRecord& record, int n,
                                    float meanVelocity,
                                    const AxisRange& velocityAxis, const AxisRange& amplitudeAxis) {
    PowerLawProfile p;
    const double L = discharge.settings.lengthFactor, V = discharge.settings.velocityFactor;
    const double vbar = meanVelocity;
    // The mean-velocity line runs from the surface here to the bed, added after the curve.
    p.meanVelocity.add(vbar * V, 0);

    const double D = TarvoProfile(discharge, record).TotalDepth();
    double step = 0.05 * D;
    // A depth read from a damaged file may be infinite: nothing to draw then.
    if (!(step > 0) || !std::isfinite(D) || n == 0) return p;

    // Near the bed the profile bends sharply: once past 90 % of the depth it is drawn in 1 mm steps.
    // An absurd depth (tens of metres and more) gets coarser fine steps, at most about 2000 of them,
    // so that a damaged file cannot make the drawing endless.
    const double fineStep = std::max(0.001, 0.1 * D / 2000);
    // (n+1)/n scales the curve so that its depth mean equals the vertical's mean velocity. With n
    // = 6 and a mean of 0.5, the surface value is 0.583, times V.
    const double factor = V * vbar * (n + 1) / n;
    const double exponent = 1.0 / n;
    for (double h = 0; h <= D;) {
        // The max keeps the base of pow from going negative.
        const double rel = std::max(0.0, (D - h) / D);
        const double x = factor * std::pow(rel, exponent);
        if (std::isfinite(x)) p.powerLaw.add(x, -h * L);
        if (h > 0.9 * D) step = fineStep;
        const double next = h + step;
        // When the step is too small to change h, h + step equals h, and the loop would never end
        // without this break.
        if (!(next > h)) break;
        h = next;
    }
    p.powerLaw.add(0, -D * L);
    p.meanVelocity.add(vbar * V, -D * L);

    // The left axis reaches 10 % below the bed. If the product comes out positive, the axis
    // becomes -1..0 instead.
    double low = -1.1 * D * L;
    if (low > 0) low = -1;
    p.leftAxisSet = true;
    p.leftAxis = AxisRange::Fixed(low, 0);

    // Both bed lines span the bottom axes passed in, so they cross the whole "Velocity" and
    // "Amplitudes" charts.
    p.bottomArea = levelLine(velocityAxis.minimum, velocityAxis.maximum, -D * L);
    p.bottomArea2 = levelLine(amplitudeAxis.minimum, amplitudeAxis.maximum, -D * L);
    return p;
}

TarvoProfileView ShowTarvoProfile(const CDischarge& d, int n, const std::string& verticalsPath,
                                  const Translator& translate, UserInterface* ui) {
    TarvoProfileView view;
    // The caption is set before anything is read, so even a failed view carries it.
    view.countCaption = translate("VevadiForm_lbNrOfProfiles", "Nr.of Profiles");

    TarvoVerticalReader reader(verticalsPath, d);
    // An unreadable file leaves result -1 and contentChanged false, so the panel keeps its
    // previous content.
    if (!reader.isOpen()) return view;
    if (n < 1) {
        view.result = -2;
        return view;
    }
    // The reader counts records from 0, while n counts from 1.
    const TarvoVerticalRecord* record = reader.read(n - 1);
    if (!record) return view;
    const TarvoVerticalRecord& cur = *record;
    const TarvoProfile profile(d, cur);
    view.contentChanged = true;

    const double L = d.settings.lengthFactor, V = d.settings.velocityFactor, Q = d.settings.dischargeFactor;
    float vbar = profile.VerticalMeanVelocity();
    // A mean below -900 signals a profile that could not be averaged.
    if (vbar < -900.0f) vbar = 0.0f; // no usable profile: the loader counts it as 0 as well
    const double D = profile.TotalDepth();

    // The vertical's discharge between its valid neighbours, as the measurement's computation
    // gives it; for a vertical left out of the list (invalid, or replaced by a re-measurement) it
    // is what the vertical would have contributed.
    const float q = TarvoVerticalDischarge(d, cur.identification.position, vbar, cur.sensor.heading, static_cast<float>(D));

    // The good-cell count cannot exceed the number of cells actually stored in the record.
    const int good = std::min<int>(profile.GoodCellCount(1), cur.CellCount());
    const int beam3Cells = profile.GoodCellCount(3);
    const double position = cur.identification.position;

    auto& f = view.fields;
    // The record's second identification word holds the number of profiles averaged into it.
    f.set(PanelField::ProfilesOrCoefficient, strf("%d", cur.identification.carried14));
    f.set(PanelField::GoodCells, strf("%d", good));
    f.set(PanelField::Position, strf("%.2f", position * L));
    f.set(PanelField::Depth, strf("%.2f", D * L));
    f.set(PanelField::MeanVelocity, strf("%.3f", vbar * V));
    f.set(PanelField::Discharge, strf("%.3f", q * Q));
    f.set(PanelField::Heading, strf("%.1f", static_cast<double>(cur.sensor.heading)));
    f.set(PanelField::Pitch, strf("%.1f", static_cast<double>(cur.sensor.pitch)));
    f.set(PanelField::CellSize, strf("%.2f", cur.cellSize * L));

    view.valid = cur.identification.valid != 0;
    view.colour = view.valid ? chart_colour::Blue : chart_colour::Grey;
    view.verticalMarker.add(position * L, -D * L, {}, view.colour);
    view.verticalMarker.add(position * L, 0, {}, view.colour);

    // The bed found from the beam echoes is measured from the sensor. Adding the immersion gives a
    // depth from the surface, drawn across the whole amplitude axis.
    const double bed = d.config.immersion + profile.FindBottom().distance;
    view.depthFromBeams.add(0, -bed * L);
    view.depthFromBeams.add(AmplitudeAxisMaximum, -bed * L);

    view.list.push_back(TarvoListHeading);
    // Below the beam-3 threshold, with the setting on, every beam 1/2 cell goes to unusedCells.
    // Those cells leave the velocity axis range alone.
    const bool beam3Only = d.settings.useOnlyBeam3BelowThreshold && D < d.settings.beam3Threshold;
    // vmax starts at 0.1, so the axis reaches at least 0.11 even when all velocities are lower.
    double vmin = 0, vmax = 0.1;
    auto track = [&](double h) {
        vmin = std::min(vmin, h);
        vmax = std::max(vmax, h);
    };

    // A negative cell count in the identification is read as no cells.
    const int cells = std::max<int>(0, cur.identification.cellCount);
    for (int c = 1; c <= cells; ++c) {
        // The identification may announce more cells than were stored. The view returns with the
        // series drawn so far, result -1 and contentChanged already true.
        if (c > cur.CellCount()) {
            // A cell of the record was not in the list (not a number): the profile stops here.
            if (ui)
                ui->message(MessageKind::Error, "Error",
                            cp1252ToUtf8(translate("ErrorViewingProfile", "Error while viewing profile")));
            view.result = -1;
            return view;
        }
        const TarvoCell& cell = cur.Cell(c - 1);
        const double z = -static_cast<double>(profile.CellDepthBeams12(c));
        view.amp1.add(cell.signal1, z * L);
        view.amp2.add(cell.signal2, z * L);
        view.beam1.add(cell.beam1 * V, z * L);
        view.beam2.add(cell.beam2 * V, z * L);

        const double h = profile.HorizontalVelocity(cell.beam1, cell.beam2);
        if (c <= good && !beam3Only) {
            view.vx.add(h * V, z * L);
            track(h);
        } else {
            view.unusedCells.add(h * V, z * L);
        }
        // Beam 3 is drawn only for cells numbered below its good-cell count, at the beam's own
        // cell depths. Its velocities widen the axis range too.
        if (c < beam3Cells) {
            const double z3 = -static_cast<double>(profile.CellDepthBeam3(c));
            view.amp3.add(cell.signal3, z3 * L);
            view.beam3.add(cell.beam3 * V, z3 * L);
            const double h3 = profile.Beam3HorizontalVelocity(cell.beam3);
            view.vBeam3.add(h3 * V, z3 * L);
            track(h3);
        }
        // Each list line shows the cell number in two digits, its depth, the three beam velocities
        // and the three signal amplitudes in three digits.
        view.list.push_back(strf("%02d:% 4.2f % 4.2f % 4.2f % 4.2f %03d %03d %03d", c, z * L, cell.beam1 * V,
                                 cell.beam2 * V, cell.beam3 * V, cell.signal1, cell.signal2, cell.signal3));
    }

    // vmin starts at 0, so it is only ever 0 or negative, and then it gets a 10 % margin. Lowest
    // -0.2 and highest 0.8 give an axis of -0.22..0.88, times V.
    if (vmin > 0) vmin = 0;
    if (vmin < 0) vmin *= 1.1;
    vmax *= 1.1;
    view.velocityAxis = AxisRange::Fixed(vmin * V, vmax * V);

    // The curve is drawn last because its velocity-chart bed line needs the axis computed just
    // above. It uses the measurement's own exponent.
    view.profile = DrawPowerLawProfile(d, cur, d.PowerLawExponent(), vbar, view.velocityAxis,
                                       AxisRange::Fixed(0, AmplitudeAxisMaximum));
    view.result = n;
    return view;
}

PointVerticalView ShowPointVertical(const PointMeasurement& point, const CDischarge& discharge, int n,
                                    int lastVertical, bool stationSlots, const Translator& translate) {
    PointVerticalView view;
    view.countCaption = translate("VevadiForm_lbBottomCoeff", "Bottom Coeff.");
    // The heading and caption are filled before the range check, so even an OutOfRange view
    // carries them.
    view.list.push_back(strf("%s\t%s\t%s\t", translate("ZOX_List_Nr", "Nr").c_str(),
                             translate("ZOX_List_Depth", "Depth").c_str(),
                             translate("ZOX_List_Velocity", "Velocity").c_str()));
    // Slot 0 is never shown; n must lie between 1 and Slots - 1.
    if (n < 1 || n >= PointMeasurement::Slots) return view;

    const PointVertical& v = point.verticals[static_cast<size_t>(n)];
    // With stationSlots, a position of exactly -1 marks a slot with no vertical. The outcome tells
    // the caller whether to step on.
    if (stationSlots && v.position == -1.0f) {
        view.outcome = n < lastVertical ? PointVerticalOutcome::EmptySlotNext : PointVerticalOutcome::EmptySlotLast;
        return view;
    }

    const double L = discharge.settings.lengthFactor, V = discharge.settings.velocityFactor,
                 Q = discharge.settings.dischargeFactor;
    view.valid = v.state == 1;
    view.colour = view.valid ? chart_colour::Blue : chart_colour::Grey;
    view.numberFieldRed = !view.valid;
    view.fields.set(PanelField::Position, strf("%.2f", v.position * L));
    // The field shows the depth negated.
    view.fields.set(PanelField::Depth, strf("%.3f", -v.depth * L));

    // The stored point count is clamped so that it never indexes past the points array.
    const int count = std::clamp<int>(v.pointCount, 0, PointVertical::MaxPoints);
    if (count == 0) {
        for (PanelField field : {PanelField::GoodCells, PanelField::CalculationMethod, PanelField::MeanVelocity,
                                 PanelField::Discharge})
            view.fields.set(field, "");
        view.numberFieldRed = true;
        view.outcome = PointVerticalOutcome::NoPoints;
        return view;
    }

    const double depth = v.depth;
    view.verticalMarkerSet = true;
    view.verticalMarker.add(v.position * L, -depth * L, {}, view.colour);
    view.verticalMarker.add(v.position * L, 0, {}, view.colour);
    // A vertical with depth 0 gets only its marker. The other fields and charts keep what they
    // showed before.
    if (depth == 0) {
        view.outcome = PointVerticalOutcome::NoDepth;
        return view;
    }

    double lo = 0, hi = 0;
    for (int i = 0; i < count; ++i) {
        const PointReading& r = v.points[static_cast<size_t>(i)];
        // Point depth and velocity are divided by 1000 before the display factors are applied.
        const double d = r.pointDepth / 1000.0, u = r.vx / 1000.0;
        // Each arrow starts on the zero-velocity axis at the point's depth and ends at its
        // velocity, labelled with that value.
        view.arrows.push_back(ChartArrow{0, -d * L, u * V, -d * L, strf("     %.3f", u * V), chart_colour::Default});
        view.list.push_back(strf("%02d:\t%4.2f\t%5.3f  ", i, -d * L, u * V));
        // lo and hi are seeded from the first point, so the range follows the actual readings.
        if (i == 0 || u * V < lo) lo = u * V;
        if (i == 0 || u * V > hi) hi = u * V;
    }
    view.fields.set(PanelField::GoodCells, strf("%d", count));
    view.fields.set(PanelField::ProfilesOrCoefficient, strf("%.2f", static_cast<double>(v.bottomCoefficient)));
    view.bottomCoefficientEnabled = v.method == Multipoint;
    const char* method = MeasurementMethodName(v.method);
    // The label has a key of its own: its text is shorter than the measurement-method caption's.
    view.fields.set(PanelField::CalculationMethod,
                    translate("VevadiForm_lbCalculationMethod", "Measure Method") + " " +
                        translate(method, method));
    view.fields.set(PanelField::MeanVelocity, strf("%.3f", v.meanVelocity * V));
    view.fields.set(PanelField::Discharge, strf("%.3f", v.q * Q));

    // Arrows start at 0, so the axis always shows 0 with a margin on the side the arrows point to.
    const double minimum = lo > 0 ? -0.1 : (lo == 0 ? 0.0 : 1.1 * lo);
    const double maximum = hi > 0 ? 1.1 * hi : 0.1;
    view.axesSet = true;
    view.bottomAxis = AxisRange::Fixed(minimum, maximum);
    // The depth axis runs from 10 % below the bed to a 5 mm margin above the surface, times L.
    view.leftAxis = AxisRange::Fixed(-1.1 * depth * L, 0.005 * L);

    view.bottomArea = levelLine(minimum, maximum, -depth * L);
    // The ice line is set only for ice methods; otherwise it stays empty.
    if (IsIceMethod(discharge.measurement.measurementMethod))
        view.ice = levelLine(minimum, maximum, -v.iceBottomDepth * L);
    view.vertical2.add(0, 0.005 * L, {}, view.colour);
    view.vertical2.add(0, -depth * L, {}, view.colour);

    // The vertical number is handed back so that the window can select the matching grid row.
    view.gridRowText = strf("%d", n);
    view.outcome = PointVerticalOutcome::Shown;
    return view;
}

} // namespace fm
