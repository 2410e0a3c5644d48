#pragma once
// One kind of measurement behind one interface. Each instrument is one small implementation
// (TarvoFormat.cpp, ZoxFormat.cpp, TorvelFormat.cpp), listed in InstrumentFormats():
//   instrument()  its row of AllInstrumentFiles: the files it accepts;
//   origin()      what a file it opens is on show as (the path rule of its side files);
//   Open/Reload   the file read into the caller's records. The outcome is typed (status, origin,
//                 the files read, the records' stored units), never a text: the message of a
//                 failure has gone to the UserInterface by then;
//   writeBack()   what a measurement it read can be written back as.
// The workspace opens through FormatOf(instrument) and reloads through FormatOf(origin); the page
// layout, the unit scheme and the summary stay with the workspace.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/instrument/Instrument.h"
#include "core/lang/Translator.h"
#include "core/model/CDischarge.h"
#include "core/model/DischargeResult.h"
#include "core/model/PointMeasurement.h"
#include "core/zox/ZoxLoader.h"

namespace fm {

class TorvelReader;
class UserInterface;

// The records a load reads into: the caller's own, so that its views keep their references.
struct MeasurementRecords {
    CDischarge& discharge;
    PointMeasurement& point;
    DischargeResult& result;
    ZoxLoadData& pointLoad;
    std::unique_ptr<TorvelReader>& torvel; // the reader of a Torvel import (writing it back needs it)
};

struct LoadContext {
    UserInterface& ui;
    Translator translate;
    bool numericalAverage = false; // "Use Numerical average" of the calculation settings
    bool lists = true;             // keep what the text lists are built from (off for a batch that
                                   // prints totals only)
    std::string traceFolder;       // side files and DEBUG.TXT; empty = no trace
};

// The file a format is asked to open.
struct OpenRequest {
    std::string path;
    bool rawVerticals = false; // Tarvo: RawVerticals.dat instead of Verticals.dat
    // Torvel: the converted ZOX measurement is made and read in memory; no file is written (the
    // batch commands). Off (the window): it is written beside the file and read from there.
    bool inMemory = false;
};

enum class LoadStatus { Loaded, Failed, NoVerticals };

// What an open or reload tells besides the records: typed facts, no texts. An empty path leaves
// the caller's one as it was.
struct LoadedMeasurement {
    LoadStatus status = LoadStatus::Failed;
    Origin origin = Origin::None;   // set once the file was recognised, kept after a failed read
    std::string caption;            // the file the window's caption names
    std::string configFile;         // Tarvo: the configuration file read
    std::string verticalsFile;      // Tarvo: its vertical data file
    bool rawVerticals = false;      // Tarvo: the raw variant (with configFile)
    std::string pointFile;          // the point records' file (.ZOX/.QQC, the converted Torvel file);
                                    // empty after a failed read, so that nothing reloads it
    std::optional<std::string> selectedName; // a Torvel import: the name the exports derive from
    std::optional<int> storedUnits; // the records' units: the caller applies the unit scheme
    bool pointResult = false;       // the totals and the uncertainty are the point measurement's
};

// What a measurement on show is, for a reload.
struct MeasurementOnShow {
    Origin origin = Origin::None;
    std::string configFile;
    bool rawVerticals = false;
    std::string pointFile;
};

// What a measurement read by a format can be written back as.
struct WriteBack {
    bool tarvoFiles = false; // configuration and verticals
    bool zoxFile = false;    // the ZOX file its point records are in
    bool torvelFile = false; // the Torvel layout of the file read (with the import's reader)
};

class InstrumentFormat {
public:
    virtual ~InstrumentFormat() = default;
    virtual Instrument instrument() const = 0;
    const InstrumentFiles& files() const { return FilesOf(instrument()); }
    // The origin of a file it opens (before what was read tells more: a .QQC is a quick check).
    virtual Origin origin() const = 0;
    // Whether it reads a measurement of this origin again.
    virtual bool ReadsAgain(Origin origin) const = 0;

    // Reads the file into fresh records.
    virtual LoadedMeasurement Open(const OpenRequest& request, MeasurementRecords& records,
                                   const LoadContext& context) const = 0;
    // Whether what is on show can be read again (its file still there / known).
    virtual bool CanReload(const MeasurementOnShow& shown) const = 0;
    // Reads what is on show again into fresh records (after a settings change, a Refresh).
    virtual LoadedMeasurement Reload(const MeasurementOnShow& shown, MeasurementRecords& records,
                                     const LoadContext& context) const = 0;
    virtual WriteBack writeBack() const = 0;
};

// Every format, in the order of AllInstrumentFiles.
const std::vector<const InstrumentFormat*>& InstrumentFormats();
// The format of an instrument's files; null for a value outside the enum.
const InstrumentFormat* FormatOf(Instrument instrument);
// The format that reads a measurement of this origin again; null for Origin::None.
const InstrumentFormat* FormatOf(Origin origin);
// The origin a file opens as, by its name (before what is read tells more: a .QQC may be a quick
// check); None for a file no instrument accepts.
Origin OriginOfFile(std::string_view path);
// What a measurement of this origin can be written back as (nothing for Origin::None).
WriteBack WriteBackOf(Origin origin);

// The formats, one file each.
const InstrumentFormat& TarvoFormat();
const InstrumentFormat& ZoxFormat();
const InstrumentFormat& TorvelFormat();

} // namespace fm
