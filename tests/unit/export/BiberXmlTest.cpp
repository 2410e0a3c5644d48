/*
 * Exercises the two BIBER XML writers. BuildBiberXmlPoint turns the PointFixture measurement into
 * verticals, observations and results, and BuildBiberXmlTarvo reads a Tarvo verticals file that
 * the test writes. Each writer returns a line list, or nothing on failure, and its first entry is
 * the header block. The body helper drops that entry so that expectations start at <VERTICALS>.
 * BiberDocumentBytes joins the list into the bytes checked for well-formedness, and the Write
 * functions put those bytes on disk. Version, depth reference, decimal separator and stage units
 * come in through the options the context points to.
 */
#include "core/export/BiberXml.h"

#include <gtest/gtest.h>

#include "ExportRecordsFixture.h"
#include "ExportTestSupport.h"
#include "core/export/ExportOptions.h"
#include "support/DateTime.h"
#include "support/UserInterface.h"

using namespace fm;
using exporttest::PointFixture;

namespace {

// Keeps only a pointer to the options, so the ExportOptions must outlive the context. The notes
// carry a decimal point and markup so that escaping and the separator show up in the REMARK.
BiberContext context(const ExportOptions& o) {
    BiberContext ctx;
    ctx.options = &o;
    ctx.notes = "pump 1.2 <ok> & \"dry\"";
    ctx.operatorName = "Ann";
    ctx.siteName = "Rhine";
    ctx.stationNr = "4711";
    ctx.results.width = "6.50";
    ctx.results.discharge = "2.5000";
    ctx.results.meanSurfaceVelocity = "0.400";
    ctx.results.meanVelocity = "0.390";
    ctx.now = EncodeDateTime(2026, 1, 2, 3, 4, 5);
    return ctx;
}

std::vector<std::string> body(const std::vector<std::string>& lines) {
    return std::vector<std::string>(lines.begin() + 1, lines.end());
}

size_t count(const std::vector<std::string>& lines, const std::string& part) {
    size_t n = 0;
    // A line counts once, however often the part occurs in it.
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
}

} // namespace

