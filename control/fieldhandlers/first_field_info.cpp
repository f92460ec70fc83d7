// The first typed field of a span, read into the keys of its kind.

#include "control/fieldhandlers/first_field_info.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/field_nesting.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fieldhandlers/value_field_data.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

using kelto::MacroArray;

// Finds the first typed field of a span and describes it as an associative array. Read settles
// which field counts and passes its start to PutFieldKeys, which loads the data, the alignment and
// the keyword and then lets the Put helpers add the keys of the kind. The array is built apart
// from the caller's value and copied there only when every key is in, so a field that fails
// halfway leaves nothing behind.
constexpr uint16_t kCharacterKind = 49;
constexpr uint16_t kNumeralKind = 50;
constexpr uint16_t kPageNumberKind = 53;
// The numeral field's data: the settings word (unit 3) and the digit counts (unit 4).
constexpr size_t kNumeralUnits = 5;

void PutText(MacroArray& array, const char16_t* key, const std::u16string& text) {
    array.Slot(std::u16string(key)).SetString(kelto::CMacroString::ConstructFromWide(text.c_str()));
}
void PutShort(MacroArray& array, const char16_t* key, int32_t value) {
    array.Slot(std::u16string(key)).SetShort(value);
}
void PutBool(MacroArray& array, const char16_t* key, bool value) { array.Slot(std::u16string(key)).SetBool(value); }

// The default name matters to the caller, which builds a string from the pointer and could not
// take null.
const char16_t* KindName(uint16_t kind) {
    switch (kind) {
        case 49: return u"文字型";
        case 50: return u"数字型";
        case 51: return u"日付型";
        case 52: return u"時間型";
        case 53: return u"ﾍﾟｰｼﾞ番号型";
        case 54: return u"文書情報型";
        default: return u"未定義";
    }
}

// The five keys the merge-capable kinds (49-52) share.
void PutMergeKeys(MacroArray& array, int16_t assignment, int16_t position, const std::vector<char16_t>& data,
                  const std::u16string& keyword) {
    // Bit 0 of the first data unit marks a merge field; a field without data counts as not merged.
    const bool merged = !data.empty() && (data[0] & 1) != 0;
    PutShort(array, u"文字割付", assignment);
    PutShort(array, u"文字位置", position);
    PutBool(array, u"差込指定", merged);
    // The item number is the second unit read as signed, so 0xFFFF gives -1, the same answer as
    // for a field that is not merged or has no second unit.
    PutShort(array, u"差込項目", merged && data.size() > 1 ? static_cast<int16_t>(data[1]) : -1);
    PutText(array, u"ｷｰﾜｰﾄﾞ", keyword);
}

// The numeral keys from the settings word and the digit counts, counted from 1 where the word
// keeps the value less 1.
void PutNumeralKeys(MacroArray& array, const std::vector<char16_t>& data) {
    // The caller must have checked that there are at least five units. As an example, the word
    // 0x2C12 gives format 3, numeral type 2, comma insertion on, comma period size 2, sign size 1,
    // no plus sign, minus sign 1 and zero suppression 1.
    const uint16_t word = data[3];
    const uint16_t digits = data[4];
    PutShort(array, u"書式", (word & 0xF) + 1);
    PutShort(array, u"数字ﾀｲﾌﾟ", ((word >> 4) & 0x7) + 1);
    PutBool(array, u"ｶﾝﾏ挿入", (word & (1u << 10)) != 0);
    PutShort(array, u"ｶﾝﾏﾋﾟﾘｵﾄﾞｻｲｽﾞ", ((word >> 11) & 1) + 1);
    PutShort(array, u"記号ｻｲｽﾞ", ((word >> 7) & 1) + 1);
    PutBool(array, u"正符号", (word & (1u << 12)) != 0);
    // The minus sign is handed on as stored, 0 to 3, without the 1 added to its neighbours.
    PutShort(array, u"負符号", (word >> 13) & 0x3);
    PutShort(array, u"ｾﾞﾛｻﾌﾟﾚｽ", ((word >> 8) & 0x3) + 1);
    // Each count takes four bits, so 0x25 means 5 integer digits and 2 decimal digits, and neither
    // can exceed 15.
    PutShort(array, u"整数部桁数", digits & 0xF);
    PutShort(array, u"小数部桁数", (digits >> 4) & 0xF);
}

void PutDateKeys(MacroArray& array, const CDateFieldSettings& settings) {
    const DateFormat& format = settings.Format;
    PutShort(array, u"書式", format.Format + 1);
    PutShort(array, u"年指定", format.YearType + 1);
    PutShort(array, u"和暦", format.WaRekiType + 1);
    PutShort(array, u"月指定", format.MonthType + 1);
    PutShort(array, u"区切りﾀｲﾌﾟ", format.PunctualMarkType + 1);
    PutShort(array, u"区切りｻｲｽﾞ", format.PunctualMarkSize + 1);
    PutShort(array, u"数字ﾀｲﾌﾟ", format.NumeralType + 1);
    PutShort(array, u"数字ｻｲｽﾞ", format.NumeralSize + 1);
    // The input way is no format member and keeps its stored number, the one SourceDate tests.
    PutShort(array, u"入力方法", settings.InputWay);
}

