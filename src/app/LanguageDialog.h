#pragma once
// "Select Language": the language list of LANGUAGE.INI (`cbLanguageSelect`, "CODE - Name") and the
// path of the language file in use (`edLanguageFile`). Choosing an entry selects it in the
// language component at once: a missing file is reported as "File not found: " + path (outside
// recording the previous texts stay), otherwise every open window retranslates. Closing stores
// the position in LANGUAGE.INI; Settings > "&Language" then stores the code as
// SelectedLanguageName in the program settings.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QLabel;
class QPushButton;

namespace fm {
class UserInterface;
}

namespace fm::app {

class MainWindow;

class LanguageDialog : public QDialog {
    Q_OBJECT
public:
    LanguageDialog(UserInterface& ui, QWidget* parent = nullptr);

    QComboBox* cbLanguageSelect = nullptr;
    QLabel* lbLanguageFile = nullptr;
    QLineEdit* edLanguageFile = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    void done(int result) override;

private:
    void SelectionChanged(int position);
    UserInterface& ui_;
};

// Settings > "&Language": the dialog, modally; afterwards the selected code is written to
// [Settings] SelectedLanguageName of the program settings.
void ChooseLanguage(MainWindow& window);

} // namespace fm::app
