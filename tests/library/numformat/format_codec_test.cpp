/*
 * Checks the translation between format strings and display format settings in both directions.
 * The reading tests parse a string and look up chosen settings, the composing tests build settings
 * and compare the whole string, and the codec test runs one result through the other. A last test
 * covers colour names whose numbers are too large.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <variant>

#include "common/runtime/macro_error.h"
#include "library/numformat/display_format.h"
#include "library/numformat/format_composer.h"
#include "library/numformat/format_parser.h"
#include "library/numformat/format_text.h"

namespace klib {
namespace {

using F = FormatSetting;
using Setting = std::pair<FormatSetting, FormatSettingValue>;
// The text that stands for "no symbol" and "no fill character" in the settings; reading `#,##0`
// gives it for both.
constexpr std::u16string_view kNone = u"(なし)";

// Makes text printable in failure messages. Each UTF-16 unit from 0x80 up becomes one '?', so
// different Japanese texts can look alike here and equal narrow texts don't prove equal formats.
std::string Narrow(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Settings not listed stay unset, which is what lets the composing tests reach the composer's
// defaults.
DisplayFormat FormatOf(std::initializer_list<Setting> settings) {
    DisplayFormat format;
    for (const Setting& setting : settings) format.Set(setting.first, setting.second);
    return format;
}

std::u16string Compose(const DisplayFormat& format) { return ComposeFormatString(DisplayFormatSource(format)); }

// The expected list may be partial: settings a format gives beyond it go unchecked.
struct ParseCase {
    std::u16string_view format;
    std::initializer_list<Setting> expected;
};

TEST(FormatStringReading, GivesTheSettingsOfEachKind) {
    using T = std::u16string;
    // Colours hold red in the low byte, so Red is 255 and blue is 0xFF0000. The colour is read
    // from the section for negative numbers, and a format without one gives -1. Prefixes can
    // change the type: `hh:nn:ss` alone is type 5, but with `[D;2]` in front it is type 3. Names
    // inside `[L;...]` select a type of their own, and a name that isn't known, such as Other,
    // gives type 8.
    const ParseCase cases[] = {
        {u"#,##0",
         {{F::kType, 1}, {F::kGroup, 2}, {F::kDecPl, 0}, {F::kSep, 2}, {F::kZero, 2}, {F::kIntPl, 0},
          {F::kEnableIntPl, false}, {F::kFillChar, T(kNone)}, {F::kSymbol, T(kNone)}, {F::kColor, -1}, {F::kMinus, T(u"-")}}},
        {u"#,##0.00;[C;R255G0B0]!-#,##0.00", {{F::kDecPl, 2}, {F::kMinus, T(u"-")}, {F::kColor, 255}, {F::kZero, 2}}},
        {u"0;[C;Red]-0", {{F::kColor, 255}}},
        {u"0;[C;赤]-0", {{F::kColor, 255}}},
        {u"0;[C;blue]-0", {{F::kColor, 0xFF0000}}},
        {u"0.0%", {{F::kUnit, 2}, {F::kDecPl, 1}}},
        {u"#,##0,,", {{F::kUnit, 4}}},
        {u"0;(0)", {{F::kMinus, T(u"( )")}}},
        {u"0;-0;\"±\"0", {{F::kZero, 3}}},
        {u"\\#,##0", {{F::kSymbol, T(u"\\")}, {F::kSymbolPos, 1}}},
        {u"0\"a\"\"\"", {{F::kSymbol, T(u"a\"")}}},
        {u"0.00E+00", {{F::kGroup, 3}, {F::kDecPl, 2}}},
        {u"[D;2]hh:nn:ss", {{F::kType, 3}, {F::kGroup, 3}, {F::kNumType, 2}, {F::kTimeOrder, 1}, {F::kTimeSep, 1}}},
        {u"hh:nn:ss", {{F::kType, 5}, {F::kOrder, 1}, {F::kNumType, 2}, {F::kSep, 1}, {F::kSec, false}}},
        {u"n:ss.ss", {{F::kType, 5}, {F::kOrder, 3}, {F::kSec, true}}},
        {u"[A;2]h\"度\"n\"分\"", {{F::kType, 6}, {F::kOrder, 2}, {F::kSep, 1}, {F::kUnit, 1}}},
        {u"yyyy/mm/dd", {{F::kType, 2}, {F::kDateOrder, 1}, {F::kYear, 1}, {F::kNumType, 2}, {F::kDateSep, 1}}},
        {u"mm/dd", {{F::kNumType, 2}, {F::kDateOrder, 6}}},
        {u"gggjj\"年\"m\"月\"", {{F::kYear, 3}, {F::kNumType, 2}, {F::kDateSep, 6}, {F::kDateOrder, 4}}},
        {u"yyyy/mm/dd hh:nn", {{F::kType, 4}, {F::kGroup, 4}, {F::kTimeOrder, 2}}},
        {u"[S;p;\"am\";\"pm\"] h:nn", {{F::kType, 3}, {F::kAMPM, 3}, {F::kAMPMPos, 1}}},
        {u"[Q;2;4;1]yyyy\"年度\" [S;q;\"上\";\"下\"]\"期\"",
         {{F::kGroup, 6}, {F::kPeriod, FiscalPeriod{1, 4, 1}}, {F::kDateOrder, 11}, {F::kDateSep, 7}}},
        {u"[L;General]", {{F::kType, 1}, {F::kGroup, 1}, {F::kColor, -1}, {F::kEnableIntPl, 0}, {F::kName, T(u"General")}}},
        {u"[L;general date]", {{F::kType, 2}, {F::kGroup, 1}, {F::kPeriod, std::monostate{}}}},
        {u"[L;Other]", {{F::kType, 8}, {F::kName, T(u"Other")}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(Narrow(c.format));
        DisplayFormat format;
        // A failed assertion ends the whole test, so later rows are not tried; the trace above
        // names the row at fault.
        ASSERT_TRUE(ParseFormatString(c.format, format));
        for (const Setting& setting : c.expected) {
            const FormatSettingValue* value = format.Find(setting.first);
            // The pointer is dereferenced next, so a missing setting has to stop the test here.
            ASSERT_NE(value, nullptr) << Narrow(FormatSettingName(setting.first));
            EXPECT_TRUE(*value == setting.second) << Narrow(FormatSettingName(setting.first));
        }
    }
    // The table can't notice surplus settings, so the count is checked apart: a format known by
    // name alone carries its type and its name and nothing else.
    DisplayFormat other;
    ASSERT_TRUE(ParseFormatString(u"[L;Other]", other));
    EXPECT_EQ(other.Count(), 2u);
}

// A refused string must leave no settings behind, even when its start is readable: `0;[C;Red`
// begins with a valid section, yet the count stays 0.
TEST(FormatStringReading, GivesNoArrayForTextFormatsAndOpenQuotesOrBrackets) {
    for (const std::u16string_view format :
         {u"@", u"@;0", u"&", u"", u"abc", u"0\"open", u"0;[C;Red", u"[L;General", u"\"", u"yyyy[", u"0!"}) {
        SCOPED_TRACE(Narrow(format));
        DisplayFormat array;
        const bool known = ParseFormatString(format, array);
        EXPECT_EQ(known, format == u"0!");  // an escape at the end escapes nothing
        if (!known) EXPECT_EQ(array.Count(), 0u);
    }
}

// Unlike a ParseCase, the expected text here is the complete result.
struct ComposeCase {
    std::initializer_list<Setting> settings;
    std::u16string_view expected;
};

// Unset settings show as defaults in the output. A number format with no colour set gets the
// section `[C;R1G0B0]`, so rows about other settings pass -1 to keep it away. Without a group,
// type 1 is written as `[L;General]`, and with group 1 the decimal places and separator are
// ignored.
TEST(FormatComposing, WritesEachKindWithItsDefaults) {
    using T = std::u16string;
    const ComposeCase cases[] = {
        {{}, u""},
        {{{F::kType, 7}}, u""},
        {{{F::kType, 1}}, u"[L;General]"},
        {{{F::kType, 1}, {F::kGroup, 1}, {F::kDecPl, 5}, {F::kSep, 2}}, u"[L;General]"},
        {{{F::kType, 1}, {F::kGroup, 2}, {F::kSep, 2}, {F::kDecPl, 2}, {F::kColor, -1}}, u"#,##0.00"},
        {{{F::kType, 1}, {F::kGroup, 2}, {F::kSep, 2}, {F::kDecPl, 2}, {F::kColor, 255}}, u"#,##0.00;[C;R255G0B0]!-#,##0.00"},
        {{{F::kType, 1}, {F::kGroup, 2}, {F::kDecPl, 1}, {F::kUnit, 2}, {F::kColor, -1}}, u"0.0%"},
        {{{F::kType, 1}, {F::kGroup, 2}}, u"0;[C;R1G0B0]!-0"},
        {{{F::kType, 1}, {F::kGroup, 2}, {F::kColor, 0x1000000}}, u"0;[C;RGB]!-0"},
        {{{F::kType, 1}, {F::kGroup, 2}, {F::kColor, -1}, {F::kPlus, T(u"+")}}, u"!+0;!-0;0"},
        {{{F::kType, 1}, {F::kGroup, 2}, {F::kColor, -1}, {F::kPlus, T(u"plus")}}, u"\"plus\"0;!-0;0"},
        {{{F::kType, 1}, {F::kGroup, 2}, {F::kColor, -1}, {F::kMinus, T(u"()")}, {F::kSymbol, T(u"円")}},
         u"!円0;\"円(\"0!)"},
        {{{F::kType, 1}, {F::kGroup, 2}, {F::kColor, -1}, {F::kZero, 4}}, u"0;!-0;!-#"},
        {{{F::kType, 1}, {F::kGroup, 2}, {F::kColor, -1}, {F::kSymbol, T(u"$")}}, u"$0"},
        {{{F::kType, 1}, {F::kGroup, 2}, {F::kColor, -1}, {F::kSep, 2}, {F::kIntPl, 5}, {F::kEnableIntPl, true},
          {F::kFillChar, T(u"0")}},
         u"[?;0]??,??0"},
        {{{F::kType, 1}, {F::kGroup, 2}, {F::kColor, -1}, {F::kSep, 3}},
         u"[V;3]#\"垓\"####\"京\"####\"兆\"####\"億\"####\"万\"####;[V;3]!-#\"垓\"####\"京\"####\"兆\"####\"億\"####\"万\"####;[V;3]0"},
        {{{F::kType, 2}, {F::kGroup, 2}}, u"yyy/m/d"},
        {{{F::kType, 2}, {F::kGroup, 2}, {F::kNumType, 2}}, u"yyyy/mm/dd"},
        {{{F::kType, 2}, {F::kGroup, 1}}, u""},
        {{{F::kType, 2}, {F::kGroup, 2}, {F::kDateOrder, 10}}, u"[D;2]d"},
        {{{F::kType, 2}, {F::kGroup, 2}, {F::kDateSep, 6}, {F::kWeek, 3}}, u"yyy\"年\"m\"月\"d\"日\" www"},
        {{{F::kType, 4}, {F::kGroup, 1}}, u"[L;General Date]"},
        {{{F::kType, 4}, {F::kDateOrder, 10}}, u"[D;2]d h:n:s"},
        {{{F::kType, 3}, {F::kNumType, 2}}, u"[D;2]hh:nn:ss"},
        {{{F::kType, 3}, {F::kAMPM, 3}, {F::kAMPMPos, 2}, {F::kTimeOrder, 2}}, u"h:n [S;p;\"am\";\"pm\"]"},
        {{{F::kType, 5}}, u"h:n:s"},
        {{{F::kType, 5}, {F::kUnit, 6}, {F::kSec, true}, {F::kNumType, 2}}, u"[I;0]hh:nn:ss.ss"},
        {{{F::kType, 5}, {F::kSep, 7}, {F::kOrder, 3}}, u"n\"min\"s\"sec\""},
        {{{F::kType, 6}}, u"[A;2]h\"度\"n\"分\"s\"秒\""},
        {{{F::kType, 6}, {F::kUnit, 3}, {F::kSep, 2}, {F::kNumType, 4}}, u"[N;1][A;0]h!ﾟn!'s!\""},
        {{{F::kType, 8}, {F::kName, T(u"Other")}}, u"[L;Other]"},
    };
    for (const ComposeCase& c : cases) {
        SCOPED_TRACE(Narrow(c.expected));
        // The narrow comparison gives a readable message on failure; the exact one after it
        // catches differences that '?' hides.
        EXPECT_EQ(Narrow(Compose(FormatOf(c.settings))), Narrow(c.expected));
        EXPECT_TRUE(Compose(FormatOf(c.settings)) == c.expected);
    }
}

// A count of 0x7FFFFFFF must raise a macro error instead of being written out as that many places.
TEST(FormatComposing, RefusesPlaceCountsNoFormatHas) {
    for (const FormatSetting setting : {F::kDecPl, F::kIntPl, F::kUnit}) {
        // Each setting gets a fresh format, so just one value is out of range at a time. Integer
        // places are enabled and given a fill character so that their count is really used.
        DisplayFormat format = FormatOf({{F::kType, 1}, {F::kGroup, 2}, {F::kEnableIntPl, true}, {F::kFillChar, std::u16string(u"0")}});
        format.Set(setting, 0x7FFFFFFF);
        EXPECT_THROW(Compose(format), kelto::CMacroException) << Narrow(FormatSettingName(setting));
    }
}

// Works for strings in the form the composer itself writes. `0;[C;Red]-0` would not come back
// unchanged, since its colour 255 is written as `[C;R255G0B0]`.
TEST(FormatCodec, ReadsBackWhatItWrites) {
    for (const std::u16string_view format :
         {u"#,##0", u"#,##0.00;[C;R255G0B0]!-#,##0.00", u"0.0%", u"#,##0,,", u"0.00E+00", u"!+0;!-0;0",
          u"[D;2]hh:nn:ss", u"yyyy/mm/dd", u"yyy\"年\"m\"月\"d\"日\"", u"mmm!.! d", u"h:n:s", u"[I;0]hh:nn:ss.ss",
          u"[A;2]h\"度\"n\"分\"s\"秒\"", u"[L;General]", u"[L;Other]", u"yyyy/mm/dd hh:nn",
          u"[Q;2;4;1]yyyy\"年度\" [S;q;\"上\";\"下\"]\"期\"", u"[I;2]hh\"h.\"nn\"min.\"ss.ss\"sec.\""}) {
        SCOPED_TRACE(Narrow(format));
        DisplayFormat array;
        ASSERT_TRUE(ParseFormatString(format, array));
        EXPECT_EQ(Narrow(Compose(array)), Narrow(format));
        EXPECT_TRUE(Compose(array) == format);
    }
}

TEST(FormatText, ColourNumbersWrapInsteadOfOverflowing) {
    EXPECT_EQ(ColorFromName(u"R0G255B0"), 0x00FF00);
    // Green is the second byte, so 1 becomes 256, and the parts left out count as 0.
    EXPECT_EQ(ColorFromName(u"G1"), 256);
    // The resulting colour is left unchecked; what matters is that digits too long for an integer
    // do no harm.
    EXPECT_NO_FATAL_FAILURE(ColorFromName(u"R99999999999999999999G9999999999999B99999999999"));
}

}  // namespace
}  // namespace klib
