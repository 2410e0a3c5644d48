#pragma once
// Captions of the main window's labels as plain data: the window shows them, the summary memos and
// the report pair them with the field texts. Keys are the control names (lbWidth) and chart axis
// names (ChartDepth_LeftAxisCaption), as the language keys name them after "VevadiForm_";
// texts are Windows-1252 bytes, translated once at start and given their unit text once per run.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fm {

struct UnitScheme;

class Captions {
public:
    // The designed captions of every label the summary, memos and reports read.
    static const std::vector<std::pair<std::string, std::string>>& Defaults();

    Captions();
    // The caption of a control; an unknown name gives an empty text.
    const std::string& get(const std::string& name) const;
    void set(const std::string& name, std::string text) { texts_[name] = std::move(text); }
    const std::map<std::string, std::string>& all() const { return texts_; }

private:
    std::map<std::string, std::string> texts_;
};

// Appends the unit texts of the scheme to the captions that carry a unit, with no blank between
// (Width -> Width(m)). The caller keeps the once-per-run flag.
void AppendUnitCaptions(Captions& captions, const UnitScheme& scheme);

} // namespace fm
