#pragma once
// What a measurement file is read as, and the one rule that tells it from the file's name.
//
//   Instrument   Tarvo: a configuration file (.cfg) beside a folder of verticals;
//                Zox: a ZOX point measurement (.ZOX) or quick quality check (.QQC);
//                Torvel: a Torvel export (.TSV), imported through a converted ZOX file.
//   Origin       where the measurement on show came from: the instrument's file, told apart further
//                by what was read (a quick quality check, a Torvel import shown as ZOX records).
//
// InstrumentOfFile is asked by every front end (file drop, command line, CLI, tests), so that
// they open exactly the same files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fm {

enum class Instrument { Tarvo = 0, Zox = 1, Torvel = 2 };

// Where the measurement on show came from. The reports and exports tell these apart; every point
// measurement (ZoxFile, QuickCheck, TorvelImport) is held in the ZOX records.
enum class Origin : uint8_t {
    None = 0,     // nothing opened yet (or a Torvel import that failed)
    Tarvo,        // a Tarvo configuration file and its verticals
    ZoxFile,      // a ZOX point measurement
    QuickCheck,   // a quick quality check (.QQC)
    TorvelImport, // a Torvel export, converted into a ZOX file beside it
};

// What the BAREME and JAU files list for each vertical of a measurement.
enum class ExportedVerticals : uint8_t {
    None,          // no verticals (the JAU file keeps its two edge lines)
    ProfileCells,  // sampled cells of each profile in the vertical data file
    PointReadings, // the point readings of each measured vertical
};

// What a measurement of an origin is and offers: the one table the window's menus, pages and
// panels, the reports, the exports, the CLI's export kinds and the edit flow ask, rather than
// naming origins. A new origin fills in every field.
struct OriginTraits {
    Origin origin;
    const char* name;                     // what summary and show --json print ("none" for None)
    std::optional<Instrument> instrument; // whose files it is read from
    bool pointRecords = false; // held in the ZOX records (ZoxFile, QuickCheck, TorvelImport)
    bool verticalsFile = false; // profiles in a vertical data file beside the configuration file: the
                                // text output, the power-law analyses, the profile panel, the
                                // calculation settings that read it again
    bool dataListing = false;   // the ZOX data listing of its file
    bool qualityCheck = false;  // a quick quality check: its check tables are what it shows
    bool torvelImport = false;  // from a Torvel file: written with the Torvel mark, and back as Torvel
    // Its point readings carry SNR and correlation: their warnings and the point-data grids.
    bool signalQuality = true;
    // Its verticals sit in the slots of their station numbers: the vertical panel passes over an
    // empty slot between them.
    bool stationSlots = false;
    // The bank verticals of the XML export carry the measurement's start and end time rather
    // than the times of the first and last vertical.
    bool banksAtMeasurementTimes = false;

    // The method code of the BAREME file's first line: "AP" for profiles, "PP" for point
    // readings, "AU" for anything else.
    const char* baremeMethod = "AU";
    ExportedVerticals exportedVerticals = ExportedVerticals::None;
    // The standard deviation of the discharge is known: "+/-" and its text on screen and in the
    // report (a measurement without it shows neither).
    bool dischargeStdKnown = true;
    // The verticals table of its point verticals goes into the PDF report.
    bool verticalsInPdfReport = false;
    // "Export to Textfile" is offered: the text output of the verticals or the file's data
    // listing. Every load shows or hides the menu item by it.
    bool textExport = true;
    // The vertical chart page chosen as soon as a file is opened, before the load tells more;
    // nullptr leaves the page as it is.
    const char* chartPageOnOpen = nullptr;
};
const OriginTraits& TraitsOf(Origin origin);

// A point measurement: ZoxFile, QuickCheck or TorvelImport.
bool IsPointMeasurement(Origin origin);
// The name summary and show --json print: "tarvo", "zox", "qqc", "torvel"; "none" for None.
const char* OriginName(Origin origin);
// The measurement code of the path rules (CompanionFilePath, DeriveExportFileName): a Tarvo
// measurement keeps its files in a folder of its own, every other one beside its file.
int PathRuleKind(Origin origin);

// How one instrument's files are named and offered.
struct InstrumentFiles {
    Instrument instrument;
    const char* name;                    // in the CLI and the JSON document: "tarvo", "zox", "torvel"
    const char* title;                   // the instrument's name on show: "Tarvo", "ZOX", "Torvel"
    // With the dot, spelled as the instrument writes them (".cfg", ".ZOX", ".QQC", ".TSV"); matched
    // in any case.
    std::vector<std::string_view> extensions;
    const char* mask;                    // the file dialog's mask: "*.cfg", "*.zox;*.qqc", "*.tsv"
    bool fileTypes = false;              // chosen as standard or raw (Tarvo's vertical data files)
    // What the main window offers while the instrument is chosen in the file dialog.
    bool firmwareUpgrade = false;        // "ZOX Firmware Upgrade"
    bool powerlawAnalyses = false;       // "Powerlaw Analyses"
    bool lineHeading = true;             // the "Line heading:" field
};

// Every instrument, in the order of the file dialog's choice (the Instrument values).
const std::vector<InstrumentFiles>& AllInstrumentFiles();
const InstrumentFiles& FilesOf(Instrument instrument);

// The instrument a file is opened as, by its last extension in any case ("M.cfg", "R.ZOX",
// "c.qqc", "t.TSV"); none for any other name.
std::optional<Instrument> InstrumentOfFile(std::string_view path);

// The extensions of every instrument, in the table's order, as one list for a message.
enum class ExtensionSpelling { AsWritten, LowerCase };
// ("or", AsWritten) -> ".cfg, .ZOX, .QQC or .TSV"; ("", LowerCase) -> ".cfg, .zox, .qqc, .tsv".
std::string AcceptedExtensions(std::string_view lastWord, ExtensionSpelling spelling);
// Every instrument with its extensions, for help texts: "Tarvo .cfg, ZOX .ZOX/.QQC, Torvel .TSV".
std::string InstrumentsAndExtensions();
// An instrument's files as name patterns: {"*.ZOX", "*.QQC"}, in the spelling the instrument writes.
std::vector<std::string> FilePatterns(Instrument instrument);
// The open dialog's filter of an instrument: "Torvel (*.TSV *.tsv)" (each pattern as written and in
// lower case).
std::string FileDialogFilter(Instrument instrument);

} // namespace fm
