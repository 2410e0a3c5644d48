/*
 * Makes, restores and removes the copies that surround an edit: MakeEditCopies writes the
 * first-edit backups once and fresh undo copies each time, RestoreEditCopies copies the undo
 * copies back over the originals, and DeleteEditCopies removes only the undo copies. Every copy
 * goes through copyFile, which reads the whole source and writes it with writeFileAtomic.
 */
#include "core/edit/EditCopies.h"

#include "support/AtomicFile.h"
#include "support/Paths.h"

namespace fm {

std::string BackupPath(const std::string& path) { return path + ".bak"; }
std::string MeasurementUndoPath(const std::string& measurement) { return ChangeFileExt(measurement, ".~fg"); }
std::string VerticalsUndoPath(const std::string& verticals) { return ChangeFileExt(verticals, ".~at"); }

namespace {

// Success returns a default EditCopyResult (ok, no error); a failed write reports the writer's own
// error text, or a generic "Cannot write" message when it gave none.
EditCopyResult copyFile(const std::string& from, const std::string& to) {
    const auto bytes = readFile(from);
    if (!bytes) return {false, "Cannot read " + from};
    const WriteResult w = writeFileAtomic(to, *bytes);
    if (!w) return {false, w.error.empty() ? "Cannot write " + to : w.error};
    return {};
}

} // namespace

EditCopyResult MakeEditCopies(const EditFiles& files) {
    const std::string& f = files.measurement;
    const std::string& g = files.verticals;
    if (f.empty()) return {false, "No file to edit."};
    // Only F.bak is tested: once it exists, neither backup is made again, even when G.bak is
    // absent.
    if (!fileExists(BackupPath(f))) {
        // G first: F.bak is the mark that the backups exist, so it is written last.
        if (!g.empty() && !fileExists(BackupPath(g)))
            if (auto r = copyFile(g, BackupPath(g)); !r.ok) return r;
        if (auto r = copyFile(f, BackupPath(f)); !r.ok) return r;
    }
    if (auto r = copyFile(f, MeasurementUndoPath(f)); !r.ok) return r;
    if (!g.empty()) {
        // A failed G undo copy removes both undo paths, so the F undo copy just written does not
        // remain on its own.
        if (auto r = copyFile(g, VerticalsUndoPath(g)); !r.ok) {
            DeleteEditCopies(files);
            return r;
        }
    }
    return {};
}

EditCopyResult RestoreEditCopies(const EditFiles& files) {
    // F is restored before G; when F fails, G is left as it is.
    if (auto r = copyFile(MeasurementUndoPath(files.measurement), files.measurement); !r.ok) return r;
    if (!files.verticals.empty())
        if (auto r = copyFile(VerticalsUndoPath(files.verticals), files.verticals); !r.ok) return r;
    return {};
}

void DeleteEditCopies(const EditFiles& files) {
    if (!files.measurement.empty()) removeFile(MeasurementUndoPath(files.measurement));
    if (!files.verticals.empty()) removeFile(VerticalsUndoPath(files.verticals));
}

} // namespace fm
