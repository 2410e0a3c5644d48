#pragma once
// Text at the window boundary: the core keeps 8-bit texts as Windows-1252 bytes, Qt wants UTF-16.
#include <QString>
#include <string>
#include <string_view>

#include "support/Text.h"

namespace fm::app {

// Windows-1252 bytes (captions, field texts, report lines) -> QString.
inline QString fromCp1252(std::string_view bytes) { return QString::fromStdString(cp1252ToUtf8(bytes)); }
// QString -> Windows-1252 bytes (characters outside the code page become '?').
inline std::string toCp1252(const QString& text) { return utf8ToCp1252(text.toStdString()); }
// UTF-8 texts (messages, paths) <-> QString.
inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string toUtf8(const QString& text) { return text.toStdString(); }
// Paths are kept as the file system gives them (UTF-8 on Linux).
inline QString fromPath(const std::string& path) { return QString::fromStdString(path); }
inline std::string toPath(const QString& path) { return path.toStdString(); }

// Line ends as the core writes them (CR LF) -> one '\n' for a text widget.
inline QString withPlainLineEnds(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

} // namespace fm::app
