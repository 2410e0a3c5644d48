// ShowMeasurement: the presentation model rebuilt from the records — the field texts and memos
// (core/present/SummaryFormat), the notes block and the report documents — so screen, report and
// exports read the same texts.
#include "core/lang/TLang.h"
#include "core/present/SummaryFormat.h"
#include "core/workspace/Workspace.h"
#include "support/Format.h"
#include "support/Text.h"
#include "support/UserInterface.h"

namespace fm {

std::string Workspace::PowerLawSeriesTitle() const {
    return strf(translate("PowerlawSeries", "Powerlaw [%d]").c_str(), discharge.PowerLawExponent());
}

void Workspace::ShowMeasurement(const DischargeResult& r, const UncertaintyResult* u) {
    // Everything on show is rebuilt here, except the texts the point loader set on the
    // (hidden) report store just before; an earlier measurement never shows through.
    SummaryView fresh;
    for (SummaryField kept : {SummaryField::SNR, SummaryField::Correlation, SummaryField::Temperature})
        if (summary.fields.filled(kept)) fresh.fields.set(kept, summary.fields.get(kept));
    summary = std::move(fresh);
    SummaryView& s = summary;

    // A batch row asks for a few fields: nothing else on show is built.
    const SummaryFieldSet* only = options.summaryFields ? &*options.summaryFields : nullptr;

    // Counter, chart titles, selector range.
    if (!only) s.powerLawSeriesTitle = PowerLawSeriesTitle();
    s.profileSelectorMax = r.verticals;

    SummaryInput in;
    in.discharge = &discharge;
    in.result = &r;
    in.uncertainty = u;
    in.lengthFactor = units.LengthFactor;
    in.velocityFactor = units.VelocityFactor;
    in.dischargeFactor = units.DischargeFactor;
    in.areaFactor = units.AreaFactor;
    in.dateFormat = units.DateDisplayFormat;
    const OriginTraits& traits = TraitsOf(origin);
    in.dischargeStdKnown = traits.dischargeStdKnown;
    in.pointHeader = traits.pointRecords ? &point.header : nullptr;
    in.translate = translate;
    in.only = only;
    in.languageIndex = in.Wants(SummaryField::SectionMethod) ? LanguageIndex() : 0;
    FillMeasurementFields(s, in);

    // Notes: the memo holds the configuration's notes as one line; the notes page gets the
    // general block on top of the per-vertical notes of the loader.
    if (!only) {
        const std::string notesText = utf8ToCp1252(utf16ToUtf8(TarvoConfiguration::text(discharge.config.notes)));
        s.memoNotes = {notesText};
        notes.insert(notes.begin(), {translate("__General__", "_ General _"), notesText + " ", " ",
                                     translate("__Verticals__", "_ Verticals _")});
    }

    // The quality-check report reads the fields filled so far.
    if (options.reports) BuildQualityCheckTables(s.qualityReport, MakeReportSource());

    // Nothing to show.
    if (r.verticals == 0) {
        s.noVerticalsShown = true;
        ui.message(MessageKind::Error, "Error",
                   cp1252ToUtf8(translate("ErrorShowingVerticals",
                                          "Error showing verticals. (Maybe all verticals are marked invalid ?)")));
        return;
    }

    FillTotals(s, in);
    if (!only) BuildSummaryMemos(s, captions);

    // The measurement report, from the very texts on show.
    if (options.reports) BuildMeasurementReport(s.report, MakeReportSource());
}

ReportSource Workspace::MakeReportSource() const {
    ReportSource src;
    src.captions = &captions;
    src.fields = &summary.fields;
    src.translate = translate;
    src.qaFields = pointData.qaFields;
    src.notes = notes;
    src.warnings = pointData.warnings;
    src.qualityIssues = pointData.issues;
    src.timeSeries = pointData.timeSeries;
    src.origin = origin;
    src.headerMethod = point.header.measurementMethod();
    src.lengthLabel = units.LengthLabel;
    src.velocityLabel = units.VelocityLabel;
    src.velocityFactor = units.VelocityFactor;
    // English keeps the stated columns, as the saved reports have always had them.
    src.fitColumns = !equalsIgnoreCase(lang.LanguageCode(), "EN");
    return src;
}

} // namespace fm
