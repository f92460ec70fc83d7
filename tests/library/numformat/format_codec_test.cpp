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

using Setting = std::pair<std::u16string_view, FormatSettingValue>;
constexpr std::u16string_view kNone = u"(なし)";

std::string Narrow(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

DisplayFormat FormatOf(std::initializer_list<Setting> settings) {
    DisplayFormat format;
    for (const Setting& setting : settings) format.Set(setting.first, setting.second);
    return format;
}

std::u16string Compose(const DisplayFormat& format) { return ComposeFormatString(DisplayFormatSource(format)); }

struct ParseCase {
    std::u16string_view format;
    std::initializer_list<Setting> expected;
};

TEST(FormatStringReading, GivesTheSettingsOfEachKind) {
    using T = std::u16string;
    const ParseCase cases[] = {
        {u"#,##0",
         {{u"Type", 1}, {u"Group", 2}, {u"DecPl", 0}, {u"Sep", 2}, {u"Zero", 2}, {u"IntPl", 0},
          {u"EnableIntPl", false}, {u"FillChar", T(kNone)}, {u"Symbol", T(kNone)}, {u"Color", -1}, {u"Minus", T(u"-")}}},
        {u"#,##0.00;[C;R255G0B0]!-#,##0.00", {{u"DecPl", 2}, {u"Minus", T(u"-")}, {u"Color", 255}, {u"Zero", 2}}},
        {u"0;[C;Red]-0", {{u"Color", 255}}},
        {u"0;[C;赤]-0", {{u"Color", 255}}},
        {u"0;[C;blue]-0", {{u"Color", 0xFF0000}}},
        {u"0.0%", {{u"Unit", 2}, {u"DecPl", 1}}},
        {u"#,##0,,", {{u"Unit", 4}}},
        {u"0;(0)", {{u"Minus", T(u"( )")}}},
        {u"0;-0;\"±\"0", {{u"Zero", 3}}},
        {u"\\#,##0", {{u"Symbol", T(u"\\")}, {u"SymbolPos", 1}}},
        {u"0\"a\"\"\"", {{u"Symbol", T(u"a\"")}}},
        {u"0.00E+00", {{u"Group", 3}, {u"DecPl", 2}}},
        {u"[D;2]hh:nn:ss", {{u"Type", 3}, {u"Group", 3}, {u"NumType", 2}, {u"TimeOrder", 1}, {u"TimeSep", 1}}},
        {u"hh:nn:ss", {{u"Type", 5}, {u"Order", 1}, {u"NumType", 2}, {u"Sep", 1}, {u"Sec", false}}},
        {u"n:ss.ss", {{u"Type", 5}, {u"Order", 3}, {u"Sec", true}}},
        {u"[A;2]h\"度\"n\"分\"", {{u"Type", 6}, {u"Order", 2}, {u"Sep", 1}, {u"Unit", 1}}},
        {u"yyyy/mm/dd", {{u"Type", 2}, {u"DateOrder", 1}, {u"Year", 1}, {u"NumType", 2}, {u"DateSep", 1}}},
        {u"mm/dd", {{u"NumType", 2}, {u"DateOrder", 6}}},
        {u"gggjj\"年\"m\"月\"", {{u"Year", 3}, {u"NumType", 2}, {u"DateSep", 6}, {u"DateOrder", 4}}},
        {u"yyyy/mm/dd hh:nn", {{u"Type", 4}, {u"Group", 4}, {u"TimeOrder", 2}}},
        {u"[S;p;\"am\";\"pm\"] h:nn", {{u"Type", 3}, {u"AMPM", 3}, {u"AMPMPos", 1}}},
        {u"[Q;2;4;1]yyyy\"年度\" [S;q;\"上\";\"下\"]\"期\"",
         {{u"Group", 6}, {u"Period", FiscalPeriod{1, 4, 1}}, {u"DateOrder", 11}, {u"DateSep", 7}}},
        {u"[L;General]", {{u"Type", 1}, {u"Group", 1}, {u"Color", -1}, {u"EnableIntPl", 0}, {u"Name", T(u"General")}}},
        {u"[L;general date]", {{u"Type", 2}, {u"Group", 1}, {u"Period", std::monostate{}}}},
        {u"[L;Other]", {{u"Type", 8}, {u"Name", T(u"Other")}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(Narrow(c.format));
        const std::optional<DisplayFormat> format = ParseFormatString(c.format);
        ASSERT_TRUE(format.has_value());
        for (const Setting& setting : c.expected) {
            const FormatSettingValue* value = format->Find(setting.first);
            ASSERT_NE(value, nullptr) << Narrow(setting.first);
            EXPECT_TRUE(*value == setting.second) << Narrow(setting.first);
        }
    }
    EXPECT_EQ(ParseFormatString(u"[L;Other]")->Entries().size(), 2u);
}

TEST(FormatStringReading, GivesNoArrayForTextFormatsAndOpenQuotesOrBrackets) {
    for (const std::u16string_view format :
         {u"@", u"@;0", u"&", u"", u"abc", u"0\"open", u"0;[C;Red", u"[L;General", u"\"", u"yyyy[", u"0!"}) {
        SCOPED_TRACE(Narrow(format));
        if (format == u"0!") {
            EXPECT_TRUE(ParseFormatString(format).has_value());  // an escape at the end escapes nothing
        } else {
            EXPECT_FALSE(ParseFormatString(format).has_value());
        }
    }
}

struct ComposeCase {
    std::initializer_list<Setting> settings;
    std::u16string_view expected;
};

TEST(FormatComposing, WritesEachKindWithItsDefaults) {
    using T = std::u16string;
    const ComposeCase cases[] = {
        {{}, u""},
        {{{u"Type", 7}}, u""},
        {{{u"Type", 1}}, u"[L;General]"},
        {{{u"Type", 1}, {u"Group", 1}, {u"DecPl", 5}, {u"Sep", 2}}, u"[L;General]"},
        {{{u"Type", 1}, {u"Group", 2}, {u"Sep", 2}, {u"DecPl", 2}, {u"Color", -1}}, u"#,##0.00"},
        {{{u"Type", 1}, {u"Group", 2}, {u"Sep", 2}, {u"DecPl", 2}, {u"Color", 255}}, u"#,##0.00;[C;R255G0B0]!-#,##0.00"},
        {{{u"Type", 1}, {u"Group", 2}, {u"DecPl", 1}, {u"Unit", 2}, {u"Color", -1}}, u"0.0%"},
        {{{u"Type", 1}, {u"Group", 2}}, u"0;[C;R1G0B0]!-0"},
        {{{u"Type", 1}, {u"Group", 2}, {u"Color", 0x1000000}}, u"0;[C;RGB]!-0"},
        {{{u"Type", 1}, {u"Group", 2}, {u"Color", -1}, {u"Plus", T(u"+")}}, u"!+0;!-0;0"},
        {{{u"Type", 1}, {u"Group", 2}, {u"Color", -1}, {u"Plus", T(u"plus")}}, u"\"plus\"0;!-0;0"},
        {{{u"Type", 1}, {u"Group", 2}, {u"Color", -1}, {u"Minus", T(u"()")}, {u"Symbol", T(u"円")}},
         u"!円0;\"円(\"0!)"},
        {{{u"Type", 1}, {u"Group", 2}, {u"Color", -1}, {u"Zero", 4}}, u"0;!-0;!-#"},
        {{{u"Type", 1}, {u"Group", 2}, {u"Color", -1}, {u"Symbol", T(u"$")}}, u"$0"},
        {{{u"Type", 1}, {u"Group", 2}, {u"Color", -1}, {u"Sep", 2}, {u"IntPl", 5}, {u"EnableIntPl", true},
          {u"FillChar", T(u"0")}},
         u"[?;0]??,??0"},
        {{{u"Type", 1}, {u"Group", 2}, {u"Color", -1}, {u"Sep", 3}},
         u"[V;3]#\"垓\"####\"京\"####\"兆\"####\"億\"####\"万\"####;[V;3]!-#\"垓\"####\"京\"####\"兆\"####\"億\"####\"万\"####;[V;3]0"},
        {{{u"Type", 2}, {u"Group", 2}}, u"yyy/m/d"},
        {{{u"Type", 2}, {u"Group", 2}, {u"NumType", 2}}, u"yyyy/mm/dd"},
        {{{u"Type", 2}, {u"Group", 1}}, u""},
        {{{u"Type", 2}, {u"Group", 2}, {u"DateOrder", 10}}, u"[D;2]d"},
        {{{u"Type", 2}, {u"Group", 2}, {u"DateSep", 6}, {u"Week", 3}}, u"yyy\"年\"m\"月\"d\"日\" www"},
        {{{u"Type", 4}, {u"Group", 1}}, u"[L;General Date]"},
        {{{u"Type", 4}, {u"DateOrder", 10}}, u"[D;2]d h:n:s"},
        {{{u"Type", 3}, {u"NumType", 2}}, u"[D;2]hh:nn:ss"},
        {{{u"Type", 3}, {u"AMPM", 3}, {u"AMPMPos", 2}, {u"TimeOrder", 2}}, u"h:n [S;p;\"am\";\"pm\"]"},
        {{{u"Type", 5}}, u"h:n:s"},
        {{{u"Type", 5}, {u"Unit", 6}, {u"Sec", true}, {u"NumType", 2}}, u"[I;0]hh:nn:ss.ss"},
        {{{u"Type", 5}, {u"Sep", 7}, {u"Order", 3}}, u"n\"min\"s\"sec\""},
        {{{u"Type", 6}}, u"[A;2]h\"度\"n\"分\"s\"秒\""},
        {{{u"Type", 6}, {u"Unit", 3}, {u"Sep", 2}, {u"NumType", 4}}, u"[N;1][A;0]h!ﾟn!'s!\""},
        {{{u"Type", 8}, {u"Name", T(u"Other")}}, u"[L;Other]"},
    };
    for (const ComposeCase& c : cases) {
        SCOPED_TRACE(Narrow(c.expected));
        EXPECT_EQ(Narrow(Compose(FormatOf(c.settings))), Narrow(c.expected));
        EXPECT_TRUE(Compose(FormatOf(c.settings)) == c.expected);
    }
}

TEST(FormatComposing, RefusesPlaceCountsNoFormatHas) {
    for (const std::u16string_view name : {u"DecPl", u"IntPl", u"Unit"}) {
        DisplayFormat format = FormatOf({{u"Type", 1}, {u"Group", 2}, {u"EnableIntPl", true}, {u"FillChar", std::u16string(u"0")}});
        format.Set(name, 0x7FFFFFFF);
        EXPECT_THROW(Compose(format), kelto::CMacroException) << Narrow(name);
    }
}

TEST(FormatCodec, ReadsBackWhatItWrites) {
    for (const std::u16string_view format :
         {u"#,##0", u"#,##0.00;[C;R255G0B0]!-#,##0.00", u"0.0%", u"#,##0,,", u"0.00E+00", u"!+0;!-0;0",
          u"[D;2]hh:nn:ss", u"yyyy/mm/dd", u"yyy\"年\"m\"月\"d\"日\"", u"mmm!.! d", u"h:n:s", u"[I;0]hh:nn:ss.ss",
          u"[A;2]h\"度\"n\"分\"s\"秒\"", u"[L;General]", u"[L;Other]", u"yyyy/mm/dd hh:nn",
          u"[Q;2;4;1]yyyy\"年度\" [S;q;\"上\";\"下\"]\"期\"", u"[I;2]hh\"h.\"nn\"min.\"ss.ss\"sec.\""}) {
        SCOPED_TRACE(Narrow(format));
        const std::optional<DisplayFormat> array = ParseFormatString(format);
        ASSERT_TRUE(array.has_value());
        EXPECT_EQ(Narrow(Compose(*array)), Narrow(format));
        EXPECT_TRUE(Compose(*array) == format);
    }
}

TEST(FormatText, ColourNumbersWrapInsteadOfOverflowing) {
    EXPECT_EQ(ColorFromName(u"R0G255B0"), 0x00FF00);
    EXPECT_EQ(ColorFromName(u"G1"), 256);
    EXPECT_NO_FATAL_FAILURE(ColorFromName(u"R99999999999999999999G9999999999999B99999999999"));
}

}  // namespace
}  // namespace klib
