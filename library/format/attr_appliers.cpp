/*
 * Turns a dialog's value set, or a list of cancel flags, into one argument list and uses it on the
 * style or paragraph of the selected ranges. The set functions check element 1, convert element 2
 * into arguments, then give the range walk one callback for the call and one for the macro record.
 * That record is not built from the arguments: it is read afresh from the saved dialog data, a
 * tree of nested arrays reached by key paths. The cancel functions need no conversion, since small
 * tables map flags to argument positions and record slots.
 */
#include "library/format/attr_appliers.h"

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <optional>
#include <utility>

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/dialogs/dialog_units.h"
#include "library/format/para_dialog_conversion.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
using Path = std::initializer_list<MacroArray::Key>;

constexpr int32_t kSetParaCommand = 642;
constexpr int32_t kCancelParaCommand = 640;
constexpr const char16_t* kParaDialogData = u"属性02";
// Serves at once as the number of arguments, of flags read and of record slots, although flags and
// arguments are numbered differently.
constexpr int kCancelParaArguments = 12;
// This flag has no argument in CancelParaAttribute; CancelParaAttrByFlags puts it on the character
// style instead.
constexpr int32_t kParaCharSizeFlag = 11;
constexpr int32_t kMostTabs = 32;
constexpr int32_t kSetCharCommand = 676;
constexpr int32_t kCancelCharCommand = 675;
constexpr const char16_t* kCharDialogData = u"属性01";
constexpr std::u16string_view kUnchangedFont = u"不変";
constexpr std::u16string_view kJapaneseFontForLatin = u"和文ﾌｫﾝﾄ";
constexpr int32_t kJapaneseFontForLatinRecorded = 10;
constexpr int32_t kRelativeRecorded = 100;
constexpr int32_t kAbsoluteRecorded = 1;

// The element at a path of keys, references followed; null when a step is missing or empty.
const CMacroValue* Find(const CMacroValue& root, Path path) {
    // The result points into the arrays below `root`, so `root` must stay alive and unchanged
    // while it is in use.
    const CMacroValue* at = &kelto::Dereferenced(root);
    for (const MacroArray::Key& key : path) {
        if (at->GetType() != kelto::macro_type::kArray || !at->GetArray()) return nullptr;
        const CMacroValue* next = at->GetArray()->Find(key);
        if (!next) return nullptr;
        at = &kelto::Dereferenced(*next);
    }
    // An element that exists but is empty counts as missing, so callers need only the null test.
    return kelto::IsEmptyValue(*at) ? nullptr : at;
}

// Keeps a missing value apart from a stored 0, which the recorders treat as a real choice.
std::optional<int32_t> LongAt(const CMacroValue& root, Path path) {
    const CMacroValue* value = Find(root, path);
    if (!value) return std::nullopt;
    return value->ToLong();
}

// A missing flag matches no number, not even 0, because an empty optional is unequal to every
// value.
bool FlagIs(const CMacroValue& root, const char16_t* key, int32_t flag) {
    return LongAt(root, {std::u16string(key), std::u16string(u"Flag")}) == flag;
}

// A missing or empty element 1 means no, so clearing it is enough to hold back the apply.
bool IsApplyRequested(const CMacroValue& values) {
    const CMacroValue* apply = Find(values, {1});
    return apply && apply->ToBool();
}

// ---- Setting ----

