/*
 * Converts cell values between the macro runtime and the sheet, in both directions. SheetValueOf
 * decides the kind of one cell, and SheetValuesOf applies it to a single value or to an array's
 * elements. SetMacroValueOf is the way back, and SheetTextOf goes through it so that a number or
 * bool reads as the macro runtime writes it. Nothing is kept between calls.
 */
#include "chartserver/data_sheet_values.h"

#include <algorithm>
#include <cmath>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"

namespace kchart {

SheetValue SheetValueOf(const kelto::CMacroValue& value) {
    const kelto::CMacroValue& source = kelto::Dereferenced(value);
    SheetValue cell;
    switch (source.GetType()) {
        case kelto::macro_type::kEmpty: return cell;
        case kelto::macro_type::kBool:
            cell.kind = SheetValue::Kind::kBool;
            cell.number = source.ToBool() ? 1 : 0;
            return cell;
        case kelto::macro_type::kString: {
            kelto::CMacroString text;
            source.ToString(text);
            // A text exactly at the limit still passes; the length is checked before the text is
            // copied into the cell.
            if (text.GetLength() > kMaxCellTextUnits) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
            cell.kind = SheetValue::Kind::kText;
            cell.text = std::u16string(text.View());
            return cell;
        }
        case kelto::macro_type::kByte:
        case kelto::macro_type::kShort:
        case kelto::macro_type::kLong:
        case kelto::macro_type::kSingle:
        case kelto::macro_type::kDouble:
        case kelto::macro_type::kCode8:
        case kelto::macro_type::kCode9:
        case kelto::macro_type::kDate:
        case kelto::macro_type::kTime:
            // A conversion that raises a macro error marks just this cell as an error, so one bad
            // value does not abort the whole put.
            try {
                cell.number = source.ToDouble();
            } catch (const kelto::CMacroException&) {
                cell.kind = SheetValue::Kind::kError;
                return cell;
            }
            cell.kind = std::isfinite(cell.number) ? SheetValue::Kind::kNumber : SheetValue::Kind::kError;
            return cell;
        default: cell.kind = SheetValue::Kind::kError; return cell;
    }
}

std::vector<SheetValue> SheetValuesOf(const kelto::CMacroValue& value, size_t bound, bool& fills) {
    const kelto::CMacroValue& source = kelto::Dereferenced(value);
    const uint32_t type = source.GetType();
    std::vector<SheetValue> values;
    fills = type != kelto::macro_type::kArray && type != kelto::macro_type::kFixedArray;
    // A single value yields one entry whatever `bound` is, even 0.
    if (fills) {
        values.push_back(SheetValueOf(source));
        return values;
    }
    const kelto::MacroArray* array = source.GetArray();
    // A null array gives an empty list with `fills` false, the same answer as an array without
    // elements.
    if (array == nullptr) return values;
    values.reserve(std::min<size_t>(array->Count(), bound));
    array->ForEach([&](const kelto::MacroArray::Key&, const kelto::CMacroValue& element) {
        // Elements past `bound` are not even converted: with a bound of 3 and five elements, an
        // overlong text in the fourth raises nothing.
        if (values.size() < bound) values.push_back(SheetValueOf(element));
    });
    return values;
}

void SetMacroValueOf(const SheetValue& value, kelto::CMacroValue& target) {
    // Empty and error cells rely on this clear, as their cases below write nothing.
    target.Clear();
    switch (value.kind) {
        case SheetValue::Kind::kNumber: target.SetDouble(value.number); break;
        case SheetValue::Kind::kBool: target.SetBool(value.number != 0 ? 1 : 0); break;
        case SheetValue::Kind::kText: {
            kelto::CMacroString holder;
            holder.AppendChars(value.text.data(), static_cast<uint32_t>(value.text.size()));
            target.SetString(holder);
            // `holder` ends with this block, so the target has to own its text before then.
            target.TakeOwnership();
            break;
        }
        case SheetValue::Kind::kEmpty:
        case SheetValue::Kind::kError: break;
    }
}

std::u16string SheetTextOf(const SheetValue& value) {
    if (value.kind == SheetValue::Kind::kText) return value.text;
    // Empty and error cells show no text.
    if (value.kind != SheetValue::Kind::kNumber && value.kind != SheetValue::Kind::kBool) return {};
    kelto::CMacroValue shown;
    SetMacroValueOf(value, shown);
    kelto::CMacroString text;
    shown.ToString(text);
    return std::u16string(text.View());
}

}  // namespace kchart
