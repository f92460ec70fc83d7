/*
 * Steps a macro's enumeration over the slots of a style formats collection. StoreNew puts a fresh
 * enumerator into the result, NextElement advances from it, and a clone starts at the same slot.
 * The state is one slot position, while the reference taken at construction keeps the collection
 * alive. Every call asks for the slot count again, so the collection may grow or shrink between
 * steps.
 */
#include "control/automation/formats/style_format_enumerator.h"

#include <algorithm>
#include <new>

#include "common/macro_value.h"
#include "control/automation/formats/style_format.h"
#include "control/automation/formats/style_formats.h"

namespace vlk {

CEnumStyleFormat::CEnumStyleFormat(CStyleFormats& collection, size_t position)
    : collection_(collection), collectionRef_(collection.GetDispatch()), position_(position) {}

void CEnumStyleFormat::StoreNew(CStyleFormats& collection, kelto::CMacroValue& result) {
    auto* enumerator = new (std::nothrow) CEnumStyleFormat(collection, 0);
    if (enumerator == nullptr) return;
    result.SetUnknown(static_cast<kelto::IMacroEnumVariant*>(enumerator), kelto::macro_ref::kHandOver);
}

bool CEnumStyleFormat::NextElement(kelto::CMacroValue& out) {
    while (collection_.IsControlLive() && position_ < collection_.SlotCount()) {
        if (CStyleFormat* item = collection_.GetItemAt(position_++)) {
            out.SetObject(&item->DispatchPart(), kelto::macro_ref::kAddRef);
            return true;
        }
    }
    return false;
}

uint32_t CEnumStyleFormat::SkipElements(uint32_t count) {
    // The inner min stops the unsigned subtraction from wrapping when the collection has shrunk:
    // position 5 of 3 slots passes 3 - 3 = 0.
    const size_t passed = std::min<size_t>(count, collection_.SlotCount() - std::min(position_, collection_.SlotCount()));
    position_ += passed;
    return static_cast<uint32_t>(passed);
}

kelto::CMacroEnumerator* CEnumStyleFormat::CloneEnumerator() {
    return new (std::nothrow) CEnumStyleFormat(collection_, position_);
}

}  // namespace vlk
