#pragma once
// Path and file-naming rules, with '/' as the separator.
#include <string>
#include <string_view>

namespace fm {

// Folder part including its trailing '/', or "" when the path holds no '/'. "/a/b.c" -> "/a/".
std::string DirectoryOf(std::string_view path);
// Name part after the last '/'. "/a/b.c" -> "b.c".
std::string FileNameOf(std::string_view path);
// Extension from the last '.' of the name part, including the '.'; "" when there is none.
std::string ExtensionOf(std::string_view path);
// Replaces the extension from the last '.' of the name part, or appends ext when there is none:
// "a.b.tsv" + ".ZOX" -> "a.b.ZOX", "/x/Flowmere" + ".INI" -> "/x/Flowmere.INI".
std::string ChangeFileExt(std::string_view path, std::string_view ext);
// a + '/' + b, without doubling a '/' already there; "" + b = b.
std::string JoinPath(std::string_view a, std::string_view b);

// The name part up to (not including) its first '.'; a name without '.', or starting with '.',
// is taken whole. "/data/MEAS.01.cfg" -> "MEAS".
std::string BaseName(std::string_view path);

// The measurement kind code that keeps its files in a subfolder (Tarvo); every other code keeps
// them beside the measurement file.
constexpr int kTarvoMeasurementKind = 1;

// Path of a file that belongs to the measurement opened from path:
//   Tarvo (kind 1): folder + base + "/" + base + ext   ("/d/M1.cfg", ".INI" -> "/d/M1/M1.INI")
//   otherwise:      folder + base + ext                ("/d/M2.zox", ".INI" -> "/d/M2.INI")
std::string CompanionFilePath(std::string_view path, std::string_view ext, int measurementKind);

// Path of an export file for the measurement opened under name (a bare file name gives a relative
// result, a full path a full one). Same placement rule as CompanionFilePath: "MEAS.01.cfg" with
// ".XML" for Tarvo -> "MEAS/MEAS.XML"; "/d/123.ZOX" with ".XML" -> "/d/123.XML".
std::string DeriveExportFileName(std::string_view name, std::string_view ext, int measurementKind);

// A file name received from outside (a device, a file's contents) made safe to use inside a
// chosen folder: directory parts are dropped, control characters and '/' '\\' ':' removed, and
// "", "." and ".." become "_". Never contains a separator.
std::string SanitizeFileName(std::string_view name);

// Absolute path of the running program (from /proc/self/exe; falls back to argv0 when given).
std::string ProgramPath(std::string_view argv0 = {});

} // namespace fm
