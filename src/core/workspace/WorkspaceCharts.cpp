// Charts from the Workspace's records.
#include "core/workspace/WorkspaceCharts.h"

#include "core/workspace/Workspace.h"

namespace fm {

CrossSectionCharts BuildCrossSection(const Workspace& workspace) {
    if (workspace.origin == Origin::None) return CrossSectionCharts{};
    // A result without verticals shows nothing but the axes.
    if (workspace.result.verticals == 0) {
        CrossSectionCharts empty;
        empty.bottomAxis = CrossSectionBottomAxis(workspace.discharge.config.edge1Position,
                                                  workspace.discharge.config.edge2Position,
                                                  workspace.discharge.settings.lengthFactor);
        return empty;
    }
    CrossSectionCharts charts = BuildCrossSection(workspace.discharge, workspace.result,
                                                  workspace.origin == Origin::Tarvo);
    if (workspace.origin != Origin::Tarvo) AddWarningMarkers(charts, workspace.pointData.markers);
    return charts;
}

VerticalView ShowVertical(Workspace& workspace, int n) {
    VerticalView view;
    switch (workspace.origin) {
    case Origin::None:
        break;
    case Origin::Tarvo:
        view.kind = VerticalView::Kind::Tarvo;
        view.tarvo = ShowTarvoProfile(workspace.discharge, n, workspace.VerticalsFilePath,
                                      workspace.translate, &workspace.ui);
        break;
    default:
        view.kind = VerticalView::Kind::Point;
        view.point = ShowPointVertical(workspace.point, workspace.discharge, n, workspace.summary.profileSelectorMax,
                                       workspace.origin == Origin::TorvelImport,
                                       workspace.translate);
        break;
    }
    return view;
}

} // namespace fm
