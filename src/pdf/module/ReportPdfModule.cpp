// The entry point of the PDF report module (ReportPdfModule.h): the one symbol the module exports.
#include "pdf/ReportPdfModule.h"

#include <type_traits>

#include "pdf/ReportPdf.h"

extern "C" __attribute__((visibility("default"))) bool flowmere_write_report_pdf(
    int interface, std::size_t contentSize, const fm::ReportPdfContent* content, fm::PaperSize paper,
    const char* path, std::string* error) {
    if (interface != fm::pdf::ReportPdfModuleInterface || contentSize != sizeof(fm::ReportPdfContent)) {
        if (error) *error = "the PDF module does not belong to this program (rebuild or reinstall both)";
        return false;
    }
    return fm::pdf::WriteReportPdf(path, *content, paper, error);
}

// The type the caller uses must be the type of the function above.
static_assert(std::is_same_v<decltype(&flowmere_write_report_pdf), fm::pdf::ReportPdfModuleWrite>);
