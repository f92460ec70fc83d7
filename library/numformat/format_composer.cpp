/*
 * Turns settings into a format string by handing them to the composer for their "Type", and
 * supplies the style and time-part codes that composers share.
 */
#include "library/numformat/format_composer.h"

#include "library/numformat/format_composers.h"

namespace klib {

std::u16string ComposeFormatString(const FormatSettingSource& source) {
    FormatSettings settings;
    return ReadFormatSettings(source, settings) ? ComposeFormat(settings) : std::u16string();
}

std::u16string ComposeFormat(const FormatSettings& settings) {
    switch (settings.type) {
        case 1: return ComposeNumberFormat(settings);
        case 2: return ComposeDateFormat(settings);
        case 3: return ComposeTimeFormat(settings);
        case 4: return ComposeDateTimeFormat(settings);
        case 5: return ComposeElapsedFormat(settings);
        case 6: return ComposeAngleFormat(settings);
        // The name goes in as it stands, so "General" gives "[L;General]"; an empty name gives no
        // directive at all.
        case 8: return settings.name.empty() ? std::u16string() : u"[L;" + settings.name + u"]";
        default: return {};
    }
}

int32_t NumberCodeStyle(int32_t numType, std::u16string& directive) {
    directive.clear();
    if (numType == 4) directive = u"[N;1]";
    if (numType == 5) directive = u"[N;2]";
    // The directive carries the numeral choice, so the codes themselves stay single letters.
    if (numType == 4 || numType == 5) return 1;
    return numType >= 1 && numType <= 3 ? numType : 0;
}

namespace {
// Style 2 doubles the lower-case letter and style 3 the upper-case one, so minutes give "nn" and
// "NN".
std::u16string CodeOf(int32_t style, char16_t lower, char16_t upper) {
    switch (style) {
        case 1: return std::u16string(1, lower);
        case 2: return std::u16string(2, lower);
        case 3: return std::u16string(2, upper);
        default: return {};
    }
}
}  // namespace

std::u16string HoursCode(int32_t style) { return CodeOf(style, u'h', u'H'); }
std::u16string MinutesCode(int32_t style) { return CodeOf(style, u'n', u'N'); }
std::u16string SecondsCode(int32_t style) { return CodeOf(style, u's', u'S'); }

}  // namespace klib
