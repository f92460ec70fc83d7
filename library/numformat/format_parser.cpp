/*
 * Splits a format string into sections, classifies the first and lets that kind choose the section
 * parser that fills the result. Only number formats go on to read later sections, for negative and
 * zero values. A named format stores its name, and the two general names then gain a full set of
 * number or date settings on top.
 */
#include "library/numformat/format_parser.h"

#include <string>

#include "library/numformat/format_sections.h"
#include "library/numformat/format_text.h"
#include "library/numformat/section_parsers.h"

namespace klib {
namespace {

constexpr std::u16string_view kNoneText = u"(なし)";

// Called after the name is stored: "Type" changes from 8 to 1 but keeps its first place, "Name"
// stays second, and the other settings follow.
void AddGeneralNumber(DisplayFormat& result) {
    result.Set(FormatSetting::kType, 1);
    result.Set(FormatSetting::kGroup, 1);
    result.Set(FormatSetting::kDecPl, 0);
    result.Set(FormatSetting::kMinus, std::u16string(u"-"));
    result.Set(FormatSetting::kPlus, std::u16string(kNoneText));
    result.Set(FormatSetting::kSignPos, 1);
    result.Set(FormatSetting::kZero, 2);
    result.Set(FormatSetting::kSep, 1);
    result.Set(FormatSetting::kFillChar, std::u16string(kNoneText));
    result.Set(FormatSetting::kIntPl, 0);
    result.Set(FormatSetting::kEnableIntPl, 0);
    result.Set(FormatSetting::kSymbol, std::u16string(kNoneText));
    result.Set(FormatSetting::kSymbolPos, 1);
    result.Set(FormatSetting::kColor, -1);
    result.Set(FormatSetting::kUnit, 1);
}

void AddGeneralDate(DisplayFormat& result) {
    result.Set(FormatSetting::kType, 2);
    result.Set(FormatSetting::kGroup, 1);
    result.Set(FormatSetting::kNumType, 1);
    result.Set(FormatSetting::kDateOrder, 1);
    result.Set(FormatSetting::kYear, 1);
    result.Set(FormatSetting::kMonth, 1);
    result.Set(FormatSetting::kWeek, 1);
    // Stored as an empty value, so "Period" is still present as an element of the array.
    result.Set(FormatSetting::kPeriod, std::monostate{});
    result.Set(FormatSetting::kDateSep, 1);
}

void ReadNumberSections(const FormatSections& sections, DisplayFormat& result) {
    // The second section decides the mode: unless it is a number, the first is read as the only
    // one and a third is not looked at.
    const bool secondIsNumber = sections.count > 1 && ClassifyFormatSection(sections.first[1]) == SectionKind::kNumber;
    if (!secondIsNumber) {
        ParseNumberSection(NumberSectionMode::kOnly, sections.first[0], result);
        return;
    }
    ParseNumberSection(NumberSectionMode::kPositive, sections.first[0], result);
    ParseNumberSection(NumberSectionMode::kNegative, sections.first[1], result);
    if (sections.count > 2 && ClassifyFormatSection(sections.first[2]) == SectionKind::kNumber) {
        ParseNumberSection(NumberSectionMode::kZero, sections.first[2], result);
    } else {
        // Without a number section for zero, the setting still has to be given a value here.
        result.Set(FormatSetting::kZero, 2);
    }
}

}  // namespace

// Looks for the first bracket directive that begins with L and takes the text after its semicolon
// as the name. If there is none, `result` is left untouched.
void ParseNamedSection(std::u16string_view section, DisplayFormat& result) {
    for (size_t i = 0; i < section.size(); ++i) {
        switch (section[i]) {
            case u'!':
            case u'*':
            // The next character is skipped along with the sign, so an escaped bracket does not
            // open a directive.
            case u'_': ++i; continue;
            case u'"': i = ClosingQuotePosition(section, i); continue;
            // This `break` only leaves the switch and goes on to the bracket handling below,
            // whereas the other cases move on to the next character.
            case u'[': break;
            default: continue;
        }
        const size_t close = ClosingBracketPosition(section, i);
        if (i + 1 < section.size() && section[i + 1] == u'L') {
            const size_t semicolon = section.find(u';', i);
            // In "[L;General]" the semicolon is at 2 and the bracket closes at 10, so the name is
            // the 7 characters from 3. A semicolon missing or beyond the bracket gives an empty
            // name.
            const size_t from = semicolon < close ? semicolon + 1 : close;
            result.Set(FormatSetting::kType, 8);
            result.Set(FormatSetting::kName, std::u16string(section.substr(from, close - from)));
            return;
        }
        i = close;
    }
}

bool ParseFormatString(std::u16string_view format, DisplayFormat& result) {
    // Cleared before anything can fail, so a false return from the split leaves no old settings
    // behind.
    result.Clear();
    const std::optional<FormatSections> sections = SplitFormatSections(format);
    if (!sections) return false;
    switch (ClassifyFormatSection(sections->first[0])) {
        case SectionKind::kNumber: ReadNumberSections(*sections, result); break;
        case SectionKind::kDateTime:
        case SectionKind::kFiscalPeriod: ParseDateTimeSection(sections->first[0], result); break;
        case SectionKind::kElapsed:
        case SectionKind::kAngle: ParseElapsedAngleSection(sections->first[0], result); break;
        case SectionKind::kNamed: {
            ParseNamedSection(sections->first[0], result);
            const std::u16string name(result.Text(FormatSetting::kName));  // the settings added may move it
            if (SameFormatName(name, u"General")) AddGeneralNumber(result);
            if (SameFormatName(name, u"General Date")) AddGeneralDate(result);
            break;
        }
        case SectionKind::kNone: return false;
    }
    return true;
}

}  // namespace klib
