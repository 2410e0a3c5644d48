#pragma once
// Paints report documents with QPainter on any paged device (a PDF writer, a printer): each
// paragraph in the report font at its size and colour, its tab-separated pieces on the document's
// tab stops (the layout of core/export/ReportLayout.h, measured in the real font), flowing onto
// new pages as the area fills. The text stays text, so a PDF keeps it selectable.
#include <QFont>
#include <QRectF>
#include <QString>
#include <functional>

#include "core/export/ReportDocument.h"

class QPainter;

namespace fm::pdf {

// The report font at a size in points: the RTF's family first, then its metric twin, then any
// sans-serif face.
QFont ReportFont(double pointSize, const QString& family = {});

// 8-bit report text (Windows-1252) as a QString.
QString FromReportText(const std::string& text);

class ReportPainter {
public:
    // area: where text goes on every page, in device units; dotsPerPoint: device units per point.
    // newPage starts the next page (QPagedPaintDevice::newPage); false stops painting.
    ReportPainter(QPainter& painter, const QRectF& area, double dotsPerPoint, std::function<bool()> newPage);

    // A fixed-pitch family (verticals tables) instead of the report font; empty for the report font.
    void setFamily(const QString& family) { family_ = family; }

    // The scale that makes the widest line of doc fit the area's width (1 when it fits as it is).
    double FitScale(const ReportDocument& doc) const;

    // Paints every paragraph at the given scale from the current position down, starting a new
    // page when the next line would not fit.
    void Paint(const ReportDocument& doc, double scale = 1.0);

    // A tab-separated table (the verticals data): every column as wide as its widest cell plus a
    // gap, the whole table scaled down to the area's width where it is wider.
    void PaintTable(const ReportDocument& doc);

    // Space for a block of the given height (device units) on this page: a new page when it
    // does not fit; returns its top.
    double Reserve(double height);
    // Starts a new page unless nothing was painted on this one yet.
    void BreakPage();
    double y() const { return y_; }
    const QRectF& area() const { return area_; }

private:
    QFont FontFor(const ReportParagraph& p, double scale) const;

    QPainter& painter_;
    QRectF area_;
    double dotsPerPoint_;
    std::function<bool()> newPage_;
    QString family_;
    double y_;
    bool pageEmpty_ = true;
};

} // namespace fm::pdf
