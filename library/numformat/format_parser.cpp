#include "library/numformat/format_parser.h"

#include <string>

#include "library/numformat/format_sections.h"
#include "library/numformat/format_text.h"
#include "library/numformat/section_parsers.h"

namespace klib {
namespace {

constexpr std::u16string_view kNoneText = u"(なし)";

void AddGeneralNumber(DisplayFormat& result) {
    result.Set(u"Type", 1);
    result.Set(u"Group", 1);
    result.Set(u"DecPl", 0);
    result.Set(u"Minus", std::u16string(u"-"));
    result.Set(u"Plus", std::u16string(kNoneText));
    result.Set(u"SignPos", 1);
    result.Set(u"Zero", 2);
    result.Set(u"Sep", 1);
    result.Set(u"FillChar", std::u16string(kNoneText));
    result.Set(u"IntPl", 0);
    result.Set(u"EnableIntPl", 0);
    result.Set(u"Symbol", std::u16string(kNoneText));
    result.Set(u"SymbolPos", 1);
    result.Set(u"Color", -1);
    result.Set(u"Unit", 1);
}

void AddGeneralDate(DisplayFormat& result) {
    result.Set(u"Type", 2);
    result.Set(u"Group", 1);
    result.Set(u"NumType", 1);
    result.Set(u"DateOrder", 1);
    result.Set(u"Year", 1);
    result.Set(u"Month", 1);
    result.Set(u"Week", 1);
    result.Set(u"Period", std::monostate{});
    result.Set(u"DateSep", 1);
}

void ReadNumberSections(const std::vector<std::u16string_view>& sections, DisplayFormat& result) {
    const bool secondIsNumber = sections.size() > 1 && ClassifyFormatSection(sections[1]) == SectionKind::kNumber;
    if (!secondIsNumber) {
        ParseNumberSection(NumberSectionMode::kOnly, sections[0], result);
        return;
    }
    ParseNumberSection(NumberSectionMode::kPositive, sections[0], result);
    ParseNumberSection(NumberSectionMode::kNegative, sections[1], result);
    if (sections.size() > 2 && ClassifyFormatSection(sections[2]) == SectionKind::kNumber) {
        ParseNumberSection(NumberSectionMode::kZero, sections[2], result);
    } else {
        result.Set(u"Zero", 2);
    }
}

}  // namespace

void ParseNamedSection(std::u16string_view section, DisplayFormat& result) {
    for (size_t i = 0; i < section.size(); ++i) {
        switch (section[i]) {
            case u'!':
            case u'*':
            case u'_': ++i; continue;
            case u'"': i = ClosingQuotePosition(section, i); continue;
            case u'[': break;
            default: continue;
        }
        const size_t close = ClosingBracketPosition(section, i);
        if (i + 1 < section.size() && section[i + 1] == u'L') {
            const size_t semicolon = section.find(u';', i);
            const size_t from = semicolon < close ? semicolon + 1 : close;
            result.Set(u"Type", 8);
            result.Set(u"Name", std::u16string(section.substr(from, close - from)));
            return;
        }
        i = close;
    }
}

std::optional<DisplayFormat> ParseFormatString(std::u16string_view format) {
    const std::optional<std::vector<std::u16string_view>> sections = SplitFormatSections(format);
    if (!sections) return std::nullopt;
    DisplayFormat result;
    switch (ClassifyFormatSection(sections->front())) {
        case SectionKind::kNumber: ReadNumberSections(*sections, result); break;
        case SectionKind::kDateTime:
        case SectionKind::kFiscalPeriod: ParseDateTimeSection(sections->front(), result); break;
        case SectionKind::kElapsed:
        case SectionKind::kAngle: ParseElapsedAngleSection(sections->front(), result); break;
        case SectionKind::kNamed: {
            ParseNamedSection(sections->front(), result);
            const std::u16string name(result.Text(u"Name"));  // the settings added may move it
            if (SameFormatName(name, u"General")) AddGeneralNumber(result);
            if (SameFormatName(name, u"General Date")) AddGeneralDate(result);
            break;
        }
        case SectionKind::kNone: return std::nullopt;
    }
    return result;
}

}  // namespace klib
