// The workspace's side of the calculation settings dialog: OK and "Apply to All Verticals".
#include "core/workspace/Workspace.h"

#include "core/formats/InstrumentFormat.h"
#include "core/zox/ZoxFile.h"
#include "support/AtomicFile.h"
#include "support/Numbers.h"
#include "support/Text.h"
#include "support/UserInterface.h"

namespace fm {

OpenResult Workspace::ApplyCalculationSettings() {
    options.useNumericalAverage = calculationSettings.numericalAverage;
    if (!CopyCalculationSettings(calculationSettings, discharge, ui)) return OpenResult::Failed;
    if (TraitsOf(origin).verticalsFile && fileExists(ConfigFilePath)) return Reload();
    return OpenResult::NothingChosen;
}

bool Workspace::ApplyBottomCoefficientToAllVerticals() {
    const Answer a = ui.ask(MessageKind::Warning, "Warning",
                            cp1252ToUtf8(translate("ApplyBottomCoefficient",
                                                   "Apply the bottom co\xEB" "fficient to all verticals ?")),
                            {Answer::Yes, Answer::No});
    // No changes nothing, so the file is left as it is: rewriting it would store what the loader
    // filled in (default coefficients of verticals that had none) and the header as recomputed.
    if (a != Answer::Yes) return false;
    const auto coefficient = parseFloat(calculationSettings.bottomCoefficient);
    if (!coefficient) {
        ui.message(MessageKind::Error, "Error", NotAFloatMessage(calculationSettings.bottomCoefficient));
        return false;
    }
    for (PointVertical& slot : point.verticals) slot.bottomCoefficient = *coefficient;
    if (!WriteBackOf(origin).zoxFile || ZoxFilePath.empty()) return false;
    ZoxWriteOptions o;
    o.torvelOrigin = TraitsOf(origin).torvelImport;
    o.ui = &ui;
    o.translate = translate;
    return WriteZoxFile(ZoxFilePath, point, discharge, o) == ZoxWriteOk;
}

} // namespace fm