// The keys of SetCharAttribute's arguments in the converted attributes, by position.
struct ArgumentKey {
    // Counted from 0.
    int position;
    const char16_t* key;
    // Second key below `key`; null when the value stands directly under `key`.
    const char16_t* sub;
};
// Positions 26 and 27 have no entry, so FillCharSetArguments leaves them alone. CharSpace and
// BaseShift each fill two arguments, the absolute one first: BaseShift goes to 6 as ABS and to 7
// as REL.
constexpr ArgumentKey kSetArgumentKeys[] = {
    {0, u"CharSize", nullptr},       {1, u"Adjustment", nullptr},    {2, u"CharVRatio", nullptr},
    {3, u"CharHRatio", nullptr},     {4, u"CharSpace", u"ABS"},      {5, u"CharSpace", u"REL"},
    {6, u"BaseShift", u"ABS"},       {7, u"BaseShift", u"REL"},      {8, u"JapaneseFont", nullptr},
    {9, u"JapaneseFont", nullptr},   {10, u"ANSIFont", nullptr},     {11, u"ANSIFont", nullptr},
    {12, u"UnderLine", nullptr},     {13, u"UpperLine", nullptr},    {14, u"StrikeThrough", nullptr},
    {15, u"CharBorder", nullptr},    {16, u"PATTERN", nullptr},      {17, u"CharColor", nullptr},
    {18, u"DecoColor", nullptr},     {19, u"RotateAngle", nullptr},  {20, u"AsideDot", nullptr},
    {21, u"Reverse", nullptr},       {22, u"OpenFaceEdge", nullptr}, {23, u"OpenFacePat", nullptr},
    {24, u"Shadow", nullptr},        {25, u"ShadowColor", nullptr},  {28, u"Mode", nullptr},
};

// A length in millimetres as the recorder writes it: to the dialog's decimals.
std::u16string LengthText(const CMacroValue& millimetres) {
    return ConvertUnitText(kUnitMillimetre, millimetres.ToDouble(), kUnitMillimetre, 0);
}

// The number a length text shows (0 for a text that shows none).
double NumberReadBack(const std::u16string& text) {
    // Narrowing each unit keeps ASCII digits, sign and point intact. strtod stops at the first
    // character it cannot use, so "12.5mm" gives 12.5, while "abc" leaves `end` at the start and
    // gives 0.
    const std::string narrow(text.begin(), text.end());
    char* end = nullptr;
    const double number = std::strtod(narrow.c_str(), &end);
    return end == narrow.c_str() ? 0 : number;
}

// A length of the saved values as the recorder writes it: the relative value and 100, or the
// millimetres written to the dialog's decimals, read back, and 1.
void RecordLength(RecordElements& record, const CMacroValue& saved, const char16_t* key, int32_t slot) {
    // `slot` takes the number and `slot + 1` its unit code; both stay unset unless Flag is 1.
    const std::u16string name(key);
    if (!FlagIs(saved, key, 1)) return;
    if (LongAt(saved, {name, std::u16string(u"Value"), std::u16string(u"UNT")}) == kUnitRelative) {
        if (const CMacroValue* relative = Find(saved, {name, std::u16string(u"Value"), std::u16string(u"REL")})) {
            record.Value(slot, *relative);
        }
        // The unit code is written even when no relative value was found, whereas a missing
        // absolute value leaves both slots unset.
        record.Long(slot + 1, kRelativeRecorded);
        return;
    }
    const CMacroValue* absolute = Find(saved, {name, std::u16string(u"Value"), std::u16string(u"ABS")});
    if (!absolute) return;
    // The detour through text rounds the number to what the dialog shows, yet the record still
    // receives a number.
    const std::u16string text = LengthText(*absolute);
    CMacroValue number;
    number.SetDouble(NumberReadBack(text));
    record.Value(slot, number);
    record.Long(slot + 1, kAbsoluteRecorded);
}

// The entry 不変 leaves the font as it is, so its slot stays unset, as it does for a missing value.
void RecordFont(RecordElements& record, const CMacroValue& saved, const char16_t* key, const char16_t* sub,
                int32_t slot) {
    const CMacroValue* value = Find(saved, {std::u16string(key), std::u16string(sub)});
    if (value && TextOf(*value) != kUnchangedFont) record.Value(slot, *value);
}

