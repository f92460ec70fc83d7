/*
 * Holds its own copies of macro values and serves them by position; a refused request returns
 * without writing the result.
 */
#include "control/core/shell/variant_array.h"

#include <new>

#include "common/runtime/macro_error.h"

namespace vlk {

namespace {

// Tests both the index and, through IsItemType, the element, so a type added here widens both.
bool IsIntegerType(uint32_t type) {
    return type == kelto::macro_type::kByte || type == kelto::macro_type::kShort || type == kelto::macro_type::kLong;
}

// The kinds of element Item hands out.
bool IsItemType(uint32_t type) { return IsIntegerType(type) || type == kelto::macro_type::kString; }

}  // namespace

int CVariantArray::Append(const kelto::CMacroValue& value) {
    try {
        // The copy is finished before the list grows, so a failure at either step leaves the list
        // unchanged.
        auto element = std::make_unique<kelto::CMacroValue>();
        element->Copy(value);
        elements_.push_back(std::move(element));
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();  // the runtime's memory error of the copy
        return 0;
    }
    return 1;
}

void CVariantArray::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(elements_.size()));
}

void CVariantArray::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    kelto::CMacroValue index;
    args.GetItemResolved(&index, 0, kelto::macro_tag::kResolveAll);
    if (!IsIntegerType(index.GetType())) return;
    const int32_t position = index.ToLong();
    // With three elements, 1 to 3 pass while 0 and 4 return; negatives are refused before the cast
    // could turn them into huge sizes.
    if (position < 1 || static_cast<size_t>(position) > elements_.size()) return;
    const kelto::CMacroValue& element = *elements_[static_cast<size_t>(position) - 1];
    if (IsItemType(element.GetType())) result.Copy(element);
}

}  // namespace vlk
