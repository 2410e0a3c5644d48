// The summary texts of the committed examples, line for line as the main window shows them: a
// change in any reader, computation or format shows up here. When an example is regenerated on
// purpose, compare the new texts with `flowmere-cli show` before updating them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/lang/TLang.h"
#include "core/workspace/ReportPdfContent.h"
#include "core/workspace/Workspace.h"
#include "support/UserInterface.h"
#include "../support/TempDir.h"

namespace fm {
namespace {

// One committed example with the exact memo lines expected after opening it. The strings include
// their trailing padding, so any change in width or spacing fails the test.
struct ExampleSummary {
    const char* name;
    const char* path; // below examples/
    Instrument instrument;
    std::vector<std::string> memo1;
    std::vector<std::string> memo2;
};

const std::vector<ExampleSummary>& Examples() {
    // Built once, on the first call. The Torvel entry's discharge line has no "+/-" part, and its
    // last memo2 line is empty.
    static const std::vector<ExampleSummary> examples = {
    {"tarvo_clean", "tarvo/clean/MEAS.cfg", Instrument::Tarvo,
     {"Site:                : MEAS                                              ",
      "Operator:            : tarvo_gen                                         ",
      "Date/Time            : 14-05-2024 10:00:00 > 10:36:15                    ",
      "Discharge(m\xB3/s)      : 18.1951    +/- 0.09                ",
      "Width(m)             : 13.30      Mean Velocity(m/s)   : 0.778     ",
      "Area(m\xB2)             : 23.378     Mean depth(m)        : 1.758     ",
      "Gauge Start:         : 1.284      End:                 : 1.281     ",
      "Discharge measurement method: : MID        Measurement method:  : Powerlaw  ",
      "Surface Factor:      : --         Ice Factor:          : --        "},
     {"Velocity Min.(m/s)   : 0.342      V Max.(m/s)          : 0.899     ",
      "Wetted Perimeter(m)  : 14.960     Hydr. Radius(m)      : 1.563     ",
      "Generated channel"}},
    {"zox_imperial", "zox/IMPERIAL.ZOX", Instrument::Zox,
     {"Site:                : IMPERIAL                                          ",
      "Operator:            : A. Hydro                                          ",
      "Date/Time            : 08-05-2025 06:15:20 > 07:30:05                    ",
      "Discharge(m\xB3/s)      : 18.2070    +/- 0.15                ",
      "Width(m)             : 15.64      Mean Velocity(m/s)   : 1.187     ",
      "Area(m\xB2)             : 15.335     Mean depth(m)        : 0.981     ",
      "Gauge Start:         : 2.354      End:                 : 2.422     ",
      "Discharge measurement method: : MID        Measurement method:  : 3 Points  ",
      "Surface Factor:      : --         Ice Factor:          : --        "},
     {"Velocity Min.(m/s)   : 0.757      V Max.(m/s)          : 1.333     ",
      "Wetted Perimeter(m)  : 16.148     Hydr. Radius(m)      : 0.950     ",
      "Clear water, light wind"}},
    {"zox_ice", "zox/ICE.ZOX", Instrument::Zox,
     {"Site:                : ICE                                               ",
      "Operator:            : A. Hydro                                          ",
      "Date/Time            : 08-05-2025 06:15:20 > 07:03:35                    ",
      "Discharge(m\xB3/s)      : 38.7222    +/- 0.43                ",
      "Width(m)             : 30.06      Mean Velocity(m/s)   : 0.844     ",
      "Area(m\xB2)             : 45.872     Mean depth(m)        : 1.526     ",
      "Gauge Start:         : 2.354      End:                 : 2.410     ",
      "Discharge measurement method: : MID        Measurement method:  : Ice, Two point",
      "Surface Factor:      : --         Ice Factor:          : 0.89      "},
     {"Velocity Min.(m/s)   : 0.542      V Max.(m/s)          : 0.985     ",
      "Wetted Perimeter(m)  : 31.372     Hydr. Radius(m)      : 1.462     ",
      "Ice cover, slush under the ice at some verticals"}},
    {"torvel_short", "torvel/brevik_short.tsv", Instrument::Torvel,
     {"Site:                : Brevik Creek                                      ",
      "Operator:            : A. Lindqvist                                      ",
      "Date/Time            : 03-04-2021 10:04:05 > 11:04:09                    ",
      "Discharge(m\xB3/s)      : 3.2142    ",
      "Width(m)             : 12.00      Mean Velocity(m/s)   : 0.400     ",
      "Area(m\xB2)             : 8.029      Mean depth(m)        : 0.669     ",
      "Gauge Start:         : 1.414      End:                 : 1.414     ",
      "Discharge measurement method: : MID        Measurement method:  : ISO, Surface",
      "Surface Factor:      : 0.87       Ice Factor:          : --        "},
     {"Velocity Min.(m/s)   : 0.245      V Max.(m/s)          : 0.456     ",
      "Wetted Perimeter(m)  : 12.261     Hydr. Radius(m)      : 0.655     ",
      ""}},
    };
    return examples;
}

TEST(ExampleSummaries, MemoLinesOfTheCommittedExamples) {
    namespace fs = std::filesystem;
    const fs::path examples = fs::path(FLOWMERE_SOURCE_DIR) / "examples";
    const test::TempDir folder;
    const fs::path dir = folder.path();
    for (const auto& e : Examples()) {
        SCOPED_TRACE(e.name);
        // A copy: opening a Torvel file writes its ZOX file beside it.
        const fs::path source = examples / e.path;
        // Each example gets its own subfolder named after it, so files with the same name cannot
        // collide and the ZOX file written beside a Torvel copy stays in the temporary folder.
        const fs::path target = dir / e.name / source.filename();
        fs::create_directories(target.parent_path());
        fs::copy_file(source, target);
        // For Tarvo, the folder beside the .cfg with the same stem is also copied recursively next
        // to the copy.
        const fs::path folder = source.parent_path() / source.stem();
        if (e.instrument == Instrument::Tarvo)
            fs::copy(folder, target.parent_path() / source.stem(), fs::copy_options::recursive);

        RecordingUserInterface ui;
        // The INI file lives in the temporary folder, so opening the examples reads and writes
        // only settings there.
        Workspace ws(ui, lang(), (dir / "Flowmere.INI").string());
        FileChoice choice;
        choice.instrument = e.instrument;
        choice.selectedPath = target.string();
        // On failure, the last message shown by the workspace is printed with the assertion.
        ASSERT_EQ(ws.OpenMeasurement(choice), OpenResult::Shown) << (ui.calls.empty() ? "" : ui.calls.back().text);
        // A successful open must not have shown any message.
        EXPECT_TRUE(ui.calls.empty());
        EXPECT_EQ(ws.summary.memo1, e.memo1);
        EXPECT_EQ(ws.summary.memo2, e.memo2);
        // Pages and menu items as the loaders leave them.
        switch (e.instrument) {
        case Instrument::Tarvo:
            EXPECT_TRUE(ws.pages.summaryPage && ws.pages.exportTextfile && !ws.pages.dischargeSummaryPage);
            EXPECT_TRUE(ws.summary.stdDischargeVisible);
            break;
        case Instrument::Zox: // raw samples: time-series pages; the text export is shown again
            EXPECT_EQ(ws.pages.verticalChartPage, "Velocities");
            EXPECT_TRUE(ws.pages.dischargeSummaryPage && ws.pages.timeSeriesPage && ws.pages.exportTimeSeries);
            EXPECT_FALSE(ws.pages.summaryPage);
            EXPECT_TRUE(ws.pages.exportTextfile);
            break;
        case Instrument::Torvel: // no raw data; no text export and no "+/-" after an import
            EXPECT_EQ(ws.origin, Origin::TorvelImport);
            EXPECT_FALSE(ws.pages.exportTextfile || ws.pages.timeSeriesPage);
            EXPECT_FALSE(ws.summary.stdDischargeVisible);
            // Opening the Torvel copy must have written the ZOX file beside it.
            EXPECT_TRUE(std::filesystem::exists(target.parent_path() / (target.stem().string() + ".ZOX")));
            break;
        }
        // The report pages read the very same texts.
        ASSERT_FALSE(ws.summary.report.paragraphs().empty());
        bool found = false;
        // Searches every report line for the total-discharge field text; once found is true it
        // stays true.
        for (const auto& line : ws.summary.report.lines())
            found = found || line.find(ws.summary.field(SummaryField::TotalDischarge)) != std::string::npos;
        EXPECT_TRUE(found) << "report without the discharge text";
        // The PDF report carries the verticals table of a point measurement only.
        EXPECT_EQ(ReportPdfContentFor(ws).verticals.paragraphs().empty(), e.instrument == Instrument::Tarvo);
    }
}

} // namespace
} // namespace fm
