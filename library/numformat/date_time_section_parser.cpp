// A date, clock-time or fiscal-period section: the order of its parts, the number style, the
// separators, the day of the week, the morning and afternoon mark and the fiscal periods.
#include <string>

#include "library/numformat/format_text.h"
#include "library/numformat/section_parsers.h"
#include "platform/util/ascii_case.h"

namespace klib {
namespace {

// The position plus one is the stored date order. Orders 11 and 12 are not listed, since Store
// sets them for fiscal periods.
constexpr std::u16string_view kDateOrders[] = {u"年月日", u"日月年", u"月日年", u"年月", u"月年",
                                               u"月日",   u"日月",   u"年",     u"月",   u"日"};

// The fiscal-period record: filled by "[Q;" or the first period code.
struct PeriodRecord {
    bool present = false;
    int32_t count = 0;
    int32_t second = 0;
    int32_t third = 0;
    int32_t kind = 0;

    // Defaults to quarters (count 4, kind 4). A record already read from "[Q;" is kept, so the
    // directive has to come before the codes to have its count used.
    void StartIfEmpty() {
        if (present) return;
        *this = {true, 4, 1, 1, 4};
    }
};

bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }

// Reads a section in one pass from left to right. ReadAt picks a reader by the character, the
// readers gather what they find in the fields, and Store turns the fields into settings at the
// end. Many fields use 0 for "not seen yet", which later characters test. "yyyy/mm/dd h:nn" ends
// as type 4, group 4, date order 1 and time order 2.
class DateTimeSectionReader {
public:
    explicit DateTimeSectionReader(std::u16string_view section) : text_(section) {}

    void Read(DisplayFormat& result) {
        // The readers move i to the last unit they consumed, and the loop's own step goes past it.
        // A reader that stopped one further would skip a character.
        for (size_t i = 0; i < text_.Size(); ++i) ReadAt(i);
        Store(result);
    }

private:
    // datePos_ and timePos_ are ranks, not text positions: 0 is not seen, 1 came first, 2 came
    // second. This holds while only a date has been seen, or when the date came after the time.
    bool InDate() const { return timePos_ < datePos_; }
    bool TimeLater() const { return timePos_ > datePos_; }
    void NoteDate() {
        // Only the first date part sets the rank; for "h:nn d" the time gets 1 and the date 2.
        if (datePos_ == 0) datePos_ = timePos_ + 1;
    }
    void NoteTime() {
        if (timePos_ == 0) timePos_ = datePos_ + 1;
    }
    void TakeNumType(int32_t value) {
        // The first part to give a style wins, except that ReadYear overwrites it.
        if (numType_ == 0) numType_ = value;
    }
    // The run of `c` (case ignored) at i; i is left on its last unit.
    size_t RunAt(size_t& i) const {
        const char16_t letter = plat::AsciiToLower(text_.At(i));
        size_t length = 1;
        while (i + length < text_.Size() && plat::AsciiToLower(text_.At(i + length)) == letter) ++length;
        // For "yyyy" at 0 the length is 4 and i ends at 3.
        i += length - 1;
        return length;
    }
    // The style of a run whose number style is not yet set: 1 for one letter, 3 upper case, 2.
    void TakeRunNumType(size_t length, char16_t first) { TakeNumType(length == 1 ? 1 : (IsUpper(first) ? 3 : 2)); }

    // Undoes YearCode: the run's length and case give both the year setting and the number style,
    // "yyy" being style 1, "yyyy" 2 and "YYYY" 3.
    void ReadYear(size_t& i) {
        const char16_t first = text_.At(i);
        const bool era = plat::AsciiToLower(first) == u'j';
        const size_t length = RunAt(i);
        NoteDate();
        dateOrder_ += u'年';
        const int32_t upperStyle = IsUpper(first) ? 3 : 2;
        if (length >= 4) {
            year_ = 1;
            numType_ = upperStyle;
        } else if (length == 3) {
            year_ = 1;
            numType_ = 1;
        } else if (length == 2) {
            numType_ = upperStyle;
            if (!era) year_ = 2;
            // A "g" run before the "j" has already set year_ to 3 or 4, which must stay; only "j"
            // or "jj" on its own means 5.
            if (era && year_ == 0) year_ = 5;
        } else {
            if (!era) year_ = 2;
            if (era && year_ == 0) year_ = 5;
            numType_ = 1;
        }
    }

