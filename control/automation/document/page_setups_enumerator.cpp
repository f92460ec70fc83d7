/*
 * Walks a page setups collection by position for a host's enumeration. NextElement and
 * SkipElements share that position and compare it with the member count of the moment, so a member
 * added or let go during a walk changes what the next steps find.
 */
#include "control/automation/document/page_setups_enumerator.h"

#include <algorithm>
#include <new>

#include "common/macro_value.h"
#include "control/automation/document/page_setup_object.h"
#include "control/automation/document/page_setups_object.h"

namespace vlk {

CPageSetupsEnumerator::CPageSetupsEnumerator(CPageSetupsObject& collection)
    : collection_(collection), reference_(&collection.DispatchPart()) {}

void CPageSetupsEnumerator::StoreNew(CPageSetupsObject& collection, kelto::CMacroValue& result) {
    auto* enumerator = new (std::nothrow) CPageSetupsEnumerator(collection);
    if (enumerator == nullptr) return;
    result.SetUnknown(static_cast<kelto::IMacroEnumVariant*>(enumerator), kelto::macro_ref::kHandOver);
}

bool CPageSetupsEnumerator::NextElement(kelto::CMacroValue& out) {
    if (index_ >= collection_.MemberCount()) return false;
    out.SetObject(&collection_.MemberAt(index_).DispatchPart(), kelto::macro_ref::kAddRef);
    ++index_;
    return true;
}

uint32_t CPageSetupsEnumerator::SkipElements(uint32_t count) {
    // A position past a count that has since shrunk gives 0 here, where the unsigned subtraction
    // would wrap. With 5 members at position 3, a skip of 4 passes 2.
    const size_t left = index_ < collection_.MemberCount() ? collection_.MemberCount() - index_ : 0;
    const auto passed = static_cast<uint32_t>(std::min<size_t>(count, left));
    index_ += passed;
    return passed;
}

kelto::CMacroEnumerator* CPageSetupsEnumerator::CloneEnumerator() {
    return new (std::nothrow) CPageSetupsEnumerator(collection_);
}

}  // namespace vlk
