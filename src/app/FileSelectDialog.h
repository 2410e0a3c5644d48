#pragma once
// TFormFileSelect, "Select file to open:": the instrument, the Tarvo file type, a folder remembered
// per instrument, the file list with the instrument's mask and a typed name.
#include <QDialog>
#include <QString>
#include <functional>

#include "core/workspace/PageLayout.h"
#include "core/workspace/Workspace.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace fm {
class IniFile;
}

namespace fm::app {

class FileSelectDialog : public QDialog {
    Q_OBJECT
public:
    FileSelectDialog(IniFile& programSettings, QWidget* parent = nullptr);

    // The main window's side of an instrument change (menu items, "Line heading:"); it runs on
    // every change and on show, so also when the dialog is then cancelled.
    std::function<void(Instrument)> onInstrumentChange;

    // Results of the last OK: empty when nothing was chosen.
    QString SelectedName;
    QString SelectedPath;

    // The choice of the last OK, as the opening flow takes it.
    const FileChoice& choice() const { return choice_; }

    Instrument instrument() const;
    int fileTypeIndex() const; // 0 "Standard", 1 "Raw"

    // Current folder of the folder list (absolute, no trailing '/').
    QString folder() const { return folder_; }
    void setFolder(const QString& path);
    // The file-list mask of the chosen instrument ("*.cfg", "*.zox;*.qqc", "*.tsv").
    QString mask() const { return mask_; }
    static QString MaskOf(Instrument instrument);

    QComboBox* cbInstrument = nullptr;
    QComboBox* cbFileType = nullptr;
    QLineEdit* edFileName = nullptr;
    QListWidget* FileListBox = nullptr;
    QListWidget* DirectoryListBox1 = nullptr;
    QLabel* lbFolder = nullptr;
    QLabel* ImageTarvo = nullptr;
    QLabel* ImageZOX = nullptr;
    QLabel* ImageTorvel = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InstrumentChange();
    void RefreshFiles();
    void OkPressed();
    void FolderActivated(QListWidgetItem* item);

    IniFile& settings_;
    QString folder_;
    QString mask_;
    FileChoice choice_;
};

} // namespace fm::app
