/*
 * Reads an RTF string in one pass, counting group depth, and throws std::runtime_error with the
 * byte position on anything malformed. A working Paragraph collects text and formats from control
 * words. Each \par copies it into the Document, with its colour looked up in the colour table, and
 * clears only the text, so formats carry over until \pard or \plain. The font and colour tables
 * are tracked by the depth of the group that opened them. Page settings are taken only from
 * control words at depth 1.
 */
#pragma once
// A strict little RTF reader for the tests: it refuses what a word processor would choke on
// (unbalanced groups, bad control words, raw bytes above 127, text after the document) and gives
// back the paragraphs with their formats, so tests check structure, not bytes.
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

namespace rtftest {

struct Color {
    int r = 0, g = 0, b = 0;
};

struct Paragraph {
    std::string text;
    // Set from the second letter of \ql, \qc or \qr, so it is one of 'l', 'c' or 'r'.
    char align = 'l';
    int leftIndentTwips = 0;
    std::vector<int> tabsTwips;
    // Font size in half points, as \fs gives it: 24 is 12 pt.
    int halfPoints = 24;
    Color color;
};

struct Document {
    std::vector<Color> colors; // colour table, entry 0 = auto
    std::string font;          // name of font 0 as the font table gives it
    // At 1440 twips per inch the defaults are an 8.5 by 11 inch page with 1.25 inch side margins.
    int paperWidth = 12240, paperHeight = 15840, marginLeft = 1800, marginRight = 1800; // twips
    bool landscape = false;
    std::vector<Paragraph> paragraphs;
};

inline Document parse(const std::string& rtf) {
    // rfind from position 0 can only match at the start, so this is a prefix test.
    if (rtf.rfind("{\\rtf1", 0) != 0) throw std::runtime_error("no {\\rtf1 at start");
    Document doc;
    Paragraph cur;
    int colorIndex = 0;
    int depth = 0;
    // Both hold the depth of the group that opened the table, or -1 while outside it.
    int skipDepth = -1;      // inside fonttbl: ignore
    int colorTblDepth = -1;  // inside colortbl
    Color pending;
    size_t i = 0;
    bool ended = false;
    auto fail = [&](const std::string& why) { throw std::runtime_error(why + " at " + std::to_string(i)); };
    while (i < rtf.size()) {
        unsigned char c = static_cast<unsigned char>(rtf[i]);
        // Once the outer group has closed, only spaces and line breaks may follow.
        if (ended) {
            if (c != '\r' && c != '\n' && c != ' ') fail("text after the document");
            ++i;
            continue;
        }
        // Characters above 127 must arrive as \'hh escapes.
        if (c >= 0x80) fail("raw 8-bit byte");
        if (c == '{') {
            ++depth;
            ++i;
            continue;
        }
        if (c == '}') {
            if (depth == 0) fail("unbalanced }");
            // Depth is compared before the decrement, because the table was marked with the depth
            // its own group had.
            if (depth == skipDepth) skipDepth = -1;
            if (depth == colorTblDepth) colorTblDepth = -1;
            --depth;
            ++i;
            if (depth == 0) ended = true;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c == '\\') {
            ++i;
            if (i >= rtf.size()) fail("lone backslash");
            char n = rtf[i];
            // A control word is letters, an optional minus sign and digits, then one optional
            // space that belongs to the word. For \li-360 this gives word li, num -360 and hasNum
            // true; for \par, num stays 0 and hasNum is false.
            if (std::isalpha(static_cast<unsigned char>(n))) {
                std::string word;
                while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i]))) word += rtf[i++];
                bool hasNum = false;
                int num = 0, sign = 1;
                if (i < rtf.size() && rtf[i] == '-') {
                    sign = -1;
                    ++i;
                }
                while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i]))) {
                    hasNum = true;
                    num = num * 10 + (rtf[i++] - '0');
                }
                num *= sign;
                if (i < rtf.size() && rtf[i] == ' ') ++i;
                if (word == "fonttbl") skipDepth = depth;
                else if (depth == 1 && word == "paperw") doc.paperWidth = num;
                else if (depth == 1 && word == "paperh") doc.paperHeight = num;
                else if (depth == 1 && word == "margl") doc.marginLeft = num;
                else if (depth == 1 && word == "margr") doc.marginRight = num;
                else if (depth == 1 && word == "landscape") doc.landscape = true;
                else if (word == "colortbl") colorTblDepth = depth;
                else if (colorTblDepth == depth) {
                    // Colour components wait in pending until the ';' that ends the entry.
                    if (word == "red") pending.r = num;
                    else if (word == "green") pending.g = num;
                    else if (word == "blue") pending.b = num;
                } else if (skipDepth >= 0) {
                } else if (word == "pard") {
                    // \pard resets alignment, indent and tabs but not size or colour; \plain
                    // resets those two.
                    cur.align = 'l';
                    cur.leftIndentTwips = 0;
                    cur.tabsTwips.clear();
                } else if (word == "plain") {
                    cur.halfPoints = 24;
                    colorIndex = 0;
                } else if (word == "ql" || word == "qc" || word == "qr") cur.align = word[1];
                else if (word == "li" && hasNum) cur.leftIndentTwips = num;
                else if (word == "tx" && hasNum) cur.tabsTwips.push_back(num);
                else if (word == "fs" && hasNum) cur.halfPoints = num;
                else if (word == "cf" && hasNum) colorIndex = num;
                else if (word == "tab") cur.text += '\t';
                else if (word == "par") {
                    // The colour is resolved only at \par, so the last \cf before it colours the
                    // whole paragraph. With no colour table, even index 0 is out of range and
                    // fails.
                    if (colorIndex < 0 || colorIndex >= static_cast<int>(doc.colors.size())) fail("bad colour index");
                    cur.color = doc.colors[static_cast<size_t>(colorIndex)];
                    doc.paragraphs.push_back(cur);
                    // Only the text is cleared: alignment, indent, tabs and size stay for the next
                    // paragraph.
                    cur.text.clear();
                }
                continue;
            }
            if (n == '\\' || n == '{' || n == '}') {
                if (skipDepth < 0 && colorTblDepth < 0) cur.text += n;
                ++i;
                continue;
            }
            // \'hh adds one byte from two hex digits, e.g. \'e9 gives 0xE9. Decoded text may
            // therefore hold bytes above 127 that raw input may not.
            if (n == '\'') {
                if (i + 2 >= rtf.size() || !std::isxdigit(static_cast<unsigned char>(rtf[i + 1])) ||
                    !std::isxdigit(static_cast<unsigned char>(rtf[i + 2])))
                    fail("bad \\'hh");
                if (skipDepth < 0 && colorTblDepth < 0)
                    cur.text += static_cast<char>(std::stoi(rtf.substr(i + 1, 2), nullptr, 16));
                i += 3;
                continue;
            }
            // Only the star is skipped; the control word after it is handled like any other.
            if (n == '*') { // an optional destination follows
                ++i;
                continue;
            }
            fail(std::string("unknown control symbol ") + n);
        }
        // Inside the colour table, plain characters are dropped and each ';' closes an entry, so a
        // leading ';' gives auto entry 0 as 0,0,0.
        if (colorTblDepth == depth) {
            if (c == ';') {
                doc.colors.push_back(pending);
                pending = {};
            }
            ++i;
            continue;
        }
        // Font name characters are those one level inside the font table group, with semicolons
        // left out.
        if (skipDepth >= 0 && depth == skipDepth + 1 && c != ';') doc.font += static_cast<char>(c);
        // Only text directly in the outer group counts; text in nested groups is dropped.
        if (skipDepth < 0 && depth == 1) cur.text += static_cast<char>(c);
        ++i;
    }
    if (!ended) fail("document not closed");
    return doc;
}

} // namespace rtftest