// `whenFlagIs` turns the test around: true records the colour when Flag equals `flag`, false when
// Flag is something else. CharColor is recorded at Flag 0, ShadowColor and DecoColor at a Flag
// other than 1.
void RecordColour(RecordElements& record, const CMacroValue& saved, const char16_t* key, bool whenFlagIs,
                  int32_t flag, int32_t slot) {
    if (FlagIs(saved, key, flag) != whenFlagIs) return;
    // With `whenFlagIs` false a missing Flag passes the test above, so its presence has to be
    // checked separately.
    if (!LongAt(saved, {std::u16string(key), std::u16string(u"Flag")})) return;
    if (const std::optional<int32_t> colour = LongAt(saved, {std::u16string(key), std::u16string(u"Value")})) {
        record.Text(slot, ColourText(*colour));
    }
}

// A choice whose first entry means "unchanged": the entry minus 1, `zeroEntry` recorded as 0.
void RecordChoice(RecordElements& record, const CMacroValue& saved, const char16_t* key, int32_t zeroEntry,
                  int32_t slot) {
    // With `zeroEntry` 17, entry 1 records nothing, entry 2 gives 1, entry 16 gives 15 and entry
    // 17 gives 0.
    const std::optional<int32_t> choice = LongAt(saved, {std::u16string(key)});
    if (!choice || *choice == 1) return;
    record.Long(slot, *choice == zeroEntry ? 0 : int64_t{*choice} - 1);
}

// Entries 2 to 8 become 101 to 107 and 19 becomes 0; the rest count in tens from entry 9, so 9
// gives 10 and 18 gives 100. The caller must keep entry 1 out, since it would come out as -70.
int64_t PatternRecorded(int64_t entry) {
    if (entry >= 2 && entry <= 8) return entry + 99;
    if (entry == 19) return 0;
    return (entry - 8) * 10;
}

// The values last saved for a dialog: element 2 of its dialog data, or null.
const CMacroValue* SavedValues(const char16_t* dialog, CMacroValue& data) {
    // The caller supplies `data` because the result points into it and is valid only as long as
    // `data` lives.
    GetDialogData(dialog, data);
    return Find(data, {2});
}

// Fills slots 1 to 26 from the saved values. An unchanged attribute leaves its slot unset instead
// of writing a default, and without saved values no slot is filled at all.
void RecordSetStatement(RecordElements& record) {
    CMacroValue data;
    const CMacroValue* found = SavedValues(kCharDialogData, data);
    if (!found) return;
    const CMacroValue& saved = *found;

    RecordFont(record, saved, u"JapaneseFont", u"Face", 1);
    RecordFont(record, saved, u"JapaneseFont", u"Style", 2);
    const CMacroValue* latin = Find(saved, {std::u16string(u"ANSIFont"), std::u16string(u"Face")});
    // This entry is recorded as the number 10 in place of a face name, and the style slot 4 then
    // stays unset.
    if (latin && TextOf(*latin) == kJapaneseFontForLatin) {
        record.Long(3, kJapaneseFontForLatinRecorded);
    } else {
        RecordFont(record, saved, u"ANSIFont", u"Face", 3);
        RecordFont(record, saved, u"ANSIFont", u"Style", 4);
    }
    if (FlagIs(saved, u"CharSize", 1)) {
        if (const CMacroValue* size = Find(saved, {std::u16string(u"CharSize"), std::u16string(u"Value"),
                                                   std::u16string(u"ABS")})) {
            // The size is saved in millimetres but recorded as a text in points.
            const double points = ConvertUnit(kUnitMillimetre, size->ToDouble(), kUnitPoint);
            record.Text(5, ConvertUnitText(kUnitPoint, points, kUnitPoint, 0));
        }
    }
    if (FlagIs(saved, u"Ratio", 1)) {
        if (const CMacroValue* v = Find(saved, {std::u16string(u"Ratio"), std::u16string(u"V")})) record.Value(6, *v);
        if (const CMacroValue* h = Find(saved, {std::u16string(u"Ratio"), std::u16string(u"H")})) record.Value(7, *h);
    }
    const std::optional<int32_t> adjustment = LongAt(saved, {std::u16string(u"Adjustment")});
    if (adjustment == 0 || adjustment == 1) record.Long(8, *adjustment);
    // Unlike its neighbours this slot is filled even when the value is missing: missing or 0 gives
    // 1, anything else gives 2.
    record.Long(9, LongAt(saved, {std::u16string(u"Mode")}).value_or(0) != 0 ? 2 : 1);
    RecordColour(record, saved, u"CharColor", true, 0, 10);
    if (FlagIs(saved, u"Rotate", 1)) {
        if (const CMacroValue* angle = Find(saved, {std::u16string(u"Rotate"), std::u16string(u"Value")})) {
            record.Value(11, *angle);
        }
    }
    RecordChoice(record, saved, u"AsideDot", 4, 12);
    int32_t slot = 13;
    for (const char16_t* key : {u"Reverse", u"Open", u"Shadow"}) {
        const std::optional<int32_t> choice = LongAt(saved, {std::u16string(key)});
        if (choice && *choice != 2) record.Long(slot, *choice);
        // The slot moves on even when a choice is left out, so Reverse stays at 13, Open at 14 and
        // Shadow at 15.
        ++slot;
    }
    RecordColour(record, saved, u"ShadowColor", false, 1, 16);
    slot = 17;
    for (const char16_t* key : {u"UnderLine", u"StrikeThrough", u"UpperLine", u"CharBorder"}) {
        // The order of the keys fixes the slots: UnderLine 17, StrikeThrough 18, UpperLine 19,
        // CharBorder 20.
        RecordChoice(record, saved, key, 17, slot++);
    }
    const std::optional<int32_t> pattern = LongAt(saved, {std::u16string(u"PATTERN")});
    if (pattern && *pattern != 1) record.Long(21, PatternRecorded(*pattern));
    RecordColour(record, saved, u"DecoColor", false, 1, 22);
    // Each length takes two slots, so CharSpace fills 23 and 24 and BaseShift 25 and 26.
    RecordLength(record, saved, u"CharSpace", 23);
    RecordLength(record, saved, u"BaseShift", 25);
}

