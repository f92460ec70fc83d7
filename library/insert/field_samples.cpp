/*
 * Builds the preview text that the field dialogs show. The settings come either from the controls
 * of an open dialog or from saved dialog data, and both routes produce the same ordered vector of
 * numbers, so they share the numeral, date and time functions. Those choose a sample string, fixed
 * for numerals and taken from the clock for dates and times, and hand it with the numbers to the
 * document object for formatting. The result ends up as a caption on the dialog. Missing controls
 * and failed calls give 0 or empty text, so a preview degrades without stopping the dialog.
 */
#include "library/insert/field_samples.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/insert/field_docinfo_list.h"
#include "library/insert/field_kinds.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

namespace {

constexpr const char16_t* kFullNumeral = u"1234.1234";
constexpr const char16_t* kSavedFullNumeral = u"1234.0123";
constexpr const char16_t* kWholeNumeral = u"1234";
constexpr int32_t kLastDecimalNumeralType = 2;

plat::ComPtr<kelto::CDispatchPart> ControlOf(kelto::CDispatchPart& dialog, const char16_t* name) {
    CMacroValue control;
    if (!GetPropertyByName(dialog, u"Controls", control, CMacroArgSpec().SetWide(name))) return nullptr;
    return ObjectOf(control);
}

// A missing control and a failed call both give 0, the same as a focus index of 0.
int32_t FocusOf(kelto::CDispatchPart& dialog, const char16_t* name) {
    const plat::ComPtr<kelto::CDispatchPart> control = ControlOf(dialog, name);
    if (!control) return 0;
    CMacroValue focus;
    if (!CallMethodByName(*control, u"GetFocusIndex", &focus)) return 0;
    return FieldNumber(&focus);
}

int32_t ValueOf(kelto::CDispatchPart& dialog, const char16_t* name) {
    const plat::ComPtr<kelto::CDispatchPart> control = ControlOf(dialog, name);
    if (!control) return 0;
    CMacroValue value;
    if (!GetPropertyByName(*control, u"Value", value)) return 0;
    return FieldNumber(&value);
}

void PutCaption(kelto::CDispatchPart& dialog, const char16_t* name, std::u16string_view text) {
    if (const plat::ComPtr<kelto::CDispatchPart> control = ControlOf(dialog, name)) PutTextMember(*control, u"Caption", text);
}

// The document control's sample of `member` for the sample string and the format values.
std::u16string ControlSample(const char16_t* member, const std::u16string& sample, const std::vector<int32_t>& values) {
    std::vector<CMacroArgSpec> specs;
    specs.push_back(CMacroArgSpec().SetWide(sample.c_str()));
    for (const int32_t value : values) specs.push_back(CMacroArgSpec().SetLong(value));
    // Pointers are taken in a second pass, once specs is complete; taken during the first loop,
    // they could dangle when push_back moves the elements. The specs also point into the sample
    // string, which has to outlive the call.
    std::vector<const CMacroArgSpec*> list;
    for (const CMacroArgSpec& spec : specs) list.push_back(&spec);
    const plat::ComPtr<kelto::CDispatchPart> document = GetGlobalObject(u"Document");
    CMacroValue text;
    if (!document || !CallMethodByNameV(*document, member, &text, ArgSpecList(list.data(), list.size()))) return {};
    return TextOf(text);
}

// Numeral values: Format, NumeralType, ..., IntegerDigit, DecimalDigit (the last one dropped
// with the whole-number sample).
std::u16string NumeralSample(std::vector<int32_t> values, const char16_t* decimalSample) {
    // Index 1 is the numeral type, and types above 2 get the whole-number sample. The last value,
    // the decimal digits, is then set to 0 rather than removed, so the member still receives the
    // same number of arguments. The vector must hold at least two values.
    const bool decimals = values[1] <= kLastDecimalNumeralType;
    if (!decimals) values.back() = 0;
    return ControlSample(u"GetNumeralFieldSample", decimals ? decimalSample : kWholeNumeral, values);
}

// The clock procedure's answer as text: a number is a date serial, anything else its own text.
std::u16string ClockText(const char16_t* name, std::u16string (*serialText)(double)) {
    CMacroValue value;
    CallProcedure(name, &value);
    const CMacroValue& answer = kelto::Dereferenced(value);
    const uint32_t type = answer.GetType();
    // The clock may answer with a number or with ready text; only a number goes through the serial
    // conversion the caller supplies.
    if (type == kelto::macro_type::kDouble || type == kelto::macro_type::kSingle || type == kelto::macro_type::kLong) {
        return serialText(answer.ToDouble());
    }
    return TextOf(answer);
}

std::u16string DateSample(const std::vector<int32_t>& values) {
    // The format, the first value, is used twice: here to put the date parts in order, and again
    // among the values passed to the document object.
    return ControlSample(u"GetDateFieldSample", DateSampleText(ClockText(u"ThisDate", SerialDateText), values[0]),
                         values);
}

std::u16string TimeSample(const std::vector<int32_t>& values) {
    return ControlSample(u"GetTimeFieldSample", ClockText(u"ThisTime", SerialTimeText), values);
}

// The sample of a numeral, date or time kind from its saved dialog data (values 5 onward).
std::u16string SavedSample(int32_t kind) {
    // The ranges start at 5 because keys 1 to 4 hold the placement and merge settings that all
    // three kinds share. Dates stop at 12 and times at 10, which leaves out the final InputWay
    // value. The kind must be numeral, date or time, as RenewSampleAreaProcedure ensures;
    // otherwise the lookup below could be null.
    const int32_t last = kind == kNumeralField ? 14 : kind == kDateField ? 12 : 10;
    CMacroValue data;
    ReadFieldDialog(FieldKindOf(kind)->dialog, data);
    std::vector<int32_t> values;
    for (int32_t k = 5; k <= last; ++k) values.push_back(FieldDialogLong(kelto::Dereferenced(data), k));
    if (kind == kNumeralField) return NumeralSample(values, kSavedFullNumeral);
    return kind == kDateField ? DateSample(values) : TimeSample(values);
}

std::u16string DocInfoSample(std::u16string& itemName) {
    // The rebuild has to come before the search, so that the preview shows the document's present
    // values and not those of an earlier build.
    RebuildDocInfoList();
    CMacroValue data;
    ReadFieldDialog(FieldKindOf(kDocInfoField)->dialog, data);
    const CMacroValue* values = ArrayElement(kelto::Dereferenced(data), 2);
    // Key 3 is IDName in the document information dialog's values. The saved name is a label and
    // is matched by text, so it does not depend on the order of the list.
    const CMacroValue* name = values ? ArrayElement(*values, 3) : nullptr;
    itemName = name && IsTextValue(*name) ? TextOf(*name) : std::u16string();
    CMacroValue value;
    // A label that is not found gives an entry number past the end, which leaves the value empty
    // and the preview blank.
    DocInfoElement(SearchDocInfoList(itemName), 2, value);
    return kelto::IsEmptyValue(value) ? std::u16string() : TextOf(value);
}

}  // namespace

