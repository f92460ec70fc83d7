/*
 * Checks the reading of plain text out of RTF bytes. Accepted documents show which control words
 * yield characters, which groups are skipped, and how fallback characters and binary data are
 * stepped over. Refused documents must give the bad-data code and leave the caller's string as it
 * was.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "control/convert/rtf_text_reader.h"
#include "control/core/shell/engine_result_codes.h"

namespace vlk {
namespace {

// Only a view of the characters, without a copy, so the text must outlive the span.
std::span<const uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(RtfTextReader, ReadsParagraphsEscapesAndCharactersAndSkipsTheHeader) {
    struct Case {
        const char* name;
        std::string_view rtf;
        std::u16string_view text;
    };
    const Case cases[] = {
        {"paragraphs", R"({\rtf1\ansi one\par two\par})", u"one\ntwo\n"},
        {"header destinations", R"({\rtf1{\fonttbl{\f0 Mincho;}}{\colortbl;\red0;}{\stylesheet{s}}{\info{\title t}}body})",
         u"body"},
        {"unknown destination", R"({\rtf1{\*\unknown hidden}shown})", u"shown"},
        {"unicode with fallback", R"({\rtf1\uc1\u26085?\u-3?x})", u"日\uFFFDx"},
        {"fallback count", R"({\rtf1{\uc2\u26412\'96\'7b}\u26412 ?b})", u"本本b"},
        {"code page bytes", R"({\rtf1\'93\'fa\'96\'7b})", u"日本"},
        {"escaped symbols", R"({\rtf1 \{\}\\\~\_})", u"{}\\\u00A0-"},
        {"tab line page", R"({\rtf1 a\tab b\line c\page d})", u"a\tb\nc\fd"},
        {"groups keep text", R"({\rtf1 {\b bold} {\i it}})", u"bold it"},
        {"delimiting space and line ends", "{\\rtf1\\b\r\nx \\b0 y}", u"x y"},
        {"field result kept, instruction skipped", R"({\rtf1{\field{\*\fldinst HYPERLINK}{\fldrslt shown}}})", u"shown"},
        {"binary data skipped whole", R"({\rtf1 a{\pict\bin3 }}{}b})", u"ab"},
    };
    for (const Case& c : cases) {
        std::u16string text;
        EXPECT_EQ(ReadRtfText(BytesOf(c.rtf), text), engine_result::kOk) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST(RtfTextReader, RefusesDocumentsItCannotReadWhole) {
    std::string deep = "{\\rtf1 ";
    for (int32_t i = 0; i < kMaxRtfNesting + 1; ++i) deep += '{';
    // Among these are hex digits that are none, a number beyond 32 bits, a backslash with nothing
    // after it, and \bin9 with fewer than nine bytes left.
    const std::string_view cases[] = {
        "plain text",       "{\\rtf1 never closed", "{\\rtf1 {\\b unclosed }", deep,
        "{\\rtf1 \\'zz}",   "{\\rtf1 \\u12345678901 x}", "{\\rtf1 \\", "{\\rtf1 \\bin9 x}",
    };
    for (const std::string_view rtf : cases) {
        std::u16string text = u"kept";
        EXPECT_EQ(ReadRtfText(BytesOf(rtf), text), engine_result::kBadData) << rtf;
        // Text read before the error must not reach the caller.
        EXPECT_EQ(text, u"kept") << rtf;
    }
}

}  // namespace
}  // namespace vlk