void PutTimeKeys(MacroArray& array, const CTimeFieldSettings& settings) {
    const TimeFormat& format = settings.Format;
    PutShort(array, u"書式", format.Format + 1);
    PutShort(array, u"区切りﾀｲﾌﾟ", format.PunctualMarkType + 1);
    PutShort(array, u"区切りｻｲｽﾞ", format.PunctualMarkSize + 1);
    PutShort(array, u"数字ﾀｲﾌﾟ", format.NumeralType + 1);
    PutShort(array, u"数字ｻｲｽﾞ", format.NumeralSize + 1);
    // The digit count is a quantity, not a choice from a list, so it goes out without the added 1.
    PutShort(array, u"最大単位桁数", format.MaxDigit);
    PutShort(array, u"入力方法", settings.InputWay);
}

// The keys of the field at start into the array; false when its data cannot be read.
bool PutFieldKeys(CTextFieldAccess& fields, int32_t start, MacroArray& array) {
    const uint16_t kind = fields.GetFieldKind(start);
    const int32_t n = fields.GetFieldDataLength(start);
    // A negative length is a failure, but zero is not: a character field without data still gets
    // its keys.
    if (n < 0) return false;
    std::vector<char16_t> data(static_cast<size_t>(n), 0);
    // A short read is refused, since the rest of the buffer would be zeros that decode like real
    // settings.
    if (n > 0 && fields.GetFieldData(start, data.data(), n) != n) return false;
    uint16_t align = 0;
    // A field whose result parameter gives no value is still described; align starts at 0 for that
    // case.
    static_cast<void>(fields.GetParamValue(start, align, value_field::kResultKey));
    int16_t assignment = 0, position = 1;
    value_field::ReadAlignment(align, assignment, position);
    const std::u16string keyword = fields.ReadParamText(start, value_field::kCodeKey).value_or(u"");

    // The kind's name goes in before the data is checked. That does no harm, because Read drops
    // the array when this function answers false.
    PutText(array, u"型", KindName(kind));
    switch (kind) {
        case kCharacterKind: PutMergeKeys(array, assignment, position, data, keyword); return true;
        case kNumeralKind:
            // PutNumeralKeys reads units 3 and 4 without a check of its own.
            if (data.size() < kNumeralUnits) return false;
            PutMergeKeys(array, assignment, position, data, keyword);
            PutNumeralKeys(array, data);
            return true;
        case value_field::kDateKind: {
            CDateFieldSettings settings;
            DateValue value;
            // DecodeDate delivers the settings and the date together; only the settings have keys
            // here.
            if (!value_field::DecodeDate(data, settings, value)) return false;
            PutMergeKeys(array, assignment, position, data, keyword);
            PutDateKeys(array, settings);
            return true;
        }
        case value_field::kTimeKind: {
            CTimeFieldSettings settings;
            TimeValue value;
            if (!value_field::DecodeTime(data, settings, value)) return false;
            PutMergeKeys(array, assignment, position, data, keyword);
            PutTimeKeys(array, settings);
            return true;
        }
        case kPageNumberKind:
            PutShort(array, u"文字割付", assignment);
            PutShort(array, u"文字位置", position);
            PutText(array, u"ｷｰﾜｰﾄﾞ", keyword);
            // The decoration a page-number field was made with is not kept in the field.
            PutText(array, u"ﾍﾟｰｼﾞ飾り", u"");
            return true;
        case value_field::kDocInfoKind:
            PutShort(array, u"文字割付", assignment);
            PutShort(array, u"文字位置", position);
            PutText(array, u"ｷｰﾜｰﾄﾞ", keyword);
            PutText(array, u"項目名", fields.ReadParamText(start, value_field::kNameKey).value_or(u""));
            return true;
        default: return true;
    }
}

}  // namespace

// The first field that qualifies decides the outcome: if its keys cannot be read, the answer is
// false and no later field is tried.
bool CFirstFieldReader::Read(kelto::CMacroValue& out) {
    try {
        // An empty span, with end equal to start, is let through because a field around the start
        // can still be found.
        if (start_.CharIndex < 0 || end_ < start_.CharIndex || Reach(start_) == 0) return false;
        CTextFieldAccess* fields = FieldsOf(*GetCursor());
        if (fields == nullptr) return false;
        // A typed field whose result holds the start is the first one.
        int32_t at = start_.CharIndex;
        for (const FieldAround& around : FieldsAround(*fields, start_.CharIndex)) {
            // The smallest start wins, so with typed fields nested around the position the search
            // begins at the outermost.
            if (IsTypedKind(fields->GetFieldKind(around.start))) at = std::min(at, around.start);
        }
        // The last position is inclusive: a span from 10 to 15 searches up to 14, and an empty
        // span at 10 still looks at 10.
        const int32_t last = std::max(start_.CharIndex, end_ - 1);
        while (at <= last && fields->NextFieldAt(at, last) != 0) {
            uint32_t flags = 0;
            const uint16_t kind = fields->GetFieldKind(at);
            // Passing a field over does not skip its contents; the search goes on inside it, so a
            // typed field nested in a protected or passed-over one can be the answer.
            const bool passed = skipDocumentInfo_ && kind == value_field::kDocInfoKind;
            if (IsTypedKind(kind) && !passed && fields->GetFieldFlags(at, flags) != 0 &&
                (flags & field_rule::kProtectedFromChange) == 0) {
                auto array = std::make_unique<MacroArray>();
                if (!PutFieldKeys(*fields, at, *array)) return false;
                out.MakeArray();
                out.GetArray()->CopyFrom(*array);
                return true;
            }
            // On into the field's parameters, where fields may nest.
            const int32_t inside = fields->AfterFieldHeader(at);
            // The position moves on by at least one unit even when the header cannot be stepped
            // over, so the loop ends.
            at = inside > at ? inside : at + 1;
        }
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace vlk
