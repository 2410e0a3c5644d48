#pragma once
// The graph-axis dialog without its window: the values it shows for a chart, the number check of
// its four limit fields, and the order in which Apply sets the axes.
#include <string>

namespace fm {

// What the dialog reads from and writes to a chart.
class GraphAxes {
public:
    virtual ~GraphAxes() = default;
    virtual bool leftAutomatic() const = 0;
    virtual bool leftInverted() const = 0;
    virtual bool bottomAutomatic() const = 0;
    virtual double leftMinimum() const = 0;
    virtual double leftMaximum() const = 0;
    virtual double bottomMinimum() const = 0;
    virtual double bottomMaximum() const = 0;

    virtual void setLeftInverted(bool on) = 0;
    virtual void setLeftAutomatic(bool on) = 0;
    virtual void setBottomAutomatic(bool on) = 0;
    virtual void setLeftMinimum(double value) = 0;
    virtual void setLeftMaximum(double value) = 0;
    virtual void setBottomMinimum(double value) = 0;
    virtual void setBottomMaximum(double value) = 0;
};

// The dialog's controls.
struct GraphSettingsValues {
    bool leftAutomatic = false;  // cbLeftAuto
    bool invertAxis = false;     // cbInvertAxis
    bool bottomAutomatic = false; // cbBottomAuto
    std::string leftMinimum = "0", leftMaximum = "0";     // edLeftMinimum, edLeftMaximum
    std::string bottomMinimum = "0", bottomMaximum = "0"; // edBottomMinimum, edBottomMaximum
};

// The controls for a chart: the three switches and the current limits as "%.2f".
GraphSettingsValues ReadGraphSettings(const GraphAxes& axes);

// The check made on leaving a limit field.
bool IsGraphSettingsNumber(const std::string& text);
inline constexpr const char* MustEnterNumberText = "Must enter a number";

// Which field stopped an apply.
enum class GraphSettingsField { None, LeftMinimum, LeftMaximum, BottomMinimum, BottomMaximum };

// Sets left inverted, left automatic, bottom automatic, left minimum, left maximum, bottom minimum
// and bottom maximum, in this order. A limit that does not convert stops the apply at that field
// (the settings before it stay applied) and is returned; None when everything was applied.
GraphSettingsField ApplyGraphSettings(const GraphSettingsValues& values, GraphAxes& axes);

} // namespace fm
