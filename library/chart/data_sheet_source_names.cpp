/*
 * Prepares arrays of values for chart series. Single values are first wrapped into one-element
 * arrays, so the later steps can work by position. One path then overwrites the positions of
 * linked cells with source names, and the other empties elements that hold objects.
 */
#include "library/chart/data_sheet_source_names.h"

#include <vector>

#include "common/runtime/macro_array.h"
#include "library/chart/data_sheet_cells.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/macro_value_tests.h"

namespace klib {
namespace {

bool HoldsArray(const kelto::CMacroValue& value) {
    const uint32_t type = kelto::Dereferenced(value).GetType();
    return type == kelto::macro_type::kArray || type == kelto::macro_type::kFixedArray;
}

}  // namespace

void MakeOneElementArray(kelto::CMacroValue& value) {
    if (HoldsArray(value)) return;
    kelto::CMacroValue former;
    // The former value is copied out before Clear, which would otherwise destroy it; the value 7
    // becomes an array whose element 1 is 7.
    former.Copy(kelto::Dereferenced(value));
    value.Clear();
    value.MakeArray();
    SetArrayItemByIndex(*value.GetArray(), 1, former);
}

void ApplySourceNames(kelto::CDispatchPart& sheet, int32_t lastRow, int32_t column, kelto::CMacroValue& values,
                      const kelto::CMacroValue& sourceNames) {
    MakeOneElementArray(values);
    const kelto::CMacroValue& names = kelto::Dereferenced(sourceNames);
    // By now values is already an array, even when there are no names to apply.
    if (kelto::ArrayCount(names) == 0 || names.GetArray() == nullptr) return;
    std::vector<int32_t> positions;
    for (int32_t row = 2; row <= lastRow; ++row) {
        const SheetPart cell = CellAt(sheet, row, column);
        // Row 2 is position 1. With a last row of 5 and marks in rows 3 and 5, positions 2 and 4
        // are replaced.
        if (cell && GetCellPattern(*cell) == kLinkedCellPattern) positions.push_back(row - 1);
    }
    kelto::MacroArray* target = kelto::Dereferenced(values).GetArray();
    if (target == nullptr) return;
    for (const int32_t position : positions) {
        const kelto::CMacroValue* name = names.GetArray()->Find(kelto::MacroArray::Key{position});
        // A position without a source name keeps the value it had.
        if (name == nullptr) continue;
        kelto::CMacroValue copy;
        copy.Copy(kelto::Dereferenced(*name));
        SetArrayItemByIndex(*target, position, copy);
    }
}

void ToSeriesArray(const kelto::CMacroValue& value, kelto::CMacroValue& target) {
    target.Clear();
    // If the value is no array, or copying it does not give one, the target is reset and the whole
    // value is wrapped instead.
    if (!HoldsArray(value) || !CopyToArray(value, target) || !HoldsArray(target)) {
        target.Clear();
        target.Copy(kelto::Dereferenced(value));
        MakeOneElementArray(target);
    }
    kelto::MacroArray* array = target.GetArray();
    if (array == nullptr) return;
    // Keys are gathered first and emptied afterwards, so the array does not change while it is
    // being walked. The elements are cleared, not removed, which keeps the other values at their
    // positions.
    std::vector<kelto::MacroArray::Key> objects;
    array->ForEach([&](const kelto::MacroArray::Key& key, const kelto::CMacroValue& element) {
        const uint32_t type = kelto::Dereferenced(element).GetType();
        if (type == kelto::macro_type::kObject || type == kelto::macro_type::kUnknown) objects.push_back(key);
    });
    for (const kelto::MacroArray::Key& key : objects) array->Slot(key).Clear();
}

}  // namespace klib
