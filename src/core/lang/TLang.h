#pragma once
// Language lookup. Every message, caption and table title passes through Translate(key, English
// default): the text stored under that key in section [Text] of the selected language file, or
// the default when there is none. Texts are Windows-1252 bytes like every 8-bit text of the
// program (convert with cp1252ToUtf8 at the GUI/terminal boundary).
//
// Files, found through the data-file lookup (support/DataFiles.h: beside the program, then
// ../share/flowmere/, then the XDG data folders):
//   LANGUAGE.INI              [Languages] CODE=Name ... ; [Settings] SelectedLanguage=position (from 0)
//   <program>_<CODE>.LNG      [Text] key = "text"  (e.g. flowmere_DE.LNG for the program flowmere)
//   A text is one line: a line break in it is written \n and a backslash \\ (EncodeText); a
//   lookup turns \n back into the break its English text uses (CR LF or LF).
//   DEFAULT.LNG               when missing at start, every lookup is recorded and the template is
//                             written by Finish(): "[Text]" then one line per lookup. It goes beside
//                             a portable program, else to $XDG_DATA_HOME/flowmere/.
// The selected position is the user's state: it is stored in the LANGUAGE.INI found only when that
// file lies beside a portable program that may write there (the build tree); otherwise (installed,
// read-only) it goes to $XDG_CONFIG_HOME/flowmere/LANGUAGE.INI, which then holds just [Settings] and
// whose SelectedLanguage wins over the shipped file's.
//
// The process-wide instance is lang(). Code that looks texts up takes a Translator
// (core/lang/Translator.h), whose one fallback is this component; Translate is what it calls.
// Before Start() (unit tests, tools) it has no files and every lookup returns its default.
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/IniFile.h"
#include "support/UserInterface.h"

namespace fm {

class TLang {
public:
    TLang() = default;

    // Start-up: reads the LANGUAGE.INI found for programPath's folder, decides recording mode (DEFAULT.LNG
    // missing), selects the stored position (default 1; a position outside the list selects the
    // first entry) and runs the selection change, reporting a missing language file through ui.
    // programPath names the program the language files are named after ("/opt/flowmere/flowmere").
    // A non-empty preferredCode selects the listed entry with that code (any case) in place of the
    // stored position; LanguageCode() then tells whether it was listed.
    void Start(const std::string& programPath, UserInterface* ui, std::string_view preferredCode = {});

    // key empty -> defaultText without a lookup. In recording mode every call is appended to the
    // template, duplicates included. A stored text whose printf conversions differ from the
    // default's (FormatCheck.h) is not used: the default is returned and the entry is reported
    // once per selected file through the warning sink.
    std::string Translate(std::string_view key, std::string_view defaultText);

    // Two-letter code of the selected language, "EN" until a selection is made.
    std::string LanguageCode() const;
    // SelectedLanguage as stored (the user's choice, else the shipped LANGUAGE.INI's; default 0). Callers indexing a table with it
    // check the range themselves.
    int SelectedIndex() const;

    // The language list: "CODE - Name" entries in file order ("EN - English" alone when
    // LANGUAGE.INI is missing or has no [Languages]).
    std::vector<std::string> LanguageEntries() const;
    // Position of the entry selected in the list.
    int SelectedEntry() const;
    // Path of the language file of the selected entry (shown as "Language text file:"); when the
    // file is missing, the path it belongs at (beside LANGUAGE.INI).
    std::string LanguageFilePath() const;
    bool Recording() const;

    // Selection change: selects entry position (out of range -> first entry). A missing language
    // file is reported as "File not found: " + path; outside recording mode the previous file
    // then stays in use. Returns true when the new file was taken into use.
    bool SelectLanguage(int position, UserInterface* ui);
    // Dialog closed: stores the selected position as SelectedLanguage (see above for which file).
    bool StoreSelection();
    // The file StoreSelection writes.
    std::string SelectionFilePath() const;

    // Where rejected entries are reported (UTF-8 text; standard error when none is set).
    void SetWarningSink(std::function<void(const std::string&)> sink);

    // Called after a new language file was taken into use (the GUI retranslates its windows).
    void SetLanguageChangedHook(std::function<void()> hook);

    // Exit: in recording mode writes the template to DEFAULT.LNG (atomically) and stops
    // recording. Returns false with error set when the file cannot be written.
    bool Finish(std::string* error = nullptr);
    // The recorded template lines (first "[Text]"); empty outside recording mode.
    std::vector<std::string> RecordedLines() const;
    // For a program that never writes the template (the CLI): lookups are no longer stored, so a
    // long batch does not grow. Recording mode and its rule for a missing language file stay.
    void DropTemplate();

    // Language file path for a program and code: program path with its extension replaced by
    // "_" + code + ".LNG".
    static std::string LanguageFileFor(const std::string& programPath, std::string_view code);

    // A text as a language file holds it: each line break (CR LF, LF or CR) as \n, each backslash
    // as \\.
    static std::string EncodeText(std::string_view text);
    // A stored text back: \n is a line break written like the first break of the English text
    // (CR LF when it has none: the program's messages use CR LF), \\ a backslash; any other
    // backslash stays as it stands.
    static std::string DecodeText(std::string_view stored, std::string_view englishText);

    // Recording stops growing beyond this many lines (a run that never ends must not eat memory).
    static constexpr size_t kMaxRecordedLines = 1000000;

private:
    bool selectLocked(int position, UserInterface* ui, std::function<void()>& hookToRun);
    int storedSelection(int defaultPosition) const;

    mutable std::mutex mutex_;
    std::string programPath_;
    std::string programDir_;
    std::string languageFolder_; // holds LANGUAGE.INI (the program's folder when there is none)
    std::string code_ = "EN";
    bool recording_ = false;
    bool keepTemplate_ = true;
    std::vector<std::string> recorded_;
    IniFile languageIni_;    // the language list (read only unless sharedSelection_)
    IniFile selectionIni_;   // the user's own LANGUAGE.INI with the selection
    bool sharedSelection_ = false;
    std::vector<std::string> entries_{"EN - English"};
    int selectedEntry_ = 0;
    std::string languageFilePath_;
    IniFile texts_; // the language file in use (read once when selected)
    std::function<void()> hook_;
    std::function<void(const std::string&)> warningSink_;
    std::set<std::string> rejectedKeys_; // upper-case keys reported for the file in use
};

// The one language component of the process.
TLang& lang();

} // namespace fm
