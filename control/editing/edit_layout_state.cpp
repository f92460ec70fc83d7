/*
 * Holds the page layout, text stores and caches that the editing helpers share, makes the layout
 * anchor on demand and counts nested caching brackets so that only the outermost close turns the
 * span cache off.
 */
#include "control/editing/edit_layout_state.h"

#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/object_context.h"

namespace vlk {

CEditLayoutState::CEditLayoutState(CVireonControl& control, CALayoutManager& manager, CDocTextStores& stores)
    : control_(control), manager_(&manager), stores_(&stores) {}

CEditLayoutState::~CEditLayoutState() = default;

// The state keeps ownership, so the pointer is valid until DropAnchor or Rebind. After a failed
// allocation anchor_ stays empty and the next call tries again.
CALayoutObjectContext* CEditLayoutState::GetAnchor() {
    if (!anchor_) {
        try {
            anchor_ = manager_->CreateObjectContext();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    return anchor_.get();
}

void CEditLayoutState::DropAnchor() { anchor_.reset(); }

// The anchor came from the old manager, so it goes before the pointers switch.
void CEditLayoutState::Rebind(CALayoutManager& manager, CDocTextStores& stores) {
    DropAnchor();
    ResetCaches();
    manager_ = &manager;
    stores_ = &stores;
}

void CEditLayoutState::BeginCaching() {
    keyCache_.Begin();
    lineQuery_.EnableSpanCache();
    ++cachingDepth_;
}

void CEditLayoutState::EndCaching() {
    keyCache_.End();
    // A nested placement closing leaves the span cache on for the one around it.
    if (cachingDepth_ > 0) --cachingDepth_;
    if (cachingDepth_ == 0) lineQuery_.DisableSpanCache();
}

void CEditLayoutState::ResetCaches() {
    keyCache_.Clear();
    lineQuery_.EnableSpanCache();
}

}  // namespace vlk