// ---- Paragraphs ----

MacroArray::Key SavedKey(const char16_t* key) { return MacroArray::Key{std::u16string(key)}; }

// Lengths 1 to `count` go to the slots from `firstSlot`, and a single unit code for them all
// follows. Indent fills 3 to 6 with its unit in 7; ParaSpacing fills 11 and 12 with its unit in
// 13.
void RecordParaLengths(RecordElements& record, const CMacroValue& saved, const char16_t* key, int32_t count,
                       int32_t firstSlot, int32_t relativeUnitCode) {
    if (!FlagIs(saved, key, 1)) return;
    const bool relative = LongAt(saved, {SavedKey(key), SavedKey(u"UNT")}) == kUnitRelative;
    for (int32_t k = 1; k <= count; ++k) {
        const CMacroValue* value = Find(saved, {SavedKey(key), MacroArray::Key{k}, SavedKey(relative ? u"REL" : u"ABS")});
        // A missing length leaves only its own slot unset; the unit code after the loop is written
        // regardless.
        if (!value) continue;
        // Relative indents (unit code 101) are recorded as stored. Relative paragraph spacing
        // (unit code 100) goes through LengthText, as absolute lengths do.
        if (relative && relativeUnitCode == 101) {
            record.Value(firstSlot + k - 1, *value);
        } else {
            record.Text(firstSlot + k - 1, LengthText(*value));
        }
    }
    record.Long(firstSlot + count, relative ? relativeUnitCode : kAbsoluteRecorded);
}

