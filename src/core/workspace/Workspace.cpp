// The workspace's start-up, settings and opening flows.
#include "core/workspace/Workspace.h"

#include "core/formats/InstrumentFormat.h"
#include "core/lang/TLang.h"
#include "core/present/SummaryField.h"
#include "core/settings/CommandLine.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/SettingsLocation.h"
#include "core/torvel/TorvelReader.h"
#include "support/AtomicFile.h"
#include "support/Paths.h"
#include "support/Text.h"
#include "support/UserInterface.h"

namespace fm {

// Brings the workspace to its start state in a fixed order: command-line options, then the program
// settings, then the calculation settings read from them. The captions are translated last, so
// they are ready before any measurement opens.
Workspace::Workspace(UserInterface& ui_, TLang& lang_, std::string programSettingsPath,
                     const std::vector<std::string>& commandLine)
    : ui(ui_), lang(lang_), ProgramSettings(std::move(programSettingsPath)) {
    units.DateDisplayFormat = "dd-mm-yyyy";
    // No side settings file exists until a measurement is opened.
    MeasurementSettings.reset();
    const CommandLineOptions cl = ParseCommandLine(commandLine);
    fixedCellSizeFromCommandLine = ApplyCommandLine(cl, discharge, &ui);
    showTimeCorrection = cl.showTimeCorrection;
    LoadProgramSettings();
    // The dialog's controls are read now, and what they hold is in force from the start: the
    // numerical-average check box and the share of depth as well as the keys read above.
    calculationSettings = ReadCalculationSettings(ProgramSettings);
    // The stored numerical-average choice and depth share are in force before the calculation
    // dialog is ever opened.
    options.useNumericalAverage = calculationSettings.numericalAverage;
    discharge.settings.depthPercent = static_cast<int16_t>(calculationSettings.depthPercent);
    VerticalsFilePath.clear();
    SelectedFileName.clear();
    origin = Origin::None;
    // False, so the first open appends the unit texts to the captions.
    UnitCaptionsDone = false;
    ResetPageLayout(pages);

    // Captions as the language component leaves them: translated with the window's keys.
    RetranslateCaptions();
}

Workspace::~Workspace() = default;

void Workspace::LoadProgramSettings() {
    // The callback sets LanguageCode before ApplyUnitScheme, which reads it; the function's return
    // value then sets it once more.
    LanguageCode = fm::LoadProgramSettings(ProgramSettings, discharge,
                                           [this](int stored, int display, const std::string& language) {
                                               LanguageCode = language;
                                               ApplyUnitScheme(stored, display);
                                           });
}

int Workspace::LanguageIndex() const { return lang.SelectedIndex(); }

void Workspace::ApplyUnitScheme(int storedUnits, int displayUnits) {
    fm::ApplyUnitScheme(units, discharge.settings, storedUnits, displayUnits, LanguageCode);
}

void Workspace::RetranslateCaptions() {
    // Every caption is written anew from the language, which also drops any unit suffix; if units
    // had been appended, the flag is cleared and they are appended again, so each caption ends
    // with its unit exactly once.
    for (size_t i = 0; i < CaptionCount; ++i) {
        const auto c = static_cast<Caption>(i);
        captions.set(c, translate(CaptionLanguageKey(c), CaptionDefault(c)));
    }
    // The power-law title is rebuilt only when one is already on show.
    if (!summary.powerLawSeriesTitle.empty()) summary.powerLawSeriesTitle = PowerLawSeriesTitle();
    if (!UnitCaptionsDone) return;
    UnitCaptionsDone = false;
    AppendUnitCaptions();
}

void Workspace::AppendUnitCaptions() {
    // The flag turns every call after the first into a no-op, since a second append would double
    // the unit text.
    if (UnitCaptionsDone) return;
    UnitCaptionsDone = true;
    discharge.unitSystemName =
        discharge.settings.units == 2 ? translate("Imperial", "Imperial") : translate("Metric", "Metric");
    fm::AppendUnitCaptions(captions, {.length = units.LengthLabel,
                                      .discharge = units.DischargeLabel,
                                      .velocity = units.VelocityLabel,
                                      .area = units.AreaLabel});
}

// Drops everything of the measurement on show, so an open or a reload starts from nothing. The
// chosen file's path, the configuration and verticals paths, the side settings, the site name and
// the page layout are left to the caller.
void Workspace::ClearMeasurement() {
    result = DischargeResult{};
    uncertainty = UncertaintyResult{};
    hasUncertainty = false;
    summary = SummaryView{};
    notes.clear();
    pointLoad = ZoxLoadData{};
    pointData = PointLists{};
    // Measurement-level values and the configuration block belong to the measurement: a new one
    // must not inherit the previous one's limits, edges or texts.
    discharge.measurement = CDischarge::MeasurementValues{};
    discharge.config = TarvoConfiguration{};
    discharge.serialNumber.clear();
    discharge.ClearVerticals();
    point = PointMeasurement{}; // its slots start as InitialiseSlots leaves them
    ZoxFilePath.clear();
}

OpenResult Workspace::OpenMeasurement(const FileChoice& choice) {
    // Stored and display units are both set to the current unit setting, and the unit captions are
    // appended before the empty-path check, so captions carry their units even when nothing was
    // chosen.
    ApplyUnitScheme(discharge.settings.units, discharge.settings.units);
    AppendUnitCaptions();
    // measurementShown keeps its value when nothing was chosen.
    if (choice.selectedPath.empty()) return OpenResult::NothingChosen;
    const OpenResult r = OpenChosen(choice);
    measurementShown = r == OpenResult::Shown;
    return r;
}

OpenResult Workspace::OpenChosen(const FileChoice& choice) {
    SelectedPath = choice.selectedPath;
    // An empty selected name is replaced by the path's file name.
    SelectedFileName = choice.selectedName.empty() ? FileNameOf(SelectedPath) : choice.selectedName;
    const InstrumentFormat* format = FormatOf(choice.instrument);
    // The side settings path is set before the format is checked, so it exists even when the open
    // fails for want of a format.
    MeasurementSettings.emplace(
        CompanionFilePath(SelectedPath, ".INI", PathRuleKind(format ? format->origin() : Origin::None)));
    ResetPageLayout(pages);
    origin = Origin::None;
    // The Torvel state is dropped with the rest, so a previous import cannot reach the new load.
    torvel.reset();
    ClearMeasurement();

    // The site name is set before the format check, so a failed open still shows which file was
    // chosen.
    discharge.siteName = BaseName(SelectedPath);
    summary.fields.set(SummaryField::SiteName, discharge.siteName);
    if (!format) return OpenResult::Failed;

    const LoadContext context = MakeLoadContext();
    MeasurementRecords records = Records();
    const OpenRequest request{.path = SelectedPath,
                              .rawVerticals = choice.fileType == TarvoFileType::Raw,
                              .inMemory = options.importInMemory};
    // true marks an open, which lets Take switch to the origin's opening chart page.
    return Take(format->Open(request, records, context), context, true);
}

OpenResult Workspace::Reload() {
    const OpenResult r = ReloadMeasurement();
    // NothingChosen means nothing could be reloaded; the measurement on show and measurementShown
    // stay as they were.
    if (r != OpenResult::NothingChosen) measurementShown = r == OpenResult::Shown;
    return r;
}

OpenResult Workspace::ReloadMeasurement() {
    const InstrumentFormat* format = FormatOf(origin);
    const MeasurementOnShow shown{.origin = origin, .configFile = ConfigFilePath, .rawVerticals = rawVerticals,
                                  .pointFile = ZoxFilePath};
    // Without a format, or when the format refuses the reload, nothing is cleared.
    if (!format || !format->CanReload(shown)) return OpenResult::NothingChosen;
    // ClearMeasurement empties the summary fields, so the site name is kept aside and set back
    // afterwards.
    const std::string site = discharge.siteName;
    ClearMeasurement();
    discharge.siteName = site;
    summary.fields.set(SummaryField::SiteName, site);

    const LoadContext context = MakeLoadContext();
    MeasurementRecords records = Records();
    return Take(format->Reload(shown, records, context), context, false);
}

MeasurementRecords Workspace::Records() { return {discharge, point, result, pointLoad, torvel}; }

LoadContext Workspace::MakeLoadContext() {
    return LoadContext{
        .ui = ui,
        .translate = translate,
        .numericalAverage = options.useNumericalAverage,
        .lists = options.lists,
        // The side files and the trace are diagnostics: written only when the trace is asked for.
        .traceFolder = options.debugTrace ? ResolveSideFileFolder(ProgramDirectory()) : std::string(),
    };
}

OpenResult Workspace::Take(const LoadedMeasurement& m, const LoadContext& context,
                           bool opened) {
    // Path fields are replaced only when the load reports one, so a reload keeps the configuration
    // and verticals paths; ZoxFilePath is always replaced, so a load without a point file clears
    // it.
    origin = m.origin;
    if (!m.caption.empty()) caption = m.caption;
    if (!m.configFile.empty()) {
        ConfigFilePath = m.configFile;
        rawVerticals = m.rawVerticals;
    }
    if (!m.verticalsFile.empty()) VerticalsFilePath = m.verticalsFile;
    if (m.selectedName) SelectedFileName = *m.selectedName;
    ZoxFilePath = m.pointFile;
    // Units stored in the file become the stored scheme, while the display units stay as set.
    if (m.storedUnits) ApplyUnitScheme(*m.storedUnits, discharge.settings.units);
    const OriginTraits& traits = TraitsOf(origin);
    // Only an open, not a reload, changes the selected chart page.
    if (opened && traits.chartPageOnOpen) pages.verticalChartPage = traits.chartPageOnOpen;
    // The text export follows the origin, also where a ZOX file's raw-sample pages hid it.
    if (m.status != LoadStatus::Loaded) {
        // A load without verticals shows "?" as the site name.
        if (m.status == LoadStatus::NoVerticals) summary.fields.set(SummaryField::SiteName, "?");
        pages.exportTextfile = traits.textExport;
        return OpenResult::Failed;
    }
    // The point measurement's lists, in the display units just applied.
    if (traits.pointRecords)
        pointData = BuildPointLists(point, pointLoad, units,
                                    {.translate = translate, .lists = context.lists,
                                     .signalQuality = traits.signalQuality});
    if (m.pointResult) {
        // The point result and its uncertainty are copied into result and uncertainty before
        // showing; only this branch passes an uncertainty on.
        ShowPointPages();
        result = point.result;
        uncertainty = point.uncertainty;
        hasUncertainty = true;
        ShowMeasurement(result, &uncertainty);
    } else {
        hasUncertainty = false;
        // Other origins show result as their loader left it, without uncertainty.
        ShowMeasurement(result, nullptr);
    }
    // Set after the pages, since ShowRawSamplePages turns the text export off.
    pages.exportTextfile = traits.textExport;
    return OpenResult::Shown;
}

// Opens the pages a point measurement needs and hands its notes and averages to the summary. It
// runs before ShowMeasurement, which keeps the SNR, correlation and temperature fields set here
// and puts the general notes block above the notes copied here.
void Workspace::ShowPointPages() {
    pages.verticalChartPage = "Velocities";
    pages.fieldQualityCheckTitle = pointData.qualityPageTitle;
    if (pointLoad.quickQualityCheck) pages.fieldQualityCheckPage = true;
    if (pointData.qualityCheckFound) ShowQualityCheckPages(pages);
    if (pointData.rawSamplesFound) ShowRawSamplePages(pages);
    pages.dischargeSummaryPage = true;
    for (const auto& marker : pointData.markers) {
        // A marker with exactly one warning activates the first series and one with two or more
        // the second; markers of both kinds turn both on.
        if (marker.warnings == 1) pages.warningSeriesActive = true;
        if (marker.warnings >= 2) pages.warningSeries2Active = true;
    }
    // The per-vertical notes go below the general block that the summary puts on top.
    notes = pointData.notes;
    // An empty average leaves the field as it was.
    if (!pointData.averageSnr.empty()) summary.fields.set(SummaryField::SNR, pointData.averageSnr);
    if (!pointData.averageCorrelation.empty()) summary.fields.set(SummaryField::Correlation, pointData.averageCorrelation);
    if (!pointData.averageTemperature.empty()) summary.fields.set(SummaryField::Temperature, pointData.averageTemperature);
}

} // namespace fm
