// Date, clock-time and date-and-time formats: the parts of each are the numeral directive, the
// "[D;2]" mark and the body.
#include <string>

#include "library/numformat/format_composers.h"
#include "library/numformat/format_text.h"

namespace klib {
namespace {

// The parts stay separate so that ComposeDateTimeFormat can join a date and a time and still write
// the directive and the mark just once.
struct FormatParts {
    std::u16string directive;  // "[N;1]" or "[N;2]"
    std::u16string mark;       // "[D;2]"
    std::u16string body;
};

// Indexed by dateOrder - 1. The first ten stand in the same order as the parser's kDateOrders, so
// a number means the same both ways; the last two are the fiscal-period orders. DateParts walks
// the text character by character, so each character stands for one part.
constexpr std::u16string_view kDateOrderTexts[] = {u"年月日", u"日月年", u"月日年", u"年月", u"月年", u"月日",
                                                   u"日月",   u"年",     u"月",     u"日",   u"年期数", u"期数"};

// Rows are the number style and columns the year setting: style 2 with year 3 gives "gggjj".
// Anything outside the table gives no code.
std::u16string YearCode(int32_t style, int32_t year) {
    constexpr std::u16string_view kCodes[3][5] = {
        {u"yyy", u"y", u"gggj", u"gj", u"j"},
        {u"yyyy", u"yy", u"gggjj", u"gjj", u"jj"},
        {u"YYYY", u"YY", u"gggJJ", u"gJJ", u"JJ"},
    };
    if (style < 1 || style > 3 || year < 1 || year > 5) return {};
    return std::u16string(kCodes[style - 1][year - 1]);
}

std::u16string MonthCode(int32_t style, int32_t month) {
    constexpr std::u16string_view kNumbers[3] = {u"m", u"mm", u"MM"};
    // Checked before the month names too, so a bad style drops even "mmm", which does not depend
    // on it.
    if (style < 1 || style > 3) return {};
    switch (month) {
        case 1: return std::u16string(kNumbers[style - 1]);
        case 2: return u"mmm";
        // The escaped period is what the parser's MonthPeriodAt looks for when it reads this
        // setting back.
        case 3: return u"mmm!.";
        case 4: return u"mmmm";
        default: return {};
    }
}

std::u16string DayCode(int32_t style) {
    constexpr std::u16string_view kCodes[3] = {u"d", u"dd", u"DD"};
    return style >= 1 && style <= 3 ? std::u16string(kCodes[style - 1]) : std::u16string();
}

// The slots belong to the parts, not to positions: 0 follows the year, 1 the month and 2 the day,
// whatever the order. An unknown setting leaves them all empty.
void DateSeparators(int32_t dateSep, std::u16string (&seps)[3]) {
    constexpr std::u16string_view kSingle[] = {u"/", u"!.", u"!-", u"! ", u"!,"};
    if (dateSep >= 1 && dateSep <= 5) {
        for (std::u16string& sep : seps) sep = kSingle[dateSep - 1];
    } else if (dateSep == 6 || dateSep == 7) {
        seps[0] = QuotedText(dateSep == 6 ? u"年" : u"年度");
        seps[1] = QuotedText(u"月");
        seps[2] = QuotedText(u"日");
    }
}

// The period texts A, B and C of a kind, and its periods a year.
struct PeriodKind {
    int32_t count;
    // Kinds 1 to 3 choose between a and b for the half-year and end with c; kind 4 puts a before
    // and b after the quarter number; kinds 5 and 6 use a alone, after the month number.
    std::u16string_view a, b, c;
};
constexpr PeriodKind kPeriodKinds[] = {
    {2, u"上", u"下", u"期"}, {2, u"上", u"下", u"半期"}, {2, u"前", u"後", u"期"},
    {4, u"第", u"四半期", u""}, {12, u"月度", u"", u""}, {12, u"月期", u"", u""},
};

FormatParts DateParts(const FormatSettings& s) {
    FormatParts parts;
    if (s.group == 1 || s.group == 3) return parts;
    const int32_t style = NumberCodeStyle(s.numType, parts.directive);
    const std::u16string year = YearCode(style, s.year);
    const std::u16string month = MonthCode(style, s.month);
    const std::u16string day = DayCode(style);
    std::u16string seps[3];
    DateSeparators(s.dateSep, seps);
    const std::u16string_view order =
        s.dateOrder >= 1 && s.dateOrder <= 12 ? kDateOrderTexts[s.dateOrder - 1] : std::u16string_view();

    // The next three steps look at the part that ends the order. A plain separator after it would
    // dangle, so it is removed, while a unit word such as "日" belongs to its part and stays:
    // "yyyy/mm/dd" ends without a slash.
    if (order == u"年月日" || order == u"月日" || order == u"日") {
        if (seps[2] != QuotedText(u"日")) seps[2].clear();
    }
    if (order == u"年月" || order == u"日月" || order == u"月") {
        // An abbreviated month with its period loses even the unit word when it comes last.
        if (s.month == 3 || seps[1] != QuotedText(u"月")) seps[1].clear();
    }
    if (order == u"月日年" || order == u"日月年" || order == u"月年" || order == u"年") {
        if (seps[0] != QuotedText(u"年") && seps[0] != QuotedText(u"年度")) seps[0].clear();
    }
    // Inside a date, "mmm!." is followed by an escaped space instead of the chosen separator:
    // month first with slashes gives "mmm!.! d/yyy" in style 1.
    if (s.month == 3 && !seps[1].empty() && seps[1] != QuotedText(u"月")) seps[1] = u"! ";

    std::u16string week;
    switch (s.week) {
        case 2: week = u" !(W!)"; break;
        case 3: week = u" www"; break;
        case 4: week = u" wwww"; break;
        default: break;
    }

    std::u16string periodDirective;
    // Fiscal periods show no day of the week. Kind 1 with second 4 and third 1 starts with
    // "[Q;2;4;1]", followed by the text that chooses between the halves.
    if (order == u"年期数" || order == u"期数") {
        week.clear();
        std::u16string periodText;
        if (s.period.kind >= 1 && s.period.kind <= 6) {
            const PeriodKind& kind = kPeriodKinds[s.period.kind - 1];
            periodDirective = u"[Q;" + DecimalText(kind.count) + u";" + DecimalText(s.period.second) + u";" +
                              DecimalText(s.period.third) + u"]";
            if (s.period.kind <= 3) {
                periodText = u"[S;q;" + QuotedText(kind.a) + u";" + QuotedText(kind.b) + u"]" + QuotedText(kind.c);
            } else if (s.period.kind == 4) {
                periodText = QuotedText(kind.a) + u"q" + QuotedText(kind.b);
            } else {
                // Uses the plain month number whatever the month setting is.
                periodText = MonthCode(style, 1) + QuotedText(kind.a);
            }
        }
        if (order == u"年期数") {
            // Just a unit word is parted from the period by a space; other separators stand as
            // they are.
            if (seps[0] == QuotedText(u"年") || seps[0] == QuotedText(u"年度")) seps[0] += u' ';
            parts.body = year + seps[0] + periodText;
        } else {
            parts.body = periodText;
        }
    } else {
        // Each part brings its own separator, so reordering the parts needs no further cases.
        for (const char16_t part : order) {
            if (part == u'年') parts.body += year + seps[0];
            if (part == u'月') parts.body += month + seps[1];
            if (part == u'日') parts.body += day + seps[2];
        }
    }
    if (order == u"日") parts.mark = u"[D;2]";
    // The period directive precedes the codes, because the parser must know the period before it
    // reads a month or a "年".
    parts.body = periodDirective + parts.body + week;
    return parts;
}

std::u16string AmPmMark(int32_t ampm) {
    switch (ampm) {
        case 2: return u"P";
        case 3: return u"[S;p;\"am\";\"pm\"]";
        case 4: return u"[S;p;\"午前\";\"午後\"]";
        default: return {};
    }
}

FormatParts TimeParts(const FormatSettings& s) {
    FormatParts parts;
    if (s.group == 1 || s.group == 2) return parts;
    const int32_t style = NumberCodeStyle(s.numType, parts.directive);
    std::u16string seps[3];
    if (s.timeSep >= 1 && s.timeSep <= 3) {
        constexpr std::u16string_view kSingle[] = {u":", u"!.", u"!-"};
        for (std::u16string& sep : seps) sep = kSingle[s.timeSep - 1];
    } else if (s.timeSep == 4) {
        seps[0] = QuotedText(u"時");
        seps[1] = QuotedText(u"分");
        seps[2] = QuotedText(u"秒");
    }
    std::u16string time;
    if (s.timeOrder == 1) {
        // The same rule as for dates: after the last part just a unit word may stay. Any order
        // other than 1 or 2 leaves the time empty.
        if (seps[2] != QuotedText(u"秒")) seps[2].clear();
        time = HoursCode(style) + seps[0] + MinutesCode(style) + seps[1] + SecondsCode(style) + seps[2];
    } else if (s.timeOrder == 2) {
        if (seps[1] != QuotedText(u"分")) seps[1].clear();
        time = HoursCode(style) + seps[0] + MinutesCode(style) + seps[1];
    }
    const std::u16string mark = AmPmMark(s.ampm);
    // No mark, as for setting 1, also means no joining space.
    if (mark.empty()) {
        parts.body = time;
    } else if (s.ampmPos == 1) {
        parts.body = mark + u" " + time;
    } else {
        parts.body = time + u" " + mark;
    }
    if (s.ampm == 1) parts.mark = u"[D;2]";
    return parts;
}

}  // namespace

std::u16string ComposeDateFormat(const FormatSettings& s) {
    const FormatParts parts = DateParts(s);
    return parts.directive + parts.mark + parts.body;
}

std::u16string ComposeTimeFormat(const FormatSettings& s) {
    const FormatParts parts = TimeParts(s);
    return parts.directive + parts.mark + parts.body;
}

// Group 4 puts the date first and the groups after it the time. Both halves take their directive
// from the same numType, so the date's copy serves for both.
std::u16string ComposeDateTimeFormat(const FormatSettings& s) {
    if (s.group == 1) return u"[L;General Date]";
    if (s.group == 2 || s.group == 3) return {};
    const FormatParts date = DateParts(s);
    const FormatParts time = TimeParts(s);
    std::u16string format = date.directive;
    // The mark survives only when both halves carry it, that is for a day-only date together with
    // ampm 1.
    if (!date.mark.empty() && !time.mark.empty()) format += date.mark;
    if (s.group == 4) return format + date.body + u" " + time.body;
    return format + time.body + u" " + date.body;
}

}  // namespace klib
