#pragma once
// The main window's state without the window: settings files, what is open and how, the unit
// scheme, the measurement records, the text lists and the presentation model, and the flows that
// change them (start-up, open, reload, show). A window or the CLI drives it; messages and questions
// go through the UserInterface.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/export/ExportOptions.h"
#include "core/instrument/Instrument.h"
#include "core/lang/Translator.h"
#include "core/present/ReportBuilder.h"
#include "core/model/CDischarge.h"
#include "core/model/DischargeResult.h"
#include "core/model/PointMeasurement.h"
#include "core/settings/CalculationSettings.h"
#include "core/present/Captions.h"
#include "core/present/PointLists.h"
#include "core/workspace/PageLayout.h"
#include "core/present/SummaryView.h"
#include "core/settings/UnitScheme.h"
#include "core/zox/ZoxLoader.h"
#include "support/IniFile.h"

namespace fm {

class UserInterface;
class TLang;
class TorvelReader;
struct LoadContext;
struct LoadedMeasurement;
struct MeasurementRecords;

enum class TarvoFileType { Standard = 0, Raw = 1 };

// What the file-selection dialog hands back.
struct FileChoice {
    Instrument instrument = Instrument::Tarvo;
    TarvoFileType fileType = TarvoFileType::Standard;
    std::string selectedPath; // folder + "/" + name; empty = nothing chosen
    std::string selectedName; // the name as chosen or typed; empty = the file name of the path
};

// Options of the calculation that are not program settings of the start-up.
struct LoadOptions {
    bool useNumericalAverage = false; // the settings dialog's "Use Numerical average ..." check box
    bool debugTrace = false;          // write the diagnostic DEBUG.TXT and the side files (cache folder)
    // What a load builds besides the records and the summary fields (a batch asks for less):
    bool lists = true;   // the point loader's text lists (tables, warnings, issues, grids, QA fields)
    bool reports = true; // the measurement report and the quality-check report documents
    // Set: only these summary fields are filled, and no memos, notes or chart titles (a batch row).
    std::optional<SummaryFieldSet> summaryFields;
    // A Torvel file is converted and read in memory, nothing written beside it (the batch commands);
    // off, the window's way: the converted .ZOX is written beside it and loaded from there.
    bool importInMemory = false;
};

// How an open ended.
enum class OpenResult {
    Shown,        // loaded, computed and shown (ShowMeasurement ran)
    NothingChosen,
    Failed,       // a message was shown; nothing new is on show
};

class Workspace {
public:
    // Start-up: opens the program settings file (missing is no error), applies the command line
    // (program arguments without the program name: -CS / -X in the first one), loads the program
    // settings and resets the pages.
    Workspace(UserInterface& ui, TLang& lang, std::string programSettingsPath,
              const std::vector<std::string>& commandLine = {});
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Copies the computation settings from the program settings into CDischarge, sets
    // LanguageCode and applies the unit scheme with the configured units.
    void LoadProgramSettings();

    // File > Open after the dialog closed with OK (steps from the side settings file on).
    OpenResult OpenMeasurement(const FileChoice& choice);
    // Reads the measurement on show again: a Tarvo measurement after the calculation settings
    // changed, a point measurement file for the data listing's Refresh. Nothing on show: no-op.
    OpenResult Reload();

    // The calculation settings dialog closed with OK (its keys are stored by then): copies its
    // controls into CDischarge and the numerical-average choice into the options, then reads a
    // Tarvo measurement on show again. A point measurement is not reloaded; the new values apply
    // from its next load. Shown after a reload, NothingChosen when nothing was reloaded, Failed
    // when a number field did not convert (the error was shown) or the reload failed.
    OpenResult ApplyCalculationSettings();
    // The dialog's "Apply to All Verticals": asks first; on Yes every vertical of the point
    // measurement gets the dialog's bottom coefficient and a point measurement on show that came
    // from a ZOX file (or a converted Torvel file) is rewritten. Nothing is recomputed. True when
    // the file was rewritten.
    bool ApplyBottomCoefficientToAllVerticals();

