// Window translation by object names, the "Select Language" dialog and a language switch while
// windows are open.
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QRegularExpression>
#include <QAbstractAxis>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <functional>
#include <map>
#include <memory>

#include "GuiTestSupport.h"
#include "ProgramRun.h"
#include "app/AppText.h"
#include "app/ChartViews.h"
#include "app/LanguageDialog.h"
#include "app/MainWindow.h"
#include "app/QtUserInterface.h"
#include "app/Translation.h"
#include "app/WindowRegistry.h"
#include "core/lang/TLang.h"
#include "core/workspace/Workspace.h"
#include "support/IniFile.h"
#include "support/Text.h"

using namespace fm;
using namespace fm::app;
using fm::guitest::ModalAnswerer;

namespace {
// A label kind of its own: not translated.
class ValueLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// The text fits the list's text field (as the closed list shows an entry).
bool ShowsWhole(const QComboBox* list, const QString& text) {
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    return list->fontMetrics().horizontalAdvance(text) <= field.width();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class LanguageTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.path() + "/" + name; }
    std::string program() const { return toPath(path("Flowmere")); }

    // The examples of every instrument opened in `window` one after the other: each page shown
    // (`visit(window)` on it) and each `--dialog` window opened (`visit(opened)` once it is up)
    // and hidden again.
    void WalkExamples(MainWindow& window, const std::function<void(QWidget*)>& visit) {
        fm::guitest::CopyTree(fm::guitest::SourceDir() + "/examples", path("examples"));
        for (const char* file : {"zox/RIVER1.ZOX", "zox/ICE.ZOX", "zox/CHECK.QQC", "tarvo/clean/MEAS.cfg",
                                 "torvel/brevik_short.tsv"}) {
            QVERIFY2(window.OpenMeasurementFile(path("examples/") + file), file);
            QTabWidget* pages = window.pcMain;
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                QApplication::processEvents();
                visit(&window);
            }
            for (const ScreenshotWindow& named : screenshotWindows()) {
                QWidget* opened = named.open(window);
                QVERIFY2(opened, named.name.c_str());
                QApplication::processEvents();
                visit(opened);
                opened->hide();
                QApplication::processEvents();
            }
        }
    }

