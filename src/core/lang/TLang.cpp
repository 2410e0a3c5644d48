/*
 * Implements the process-wide language component. It finds LANGUAGE.INI and the language files
 * through the data-file lookup, keeps the selected file's texts in memory and answers Translate
 * from them, falling back to the English default. Start must run first. One mutex guards every
 * member, and the language-changed hook is copied out under the lock and called after it is
 * released. When DEFAULT.LNG was missing at Start, lookups are recorded and Finish writes them as
 * the template.
 */
#include "core/lang/TLang.h"

#include <cstdio>
#include <limits>

#include "core/lang/FormatCheck.h"

#include "support/AtomicFile.h"
#include "support/DataFiles.h"
#include "support/Paths.h"
#include "support/Text.h"

namespace fm {

namespace {
constexpr const char* kTextSection = "Text";
constexpr const char* kSettingsSection = "Settings";
constexpr const char* kSelectedKey = "SelectedLanguage";
constexpr const char* kListFileName = "LANGUAGE.INI";
constexpr const char* kTemplateFileName = "DEFAULT.LNG";

// Language files are Windows-1252; one saved as UTF-8 with a byte-order mark is taken as UTF-8.
IniFile loadLanguageFile(const std::string& path) {
    auto data = readFile(path, IniFile::kMaxFileSize);
    // A file that cannot be read gives an empty IniFile, so every lookup then falls back to its
    // default.
    if (!data) return IniFile();
    // The mark is skipped and the rest is converted, so the texts are held in Windows-1252 either
    // way.
    if (data->size() >= 3 && data->compare(0, 3, "\xEF\xBB\xBF") == 0) return IniFile::fromText(utf8ToCp1252(data->substr(3)));
    return IniFile::fromText(*data);
}
} // namespace

std::string TLang::EncodeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\r' || c == '\n') {
            out += "\\n";
            // A CR LF pair yields a single \n escape, the same as a lone CR or a lone LF.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string TLang::DecodeText(std::string_view stored, std::string_view englishText) {
    // A stored text without a backslash has no escapes and is returned unchanged.
    if (stored.find('\\') == std::string_view::npos) return std::string(stored);
    const size_t firstBreak = englishText.find_first_of("\r\n");
    // An English text "A\nB" makes \n decode to LF; "A\r\nB", or a text with no break at all,
    // makes it decode to CR LF.
    const char* lineBreak = firstBreak != std::string_view::npos && englishText[firstBreak] == '\n' ? "\n" : "\r\n";
    std::string out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        // A backslash before any other character, or one at the very end, is copied as it stands.
        if (stored[i] == '\\' && i + 1 < stored.size() && (stored[i + 1] == 'n' || stored[i + 1] == '\\')) {
            out += stored[i + 1] == 'n' ? lineBreak : "\\";
            ++i;
        } else {
            out += stored[i];
        }
    }
    return out;
}

std::string TLang::LanguageFileFor(const std::string& programPath, std::string_view code) {
    std::string suffix = "_";
    suffix.append(code).append(".LNG");
    return ChangeFileExt(programPath, suffix);
}

void TLang::Start(const std::string& programPath, UserInterface* ui, std::string_view preferredCode) {
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        programPath_ = programPath;
        programDir_ = DirectoryOf(programPath);
        code_ = "EN";
        // Recording is decided only here: a DEFAULT.LNG missing at start turns it on, and the
        // template then begins with the section header.
        recording_ = FindDataFile(kTemplateFileName, programDir_).empty();
        recorded_.clear();
        if (recording_) recorded_.push_back("[Text]");
        const std::string listPath = FindDataFile(kListFileName, programDir_);
        languageFolder_ = listPath.empty() ? DataFolders(programDir_).front() : DirectoryOf(listPath);
        languageIni_ = listPath.empty() ? IniFile() : IniFile(listPath);
        // The selection is the user's: it stays in the list file only where that file lies beside a
        // portable program that may write there; otherwise the user's own LANGUAGE.INI holds it.
        const bool besideWritable = !listPath.empty() && languageFolder_ == DataFolders(programDir_).front() &&
                                    WritableFolder(programDir_, UserFolderKind::Config) == languageFolder_;
        sharedSelection_ = besideWritable;
        selectionIni_ = besideWritable ? IniFile() : IniFile(UserFolder(UserFolderKind::Config) + kListFileName);
        entries_.clear();
        for (const auto& [key, value] : languageIni_.sectionValues("Languages")) entries_.push_back(key + " - " + value);
        if (entries_.empty()) entries_.push_back("EN - English");
        texts_ = IniFile();
        languageFilePath_.clear();
        // Here the stored position defaults to 1, unlike SelectedIndex's 0. A preferred code
        // matching an entry's first two letters overrides it; a code matching no entry leaves the
        // stored position in place.
        int position = storedSelection(1);
        if (!preferredCode.empty())
            for (size_t i = 0; i < entries_.size(); ++i)
                if (equalsIgnoreCase(entries_[i].substr(0, 2), preferredCode)) {
                    position = static_cast<int>(i);
                    break;
                }
        selectLocked(position, ui, hook);
    }
    if (hook) hook();
}

