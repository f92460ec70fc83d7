/*
 * Adapts macro calls to the unit functions: each body takes its arguments by position, counted
 * from 0, hands them on and stores the answer in `result`. Nothing is kept between calls. The one
 * procedure that changes an object is ChangeCaptionProcedure, which writes the label and leaves
 * `result` alone.
 */
#include "library/format/dialogs/unit_procedures.h"

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/format/dialogs/dialog_controls.h"
#include "library/format/dialogs/dialog_units.h"
#include "library/frame/macro_text_value.h"

namespace klib {

using kelto::CMacroValue;
using kelto::MacroArray;

void GetDigitProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(UnitDigits(LongArgument(args, 0), LongArgument(args, 1)));
}

void GetUnitCaptionProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const CMacroValue& kind = kelto::Dereferenced(*args.GetItem(1));
    // The kind may be left empty, and then counts as 0.
    const bool hasKind = kind.GetType() != kelto::macro_type::kEmpty;
    SetTextValue(result, UnitCaption(LongArgument(args, 0), hasKind ? kind.ToLong() : 0));
}

void GetNowUnitProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetLong(LabelUnit(*RequiredObject(*args.GetItem(0))));
}

void ChangeCaptionProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    kelto::CDispatchPart& label = *RequiredObject(*args.GetItem(0));
    // The caption itself holds the current unit: it is read back from the label, and the next
    // caption is worked out from it and written over it.
    SetCaption(label, NextUnitCaption(LabelUnit(label), LongArgument(args, 1)));
}

void ConvertUnitProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetDouble(ConvertUnit(LongArgument(args, 0), DoubleArgument(args, 1), LongArgument(args, 2)));
}

void ConvertUnitScaledProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    result.SetDouble(ConvertUnitScaled(LongArgument(args, 0), DoubleArgument(args, 1), LongArgument(args, 2), LongArgument(args, 3)));
}

void ConvertUnitCharProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    SetTextValue(result, ConvertUnitText(LongArgument(args, 0), DoubleArgument(args, 1), LongArgument(args, 2), LongArgument(args, 3)));
}

void MakeDataProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const CMacroValue& first = kelto::Dereferenced(*args.GetItem(0));
    double numbers[3] = {};
    // Both calling forms are told apart by the first argument alone: an array supplies all three
    // numbers, anything else is read as the first of three arguments.
    if (first.GetType() == kelto::macro_type::kArray && first.GetArray()) {
        for (int32_t i = 0; i < 3; ++i) {
            // Array elements count from 1, while `numbers` counts from 0. A missing element gives
            // 0.0, so {1: 12, 3: 4} yields VAL 12, MAX 0 and MIN 4.
            const CMacroValue* element = first.GetArray()->Find(MacroArray::Key{i + 1});
            numbers[i] = element ? kelto::Dereferenced(*element).ToDouble() : 0.0;
        }
    } else {
        for (uint32_t i = 0; i < 3; ++i) numbers[i] = DoubleArgument(args, i);
    }
    StoreValueTriple(result, numbers[0], numbers[1], numbers[2]);
}

}  // namespace klib
