#pragma once
// The vertical panel's texts for one vertical, computed from the Workspace's records: the fields,
// the label texts, the number field's colour, the "List" lines and the verticals-grid row to
// select. No Qt here; the window shows the result. The chart series of the vertical come with the
// chart views.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fm {
class Workspace;
}

namespace fm::app {

struct VerticalPanelView {
    bool shown = false;   // false: the panel keeps its previous content
    int result = 0;       // Tarvo: number of the vertical read, -1 not readable, -2 n < 1
    bool tarvo = false;   // Tarvo pages ("Velocity", "Amplitudes", "Beam Velocities") or "Velocities"
    std::map<std::string, std::string> fields; // field -> text (Windows-1252); absent: unchanged
    std::string bottomCoefficientCaption;      // lbProfiles_BCFactor
    std::optional<std::string> methodCaption;  // lbCalculationMethod
    bool coefficientEnabled = true;            // edProfiles_BCoefficient
    std::optional<bool> valid;                 // number field: window colour, or red
    std::optional<std::vector<std::string>> list; // "List" lines
    std::string error;                         // a message to show (UTF-8), e.g. a missing cell
    int moveSelectorTo = 0;                    // Torvel empty slot: show this vertical instead
    std::string gridKey;                       // verticals grid: select the row whose column 1 holds it
};

// ShowTarvoProfile's texts for vertical n (1-based record of the vertical data file).
VerticalPanelView TarvoVerticalView(Workspace& ws, int n);
// ShowPointVertical's texts for vertical n (slot n of the point measurement).
VerticalPanelView PointVerticalView(const Workspace& ws, int n, int selectorMax);

} // namespace fm::app