int TLang::storedSelection(int defaultPosition) const {
    constexpr int kNone = std::numeric_limits<int>::min();
    if (!sharedSelection_) {
        // kNone marks an absent key, so any value in the user's own file, even 0, wins over the
        // shipped file's value.
        const int own = selectionIni_.readInteger(kSettingsSection, kSelectedKey, kNone);
        if (own != kNone) return own;
    }
    return languageIni_.readInteger(kSettingsSection, kSelectedKey, defaultPosition);
}

bool TLang::selectLocked(int position, UserInterface* ui, std::function<void()>& hookToRun) {
    // entries_ is never empty, because it starts with "EN - English" and Start adds that entry
    // when the list is empty, so position 0 always exists.
    if (position < 0 || position >= static_cast<int>(entries_.size())) position = 0;
    selectedEntry_ = position;
    code_ = entries_[static_cast<size_t>(position)].substr(0, 2);
    // The file name is built from the program's name and the code, then searched for in the data
    // folders like any data file.
    const std::string name = FileNameOf(LanguageFileFor(programPath_, code_));
    languageFilePath_ = FindDataFile(name, programDir_);
    if (languageFilePath_.empty()) {
        languageFilePath_ = languageFolder_ + name; // where it belongs, beside the list
        if (ui) ui->message(MessageKind::Error, "Error", "File not found: " + languageFilePath_);
        // Outside recording mode the entry, code and path already name the new language, while
        // texts_ still holds the previous file and no hook is handed back.
        if (!recording_) return false;
    }
    texts_ = loadLanguageFile(languageFilePath_);
    // Warnings are kept per file: a newly selected file may report its own rejected keys again.
    rejectedKeys_.clear();
    hookToRun = hook_;
    return true;
}

bool TLang::SelectLanguage(int position, UserInterface* ui) {
    std::function<void()> hook;
    bool taken;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        taken = selectLocked(position, ui, hook);
    }
    if (hook) hook(); // outside the lock: the hook translates windows through Translate
    return taken;
}

bool TLang::StoreSelection() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The shipped list file is written only when it lies beside a writable portable program;
    // otherwise the user's config folder is created first so the write has a folder to go into.
    if (sharedSelection_) return languageIni_.writeInteger(kSettingsSection, kSelectedKey, selectedEntry_);
    makeDirectories(DirectoryOf(selectionIni_.path()));
    return selectionIni_.writeInteger(kSettingsSection, kSelectedKey, selectedEntry_);
}

std::string TLang::SelectionFilePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sharedSelection_ ? languageIni_.path() : selectionIni_.path();
}

std::string TLang::Translate(std::string_view key, std::string_view defaultText) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The template grows only while recording, while the template is not dropped and while it is
    // below the line cap; lookups with an empty key are recorded too.
    if (recording_ && keepTemplate_ && recorded_.size() < kMaxRecordedLines) {
        // One line per lookup: a line break of the default is written as \n.
        recorded_.push_back(std::string(key) + " = \"" + EncodeText(defaultText) + "\"");
    }
    if (key.empty()) return std::string(defaultText);
    std::string value = DecodeText(texts_.readString(kTextSection, key, ""), defaultText);
    // An empty stored text counts as missing, so it never blanks a caption.
    if (value.empty()) return std::string(defaultText);
    if (!SameConversions(defaultText, value)) {
        // The file is outside input: a text that would take other arguments than the program
        // passes is never used.
        if (rejectedKeys_.insert(toUpperAscii(std::string(key))).second) {
            const std::string warning = "Language file " + languageFilePath_ + ": the text of " + std::string(key) +
                                        " does not take the values of its English text; the English text is used";
            if (warningSink_) warningSink_(warning);
            else std::fprintf(stderr, "flowmere: %s\n", warning.c_str());
        }
        return std::string(defaultText);
    }
    return value;
}

void TLang::SetWarningSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(mutex_);
    warningSink_ = std::move(sink);
}

void TLang::DropTemplate() {
    std::lock_guard<std::mutex> lock(mutex_);
    keepTemplate_ = false;
    recorded_.clear();
    recorded_.shrink_to_fit();
}

std::string TLang::LanguageCode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return code_;
}

int TLang::SelectedIndex() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return storedSelection(0);
}

std::vector<std::string> TLang::LanguageEntries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

int TLang::SelectedEntry() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return selectedEntry_;
}

std::string TLang::LanguageFilePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return languageFilePath_;
}

bool TLang::Recording() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return recording_;
}

std::vector<std::string> TLang::RecordedLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return recorded_;
}

void TLang::SetLanguageChangedHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    hook_ = std::move(hook);
}

bool TLang::Finish(std::string* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Nothing is written when not recording or after DropTemplate, and that counts as success.
    if (!recording_ || !keepTemplate_) return true;
    std::string out;
    for (const auto& line : recorded_) {
        out += line;
        out += "\r\n";
    }
    // Beside a portable program, else in the user's data folder, which the next start searches.
    WriteResult r = writeFileAtomic(WritableFolder(programDir_, UserFolderKind::Data) + kTemplateFileName, out);
    // On failure the recording and its lines stay, so a later Finish can try again; after a
    // successful write, later calls write nothing.
    if (!r) {
        if (error) *error = r.error;
        return false;
    }
    recording_ = false;
    recorded_.clear();
    return true;
}

TLang& lang() {
    static TLang instance;
    return instance;
}

} // namespace fm