private Q_SLOTS:
    void init() {
        QVERIFY(dir_.isValid());
        Write(path("DEFAULT.LNG"), "[Text]\r\n");
        Write(path("LANGUAGE.INI"), "[Languages]\r\nDE=Deutsch\r\nEN=English\r\nFR=Fran\xE7" "ais\r\nNL=Nederlands\r\n"
                                    "[Settings]\r\nSelectedLanguage=1\r\n");
        Write(path("Flowmere_EN.LNG"), "[Text]\r\n");
        Write(path("Flowmere_DE.LNG"),
              "[Text]\r\n"
              "FormTest_FormTest = \"Pr\xFC" "fung\"\r\n"
              "FormTest_btnGo = \"&Los\"\r\n"
              "FormTest_lbAlpha = \"Abfluss\"\r\n"
              "FormTest_lbValue = \"nie\"\r\n"
              "FormTest_gbBox = \"Gruppe\"\r\n"
              "FormTest_cbCheck = \"Eisdecke\"\r\n"
              "FormTest_tsPage = \"Seite\"\r\n"
              "FormTest_mnuFile = \"&Datei\"\r\n"
              "FormTest_mnuOpen = \"\xD6" "&ffnen\"\r\n"
              "FormTest_ChartX_Title = \"Tiefe\"\r\n"
              "FormTest_ChartX_LeftAxisCaption = \"Geschwindigkeit\"\r\n"
              "FormTest_ChartX_BottomAxisCaption = \"Abstand\"\r\n"
              "FormTest_ChartX_SeriesBed = \"Sohle\"\r\n"
              "VevadiForm_mnuFile = \"&Datei\"\r\n"
              "VevadiForm_tsSummary = \"Zusammenfassung\"\r\n"
              "VevadiForm_lbWidth = \"Breite\"\r\n"
              "FormLanguage_FormLanguage = \"Sprache w\xE4hlen\"\r\n"
              "FormLanguage_lbLanguageFile = \"Sprachdatei:\"\r\n");
        Write(path("Flowmere_NL.LNG"), "[Text]\r\nFormTest_btnGo = \"&Start\"\r\n");
        lang().Start(program(), nullptr);
        QCOMPARE(QString::fromStdString(lang().LanguageCode()), QStringLiteral("EN"));
    }
    void cleanup() {
        // The next tests see English defaults again.
        fm::guitest::StartWithoutLanguages();
    }

    // The class rules, the keys, and the designed text as the default after a switch.
    void translatesAWindowByObjectNames() {
        QDialog form;
        form.setObjectName("FormTest");
        form.setWindowTitle("Test");
        auto* layout = new QVBoxLayout(&form);
        auto* go = new QPushButton("&Go", &form);
        go->setObjectName("btnGo");
        auto* alpha = new QLabel("Discharge", &form);
        alpha->setObjectName("lbAlpha");
        auto* value = new ValueLabel("12.5", &form);
        value->setObjectName("lbValue");
        auto* unnamed = new QLabel("Discharge", &form);
        auto* box = new QGroupBox("Group", &form);
        box->setObjectName("gbBox");
        auto* check = new QCheckBox("Ice cover", box);
        check->setObjectName("cbCheck");
        auto* tabs = new QTabWidget(&form);
        auto* page = new QWidget;
        page->setObjectName("tsPage");
        tabs->addTab(page, "Page");
        auto* bar = new QMenuBar(&form);
        QMenu* file = bar->addMenu("&File");
        file->setObjectName("mnuFile");
        QAction* open = file->addAction("&Open");
        open->setObjectName("mnuOpen");
        auto* chart = new QChart;
        chart->setTitle("Depth\nsecond line");
        auto* x = new QValueAxis(chart);
        x->setTitleText("Distance");
        auto* y = new QValueAxis(chart);
        y->setTitleText("Speed");
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        auto* bed = new QLineSeries(chart);
        bed->setObjectName("SeriesBed");
        bed->setName("Bed");
        chart->addSeries(bed);
        auto* view = new QChartView(chart, &form);
        view->setObjectName("ChartX");
        for (QWidget* w : std::initializer_list<QWidget*>{go, alpha, value, unnamed, box, tabs, view}) layout->addWidget(w);

        QVERIFY(lang().SelectLanguage(0, nullptr)); // DE
        TranslateForm(&form);
        QCOMPARE(form.windowTitle(), QString::fromUtf8("Prüfung"));
        QCOMPARE(go->text(), QStringLiteral("&Los"));
        QCOMPARE(alpha->text(), QStringLiteral("Abfluss"));
        QCOMPARE(value->text(), QStringLiteral("12.5")); // a subclass of the label kind
        QCOMPARE(unnamed->text(), QStringLiteral("Discharge"));
        QCOMPARE(box->title(), QStringLiteral("Gruppe"));
        QCOMPARE(check->text(), QStringLiteral("Eisdecke"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("Seite"));
        QCOMPARE(file->title(), QStringLiteral("&Datei"));
        QCOMPARE(open->text(), QString::fromUtf8("Ö&ffnen"));
        QCOMPARE(chart->title(), QStringLiteral("Tiefe\nsecond line")); // the first line only
        QCOMPARE(y->titleText(), QStringLiteral("Geschwindigkeit"));
        QCOMPARE(x->titleText(), QStringLiteral("Abstand"));
        QCOMPARE(bed->name(), QStringLiteral("Sohle"));

        // NL has only the button: the rest shows the designed English, not the German.
        QVERIFY(lang().SelectLanguage(3, nullptr));
        TranslateForm(&form);
        QCOMPARE(go->text(), QStringLiteral("&Start"));
        QCOMPARE(alpha->text(), QStringLiteral("Discharge"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("Page"));
        QCOMPARE(y->titleText(), QStringLiteral("Speed"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Test"));

        // A window kept untranslated, and one first shown later: translated when shown.
        QVERIFY(lang().SelectLanguage(0, nullptr));
        QDialog later;
        later.setObjectName("FormTest");
        auto* laterButton = new QPushButton("&Go", &later);
        laterButton->setObjectName("btnGo");
        auto* kept = new QPushButton("&Go", &later);
        kept->setObjectName("btnGo");
        KeepUntranslated(kept);
        later.show();
        QCOMPARE(laterButton->text(), QStringLiteral("&Los"));
        QCOMPARE(kept->text(), QStringLiteral("&Go"));
    }

    // Settings > "&Language": a switch retranslates the main window and the open dialog at once; a
    // missing file is reported and changes nothing; closing stores the position and the code.
    void switchingLanguageInTheDialog() {
        QtUserInterface ui;
        const QString settings = path("Flowmere.INI");
        Workspace ws(ui, lang(), toPath(settings), {});
        MainWindow window(ws, ui);
        window.show();
        QAction* item = window.findChild<QAction*>("mnuSettings_Language");
        QVERIFY(item && item->isVisible());
        auto* fileMenu = window.findChild<QMenu*>("mnuFile");
        QVERIFY(fileMenu);
        QCOMPARE(fileMenu->title(), QStringLiteral("&File"));
        auto* width = window.findChild<QLabel*>("lbWidth");
        QVERIFY(width);
        const QString englishWidth = width->text();

        ModalAnswerer answer;
        QStringList seen;
        answer.then([&](QWidget* w) {
            auto* dialog = qobject_cast<LanguageDialog*>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->cbLanguageSelect->count(), 4);
            QCOMPARE(dialog->cbLanguageSelect->itemText(2), QString::fromUtf8("FR - Français"));
            QCOMPARE(dialog->cbLanguageSelect->currentText(), QStringLiteral("EN - English"));
            QCOMPARE(dialog->edLanguageFile->text(), path("Flowmere_EN.LNG"));
            dialog->cbLanguageSelect->setCurrentIndex(0);
            Q_EMIT dialog->cbLanguageSelect->activated(0);
            QCOMPARE(dialog->edLanguageFile->text(), path("Flowmere_DE.LNG"));
            QCOMPARE(dialog->windowTitle(), QString::fromUtf8("Sprache wählen"));
            QCOMPARE(dialog->lbLanguageFile->text(), QStringLiteral("Sprachdatei:"));
            QCOMPARE(fileMenu->title(), QStringLiteral("&Datei"));
            QCOMPARE(window.pcMain->tabText(window.pcMain->indexOf(window.findChild<QWidget*>("tsSummary"))),
                     QStringLiteral("Zusammenfassung"));
            // The caption keeps the unit text it carried.
            QVERIFY2(width->text().startsWith("Breite") && width->text().mid(6) == englishWidth.mid(5),
                     qPrintable(width->text()));
            // FR has no file: reported, the German texts stay.
            QTimer::singleShot(0, dialog, [dialog, &seen] {
                dialog->cbLanguageSelect->setCurrentIndex(2);
                Q_EMIT dialog->cbLanguageSelect->activated(2);
                seen << dialog->edLanguageFile->text();
                dialog->accept();
            });
        });
        answer.then([&](QWidget* w) {
            seen << fm::guitest::BoxText(w);
            fm::guitest::Press(w, QMessageBox::Ok);
        });
        item->trigger();
        QVERIFY(answer.stepsDone());
        QCOMPARE(seen.value(0), "Error|File not found: " + path("Flowmere_FR.LNG"));
        QCOMPARE(seen.value(1), path("Flowmere_FR.LNG"));
        QCOMPARE(fileMenu->title(), QStringLiteral("&Datei"));
        QCOMPARE(IniFile(toPath(path("LANGUAGE.INI"))).readInteger("Settings", "SelectedLanguage", -1), 2);
        QCOMPARE(QString::fromStdString(IniFile(toPath(settings)).readString("Settings", "SelectedLanguageName", "")),
                 QStringLiteral("FR"));
    }

    // A recording run of the window program (measurements of each instrument, every page, every
    // `--dialog` window) asks only for keys the English reference holds, each with a text there:
    // a text added to a window without regenerating Flowmere_EN.LNG fails here, as does a key asked
    // for with two different English texts.
    void everyRecordedKeyIsInTheEnglishFile() {
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME"), dataDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", path("nodata").toUtf8()); // no DEFAULT.LNG anywhere: recording
        qputenv("XDG_DATA_DIRS", path("nodata").toUtf8());
        QFile::remove(path("DEFAULT.LNG"));
        lang().Start(program(), nullptr);
        QVERIFY(lang().Recording());
        auto run = fm::guitest::StartProgram(path("Flowmere.INI"));
        run->ui.setUnattended(true);
        WalkExamples(*run->window, [](QWidget*) {});
        if (QTest::currentTestFailed()) return;
        const std::vector<std::string> recorded = lang().RecordedLines();
        run.reset();
        qputenv("XDG_DATA_HOME", dataHome);
        qputenv("XDG_DATA_DIRS", dataDirs);

        const IniFile english(toPath(fm::guitest::SourceDir() + "/data/Flowmere_EN.LNG"));
        QStringList missing;
        std::map<std::string, std::string> textOf; // upper-case key -> its first English text
        for (const std::string& line : recorded) {
            const size_t eq = line.find(" = \"");
            if (eq == std::string::npos || eq == 0) continue;
            const std::string key = line.substr(0, eq), text = line.substr(eq + 4);
            if (text == "\"") continue; // nothing to translate
            // A language file's reader drops blanks around keys: such a key could never be found.
            if (QString::fromStdString(key).trimmed() != QString::fromStdString(key)) {
                missing << "[" + QString::fromStdString(key) + "] (a blank at an end)";
                continue;
            }
            // One text per key (keys match without regard to case): a file holds one text for it.
            const auto [known, first] = textOf.emplace(toUpperAscii(key), text);
            if (!first && known->second != text && !missing.contains(QString::fromStdString(key)))
                missing << QString::fromStdString(key) + " (asked for with different texts)";
            if (english.readString("Text", key, "").empty() && !missing.contains(QString::fromStdString(key)))
                missing << QString::fromStdString(key);
        }
        QVERIFY2(recorded.size() > 300, "the run recorded too little");
        QVERIFY2(missing.isEmpty(), qPrintable("Flowmere_EN.LNG lacks (tools/record_language.sh): " + missing.join(", ")));
    }

    // Every text a user reads in the windows comes through the language files: with a language
    // whose every text is the English one behind a marker, each example on every page and every
    // `--dialog` window shows no caption, title, menu item, list entry or chart text without it.
    // Values (numbers, names from the measurement) are told apart by the owner: widgets the walk
    // leaves alone and that the code fills with values are skipped.
    void everyShownTextComesFromTheLanguageFile() {
        const QChar mark(0x00A4);
        const IniFile english(toPath(fm::guitest::SourceDir() + "/data/Flowmere_EN.LNG"));
        QByteArray pseudo = "[Text]\r\n";
        for (const auto& [key, text] : english.sectionValues("Text"))
            pseudo += QByteArray::fromStdString(key) + " = \"\xA4" + QByteArray::fromStdString(text) + "\"\r\n";
        Write(path("Flowmere_XX.LNG"), pseudo);
        Write(path("LANGUAGE.INI"), "[Languages]\r\nXX=Marked\r\n[Settings]\r\nSelectedLanguage=0\r\n");
        lang().Start(program(), nullptr);
        QCOMPARE(QString::fromStdString(lang().LanguageCode()), QStringLiteral("XX"));
        auto run = fm::guitest::StartProgram(path("Flowmere.INI"));
        run->ui.setUnattended(true);
        ModalAnswerer closeStrayWindows;

        // Lists of names and values: instruments, section methods (never translated), languages,
        // ports, folders, the file mask, and the meter's listing heading (its columns line up
        // with the meter's lines).
        const QStringList values{"FormFileSelect_cbInstrument", "FormEdit_cbSectionMethod", "FormLanguage_cbLanguageSelect",
                                 "FormZOXConnect_cbPort",       "FormZOXConnect_DriveComboBox1", "FormZOXConnect_ZOXFileListBox[tip]",
                                 "FormZOXConnect_lblFileHeader"};
        QStringList plain;
        auto check = [&](const QString& where, QString text) {
            text.remove(QLatin1Char('&'));
            if (text.startsWith(mark) || !text.contains(QRegularExpression("[A-Za-z]{2}"))) return;
            if (text.startsWith(QLatin1Char('/')) || values.contains(where.section('(', 0, 0) + where.section(')', 1)))
                return; // a path: the main window's title, a folder
            const QString entry = where + ": " + text.left(60);
            if (!plain.contains(entry)) plain << entry;
        };
        auto collect = [&](QWidget* window) {
            const QString w = window->objectName();
            check(w, window->windowTitle());
            for (QWidget* c : window->findChildren<QWidget*>()) {
                if (!c->isVisibleTo(window) || c->window() != window) continue;
                const QString where = w + "_" + c->objectName() + "(" + c->metaObject()->className() + ")";
                if (auto* l = qobject_cast<QLabel*>(c)) check(where, l->text());
                else if (auto* b = qobject_cast<QAbstractButton*>(c)) check(where, b->text());
                else if (auto* g = qobject_cast<QGroupBox*>(c)) check(where, g->title());
                else if (auto* t = qobject_cast<QTabWidget*>(c)) {
                    for (int i = 0; i < t->count(); ++i) check(where, t->tabText(i));
                } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
                    for (int i = 0; i < cb->count(); ++i) check(where, cb->itemText(i));
                } else if (auto* v = qobject_cast<QChartView*>(c)) {
                    check(where, v->chart()->title().section('\n', 0, 0));
                    for (QAbstractAxis* a : v->chart()->axes()) check(where, a->titleText());
                    for (QAbstractSeries* s : v->chart()->series())
                        if (s->isVisible()) check(where, s->name());
                }
                if (!c->toolTip().isEmpty()) check(where + "[tip]", c->toolTip());
            }
            for (QAction* a : window->findChildren<QAction*>())
                if (a->isVisible() && !a->isSeparator()) check(w + "_" + a->objectName() + "(QAction)", a->text());
            for (QMenu* m : window->findChildren<QMenu*>()) check(w + "_" + m->objectName() + "(QMenu)", m->title());
        };
        WalkExamples(*run->window, collect);
        if (QTest::currentTestFailed()) return;
        run.reset();
        for (const QString& entry : plain) qWarning("shown without a language file text: %s", qPrintable(entry));
        QVERIFY2(plain.isEmpty(), "texts shown without a language file text (listed above)");
    }

    // With the shipped files: a switch while dialogs are open retranslates them at once (captions,
    // group titles, list entries), in German and then in French; back in English the designed
    // texts return.
    void switchWithDialogsOpenUsesTheShippedTexts() {
        const QString data = fm::guitest::SourceDir() + "/data/";
        for (const char* code : {"DE", "EN", "FR", "NL"}) {
            QFile::remove(path(QString("Flowmere_%1.LNG").arg(code)));
            QVERIFY(QFile::copy(data + QString("Flowmere_%1.LNG").arg(code), path(QString("Flowmere_%1.LNG").arg(code))));
        }
        QFile::remove(path("LANGUAGE.INI"));
        QVERIFY(QFile::copy(data + "LANGUAGE.INI", path("LANGUAGE.INI")));
        QFile(path("LANGUAGE.INI")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        lang().Start(program(), nullptr);
        const auto entries = lang().LanguageEntries();
        auto position = [&](const char* code) {
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].rfind(code, 0) == 0) return static_cast<int>(i);
            return -1;
        };
        QVERIFY(lang().SelectLanguage(position("EN"), nullptr));
        fm::guitest::CopyTree(fm::guitest::SourceDir() + "/examples", path("examples"));
        auto run = fm::guitest::StartProgram(path("Flowmere.INI"));
        run->ui.setUnattended(true);
        QVERIFY(run->window->OpenMeasurementFile(path("examples/zox/RIVER1.ZOX")));
        QWidget* settings = findScreenshotWindow("calculations")->open(*run->window);
        QWidget* bareme = findScreenshotWindow("export-bareme")->open(*run->window);
        QVERIFY(settings && bareme && settings->isVisible() && bareme->isVisible());
        auto* general = settings->findChild<QGroupBox*>("gbGeneral");
        auto* units = settings->findChild<QComboBox*>("cbUnits");
        auto* user = bareme->findChild<QGroupBox*>("gbUserSettings");
        auto* level = bareme->findChild<QLabel*>("lbWaterLevel");
        QVERIFY(general && units && user && level);
        QCOMPARE(user->title(), QStringLiteral("User Settings "));
        QAbstractSeries* powerLaw = nullptr;
        for (QAbstractSeries* s : run->window->charts()->ChartProfileVx->chart()->series())
            if (s->objectName() == "SeriesPowerlaw") powerLaw = s;
        QVERIFY(powerLaw && powerLaw->name().startsWith("Powerlaw ["));
        const QString exponent = powerLaw->name().section('[', 1); // "6]"

        for (const char* code : {"DE", "FR"}) {
            const IniFile texts(toPath(path(QString("Flowmere_%1.LNG").arg(code))));
            auto text = [&](const char* key) { return fromCp1252(texts.readString("Text", key, "")); };
            QVERIFY(lang().SelectLanguage(position(code), nullptr));
            QCOMPARE(settings->windowTitle(), text("FormSettings_FormSettings"));
            QCOMPARE(general->title(), text("FormSettings_gbGeneral"));
            QCOMPARE(units->itemText(0), text("Metric"));
            QCOMPARE(units->itemText(1), text("Imperial"));
            QCOMPARE(user->title(), text("FormExportConfirm_gbUserSettings"));
            QCOMPARE(level->text(), text("FormExportConfirm_lbWaterLevel"));
            QVERIFY(user->title() != QStringLiteral("User Settings "));
            // The main window behind the dialogs: menus, page tabs and chart axis titles.
            MainWindow& main = *run->window;
            QCOMPARE(main.findChild<QMenu*>("mnuFile")->title(), text("VevadiForm_mnuFile"));
            QCOMPARE(main.pcMain->tabText(main.pcMain->indexOf(main.findChild<QWidget*>("tsDischargeSummary"))),
                     text("VevadiForm_tsDischargeSummary"));
            const QList<QAbstractAxis*> depthAxes = main.charts()->ChartDepth->chart()->axes(Qt::Vertical);
            QVERIFY(!depthAxes.isEmpty());
            QVERIFY2(depthAxes.first()->titleText().startsWith(text("VevadiForm_ChartDepth_LeftAxisCaption")),
                     qPrintable(depthAxes.first()->titleText()));
            // The title the workspace formats ("Powerlaw [%d]") follows at once, not at the next load.
            QCOMPARE(powerLaw->name(), text("PowerlawSeries").section('[', 0, 0) + "[" + exponent);
            // The units list grows with its longest entry ("Angloamerikanisch").
            QApplication::processEvents();
            for (int i = 0; i < units->count(); ++i)
                QVERIFY2(ShowsWhole(units, units->itemText(i)), qPrintable(units->itemText(i)));
        }
        QVERIFY(lang().SelectLanguage(position("EN"), nullptr));
        QCOMPARE(user->title(), QStringLiteral("User Settings "));
        QCOMPARE(units->itemText(0), QStringLiteral("Metric"));
        QVERIFY(powerLaw->name().startsWith("Powerlaw ["));
        settings->hide();
        bareme->hide();
    }

    // A missing LANGUAGE.INI offers English alone; a stored position outside the list selects it.
    void listWithoutLanguageIni() {
        QFile::remove(path("LANGUAGE.INI"));
        lang().Start(program(), nullptr);
        QtUserInterface ui;
        LanguageDialog dialog(ui);
        QCOMPARE(dialog.cbLanguageSelect->count(), 1);
        QCOMPARE(dialog.cbLanguageSelect->currentText(), QStringLiteral("EN - English"));
        QCOMPARE(dialog.edLanguageFile->text(), path("Flowmere_EN.LNG"));
    }
};

static fm::guitest::Register<LanguageTests> registerLanguageTests("LanguageTests");

#include "LanguageTests.moc"
