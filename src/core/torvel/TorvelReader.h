#pragma once
// Reads a Torvel TSV file into the point-measurement records (so that it can be written as a ZOX
// file and loaded like one) and writes a measurement back in the layout of the file last read.
#include "core/model/CDischarge.h"
#include "core/model/DischargeResult.h"
#include "core/model/PointMeasurement.h"
#include "core/torvel/TorvelHeader.h"
#include "core/lang/Translator.h"
#include "support/UserInterface.h"

#include <string>
#include <vector>

namespace fm {

class TorvelReader {
public:
    // The caller's records; any of them may be missing, and then a load fails silently. The totals
    // go to result and, when that is another record, also to the point measurement's own result
    // (the ZOX writer reads that one). Messages go to ui; texts are translated through translate
    // (8-bit texts; the program's language component unless one is given).
    TorvelReader(CDischarge* discharge, DischargeResult* result, PointMeasurement* points, UserInterface* ui,
                 Translator translate = {});

    // Reads the file; on failure shows the message of the failure and returns false. The records
    // are overwritten only as far as the load got.
    bool LoadTorvelFile(const std::string& path);
    // Writes the current measurement in the layout of the file last read (lines end with CR LF);
    // the section method is named in the language of row languageIndex of SectionMethodNames.
    // False, with a message, when nothing was read yet or the file cannot be written.
    bool WriteTorvelFile(const std::string& path, int languageIndex = 0);
    // The text WriteTorvelFile writes; empty when nothing was read.
    std::string BuildTorvelText(int languageIndex = 0) const;

    // The steps of a load, public for tests and for callers that have the lines already.
    // Whole load from lines in memory (path only for messages).
    bool LoadTorvelLines(const std::vector<std::string>& lines, const std::string& path, bool fileIsUtf8);
    // Header fields -> records, in the order of the window: site, operator, date-time, stage,
    // measuring time, instrument, versions, serial number, section method, start edge, totals.
    void ApplyTorvelHeader();
    // Data rows -> verticals and point slots. Returns the number of verticals, or -1 when a row
    // is not a valid station (the load then fails with "Not a valid discharge measurement").
    int ConvertTorvelRows(const std::vector<std::string>& rows);

    // State of the last load.
    bool Success() const { return success_; }
    const std::string& FileName() const { return fileName_; } // the window's file-name field
    TorvelLayout Layout() const { return layout_; }
    const TorvelHeader& Header() const { return header_; }
    const std::vector<std::string>& Rows() const { return rows_; }
    const TorvelFileUnits& Units() const { return units_; }
    // The file's lines as the window shows them (UTF-8).
    const std::vector<std::string>& DisplayLines() const { return displayLines_; }
    // A header field (TorvelFields(Layout()) names them) as UTF-8, whatever the file's encoding.
    std::string HeaderText(int field) const;
    // Date-time of the header (days since 1899-12-30).
    double HeaderDateTime() const { return headerDateTime_; }

    // The records and services the reader works with.
    CDischarge* Discharge() const { return cd_; }
    DischargeResult* Result() const { return result_; }
    PointMeasurement* Points() const { return pm_; }
    UserInterface* Ui() const { return ui_; }
    const Translator& translator() const { return translate_; }

private:
    // Translated text as UTF-8 (for messages) and as the program's 8-bit text.
    std::string Translate(const char* key, const char* defaultText) const;
    std::string Translate8Bit(const char* key, const char* defaultText) const;
    void Message(const std::string& title, const std::string& text) const;
    // The slot that holds the vertical of a station, wherever loading has sorted it to.
    const PointVertical* SlotOfStation(int station) const;

    CDischarge* cd_;
    DischargeResult* result_;
    PointMeasurement* pm_;
    UserInterface* ui_;
    Translator translate_;

    bool success_ = false;
    bool loaded_ = false; // a header and rows are kept (WriteTorvelFile needs them)
    bool fileUtf8_ = true;
    bool byteOrderMark_ = false;
    std::string fileName_;
    TorvelLayout layout_ = TorvelLayout::Short;
    TorvelHeader header_;
    std::vector<std::string> rows_;
    TorvelFileUnits units_;
    std::vector<std::string> displayLines_;
    double headerDateTime_ = 0;
};

} // namespace fm
