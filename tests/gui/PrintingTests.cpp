// Printing from the main window into PDF files: File > Print (memo lines in order, the charts,
// the "Vertical" marker back afterwards, the site name as job title), every page's Print button
// (the page's lines, the proposed name as title), Export > Report as PDF (the same text as
// flowmere-cli's PDF) and Printer Setup. Pictures of the printed pages go to gui-screenshots/.
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXYSeries>
#include <memory>

#include "GuiTestSupport.h"
#include "ProgramRun.h"
#include "app/AppText.h"
#include "app/ChartViews.h"
#include "app/MainWindow.h"
#include "app/Printing.h"
#include "app/QtUserInterface.h"
#include "app/charts/ChartsController.h"
#include "core/lang/TLang.h"
#include "core/print/PrintLayout.h"
#include "core/workspace/Workspace.h"

using namespace fm;
using namespace fm::app;
using fm::guitest::ModalAnswerer;

namespace {

using Session = fm::guitest::ProgramRun;

// Text of a PDF as pdftotext lays it out, without any blank (pieces on tab stops are joined by
// spaces there).
QString PdfText(const QString& pdf) {
    // Runs pdftotext with -layout and "-" as output, so the text comes back on standard output; it
    // waits up to 20 s and returns whatever was written by then, which is empty if the tool
    // failed.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every whitespace character is dropped so that layout spacing and line wrapping do not matter: "Q
// /\tVertical" becomes "Q/Vertical".
QString Squeezed(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// Every line (blanks removed) occurs in the text after the one before it; the first that does
// not, or an empty text.
QString MissingInOrder(const QStringList& lines, const QString& text) {
    // Both sides are squeezed the same way; for lines "AB" and "C" in the text "A B x C" the
    // squeezed text is "ABxC".
    const QString all = Squeezed(text);
    qsizetype at = 0;
    for (const QString& line : lines) {
        const QString want = Squeezed(line);
        if (want.isEmpty()) continue;
        // The search starts after the end of the previous match, so lines must occur in order and
        // without overlapping: "AB" is found at 0, which makes `at` 2, and then "C" is found at 3.
        const qsizetype i = all.indexOf(want, at);
        if (i < 0) return line;
        at = i + want.size();
    }
    return {};
}

// Each paragraph's text is converted from cp1252, the form that is compared with the PDF text.
QStringList Lines(const ReportDocument& doc) {
    QStringList out;
    for (const auto& p : doc.paragraphs()) out << fromCp1252(p.text);
    return out;
}

// Reads pdfinfo's "Title:" line and returns the rest of it trimmed, or an empty string when there
// is no such line.
QString PdfTitle(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(20000);
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (l.startsWith(QLatin1String("Title:"))) return l.mid(6).trimmed();
    return {};
}

} // namespace

class PrintingTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // examples_ is a copy of the examples tree inside the temporary folder; shots_ receives the
    // page pictures.
    QString examples_, shots_;
    // One program run is shared by every test function: it is made in initTestCase with RIVER1.ZOX
    // opened, and reset in cleanupTestCase.
    std::unique_ptr<Session> s_;
    // The program's own askPrinter, saved before PrintInto replaces it and restored at cleanup.
    std::function<bool(QPrinter&, QWidget*)> realAsk_;

    QString path(const QString& name) const { return dir_.path() + "/" + name; }

    // Prints go into this file without a dialog.
    void PrintInto(const QString& file) {
        // Stands for OK in the print dialog: the printer is switched to PDF output into `file` and
        // true is returned.
        askPrinter = [file](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        };
        // WindowPrinter() is pointed at the same file too; the tests read its docName afterwards.
        WindowPrinter().setOutputFormat(QPrinter::PdfFormat);
        WindowPrinter().setOutputFileName(file);
    }

    // A picture of the first page, to look at.
    void Picture(const QString& pdf, const QString& name) {
        // -singlefile makes pdftoppm write only the first page, as name.png at 60 dpi; the exit
        // code is not checked.
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                           pdf, shots_ + "/" + name});
    }

