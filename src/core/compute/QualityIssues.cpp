/*
 * Turns the quality issues stored in a vertical information record into translated lines. The
 * issue kind indexes kIssues, and that entry's table letter picks one of four action tables.
 * AppendQualityIssueLines reads the count and the kind/action byte pairs, then joins each issue's
 * text and action text into one line.
 */
#include "core/compute/QualityIssues.h"

namespace fm {

namespace {

struct IssueKind {
    const char* key;
    const char* text;
    // QualityActionText uses this letter to choose the action table; 0 makes every action of the
    // kind read "N/A".
    char table; // 'A'..'D', or 0 for none
};

const IssueKind kIssues[] = {
    {"PercentOfQ", " Percentage of Q in this vertical exceeds threshold", 'A'},
    {"LowCorrelation", " Correlation too low", 'B'},
    {"CorrelationFail", " Correlation check fail. Boundary issue ?", 'B'},
    {"StdTooHigh", " Standard deviation too high", 'B'},
    {"SNRTooLow", " SNR too low", 'B'},
    {"V8_10TooLarge", " Velocity at 8/10 of depth greater or equal to 2/10 of depth", 'C'},
    {"V2_10TooLarge", " Velocity at 2/10 of depth greater or equal to 2 x Velocity at 8/10 of depth", 'C'},
    {"FlowAngleTooLarge", " Flow angle too large", 'B'},
    {"TooDeepFor1Point", " Too deep for a single point measurement", 'D'},
    {"ManualDepth", " Using manual depth entry", 0},
};
constexpr int kIssueCount = static_cast<int>(sizeof(kIssues) / sizeof(kIssues[0]));

struct Action {
    const char* key; // nullptr: the text is not translated
    const char* text;
};

const Action kUnknown{"Action_Unknown", "Unknown"};
// Action code 0 of the Q-share table yields an empty text, returned untranslated because its key
// is null; the other tables give Unknown for code 0.
const Action kTableA[] = {{nullptr, ""}, {"Action_InsertVertical", "Insert a vertical"}, {"Action_Ignore", "Ignore"}};
const Action kTableB[] = {kUnknown, {"Action_Repeat", "Repeat measurement"}, {"Action_Skip", "Skip measurement"},
                          {"Action_Accept", "Accept"}};
const Action kTableC[] = {kUnknown, {"Action_Insert3rd", "Insert 3rd point"}, {"Action_Ignore", "Ignore"}};
const Action kTableD[] = {kUnknown, {"Action_To2Point", "Switch to 2-Point method"}, {"Action_Ignore", "Ignore"}};

template <size_t N>
std::string pick(const Action (&table)[N], int action, const Translator& translate) {
    // An action code that is negative or past the end of the table falls back to Unknown, so no
    // read goes beyond the array.
    const Action& a = (action >= 0 && action < static_cast<int>(N)) ? table[action] : kUnknown;
    return a.key ? translate(a.key, a.text) : std::string(a.text);
}

uint8_t byteAt(std::span<const uint8_t> record, size_t offset) {
    return offset < record.size() ? record[offset] : 0;
}

} // namespace

std::string QualityIssueText(int kind, const Translator& translate) {
    if (kind >= 0 && kind < kIssueCount) return translate(kIssues[kind].key, kIssues[kind].text);
    return translate("UnknownIssue", " Unknown Issue");
}

std::string QualityActionText(int kind, int action, const Translator& translate) {
    const char table = (kind >= 0 && kind < kIssueCount) ? kIssues[kind].table : 0;
    switch (table) {
    case 'A': return pick(kTableA, action, translate);
    case 'B': return pick(kTableB, action, translate);
    case 'C': return pick(kTableC, action, translate);
    case 'D': return pick(kTableD, action, translate);
    default: return "N/A";
    }
}

int AppendQualityIssueLines(std::span<const uint8_t> verticalInfo, std::vector<std::string>& lines,
                            const Translator& translate) {
    // The count is a little-endian 16-bit value in bytes 82 and 83; both bytes are unsigned, so it
    // is never negative.
    const int count = byteAt(verticalInfo, 82) | (byteAt(verticalInfo, 83) << 8);
    if (count > MaxQualityIssues) return 0;
    // The label is translated once and reused for every line.
    const std::string userAction = translate("UserAction", " User Action :");
    for (int i = 0; i < count; ++i) {
        // Each issue takes two bytes from offset 84 on: the kind, then the action in the low four
        // bits. The second issue therefore reads bytes 86 and 87.
        const int kind = byteAt(verticalInfo, 84 + 2 * i);
        const int action = byteAt(verticalInfo, 85 + 2 * i) & 0x0F;
        lines.push_back(" " + QualityIssueText(kind, translate) + "\r\n " + userAction + " " +
                        QualityActionText(kind, action, translate));
    }
    return count;
}

} // namespace fm
