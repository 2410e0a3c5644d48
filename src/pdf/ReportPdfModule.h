#pragma once
// The PDF report as a module loaded on demand: flowmere-cli links no Qt, so that every command
// starts quickly; `export report --format pdf` loads this module (which links Qt Gui and the
// painting of ReportPdf.h) and calls its one entry point with the content the CLI built.
//
// The module sits beside the program in the build tree and in LIBDIR/flowmere/ when installed;
// the CLI finds it from its own location (/proc/self/exe), never from the environment or the
// current folder. Program and module are built together: the entry refuses a caller built
// against another interface or another layout of ReportPdfContent.
#include <cstddef>
#include <string>

#include "core/export/ReportLayout.h"
#include "core/workspace/ReportPdfContent.h"

namespace fm::pdf {

// Changes whenever the entry point's meaning or arguments change.
inline constexpr int ReportPdfModuleInterface = 1;

// The module's file name.
inline constexpr const char* ReportPdfModuleFile = "flowmere_report_pdf.so";

// The entry point's name and type: writes content as a PDF to path through a temporary file and a
// rename. Returns true when written; false with the reason in *error otherwise (also when
// interface or contentSize do not match the module's own).
inline constexpr const char* ReportPdfModuleEntry = "flowmere_write_report_pdf";
using ReportPdfModuleWrite = bool (*)(int interface, std::size_t contentSize, const ReportPdfContent* content,
                                      PaperSize paper, const char* path, std::string* error);

} // namespace fm::pdf