TEST(BiberXmlPoint, VerticalsObservationsAndResults) {
    PointFixture f;
    ExportOptions o;
    auto lines = BuildBiberXmlPoint(f.cd, f.pm, false, context(o));
    ASSERT_TRUE(lines);
    const std::string dev = "<VERTICAL DEVICE=\"IDZ123\" ";
    // Six verticals are numbered 1 to 6: the opening BANK at 0.50, three MEAS verticals with two
    // observations each, a DEPTH element at 6.99 one centimetre inside the closing BANK at 7.00,
    // and that bank, which closes on its own line. The MEAS verticals share level 1.242, while the
    // banks and the DEPTH element show 1.234 and 1.250. In RESULTS, SPECIFICDISCHARGE takes the
    // context's discharge, MEANSURFACEVELOCITY takes meanSurfaceVelocity (0.400, not the mean
    // velocity 0.390), and fields without a value stay empty.
    const std::vector<std::string> expected = {
        "<VERTICALS>",
        dev + "DEPTH=\"0.000\" ORIENTATION=\"SURFACE\" DISTANCE=\"0.50\" WATERLEVEL=\"1.234\" NUMBER=\"1\" "
              "TSTAMP=\"2019-03-15 10:10\" COMMENT=\"\" TYPE=\"BANK\" METHOD=\"2\">",
        "</VERTICAL>",
        dev + "DEPTH=\"1.250\" ORIENTATION=\"SURFACE\" DISTANCE=\"2.00\" WATERLEVEL=\"1.242\" NUMBER=\"2\" "
              "TSTAMP=\"2019-03-15 10:10\" COMMENT=\"\" TYPE=\"MEAS\" METHOD=\"2\">",
        "<OBSERVATION DEPTH=\"0.250\" OBSTIME=\"40.00\" VELOCITY=\"0.400\" DEVICE=\"IDZ123\" />",
        "<OBSERVATION DEPTH=\"1.000\" OBSTIME=\"40.00\" VELOCITY=\"-0.350\" DEVICE=\"IDZ123\" />",
        "</VERTICAL>",
        dev + "DEPTH=\"1.500\" ORIENTATION=\"SURFACE\" DISTANCE=\"4.00\" WATERLEVEL=\"1.242\" NUMBER=\"3\" "
              "TSTAMP=\"2019-03-15 10:20\" COMMENT=\"\" TYPE=\"MEAS\" METHOD=\"2\">",
        "<OBSERVATION DEPTH=\"0.300\" OBSTIME=\"40.00\" VELOCITY=\"0.500\" DEVICE=\"IDZ123\" />",
        "<OBSERVATION DEPTH=\"1.200\" OBSTIME=\"40.00\" VELOCITY=\"12.500\" DEVICE=\"IDZ123\" />",
        "</VERTICAL>",
        dev + "DEPTH=\"0.800\" ORIENTATION=\"SURFACE\" DISTANCE=\"6.00\" WATERLEVEL=\"1.242\" NUMBER=\"4\" "
              "TSTAMP=\"2019-03-15 10:30\" COMMENT=\"\" TYPE=\"MEAS\" METHOD=\"2\">",
        "<OBSERVATION DEPTH=\"0.400\" OBSTIME=\"40.00\" VELOCITY=\"0.300\" DEVICE=\"IDZ123\" />",
        "<OBSERVATION DEPTH=\"0.640\" OBSTIME=\"40.00\" VELOCITY=\"0.200\" DEVICE=\"IDZ123\" />",
        "</VERTICAL>",
        dev + "DEPTH=\"0.100\" ORIENTATION=\"SURFACE\" DISTANCE=\"6.99\" WATERLEVEL=\"1.250\" NUMBER=\"5\" "
              "TSTAMP=\"2019-03-15 10:30\" COMMENT=\"\" TYPE=\"DEPTH\" METHOD=\"2\">",
        "</VERTICAL>",
        dev + "DEPTH=\"0.100\" ORIENTATION=\"SURFACE\" DISTANCE=\"7.00\" WATERLEVEL=\"1.250\" NUMBER=\"6\" "
              "TSTAMP=\"2019-03-15 10:30\" COMMENT=\"\" TYPE=\"BANK\" METHOD=\"2\"></VERTICAL>",
        "</VERTICALS>",
        "<RESULTS WIDTH=\"6.50\" AREA=\"\" QUALITY=\"NA\" MANNINGSTRICKLER=\"\" RINSUM=\"\" WETTEDPERIMETER=\"\" "
        "HYDRADIUS=\"\" SPECIFICDISCHARGE=\"2.5000\" MEANSURFACEVELOCITY=\"0.400\" MAXSURFACEVELOCITY=\"\" "
        "NUMBER=\"\" FLOWNOTE=\"CONSTANT\">",
        "</RESULTS></BIBERMEASUREMENT></BIBERMEASUREMENTS>",
    };
    // Compares the whole body in order, so any added, lost or reordered line fails.
    EXPECT_EQ(body(*lines), expected);
    const std::string doc = BiberDocumentBytes(*lines);
    // The header block ends with CR LF, so one empty line comes before <VERTICALS>.
    EXPECT_NE(doc.find("</STATION>\r\n\r\n \r\n\r\n<VERTICALS>\r\n"), std::string::npos);
    // The REMARK lives in the header entry, so it is searched in the joined bytes rather than in
    // the body.
    EXPECT_NE(doc.find("REMARK=\"NOTE:pump 1.2 [ok] &amp; &quot;dry&quot; FW:V125 BIBERFORMAT:V5.x\""), std::string::npos);
    EXPECT_WELL_FORMED_XML(doc);
}

