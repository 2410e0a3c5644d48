/*
 * Builds the fixed-pitch ZOX listing from a measurement, its result and the detail lines gathered
 * at load, turns that text into rich text, and saves both. BuildZoxDataText appends up to three
 * blocks chosen by the options, and every line it writes ends in CR LF. ZoxDataTextToRtf escapes
 * the finished text byte by byte for RTF in code page 1252. SaveZoxDataText hands the plain text
 * and its .RTF copy to one atomic write.
 */
#include "core/export/ZoxDataText.h"

#include "core/model/MeasurementMethod.h"
#include "support/AtomicFile.h"
#include "support/SafeFiles.h"
#include "support/Format.h"
#include "support/Text.h"

namespace fm {

namespace {

// Configuration texts are UTF-16; going through UTF-8 brings them to the single-byte Windows-1252
// form the rest of the listing uses.
std::string narrow(const std::u16string& wide) { return utf8ToCp1252(utf16ToUtf8(wide)); }

} // namespace

std::string BuildZoxDataText(const CDischarge& d, const DischargeResult& result,
                             const std::vector<std::string>& timeSeries, const ZoxDataTextOptions& options,
                             const Translator& tr, int languageIndex) {
    const auto& s = d.settings;
    const auto& c = d.config;
    const auto& mv = d.measurement;
    // Every label is translated as a key and left-aligned in 25 columns, so label "Spacing:" with
    // value 1.5 gives the label padded to 25 characters, then "1.50".
    auto k = [&](const char* text) { return tr.key(text); };
    auto textLine = [&](const char* label, const std::string& value) {
        return strf("%-25s%s\r\n", k(label).c_str(), value.c_str());
    };
    auto numberLine = [&](const char* label, double value) { return strf("%-25s%.2f\r\n", k(label).c_str(), value); };

    std::string out;
    if (options.header) {
        // The measurement's own unit system name wins; otherwise units 2 names Imperial and any
        // other value Metric, and that name is then translated as a key.
        const std::string unitName =
            d.unitSystemName.empty() ? (s.units == 2 ? "Imperial" : "Metric") : d.unitSystemName;
        out += textLine("File:", d.siteName);
        out += textLine("Made_by:", narrow(TarvoConfiguration::text(c.operatorName)));
        out += textLine("SensorID:", d.serialNumber);
        out += textLine("Units:", k(unitName.c_str()));
        out += strf("%-25s%d\r\n", k("Measure_time:").c_str(), static_cast<int>(c.measuringTime));
        out += numberLine("Spacing:", c.spacing * s.lengthFactor);
        out += numberLine("Upstream_water_level:", c.waterLevel1 * s.lengthFactor);
        out += numberLine("Downstream_water_level:", c.waterLevel2 * s.lengthFactor);
        out += textLine("Section_method:", SectionMethodName(languageIndex, mv.sectionMethod));
        out += textLine("Measure_method:", k(MeasurementMethodName(mv.measurementMethod)));
        // A coefficient line appears only for the method that uses it: the surface factor for
        // IsoSurface, the ice factor for IceSinglePoint.
        if (mv.measurementMethod == IsoSurface) out += numberLine("Surface_factor:", mv.surfaceCoefficient);
        if (mv.measurementMethod == IceSinglePoint) out += numberLine("Ice_factor:", mv.iceCoefficient);
        out += strf("%s\r\n%s\r\n%s", k("NOTES").c_str(), narrow(TarvoConfiguration::text(c.notes)).c_str(),
                    k("END_NOTES").c_str());
    }
    if (options.summary) {
        out += "\r\n" + k("SUMMARY") + "\r\n";
        out += numberLine("Edge_1", c.edge1Position * s.lengthFactor);
        out += numberLine("Edge_1_Depth", c.edge1Depth * s.lengthFactor);
        out += numberLine("Edge_1_Factor", c.edge1Factor);
        out += numberLine("Edge_2", c.edge2Position * s.lengthFactor);
        out += numberLine("Edge_2_Depth", c.edge2Depth * s.lengthFactor);
        out += numberLine("Edge_2_Factor", c.edge2Factor);
        // Each row starts with a ten-character label and gains one eight-wide column per vertical,
        // which keeps the columns aligned across all six rows.
        std::string rows[6] = {tr("Position__", "Position  "), tr("Vertical__", "Vertical  "),
                               tr("Mean_Vel._", "Mean_Vel. "), tr("Depth_____", "Depth     "),
                               tr("Q_________", "Q         "), tr("Edge_Q____", "Edge Q    ")};
        for (const auto& v : d.Verticals()) {
            rows[0] += strf("%8.2f", v.position * s.lengthFactor);
            rows[1] += strf("%8d", static_cast<int>(v.number));
            rows[2] += strf("%8.3f", v.meanVelocity * s.velocityFactor);
            rows[3] += strf("%8.3f", v.depth * s.lengthFactor);
            const float q = v.q * s.dischargeFactor;
            // Any discharge below 0.001, negatives included, gets five decimals so that small
            // values do not print as 0.000; for example 0.00042 prints as " 0.00042".
            rows[4] += q < 0.001f ? strf("%8.5f", q) : strf("%8.3f", q);
            // An edge discharge of -900 or less marks a vertical without one; eight blanks keep
            // its column aligned.
            rows[5] += v.edgeDischarge > -900 ? strf("%8.3f", v.edgeDischarge * s.dischargeFactor) : std::string(8, ' ');
        }
        for (const auto& row : rows) out += row + "\r\n";
        out += strf("\r\n\r\nTotal Q : %.3f +/- % .2f\r\n\r\n", result.discharge * s.dischargeFactor,
                    result.dischargeStd * s.dischargeFactor);
    }
    if (options.details) {
        // Every block starts on a line of its own (the header ends without a line break).
        if (!out.empty() && out.back() != '\n') out += "\r\n";
        out += strf("%6s %6s %10s %10s %10s %10s %10s %6s %6s %6s %6s\r\n", k("Date").c_str(), k("Time").c_str(),
                    k("Vertical").c_str(), k("Position").c_str(), k("Depth").c_str(), k("Velocity").c_str(),
                    k("StdDev").c_str(), k("Amp1").c_str(), k("Amp2").c_str(), k("Corr1").c_str(), k("Corr2").c_str());
        for (const auto& line : timeSeries) out += line + "\r\n";
    }
    return out;
}

// The header declares ANSI code page 1252 and Courier New at 10 point (fs20 counts half-points),
// and every byte that follows is translated on its own.
std::string ZoxDataTextToRtf(const std::string& text) {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\r\n"
                      "\\f0\\fs20 ";
    for (size_t i = 0; i < text.size(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        // A CR LF pair becomes one paragraph break and its LF is skipped; a lone LF also breaks,
        // while a lone CR falls through to the hex escape.
        if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rtf += "\\par\r\n";
            ++i;
        } else if (ch == '\n') {
            rtf += "\\par\r\n";
        } else if (ch == '\\' || ch == '{' || ch == '}') {
            rtf += '\\';
            rtf += static_cast<char>(ch);
        } else if (ch == '\t') {
            rtf += "\\tab ";
        } else if (ch >= 0x80 || ch < 0x20) {
            rtf += strf("\\'%02x", ch);
        } else {
            rtf += static_cast<char>(ch);
        }
    }
    rtf += "}\r\n";
    return rtf;
}

bool SaveZoxDataText(const std::string& path, const std::string& text, std::string* error) {
    // Both files or neither: the text and its rich-text copy are renamed into place together.
    auto written = writeFilesAtomic({{path, text}, {path + ".RTF", ZoxDataTextToRtf(text)}});
    // The reason is copied only on failure, and only when the caller passed somewhere to put it.
    if (!written && error) *error = written.error;
    return written.ok;
}

} // namespace fm
