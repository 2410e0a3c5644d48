// Charts from the Workspace's records.
#include "core/workspace/WorkspaceCharts.h"

#include "core/workspace/Workspace.h"

namespace fm {

// Returns empty charts before anything was opened. A Tarvo origin, one with a verticals file, gets
// the cross-section from the discharge records alone, while a point measurement also gets the
// point loader's warning markers drawn on it.
CrossSectionCharts BuildCrossSection(const Workspace& workspace) {
    if (workspace.origin == Origin::None) return CrossSectionCharts{};
    // A result without verticals shows nothing but the axes.
    if (workspace.result.verticals == 0) {
        // With zero verticals only the bottom axis is set, spanning the two edge positions scaled
        // by the length factor.
        CrossSectionCharts empty;
        empty.bottomAxis = CrossSectionBottomAxis(workspace.discharge.config.edge1Position,
                                                  workspace.discharge.config.edge2Position,
                                                  workspace.discharge.settings.lengthFactor);
        return empty;
    }
    const bool tarvo = TraitsOf(workspace.origin).verticalsFile;
    CrossSectionCharts charts = BuildCrossSection(workspace.discharge, workspace.result, tarvo);
    if (!tarvo) AddWarningMarkers(charts, workspace.pointData.markers);
    return charts;
}

// The origin's traits choose the view: a Tarvo profile is read from the verticals file, with
// errors going to the UI, and a point vertical comes from the point records. An origin with
// neither trait leaves the view as Kind::None.
VerticalView ShowVertical(Workspace& workspace, int n) {
    VerticalView view;
    const OriginTraits& traits = TraitsOf(workspace.origin);
    if (traits.verticalsFile) {
        view.kind = VerticalView::Kind::Tarvo;
        view.tarvo = ShowTarvoProfile(workspace.discharge, n, workspace.VerticalsFilePath,
                                      workspace.translate, &workspace.ui);
    } else if (traits.pointRecords) {
        view.kind = VerticalView::Kind::Point;
        view.point = ShowPointVertical(workspace.point, workspace.discharge, n, workspace.summary.profileSelectorMax,
                                       traits.stationSlots, workspace.translate);
    }
    return view;
}

} // namespace fm
