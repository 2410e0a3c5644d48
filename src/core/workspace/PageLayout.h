#pragma once
// Which pages, groups and menu items of the main window are visible or selected, kept as plain
// data so the window only mirrors it and the CLI and tests can check it.
#include <string>

#include "core/instrument/Instrument.h"

namespace fm {

struct PageLayout {
    // Main pages. "Graphics" and "Notes" are always there.
    bool timeSeriesPage = false;
    bool fieldQualityCheckPage = false;
    std::string fieldQualityCheckTitle = "Field Quality Check";
    bool usgsPage = false;
    bool dischargeSummaryPage = false;
    bool verticalsDataPage = false;
    bool summaryPage = true;
    bool zoxDetailsGroup = false;    // gbZOXDetails: a value store, never shown
    bool verticalsDataText = false;  // reVerticalsData

    // Export menu, upper half (file exports)
    bool exportTextfile = true;  // "Export to &Textfile"
    bool exportXml = true;       // "Export to &XML"
    bool exportDepthfile = true; // "Export &Depthfile"
    bool exportBareme = true;    // "Export  to &Bareme"
    // Export menu, lower half (page saves)
    bool exportDischargeSummary = false; // "Discharge &Summary"
    bool exportQualityCheck = false;     // "&Quality Check"
    bool exportVerticalsData = false;    // "&Verticals Data"
    bool exportTimeSeries = false;       // "&Time Series"
    bool exportNotes = false;            // "&Notes"

    // Menus and fields that follow the instrument chosen in the file-selection dialog
    bool editMenu = true;             // "&Edit"
    bool zoxFirmwareUpgrade = true;   // "ZOX Firmware &Upgrade"
    bool powerlawAnalyses = true;     // "&Powerlaw Analyses"
    bool lineHeadingEnabled = true;   // "Line heading:" label and field

    // Selected pages
    std::string verticalChartPage = "Velocity"; // "Velocity", "Amplitudes", "Beam Velocities", "Velocities", "List"
    std::string totalsPage = "Overview";
    std::string mainPage = "Graphics";

    // The two warning marker series of the "Depth" chart
    bool warningSeriesActive = false;
    bool warningSeries2Active = false;
};

// Puts the pages back to their neutral state (start-up and every successful file choice).
void ResetPageLayout(PageLayout& layout);

// The main-window side of an instrument change in the file-selection dialog (also on Cancel).
void ApplyInstrumentChoice(PageLayout& layout, Instrument instrument);

// What a ZOX load reveals: a quality-check record, raw samples (kind 17 records).
void ShowQualityCheckPages(PageLayout& layout);
void ShowRawSamplePages(PageLayout& layout);

} // namespace fm
