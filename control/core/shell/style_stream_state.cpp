/*
 * Looks up record owners in a flat list of tag and owner pairs that holds a tag at most once, and
 * empties the per-document data apart from that list.
 */
#include "control/core/shell/style_stream_state.h"

#include <algorithm>

namespace vlk {

void CStyleStreamState::SetOwner(uint16_t tag, IStyleRecordOwner* owner) {
    const auto it =
        std::find_if(owners_.begin(), owners_.end(), [tag](const auto& entry) { return entry.first == tag; });
    if (it != owners_.end()) {
        if (owner != nullptr) {
            it->second = owner;
        } else {
            // Erased rather than set to null, so the list holds no null owners.
            owners_.erase(it);
        }
        return;
    }
    // Taking back an unregistered tag changes nothing.
    if (owner != nullptr) owners_.emplace_back(tag, owner);
}

void CStyleStreamState::ForgetDocument() {
    for (std::vector<CKeptStyleRecord>& kept : kept_) kept.clear();
    editValue = 0;
    autoLayoutFlags = 0;
}

IStyleRecordOwner* CStyleStreamState::GetOwner(uint16_t tag) const {
    const auto it =
        std::find_if(owners_.begin(), owners_.end(), [tag](const auto& entry) { return entry.first == tag; });
    return it != owners_.end() ? it->second : nullptr;
}

}  // namespace vlk
