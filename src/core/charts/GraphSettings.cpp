// Graph-axis dialog rules.
#include "core/charts/GraphSettings.h"

#include "support/Format.h"
#include "support/Numbers.h"

#include <cmath>

namespace fm {

// The switches are copied as they are, and each limit is formatted with two decimals. A limit of
// 12.345 shows as "12.35", so applying the dialog unchanged sets the rounded value.
GraphSettingsValues ReadGraphSettings(const GraphAxes& axes) {
    GraphSettingsValues v;
    v.leftAutomatic = axes.leftAutomatic();
    v.invertAxis = axes.leftInverted();
    v.bottomAutomatic = axes.bottomAutomatic();
    v.leftMinimum = strf("%.2f", axes.leftMinimum());
    v.leftMaximum = strf("%.2f", axes.leftMaximum());
    v.bottomMinimum = strf("%.2f", axes.bottomMinimum());
    v.bottomMaximum = strf("%.2f", axes.bottomMaximum());
    return v;
}

// parseDouble can give infinity or NaN for some texts. isfinite turns both away, so only finite
// numbers pass the field check.
bool IsGraphSettingsNumber(const std::string& text) {
    const auto v = parseDouble(text);
    return v && std::isfinite(*v);
}

GraphSettingsField ApplyGraphSettings(const GraphSettingsValues& values, GraphAxes& axes) {
    axes.setLeftInverted(values.invertAxis);
    axes.setLeftAutomatic(values.leftAutomatic);
    axes.setBottomAutomatic(values.bottomAutomatic);
    // Each entry pairs a limit text with the GraphAxes setter it feeds and the field to report if
    // it fails. The array order is the order in which the limits are set.
    struct Limit {
        const std::string& text;
        void (GraphAxes::*set)(double);
        GraphSettingsField field;
    };
    const Limit limits[] = {
        {values.leftMinimum, &GraphAxes::setLeftMinimum, GraphSettingsField::LeftMinimum},
        {values.leftMaximum, &GraphAxes::setLeftMaximum, GraphSettingsField::LeftMaximum},
        {values.bottomMinimum, &GraphAxes::setBottomMinimum, GraphSettingsField::BottomMinimum},
        {values.bottomMaximum, &GraphAxes::setBottomMaximum, GraphSettingsField::BottomMaximum},
    };
    for (const Limit& l : limits) {
        const auto v = parseDouble(l.text);
        // The first bad limit ends the apply. The switches and any earlier limits stay set, and
        // later limits are untouched. For example, a bad left maximum leaves the left minimum
        // applied and both bottom limits as they were.
        if (!v || !std::isfinite(*v)) return l.field;
        (axes.*l.set)(*v);
    }
    return GraphSettingsField::None;
}

} // namespace fm
