// The about box's lines and the choice of the user manual.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/help/About.h"
#include "core/help/Manual.h"

namespace fm {
namespace {

TEST(About, LinesOfTheVersionBlock) {
    VersionBlock b{"Flowmere", "River discharge", "0.1.0 (git 1a2b3c4)", "Made for hydrologists", "Jan  5 2021",
                   "09:08:07"};
    // Labelled lines pad their label to one width, comments stand alone, and date and time share
    // the last line.
    EXPECT_EQ(AboutLines(b), (std::vector<std::string>{"Product Name   :Flowmere", "Description    :River discharge",
                                                       "File Version   :0.1.0 (git 1a2b3c4)", "Made for hydrologists",
                                                       "Build date: Jan  5 2021, time: 09:08:07"}));
    EXPECT_EQ(AboutTitle(b), "About Flowmere");
    b.description.clear();
    b.comments.clear();
    // With description and comments empty, their two lines are left out, so 5 lines become 3.
    EXPECT_EQ(AboutLines(b).size(), 3u);
    // Without a version block there is one fallback line, and the title carries no product name.
    EXPECT_EQ(AboutLines(std::nullopt), std::vector<std::string>{"No version information available."});
    EXPECT_EQ(AboutTitle(std::nullopt), "About");
    // An empty second part leaves the version text unchanged.
    EXPECT_EQ(FileVersionText("0.1.0", ""), "0.1.0");
}

TEST(Manual, LanguageFirstThenEnglishInEveryFolder) {
    const std::vector<std::string> folders{"/opt/fm/bin/", "/opt/fm/share/flowmere/"};
    struct Case {
        std::set<std::string> present;
        const char* code;
        bool found;
        const char* path;
    };
    // The third case shows that every folder is searched for the language's manual before any
    // folder is searched for English. When nothing exists, the English path in the last folder
    // comes back with found false.
    const Case cases[] = {
        {{"/opt/fm/bin/FlowmereManual_DE.pdf", "/opt/fm/bin/FlowmereManual_EN.pdf"}, "DE", true,
         "/opt/fm/bin/FlowmereManual_DE.pdf"},
        {{"/opt/fm/bin/FlowmereManual_EN.pdf"}, "DE", true, "/opt/fm/bin/FlowmereManual_EN.pdf"},
        {{"/opt/fm/share/flowmere/FlowmereManual_DE.pdf", "/opt/fm/bin/FlowmereManual_EN.pdf"}, "DE", true,
         "/opt/fm/share/flowmere/FlowmereManual_DE.pdf"},
        {{}, "DE", false, "/opt/fm/share/flowmere/FlowmereManual_EN.pdf"},
        {{}, "EN", false, "/opt/fm/share/flowmere/FlowmereManual_EN.pdf"},
    };
    for (const Case& c : cases) {
        const ManualLookup r =
            FindManual(folders, c.code, [&](const std::string& p) { return c.present.count(p) > 0; });
        EXPECT_EQ(r.found, c.found) << c.path;
        EXPECT_EQ(r.path, c.path);
    }
    // The program folder itself is searched first.
    EXPECT_EQ(ManualFolders("/opt/fm/bin/").front(), "/opt/fm/bin/");
}

} // namespace
} // namespace fm