void RecordParaStatement(RecordElements& record) {
    CMacroValue data;
    const CMacroValue* found = SavedValues(kParaDialogData, data);
    if (!found) return;
    const CMacroValue& saved = *found;

    const std::optional<int32_t> alignment = LongAt(saved, {SavedKey(u"Alignment")});
    // Entry 1 means unchanged, 5 is recorded as 10, and the others drop by one, so 2 gives 1 and 4
    // gives 3.
    if (alignment && *alignment != 1) record.Long(1, *alignment == 5 ? 10 : int64_t{*alignment} - 1);
    const std::optional<int32_t> lineEnd = LongAt(saved, {SavedKey(u"LineEndType")});
    // Entry 1 is left out here too, but the rest drop by two, so 2 gives 0 and 3 gives 1.
    if (lineEnd && *lineEnd != 1) record.Long(2, int64_t{*lineEnd} - 2);
    RecordParaLengths(record, saved, u"Indent", 4, 3, 101);
    if (FlagIs(saved, u"LineSpacing", 1)) {
        const std::optional<int32_t> type = LongAt(saved, {SavedKey(u"LineSpacing"), SavedKey(u"Value"), SavedKey(u"TYPE")});
        // Only type 7 carries a length, recorded as 100 in slot 8 with the length in 9 and its
        // unit in 10. Other types fill slot 8 alone, as their own number except that type 8
        // becomes 7.
        if (type == 7) {
            record.Long(8, kRelativeRecorded);
            const bool relative = LongAt(saved, {SavedKey(u"LineSpacing"), SavedKey(u"Value"), SavedKey(u"UNT")}) == kUnitRelative;
            if (const CMacroValue* value = Find(saved, {SavedKey(u"LineSpacing"), SavedKey(u"Value"), SavedKey(relative ? u"REL" : u"ABS")})) {
                record.Text(9, LengthText(*value));
            }
            record.Long(10, relative ? kRelativeRecorded : kAbsoluteRecorded);
        } else if (type) {
            record.Long(8, *type == 8 ? 7 : *type);
        }
    }
    RecordParaLengths(record, saved, u"ParaSpacing", 2, 11, kRelativeRecorded);
    const std::optional<int32_t> base = LongAt(saved, {SavedKey(u"BasePosition")});
    if (base && *base != 1) record.Long(14, int64_t{*base} - 1);
    const std::optional<int32_t> content = LongAt(saved, {SavedKey(u"Content")});
    // Entry 8 is recorded as 0, the others drop by one: 2 gives 1 and 7 gives 6.
    if (content && *content != 1) record.Long(15, *content == 8 ? 0 : int64_t{*content} - 1);
    int32_t slot = 16;
    for (const char16_t* key : {u"ChainedLine", u"CommentLine"}) {
        const std::optional<int32_t> choice = LongAt(saved, {SavedKey(key)});
        if (choice && *choice != 2) record.Long(slot, *choice);
        ++slot;
    }
    if (FlagIs(saved, u"LineLength", 1)) {
        if (const CMacroValue* length = Find(saved, {SavedKey(u"LineLength"), SavedKey(u"Value")})) {
            CMacroValue tenth;
            // The saved number is ten times the recorded one, so 400 is recorded as 40.
            tenth.SetDouble(length->ToDouble() * 0.1);
            record.Value(18, tenth);
        }
    }
    if (FlagIs(saved, u"CharSize", 1)) {
        if (const CMacroValue* size = Find(saved, {SavedKey(u"CharSize"), SavedKey(u"Value"), SavedKey(u"ABS")})) {
            const double points = ConvertUnit(kUnitMillimetre, size->ToDouble(), kUnitPoint);
            record.Text(19, ConvertUnitText(kUnitPoint, points, kUnitPoint, 0));
        }
    }
    if (FlagIs(saved, u"Tab", 1)) {
        const bool relative = LongAt(saved, {SavedKey(u"Tab"), SavedKey(u"Value"), SavedKey(u"UNT")}) == kUnitRelative;
        CMacroValue tabs;
        tabs.MakeArray();
        for (int32_t i = 1; i <= kMostTabs; ++i) {
            const CMacroValue* value = Find(saved, {SavedKey(u"Tab"), SavedKey(u"List"), SavedKey(relative ? u"REL" : u"ABS"), MacroArray::Key{i}});
            // The list ends at the first missing, empty or zero tab, so entries behind a gap are
            // not recorded.
            if (!value || value->ToDouble() == 0) break;
            CMacroValue& entry = tabs.GetArray()->Slot(MacroArray::Key{i});
            if (relative) {
                entry.Copy(*value);
            } else {
                // Absolute tabs are rounded to the dialog's decimals as in RecordLength; relative
                // ones are kept as stored.
                entry.SetDouble(NumberReadBack(LengthText(*value)));
            }
        }
        // All tabs share one slot as an array, which is empty when the first tab is already
        // missing.
        record.Value(20, tabs);
        record.Long(21, relative ? 101 : kAbsoluteRecorded);
    }
}