std::u16string SerialDateText(double serial) {
    namespace chrono = std::chrono;
    // Serials -693593 and 2958465 are 0001-01-01 and 9999-12-31.
    if (!std::isfinite(serial) || serial < -693593.0 || serial >= 2958466.0) return {};
    // Rounding down, not toward zero, keeps the time of day out of the date for negative serials
    // too: 45292.75 gives 2024/1/1, and -1.25 gives day -2, 1899/12/28.
    const chrono::sys_days day = chrono::sys_days(chrono::year(1899) / 12 / 30) + chrono::days(static_cast<int64_t>(std::floor(serial)));
    const chrono::year_month_day date(day);
    const std::string text = std::to_string(static_cast<int>(date.year())) + "/" +
                             std::to_string(static_cast<unsigned>(date.month())) + "/" +
                             std::to_string(static_cast<unsigned>(date.day()));
    return std::u16string(text.begin(), text.end());
}

std::u16string SerialTimeText(double serial) {
    if (!std::isfinite(serial)) return {};
    // Subtracting the floor leaves a fraction from 0 upward even for negative serials: -0.25 gives
    // 0.75, shown as 18:00:00.
    const double fraction = serial - std::floor(serial);
    // Rounding can reach a full day: 0.999999 is 86399.9 seconds and rounds to 86400. The cap
    // turns that into 23:59:59, where the division would otherwise give hour 24.
    const int64_t seconds = std::min<int64_t>(static_cast<int64_t>(std::llround(fraction * 86400.0)), 86399);
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    return std::u16string(text, text + std::strlen(text));
}

