#pragma once
// The measurement edit dialog without its window: the field texts as the dialog shows them, the
// rules for entering numbers and enabling the two Apply buttons, and the actions (apply the
// configuration, apply a vertical, recalculate, OK) on the workspace's records and files.
//
// Lengths are shown and entered in display units (stored value x the length factor); factors,
// line heading and bottom coefficient as they are. Configuration fields and the point slot fields
// show "%.2f", the Tarvo vertical's position and depth "%.3f". A field whose text is still the one
// shown keeps its stored value when applied (the display rounding never leaks into the data).
// A Tarvo measurement's files change at each Apply (configuration file, the vertical's record at
// its remembered offset, every other byte kept); a point measurement's file only at Recalculate
// All and OK. Every file is written atomically.
#include <array>
#include <cstdint>
#include <string>

#include "core/edit/EditCopies.h"
#include "core/model/TarvoVerticalBlocks.h"

namespace fm {

class Workspace;

enum class EditField : uint8_t {
    FirstEdge, FirstEdgeDepth, FirstEdgeFactor,
    LastEdge, LastEdgeDepth, LastEdgeFactor,
    ImmersionDepth, LineHeading, TimeCorrection,
    Position, Depth, BottomCoefficient,
};
inline constexpr int EditFieldCount = 12;
// The configuration group holds every field up to the time correction.
bool IsConfigurationField(EditField field);

// A number as the dialog reads it: "." as the decimal separator, no other text around it.
bool EditNumberValid(const std::string& text);

// The vertical marker of the main window while the dialog is open: a line at `position` from
// -depth to 0, in display units.
struct VerticalMarker {
    bool visible = false;
    double position = 0;
    double depth = 0;
};

class MeasurementEditor {
public:
    explicit MeasurementEditor(Workspace& workspace);

    // The files of the measurement on show (F and G of the Edit menu; G only for Tarvo).
    static EditFiles FilesOf(const Workspace& workspace);

    // Starts a showing: fields from the records, both Apply buttons disabled, changed flag cleared,
    // the time correction "0", then the vertical in the number field (kept from the last showing,
    // within 1..MaximumVertical()).
    void Show();

    bool tarvo() const;
    int MaximumVertical() const;   // the main window's number of verticals (at least 1)
    int verticalNumber() const { return verticalNumber_; }

    const std::string& text(EditField field) const { return texts_[static_cast<size_t>(field)]; }
    // Typing into a field: the group's Apply becomes enabled.
    void SetText(EditField field, std::string text);
    // 0 "MID", 1 "MEAN", -1 nothing selected (a stored method that is neither).
    int sectionMethod() const { return sectionMethod_; }
    void SetSectionMethod(int index);
    bool valid() const { return valid_; }
    void SetValid(bool valid);

    // Leaving a field: false (after the ERRORNotANumber message) when its text is not a number;
    // the window puts the focus back.
    bool LeaveField(EditField field);

    // The number field changes to n: with unapplied vertical input the VerticalChanged question
    // first (Yes applies, No discards); then vertical n is shown. False when the vertical could not
    // be read (ErrorReadingVerticals shown) or a Yes-apply failed.
    bool ChangeVertical(int n);
    // Shows vertical n (no question). Tarvo: reads its record from the vertical data file.
    bool ShowVertical(int n);

    // The Apply buttons. False when a field of the group is not a number (message shown, nothing
    // changed; badField() names it) or a file could not be written.
    bool ApplyVertical();
    bool ApplyConfiguration();
    // Writes and reloads the measurement: Tarvo reloads its files; a point measurement is written
    // as "<path>.ZOX" and loaded from it, a Torvel import also as "<path>_recalc.tsv".
    bool RecalculateAll();
    // OK: a point measurement is written as "<path>.ZOX"; nothing for a Tarvo measurement.
    bool Ok();
    // Closing either way: the marker goes.
    void Close() { marker_ = {}; }

    bool configApplyEnabled() const { return configApply_; }
    bool verticalApplyEnabled() const { return verticalApply_; }
    bool changed() const { return changed_; }
    EditField badField() const { return badField_; }
    const VerticalMarker& marker() const { return marker_; }
    // The point measurement's file as the dialog writes it ("<measurement>.ZOX").
    const std::string& pointPath() const { return pointPath_; }
    // The Torvel layout written by the last recalculation of a Torvel import (empty otherwise).
    const std::string& recalcTorvelPath() const { return recalcTorvelPath_; }

private:
    bool checkGroup(bool configuration);
    float entered(EditField field, float stored, double divisor = 1.0) const;
    void notANumber(EditField field);
    bool writePointFile();
    void setShown(EditField field, std::string text);

    Workspace& ws_;
    std::array<std::string, EditFieldCount> texts_{};
    std::array<std::string, EditFieldCount> shown_{};
    int sectionMethod_ = 0;
    int shownSectionMethod_ = 0;
    bool valid_ = false;
    int verticalNumber_ = 1;
    TarvoVerticalRecord record_; // the Tarvo record shown, as read
    long long offset_ = -1;      // where it starts in the file; -1: none shown
    bool configApply_ = false;
    bool verticalApply_ = false;
    bool changed_ = false;
    EditField badField_ = EditField::FirstEdge;
    VerticalMarker marker_;
    std::string pointPath_;
    std::string recalcTorvelPath_;
};

// The Edit menu around the dialog: the copies before, and after a Cancel with changes the
// DischardChanges question, the restore and the reload of the measurement. The undo copies are
// deleted in every case.
struct EditMenuFlow {
    // NoFileMessage when nothing is open; the backups and undo copies. False (reported) when the
    // dialog must not open.
    static bool Begin(Workspace& workspace, EditFiles& files);
    // After the dialog closed: cancelled with changes -> question, restore, reload. Then the undo
    // copies go. True when the measurement was restored.
    static bool End(Workspace& workspace, const EditFiles& files, bool cancelled, bool changed);
};

} // namespace fm
