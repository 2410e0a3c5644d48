// The dialogs the main window runs modally (the export confirmation of each kind, the text output
// settings) and its helper windows, as `--dialog NAME` windows: filled as for the measurement on
// show and opened without waiting, so that screenshots and the language recorder see them.
#include <QDialog>
#include <QLayout>

#include "app/AppText.h"
#include "app/ExportConfirmDialog.h"
#include "app/FileSelectDialog.h"
#include "app/MainWindow.h"
#include "app/TextOutputSettingsDialog.h"
#include "app/TextViewWindow.h"
#include "app/TorvelImportDialog.h"
#include "app/Translation.h"
#include "app/WindowRegistry.h"
#include "app/ZoxToTextWindow.h"
#include "core/export/ExportOptions.h"
#include "core/workspace/Workspace.h"
#include "support/Paths.h"

namespace fm::app {

namespace {

QWidget* OpenWithoutWaiting(QDialog* dialog) {
    dialog->open();
    return dialog;
}

QWidget* OpenExport(MainWindow& window, ExportKind kind, const char* extension) {
    Workspace& ws = window.workspace();
    const ExportDialogTexts t = ExportDialogTextsFor(kind, ws.translate);
    ExportConfirmDialog::Request r;
    r.kind = kind;
    r.caption = fromCp1252(t.caption);
    r.message = fromCp1252(t.message);
    r.path = fromPath(ChangeFileExt(ws.SelectedPath, extension));
    r.measurement = ws.MeasurementSettings ? &*ws.MeasurementSettings : nullptr;
    window.exportConfirm()->Prepare(r);
    return OpenWithoutWaiting(window.exportConfirm());
}

const ScreenshotWindowRegistrar exportXml("export-xml", [](MainWindow& w) { return OpenExport(w, ExportKind::Xml, ".xml"); });
const ScreenshotWindowRegistrar exportDepth("export-depth",
                                            [](MainWindow& w) { return OpenExport(w, ExportKind::Depth, ".dpt"); });
const ScreenshotWindowRegistrar exportBareme("export-bareme",
                                             [](MainWindow& w) { return OpenExport(w, ExportKind::Bareme, ".bar"); });
const ScreenshotWindowRegistrar exportJau("export-jau", [](MainWindow& w) { return OpenExport(w, ExportKind::Jau, ".jau"); });
const ScreenshotWindowRegistrar textOutput("text-output", [](MainWindow& w) -> QWidget* {
    w.textOutputSettings()->Prepare(fromPath(ChangeFileExt(w.workspace().SelectedPath, ".TXT")));
    return OpenWithoutWaiting(w.textOutputSettings());
});
const ScreenshotWindowRegistrar fileSelect("file-select", [](MainWindow& w) { return OpenWithoutWaiting(w.fileSelect()); });
const ScreenshotWindowRegistrar zoxText("zox-text", [](MainWindow& w) { return OpenWithoutWaiting(w.zoxToText()); });
// Shown, the import window at once asks for a file (or loads the one it was given by Run); here it
// is translated and laid out without showing, for a picture and the texts.
const ScreenshotWindowRegistrar torvelImport("torvel-import", [](MainWindow& w) -> QWidget* {
    QWidget* dialog = w.torvelImport();
    TranslateForm(dialog);
    // Its size when shown: the designed one, grown to what the texts on show need.
    dialog->layout()->activate();
    dialog->resize(dialog->size().expandedTo(dialog->sizeHint()));
    dialog->layout()->activate();
    return dialog;
});
const ScreenshotWindowRegistrar textView("text-view", [](MainWindow& w) { return OpenWithoutWaiting(w.textView()); });

} // namespace

} // namespace fm::app