private Q_SLOTS:
    void initTestCase() {
        // A QSKIP in initTestCase skips every test function of the class.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QVERIFY(dir_.isValid());
        examples_ = path("examples");
        QVERIFY(fm::guitest::CopyTree(fm::guitest::SourceDir() + "/examples", examples_));
        shots_ = fm::guitest::BinaryDir() + "/gui-screenshots";
        QDir().mkpath(shots_);
        realAsk_ = askPrinter;
        s_ = fm::guitest::StartProgram(path("Flowmere.INI"));
        s_->window->resize(1200, 800);
        QVERIFY(s_->window->OpenMeasurementFile(examples_ + "/zox/RIVER1.ZOX"));
        QVERIFY(s_->ws->measurementShown);
    }

    void cleanupTestCase() {
        askPrinter = realAsk_;
        s_.reset();
    }

    void printMenuPrintsTheMemoLinesThenTheCharts() {
        MainWindow& w = *s_->window;
        QVERIFY(w.mnuPrint->isVisible());
        // The "SeriesVertical" series must be visible before printing so that both its hiding and
        // its return can be observed.
        QXYSeries* marker = w.chartsController()->Series(QStringLiteral("SeriesVertical"));
        QVERIFY(marker->isVisible());
        // The marker is hidden while the charts are painted.
        bool markerSeenWhilePrinting = true;
        // The flag starts true and turns false the first time the marker becomes invisible while
        // the print runs.
        QMetaObject::Connection c = QObject::connect(marker, &QXYSeries::visibleChanged, marker,
                                                     [&] { if (!marker->isVisible()) markerSeenWhilePrinting = false; });
        const QString pdf = path("summary.pdf");
        PrintInto(pdf);
        w.mnuPrint->trigger();
        // The lambda captures locals by reference, so it is disconnected before the function
        // returns.
        QObject::disconnect(c);
        QVERIFY(!markerSeenWhilePrinting);
        QVERIFY2(marker->isVisible(), "the marker is shown again");
        // The job title is the site name from the summary, and the PDF's Title matches it.
        QCOMPARE(WindowPrinter().docName(), fromCp1252(s_->ws->summary.field(SummaryField::SiteName)));
        QCOMPARE(PdfTitle(pdf), QStringLiteral("RIVER1"));

        // The expected lines come from the two memo texts, which pass through UTF-8 to
        // SummaryPrintLines.
        const std::vector<std::string> lines = SummaryPrintLines(toUtf8(w.reMemo1->toPlainText()), toUtf8(w.reMemo2->toPlainText()));
        QVERIFY(lines.size() > 5);
        QStringList want;
        for (const auto& l : lines) want << fromUtf8(l);
        const QString text = PdfText(pdf);
        QCOMPARE(MissingInOrder(want, text), QString());
        // The charts follow on the same page with their axis captions.
        QVERIFY2(text.contains(QStringLiteral("Q / Vertical")) || text.contains(QStringLiteral("Vertical")), qPrintable(text.right(400)));
        Picture(pdf, QStringLiteral("print-summary"));
        qInfo("summary printed in %s", qPrintable(SummaryPrintFontFamily()));
    }

    void everyPrintButtonPrintsItsPage() {
        MainWindow& w = *s_->window;
        // Pairs each page's Print button with the ReportPage whose document it should print.
        const struct {
            QPushButton* button;
            ReportPage page;
        } buttons[] = {{w.btnPointDataPrint, ReportPage::PointData}, {w.btnRawPointDataPrint, ReportPage::RawPointData},
                       {w.btnSummaryPrint, ReportPage::Summary},     {w.btnVerticalsPrint, ReportPage::Verticals},
                       {w.btnQAQCPrint, ReportPage::QualityCheck},   {w.btnNotesPrint, ReportPage::Notes}};
        for (const auto& b : buttons) {
            QVERIFY(b.button);
            // The proposed name serves as the file name, as the printer's docName and as the PDF
            // title.
            const QString name = fromCp1252(ProposedPageName(s_->ws->discharge.siteName, b.page));
            QCOMPARE(b.button->objectName().endsWith(QLatin1String("Print")), true);
            const QString pdf = path(name + ".pdf");
            PrintInto(pdf);
            b.button->click();
            QVERIFY2(QFileInfo::exists(pdf), qPrintable(name));
            QCOMPARE(WindowPrinter().docName(), name);
            QCOMPARE(PdfTitle(pdf), name);
            // The page's own document lines must all appear, in order, in the printed PDF.
            const QStringList lines = Lines(w.PageDocument(b.page));
            QVERIFY2(!lines.isEmpty(), qPrintable(name));
            QCOMPARE(MissingInOrder(lines, PdfText(pdf)), QString());
            Picture(pdf, QStringLiteral("print-") + name);
        }
        // Cancel in the print dialog prints nothing.
        const QString none = path("cancelled.pdf");
        // Returning false stands for Cancel; the window printer is aimed at a fresh file so that
        // any output would show up there.
        askPrinter = [](QPrinter&, QWidget*) { return false; };
        WindowPrinter().setOutputFileName(none);
        w.btnNotesPrint->click();
        QVERIFY(!QFileInfo::exists(none));
    }

    void reportAsPdfIsTheCliDocument() {
        MainWindow& w = *s_->window;
        QVERIFY(w.mnuExport_ReportAsPdf->isVisible());
        const QString pdf = path("window.pdf");
        QString proposed;
        // Records the proposed name, the third argument, and answers with the PDF path; the hook
        // is cleared right after the trigger.
        w.chooseSaveFile = [&](const QString&, const QString&, const QString& p) {
            proposed = p;
            return pdf;
        };
        // The answerer is made before the trigger so that it records the "Saved Report" message
        // box.
        ModalAnswerer answer;
        w.mnuExport_ReportAsPdf->trigger();
        w.chooseSaveFile = nullptr;
        QCOMPARE(proposed, QStringLiteral("RIVER1_Summary.pdf"));
        QVERIFY(QFileInfo::exists(pdf));
        // QTRY_COMPARE waits, because the box may only be handled once the event loop runs.
        QTRY_COMPARE(answer.boxes.size(), 1);
        QVERIFY2(answer.boxes.first().contains(QStringLiteral("Saved Report to :")), qPrintable(answer.boxes.first()));

        const QString cli = fm::guitest::BinaryDir() + "/bin/flowmere-cli";
        const QString cliPdf = path("cli.pdf");
        // The CLI runs with its own settings file on the same example and must exit with 0.
        QCOMPARE(QProcess::execute(cli, {QStringLiteral("--settings"), path("cli.INI"), QStringLiteral("export"),
                                         QStringLiteral("report"), examples_ + "/zox/RIVER1.ZOX", QStringLiteral("--format"),
                                         QStringLiteral("pdf"), QStringLiteral("-o"), cliPdf}),
                 0);
        const QString windowText = PdfText(pdf);
        QVERIFY(windowText.contains(QStringLiteral("Discharge Measurement Summary")));
        // The whole extracted text must match, not just contain the heading.
        QCOMPARE(windowText, PdfText(cliPdf));
        Picture(pdf, QStringLiteral("report-pdf"));
    }

    void printerSetupShowsThePageSetupDialog() {
        MainWindow& w = *s_->window;
        QVERIFY(w.mnuPrinterSetup->isVisible());
        ModalAnswerer answer;
        bool seen = false;
        // The step records whether a page setup dialog opened and rejects any dialog so that the
        // trigger returns; `seen` stays false for any other widget.
        answer.then([&seen](QWidget* d) {
            seen = qobject_cast<QPageSetupDialog*>(d) != nullptr;
            if (auto* dialog = qobject_cast<QDialog*>(d)) dialog->reject();
        });
        w.mnuPrinterSetup->trigger();
        QVERIFY(seen);
    }
};

#include "PrintingTests.moc"

static fm::guitest::Register<PrintingTests> registerPrintingTests("PrintingTests");
