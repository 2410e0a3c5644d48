#pragma once
// TFormZOXToText, "ZOX Data To Text": the fixed-pitch listing of the loaded ZOX file with its three
// blocks switched by check boxes, saved as plain text and as rich text.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "core/export/ZoxDataText.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace fm {
class UserInterface;
}

namespace fm::app {

class ZoxToTextWindow : public QDialog {
    Q_OBJECT
public:
    explicit ZoxToTextWindow(UserInterface& ui, QWidget* parent = nullptr);

    // Builds the listing of the measurement on show with the given blocks (set by the main window).
    std::function<std::string(const ZoxDataTextOptions&)> buildListing;
    // Loads the ZOX file of the status bar again (the main window's ZOX load, which calls Rebuild).
    std::function<void(const QString& zoxPath)> reloadZox;
    // The message when the files would replace one the measurement is made of, else empty
    // (set by the main window: OutputReplacesMeasurement).
    std::function<std::string(const std::vector<std::string>& outputs)> refuseOutput;

    // At every ZOX load: the path field gets the file with ".TXT", the status bar the file, and the
    // listing is built with the current check boxes.
    void Rebuild(const QString& zoxPath);

    ZoxDataTextOptions checkedOptions() const;
    const std::string& listing() const { return listing_; }
    bool saved() const { return saved_; }
    QString zoxPath() const { return zoxPath_; }

    // Writes the listing to the path field and to that path + ".RTF". False after an error box.
    bool Save();

    QCheckBox* cbHeader = nullptr;
    QCheckBox* cbSummary = nullptr;
    QCheckBox* cbDetails = nullptr;
    QPushButton* btnRefresh = nullptr;
    QLineEdit* edFileName = nullptr;
    QPushButton* btnSave = nullptr;
    QPlainTextEdit* MemoText = nullptr;
    QStatusBar* StatusBar = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    UserInterface& ui_;
    std::string listing_;
    QString zoxPath_;
    bool saved_ = false;
};

} // namespace fm::app
