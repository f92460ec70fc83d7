// The enumerator of the range collection (see ranges_enumerator.h).

#include "control/automation/document/ranges_enumerator.h"

#include <algorithm>
#include <new>

#include "common/macro_value.h"
#include "control/automation/document/range_object.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"

namespace vlk {

// The caller's value takes over the new object's first reference through kHandOver, so nothing is
// released here. When the allocation fails, the result is left as it came in.
void CRangesEnumerator::StoreNew(CVireonControl& control, kelto::CMacroValue& result) {
    auto* enumerator = new (std::nothrow) CRangesEnumerator(control);
    if (enumerator == nullptr) return;
    result.SetUnknown(static_cast<kelto::IMacroEnumVariant*>(enumerator), kelto::macro_ref::kHandOver);
}

CEditRange* CRangesEnumerator::Ranges() const {
    if (!live_.IsLive()) return nullptr;
    CEditPublic* root = GetEditRoot(control_);
    return root != nullptr ? &root->GetRanges() : nullptr;
}

bool CRangesEnumerator::NextElement(kelto::CMacroValue& out) {
    CEditRange* ranges = Ranges();
    if (ranges == nullptr) return false;
    const int32_t count = ranges->GetCount();
    // Keeps the walk in place after removals: with five ranges seen and index 3, a list of four
    // gives 3 - (5 - 4) = 2, where the old fourth range now stands. The floor of 0 covers more
    // removals than steps taken. On a first step seenCount_ is 0, so nothing moves.
    if (count < seenCount_) index_ = std::max(0, index_ - (seenCount_ - count));
    seenCount_ = count;
    if (index_ >= count) return false;
    const CRangeUnit* unit = ranges->GetItem(index_, true);
    if (unit == nullptr) return false;
    kelto::CDispatchPart* face = CRangeObject::FaceOf(control_, *unit);
    if (face == nullptr) return false;
    out.SetObject(face, kelto::macro_ref::kAddRef);
    // Advanced only after the range was handed out, so a step that fails leaves the position as it
    // was.
    ++index_;
    return true;
}

uint32_t CRangesEnumerator::SkipElements(uint32_t count) {
    CEditRange* ranges = Ranges();
    uint32_t passed = 0;
    // The length is read again on each turn, and a range that GetItem can't give stops the skip
    // early, so the answer may be below the count asked for.
    while (ranges != nullptr && passed < count && index_ < ranges->GetCount() && ranges->GetItem(index_, true) != nullptr) {
        ++index_;
        ++passed;
    }
    return passed;
}

void CRangesEnumerator::ResetPosition() {
    index_ = 0;
    seenCount_ = 0;
}

kelto::CMacroEnumerator* CRangesEnumerator::CloneEnumerator() { return new (std::nothrow) CRangesEnumerator(control_, index_); }

}  // namespace vlk