    void ReadMonth(size_t& i) {
        const char16_t first = text_.At(i);
        const size_t length = RunAt(i);
        NoteDate();
        dateOrder_ += u'月';
        if (length >= 4) {
            month_ = 4;
        } else if (length == 3) {
            // ReadEscape may still raise this to 3 when an escaped period follows.
            month_ = 2;
        } else {
            month_ = 1;
            // The run is one or two letters here, and both must be upper case for style 3; "Mm"
            // counts as 2. Month names say nothing about the number style.
            TakeNumType(length == 1 ? 1 : (text_.At(i) == u'M' && first == u'M' ? 3 : 2));
        }
        // Within a fiscal period the text after the month tells the two monthly kinds apart; it
        // may be bare, quoted or escaped. Anything but "月度" counts as kind 6.
        if (period_.present) {
            const size_t next = i + 1;
            const bool monthly = text_.StartsAt(next, u"月度") || text_.StartsAt(next, u"\"月度") ||
                                 text_.StartsAt(next, u"!月!度");
            period_.kind = monthly ? 5 : 6;
        }
    }

    void ReadRun(size_t& i, char16_t part, bool time) {
        const char16_t first = text_.At(i);
        const size_t length = RunAt(i);
        if (time) {
            NoteTime();
            timeOrder_ += part;
        } else {
            NoteDate();
            dateOrder_ += part;
        }
        TakeRunNumType(length, first);
    }

    // A separator character, written bare, escaped or first in quoted text; `next` is the
    // position after it.
    void ReadSeparator(char16_t c, size_t next) {
        switch (c) {
            case u'/': dateSep_ = 1; return;
            case u':': timeSep_ = 1; return;
            case u'.':
            case u'-': {
                const int32_t value = c == u'.' ? 2 : 3;
                // A period right before the seconds goes into the time order instead of the
                // separator. "h!.n!.s" still gets timeSep_ 2 from its first period.
                if (c == u'.' && (text_.At(next) == u's' || text_.At(next) == u'S')) {
                    timeOrder_ += u'.';
                } else if (TimeLater()) {
                    // Periods and hyphens serve dates and times alike, so they go to whichever of
                    // the two began last.
                    timeSep_ = value;
                } else {
                    dateSep_ = value;
                }
                return;
            }
            case u',':
            case u' ':
                // Commas and spaces count only within a date and never replace a separator already
                // found, so the space between "yyyy/mm/dd" and a time changes nothing.
                if (dateSep_ == 0 && InDate()) dateSep_ = c == u',' ? 5 : 4;
                return;
            case u'時':
            case u'分':
            case u'秒': timeSep_ = 4; return;
            case u'年':
                dateSep_ = 6;
                if (period_.present && (text_.At(next) == u'度' || text_.StartsAt(next, u"!度"))) nendo_ = true;
                return;
            case u'月':
            case u'日':
                // In a fiscal period these characters belong to the period's own text, such as
                // "月度", and say nothing about the date separator.
                if (!period_.present) dateSep_ = 6;
                return;
            default: return;
        }
    }

    // A "." right after "mmm" and before "! ", a space or the end: the short month name with a period.
    bool MonthPeriodAt(size_t at, size_t next) const {
        // The length test comes first, since at - 3 would wrap around for a smaller position.
        return at >= 3 && text_.Text().substr(at - 3, 3) == u"mmm" &&
               (text_.StartsAt(next, u"! ") || text_.At(next) == u' ' || next >= text_.Size());
    }

    void ReadEscape(size_t& i) {
        const size_t at = i + 1;
        // An escape sign at the very end has nothing to escape.
        if (at >= text_.Size()) return;
        const char16_t c = text_.At(at);
        i = at;
        if (c == u'.' && MonthPeriodAt(i - 1, at + 1)) {
            month_ = 3;
            return;
        }
        ReadSeparator(c, at + 1);
        // Passes over the escaped "度" as well, which has already been counted as part of the unit
        // word.
        if (c == u'年' && nendo_ && text_.StartsAt(at + 1, u"!度")) i = at + 2;
    }

