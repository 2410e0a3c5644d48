/*
 * Four setters move the main window's PageLayout between states. ResetPageLayout restores the
 * neutral pages, ApplyInstrumentChoice copies the chosen instrument's menu flags, and the two Show
 * functions open the pages a ZOX load reveals. The Show functions only switch pages on (and the
 * summary page and text export off), so they are meant to run after a reset. The reset leaves the
 * instrument-driven menu flags and the quality-check page title untouched, so an instrument choice
 * carries over to a new file.
 */
#include "core/workspace/PageLayout.h"

namespace fm {

void ResetPageLayout(PageLayout& p) {
    p.timeSeriesPage = false;
    p.fieldQualityCheckPage = false;
    p.usgsPage = false;
    p.dischargeSummaryPage = false;
    p.verticalsDataPage = false;
    p.summaryPage = true;
    p.zoxDetailsGroup = false;
    p.verticalsDataText = false;

    p.exportDischargeSummary = false;
    p.exportQualityCheck = false;
    p.exportVerticalsData = false;
    p.exportTimeSeries = false;
    p.exportNotes = false;
    p.exportTextfile = true;
    p.exportXml = true;
    p.exportDepthfile = true;
    p.exportBareme = true;

    p.verticalChartPage = "Velocity";
    p.totalsPage = "Overview";
    p.mainPage = "Graphics";

    p.warningSeriesActive = false;
    p.warningSeries2Active = false;
}

void ApplyInstrumentChoice(PageLayout& p, Instrument instrument) {
    const InstrumentFiles& files = FilesOf(instrument);
    // editMenu is always set back to true; the other three flags come straight from the
    // instrument's entry in the file table.
    p.editMenu = true;
    p.zoxFirmwareUpgrade = files.firmwareUpgrade;
    p.powerlawAnalyses = files.powerlawAnalyses;
    p.lineHeadingEnabled = files.lineHeading;
}

void ShowQualityCheckPages(PageLayout& p) {
    p.fieldQualityCheckPage = true;
    p.exportQualityCheck = true;
}

// Raw samples replace the summary page and the text export with the time-series, verticals and
// discharge-summary pages and their page saves; Workspace::Take sets the text export again from
// the origin afterwards.
void ShowRawSamplePages(PageLayout& p) {
    p.timeSeriesPage = true;
    p.verticalsDataPage = true;
    p.dischargeSummaryPage = true;
    p.exportDischargeSummary = true;
    p.exportQualityCheck = true;
    p.exportVerticalsData = true;
    p.exportTimeSeries = true;
    p.exportNotes = true;
    p.summaryPage = false;
    p.exportTextfile = false;
}

} // namespace fm
