/*
 * Names and writes the saved report pages and names the three chart pictures. The extension of the
 * chosen path picks the format, PageSaveContent produces the bytes, and SaveReportPage writes them
 * atomically; the message helpers build the texts shown afterwards.
 */
#include "core/export/PageSave.h"

#include "core/export/RtfWriter.h"
#include "support/AtomicFile.h"
#include "support/Paths.h"
#include "support/Text.h"

namespace fm {

const char* ReportPageSuffix(ReportPage page) {
    switch (page) {
    case ReportPage::PointData: return "_Points";
    case ReportPage::RawPointData: return "_Timeseries";
    case ReportPage::Summary: return "_Summary";
    case ReportPage::Verticals: return "_Verticals";
    case ReportPage::QualityCheck: return "_QC";
    case ReportPage::Notes: return "_Notes";
    }
    // A value outside the enumerators gives an empty suffix.
    return "";
}

std::string ProposedPageName(const std::string& siteName, ReportPage page) {
    return siteName + ReportPageSuffix(page);
}

PageSaveFormat PageSaveFormatFor(const std::string& path) {
    // Upper-casing lets ".rtf" and ".Rtf" match too.
    std::string ext = toUpperAscii(ExtensionOf(path));
    if (ext == ".RTF") return PageSaveFormat::Rtf;
    if (ext == ".CSV" || ext == ".TSV") return PageSaveFormat::PlainText;
    // Any other extension, or none, gives Empty, and SaveReportPage then writes a file of zero
    // bytes.
    return PageSaveFormat::Empty;
}

std::string PageSaveContent(PageSaveFormat format, const ReportDocument& page, const ReportDocument& header) {
    switch (format) {
    case PageSaveFormat::Rtf: return ReportToRtf(page);
    // Only the plain text carries the header lines; the RTF holds the page alone.
    case PageSaveFormat::PlainText: return ReportPlainText(header) + ReportPlainText(page);
    case PageSaveFormat::Empty: return {};
    }
    return {};
}

bool SaveReportPage(const std::string& path, const ReportDocument& page, const ReportDocument& header,
                    std::string* error) {
    WriteResult r = writeFileAtomic(path, PageSaveContent(PageSaveFormatFor(path), page, header));
    if (!r && error) *error = r.error;
    return r.ok;
}

std::string SavedReportMessage(const std::string& path) { return "Saved Report to :\r\n" + path; }

std::array<std::string, 3> GraphicsExportPaths(const std::string& chosenPath) {
    // Only '/' is taken as the folder separator.
    size_t slash = chosenPath.find_last_of('/');
    std::string dir = slash == std::string::npos ? std::string() : chosenPath.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? chosenPath : chosenPath.substr(slash + 1);
    size_t dot = name.find('.');
    // The first '.' of the name is used, so "a.b.png" gives "a[1].b.png"; with no dot the index
    // goes at the start, so "chart" gives "[1]chart".
    if (dot == std::string::npos) dot = 0;
    std::array<std::string, 3> out;
    for (int i = 0; i < 3; ++i)
        out[static_cast<size_t>(i)] = dir + name.substr(0, dot) + "[" + std::to_string(i + 1) + "]" + name.substr(dot);
    return out;
}

std::string SavedGraphicsMessage(const std::string& caption, const std::array<std::string, 3>& paths) {
    std::string out = caption + "\r\n";
    for (const auto& p : paths) out += p + "\r\n";
    return out;
}

} // namespace fm
