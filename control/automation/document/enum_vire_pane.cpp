/*
 * Walks the panes collection by index for a macro's loop, looking each pane up when it is asked
 * for, so panes added or removed during the walk are seen.
 */
#include "control/automation/document/enum_vire_pane.h"

#include <new>

#include "common/macro_value.h"
#include "control/automation/document/vireon_pane.h"
#include "control/automation/document/vireon_panes.h"

namespace vlk {

// held_ is what keeps the panes_ reference valid; the two must name the same collection.
CEnumVirePane::CEnumVirePane(CVireonPanes& panes, int16_t position)
    : panes_(panes), held_(panes.GetDispatch()), position_(position) {}

void CEnumVirePane::StoreNew(CVireonPanes& panes, kelto::CMacroValue& result) {
    auto* enumerator = new (std::nothrow) CEnumVirePane(panes, 0);
    if (enumerator == nullptr) return;
    // The value takes over the creation reference, so none is released here.
    result.SetUnknown(static_cast<kelto::IMacroEnumVariant*>(enumerator), kelto::macro_ref::kHandOver);
}

bool CEnumVirePane::NextElement(kelto::CMacroValue& out) {
    if (!panes_.IsControlLive()) return false;
    CVireonPane* pane = panes_.GetPaneAt(position_);
    if (pane == nullptr) return false;
    // The position moves only after a pane is handed out; a failed call leaves it in place.
    out.SetObject(&pane->DispatchPart(), kelto::macro_ref::kAddRef);
    ++position_;
    return true;
}

uint32_t CEnumVirePane::SkipElements(uint32_t count) {
    uint32_t passed = 0;
    // From position 1 of 3 panes, a skip of 5 passes 2 and returns 2. The last test stops the
    // 16-bit position from overflowing.
    while (passed < count && position_ < panes_.GetPaneCount() && position_ < INT16_MAX) {
        ++position_;
        ++passed;
    }
    return passed;
}

void CEnumVirePane::ResetPosition() { position_ = 0; }

kelto::CMacroEnumerator* CEnumVirePane::CloneEnumerator() { return new (std::nothrow) CEnumVirePane(panes_, position_); }

}  // namespace vlk
