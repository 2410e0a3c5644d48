// The Export menu: the file exports with their options dialog and the text viewer, the page saves
// and the chart pictures.
#include <QBuffer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QPixmap>

#include "app/AppText.h"
#include "app/ChartViews.h"
#include "app/ExportConfirmDialog.h"
#include "app/MainWindow.h"
#include "app/QtUserInterface.h"
#include "app/ReportView.h"
#include "app/TextOutputSettingsDialog.h"
#include "app/TextViewWindow.h"
#include "app/ZoxToTextWindow.h"
#include "core/export/BaremeExport.h"
#include "core/export/BiberXml.h"
#include "core/export/DepthFile.h"
#include "core/export/JauExport.h"
#include "core/export/TextOutput.h"
#include "core/workspace/OutputGuard.h"
#include "core/workspace/WorkspaceXml.h"
#include "support/AtomicFile.h"
#include "support/SafeFiles.h"
#include "support/DateTime.h"
#include "support/IniFile.h"
#include "support/Numbers.h"
#include "support/Paths.h"

namespace fm::app {

namespace {

// The measurement's export path: the opened file's name with the export's extension, beside the
// file (inside the measurement's folder for Tarvo).
std::string ExportPath(const Workspace& ws, const char* extension) {
    // PathRuleKind(ws.origin) chooses, per origin, where the derived name is placed, so the same
    // extension can end up beside the file or inside the measurement's folder.
    return DeriveExportFileName(ws.SelectedPath, extension, PathRuleKind(ws.origin));
}

// Shows why and returns true when an output would replace a file the measurement is made of.
bool ReplacesMeasurement(QtUserInterface& ui, const Workspace& ws, const std::vector<std::string>& outputs) {
    // An empty string means no output clashes; any other text is the reason shown. Every export
    // calls this after its dialog, so a clash cancels the export before anything is written.
    const std::string clash = OutputReplacesMeasurement(ws, outputs);
    if (clash.empty()) return false;
    ui.message(MessageKind::Error, "Error", clash);
    return true;
}

} // namespace

QString MainWindow::ChooseSaveFile(const QString& title, const QString& filter, const QString& proposed) {
    // When the chooseSaveFile function is set, it replaces the dialog entirely and its answer is
    // returned as it stands.
    if (chooseSaveFile) return chooseSaveFile(title, filter, proposed);
    const QString start = MeasurementFolder();
    // The dialog starts in the measurement's folder with the proposed name, e.g. folder "C:/m" and
    // name "Site" give "C:/m/Site"; with no folder, the name alone is proposed. Callers treat an
    // empty result as cancelled.
    return QFileDialog::getSaveFileName(this, title, start.isEmpty() ? proposed : start + QChar('/') + proposed,
                                        filter);
}

// Shows a written export file in the viewer; a file that cannot be read is reported.
static void ShowExportFile(TextViewWindow* view, QtUserInterface& ui, const std::string& path) {
    QString error;
    // ShowFile reports failure only through the error text, which is converted to UTF-8 for the
    // message.
    if (!view->ShowFile(fromPath(path), &error)) ui.message(MessageKind::Error, "Error", toUtf8(error));
}

void MainWindow::ExportToTextfile() {
    // Each export handler does nothing while no measurement is shown.
    if (!ws_.measurementShown) return;
    // Origins with a verticals file get the settings dialog and the Tarvo text output. Others with
    // a data listing open the zoxToText_ window. An origin with neither does nothing.
    if (TraitsOf(ws_.origin).verticalsFile) {
        // The derived .TXT path is only proposed. The user may change it in the dialog, so the
        // path is read back from the dialog afterwards.
        if (!textOutputSettings_->Run(fromPath(ExportPath(ws_, ".TXT")))) return;
        const std::string path = toPath(textOutputSettings_->path());
        if (ReplacesMeasurement(ui_, ws_, {path})) return;
        // A negative result means nothing was written. The reason is kept in discharge.errorText
        // as CP1252, hence the conversion.
        if (WriteTarvoTextOutput(ws_.discharge, ws_.VerticalsFilePath, path, textOutputSettings_->flags()) < 0) {
            ui_.message(MessageKind::Error, "Error", "No text file written: " + cp1252ToUtf8(ws_.discharge.errorText));
            return;
        }
        ShowExportFile(textView_, ui_, path);
        return;
    }
    if (TraitsOf(ws_.origin).dataListing) zoxToText_->exec();
}

void MainWindow::ExportDepthfile() {
    if (!ws_.measurementShown) return;
    const std::string path = ExportPath(ws_, DepthExtension);
    // The confirmation comes first, then the clash check, then the offset parse. A bad offset is
    // reported only after the user has confirmed.
    if (!exportConfirm_->Run(ExportRequest(ExportKind::Depth, path))) return;
    if (ReplacesMeasurement(ui_, ws_, {path})) return;
    const auto offset = parseDouble(exportOptions.depthOffset);
    // The offset is kept as text in exportOptions. When parseDouble finds no number there, the
    // message quotes the text and no file is written.
    if (!offset) {
        ui_.message(MessageKind::Error, "Error", NotAFloatMessage(cp1252ToUtf8(exportOptions.depthOffset)));
        return;
    }
    const bool negative = exportOptions.depthSign == DepthSign::Negative;
    // The offset is narrowed to float for the writer. The sign choice is passed as a separate
    // flag.
    if (WriteDepthFile(ws_.discharge, path, negative, static_cast<float>(*offset)) < 0) {
        ui_.message(MessageKind::Error, "Error", "No depth file written: " + cp1252ToUtf8(ws_.discharge.errorText));
        return;
    }
    ShowExportFile(textView_, ui_, path);
}

ExportConfirmDialog::Request MainWindow::ExportRequest(ExportKind kind, const std::string& path) {
    // The caption and message are translated for the export kind and converted from CP1252.
    const ExportDialogTexts t = ExportDialogTextsFor(kind, ws_.translate);
    ExportConfirmDialog::Request r;
    r.kind = kind;
    r.caption = fromCp1252(t.caption);
    r.message = fromCp1252(t.message);
    r.path = fromPath(path);
    // The dialog gets the measurement's settings file only when one is loaded; otherwise it gets
    // null.
    r.measurement = ws_.MeasurementSettings ? &*ws_.MeasurementSettings : nullptr;
    return r;
}

void MainWindow::ExportToXml() {
    if (!ws_.measurementShown) return;
    const std::string path = ExportPath(ws_, XmlExtension);
    ExportConfirmDialog::Request r = ExportRequest(ExportKind::Xml, path);
    // The dialog edits a local copy of the station number through r.mainStationNr. The XML writer
    // is later given that same copy.
    std::string station = ws_.summary.field(SummaryField::StationNr);
    r.mainStationNr = &station;
    const bool ok = exportConfirm_->Run(r);
    // Closing the dialog hands the station number to the summary, where the XML header reads it.
    ws_.summary.fields.set(SummaryField::StationNr, station);
    // The write-back above runs whether the dialog was accepted or cancelled, so an edited station
    // number is kept on the summary and in the on-screen field either way.
    if (QLineEdit* e = Field("edStationNr")) e->setText(fromCp1252(station));
    if (!ok || ReplacesMeasurement(ui_, ws_, {path})) return;
    std::string error;
    if (!WriteWorkspaceXml(ws_, exportOptions, station, path, &error)) {
        ui_.message(MessageKind::Error, "Error", "No XML file written: " + error);
        return;
    }
    ShowExportFile(textView_, ui_, path);
}

void MainWindow::ExportToBareme() {
    if (!ws_.measurementShown) return;
    const std::string path = ExportPath(ws_, BaremeExtension);
    // The measurement's settings file may be absent; both branches below depend on this pointer.
    IniFile* measurement = ws_.MeasurementSettings ? &*ws_.MeasurementSettings : nullptr;
    // The options are prepared with the configuration's two water levels before the dialog is
    // shown.
    exportOptions.PrepareBareme(measurement, ws_.discharge.config.waterLevel1, ws_.discharge.config.waterLevel2);
    ExportConfirmDialog::Request r = ExportRequest(ExportKind::Bareme, path);
    // The dialog receives the current text of the notes memo.
    r.notes = memoNotes->toPlainText();
    if (!exportConfirm_->Run(r) || ReplacesMeasurement(ui_, ws_, {path})) return;
    std::string error;
    // With a settings file, the options are stored into it after OK. Without one, only the water
    // level value is checked. Either failure shows its error and writes no file.
    if (measurement ? !exportOptions.StoreBaremeAfterOk(*measurement, &error)
                    : !exportOptions.BaremeWaterLevelValue(&error)) {
        ui_.message(MessageKind::Error, "Error", error);
        return;
    }
    BaremeInput in;
    in.options = &exportOptions;
    in.waterLevelCm = *exportOptions.BaremeWaterLevelValue();
    in.origin = ws_.origin;
    in.result = &ws_.result;
    in.shownVerticals = ws_.summary.shownVerticals;
    in.verticalDataFile = ws_.VerticalsFilePath;
    in.points = &ws_.point;
    // The time is taken when the file is written, not when the dialog opened.
    in.now = Now();
    in.ui = &ui_;
    in.translate = ws_.translate;
    if (!WriteBaremeFile(ws_.discharge, in, path, &error)) {
        ui_.message(MessageKind::Error, "Error", "No BAREME file written: " + error);
        return;
    }
    ShowExportFile(textView_, ui_, path);
}

void MainWindow::ExportToJau() {
    if (!ws_.measurementShown) return;
    const std::string path = ExportPath(ws_, JauExtension);
    // This follows the same order as the other exports: confirmation, then the clash check, and
    // only then the writer.
    if (!exportConfirm_->Run(ExportRequest(ExportKind::Jau, path)) || ReplacesMeasurement(ui_, ws_, {path})) return;
    JauInput in;
    in.origin = ws_.origin;
    in.siteName = ws_.summary.field(SummaryField::SiteName);
    in.verticalDataFile = ws_.VerticalsFilePath;
    in.points = &ws_.point;
    in.verticals = ws_.result.verticals;
    in.ui = &ui_;
    in.translate = ws_.translate;
    std::string error;
    if (!WriteJauFile(ws_.discharge, in, path, &error)) {
        ui_.message(MessageKind::Error, "Error", "No JAU file written: " + error);
        return;
    }
    ShowExportFile(textView_, ui_, path);
}

void MainWindow::SaveReportPage(ReportPage page) {
    // The proposed name is built from the site name and the page being saved.
    const QString proposed = fromCp1252(ProposedPageName(ws_.discharge.siteName, page));
    const QString name = ChooseSaveFile(
        QStringLiteral("Save Report"),
        QStringLiteral("Tab separated text (.TSV) (*.TSV);;Reports (.RTF) (*.RTF);;All Files (*)"), proposed);
    // No confirmation dialog is shown here. An empty name means the save dialog was cancelled.
    if (name.isEmpty() || ReplacesMeasurement(ui_, ws_, {toPath(name)})) return;
    std::string error;
    if (!fm::SaveReportPage(toPath(name), pages_.page(page), pages_.header, &error)) {
        // On failure, the message shows the fixed file-create text.
        ui_.message(MessageKind::Error, "Error", FileCreateErrorText);
        return;
    }
    ui_.message(MessageKind::Information, "Information", SavedReportMessage(toPath(name)));
}

void MainWindow::ExportGraphics() {
    const QString name = ChooseSaveFile(fromCp1252(ws_.translate("Save Graphics", "Save Graphics")),
                                        QStringLiteral("Bitmap (.BMP) (*.BMP);;All Files (*)"),
                                        fromCp1252(ws_.discharge.siteName));
    if (name.isEmpty()) return;
    // The chosen name yields the three picture paths. All of them are checked for a clash before
    // any picture is rendered.
    const auto paths = GraphicsExportPaths(toPath(name));
    if (ReplacesMeasurement(ui_, ws_, {paths.begin(), paths.end()})) return;
    // The three pictures are written together: all of them or none.
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 3; ++i) {
        const std::string& path = paths[static_cast<size_t>(i)];
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Charts are numbered from 1 and paths from 0. Each picture is encoded as BMP into memory,
        // so a failed encoding stops the export before anything reaches the disk.
        if (!charts_->Picture(i + 1).save(&buffer, "BMP")) {
            ui_.message(MessageKind::Error, "Error", FileCreateErrorText + std::string(": ") + path);
            return;
        }
        files.emplace_back(path, std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    }
    // On failure, writeFilesAtomic returns its own error text, which is appended to the message.
    if (const WriteResult written = writeFilesAtomic(files); !written) {
        ui_.message(MessageKind::Error, "Error", FileCreateErrorText + std::string(": ") + written.error);
        return;
    }
    // The success message lists every written path under the translated heading.
    ui_.message(MessageKind::Information, "Information",
                SavedGraphicsMessage(cp1252ToUtf8(ws_.translate("SavedGraphicsTo", "Saved Graphics to :")), paths));
}

} // namespace fm::app
