/*
 * Converts the file dialogs' options between the nested dialog form and the flat registry form.
 * The procedure picks the direction and the place of parts A and B by mode; ToRegistryForm and
 * FromRegistryForm do the moving, both by way of CopyElement and the same layout constants. Those
 * constants must change together, since the two directions have to stay mirror images of each
 * other.
 */
#include "library/file/file_dialog_option_array.h"

#include <cstdint>
#include <initializer_list>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// Part A fills the slots 1 to 10; B(k) goes to slot 10 + k, so B(1) to B(6) take 11 to 16.
constexpr int32_t kPartASize = 10;
constexpr int32_t kPartBValues = 6;
constexpr int32_t kPartBList = 9;
constexpr int32_t kListSize = 8;
// The first slot of the list range, and also the one whose negative value means that B(9) is
// absent.
constexpr int32_t kNoListSlot = 18;
constexpr int32_t kSlotCount = 28;
// The registry slots of B(9)(1) to B(9)(8), in order.
constexpr int32_t kListSlots[kListSize] = {18, 19, 20, 21, 24, 25, 26, 28};

// Overwrites the slot in either case: a missing source value leaves it empty, so nothing of an
// earlier value remains.
void CopyElement(MacroArray& target, int32_t index, const CMacroValue* value) {
    CMacroValue& slot = target.Slot(MacroArray::Key{index});
    slot.Clear();
    if (value) slot.Copy(*value);
}

// The element of a nested position (indexes from the outside in), null when absent.
const CMacroValue* ElementAt(const CMacroValue& array, std::initializer_list<int32_t> path) {
    // The path {2, 1} reads element 2 of the array and then element 1 of that. The walk stops at
    // the first missing step, so no null is followed.
    const CMacroValue* element = &array;
    for (const int32_t index : path) {
        element = ArrayElement(*element, index);
        if (!element) return nullptr;
    }
    return element;
}

bool IsArrayValue(const CMacroValue* value) {
    return value && kelto::Dereferenced(*value).GetType() == kelto::macro_type::kArray &&
           kelto::Dereferenced(*value).GetArray() != nullptr;
}

// The returned array belongs to `value`; the reference is good only as long as `value` keeps that
// array.
MacroArray& NewArray(CMacroValue& value) {
    value.Clear();
    value.MakeArray();
    return *value.GetArray();
}

// Either part may be null, which gives empty slots for it, so an incomplete dialog array still
// converts.
void ToRegistryForm(const CMacroValue* a, const CMacroValue* b, CMacroValue& registry) {
    MacroArray& slots = NewArray(registry);
    for (int32_t k = 1; k <= kPartASize; ++k) CopyElement(slots, k, a ? ArrayElement(*a, k) : nullptr);
    for (int32_t k = 1; k <= kPartBValues; ++k) CopyElement(slots, kPartASize + k, b ? ArrayElement(*b, k) : nullptr);
    slots.Slot(MacroArray::Key{17}).SetLong(0);
    const CMacroValue* list = b ? ArrayElement(*b, kPartBList) : nullptr;
    // The -1 fill must come before the list is copied, or it would wipe the list out. Where B(9)
    // exists but lacks an element, that slot ends up empty and not -1.
    for (int32_t slot = kNoListSlot; slot <= kSlotCount; ++slot) slots.Slot(MacroArray::Key{slot}).SetLong(-1);
    if (IsArrayValue(list)) {
        for (int32_t k = 0; k < kListSize; ++k) CopyElement(slots, kListSlots[k], ArrayElement(*list, k + 1));
    }
}

// Parts A and B read back from the registry form.
void FromRegistryForm(const CMacroValue& registry, CMacroValue& a, CMacroValue& b) {
    MacroArray& partA = NewArray(a);
    for (int32_t k = 1; k <= kPartASize; ++k) CopyElement(partA, k, ArrayElement(registry, k));
    MacroArray& partB = NewArray(b);
    for (int32_t k = 1; k <= kPartBValues; ++k) CopyElement(partB, k, ArrayElement(registry, kPartASize + k));
    const CMacroValue* first = ArrayElement(registry, kNoListSlot);
    // Slot 18 alone decides. With -1 there, B gets no element 9 whatever the later slots hold;
    // with 0 or more, all eight list slots are read.
    if (!first || first->ToLong() < 0) return;
    CMacroValue list;
    MacroArray& values = NewArray(list);
    for (int32_t k = 0; k < kListSize; ++k) CopyElement(values, k + 1, ArrayElement(registry, kListSlots[k]));
    partB.Slot(MacroArray::Key{kPartBList}).Copy(list);
}

}  // namespace

void ConvertFileDialogRegArrayProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const CMacroValue& source = kelto::Dereferenced(*args.GetItem(0));
    const int32_t mode = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    result.Clear();
    switch (mode) {
    case 1:
        ToRegistryForm(ElementAt(source, {2, 2}), ElementAt(source, {2, 1}), result);
        return;
    case 3:
        ToRegistryForm(ElementAt(source, {4}), ElementAt(source, {3}), result);
        return;
    case 2:
    case 4: {
        // Both parts are built in locals first, as modes 2 and 4 differ only in where they are
        // put.
        CMacroValue a;
        CMacroValue b;
        FromRegistryForm(source, a, b);
        MacroArray& dialog = NewArray(result);
        if (mode == 2) {
            // The inner array is made right in slot 2 of the result, so filling `inner` fills the
            // result.
            MacroArray& inner = NewArray(dialog.Slot(MacroArray::Key{2}));
            inner.Slot(MacroArray::Key{2}).Copy(a);
            inner.Slot(MacroArray::Key{1}).Copy(b);
        } else {
            dialog.Slot(MacroArray::Key{4}).Copy(a);
            dialog.Slot(MacroArray::Key{3}).Copy(b);
        }
        return;
    }
    default:
        NewArray(result);
    }
}

}  // namespace klib
