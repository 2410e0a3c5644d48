#pragma once
// The charts of the measurement on show in a Workspace: the "Graphics" page and the vertical panel.
#include "core/charts/CrossSection.h"
#include "core/charts/VerticalViews.h"

namespace fm {

class Workspace;

// Cross-section charts with the point loader's warning marks. Empty series without a measurement.
CrossSectionCharts BuildCrossSection(const Workspace& workspace);

struct VerticalView {
    enum class Kind { None, Tarvo, Point } kind = Kind::None;
    TarvoProfileView tarvo;
    PointVerticalView point;
};

// ShowVertical: nothing without a measurement, the Tarvo profile read from the verticals file, or
// the point vertical.
VerticalView ShowVertical(Workspace& workspace, int n);

} // namespace fm