    void ReadQuoted(size_t& i) {
        const size_t close = ClosingQuotePosition(text_.Text(), i);
        // The first quoted character is enough to tell a unit word; passing the position after it
        // lets "年度" be told from "年". Empty quotes are skipped.
        if (close > i + 1) ReadSeparator(text_.At(i + 1), i + 2);
        i = close;
    }

    void ReadDirective(size_t& i) {
        const size_t close = ClosingBracketPosition(text_.Text(), i);
        // The closing bracket is left out, which is why the texts compared below lack it.
        const std::u16string_view body = text_.Text().substr(i, close - i);
        if (body == u"[N;1") {
            numOverride_ = 4;
        } else if (body == u"[N;2") {
            numOverride_ = 5;
        } else if (body.starts_with(u"[Q;")) {
            size_t at = 3;
            // Fields that are absent keep these values, so "[Q;12" gives count 12 with 1 and 1.
            // The kind is carried over, because the codes decide it and not this directive.
            int32_t numbers[3] = {0, 1, 1};
            for (int field = 0; field < 3 && at <= body.size(); ++field) {
                numbers[field] = DecimalAt(body, at);
                if (at >= body.size() || body[at] != u';') break;
                ++at;
            }
            period_ = {true, numbers[0], numbers[1], numbers[2], period_.kind};
        } else if (body.starts_with(u"[S;p;")) {
            // A time part already read means that the mark stands after the time.
            ampmPos_ = timePos_ != 0 ? 2 : 1;
            if (body.find(u"am") != std::u16string_view::npos) {
                ampm_ = 3;
            } else if (body.find(u"AM") != std::u16string_view::npos) {
                ampm_ = 2;
            } else if (body.find(u"午前") != std::u16string_view::npos) {
                ampm_ = 4;
            }
        } else if (body.starts_with(u"[S;q;")) {
            NoteDate();
            period_.StartIfEmpty();
            if (body.find(u'前') != std::u16string_view::npos) {
                period_.kind = 3;
            } else if (body.find(u'上') != std::u16string_view::npos) {
                // "半期" stands after the bracket, so the whole section is searched and not just the
                // directive.
                period_.kind = text_.Text().find(u"半期") != std::u16string_view::npos ? 2 : 1;
            }
        }
        i = close;
    }

    void ReadPeriodCode(size_t i) {
        NoteDate();
        period_.StartIfEmpty();
        // The count settles the kind for quarters, and for months the text after the code does.
        // For half-years the kind comes from the "[S;q;" directive instead.
        if (period_.count == 4) period_.kind = 4;
        if (period_.count == 12) {
            const std::u16string_view rest = text_.Text().substr(i + 1);
            if (rest.find(u"月度") != std::u16string_view::npos) {
                period_.kind = 5;
            } else if (rest.find(u"月期") != std::u16string_view::npos) {
                period_.kind = 6;
            }
        }
    }

    void ReadAt(size_t& i) {
        const char16_t c = text_.At(i);
        switch (c) {
            case u'y':
            case u'Y':
            case u'j':
            case u'J': ReadYear(i); return;
            case u'g': {
                const size_t length = RunAt(i);
                NoteDate();
                // Adds nothing to the date order; the "j" run that follows does that and keeps
                // this setting.
                year_ = length == 1 ? 4 : 3;
                return;
            }
            case u'm':
            case u'M': ReadMonth(i); return;
            case u'd':
            case u'D': ReadRun(i, u'日', false); return;
            case u'h':
            case u'H': ReadRun(i, u'時', true); return;
            case u'n':
            case u'N': ReadRun(i, u'分', true); return;
            case u's':
            case u'S': ReadRun(i, u'秒', true); return;
            // Case matters here: a capital is a setting by itself, while small letters are counted
            // as a run.
            case u'W': NoteDate(); week_ = 2; return;
            case u'w': {
                const size_t length = RunAt(i);
                NoteDate();
                if (length == 4) week_ = 4;
                if (length == 3) week_ = 3;
                return;
            }
            case u'P':
                ampm_ = 2;
                ampmPos_ = timePos_ != 0 ? 2 : 1;
                return;
            case u'!': ReadEscape(i); return;
            case u'"': ReadQuoted(i); return;
            case u'[': ReadDirective(i); return;
            case u'q': ReadPeriodCode(i); return;
            case u'*':
            case u'<':
            // The next character belongs to this one and must not be read as a code.
            case u'_': ++i; return;
            case u'年':
                ReadSeparator(c, i + 1);
                if (nendo_ && text_.At(i + 1) == u'度') ++i;
                return;
            default: ReadSeparator(c, i + 1); return;
        }
    }