// Gives the flag for each argument position. Flag 5 fills positions 4 and 5, the two spacing
// arguments, and flag 11 is absent because it travels as a property.
constexpr int kParaCancelFlagOfArgument[kCancelParaArguments] = {1, 2, 3, 4, 5, 5, 6, 7, 8, 9, 10, 12};

// ---- Cancelling ----

// Flags 1 to `count` of element 2, each true or false.
void ReadCancelFlags(const CMacroValue& values, bool* flags, int32_t count) {
    // `flags` needs `count + 1` elements, because flags count from 1 and element 0 is not touched.
    // A missing flag reads as false.
    for (int32_t flag = 1; flag <= count; ++flag) {
        const CMacroValue* value = Find(values, {2, flag});
        flags[flag] = value && value->ToBool();
    }
}

// Gives the flag for each argument position; 0 marks positions 21 and 22, which no flag sets. One
// flag may fill two positions, as flag 4 does with 2 and 3.
constexpr int kCancelFlagOfArgument[kCancelCharArguments] = {2,  19, 4,  4,  3,  5,  1,  6,  8,  7, 9, 11, 12,
                                                             10, 13, 16, 14, 15, 15, 17, 17, 0, 0, 20, 21};
// The record has an order of its own: slot 3 holds flag 4, slot 4 flag 19 and slot 19 flag 21.
// Flag 18 stands in neither table, so raising it changes nothing.
constexpr int kCancelFlagOfRecordSlot[] = {1, 2, 4, 19, 12, 13, 16, 14, 15, 17, 6, 7, 8, 9, 11, 10, 3, 5, 21, 20};

}  // namespace

// Every table entry is handed over, with null where the attributes lack the key, so StyleArguments
// decides what an absent argument becomes.
void FillCharSetArguments(const CMacroValue& attributes, StyleArguments& arguments) {
    for (const ArgumentKey& entry : kSetArgumentKeys) {
        const CMacroValue* value = entry.sub ? Find(attributes, {std::u16string(entry.key), std::u16string(entry.sub)})
                                             : Find(attributes, {std::u16string(entry.key)});
        arguments.Given(entry.position, value);
    }
}

void ApplyCharAttrDlgValues(const CMacroValue& values) {
    // The wait message is merely put up and taken down here; the return comes before any
    // conversion, range walk or record.
    if (!IsApplyRequested(values)) {
        CallProcedure(u"DisplayWaitGuidance", nullptr, CMacroArgSpec().SetLong(1));
        CallProcedure(u"HideWaitGuidance", nullptr);
        return;
    }
    CMacroValue attributes;
    const CMacroValue* dialogValues = Find(values, {2});
    // Stands in for a missing element 2 so that the procedure still receives a value by reference;
    // it is declared out here to outlive the call.
    CMacroValue empty;
    CallProcedure(u"__ReplaceCharAttr", &attributes,
                  CMacroArgSpec().SetValueRef(const_cast<CMacroValue*>(dialogValues ? dialogValues : &empty)));
    StyleArguments arguments(kSetCharArguments);
    FillCharSetArguments(attributes, arguments);
    // The argument list is filled once and reused for each style, so a change to it inside the
    // callback would carry over to the next one.
    ApplyToEverySelectedStyle([&](kelto::CDispatchPart& style) { arguments.Call(style, u"SetCharAttribute"); },
                              kSetCharCommand, RecordSetStatement);
}

