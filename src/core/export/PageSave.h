#pragma once
// Saving the report pages of the main window and naming the chart pictures.
#include <array>
#include <string>

#include "core/export/ReportDocument.h"

namespace fm {

// The six rich-text pages that can be saved or printed.
enum class ReportPage { PointData, RawPointData, Summary, Verticals, QualityCheck, Notes };

// "_Points", "_Timeseries", "_Summary", "_Verticals", "_QC", "_Notes".
const char* ReportPageSuffix(ReportPage page);
// The name proposed in the save dialog and the print job's title: site name + suffix.
std::string ProposedPageName(const std::string& siteName, ReportPage page);

// What a save writes, chosen by the extension of the chosen name (case does not matter).
enum class PageSaveFormat { Rtf, PlainText, Empty };
PageSaveFormat PageSaveFormatFor(const std::string& path);

// Bytes of the saved file: RTF of the page; or the header lines then the page lines, each ended by
// CR LF (tabs stay the column separators); or nothing.
std::string PageSaveContent(PageSaveFormat format, const ReportDocument& page, const ReportDocument& header);

// Writes the page (through a temporary file and a rename). False with the error text when the file
// cannot be written; nothing is claimed written then.
bool SaveReportPage(const std::string& path, const ReportDocument& page, const ReportDocument& header,
                    std::string* error = nullptr);

// "Saved Report to :\r\n" + path (the information shown after a save).
std::string SavedReportMessage(const std::string& path);
// Error box text when the file cannot be created.
inline constexpr const char* FileCreateErrorText = "File Create Error";

// The three chart pictures of one chosen path P: "[1]", "[2]", "[3]" inserted before the first
// '.' of P's file name (at its beginning when it has none); the folder part is kept.
std::array<std::string, 3> GraphicsExportPaths(const std::string& chosenPath);
// caption (translated "Saved Graphics to :") + CR LF, then each path + CR LF.
std::string SavedGraphicsMessage(const std::string& caption, const std::array<std::string, 3>& paths);

} // namespace fm
