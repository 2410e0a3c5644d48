/*
 * Translates windows in place by object name. Keys are built as window name, underscore, child
 * name, and they cover a named window's title, its named buttons, labels, group boxes, menus and
 * actions, tab texts, chart titles, axes and series, and keyed list items. The designed text of
 * each slot is kept in a dynamic property, so later language switches translate from it rather
 * than from an earlier translation. A global generation counter, raised by the language hook, lets
 * an application-wide event filter retranslate a named window on its next show when it was last
 * done in an older language. Visible windows are redone at once and also get a LanguageChange
 * event.
 */
#include "app/Translation.h"

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>

#include "app/AppText.h"
#include "core/lang/TLang.h"
#include "core/lang/Translator.h"

namespace fm::app {

namespace {

constexpr const char* kKeep = "fmKeepUntranslated";
constexpr const char* kItemKeys = "fmItemKeys";
constexpr const char* kGeneration = "fmTranslatedGeneration";
int generation = 1; // counts language changes; a window translated in an older one is redone

// Translated text of one text slot of holder: the designed text (remembered on first use, or the
// text the code set since the last translation) is the default.
QString Translated(QObject* holder, const char* slot, const QString& current, const QString& key) {
    // Each slot has two properties: the designed text and the text last shown. If the slot no
    // longer shows what was last set, the code changed it, and the current text becomes the
    // designed one. For example, a label that code set to "Depth" after it showed "Tiefe" is
    // translated from "Depth".
    const QByteArray source = QByteArray("fmTrSource_") + slot, shown = QByteArray("fmTrShown_") + slot;
    QVariant designed = holder->property(source.constData());
    if (!designed.isValid() || holder->property(shown.constData()).toString() != current) designed = current;
    // Without a translation the designed text stays as it is (also characters outside the
    // language files' code page).
    const std::string defaultBytes = toCp1252(designed.toString());
    const std::string found = Translator{}(toCp1252(key), defaultBytes);
    const QString text = found == defaultBytes ? designed.toString() : fromCp1252(found);
    // Both properties are rewritten on every call, so the next call compares the slot against this
    // result.
    holder->setProperty(source.constData(), designed);
    holder->setProperty(shown.constData(), text);
    return text;
}

template <typename T>
bool Is(const QObject* o) {
    // This compares exact classes, not inheritance, so subclasses of the listed widgets keep their
    // texts.
    return o->metaObject() == &T::staticMetaObject;
}

// An empty object name counts as kept because no key can be built for it.
bool Kept(const QObject* o) { return o->objectName().isEmpty() || o->property(kKeep).toBool(); }

void TranslateChart(QChartView* view, const QString& prefix) {
    QChart* chart = view->chart();
    if (!chart) return;
    const QString name = view->objectName();
    const QString base = prefix + name;
    if (!chart->title().isEmpty()) {
        QString title = chart->title();
        // Only the first line of a chart title is translated. The rest, from the newline on, is
        // appended unchanged: "Velocity\nProfile 3" translates "Velocity" and keeps "\nProfile 3".
        const qsizetype br = title.indexOf(QLatin1Char('\n'));
        const QString first = br < 0 ? title : title.left(br);
        const QString rest = br < 0 ? QString() : title.mid(br);
        chart->setTitle(Translated(chart, "title", first, base + QStringLiteral("_Title")) + rest);
    }
    auto axisCaption = [&](QAbstractAxis* axis, const char* suffix) {
        if (axis && !axis->property(kKeep).toBool() && !axis->titleText().isEmpty())
            axis->setTitleText(Translated(axis, "title", axis->titleText(), base + QLatin1String(suffix)));
    };
    // Only the first axis on each of the left, right and bottom sides gets a caption key. Further
    // axes on a side, and top axes, keep their text.
    bool left = false, right = false, bottom = false;
    for (QAbstractAxis* a : chart->axes()) {
        const Qt::Alignment al = a->alignment();
        if (al == Qt::AlignLeft && !left) axisCaption(a, "_LeftAxisCaption"), left = true;
        else if (al == Qt::AlignRight && !right) axisCaption(a, "_RightAxisCaption"), right = true;
        else if (al == Qt::AlignBottom && !bottom) axisCaption(a, "_BottomAxisCaption"), bottom = true;
    }
    for (QAbstractSeries* s : chart->series())
        if (!Kept(s) && !s->name().isEmpty()) s->setName(Translated(s, "name", s->name(), base + QLatin1Char('_') + s->objectName()));
}

void TranslateListItems(QComboBox* list) {
    const QStringList keys = list->property(kItemKeys).toStringList();
    QVariantList designed = list->property("fmTrSource_items").toList();
    // Only indices that have both an item and a key are translated. Designed texts are recorded
    // once per index, and the list grows as new indices appear.
    for (int i = 0; i < list->count() && i < keys.size(); ++i) {
        if (designed.size() <= i) designed.append(list->itemText(i));
        const std::string defaultBytes = toCp1252(designed[i].toString());
        const std::string found = Translator{}(toCp1252(keys[i]), defaultBytes);
        list->setItemText(i, found == defaultBytes ? designed[i].toString() : fromCp1252(found));
    }
    list->setProperty("fmTrSource_items", designed);
    // The list is as wide as its longest entry in every language, also after a switch while open
    // (the default sizes it once, on first show, which may come before the translation).
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A window laid out for its designed texts grows only to its layout's minimum: the list's
    // own minimum stays at the width of the designed entries unless it is set.
    list->setMinimumWidth(list->sizeHint().width());
}

void TranslateObject(QObject* o, const QString& prefix) {
    if (o->property(kKeep).toBool()) return;
    // Keyed items are translated even for a list without an object name, because their keys come
    // from TranslateItems, not from the name.
    if (auto* list = qobject_cast<QComboBox*>(o); list && list->property(kItemKeys).isValid()) TranslateListItems(list);
    const QString key = prefix + o->objectName();
    // Tab texts are keyed by each page's object name under the window prefix, not by the tab
    // widget's name.
    if (auto* tabs = qobject_cast<QTabWidget*>(o)) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget* page = tabs->widget(i);
            if (page && !Kept(page)) tabs->setTabText(i, Translated(page, "tab", tabs->tabText(i), prefix + page->objectName()));
        }
    }
    if (auto* view = qobject_cast<QChartView*>(o); view && !Kept(view)) TranslateChart(view, prefix);
    // Every branch below builds its key from the object's own name, so unnamed objects stop here.
    if (o->objectName().isEmpty()) return;
    if (Is<QPushButton>(o) || Is<QCheckBox>(o) || Is<QRadioButton>(o)) {
        auto* b = static_cast<QAbstractButton*>(o);
        if (!b->text().isEmpty()) b->setText(Translated(b, "text", b->text(), key));
    } else if (Is<QLabel>(o)) {
        auto* l = static_cast<QLabel*>(o);
        if (!l->text().isEmpty()) l->setText(Translated(l, "text", l->text(), key));
    } else if (Is<QGroupBox>(o)) {
        auto* g = static_cast<QGroupBox*>(o);
        if (!g->title().isEmpty()) g->setTitle(Translated(g, "title", g->title(), key));
    } else if (Is<QMenu>(o)) {
        auto* m = static_cast<QMenu*>(o);
        if (!m->title().isEmpty()) m->setTitle(Translated(m, "title", m->title(), key));
    } else if (Is<QAction>(o)) {
        auto* a = static_cast<QAction*>(o);
        if (!a->text().isEmpty() && !a->isSeparator()) a->setText(Translated(a, "text", a->text(), key));
    }
}

