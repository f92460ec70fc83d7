// Elapsed-time and angle formats: a unit directive, then the parts in their order, each with its
// separator or mark.
#include <string>

#include "library/numformat/format_composers.h"
#include "library/numformat/format_text.h"

namespace klib {
namespace {

// The marks U+FF9F, apostrophe and quotation mark, each escaped.
void MarkSeparators(std::u16string (&seps)[3]) {
    seps[0] = u"!ﾟ";
    seps[1] = u"!'";
    seps[2] = u"!\"";
}

// Fills the separators that follow hours, minutes and seconds, in that order; a `sep` outside 1-8
// leaves `seps` as it came.
void ElapsedSeparators(int32_t sep, std::u16string (&seps)[3]) {
    constexpr std::u16string_view kSingle[] = {u":", u"!.", u"!-"};
    constexpr std::u16string_view kTexts[][3] = {
        {u"時間", u"分", u"秒"}, {}, {u"h", u"m", u"s"}, {u"h", u"min", u"sec"}, {u"h.", u"min.", u"sec."},
    };
    if (sep >= 1 && sep <= 3) {
        for (std::u16string& s : seps) s = kSingle[sep - 1];
    } else if (sep == 5) {
        MarkSeparators(seps);
    } else if (sep == 4 || (sep >= 6 && sep <= 8)) {
        // The table starts at `sep` 4, so 6 picks row 2 (h, m, s); row 1 stays blank because 5 is
        // handled above.
        for (int k = 0; k < 3; ++k) seps[k] = QuotedText(kTexts[sep - 4][k]);
    }
}

bool IsPlainSeparator(std::u16string_view sep) { return sep == u":" || sep == u"!." || sep == u"!-"; }

// The head of the format: the numeral directive of "NumType" 4 and 5, then `unitDirective`.
int32_t Head(int32_t numType, std::u16string_view unitDirective, std::u16string& head) {
    std::u16string directive;
    const int32_t style = NumberCodeStyle(numType, directive);
    head = directive + std::u16string(unitDirective);
    return style;
}

}  // namespace

std::u16string ComposeElapsedFormat(const FormatSettings& s) {
    constexpr std::u16string_view kOrders[] = {u"時間分秒", u"時間分", u"分秒", u"時間", u"分", u"秒"};
    const std::u16string_view order = s.order >= 1 && s.order <= 6 ? kOrders[s.order - 1] : std::u16string_view();
    const int64_t k = 6 - int64_t{s.unit};
    std::u16string head;
    // Unit 1 gives `k` 5 and no directive, while unit 2 gives "[I;4]"; the parser starts from unit
    // 1 and takes 6 minus the number to get back.
    const int32_t style = Head(s.numType, k < 5 ? u"[I;" + DecimalText(k) + u"]" : std::u16string(), head);
    std::u16string seconds = SecondsCode(style);
    // The fraction repeats the seconds code, so "ss" becomes "ss.ss". With style 0 the code is
    // empty and `front()` must not be called.
    if (s.sec && !seconds.empty()) seconds += u"." + std::u16string(seconds.size(), seconds.front());
    std::u16string seps[3];
    ElapsedSeparators(s.sep, seps);
    if (!order.empty()) {
        const char16_t last = order.back();
        // An order that stops at hours ends in 間, since hours are written 時間 here.
        std::u16string& lastSep = seps[last == u'間' ? 0 : last == u'分' ? 1 : 2];
        // A plain separator belongs between two parts, so the last one goes: order 2 with `sep` 1
        // and style 1 gives "h:n". Marks and quoted texts label their own part and stay.
        if (IsPlainSeparator(lastSep)) lastSep.clear();
    }
    std::u16string body;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == u'時') {
            body += HoursCode(style) + seps[0];
            ++i;  // 間
        } else if (order[i] == u'分') {
            body += MinutesCode(style) + seps[1];
        } else if (order[i] == u'秒') {
            body += seconds + seps[2];
        }
    }
    return head + body;
}

std::u16string ComposeAngleFormat(const FormatSettings& s) {
    constexpr std::u16string_view kOrders[] = {u"度分秒", u"度分", u"分秒", u"度", u"分", u"秒"};
    const std::u16string_view order = s.order >= 1 && s.order <= 6 ? kOrders[s.order - 1] : std::u16string_view();
    std::u16string head;
    // Units 1, 2 and 3 become "[A;2]", "[A;1]" and "[A;0]". Unit 1 is written out too, because the
    // parser recognises an angle by this directive.
    const int32_t style = Head(s.numType, u"[A;" + DecimalText(3 - int64_t{s.unit}) + u"]", head);
    std::u16string marks[3];
    if (s.sep == 1) {
        marks[0] = QuotedText(u"度");
        marks[1] = QuotedText(u"分");
        marks[2] = QuotedText(u"秒");
    } else {
        MarkSeparators(marks);
    }
    std::u16string body;
    for (const char16_t part : order) {
        // Degrees share the hours code, so only the leading directive tells an angle from an
        // elapsed time.
        if (part == u'度') body += HoursCode(style) + marks[0];
        if (part == u'分') body += MinutesCode(style) + marks[1];
        if (part == u'秒') body += SecondsCode(style) + marks[2];
    }
    return head + body;
}

}  // namespace klib
