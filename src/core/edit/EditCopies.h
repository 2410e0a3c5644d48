#pragma once
// The copies around an edit of a measurement. Before the edit dialog opens: a first-edit backup
// NAME.bak of each file, made once and never overwritten, and an undo copy of each file (the
// measurement file F with the extension ".~fg", the Tarvo vertical data file G with ".~at"),
// overwritten each time. A cancelled edit copies the undo copies back; afterwards they are deleted
// in every case. Every copy is written atomically (temporary file and rename), so a copy is either
// whole or absent.
#include <string>

namespace fm {

struct EditFiles {
    std::string measurement; // F: the file the user opened (Tarvo configuration, ZOX or Torvel file)
    std::string verticals;   // G: the Tarvo vertical data file; empty for a point measurement
};

std::string BackupPath(const std::string& path);             // path + ".bak"
std::string MeasurementUndoPath(const std::string& measurement); // extension replaced by ".~fg"
std::string VerticalsUndoPath(const std::string& verticals);     // extension replaced by ".~at"

struct EditCopyResult {
    bool ok = true;
    std::string error; // what failed, with the path and the reason
};

// Backups (only when F.bak does not exist yet) and undo copies. A copy that cannot be made fails
// the whole preparation: the edit must not start without its way back. The undo copies already
// made are removed again then.
EditCopyResult MakeEditCopies(const EditFiles& files);
// Copies the undo copies back over F and G.
EditCopyResult RestoreEditCopies(const EditFiles& files);
// Removes the undo copies (the backups stay).
void DeleteEditCopies(const EditFiles& files);

} // namespace fm
