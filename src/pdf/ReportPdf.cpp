#include "pdf/ReportPdf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <clocale>

#include "pdf/ChartPainter.h"
#include "pdf/ReportPainter.h"
#include "support/AtomicFile.h"
#include "support/DateTime.h"

namespace fm::pdf {

void EnsureGuiApplication() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    static int argc = 3;
    static char arg0[] = "flowmere", arg1[] = "-platform", arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    // Without a session (a batch job, a service) Qt notes the missing runtime folder it does not
    // need for painting: keep that note off the command's error output.
    static QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
            if (previous) previous(type, context, message);
        });
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    // Numbers stay in the "C" form whatever the environment's locale.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

namespace {

// The document's XMP metadata: the site name as title, the measurement's date and time in the
// description, the program as creator tool.
QByteArray XmpMetadata(const ReportPdfContent& c) {
    auto escaped = [](const std::string& text) { return FromReportText(text).toHtmlEscaped().toUtf8(); };
    QByteArray description = "Discharge Measurement Summary";
    if (!c.measurementTime.empty()) description += ", " + escaped(c.measurementTime);
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
           "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
           "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
           "xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
           "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" + escaped(c.siteName) +
           "</rdf:li></rdf:Alt></dc:title>\n"
           "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>" + description +
           "</rdf:li></rdf:Alt></dc:description>\n"
           "<xmp:CreatorTool>Flowmere</xmp:CreatorTool>\n"
           "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>";
}

// The writer stamps the document with the moment it is written. With a fixed clock (a batch run
// that must give the same bytes every time) the stamp becomes that time: the 14 digits after
// "D:" are replaced in place, so no object moves and the cross-reference table stays right.
void StampCreationDate(QByteArray& pdf, double dateTime) {
    static const QByteArray marker = "/CreationDate (D:";
    const qsizetype at = pdf.indexOf(marker);
    if (at < 0) return;
    const std::string digits = FormatDateTime("yyyymmddhhnnss", dateTime);
    const qsizetype from = at + marker.size();
    if (digits.size() != 14 || from + 14 > pdf.size()) return;
    for (qsizetype i = 0; i < 14; ++i)
        if (pdf[from + i] < '0' || pdf[from + i] > '9') return;
    pdf.replace(from, 14, QByteArray::fromStdString(digits));
}

constexpr int kResolution = 1200; // dots per inch of the PDF's coordinate space
constexpr double kDotsPerPoint = kResolution / 72.0;

void Paint(QPdfWriter& writer, const ReportPdfContent& c) {
    QPainter painter(&writer);
    // The page's paint rectangle (inside the margins) in device units.
    const QRectF area(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
    ReportPainter text(painter, area, kDotsPerPoint, [&writer] { return writer.newPage(); });

    text.Paint(c.report, text.FitScale(c.report));

    // The charts together on a page of their own, each a third of it.
    text.BreakPage();
    const char* const names[] = {"Velocity", "Q / Vertical", "Depth"};
    const double chartHeight = area.height() / 3.0;
    for (int i = 0; i < 3; ++i) {
        const double top = text.Reserve(chartHeight);
        const std::string& title = c.leftAxisTitles[static_cast<size_t>(i)];
        PaintCrossSectionChart(painter, QRectF(area.left(), top, area.width(), chartHeight - 6 * kDotsPerPoint),
                               kDotsPerPoint, c.charts, static_cast<CrossSectionChart>(i),
                               FromReportText(title.empty() ? names[i] : title));
    }

    if (!c.verticals.paragraphs().empty()) {
        text.BreakPage();
        text.PaintTable(c.verticals);
    }
}

} // namespace

std::string ReportPdfBytes(const ReportPdfContent& content, PaperSize paper) {
    EnsureGuiApplication();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setPageLayout(QPageLayout(QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4),
                                         QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setTitle(FromReportText(content.siteName));
        writer.setCreator(QStringLiteral("Flowmere"));
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        writer.setDocumentXmpMetadata(XmpMetadata(content));
        Paint(writer, content);
    }
    if (const auto fixed = FixedNow()) StampCreationDate(bytes, *fixed);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool WriteReportPdf(const std::string& path, const ReportPdfContent& content, PaperSize paper, std::string* error) {
    const WriteResult r = writeFileAtomic(path, ReportPdfBytes(content, paper));
    if (!r.ok && error) *error = r.error;
    return r.ok;
}

} // namespace fm::pdf
