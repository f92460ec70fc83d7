#pragma once
// The boxes met during one caret placement, most recently used first, so that the many key and
// page questions of a placement are answered without walking the page layout again. The cache
// exists only inside its brackets (Begin/End, nested): outside them it holds nothing, refuses
// new entries and every question goes to the layout.

#include <cstdint>
#include <list>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CAAreaLayout;

// One cached box: the text it shows, its key, its lines, page, paper and page rectangle.
struct CLayoutBoxEntry {
    static constexpr uint32_t kVertical = 0x1;  // the box is written vertically

    CAAreaLayout* Area = nullptr;
    CALayoutKey Key;
    int32_t FirstLine = 0;
    int32_t LastLine = 0;
    int32_t Page = 0;
    int32_t Paper = 0;
    CALayoutRect Rect;  // the inner rectangle, in page coordinates
    uint32_t Flags = 0;

    bool IsVertical() const { return (Flags & kVertical) != 0; }
};

class CLayoutKeyCache {
public:
    // Boxes one bracket keeps; the next is answered from the layout and not kept.
    static constexpr int32_t kMaxBoxes = 20;

    // Opens a bracket: the outermost one starts an empty list. While suspended nothing happens
    // and 1 is answered. 1.
    int Begin();
    // Closes a bracket: the outermost one drops every entry and the list.
    void End();
    // Drops every entry; the list stays while a bracket is open.
    void Clear();
    // The entry of the area whose line range holds the line, moved to the front; null when none.
    const CLayoutBoxEntry* FindByPara(const CAAreaLayout* area, int32_t line);
    // The entry with the key (all 20 bytes) on the page, moved to the front; null when none.
    const CLayoutBoxEntry* FindByKey(const CALayoutKey& key, int32_t page);
    // Puts a copy at the front, dropping the entries first when an invalidation is pending: 0
    // when no bracket is open or kMaxBoxes are kept, else 1.
    int Add(const CLayoutBoxEntry& entry);

    // The entries plus the end marker while the list exists (1 when empty), 0 otherwise.
    int32_t Count() const { return exists_ ? static_cast<int32_t>(entries_.size()) + 1 : 0; }
    int32_t Depth() const { return depth_; }
    void SetSuspended(bool on) { suspended_ = on; }
    bool IsSuspended() const { return suspended_; }
    // The next lookup or addition drops every entry first (set after a layout change).
    void SetInvalidatePending(bool on) { invalidatePending_ = on; }

private:
    // Drops the entries when an invalidation is pending.
    void ApplyPendingInvalidation();

    std::list<CLayoutBoxEntry> entries_;
    bool exists_ = false;
    int32_t depth_ = 0;
    bool suspended_ = false;
    bool invalidatePending_ = false;
};

}  // namespace vlk