void Walk(QObject* parent, const QString& prefix) {
    for (QObject* c : parent->children()) {
        // Child windows are skipped because the event filter translates them on their own show.
        // Menus are windows too, but they belong to this form and are walked with it.
        if (auto* w = qobject_cast<QWidget*>(c); w && w->isWindow() && !qobject_cast<QMenu*>(w)) continue;
        TranslateObject(c, prefix);
        Walk(c, prefix);
    }
}

class WindowTranslator : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // Each show of a named top-level window is checked, but a window already stamped with
            // the current generation is left alone. Returning false lets the show event continue
            // as usual.
            if (w->isWindow() && !qobject_cast<QMenu*>(w) && !w->objectName().isEmpty() &&
                w->property(kGeneration).toInt() != generation)
                TranslateForm(w);
        }
        return false;
    }
};

} // namespace

QString DesignedTabText(const QTabWidget* tabs, int i) {
    const QWidget* page = tabs->widget(i);
    const QVariant designed = page ? page->property("fmTrSource_tab") : QVariant();
    // Before a page has been translated it has no designed-text property, and the current tab text
    // counts as designed.
    return designed.isValid() ? designed.toString() : tabs->tabText(i);
}

void TranslateForm(QWidget* window) {
    if (!window || window->objectName().isEmpty()) return;
    const QString name = window->objectName();
    const QString prefix = name + QLatin1Char('_');
    // The window is stamped first, so the filter does not translate it again when it is shown in
    // the same generation.
    window->setProperty(kGeneration, generation);
    if (!window->property(kKeep).toBool() && !window->windowTitle().isEmpty())
        window->setWindowTitle(Translated(window, "window", window->windowTitle(), prefix + name));
    Walk(window, prefix);
}

void TranslateAllForms() {
    // Only visible windows are redone here. Hidden ones carry an older generation and are caught
    // by the filter on their next show.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu*>(w) && !w->objectName().isEmpty()) TranslateForm(w);
}

void KeepUntranslated(QObject* object) {
    if (object) object->setProperty(kKeep, true);
}

void TranslateItems(QComboBox* list, const QStringList& keys) {
    if (list) list->setProperty(kItemKeys, keys);
}

void InstallWindowTranslation(QObject* application) {
    application->installEventFilter(new WindowTranslator(application));
    lang().SetLanguageChangedHook([] {
        // The generation is raised before retranslating, so the windows redone now carry the new
        // number and the filter leaves them alone.
        ++generation;
        TranslateAllForms();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || qobject_cast<QMenu*>(w)) continue;
            // The LanguageChange event goes out after the automatic pass, so windows can rebuild
            // the texts they make themselves on top of it.
            QEvent change(QEvent::LanguageChange);
            QApplication::sendEvent(w, &change);
        }
    });
}

} // namespace fm::app
