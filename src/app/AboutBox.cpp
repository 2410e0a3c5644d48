/*
 * Builds the Help > About dialog and the version block it shows. The dialog stacks a picture, the
 * product name and the version lines in a fixed-pitch memo. The block is kept untranslated in
 * block_, and FillVersionInfo turns it into lines in the current language, once in the constructor
 * and again on every show. AboutBoxOf finds an existing box among the main window's direct
 * children by object name and creates one only when none is there. As a result, the menu command
 * and the screenshot registration share one instance.
 */
#include "app/AboutBox.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "FlowmereBuildInfo.h"
#include "app/AppText.h"
#include "app/DialogParts.h"
#include "app/MainWindow.h"
#include "app/Pictures.h"
#include "app/WindowRegistry.h"
#include "core/lang/Translator.h"
#include "support/Text.h"

namespace fm::app {

VersionBlock ProgramVersionBlock() {
    VersionBlock b;
    b.productName = "Flowmere";
    // Shown in the about box's language (AboutBox::FillVersionInfo).
    b.description = "River-discharge measurements of Tarvo, ZOX and Torvel meters";
    // The version text is derived from the project version and the commit, both taken from the
    // generated build-info header.
    b.fileVersion = FileVersionText(FLOWMERE_PROJECT_VERSION, FLOWMERE_GIT_COMMIT);
    b.comments = "Velocity-area method: load, compute, check, report and export.";
    // The compiler's own date ("Mmm dd yyyy", the day padded with a blank) and time of this build.
    b.buildDate = __DATE__;
    b.buildTime = __TIME__;
    return b;
}

// AboutBoxOf finds the box by this object name, so renaming it on either side creates a new dialog
// on every use.
AboutBox::AboutBox(const std::optional<VersionBlock>& block, QWidget* parent) : QDialog(parent), block_(block) {
    setObjectName(QStringLiteral("VersionAwareAbout"));
    setWindowTitle(fromUtf8(AboutTitle(block)));
    setModal(true);

    imgPicture = new QLabel(this);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setPixmap(AppIcon().pixmap(96, 96));
    imgPicture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lblProductName = new QLabel(QStringLiteral("Flowmere"), this);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    QFont big = lblProductName->font();
    // Doubles the default size and adds four, so a 9-point default font becomes 22 points.
    big.setPointSize(big.pointSize() * 2 + 4);
    big.setBold(true);
    big.setItalic(true);
    lblProductName->setFont(big);

    reVersionInfo = FixedPitchMemo("reVersionInfo", this);
    // Must come after the memo exists, because FillVersionInfo measures with the memo's font.
    FillVersionInfo();

    lblEmpty = new QLabel(this);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    btnOK = NamedButton("btnOK", QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* right = new QVBoxLayout;
    right->addWidget(lblProductName);
    right->addWidget(reVersionInfo, 1);
    right->addWidget(lblEmpty);
    auto* top = new QHBoxLayout;
    top->addWidget(imgPicture);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(ButtonRow({btnOK}));
}

void AboutBox::FillVersionInfo() {
    const Translator translate; // the program's language component
    // The block's texts are UTF-8, the language files' Windows-1252.
    const auto translateUtf8 = [&translate](const char* key, const std::string& text) {
        return cp1252ToUtf8(translate(key, utf8ToCp1252(text)));
    };
    // Translates a copy, so block_ keeps the source texts; translating block_ itself would feed
    // already translated text back in on the next show.
    std::optional<VersionBlock> shown = block_;
    if (shown) {
        shown->description = translateUtf8("ProgramDescription", shown->description);
        shown->comments = translateUtf8("ProgramComments", shown->comments);
    }
    QString text;
    const QFontMetrics fm(reVersionInfo->font());
    int widest = 0;
    for (const std::string& line : AboutLines(shown, translate)) {
        text += fromUtf8(line) + QLatin1Char('\n');
        widest = std::max(widest, fm.horizontalAdvance(fromUtf8(line)));
    }
    // trimmed() drops the newline appended after the last line.
    reVersionInfo->setPlainText(text.trimmed());
    // Every line readable without scrolling.
    reVersionInfo->setMinimumSize(widest + 3 * fm.horizontalAdvance(QLatin1Char('M')), fm.lineSpacing() * 7);
}

// The text is rebuilt before Qt shows the dialog, so a language change since the last showing is
// picked up.
void AboutBox::showEvent(QShowEvent* event) {
    FillVersionInfo();
    QDialog::showEvent(event);
}

AboutBox* AboutBoxOf(QWidget* mainWindow) {
    auto* box = mainWindow->findChild<AboutBox*>(QStringLiteral("VersionAwareAbout"), Qt::FindDirectChildrenOnly);
    // The main window becomes the parent, which owns the new box and lets the next lookup find it.
    return box ? box : new AboutBox(ProgramVersionBlock(), mainWindow);
}

namespace {

// Opens the box modally and returns when OK closes it.
const MenuCommandRegistrar aboutCommand("mnuHelp_About", [](MainWindow& window) { AboutBoxOf(&window)->exec(); });

// Shows the box without blocking and hands it back, so the screenshot code can grab it.
const ScreenshotWindowRegistrar aboutWindow("about", [](MainWindow& window) -> QWidget* {
    AboutBox* box = AboutBoxOf(&window);
    box->show();
    return box;
});

} // namespace

} // namespace fm::app
