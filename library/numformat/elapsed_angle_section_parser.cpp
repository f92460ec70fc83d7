// An elapsed-time or angle section: the order of its parts, the number style, the separators or
// marks and the unit the stored value counts in.
#include <string>

#include "library/numformat/format_text.h"
#include "library/numformat/section_parsers.h"
#include "platform/util/ascii_case.h"

namespace klib {
namespace {

// An entry's index plus one is the order number the composers use; hours are a lone 時 because
// `ReadRun` adds one character per part.
constexpr std::u16string_view kPartOrders[] = {u"時分秒", u"時分", u"分秒", u"時", u"分", u"秒"};

// Walks the section once, collecting the parts in `order_` and noting style, separator and unit,
// then stores the settings together at the end. The reading methods leave `i` on the last
// character they used, since the loop in `Read` steps past it.
class ElapsedAngleSectionReader {
public:
    explicit ElapsedAngleSectionReader(std::u16string_view section) : text_(section) {}

    void Read(DisplayFormat& result) {
        for (size_t i = 0; i < text_.Size(); ++i) ReadAt(i);
        Store(result);
    }

private:
    // `marks_` changes only when the angle directive has already been read, so that directive must
    // come before the marks, as the composer writes it.
    void TakeMarks() {
        sep_ = 5;
        if (angle_) marks_ = 2;
    }

    // The separator an escaped character or a quoted text `literal` stands for.
    void ReadLiteral(std::u16string_view literal) {
        switch (literal[0]) {
            case u':': sep_ = 1; return;
            case u'.': sep_ = 2; return;
            case u'-': sep_ = 3; return;
            case u'時':
            case u'分':
            case u'秒': sep_ = 4; return;
            case u'h': sep_ = literal.starts_with(u"h.") ? 8 : 6; return;
            // The longer text is tested first, because "min." also starts with "min".
            case u'm': sep_ = literal.starts_with(u"min.") ? 8 : literal.starts_with(u"min") ? 7 : 6; return;
            case u's': sep_ = literal.starts_with(u"sec.") ? 8 : literal.starts_with(u"sec") ? 7 : 6; return;
            case u'ﾟ':
            case u'\'':
            case u'"': TakeMarks(); return;
            default: return;
        }
    }

    void ReadDirective(size_t& i) {
        const size_t close = ClosingBracketPosition(text_.Text(), i);
        // The text keeps the opening bracket but not the closing one, hence comparisons such as
        // "[N;1".
        const std::u16string_view body = text_.Text().substr(i, close - i);
        if (body == u"[N;1") {
            numOverride_ = 4;
        } else if (body == u"[N;2") {
            numOverride_ = 5;
        } else if (body.starts_with(u"[A;")) {
            size_t at = 3;
            const bool digits = at < body.size();
            const int32_t k = DecimalAt(body, at);
            angle_ = true;
            // "[A;0" gives unit 3 and "[A;2" unit 1; a missing number, trailing characters or a
            // number above 2 give unit 1.
            angleUnit_ = digits && at == body.size() && k <= 2 ? 3 - k : 1;
        } else if (body.starts_with(u"[I;")) {
            size_t at = 3;
            // The composer's step in reverse: "[I;4" gives unit 2.
            unit_ = 6 - DecimalAt(body, at);
        }
        i = close;
    }

    void ReadRun(size_t& i, char16_t part) {
        const char16_t first = text_.At(i);
        const char16_t letter = plat::AsciiToLower(first);
        size_t length = 1;
        while (i + length < text_.Size() && plat::AsciiToLower(text_.At(i + length)) == letter) ++length;
        i += length - 1;
        order_ += part;
        // The first run alone decides the style: "h" gives 1, "hh" 2 and "HH" 3. A single letter
        // gives 1 in either case.
        if (numType_ == 0) numType_ = length == 1 ? 1 : (first >= u'A' && first <= u'Z' ? 3 : 2);
    }

    void ReadAt(size_t& i) {
        const char16_t c = text_.At(i);
        switch (c) {
            case u'!':
                if (i + 1 < text_.Size()) ReadLiteral(text_.Text().substr(i + 1, 1));
                ++i;
                return;
            case u'"': {
                const size_t close = ClosingQuotePosition(text_.Text(), i);
                const std::u16string literal = QuotedLiteral(text_.Text(), i, close);
                // An empty quoted text has no first character for `ReadLiteral` to switch on.
                if (!literal.empty()) ReadLiteral(literal);
                i = close;
                return;
            }
            case u':': sep_ = 1; return;
            case u'-': sep_ = 3; return;
            case u'時':
            case u'分':
            case u'秒':
            case u'度': sep_ = 4; return;
            case u'ﾟ':
            case u'\'': TakeMarks(); return;
            case u'*':
            case u'_':
            // The character after these signs is skipped too, so a letter there is not read as a
            // part.
            case u'<': ++i; return;
            case u'[': ReadDirective(i); return;
            case u'd':
            // No known order contains 日, so a section with days is stored with order 0.
            case u'D': ReadRun(i, u'日'); return;
            case u'h':
            case u'H': ReadRun(i, u'時'); return;
            case u'n':
            case u'N': ReadRun(i, u'分'); return;
            case u's':
            case u'S': ReadRun(i, u'秒'); return;
            case u'.':
                // An unescaped point counts only before a seconds code, where it marks a fraction:
                // "s.s" collects 秒.秒. It leaves `sep_` alone, because the composer writes the
                // separator point escaped.
                if (text_.At(i + 1) == u's' || text_.At(i + 1) == u'S') order_ += u'.';
                return;
            default: return;
        }
    }

    // A fraction does not change the order number, so 分秒.秒 gives 3 just as 分秒 does; an unlisted
    // sequence gives 0.
    int32_t Order() const {
        if (order_ == u"時分秒.秒") return 1;
        if (order_ == u"分秒.秒") return 3;
        if (order_ == u"秒.秒") return 6;
        for (size_t k = 0; k < std::size(kPartOrders); ++k) {
            if (order_ == kPartOrders[k]) return static_cast<int32_t>(k) + 1;
        }
        return 0;
    }

    void Store(DisplayFormat& result) const {
        // The directive wins over the letters, since styles 4 and 5 are written with single-letter
        // codes that would read as 1.
        const int32_t numType = numOverride_ != 0 ? numOverride_ : numType_;
        result.Clear();
        if (angle_) {
            result.Set(FormatSetting::kType, 6);
            result.Set(FormatSetting::kOrder, Order());
            result.Set(FormatSetting::kNumType, numType);
            result.Set(FormatSetting::kSep, marks_);
            result.Set(FormatSetting::kUnit, angleUnit_);
            return;
        }
        result.Set(FormatSetting::kType, 5);
        result.Set(FormatSetting::kOrder, Order());
        result.Set(FormatSetting::kSec, order_.size() >= 2 && order_.find(u".秒") != std::u16string::npos);
        result.Set(FormatSetting::kNumType, numType);
        result.Set(FormatSetting::kSep, sep_);
        result.Set(FormatSetting::kUnit, unit_);
    }

    FormatCursor text_;
    std::u16string order_;
    int32_t numType_ = 0;
    int32_t numOverride_ = 0;
    int32_t sep_ = 1;
    int32_t marks_ = 1;
    // Stays 1 when the section has no "[I;" directive, which is how the composer writes unit 1.
    int32_t unit_ = 1;
    int32_t angleUnit_ = 1;
    bool angle_ = false;
};

}  // namespace

void ParseElapsedAngleSection(std::u16string_view section, DisplayFormat& result) {
    ElapsedAngleSectionReader(section).Read(result);
}

}  // namespace klib