    void Store(DisplayFormat& result) const {
        int32_t dateOrder = 0;
        if (!dateOrder_.empty()) {
            // A sequence of parts that is not in the table falls back to order 1; with no date
            // part at all it stays 0.
            dateOrder = 1;
            for (size_t k = 0; k < std::size(kDateOrders); ++k) {
                if (dateOrder_ == kDateOrders[k]) dateOrder = static_cast<int32_t>(k) + 1;
            }
        }
        // Starts as a clock time, which is also the outcome when neither a date nor a time part
        // was found.
        int32_t type = 3;
        int32_t group = 3;
        if (datePos_ != 0 && timePos_ != 0) {
            type = 4;
            group = datePos_ < timePos_ ? 4 : 5;
        } else if (datePos_ != 0) {
            type = 2;
            group = 2;
        }
        // The directive wins over the style of the letters wherever it stands in the section.
        const int32_t numType = numOverride_ != 0 ? numOverride_ : numType_;
        result.Clear();
        result.Set(FormatSetting::kType, type);
        result.Set(FormatSetting::kGroup, group);
        result.Set(FormatSetting::kNumType, numType);
        result.Set(FormatSetting::kPeriod, std::monostate{});
        result.Set(FormatSetting::kDateOrder, dateOrder);
        // While reading, 0 had to mean "not seen" for the era and separator tests; only here does
        // it become the default 1.
        result.Set(FormatSetting::kYear, year_ == 0 ? 1 : year_);
        result.Set(FormatSetting::kMonth, month_);
        result.Set(FormatSetting::kWeek, week_);
        result.Set(FormatSetting::kDateSep, dateSep_ == 0 ? 1 : dateSep_);
        // Only hours and minutes alone give 2; seconds, or no time at all, give 1.
        result.Set(FormatSetting::kTimeOrder, timeOrder_ == u"時分" ? 2 : 1);
        result.Set(FormatSetting::kAMPM, ampm_);
        result.Set(FormatSetting::kAMPMPos, ampmPos_);
        result.Set(FormatSetting::kTimeSep, timeSep_);
        // The settings below replace those just stored, so they must come last. A period turns the
        // group into 6 but leaves the type as found.
        if (!period_.present) return;
        result.Set(FormatSetting::kGroup, 6);
        result.Set(FormatSetting::kPeriod, FiscalPeriod{period_.kind, period_.second, period_.third});
        const bool withYear = dateOrder_.find(u'年') != std::u16string::npos;
        result.Set(FormatSetting::kDateOrder, withYear ? 11 : 12);
        if (numType == 0) result.Set(FormatSetting::kNumType, 1);
        // nendo_ is set only once a period is present, so an ordinary date never gets separator 7.
        if (nendo_) result.Set(FormatSetting::kDateSep, 7);
        // The year code as the composer reads it, so that a period date reads back as written.
        result.Set(FormatSetting::kYear, withYear ? (year_ == 0 ? 1 : year_) : 1);
    }

    FormatCursor text_;
    int32_t datePos_ = 0;
    int32_t timePos_ = 0;
    std::u16string dateOrder_;
    std::u16string timeOrder_;
    int32_t numType_ = 0;
    int32_t numOverride_ = 0;
    int32_t year_ = 0;
    int32_t month_ = 1;
    int32_t week_ = 1;
    int32_t dateSep_ = 0;
    int32_t timeSep_ = 1;
    int32_t ampm_ = 1;
    int32_t ampmPos_ = 1;
    bool nendo_ = false;
    PeriodRecord period_;
};

}  // namespace

void ParseDateTimeSection(std::u16string_view section, DisplayFormat& result) {
    // A fresh reader for each section, so nothing carries over from the one before; earlier
    // contents of the result are cleared when the settings are stored.
    DateTimeSectionReader(section).Read(result);
}

}  // namespace klib