std::u16string DateSampleText(std::u16string_view date, int32_t format) {
    if (format != 3 && format != 7 && format != 9) return std::u16string(date);
    // Seven characters are the least that lets date[6] be read below.
    if (date.size() < 7) return std::u16string(date);
    // The split expects a four-digit year. In 2024/1/15 position 6 is a slash, so the month has
    // one digit and the result is 1/15/2024; in 2024/12/5 it is a digit, so the month has two and
    // the result is 12/5/2024.
    const size_t monthLength = date[6] == u'/' ? 1 : 2;
    const std::u16string_view year = date.substr(0, 4);
    const std::u16string_view month = date.substr(5, monthLength);
    // The length test keeps substr from being given a start past the end, which would throw.
    const std::u16string_view day = date.size() > 6 + monthLength ? date.substr(6 + monthLength, 2) : std::u16string_view();
    std::u16string text(month);
    text += u'/';
    text += day;
    text += u'/';
    text += year;
    return text;
}

void DisplayNumeralSampleProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> dialog = ObjectOf(*args.GetItem(0));
    if (!dialog) return;
    kelto::CDispatchPart& d = *dialog;
    // The order has to match saved values 5 to 14, not the numbering of the controls, which is why
    // DropDownList4 comes before DropDownList3. The focus of DropDownList5 counts from 1 while its
    // setting counts from 0, so focus 1 is passed as 0.
    const std::vector<int32_t> values = {
        FocusOf(d, u"DropDownList1"), FocusOf(d, u"DropDownList2"),    ValueOf(d, u"CheckBox1"),
        FocusOf(d, u"DropDownList4"), FocusOf(d, u"DropDownList3"),    ValueOf(d, u"CheckBox2"),
        FocusOf(d, u"DropDownList5") - 1, FocusOf(d, u"DropDownList6"), ValueOf(d, u"EditValue1"),
        ValueOf(d, u"EditValue2")};
    PutCaption(d, u"Static14", NumeralSample(values, kFullNumeral));
}

void DisplayDateSampleProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> dialog = ObjectOf(*args.GetItem(0));
    if (!dialog) return;
    std::vector<int32_t> values;
    // These eight lists stand in the order of saved values 5 to 12, with the format first, where
    // DateSample looks for it.
    for (const char16_t* name : {u"DropDownList1", u"DropDownList2", u"DropDownList3", u"DropDownList4", u"DropDownList5",
                                 u"DropDownList6", u"DropDownList7", u"DropDownList8"}) {
        values.push_back(FocusOf(*dialog, name));
    }
    PutCaption(*dialog, u"Static15", DateSample(values));
}

void DisplayTimeSampleProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> dialog = ObjectOf(*args.GetItem(0));
    if (!dialog) return;
    std::vector<int32_t> values;
    for (const char16_t* name : {u"DropDownList1", u"DropDownList2", u"DropDownList3", u"DropDownList4", u"DropDownList5"}) {
        values.push_back(FocusOf(*dialog, name));
    }
    // The edit field comes last because the time settings end with the digit count, saved value
    // 10.
    values.push_back(ValueOf(*dialog, u"EditValue1"));
    PutCaption(*dialog, u"Static13", TimeSample(values));
}

void RenewSampleAreaProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> dialog = ObjectOf(*args.GetItem(0));
    if (!dialog) return;
    const int32_t kind = FieldNumber(args.GetItem(1));
    switch (kind) {
    case kNumeralField:
    case kDateField:
    case kTimeField:
        PutCaption(*dialog, u"Static2", u"ｻﾝﾌﾟﾙ");
        PutCaption(*dialog, u"Static3", SavedSample(kind));
        return;
    case kPageNumberField: {
        PutCaption(*dialog, u"Static2", u"ﾍﾟｰｼﾞ飾り");
        // The page number preview reads the document's page setup directly and needs no saved
        // dialog data.
        const plat::ComPtr<kelto::CDispatchPart> setup = ObjectOnGlobal(u"Document", u"PageSetup");
        PutCaption(*dialog, u"Static3", setup ? TextMemberOf(*setup, u"PageNumberDecoration") : std::u16string());
        return;
    }
    case kDocInfoField: {
        std::u16string itemName;
        // The call also fills itemName, so it must run before the heading is written.
        const std::u16string value = DocInfoSample(itemName);
        PutCaption(*dialog, u"Static2", itemName);
        PutCaption(*dialog, u"Static3", value);
        return;
    }
    default:
        // Kinds without a preview, the character kind among them, blank both captions so that
        // nothing stays from the kind shown before.
        PutCaption(*dialog, u"Static2", u"");
        PutCaption(*dialog, u"Static3", u"");
    }
}

}  // namespace klib
