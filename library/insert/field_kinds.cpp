/*
 * Holds the fixed tables that describe each field kind and moves dialog data between the
 * procedures and the macro side. Reading wraps the dialog name in a request array, and saving
 * pairs the name with a values array. Both sides share one layout, the name at key 1 and the
 * values at key 2, which FieldDialogLong relies on to pick a number out of what was read.
 */
#include "library/insert/field_kinds.h"

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

namespace {

constexpr FieldParameter kAssignment{u"Assignment", u"文字割付"};
constexpr FieldParameter kPosition{u"Position", u"文字位置"};
constexpr FieldParameter kInsertSpecification{u"InsertSpecification", u"差込指定"};
constexpr FieldParameter kInsertItem{u"InsertItem", u"差込項目"};
constexpr FieldParameter kFormat{u"Format", u"書式"};
constexpr FieldParameter kNumeralType{u"NumeralType", u"数字ﾀｲﾌﾟ"};
constexpr FieldParameter kPunctualMarkType{u"PunctualMarkType", u"区切りﾀｲﾌﾟ"};
constexpr FieldParameter kPunctualMarkSize{u"PunctualMarkSize", u"区切りｻｲｽﾞ"};
constexpr FieldParameter kNumeralSize{u"NumeralSize", u"数字ｻｲｽﾞ"};
constexpr FieldParameter kInputWay{u"InputWay", u"入力方法"};

// In these tables the position, counted from 1, is the key of the value in the saved dialog data.
// The sample code reads fixed ranges, such as 5 to 14 for numerals, so inserting or moving a row
// shifts what it reads.
constexpr FieldParameter kCharacterValues[] = {kAssignment, kPosition, kInsertSpecification, kInsertItem};
constexpr FieldParameter kNumeralValues[] = {
    kAssignment, kPosition, kInsertSpecification, kInsertItem, kFormat, kNumeralType,
    {u"CommaInsertion", u"ｶﾝﾏ挿入"}, {u"CommaPeriodSize", u"ｶﾝﾏﾋﾟﾘｵﾄﾞｻｲｽﾞ"}, {u"SymbolSize", u"記号ｻｲｽﾞ"},
    {u"PositiveSign", u"正符号"}, {u"NativeSign", u"負符号"}, {u"ZeroSuppress", u"ｾﾞﾛｻﾌﾟﾚｽ"},
    {u"IntegerDigit", u"整数部桁数"}, {u"DecimalDigit", u"小数部桁数"}};
constexpr FieldParameter kDateValues[] = {
    kAssignment, kPosition, kInsertSpecification, kInsertItem, kFormat, {u"YearType", u"年指定"},
    {u"WaRekiType", u"和暦"}, {u"MonthType", u"月指定"}, kPunctualMarkType, kPunctualMarkSize, kNumeralType,
    kNumeralSize, kInputWay};
constexpr FieldParameter kTimeValues[] = {
    kAssignment, kPosition, kInsertSpecification, kInsertItem, kFormat, kPunctualMarkType, kPunctualMarkSize,
    kNumeralType, kNumeralSize, {u"MaxDigit", u"最大単位桁数"}, kInputWay};
constexpr FieldParameter kPageNumberValues[] = {kAssignment, kPosition};
constexpr FieldParameter kDocInfoValues[] = {kAssignment, kPosition, {u"IDName", u"項目名"}};

// Rows must follow the kind constants, since FieldKindOf indexes with kind - 1: kDateField is 3
// and takes row 2. Dialog names cannot be computed from the kind, because Field06 is followed by
// Field08.
constexpr FieldKind kKinds[kFieldKindCount] = {
    {u"CHARACTER", u"Field02", nullptr, u"Character", u"文字", kCharacterValues},
    {u"NUMERAL", u"Field03", u"数字型", u"Numeral", u"数字", kNumeralValues},
    {u"DATE", u"Field04", u"日付型", u"Date", u"日付", kDateValues},
    {u"TIME", u"Field05", u"時間型", u"Time", u"時間", kTimeValues},
    {u"PAGENUMBER", u"Field06", u"ﾍﾟｰｼﾞ番号型", u"PageNumber", u"ﾍﾟｰｼﾞ番号", kPageNumberValues},
    {u"DOCINFO", u"Field08", u"文書情報型", u"DocumentInfo", u"文書情報", kDocInfoValues},
};

}  // namespace

const FieldKind* FieldKindOf(int32_t kind) {
    return kind >= 1 && kind <= kFieldKindCount ? &kKinds[kind - 1] : nullptr;
}

FieldDialogState& FieldState() {
    // Created on first use and never destroyed, so references to it stay valid until the process
    // ends.
    static auto* const state = new FieldDialogState;
    return *state;
}

void ReadFieldDialog(const char16_t* dialog, CMacroValue& data) {
    CMacroValue request;
    request.MakeArray();
    SetTextValue(request.GetArray()->Slot(MacroArray::Key{1}), dialog);
    CallProcedure(u"GetDialogData", &data, CMacroArgSpec().SetArray(request.GetArray()));
}

int32_t FieldNumber(const CMacroValue* value) {
    if (value) {
        const CMacroValue& resolved = kelto::Dereferenced(*value);
        // Booleans and bytes are converted here, ahead of NumberValue, which handles everything
        // else including a null pointer. No result from it becomes 0, so callers cannot tell a
        // stored 0 from an unreadable value.
        if (resolved.GetType() == kelto::macro_type::kBool || resolved.GetType() == kelto::macro_type::kByte) {
            return resolved.ToLong();
        }
    }
    return NumberValue(value).value_or(0);
}

int32_t FieldDialogLong(const CMacroValue& data, int32_t k) {
    // The data is expected to be dereferenced already, as the callers here do. A missing values
    // array or a missing key ends as 0.
    const CMacroValue* values = ArrayElement(data, 2);
    return FieldNumber(values ? ArrayElement(*values, k) : nullptr);
}

void SaveFieldDialog(const char16_t* dialog, CMacroValue& values) {
    CMacroValue data;
    data.MakeArray();
    SetTextValue(data.GetArray()->Slot(MacroArray::Key{1}), dialog);
    CMacroValue& slot = data.GetArray()->Slot(MacroArray::Key{2});
    // Copies the value itself rather than a reference to it, so the saved data does not point back
    // at the caller's variable.
    slot.Copy(kelto::Dereferenced(values));
    CallProcedure(u"SetDialogData", nullptr, CMacroArgSpec().SetValueRef(&data));
}

void SaveFieldKind(int32_t kind) {
    CMacroValue values;
    values.MakeArray();
    values.GetArray()->Slot(MacroArray::Key{1}).SetLong(kind);
    SaveFieldDialog(kFieldKindDialog, values);
}

int32_t SavedFieldKind() {
    CMacroValue data;
    ReadFieldDialog(kFieldKindDialog, data);
    return FieldDialogLong(kelto::Dereferenced(data), 1);
}

}  // namespace klib
