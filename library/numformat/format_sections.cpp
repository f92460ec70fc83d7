/*
 * Cuts a format string into sections and tells what kind of value each one formats. Both functions
 * make one pass from left to right and step over the same kinds of literal text with the helpers
 * of format_text.h, so a letter or separator inside a literal does not count. The splitter returns
 * views into the caller's string, which must outlive the result, and any of those views can be
 * handed to the classifier.
 */
#include "library/numformat/format_sections.h"

#include <algorithm>

#include "library/numformat/format_text.h"

namespace klib {

std::optional<FormatSections> SplitFormatSections(std::u16string_view format) {
    FormatSections sections;
    const auto add = [&sections](std::u16string_view section) {
        // Sections past the third are counted but not stored, so a count above 3 still shows that
        // the string had too many.
        if (sections.count < sections.first.size()) sections.first[sections.count] = section;
        ++sections.count;
    };
    size_t start = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        switch (format[i]) {
            case u'!':
            case u'*':
            // The unit after these marks is literal, so it is skipped before it can act as a
            // separator or open a quotation. "0!;0;#" therefore splits into "0!;0" and "#".
            case u'_': ++i; break;
            case u'"':
                i = ClosingQuotePosition(format, i);
                if (i >= format.size()) return std::nullopt;
                break;
            case u'[':
                i = ClosingBracketPosition(format, i);
                if (i >= format.size()) return std::nullopt;
                break;
            case u';':
                add(format.substr(start, i - start));
                start = i + 1;
                break;
            default: break;
        }
    }
    // After a final ";" `start` equals the size and the view is empty: "0;;" gives "0" and two
    // empty sections. An empty format counts as one empty section.
    add(format.substr(std::min(start, format.size())));
    return sections;
}

SectionKind ClassifyFormatSection(std::u16string_view section) {
    const FormatCursor text(section);
    bool timeSeen = false;
    for (size_t i = 0; i < section.size(); ++i) {
        const char16_t c = section[i];
        switch (c) {
            case u'!':
            case u'*':
            case u'<':
            case u'_': ++i; continue;
            case u'"': i = ClosingQuotePosition(section, i); continue;
            case u'#':
            case u'$':
            case u'%':
            case u',':
            case u'0':
            case u'?':
            case u'\\': return SectionKind::kNumber;
            case u'E':
            case u'e':
                // A letter E is an exponent when a sign follows; otherwise it decides nothing and
                // the scan goes on. At the end of the section `At` reads 0.
                if (text.At(i + 1) == u'+' || text.At(i + 1) == u'-') return SectionKind::kNumber;
                continue;
            case u'&':
            case u'@': return SectionKind::kNone;
            case u'/':
            case u'J':
            case u'M':
            case u'P':
            case u'W':
            case u'Y':
            case u'g':
            case u'j':
            case u'm':
            case u'p':
            case u'w':
            case u'y':
            case u'z': return SectionKind::kDateTime;
            case u'q': return SectionKind::kFiscalPeriod;
            case u':':
            case u'D':
            case u'H':
            case u'N':
            case u'S':
            case u'd':
            case u'h':
            case u'n':
            // Clock letters and "d" are not decisive, because a date may still follow: "d/m"
            // becomes a date at "/", while "h:nn" reaches the end and is elapsed time.
            case u's': timeSeen = true; continue;
            case u';': return timeSeen ? SectionKind::kElapsed : SectionKind::kNone;
            case u'[': {
                const char16_t letter = text.At(i + 1);
                if (letter == u'?' || letter == u',' || letter == u'.' || letter == u'V') return SectionKind::kNumber;
                if (letter == u'D') return SectionKind::kDateTime;
                if (letter == u'A') return SectionKind::kAngle;
                if (letter == u'H') return SectionKind::kElapsed;
                if (letter == u'L') return SectionKind::kNamed;
                if (letter == u'Q') return SectionKind::kFiscalPeriod;
                if (letter == u'S' && text.At(i + 3) == u'p') return SectionKind::kDateTime;
                if (letter == u'S' && text.At(i + 3) == u'q') return SectionKind::kFiscalPeriod;
                // Other directives are skipped whole, so the letters of a colour such as
                // "[C;R255G0B0]" are not taken for format letters.
                i = ClosingBracketPosition(section, i);
                continue;
            }
            default: continue;
        }
    }
    return timeSeen ? SectionKind::kElapsed : SectionKind::kNone;
}

}  // namespace klib
