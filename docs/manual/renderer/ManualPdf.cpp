// manual_pdf: renders the user manual, Markdown chapters, into one PDF with Qt's own text layout
// and PDF writer, so that building the manual needs nothing beyond Qt.
//
//   manual_pdf OUT.pdf CHAPTER_FOLDER PICTURE_FOLDER [VERSION]
//
// The chapters are the CHAPTER_FOLDER/*.md files in name order; each starts on a new page. A
// picture (![caption](name.png)) is taken from PICTURE_FOLDER; one that is missing (a window the
// build could not photograph) becomes a short note instead, so the manual is always made.
// Runs without a display (QT_QPA_PLATFORM=offscreen).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <algorithm>
#include <cstdio>

namespace {

// Width of the text in the document's units: QTextDocument::print() lays the text out at the
// screen's logical resolution with 2 cm margins on each side of an A4 page.
double TextWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return (210.0 - 40.0) / 25.4 * dpi;
}

QString ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Pictures as resources of the document; a missing one becomes a note.
QString WithPictures(QString markdown, const QDir& pictures, QTextDocument& doc) {
    static const QRegularExpression image(QStringLiteral(R"(!\[([^\]]*)\]\(([^)\s]+)\))"));
    QString out;
    qsizetype last = 0;
    for (auto it = image.globalMatch(markdown); it.hasNext();) {
        const auto m = it.next();
        out += markdown.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString file = pictures.filePath(QFileInfo(m.captured(2)).fileName());
        QImage picture(file);
        if (picture.isNull()) {
            out += QStringLiteral("*(Picture \"%1\" is not available in this build.)*").arg(m.captured(1));
            continue;
        }
        // A file URL, which the copy of the document that print() lays out loads again.
        const QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
        doc.addResource(QTextDocument::ImageResource, url, picture);
        out += QStringLiteral("![%1](%2)").arg(m.captured(1), url.toString());
    }
    return out + markdown.mid(last);
}

// Chapters on new pages, pictures no wider than the text.
void Arrange(QTextDocument& doc) {
    bool first = true;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        if (b.blockFormat().headingLevel() == 1) {
            QTextBlockFormat f = b.blockFormat();
            f.setPageBreakPolicy(first ? QTextFormat::PageBreak_Auto : QTextFormat::PageBreak_AlwaysBefore);
            f.setTopMargin(first ? 0 : 12);
            c.setBlockFormat(f);
            first = false;
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid() || !frag.charFormat().isImageFormat()) continue;
            QTextImageFormat img = frag.charFormat().toImageFormat();
            const QImage picture(QUrl(img.name()).toLocalFile());
            if (picture.isNull()) continue;
            const double scale = std::min(1.0, TextWidth() * 0.9 / picture.width());
            img.setWidth(picture.width() * scale);
            img.setHeight(picture.height() * scale);
            QTextCursor sel(&doc);
            sel.setPosition(frag.position());
            sel.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            sel.setCharFormat(img);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: manual_pdf OUT.pdf CHAPTER_FOLDER PICTURE_FOLDER [VERSION]\n");
        return 2;
    }
    const QString out = args[1];
    const QDir chapters(args[2]), pictures(args[3]);
    const QString version = args.size() > 4 ? args[4] : QString();

    const QStringList files = chapters.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "manual_pdf: no chapters in %s\n", qPrintable(chapters.path()));
        return 1;
    }
    QTextDocument doc;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    doc.setDefaultStyleSheet(QStringLiteral("code { font-family: 'DejaVu Sans Mono'; }"));
    QString markdown;
    for (const QString& name : files) markdown += ReadText(chapters.filePath(name)) + QStringLiteral("\n\n");
    if (!version.isEmpty()) markdown.replace(QStringLiteral("@VERSION@"), version);
    doc.setMarkdown(WithPictures(markdown, pictures, doc));
    Arrange(doc);

    {
        QPdfWriter writer(out + QStringLiteral(".part"));
        writer.setTitle(QStringLiteral("Flowmere user manual"));
        writer.setCreator(QStringLiteral("Flowmere"));
        writer.setResolution(96);
        // print() adds its own 2 cm margins.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));
        doc.print(&writer);
    }
    // Written whole or not at all: the finished file replaces the old one.
    QFile::remove(out);
    if (!QFile::rename(out + QStringLiteral(".part"), out)) {
        std::fprintf(stderr, "manual_pdf: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
