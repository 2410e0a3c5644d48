// Texts cut off by their controls, in every shipped language: the main window with a measurement
// of each instrument on every page (and every page of the tab strips inside it), and every
// `--dialog` window. A label, button, read-only value field, group title or tab strip whose text
// is wider than the room it gets fails, named by language, window and control.
//
// FLOWMERE_CLIPPING_SHOTS=FOLDER also saves a picture of every state checked there, named
// <language>_<file>_<window>_<step>.png: the pictures to look at after a layout change.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>

#include "GuiTestSupport.h"
#include "ProgramRun.h"
#include "app/MainWindow.h"
#include "app/WindowRegistry.h"
#include "core/lang/TLang.h"

using namespace fm;
using namespace fm::app;

namespace {

// The widest line of a text as the font draws it (a '&' that marks a shortcut is not drawn).
int TextWidth(const QFontMetrics& fm, QString text, bool mnemonic) {
    if (mnemonic) text.remove(QRegularExpression("&(?!&)"));
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The room a read-only field leaves its text: the frame's contents less the text margins.
int FieldTextRoom(const QLineEdit* e) {
    QStyleOptionFrame option;
    option.initFrom(e);
    option.rect = e->rect();
    option.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
    const QMargins margins = e->textMargins();
    constexpr int kLineEditHorizontalMargin = 2; // QLineEdit's own inset on either side
    return contents.width() - margins.left() - margins.right() - 2 * kLineEditHorizontalMargin;
}

// How much wider than its room a control's text is (negative: to spare), with what it shows;
// a wrapped label: how much taller.
struct Overflow {
    int excess = -1;
    QString text;
    bool across = true;
};

Overflow Measure(QWidget* c) {
    if (auto* l = qobject_cast<QLabel*>(c)) {
        const QString text = l->text();
        if (text.isEmpty() || l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return {};
        const int margin = 2 * l->margin() + std::max(0, l->indent());
        const int room = l->contentsRect().width() - margin;
        if (l->wordWrap()) // a wrapped label must be tall enough for its lines
            return {l->heightForWidth(l->width()) - l->height(), text, false};
        return {TextWidth(l->fontMetrics(), text, l->buddy() != nullptr) - room, text};
    }
    if (auto* b = qobject_cast<QPushButton*>(c)) {
        if (b->text().isEmpty()) return {};
        const QStyle* s = b->style();
        // The room the style gives a button's text: its margin and frame, as its size hint counts them.
        int need = TextWidth(b->fontMetrics(), b->text(), true) + s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                   2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        if (!b->icon().isNull()) need += b->iconSize().width() + 4;
        return {need - b->width(), b->text()};
    }
    if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
        auto* b = static_cast<QAbstractButton*>(c);
        if (b->text().isEmpty()) return {};
        return {b->sizeHint().width() - b->width(), b->text()};
    }
    if (auto* e = qobject_cast<QLineEdit*>(c)) {
        if (!e->isReadOnly() || e->text().isEmpty()) return {};
        return {e->fontMetrics().horizontalAdvance(e->text()) - FieldTextRoom(e), e->text()};
    }
    if (auto* g = qobject_cast<QGroupBox*>(c)) {
        if (g->title().isEmpty()) return {};
        QStyleOptionGroupBox option;
        option.initFrom(g);
        option.text = g->title();
        option.lineWidth = 1;
        option.textAlignment = g->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
        return {label.right() - g->rect().right(), g->title()};
    }
    if (auto* t = qobject_cast<QTabBar*>(c)) {
        // Tabs that do not fit scroll out of sight behind arrows.
        QStringList shown;
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i)) shown << t->tabText(i);
        return {t->sizeHint().width() - t->width(), shown.join(" | ")};
    }
    return {};
}

// How much of a control's width its window shows: a parent narrower than the layout wanted cuts
// its children off.
int HiddenWidth(QWidget* c, QWidget* window) {
    QRect r = c->rect();
    for (QWidget* w = c; w != window && w->parentWidget(); w = w->parentWidget()) {
        r.translate(w->pos());
        r &= w->parentWidget()->rect();
    }
    return c->width() - std::max(0, r.width());
}

