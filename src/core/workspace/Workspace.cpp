// The workspace's start-up, settings and opening flows.
#include "core/workspace/Workspace.h"

#include "core/lang/TLang.h"
#include "core/model/MeasurementMethod.h"
#include "core/present/SummaryField.h"
#include "core/settings/CommandLine.h"
#include "core/settings/ProgramSettings.h"
#include "core/settings/SettingsLocation.h"
#include "core/tarvo/TarvoMeasurement.h"
#include "core/torvel/TorvelReader.h"
#include "support/AtomicFile.h"
#include "support/Paths.h"
#include "support/Text.h"
#include "support/UserInterface.h"

namespace fm {

Workspace::Workspace(UserInterface& ui_, TLang& lang_, std::string programSettingsPath,
                     const std::vector<std::string>& commandLine)
    : ui(ui_), lang(lang_), ProgramSettings(std::move(programSettingsPath)) {
    units.DateDisplayFormat = "dd-mm-yyyy";
    MeasurementSettings.reset();
    const CommandLineOptions cl = ParseCommandLine(commandLine);
    fixedCellSizeFromCommandLine = ApplyCommandLine(cl, discharge, &ui);
    showTimeCorrection = cl.showTimeCorrection;
    LoadProgramSettings();
    // The dialog's controls are read now, and what they hold is in force from the start: the
    // numerical-average check box and the share of depth as well as the keys read above.
    calculationSettings = ReadCalculationSettings(ProgramSettings);
    options.useNumericalAverage = calculationSettings.numericalAverage;
    discharge.settings.depthPercent = static_cast<int16_t>(calculationSettings.depthPercent);
    VerticalsFilePath.clear();
    SelectedFileName.clear();
    origin = Origin::None;
    UnitCaptionsDone = false;
    ResetPageLayout(pages);

    for (int code = 0; code <= LastNamedMethod; ++code) {
        MethodNames.emplace_back(MeasurementMethodName(code));
        BiberMethodCodes.push_back(MeasurementMethodBiberCode(code));
    }
    // Captions as the language component leaves them: translated with the window's keys.
    RetranslateCaptions();
}

Workspace::~Workspace() = default;

void Workspace::LoadProgramSettings() {
    LanguageCode = fm::LoadProgramSettings(ProgramSettings, discharge,
                                           [this](int stored, int display, const std::string& language) {
                                               LanguageCode = language;
                                               ApplyUnitScheme(stored, display);
                                           });
}

std::string Workspace::Translate(const char* key, const char* defaultText) const {
    return lang.Translate(key, defaultText);
}

int Workspace::LanguageIndex() const { return lang.SelectedIndex(); }

void Workspace::Error(const char* key, const char* defaultText, const std::string& tail) {
    ui.message(MessageKind::Error, "Error", cp1252ToUtf8(Translate(key, defaultText)) + tail);
}

void Workspace::ApplyUnitScheme(int storedUnits, int displayUnits) {
    fm::ApplyUnitScheme(units, discharge.settings, storedUnits, displayUnits, LanguageCode);
}

void Workspace::RetranslateCaptions() {
    for (size_t i = 0; i < CaptionCount; ++i) {
        const auto c = static_cast<Caption>(i);
        captions.set(c, Translate(CaptionLanguageKey(c).c_str(), CaptionDefault(c)));
    }
    if (!UnitCaptionsDone) return;
    UnitCaptionsDone = false;
    AppendUnitCaptions();
}

void Workspace::AppendUnitCaptions() {
    if (UnitCaptionsDone) return;
    UnitCaptionsDone = true;
    discharge.unitSystemName =
        discharge.settings.units == 2 ? Translate("Imperial", "Imperial") : Translate("Metric", "Metric");
    fm::AppendUnitCaptions(captions, {.length = units.LengthLabel,
                                      .discharge = units.DischargeLabel,
                                      .velocity = units.VelocityLabel,
                                      .area = units.AreaLabel});
}

void Workspace::ClearMeasurement() {
    result = DischargeResult{};
    uncertainty = UncertaintyResult{};
    hasUncertainty = false;
    summary = SummaryView{};
    notes.clear();
    pointData = ZoxLoadData{};
    // Measurement-level values and the configuration block belong to the measurement: a new one
    // must not inherit the previous one's limits, edges or texts.
    discharge.measurement = CDischarge::MeasurementValues{};
    discharge.config = TarvoConfiguration{};
    discharge.serialNumber.clear();
    discharge.ClearVerticals();
    discharge.ClearCells();
    discharge.current = CDischarge::CurrentVertical{};
    point = PointMeasurement{};
    point.InitialiseSlots();
    ZoxFilePath.clear();
}

OpenResult Workspace::OpenMeasurement(const FileChoice& choice) {
    ApplyUnitScheme(discharge.settings.units, discharge.settings.units);
    AppendUnitCaptions();
    if (choice.selectedPath.empty()) return OpenResult::NothingChosen;
    const OpenResult r = OpenChosen(choice);
    measurementShown = r == OpenResult::Shown;
    return r;
}

OpenResult Workspace::OpenChosen(const FileChoice& choice) {
    SelectedPath = choice.selectedPath;
    SelectedFileName = choice.selectedName.empty() ? FileNameOf(SelectedPath) : choice.selectedName;
    const bool tarvo = choice.instrument == Instrument::Tarvo;
    MeasurementSettings.emplace(
        CompanionFilePath(SelectedPath, ".INI", PathRuleKind(tarvo ? Origin::Tarvo : Origin::ZoxFile)));
    ResetPageLayout(pages);
    origin = Origin::None;
    torvel.reset();
    ClearMeasurement();

    discharge.siteName = BaseName(SelectedPath);
    summary.fields.set(SummaryField::SiteName, discharge.siteName);

    switch (choice.instrument) {
    case Instrument::Tarvo:
        ConfigFilePath = SelectedPath;
        rawVerticals = choice.fileType == TarvoFileType::Raw;
        VerticalsFilePath = TarvoVerticalsPath(ConfigFilePath, rawVerticals);
        caption = VerticalsFilePath;
        origin = Origin::Tarvo;
        discharge.instrumentName = "Tarvo";
        ApplyUnitScheme(1, discharge.settings.units);
        return LoadTarvo();
    case Instrument::Zox: {
        caption = SelectedPath;
        origin = Origin::ZoxFile;
        discharge.instrumentName = "ZOX";
        const OpenResult r = LoadPointFile(SelectedPath);
        pages.exportTextfile = true;
        return r;
    }
    case Instrument::Torvel:
        return OpenTorvel(SelectedPath);
    }
    return OpenResult::Failed;
}

OpenResult Workspace::Reload() {
    const OpenResult r = ReloadMeasurement();
    if (r != OpenResult::NothingChosen) measurementShown = r == OpenResult::Shown;
    return r;
}

OpenResult Workspace::ReloadMeasurement() {
    const std::string site = discharge.siteName;
    switch (origin) {
    case Origin::Tarvo:
        if (!fileExists(ConfigFilePath)) return OpenResult::NothingChosen;
        ClearMeasurement();
        discharge.siteName = site;
        summary.fields.set(SummaryField::SiteName, site);
        return LoadTarvo();
    case Origin::ZoxFile:
    case Origin::QuickCheck:
    case Origin::TorvelImport: {
        if (ZoxFilePath.empty()) return OpenResult::NothingChosen;
        const std::string path = ZoxFilePath;
        ClearMeasurement();
        discharge.siteName = site;
        summary.fields.set(SummaryField::SiteName, site);
        const OpenResult r = LoadPointFile(path);
        // As after opening: the loader hides the text export of a file with raw samples.
        if (origin != Origin::TorvelImport) pages.exportTextfile = true;
        return r;
    }
    case Origin::None: break;
    }
    return OpenResult::NothingChosen;
}

OpenResult Workspace::LoadTarvo() {
    notes.clear();
    const TarvoLoadResult r = LoadTarvoMeasurement(discharge, ConfigFilePath, rawVerticals, result);
    switch (r.status) {
    case TarvoLoadStatus::Ok:
        hasUncertainty = false;
        ShowMeasurement(result, nullptr);
        return OpenResult::Shown;
    case TarvoLoadStatus::NoVerticals:
        Error(r.messageKey.c_str(), r.messageDefault.c_str(), r.messagePath);
        summary.fields.set(SummaryField::SiteName, "?");
        return OpenResult::Failed;
    case TarvoLoadStatus::VerticalsFileNotFound:
    case TarvoLoadStatus::ConfigurationFailed:
        break;
    }
    Error(r.messageKey.c_str(), r.messageDefault.c_str(), r.messagePath);
    return OpenResult::Failed;
}

OpenResult Workspace::LoadPointFile(const std::string& path) {
    ZoxLoadOptions o;
    o.numericalAverage = options.useNumericalAverage;
    o.lists = options.lists;
    o.torvelOrigin = origin == Origin::TorvelImport;
    // The side files and the trace are diagnostics: written only when the trace is asked for.
    if (options.debugTrace) o.sideFolder = o.debugFolder = ResolveSideFileFolder(ProgramDirectory());
    o.translate = [this](const std::string& key, const std::string& text) {
        return Translate(key.c_str(), text.c_str());
    };
    o.ui = &ui;
    if (ReadZox(path, discharge, point, pointData, o) < 0) return OpenResult::Failed;
    ApplyUnitScheme(point.header.units(), discharge.settings.units);
    BuildZoxLists(point, units, o, pointData);

    ZoxFilePath = path;
    // A Torvel import stays one (its converted file is a .ZOX); a .QQC file is a quick check.
    if (pointData.quickQualityCheck && origin == Origin::ZoxFile) origin = Origin::QuickCheck;
    pages.verticalChartPage = "Velocities";
    pages.fieldQualityCheckTitle = pointData.qualityPageTitle;
    if (pointData.quickQualityCheck) pages.fieldQualityCheckPage = true;
    if (pointData.qualityCheckFound) ShowQualityCheckPages(pages);
    if (pointData.rawSamplesFound) ShowRawSamplePages(pages);
    pages.dischargeSummaryPage = true;
    for (const auto& marker : pointData.markers) {
        if (marker.warnings == 1) pages.warningSeriesActive = true;
        if (marker.warnings >= 2) pages.warningSeries2Active = true;
    }
    // The per-vertical notes go below the general block that the summary puts on top.
    notes = pointData.notes;
    if (!pointData.averageSnr.empty()) summary.fields.set(SummaryField::SNR, pointData.averageSnr);
    if (!pointData.averageCorrelation.empty()) summary.fields.set(SummaryField::Correlation, pointData.averageCorrelation);
    if (!pointData.averageTemperature.empty()) summary.fields.set(SummaryField::Temperature, pointData.averageTemperature);

    result = point.result;
    uncertainty = point.uncertainty;
    hasUncertainty = true;
    ShowMeasurement(result, &uncertainty);
    return OpenResult::Shown;
}

} // namespace fm
