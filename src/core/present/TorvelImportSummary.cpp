/*
 * Builds the Torvel import window's read-only lines from a loaded TorvelReader. Computed numbers
 * come from the discharge result and configuration with fixed decimals, while operator, site,
 * instrument, serial number, start edge and section method are header texts read at positions
 * chosen by the reader's layout.
 */
#include "core/present/TorvelImportSummary.h"

#include "core/torvel/TorvelHeader.h"
#include "core/torvel/TorvelReader.h"
#include "support/DateTime.h"
#include "support/Format.h"

namespace fm {

std::vector<TorvelImportLine> TorvelImportSummary(const TorvelReader& reader) {
    // A failed load or a missing discharge or result gives an empty list, so the references below
    // are never bound to null.
    if (!reader.Success() || !reader.Discharge() || !reader.Result()) return {};
    const TorvelFieldPositions& f = TorvelFields(reader.Layout());
    const CDischarge& cd = *reader.Discharge();
    const DischargeResult& r = *reader.Result();
    using F = TorvelImportField;
    // No unit factors apply; the stage is the first water level only and the date-time shows the
    // end time in a fixed pattern, not a configured one.
    return {
        {F::Discharge, "Discharge", strf("%.4f", r.discharge)},
        {F::Width, "Width", strf("%.3f", r.width)},
        {F::Area, "Area", strf("%.3f", r.area)},
        {F::MeanDepth, "Mean depth", strf("%.3f", r.meanDepth)},
        {F::MeanVelocity, "Mean Velocity", strf("%.3f", r.meanVelocity)},
        {F::SectionMethod, "Measurement method:", reader.HeaderText(f.sectionMethod)},
        {F::NrOfVerticals, "Nr. Of Verticals", strf("%d", r.verticals)},
        {F::StartEdge, "Start edge", reader.HeaderText(f.startEdge)},
        {F::FirstEdge, "First edge position", strf("%.2f", cd.config.edge1Position)},
        {F::LastEdge, "Last edge position", strf("%.2f", cd.config.edge2Position)},
        {F::Stage, "Stage:", strf("%.2f", cd.config.waterLevel1)},
        {F::Operator, "Operator:", reader.HeaderText(f.operatorName)},
        {F::Site, "Site:", reader.HeaderText(f.site)},
        {F::Instrument, "Instrument", reader.HeaderText(f.instrument)},
        {F::SerialNr, "Serial Nr.", reader.HeaderText(f.serialNumber)},
        {F::DateTime, "Date/Time", FormatDateTime("dd-mm-yyyy hh:nn:ss", cd.measurement.endTime)},
    };
}

} // namespace fm