    // Fills the presentation model from the records (the uncertainty only for point measurements).
    void ShowMeasurement(const DischargeResult& result, const UncertaintyResult* uncertainty);

    // Applies the unit scheme and copies the factors into CDischarge.
    void ApplyUnitScheme(int storedUnits, int displayUnits);
    // Appends the unit texts to the captions, the first time only, and sets the units text.
    void AppendUnitCaptions();
    // After a language change: the captions again from their keys, with the unit texts when
    // they were appended before, and the power-law series title of the measurement on show.
    void RetranslateCaptions();
    // "Powerlaw [6]" in the current language, for the exponent in use.
    std::string PowerLawSeriesTitle() const;

    // What the report builders read: the captions, the field texts and the lists on show.
    ReportSource MakeReportSource() const;
    // The origin's name in the CLI: "tarvo", "zox", "qqc", "torvel"; "none" before anything was opened.
    const char* KindName() const { return OriginName(origin); }

    // --- state (the names of the window's members) ---
    UserInterface& ui;
    TLang& lang;
    // Every text of the workspace and of what it builds is looked up here, in its component `lang`
    // (Windows-1252 bytes): translate("NoFileMessage", "No file to edit.").
    const Translator translate;
    LoadOptions options;
    // The calculation settings dialog's controls, read from the program settings at start.
    CalculationSettingsForm calculationSettings;

    CDischarge discharge;
    PointMeasurement point;
    DischargeResult result;           // the totals on show (Tarvo or point measurement)
    UncertaintyResult uncertainty;    // point measurements only
    bool hasUncertainty = false;

    // Where the measurement on show (or the one whose load failed) came from; set when the file
    // was recognised, so a failed Tarvo load can be retried after the settings changed.
    Origin origin = Origin::None;
    // The last open or reload showed a measurement. After a failed one the records are empty while
    // the window still shows the previous texts, so the exports have nothing to write.
    bool measurementShown = false;
    std::string VerticalsFilePath;
    std::string ConfigFilePath;
    std::string SelectedFileName;     // the name chosen (no folder); full path after a Torvel import
    std::string SelectedPath;         // the path chosen in the dialog
    std::string ZoxFilePath;          // the point measurement file on show (.ZOX/.QQC, converted TSV)
    bool rawVerticals = false;        // Tarvo "Raw" file type: RawVerticals.dat
    std::string caption;              // window caption
    std::string LanguageCode = "EN";
    bool UnitCaptionsDone = false;
    bool showTimeCorrection = false;  // "-X"
    bool fixedCellSizeFromCommandLine = false;

    UnitScheme units;
    Captions captions;
    PageLayout pages;
    SummaryView summary;

    // Text lists, rebuilt on every load: the notes page, and the point measurement's lists built from
    // its records (verticals table, warnings and markers, quality issues, time series, grid rows, QA
    // fields); pointLoad is what the point file's read told (typed: quick check, side records).
    std::vector<std::string> notes;          // reNotes
    ZoxLoadData pointLoad;
    PointLists pointData;

    // The reader of the last Torvel import: it keeps the file's header and rows, which writing the
    // measurement back in the Torvel layout needs (WriteTorvelFile to RecalcTorvelPath()).
    std::unique_ptr<TorvelReader> torvel;
    std::string RecalcTorvelPath() const;

    IniFile ProgramSettings;
    std::optional<IniFile> MeasurementSettings; // none until a file was chosen

    // Index of the selected language (row of the section-method names).
    int LanguageIndex() const;

private:
    OpenResult OpenChosen(const FileChoice& choice);
    OpenResult ReloadMeasurement();
    // A fresh start for every load: result records, text lists and measurement values.
    void ClearMeasurement();
    // The formats' view of the workspace: its records and the options of a load.
    MeasurementRecords Records();
    LoadContext MakeLoadContext();
    // Takes a format's outcome (opened: a file chosen, else a reload): files, origin, the unit
    // scheme of the stored units, the point lists, the pages and ShowMeasurement.
    OpenResult Take(const LoadedMeasurement& m, const LoadContext& context,
                    bool opened);
    // The pages and summary fields of a point measurement read.
    void ShowPointPages();
};

} // namespace fm
