#pragma once
// Translation of whole windows by their object names (the keys are described in
// docs/ARCHITECTURE.md, "Window texts"):
//   window title            <Window>_<Window>
//   QPushButton, QLabel, QCheckBox, QRadioButton text, QGroupBox title, QAction and QMenu text,
//   the tab text of a named QTabWidget page          <Window>_<control>
//   the entries of a QComboBox given keys by TranslateItems
//   QChartView <chart>: <Window>_<chart>_Title (first line), _LeftAxisCaption,
//   _RightAxisCaption, _BottomAxisCaption; a named series <Window>_<chart>_<series>
// Classes are matched by their exact meta-object, so a subclass with its own Q_OBJECT is left
// alone, as are widgets without an object name and those marked KeepUntranslated. The text a
// widget had when it was first translated (the designed English text) stays the default of every
// later lookup; a text the code set in between becomes the new default.
#include <QStringList>

class QComboBox;
class QObject;
class QString;
class QTabWidget;
class QWidget;

namespace fm::app {

// Translates the window's title and the texts of the controls it holds; child windows (dialogs
// owned by it) are windows of their own and are skipped.
void TranslateForm(QWidget* window);
// TranslateForm for every visible top-level window with an object name; hidden ones translate
// when next shown.
void TranslateAllForms();
// The designed (English) text of tab page i, whatever language shows: pages are chosen by it, so a
// translation cannot change which page opens.
QString DesignedTabText(const QTabWidget* tabs, int i);
// The object's texts are set by code: the walk leaves it alone.
void KeepUntranslated(QObject* object);
// A list's entries are texts too: entry i is translated by keys[i] (its designed text the
// default), each time the window translates. Entries beyond the keys stay as they are.
void TranslateItems(QComboBox* list, const QStringList& keys);
// Windows translate when first shown, and again when shown after a language change; a language
// change retranslates every open window and sends each a QEvent::LanguageChange (for texts that
// code sets). Installed by the application object.
void InstallWindowTranslation(QObject* application);

} // namespace fm::app
