/*
 * Enumerates a private copy of a list of variants. StoreNew flattens by-reference entries to plain
 * ones while copying, so the enumeration no longer depends on the caller's variables, and
 * NextElement then translates each variant into the matching macro value. Running out of memory is
 * answered by false or null here, not by an exception.
 */
#include "common/dispatch/value_list_enumerator.h"

#include <algorithm>
#include <new>

#include "common/macro_string.h"
#include "common/macro_value.h"

namespace kelto {

namespace {

// The value a by-reference argument names, as its plain type; others as they are.
plat::Variant PlainCopy(const plat::Variant& value) {
    plat::Variant plain = value;
    // The copy must not keep pointers into the caller's variables, which may change or go away
    // during the enumeration.
    plain.shortRef = nullptr;
    plain.realRef = nullptr;
    if ((value.vt & plat::VT_BYREF) == 0) return plain;
    plain.vt = static_cast<uint16_t>(value.vt & ~plat::VT_BYREF);
    // The current value is read once, now: a by-reference VT_I2 whose variable holds 7 becomes a
    // plain VT_I2 with intValue 7.
    if (value.shortRef != nullptr) plain.intValue = *value.shortRef;
    if (value.realRef != nullptr) plain.realValue = *value.realRef;
    return plain;
}

}  // namespace

bool CValueListEnumerator::StoreNew(std::span<const plat::Variant> values, CMacroValue& result) {
    std::vector<plat::Variant> copies;
    try {
        copies.reserve(values.size());
        for (const plat::Variant& value : values) copies.push_back(PlainCopy(value));
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto* enumerator = new (std::nothrow) CValueListEnumerator(std::move(copies));
    // On either false return `result` has not been touched.
    if (enumerator == nullptr) return false;
    result.SetUnknown(static_cast<IMacroEnumVariant*>(enumerator), macro_ref::kHandOver);
    return true;
}

bool CValueListEnumerator::NextElement(CMacroValue& out) {
    if (position_ >= values_.size()) return false;
    const plat::Variant& value = values_[position_++];
    switch (value.vt) {
        case plat::VT_I2:
            out.SetShort(value.intValue);
            break;
        case plat::VT_I4:
            out.SetLong(value.intValue);
            break;
        case plat::VT_BOOL:
            // Truth is normalised to the automation form, so 1 comes out as -1.
            out.SetBool(value.intValue != 0 ? -1 : 0);
            break;
        case plat::VT_R8:
            out.SetDouble(value.realValue);
            break;
        case plat::VT_BSTR:
            out.SetString(CMacroString::ConstructFromWide(value.text.c_str()));
            break;
        case plat::VT_DISPATCH:
            out.SetObject(value.object.Get(), macro_ref::kAddRef);
            break;
        case plat::VT_UNKNOWN:
            out.SetUnknown(value.object.Get(), macro_ref::kAddRef);
            break;
        default:
            // A type without a case above still counts as an element: it comes out empty and the
            // enumeration goes on.
            out.MarkEmpty();
            break;
    }
    return true;
}

uint32_t CValueListEnumerator::SkipElements(uint32_t count) {
    // Capped at what is left, so the position stops at the end; the result never exceeds `count`,
    // and the narrowing cast below loses nothing.
    const size_t passed = std::min<size_t>(count, values_.size() - position_);
    position_ += passed;
    return static_cast<uint32_t>(passed);
}

CMacroEnumerator* CValueListEnumerator::CloneEnumerator() {
    try {
        return new CValueListEnumerator(values_, position_);
    } catch (const std::bad_alloc&) {
        // Clone turns this null into E_OUTOFMEMORY, so the exception does not cross the COM
        // interface.
        return nullptr;
    }
}

}  // namespace kelto