void CancelCharAttrByFlags(const CMacroValue& values) {
    // 22 elements let flags 1 to 21 serve directly as indexes.
    bool flags[22] = {};
    ReadCancelFlags(values, flags, 21);
    StyleArguments arguments(kCancelCharArguments);
    for (int position = 0; position < kCancelCharArguments; ++position) {
        const int flag = kCancelFlagOfArgument[position];
        // Only raised flags are passed on. The record differs: it writes each of its slots, true
        // or false.
        if (flag != 0 && flags[flag]) arguments.Bool(position, true);
    }
    ApplyToEverySelectedStyle([&](kelto::CDispatchPart& style) { arguments.Call(style, u"CancelCharAttribute"); },
                              kCancelCharCommand, [&](RecordElements& record) {
                                  int32_t slot = 1;
                                  for (const int flag : kCancelFlagOfRecordSlot) record.Bool(slot++, flags[flag]);
                              });
}

void ApplyParaAttrDlgValues(const CMacroValue& values) {
    if (!IsApplyRequested(values)) {
        CallProcedure(u"DisplayWaitGuidance", nullptr, CMacroArgSpec().SetLong(1));
        CallProcedure(u"HideWaitGuidance", nullptr);
        return;
    }
    CMacroValue converted;
    const CMacroValue* dialogValues = Find(values, {2});
    const CMacroValue noDialogValues;
    ReplaceParaAttrList(dialogValues ? *dialogValues : noDialogValues, converted);
    StyleArguments arguments(kSetParaArguments);
    // Converted elements count from 1 and arguments from 0, so element 1 goes to position 0. The
    // element after the last argument is the character size, which is kept apart.
    for (int32_t k = 1; k <= kSetParaArguments; ++k) arguments.Given(k - 1, Find(converted, {k}));
    const CMacroValue* size = Find(converted, {kSetParaArguments + 1});
    ApplyToEverySelectedRange(
        u"Paragraph",
        [&](kelto::CDispatchPart& paragraph) {
            arguments.Call(paragraph, u"SetParaAttribute");
            // `size` points into `converted`, which outlives the walk. Without a size the
            // paragraph's character style is not even fetched.
            if (!size) return;
            const plat::ComPtr<kelto::CDispatchPart> style = RequireObjectProperty(paragraph, u"CharStyle");
            RequireMember(PutPropertyByName(*style, u"CharSize", CMacroArgSpec().SetDouble(size->ToDouble())));
        },
        kSetParaCommand, RecordParaStatement);
}

void CancelParaAttrByFlags(const CMacroValue& values) {
    bool flags[kCancelParaArguments + 1] = {};
    ReadCancelFlags(values, flags, kCancelParaArguments);
    StyleArguments arguments(kCancelParaArguments);
    for (int position = 0; position < kCancelParaArguments; ++position) {
        if (flags[kParaCancelFlagOfArgument[position]]) arguments.Bool(position, true);
    }
    ApplyToEverySelectedRange(
        u"Paragraph",
        [&](kelto::CDispatchPart& paragraph) {
            arguments.Call(paragraph, u"CancelParaAttribute");
            const plat::ComPtr<kelto::CDispatchPart> style = RequireObjectProperty(paragraph, u"CharStyle");
            // This is put on each paragraph whatever the flag says: true when flag 11 is raised,
            // false otherwise.
            RequireMember(PutPropertyByName(*style, u"CharSize", CMacroArgSpec().SetLong(2),
                                            CMacroArgSpec().SetBool(flags[kParaCharSizeFlag] ? 1 : 0)));
        },
        kCancelParaCommand, [&](RecordElements& record) {
            // Slots follow the flag numbers, not the argument positions, so paragraph spacing
            // takes one slot although it fills two arguments.
            for (int32_t slot = 1; slot <= kCancelParaArguments; ++slot) record.Bool(slot, flags[slot]);
        });
}

}  // namespace klib
