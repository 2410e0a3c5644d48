/*
 * Keeps the edit dialog's state on the workspace. Show and ShowVertical fill the field texts from
 * the configuration and from the Tarvo record or point slot. SetText, SetSectionMethod and
 * SetValid record input and enable the matching Apply, and ApplyConfiguration or ApplyVertical
 * validate a group and write the typed values back. Each text is kept twice, texts_ as edited and
 * shown_ as shown, and entered() compares them so that an untouched field keeps its exact stored
 * value. Tarvo files are written at each Apply; a point measurement reaches disk through
 * writePointFile at RecalculateAll or Ok.
 */
#include "core/edit/MeasurementEditor.h"

#include <algorithm>
#include <cmath>

#include "core/formats/InstrumentFormat.h"
#include "core/tarvo/TarvoConfigurationFile.h"
#include "core/tarvo/TarvoVerticalFile.h"
#include "core/torvel/TorvelReader.h"
#include "core/workspace/Workspace.h"
#include "core/zox/ZoxFile.h"
#include "support/Format.h"
#include "support/Numbers.h"
#include "support/Paths.h"
#include "support/Text.h"
#include "support/UserInterface.h"

namespace fm {

namespace {

// Uses the enum value as an array index, so the declaration order of EditField must match the
// slots 0..EditFieldCount-1 of texts_ and shown_.
size_t at(EditField f) { return static_cast<size_t>(f); }

std::string f2(double v) { return strf("%.2f", v); }
std::string f3(double v) { return strf("%.3f", v); }

} // namespace

// Relies on the enum order: FirstEdge through TimeCorrection (0..8) form the configuration group;
// Position, Depth and BottomCoefficient belong to the vertical.
bool IsConfigurationField(EditField field) { return at(field) <= at(EditField::TimeCorrection); }

bool EditNumberValid(const std::string& text) {
    // Only what a plain decimal number is made of; parseDouble then checks the whole text.
    if (text.empty()) return false;
    // "1,5", "inf" and "nan" already fail here, because no letter other than e or E passes; the
    // isfinite test then refuses any infinite or NaN value that parseDouble returns.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
    const auto v = parseDouble(text);
    return v && std::isfinite(*v);
}

MeasurementEditor::MeasurementEditor(Workspace& workspace) : ws_(workspace) {}

EditFiles MeasurementEditor::FilesOf(const Workspace& ws) {
    EditFiles files;
    files.measurement = ws.SelectedPath;
    // The vertical data file belongs to a Tarvo measurement only; a point measurement opened
    // after a Tarvo one must not back up or restore that one's file.
    if (TraitsOf(ws.origin).verticalsFile) files.verticals = ws.VerticalsFilePath;
    return files;
}

bool MeasurementEditor::tarvo() const { return TraitsOf(ws_.origin).verticalsFile; }
// The lower bound of 1 keeps the range of every std::clamp(n, 1, MaximumVertical()) valid when the
// summary holds zero verticals.
int MeasurementEditor::MaximumVertical() const { return std::max(1, ws_.summary.profileSelectorMax); }

// The copy into texts_ must come before the move into shown_. Afterwards texts_ follows the typing
// while shown_ stays the reference for entered().
void MeasurementEditor::setShown(EditField field, std::string text) {
    texts_[at(field)] = text;
    shown_[at(field)] = std::move(text);
}

void MeasurementEditor::Show() {
    const CDischarge& d = ws_.discharge;
    const TarvoConfiguration& c = d.config;
    const double L = d.settings.lengthFactor;
    setShown(EditField::FirstEdge, f2(c.edge1Position * L));
    setShown(EditField::FirstEdgeDepth, f2(c.edge1Depth * L));
    setShown(EditField::FirstEdgeFactor, f2(c.edge1Factor));
    setShown(EditField::LastEdge, f2(c.edge2Position * L));
    setShown(EditField::LastEdgeDepth, f2(c.edge2Depth * L));
    setShown(EditField::LastEdgeFactor, f2(c.edge2Factor));
    setShown(EditField::ImmersionDepth, f2(c.immersion * L));
    setShown(EditField::LineHeading, f2(c.lineHeading));
    setShown(EditField::TimeCorrection, "0");
    const int method = d.measurement.sectionMethod;
    // A stored method other than 0 or 1 shows as -1, and ApplyConfiguration then leaves the stored
    // method as it is unless the user selects one.
    sectionMethod_ = shownSectionMethod_ = (method == 0 || method == 1) ? method : -1;
    configApply_ = verticalApply_ = false;
    changed_ = false;
    // Each showing starts again from the opened file's path; writePointFile turns it into the
    // ".ZOX" name.
    pointPath_ = ws_.SelectedPath;
    recalcTorvelPath_.clear();
    // The number of verticals can differ from the last showing, so the remembered number is
    // clamped again before it is shown.
    verticalNumber_ = std::clamp(verticalNumber_, 1, MaximumVertical());
    ShowVertical(verticalNumber_);
}

void MeasurementEditor::SetText(EditField field, std::string text) {
    texts_[at(field)] = std::move(text);
    if (IsConfigurationField(field))
        configApply_ = true;
    else
        verticalApply_ = true;
}

void MeasurementEditor::SetSectionMethod(int index) {
    sectionMethod_ = index;
    configApply_ = true;
}

// Ticking the checkbox enables the vertical's Apply even when the new value equals the stored one.
void MeasurementEditor::SetValid(bool valid) {
    valid_ = valid;
    verticalApply_ = true;
}

void MeasurementEditor::notANumber(EditField field) {
    badField_ = field;
    ws_.ui.message(MessageKind::Error, "Error",
                   cp1252ToUtf8(ws_.translate("ERRORNotANumber", "ERROR. Not a number !")));
}

bool MeasurementEditor::LeaveField(EditField field) {
    if (EditNumberValid(text(field))) return true;
    notANumber(field);
    return false;
}

bool MeasurementEditor::checkGroup(bool configuration) {
    for (int i = 0; i < EditFieldCount; ++i) {
        const auto f = static_cast<EditField>(i);
        if (IsConfigurationField(f) != configuration) continue;
        // A Tarvo record has no bottom coefficient: the field is not read for it.
        if (f == EditField::BottomCoefficient && tarvo()) continue;
        if (!EditNumberValid(text(f))) {
            notANumber(f);
            return false;
        }
    }
    return true;
}

// With a length factor of 100, a stored 2.345 shows as "234.50": left untouched it stays 2.345,
// while a typed "250" stores 2.5. The dereference is reached only after checkGroup has accepted
// the text.
float MeasurementEditor::entered(EditField field, float stored, double divisor) const {
    if (text(field) == shown_[at(field)]) return stored;
    return static_cast<float>(*parseDouble(text(field)) / divisor);
}

bool MeasurementEditor::ChangeVertical(int n) {
    // Vertical input is pending only while verticalApply_ is set. No simply shows n, whose texts
    // overwrite the typed ones, and a failed Yes-apply keeps the current vertical.
    if (verticalApply_) {
        const Answer a = ws_.ui.ask(MessageKind::Question, "Confirm",
                                    cp1252ToUtf8(ws_.translate("VerticalChanged",
                                                               "Vertical changed but not saved. Save now ?")),
                                    {Answer::Yes, Answer::No});
        if (a == Answer::Yes && !ApplyVertical()) return false;
    }
    return ShowVertical(n);
}

bool MeasurementEditor::ShowVertical(int n) {
    verticalNumber_ = std::clamp(n, 1, MaximumVertical());
    n = verticalNumber_;
    CDischarge& d = ws_.discharge;
    const double L = d.settings.lengthFactor;
    // Cleared before any read, so a vertical that cannot be read leaves the vertical Apply
    // disabled.
    verticalApply_ = false;
    if (tarvo()) {
        TarvoVerticalReader reader(ws_.VerticalsFilePath, d);
        if (!reader.isOpen()) {
            ws_.ui.message(MessageKind::Error, "Error",
                           cp1252ToUtf8(ws_.translate("ErrorReadingVerticals", "Error while reading verticals data in:\r\n")) +
                               ws_.VerticalsFilePath);
            return false;
        }
        // The vertical numbers start at 1 and the reader's record index at 0.
        const TarvoVerticalRecord* record = reader.read(n - 1);
        if (!record) {
            // An offset of -1 tells ApplyVertical that no record is held to write back.
            offset_ = -1;
            return false;
        }
        record_ = *record;
        offset_ = reader.recordOffset();
        const auto& id = record_.identification;
        // The shown depth adds the immersion to the sensor depth; ApplyVertical subtracts it
        // again. With sensor 0.8, immersion 0.2 and factor 1 the field shows "1.000", and typing
        // "1.200" stores a sensor depth of 1.0.
        const double depth = (static_cast<double>(record_.sensor.depth) + d.config.immersion) * L;
        setShown(EditField::Position, f3(id.position * L));
        setShown(EditField::Depth, f3(depth));
        // A Tarvo record has no bottom coefficient, so the field stays empty and checkGroup skips
        // it.
        setShown(EditField::BottomCoefficient, "");
        valid_ = id.valid != 0;
        marker_ = {true, id.position * L, depth};
        return true;
    }
    // Slots are indexed by the vertical number itself, and numbers beyond Slots-1 all land in the
    // last slot.
    const PointVertical& slot = ws_.point.verticals[static_cast<size_t>(std::min(n, PointMeasurement::Slots - 1))];
    if (slot.pointCount > 0) {
        setShown(EditField::Position, f2(slot.position * L));
        setShown(EditField::Depth, f2(slot.depth * L));
        setShown(EditField::BottomCoefficient, f2(slot.bottomCoefficient));
        valid_ = slot.state != 0;
        marker_ = {true, slot.position * L, slot.depth * L};
    } else {
        // A slot without points shows empty fields: applying needs every number typed.
        setShown(EditField::Position, "");
        setShown(EditField::Depth, "");
        setShown(EditField::BottomCoefficient, "");
        valid_ = false;
        marker_ = {};
    }
    return true;
}

bool MeasurementEditor::ApplyVertical() {
    if (!checkGroup(false)) return false;
    CDischarge& d = ws_.discharge;
    const double L = d.settings.lengthFactor;
    if (tarvo()) {
        auto& id = record_.identification;
        id.position = entered(EditField::Position, id.position, L);
        // Depth cannot go through entered(), because the stored sensor depth excludes the
        // immersion that the shown value includes.
        if (text(EditField::Depth) != shown_[at(EditField::Depth)])
            record_.sensor.depth = static_cast<float>(*parseDouble(text(EditField::Depth)) / L - d.config.immersion);
        id.valid = valid_ ? 1 : 0;
        verticalApply_ = false;
        // A missing record and a failed write both show the ErrorReadingVerticals message.
        if (offset_ < 0 || !WriteTarvoRecord(ws_.VerticalsFilePath, offset_, record_, d)) {
            ws_.ui.message(MessageKind::Error, "Error",
                           cp1252ToUtf8(ws_.translate("ErrorReadingVerticals", "Error while reading verticals data in:\r\n")) +
                               ws_.VerticalsFilePath);
            return false;
        }
        changed_ = true;
        // Showing the vertical again reads the record back from the file, so the fields show what
        // was written, freshly rounded.
        return ShowVertical(verticalNumber_);
    }
    // A point vertical changes only in memory here; its file is written by RecalculateAll or Ok.
    PointVertical& slot = ws_.point.verticals[static_cast<size_t>(std::min(verticalNumber_, PointMeasurement::Slots - 1))];
    slot.position = entered(EditField::Position, slot.position, L);
    slot.depth = entered(EditField::Depth, slot.depth, L);
    slot.bottomCoefficient = entered(EditField::BottomCoefficient, slot.bottomCoefficient);
    slot.state = valid_ ? 1 : 0;
    // Marks the slot as edited, in addition to the validity in state.
    slot.edited = 1;
    verticalApply_ = false;
    changed_ = true;
    return true;
}

bool MeasurementEditor::ApplyConfiguration() {
    // The time correction is a configuration field too (read by the writer at Recalculate/OK).
    if (!checkGroup(true)) return false;
    CDischarge& d = ws_.discharge;
    TarvoConfiguration& c = d.config;
    const double L = d.settings.lengthFactor;
    c.edge1Position = entered(EditField::FirstEdge, c.edge1Position, L);
    c.edge1Depth = entered(EditField::FirstEdgeDepth, c.edge1Depth, L);
    c.edge1Factor = entered(EditField::FirstEdgeFactor, c.edge1Factor);
    c.edge2Position = entered(EditField::LastEdge, c.edge2Position, L);
    c.edge2Depth = entered(EditField::LastEdgeDepth, c.edge2Depth, L);
    c.edge2Factor = entered(EditField::LastEdgeFactor, c.edge2Factor);
    c.immersion = entered(EditField::ImmersionDepth, c.immersion, L);
    c.lineHeading = entered(EditField::LineHeading, c.lineHeading);
    // With -1 (nothing selected) the stored section method stays.
    if (sectionMethod_ == 0 || sectionMethod_ == 1) d.measurement.sectionMethod = static_cast<int16_t>(sectionMethod_);
    // Only a Tarvo configuration is written here; a point measurement's configuration goes out
    // with the ZOX file.
    if (tarvo() && !WriteTarvoConfiguration(d, ws_.SelectedPath)) {
        ws_.ui.message(MessageKind::Error, "Error", cp1252ToUtf8(d.errorText));
        return false;
    }
    changed_ = true;
    return true;
}

bool MeasurementEditor::writePointFile() {
    // "<measurement>.ZOX"; a ZOX file keeps its own name whatever the case of its extension.
    if (!equalsIgnoreCase(ExtensionOf(pointPath_), ".ZOX")) pointPath_ = ChangeFileExt(pointPath_, ".ZOX");
    int correction = 0;
    // Text that does not parse to a finite number gives a correction of 0; otherwise it is rounded
    // to an int with roundSat.
    if (const auto v = parseDouble(text(EditField::TimeCorrection)); v && std::isfinite(*v))
        correction = roundSat<int>(*v);
    ZoxWriteOptions o;
    o.timeCorrection = correction;
    o.torvelOrigin = TraitsOf(ws_.origin).torvelImport;
    o.ui = &ws_.ui;
    o.translate = ws_.translate;
    const int rc = WriteZoxFile(pointPath_, ws_.point, ws_.discharge, o);
    // Reset after each write, so a later Recalculate or OK writes a correction only when one is
    // typed again.
    setShown(EditField::TimeCorrection, "0");
    return rc == ZoxWriteOk;
}

bool MeasurementEditor::RecalculateAll() {
    if (tarvo()) {
        // The Tarvo files were already written at each Apply, so recalculating only reloads them.
        const bool ok = ws_.Reload() == OpenResult::Shown;
        ShowVertical(verticalNumber_);
        return ok;
    }
    if (!writePointFile()) return false;
    // Points the workspace at the file just written, so that Reload computes from the edited ZOX.
    ws_.ZoxFilePath = pointPath_;
    if (ws_.Reload() != OpenResult::Shown) return false;
    if (WriteBackOf(ws_.origin).torvelFile && ws_.torvel) {
        recalcTorvelPath_ = ChangeFileExt(pointPath_, "_recalc.tsv");
        if (!ws_.torvel->WriteTorvelFile(recalcTorvelPath_, ws_.LanguageIndex())) return false;
    }
    ShowVertical(verticalNumber_);
    return true;
}

bool MeasurementEditor::Ok() {
    if (tarvo()) return true;
    return writePointFile();
}

bool EditMenuFlow::Begin(Workspace& ws, EditFiles& files) {
    if (ws.SelectedFileName.empty() || !ws.measurementShown) {
        ws.ui.message(MessageKind::Information, "Information",
                      cp1252ToUtf8(ws.translate("NoFileMessage", "No file to edit.")));
        return false;
    }
    files = MeasurementEditor::FilesOf(ws);
    const EditCopyResult r = MakeEditCopies(files);
    if (!r.ok) {
        ws.ui.message(MessageKind::Error, "Error", r.error);
        return false;
    }
    return true;
}

bool EditMenuFlow::End(Workspace& ws, const EditFiles& files, bool cancelled, bool changed) {
    bool restored = false;
    // The question is asked only for a cancel after changes; a No keeps the edited files.
    if (cancelled && changed &&
        ws.ui.ask(MessageKind::Question, "Confirm", cp1252ToUtf8(ws.translate("DischardChanges", "Discard the changes ?")),
                  {Answer::Yes, Answer::No}) == Answer::Yes) {
        const EditCopyResult r = RestoreEditCopies(files);
        if (!r.ok) {
            // The undo copies stay for a manual restore.
            ws.ui.message(MessageKind::Error, "Error", r.error);
            return false;
        }
        restored = true;
        if (TraitsOf(OriginOfFile(files.measurement)).torvelImport) {
            // The import is made again from the restored Torvel file.
            FileChoice choice;
            choice.instrument = *InstrumentOfFile(files.measurement);
            choice.selectedPath = files.measurement;
            ws.OpenMeasurement(choice);
        } else {
            // Points a non-Tarvo workspace back at the restored file, since RecalculateAll may
            // have switched it to the ".ZOX" written.
            if (!TraitsOf(ws.origin).verticalsFile) ws.ZoxFilePath = files.measurement;
            ws.Reload();
        }
    }
    // Reached after a restore or when nothing was restored; a failed restore returned earlier and
    // kept the undo copies.
    DeleteEditCopies(files);
    return restored;
}

} // namespace fm
