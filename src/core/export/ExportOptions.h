#pragma once
// The options of the four file exports that share one options dialog (BIBER XML, depth file,
// BAREME, JAU): what the dialog shows, where each option is kept, and when it is stored. The dialog
// object lives as long as the main window, so an option chosen for one export is the one the next
// export sees; the writers read these fields, not the settings files.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/lang/Translator.h"

namespace fm {

class IniFile;

// The choices of two that the dialog shows as a pair of radio buttons. Each pair is stored as two
// keys, one per button (the name after the value); a file whose keys disagree (both on or both
// off) loads as the value the writers have always used: the first key named decides.
enum class DecimalSeparator { Point, Comma };     // UseDecimalCommaForExport / UseDecimalPointForExport
enum class BiberVersion { V5, V7 };               // UseBiberversion7x / UseBiberversion5x
enum class XmlUnits { Metric, MetricStageCm };    // UseMetricCMForExport / UseMetricForExport
enum class DepthReference { Surface, Bottom };    // DepthReferenceBottom / DepthReferenceSurface
enum class DepthSign { Negative, Positive };      // DepthOutputNegative / DepthOutputPositive
enum class BaremeUnits { Centimeters, Meters };   // UseCentimeters / UseMeters (BaremeSettings)

// The numbers a user gives for the water level and the depth offset, as the field would hold them:
// surrounding blanks dropped and a decimal comma read as the point ("99,5" -> "99.5"). Nothing
// when the text is not one number; an empty text stays empty (the dialog's "missing" case).
std::optional<std::string> NumberFieldText(std::string_view given);
// The key filter of the water level and depth offset fields as they are typed into (FilterNumericKey
// in support/KeyFilter.h): '.' is their decimal separator whatever the system's locale says, so
// ',' and '.' both become '.'. The character to insert ('\b' for backspace) or '\0' to drop it.
char FilterExportNumberKey(const std::string& fieldText, char typed);

enum class ExportKind { None = 0, Xml = 1, Depth = 2, Bareme = 3, Jau = 4 };

struct ExportKindTexts {
    const char* captionKey;
    const char* captionDefault;
    const char* messageKey;
    const char* messageDefault;
};
// Caption and message (language key, English default) of a kind; all empty for None.
ExportKindTexts ExportKindInfo(ExportKind kind);

// What the dialog shows for a kind: its caption and its message, translated (8-bit texts). The
// dialog's memo shows the message with the path of the file to be written on the next line.
struct ExportDialogTexts {
    std::string caption;
    std::string message;
};
ExportDialogTexts ExportDialogTextsFor(ExportKind kind, const Translator& translate = {});

// Export file extensions.
inline constexpr const char* XmlExtension = ".XML";
inline constexpr const char* DepthExtension = "_DEPTH.TXT";
inline constexpr const char* BaremeExtension = ".TXT";
inline constexpr const char* JauExtension = ".JAU";

// Settings sections of the options.
inline constexpr const char* SettingsSection = "Settings";
inline constexpr const char* BaremeSettingsSection = "BaremeSettings";

// The BAREME water level read when none is stored; below AbsentWaterLevelLimit counts as absent.
inline constexpr double AbsentWaterLevel = -99999.0;
inline constexpr double AbsentWaterLevelLimit = -99990.0;

struct ExportOptions {
    // Program settings, "Settings"
    DecimalSeparator decimalSeparator = DecimalSeparator::Point;
    BiberVersion biberVersion = BiberVersion::V5;
    XmlUnits xmlUnits = XmlUnits::Metric;              // MetricStageCm: "Metric, Stage in centimeters"
    DepthReference depthReference = DepthReference::Surface;
    DepthSign depthSign = DepthSign::Negative;
    std::string depthOffset = "0";     // DepthOutputOffset, the field's text
    // Measurement settings, "Settings"
    std::string stationNr;             // StationNr
    // Measurement settings, "BaremeSettings"
    std::string baremeStationId;       // StationIdentification
    std::string baremeMeasurementNr;   // MeasurementNr
    std::string baremeWaterLevel;      // WaterLevel, the field's text (centimetres)
    BaremeUnits baremeUnits = BaremeUnits::Centimeters;
    // BAREME dialog labels: the gauge readings at start and end
    std::string baremeStartLabel;      // "%d cm"
    std::string baremeEndLabel;

    ExportKind kind = ExportKind::None;

    // Dialog creation: every program-settings option from its key, defaults when absent. The
    // station number and the BAREME values are not read here.
    void LoadProgramSettings(const IniFile& program);

    // Showing for a kind. For XML the station number comes from the main window's field, or from
    // the measurement settings when that field is empty and such a file is open.
    void Show(ExportKind k, const std::string& mainStationNr, const IniFile* measurement);

    // Closing, with OK or with Cancel alike: stores the kind's options (depth file: its three keys;
    // XML: its six keys and the station number, which also goes back to the main window's field),
    // the depth reference for every kind, and sets the kind back to None. False when a write failed.
    bool Close(IniFile& program, IniFile* measurement, std::string& mainStationNr);

    // BAREME preparation from the measurement (before the dialog shows): the two gauge labels, the
    // units, numbers and station from the measurement settings, and the water level: the stored
    // one, or when absent the end reading in whole centimetres if both readings are equal, else
    // -99999 (which the user must overwrite). gauge readings in metres.
    void PrepareBareme(const IniFile* measurement, float gaugeStart, float gaugeEnd);

    // The OK check of the BAREME dialog: the first empty of station identification, measurement
    // number, water level, as (key, default text) of its error; nothing when all three are filled.
    struct MissingField {
        const char* field;      // "StationIdentification", "MeasurementNr", "WaterLevel"
        const char* messageKey;
        const char* messageDefault;
    };
    std::optional<MissingField> CheckBaremeOk() const;

    // The water level field's text as a number; on failure the conversion error text.
    std::optional<double> BaremeWaterLevelValue(std::string* error = nullptr) const;

    // After OK, before writing: the BAREME values into the measurement settings. False (nothing
    // stored) when the water level text is not a number, or when a write failed; error says why.
    bool StoreBaremeAfterOk(IniFile& measurement, std::string* error = nullptr) const;
};

} // namespace fm
