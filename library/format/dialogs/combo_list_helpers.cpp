/*
 * Serves the format dialogs' macro calls on combos, lists, arrays and numbers, and keeps two
 * values that outlive a call: the parent dialog and the change-key flag. Control arguments are
 * turned into objects first and then reached through the late-bound helpers of dialog_controls.h,
 * and a procedure's answer goes into its result value. Reading a number from text and rounding are
 * left to the engine procedures "Value", "RoundDown" and "Round", called by name, so these results
 * follow the engine's rules. Setting a parent dialog releases the one before it; the last one
 * stays held until ClearParentDialog is called.
 */
#include "library/format/dialogs/combo_list_helpers.h"

#include <optional>
#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/value_convert.h"
#include "library/file/dialog_list_entry.h"
#include "library/file/macro_value_reading.h"
#include "library/format/dialogs/dialog_controls.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/menus/toolbox_combos.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;
namespace macro_type = kelto::macro_type;

// Made on first use and shared by the set, get and clear procedures. The pointer owns a reference,
// so the dialog object stays alive while it is held here.
plat::ComPtr<plat::IUnknown>& ParentDialog() {
    static plat::ComPtr<plat::IUnknown> parent;
    return parent;
}

bool& DialogChangeKey() {
    static bool changeKey = false;
    return changeKey;
}

// A number as the range check sees it: an integer or a real, or none.
struct RangeNumber {
    bool integer = false;
    double value = 0.0;
};

// Byte, short and long count as integers, single and double as reals. A text is read by "Value"
// and the answer classified again; as a text answer gives none at once, the recursion goes no
// deeper than one level. Types not listed, such as an array or an object, give none.
std::optional<RangeNumber> NumberOf(const CMacroValue& argument) {
    const CMacroValue& value = kelto::Dereferenced(argument);
    switch (value.GetType()) {
    case macro_type::kByte:
    case macro_type::kShort:
    case macro_type::kLong: return RangeNumber{true, static_cast<double>(value.ToLong())};
    case macro_type::kSingle:
    case macro_type::kDouble: return RangeNumber{false, value.ToDouble()};
    case macro_type::kString: {
        // The text goes by reference, so "Value" is given this copy and not the caller's own
        // argument.
        CMacroValue text;
        text.Copy(value);
        CMacroValue read;
        CallProcedure(u"Value", &read, CMacroArgSpec().SetValueRef(&text));
        const CMacroValue& number = kelto::Dereferenced(read);
        if (number.GetType() == macro_type::kString) return std::nullopt;
        return NumberOf(number);
    }
    default: return std::nullopt;
    }
}

// The type returned is that of the number chosen, not of the value tested: a long 7 against a
// maximum of 5.5 comes back as the double 5.5.
void StoreRangeNumber(CMacroValue& result, const RangeNumber& number) {
    if (number.integer) {
        result.SetLong(static_cast<int32_t>(number.value));
    } else {
        result.SetDouble(number.value);
    }
}

double EngineRound(const char16_t* procedure, double value, int32_t decimals) {
    CMacroValue rounded;
    CallProcedure(procedure, &rounded, CMacroArgSpec().SetDouble(value), CMacroArgSpec().SetLong(decimals));
    return kelto::Dereferenced(rounded).ToDouble();
}

// The pair is complete before result is cleared, so an error while building it leaves result as it
// was.
void StorePair(CMacroValue& result, CMacroValue& first, CMacroValue& second) {
    CMacroValue pair;
    pair.MakeArray();
    pair.GetArray()->Slot(MacroArray::Key{1}).Copy(first);
    pair.GetArray()->Slot(MacroArray::Key{2}).Copy(second);
    result.Clear();
    result.Copy(pair);
}

}  // namespace

void SetParentDialogProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // The old parent is dropped before the argument is looked at, which is why a value that is no
    // object leaves none.
    ClearParentDialog();
    const CMacroValue& value = kelto::Dereferenced(*args.GetItem(0));
    if (IsObjectValue(value, 2)) ParentDialog() = plat::ComPtr<plat::IUnknown>(value.GetObject());
}

void GetParentDialogProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.Clear();
    if (ParentDialog()) {
        result.SetObject(ParentDialog().Get(), kelto::macro_ref::kAddRef);
    } else {
        result.SetNothing(macro_type::kObject);
    }
}

void ClearParentDialog() { ParentDialog() = {}; }

// True goes out as -1 and false as 0, the macro language's own values.
void GetChangeKeyProcedure(kelto::CMacroArgs&, CMacroValue& result) { result.SetBool(DialogChangeKey() ? -1 : 0); }

void SetChangeKeyProcedure(kelto::CMacroArgs& args, CMacroValue&) { DialogChangeKey() = args.GetItem(0)->ToBool(); }

void SeparateFontProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::u16string text = TextOf(*args.GetItem(0));
    // Only the first comma splits: "Arial,12,Bold" gives "Arial" and "12,Bold". Blanks around the
    // comma are kept.
    const size_t comma = text.find(u',');
    CMacroValue before;
    CMacroValue after;
    if (comma == std::u16string::npos) {
        SetTextValue(before, text);
    } else {
        SetTextValue(before, text.substr(0, comma));
        SetTextValue(after, text.substr(comma + 1));
    }
    StorePair(result, before, after);
}

void ArrayOrIndexProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const CMacroValue& first = kelto::Dereferenced(*args.GetItem(0));
    const CMacroValue& second = kelto::Dereferenced(*args.GetItem(1));
    const bool overwrite = args.GetItem(2)->ToBool();
    // Both types are checked before anything is copied; a single element that is not in an array
    // is refused too.
    if (first.GetType() != macro_type::kArray || second.GetType() != macro_type::kArray) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
    CMacroValue merged;
    merged.Copy(first);
    MacroArray& target = *merged.GetArray();
    second.GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& element) {
        // With a = {1: x, 2: y} and b = {2: z, 3: w}, the merge gives x, y, w when overwrite is
        // false and x, z, w when it is true. Keys found only in a stay either way.
        if (overwrite || !target.Find(key)) target.Slot(key).Copy(element);
    });
    result.Clear();
    result.Copy(merged);
}

void CheckValueRangeProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const std::optional<RangeNumber> value = NumberOf(*args.GetItem(0));
    result.Clear();
    if (!value) {
        // A value that is no number is handed back unaltered instead of raising an error, and the
        // bounds are not read.
        result.Copy(kelto::Dereferenced(*args.GetItem(0)));
        return;
    }
    RangeNumber chosen = *value;
    // The minimum is read only if the value does not exceed a maximum that is a number. With value
    // 15, maximum 10 and minimum 20 the answer is therefore 10, while value 5 with the same bounds
    // gives 20.
    if (const std::optional<RangeNumber> maximum = NumberOf(*args.GetItem(1))) {
        if (value->value > maximum->value) {
            chosen = *maximum;
        } else if (const std::optional<RangeNumber> minimum = NumberOf(*args.GetItem(2));
                   minimum && value->value < minimum->value) {
            chosen = *minimum;
        }
    }
    StoreRangeNumber(result, chosen);
}

void EditChangeProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const double x = args.GetItem(0)->ToDouble();
    // Rounding to -1 decimals means to whole tens, so rest is what x has beyond them. For 107,
    // tens is 100 and rest 7, which gives 105; for 108 the rest of 8 falls to the last branch, and
    // rounding gives 110. A rest of exactly 0 or 5 returns x itself.
    const double tens = EngineRound(u"RoundDown", x, -1);
    const double rest = x - tens;
    if (rest == 0.0 || rest == 5.0) {
        result.SetDouble(x);
    } else if (rest >= 3.0 && rest <= 7.0) {
        result.SetDouble(tens + 5.0);
    } else {
        result.SetDouble(EngineRound(u"Round", x, -1));
    }
}

void ComboSelectAllProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    kelto::CDispatchPart& combo = *RequiredObject(*args.GetItem(0));
    PutControlLong(combo, u"SelStart", 0);
    // The length is counted in UTF-16 code units of the text as read just now.
    PutControlLong(combo, u"SelLength", static_cast<int32_t>(ControlText(combo, u"Text").size()));
}

void ComboCharSizeEntryProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    kelto::CDispatchPart& combo = *RequiredObject(*args.GetItem(0));
    AddTailTexts(combo, CharSizeTexts(kelto::runtime::ConvertToLong(kelto::Dereferenced(*args.GetItem(1)))));
}

int16_t CheckComboValue(kelto::CDispatchPart& combo, kelto::CDispatchPart& maxLabel, kelto::CDispatchPart& minLabel) {
    std::u16string text = ControlText(combo, u"Text");
    // Counts the zeros to drop but keeps at least one character: "007" becomes "7" and "000"
    // becomes "0".
    size_t zeros = 0;
    while (text.size() - zeros >= 2 && text[zeros] == u'0') ++zeros;
    text.erase(0, zeros);
    const double value = NumberOfText(text);
    const std::u16string maxCaption = ControlText(maxLabel, u"Caption");
    // Both bounds are inclusive, as only a strictly greater or smaller value is replaced. For
    // "0150" with a maximum caption of "100" the combo gets "100" and the answer is -1. The
    // caption itself is written back, so the combo shows the bound just as the label does.
    if (NumberOfText(maxCaption) < value) {
        PutControlText(combo, u"Text", maxCaption);
        return -1;
    }
    const std::u16string minCaption = ControlText(minLabel, u"Caption");
    if (NumberOfText(minCaption) > value) {
        PutControlText(combo, u"Text", minCaption);
        return -2;
    }
    PutControlText(combo, u"Text", text);
    return 0;
}

void ComboCheckValueProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetShort(CheckComboValue(*RequiredObject(*args.GetItem(0)), *RequiredObject(*args.GetItem(1)),
                                    *RequiredObject(*args.GetItem(2))));
}

void ListIndexFromCaptionProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    kelto::CDispatchPart& list = *RequiredObject(*args.GetItem(0));
    const std::u16string caption = TextOf(*args.GetItem(1));
    CMacroValue answer;
    // Emptiness is asked first, so that the macro can tell an empty list (-1) from a filled one
    // without a match (0).
    RequireMember(CallMethodByName(list, u"IsEmpty", &answer));
    if (kelto::Dereferenced(answer).ToBool()) {
        result.SetLong(-1);
        return;
    }
    RequireMember(CallMethodByName(list, u"GetCount", &answer));
    const int32_t count = kelto::Dereferenced(answer).ToLong();
    for (int32_t i = 1; i <= count; ++i) {
        CMacroValue index;
        index.SetLong(i);
        // The caption is fetched from the control anew for each item, so a long list costs several
        // late-bound calls per step until the first match.
        if (CellCaption(list, index) == caption) {
            result.SetLong(i);
            return;
        }
    }
    result.SetLong(0);
}

void ListFocusDataProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    kelto::CDispatchPart& list = *RequiredObject(*args.GetItem(0));
    CMacroValue answer;
    RequireMember(CallMethodByName(list, u"GetFocusIndex", &answer));
    CMacroValue index;
    // The focus index is stored again as a plain long, which serves both as the key into the cells
    // and as the first element of the pair.
    index.SetLong(kelto::Dereferenced(answer).ToLong());
    CMacroValue caption;
    SetTextValue(caption, CellCaption(list, index));
    StorePair(result, index, caption);
}

}  // namespace klib
