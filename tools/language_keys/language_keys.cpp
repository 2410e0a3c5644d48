// language_keys: prints the texts the program looks up from its tables (measurement methods,
// quality issues and their actions, the export kinds, the ZOX data text of every measurement
// method) as `key = "English text"` lines, one per key. A recording run only meets the entries its example files use; tools/record_language.sh adds
// these so that the language files hold every one.
#include <cstdio>
#include <set>
#include <string>

#include "core/compute/QualityIssues.h"
#include "core/export/ExportOptions.h"
#include "core/export/ZoxDataText.h"
#include "core/model/MeasurementMethod.h"

int main() {
    using namespace fm;
    std::set<std::string> seen;
    auto print = [&](const std::string& key, const std::string& text) {
        if (key.empty() || !seen.insert(key).second) return;
        std::printf("%s = \"%s\"\r\n", key.c_str(), text.c_str());
    };
    const Translator record = [&](const std::string& key, const std::string& text) {
        print(key, text);
        return text;
    };
    for (int code = 0; code <= LastNamedMethod; ++code) print(MeasurementMethodName(code), MeasurementMethodName(code));
    // Kinds and actions beyond the tables give the "unknown" texts, which are asked for too.
    for (int kind = 0; kind < 64; ++kind) {
        QualityIssueText(kind, record);
        for (int action = 0; action < 8; ++action) QualityActionText(kind, action, record);
    }
    for (ExportKind kind : {ExportKind::Xml, ExportKind::Depth, ExportKind::Bareme, ExportKind::Jau}) {
        const ExportKindTexts t = ExportKindInfo(kind);
        print(t.captionKey, t.captionDefault);
        print(t.messageKey, t.messageDefault);
    }
    // The data text's lines depend on the measurement method (surface and ice factors).
    for (int code = 0; code <= LastNamedMethod; ++code) {
        CDischarge d;
        d.measurement.measurementMethod = static_cast<int16_t>(code);
        BuildZoxDataText(d, DischargeResult{}, {}, ZoxDataTextOptions{}, record, 0);
    }
    return 0;
}