// The visible controls of a window whose text does not fit, one line each.
QStringList ClippedControls(QWidget* window, const QString& where) {
    QStringList out;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(window) || c->window() != window || c->width() <= 0) continue;
        Overflow o = Measure(c);
        if (o.text.isEmpty()) continue;
        if (o.across) o.excess += HiddenWidth(c, window);
        if (o.excess <= 0) continue;
        QString name = c->objectName();
        if (name.isEmpty() && c->parentWidget()) name = c->parentWidget()->objectName() + "/<unnamed>";
        out << QString("%1: %2 (%3) \"%4\" is %5 px too big")
                   .arg(where, name, QString::fromLatin1(c->metaObject()->className()), o.text.left(70))
                   .arg(o.excess);
    }
    return out;
}

// Every combination of pages a window's tab strips show: step s shows the s-th visible page of
// each strip (the last one once a strip has fewer), so every page is seen once.
int ShowPageStep(QWidget* window, int step) {
    int steps = 1;
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        QList<int> visible;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i)) visible << i;
        if (visible.isEmpty()) continue;
        steps = std::max(steps, static_cast<int>(visible.size()));
        tabs->setCurrentIndex(visible.at(std::min(step, static_cast<int>(visible.size()) - 1)));
    }
    return steps;
}

} // namespace

class ClippingTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.path() + "/" + name; }
    QString shots_ = qEnvironmentVariable("FLOWMERE_CLIPPING_SHOTS");

    void check(QWidget* window, const QString& where, QStringList& clipped) {
        QApplication::processEvents();
        // A window laid out but not shown (the Torvel window's picture) gets its children's
        // sizes as a picture of it does.
        if (!window->isVisible()) window->grab();
        clipped << ClippedControls(window, where);
        if (!shots_.isEmpty()) {
            QString name = where;
            name.replace(QRegularExpression("[^A-Za-z0-9_-]+"), "_");
            window->grab().save(shots_ + "/" + name + ".png");
        }
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(fm::guitest::StartLanguagesIn(dir_.path(), {"Flowmere_DE.LNG", "Flowmere_EN.LNG", "Flowmere_FR.LNG",
                                                            "Flowmere_NL.LNG", "LANGUAGE.INI"}));
        QVERIFY(fm::guitest::CopyTree(fm::guitest::SourceDir() + "/examples", path("examples")));
        if (!shots_.isEmpty()) QDir().mkpath(shots_);
    }
    void cleanupTestCase() { fm::guitest::StartWithoutLanguages(); }

    void nothingIsClipped_data() {
        QTest::addColumn<int>("position");
        const std::vector<std::string> entries = lang().LanguageEntries();
        for (size_t i = 0; i < entries.size(); ++i)
            QTest::newRow(entries[i].substr(0, entries[i].find(' ')).c_str()) << static_cast<int>(i);
    }
    void nothingIsClipped() {
        QFETCH(int, position);
        QVERIFY(lang().SelectLanguage(position, nullptr));
        const QString code = QString::fromStdString(lang().LanguageCode());
        auto run = fm::guitest::StartProgram(path("Flowmere.INI"));
        run->ui.setUnattended(true);
        fm::guitest::ModalAnswerer closeStrayWindows;
        QStringList clipped;
        for (const char* file : {"zox/RIVER1.ZOX", "zox/ICE.ZOX", "zox/CHECK.QQC", "tarvo/clean/MEAS.cfg",
                                 "torvel/brevik_short.tsv"}) {
            QVERIFY2(run->window->OpenMeasurementFile(path("examples/") + file), file);
            const QString shown = code + " " + QFileInfo(file).fileName();
            MainWindow* window = run->window.get();
            for (int step = 0, steps = 1; step < steps; ++step) {
                steps = ShowPageStep(window, step);
                check(window, shown + " " + window->objectName() + " " + QString::number(step), clipped);
            }
            for (const ScreenshotWindow& named : screenshotWindows()) {
                QWidget* opened = named.open(*window);
                QVERIFY2(opened, named.name.c_str());
                for (int step = 0, steps = 1; step < steps; ++step) {
                    steps = ShowPageStep(opened, step);
                    check(opened, shown + " " + opened->objectName() + " " + QString::fromStdString(named.name) + " " + QString::number(step), clipped);
                }
                opened->hide();
            }
        }
        run.reset();
        clipped.removeDuplicates();
        for (const QString& line : clipped) qWarning("%s", qPrintable(line));
        QVERIFY2(clipped.isEmpty(), "texts cut off by their controls (listed above)");
    }
};

static fm::guitest::Register<ClippingTests> registerClippingTests("ClippingTests");

#include "ClippingTests.moc"
