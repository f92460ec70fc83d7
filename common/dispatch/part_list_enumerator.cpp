/*
 * Walks a fixed vector of objects with a single index and hands each one out as an object value
 * with a reference of its own.
 */
#include "common/dispatch/part_list_enumerator.h"

#include <algorithm>

#include "common/macro_value.h"

namespace kelto {

void CPartListEnumerator::StoreNew(std::vector<plat::ComPtr<CDispatchPart>> items, CMacroValue& result) {
    auto* enumerator = new CPartListEnumerator(std::move(items));
    // The creator reference passes to `result`, so nothing is released here.
    result.SetUnknown(static_cast<IMacroEnumVariant*>(enumerator), macro_ref::kHandOver);
}

bool CPartListEnumerator::NextElement(CMacroValue& out) {
    if (position_ >= items_.size()) return false;
    out.SetObject(items_[position_++].Get(), macro_ref::kAddRef);
    return true;
}

uint32_t CPartListEnumerator::SkipElements(uint32_t count) {
    // With 5 items and position 3, a count of 10 passes 2. The position must not exceed the size,
    // or this unsigned subtraction wraps.
    const size_t passed = std::min<size_t>(count, items_.size() - position_);
    position_ += passed;
    return static_cast<uint32_t>(passed);
}

}  // namespace kelto