TEST(BiberXmlPoint, OptionsAndEdgeRules) {
    // Each case switches on one option or fixture change. The exception is the BIBER 7 row, which
    // also sets a start depth to show that no DEPTH element appears even then.
    struct Case {
        const char* what;
        bool biber7, bottom, comma, metricCm;
        bool firstExcluded, firstLevel, startDepth, verticalAtEdge;
    } cases[] = {
        {"BIBER 7 has no DEPTH elements", true, false, false, false, false, false, true, false},
        {"bottom reference", false, true, false, false, false, false, false, false},
        {"decimal comma", false, false, true, false, false, false, false, false},
        {"first slot excluded", false, false, false, false, true, false, false, false},
        {"level of the first reading, centimetres", false, false, false, true, false, true, false, false},
        {"start depth not 0", false, false, false, false, false, false, true, false},
        {"vertical at an edge", false, false, false, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        // A fresh fixture and fresh options per case keep one case's changes out of the next.
        PointFixture f;
        ExportOptions o;
        if (c.biber7) o.biberVersion = BiberVersion::V7;
        if (c.bottom) o.depthReference = DepthReference::Bottom;
        if (c.comma) o.decimalSeparator = DecimalSeparator::Comma;
        if (c.metricCm) o.xmlUnits = XmlUnits::MetricStageCm;
        // Setting state 0 on verticals[1] is this case's exclusion; the expectations below show
        // that the opening BANK then disappears.
        if (c.firstExcluded) f.pm.verticals[1].state = 0;
        // Gives the first point of verticals[1] its own gauge reading, which the writer uses as
        // the level from that vertical on.
        if (c.firstLevel) f.pm.verticals[1].points[0].gaugeReading = 1234;
        if (c.startDepth) f.cd.config.edge1Depth = 0.2f;
        // Moving verticals[3] to 7.00, the closing bank's distance, puts a MEAS vertical at the
        // edge.
        if (c.verticalAtEdge) f.pm.verticals[3].position = 7.0f;
        auto lines = BuildBiberXmlPoint(f.cd, f.pm, false, context(o));
        ASSERT_TRUE(lines) << c.what;
        const auto b = body(*lines);
        const std::string doc = BiberDocumentBytes(*lines);
        EXPECT_EQ(exporttest::xmllintErrors(doc), "") << c.what;
        // Elements are numbered 1, 2, 3 ... over BANK, DEPTH and MEAS together.
        int number = 0;
        for (const auto& l : b)
            if (l.rfind("<VERTICAL ", 0) == 0) {
                ++number;
                EXPECT_NE(l.find(" NUMBER=\"" + std::to_string(number) + "\""), std::string::npos) << c.what << l;
            }
        if (c.biber7) {
            EXPECT_EQ(count(b, "TYPE=\"DEPTH\""), 0u) << c.what;
            EXPECT_NE(doc.find("BIBERFORMAT:V7.x"), std::string::npos);
        }
        if (c.bottom) {
            // Last reading first, measured from the bottom: 1.25 - 1.0 and 1.25 - 0.25.
            EXPECT_EQ(b[4], "<OBSERVATION DEPTH=\"0.250\" OBSTIME=\"40.00\" VELOCITY=\"-0.350\" DEVICE=\"IDZ123\" />");
            EXPECT_EQ(b[5], "<OBSERVATION DEPTH=\"1.000\" OBSTIME=\"40.00\" VELOCITY=\"0.400\" DEVICE=\"IDZ123\" />");
            // All six verticals carry the bottom orientation.
            EXPECT_EQ(count(b, "ORIENTATION=\"BOTTOM\""), 6u);
        }
        if (c.comma) {
            // The declaration at the very start keeps its period, which is why only the body is
            // checked for having no period at all.
            EXPECT_EQ(doc.rfind("<?xml version=\"1.0\"", 0), 0u);
            EXPECT_NE(doc.find("NOTE:pump 1,2"), std::string::npos);
            EXPECT_NE(b[4].find("DEPTH=\"0,250\" OBSTIME=\"40,00\" VELOCITY=\"0,400\""), std::string::npos);
            EXPECT_NE(b.back().find("</RESULTS>"), std::string::npos);
            EXPECT_EQ(count(b, "."), 0u);
        }
        if (c.firstExcluded) {
            EXPECT_EQ(count(b, "TYPE=\"BANK\""), 1u) << "no opening BANK";
            // Without the opening bank, the first MEAS vertical moves up to b[1], and only the
            // closing BANK remains.
            EXPECT_NE(b[1].find("TYPE=\"MEAS\""), std::string::npos);
        }
        if (c.firstLevel) {
            // The reading's level (no factor 100) holds for the following verticals too; the
            // banks keep the gauge readings.
            EXPECT_EQ(count(b, "WATERLEVEL=\"1.234\" NUMBER=\"2\""), 1u);
            EXPECT_EQ(count(b, "WATERLEVEL=\"1.234\" NUMBER=\"4\""), 1u);
            EXPECT_EQ(count(b, "WATERLEVEL=\"1.250\" NUMBER=\"6\""), 1u);
            // The header still declares METRIC_CM, even though the reading's own level is not
            // multiplied.
            EXPECT_NE(doc.find("UNITS=\"METRIC_CM\""), std::string::npos);
        }
        if (c.startDepth && !c.biber7) {
            // The start depth 0.2 adds a DEPTH element one centimetre past the opening bank at
            // 0.50, so it takes b[3]. The BIBER 7 case skips this check because it writes no DEPTH
            // element.
            EXPECT_NE(b[3].find("DEPTH=\"0.200\" ORIENTATION=\"SURFACE\" DISTANCE=\"0.51\""), std::string::npos);
            EXPECT_NE(b[3].find("TYPE=\"DEPTH\""), std::string::npos);
        }
        if (c.verticalAtEdge) {
            // The MEAS vertical placed at the edge is dropped, leaving two of the three.
            EXPECT_EQ(count(b, "TYPE=\"MEAS\""), 2u);
        }
    }
}

TEST(BiberXmlPoint, CentimetreStageMultipliesTheMeanLevelOnly) {
    PointFixture f;
    ExportOptions o;
    o.xmlUnits = XmlUnits::MetricStageCm;
    auto lines = BuildBiberXmlPoint(f.cd, f.pm, false, context(o));
    ASSERT_TRUE(lines);
    // Each MEAS level of 1.242 m is multiplied by 100 to give 124.200, while the bank keeps its
    // gauge value. This contrasts with the earlier case, where a reading's own level escapes the
    // factor.
    EXPECT_EQ(count(*lines, "WATERLEVEL=\"124.200\""), 3u);  // the three MEAS elements
    EXPECT_EQ(count(*lines, "WATERLEVEL=\"1.234\" NUMBER=\"1\""), 1u); // the bank keeps metres
}

TEST(BiberXmlPoint, TorvelImportTakesTheMeasurementTimesForTheBanks) {
    PointFixture f;
    ExportOptions o;
    f.cd.measurement.startTime = EncodeDateTime(2019, 3, 15, 9, 55);
    f.cd.measurement.endTime = EncodeDateTime(2019, 3, 15, 10, 45);
    // Passing true marks a Torvel import, so the banks take the measurement's start and end times.
    auto lines = BuildBiberXmlPoint(f.cd, f.pm, true, context(o));
    ASSERT_TRUE(lines);
    auto b = body(*lines);
    EXPECT_NE(b[1].find("TSTAMP=\"2019-03-15 09:55\" COMMENT=\"\" TYPE=\"BANK\""), std::string::npos);
    // The first MEAS vertical is stamped 09:55 as well.
    EXPECT_NE(b[3].find("TSTAMP=\"2019-03-15 09:55\" COMMENT=\"\" TYPE=\"MEAS\""), std::string::npos);
    // Counting back from the end, the last four entries are the closing BANK, </VERTICALS>,
    // RESULTS and the closing tags.
    EXPECT_NE(b[b.size() - 4].find("TSTAMP=\"2019-03-15 10:45\" COMMENT=\"\" TYPE=\"BANK\""), std::string::npos);
}

TEST(BiberXmlPoint, WrittenAsCrLfLines) {
    exporttest::TempFolder t;
    PointFixture f;
    ExportOptions o;
    std::string error;
    ASSERT_TRUE(WriteBiberXmlPoint(f.cd, f.pm, false, context(o), t.file("123.XML"), &error)) << error;
    std::string bytes = exporttest::readAll(t.file("123.XML"));
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // The first LF sits directly after the first CR LF, so at least the first line break is a CR
    // LF pair.
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
    // Writing into a folder that does not exist fails and returns false.
    EXPECT_FALSE(WriteBiberXmlPoint(f.cd, f.pm, false, context(o), t.file("missing/123.XML"), &error));
}

TEST(BiberXmlTarvo, CellsBeamThreeSortAndBottomReference) {
    exporttest::TempFolder t;
    CDischarge cd;
    cd.serialNumber = "T9";
    cd.measurement.measurementMethod = 11;
    // Measuring time 30 becomes OBSTIME 30.00, and waterLevel2 1.5 becomes the WATERLEVEL 1.50 of
    // the verticals checked below.
    cd.config.immersion = 0.2f;
    cd.config.measuringTime = 30;
    cd.config.waterLevel1 = 0;
    cd.config.waterLevel2 = 1.5f;
    exporttest::setEdges(cd, 0.0f, 0.0f, 10.0f, 0.3f);
    const double t0 = EncodeDateTime(2021, 3, 24, 10, 15);
    // Cell k (from 1) lies k x 0.1 + 0.05 + 0.2 below the surface: 0.35 m for the first.
    exporttest::writeTarvoFile(cd, t.file("Verticals.dat"),
                               {{t0, 2.0f, 1.0f, 0.1f, 0.05f, 0, std::vector<float>(12, 0.5f)},
                                {t0 + 0.01, 5.0f, 1.0f, 0.1f, 0.05f, 0, std::vector<float>(12, 0.6f)},
                                {t0 + 0.02, 10.0f, 1.0f, 0.1f, 0.05f, 0, std::vector<float>(12, 0.6f)},
                                {t0 + 0.03, 8.0f, 1.0f, 0.1f, 0.05f, 0, std::vector<float>(12, 0.6f)}},
                               {3, 2, 4, 0});
    ExportOptions o;
    o.depthReference = DepthReference::Bottom;
    // Beam 3 is off in this first pass, so only the cells of beams 1 and 2 appear.
    cd.settings.useBeam3 = false;
    auto lines = BuildBiberXmlTarvo(cd, t.file("Verticals.dat"), context(o));
    ASSERT_TRUE(lines);
    auto b = body(*lines);
    // Opening bank (no DEPTH element: start depth 0), MEAS at 2.00 with three cells from the bottom:
    // vertical depth 1.2 - 0.35 = 0.85, 0.75, 0.65, sorted as text.
    EXPECT_NE(b[1].find("DEPTH=\"0.00\" ORIENTATION=\"BOTTOM\" DISTANCE=\"0.00\" WATERLEVEL=\"1.50\" NUMBER=\"1\" "
                        "TSTAMP=\"2021-03-24 10:15\" COMMENT=\"\" TYPE=\"BANK\" METHOD=\"1\">"),
              std::string::npos);
    EXPECT_NE(b[3].find("DEPTH=\"1.20\" ORIENTATION=\"BOTTOM\" DISTANCE=\"2.00\" WATERLEVEL=\"1.50\" NUMBER=\"2\""),
              std::string::npos);
    // Text order puts the cell nearest the bottom, 0.65, first and 0.85 last, with 0.75 in b[5].
    EXPECT_EQ(b[4], "<OBSERVATION DEPTH=\"0.65\" OBSTIME=\"30.00\" VELOCITY=\"0.500\" DEVICE=\"IDT9\" />");
    EXPECT_EQ(b[6], "<OBSERVATION DEPTH=\"0.85\" OBSTIME=\"30.00\" VELOCITY=\"0.500\" DEVICE=\"IDT9\" />");
    // No MEAS at the edge (10.00) nor without good cells (8.00): MEAS at 2.00 and 5.00 only.
    EXPECT_EQ(count(b, "TYPE=\"MEAS\""), 2u);
    // End: a DEPTH element at 9.99 and the closing bank, both at the time of the last vertical.
    EXPECT_NE(b[b.size() - 6].find("DEPTH=\"0.300\" ORIENTATION=\"BOTTOM\" DISTANCE=\"9.99\" WATERLEVEL=\"1.500\""),
              std::string::npos);
    EXPECT_NE(b[b.size() - 4].find("TYPE=\"BANK\" METHOD=\"1\"></VERTICAL>"), std::string::npos);
    // Times count in days. The vertical at 10.00, the largest distance, was taken at t0 + 0.02,
    // which is 28.8 minutes after 10:15, or 10:43:48, written down to 10:43.
    EXPECT_NE(b[b.size() - 4].find("TSTAMP=\"2021-03-24 10:43\""), std::string::npos); // the last vertical's time
    EXPECT_NE(b[b.size() - 2].find("MEANSURFACEVELOCITY=\"0.390\""), std::string::npos); // Tarvo: mean velocity
    EXPECT_WELL_FORMED_XML(BiberDocumentBytes(*lines));

    // Beam 3 with the surface reference: its depths stay below the surface; a depth text equal
    // to one of beams 1 and 2 moves by 0.01 m; "10.00" sorts before "9.00" as text would.
    o.depthReference = DepthReference::Surface;
    // The second pass reads the same file with the surface reference and beam 3 switched on.
    cd.settings.useBeam3 = true;
    lines = BuildBiberXmlTarvo(cd, t.file("Verticals.dat"), context(o));
    ASSERT_TRUE(lines);
    std::vector<std::string> obs;
    for (const auto& l : *lines)
        if (l.rfind("<OBSERVATION", 0) == 0 && l.find("VELOCITY=\"0.500\"") != std::string::npos) obs.push_back(l);
    ASSERT_EQ(obs.size(), 15u); // 3 cells of beams 1 and 2, 12 of beam 3
    // Whole lines are compared as text, and they first differ at the depth value, so this checks
    // that the depth texts are in order.
    EXPECT_TRUE(std::is_sorted(obs.begin(), obs.end()));
    // Beam 3's sixth cell lies 0.445 m deep: its text 0.45 equals the second cell's, so it moves.
    EXPECT_EQ(count(obs, "DEPTH=\"0.45\""), 1u);
    // The moved cell takes 0.46, and no other cell holds that text.
    EXPECT_EQ(count(obs, "DEPTH=\"0.46\""), 1u);
    EXPECT_EQ(count(obs, "DEPTH=\"0.26\""), 1u);
}

TEST(BiberXmlTarvo, NothingWithoutTheDataFileOrWithAMissingProfile) {
    exporttest::TempFolder t;
    CDischarge cd;
    exporttest::setEdges(cd, 0.0f, 0.0f, 10.0f, 0.0f);
    ExportOptions o;
    RecordingUserInterface ui;
    BiberContext ctx = context(o);
    ctx.ui = &ui;
    // A data file that does not exist yields no lines.
    EXPECT_FALSE(BuildBiberXmlTarvo(cd, t.file("none.dat"), ctx));
    exporttest::writeTarvoFile(cd, t.file("Verticals.dat"), {{0, 2.0f, 1.0f, 0.1f, 0.05f, 0, std::vector<float>(5, 0.5f)}},
                               {3});
    // The ghost copies vertical 0 but points at record 7 of a one-record file, so its profile
    // cannot be found.
    MeasuredVertical ghost = cd.Vertical(0);
    ghost.position = 4.0f;
    ghost.index = 7; // no such record
    cd.AddVertical(ghost);
    EXPECT_FALSE(BuildBiberXmlTarvo(cd, t.file("Verticals.dat"), ctx));
    // The failure reaches the user interface exactly once, with the profile message.
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].text, "Error while viewing profile");
    EXPECT_FALSE(WriteBiberXmlTarvo(cd, t.file("Verticals.dat"), ctx, t.file("out.XML")));
    // A failed build writes no file at all.
    EXPECT_FALSE(std::filesystem::exists(t.file("out.XML")));
}
