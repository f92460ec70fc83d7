// The ruled-line manager over regions of single lines: the objects that lie wholly inside the
// parts of a text's lines that a clear takes, and their removal.
#include <algorithm>

#include "control/keisen/keisen_grid_point.h"
#include "control/keisen/keisen_list_batch.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"

namespace vlk {

namespace {

// Whether an end lies in the region of its line: the last region that starts at or before its
// position holds the position and its x.
bool IsInRegions(const CKeisenGridPoint& end, std::span<const KeisenRowRegion> regions) {
    const auto after = std::upper_bound(regions.begin(), regions.end(), end.GetPosition(),
                                        [](int32_t position, const KeisenRowRegion& region) { return position < region.First; });
    if (after == regions.begin()) return false;
    const KeisenRowRegion& region = *(after - 1);
    return end.GetPosition() <= region.Last && region.Left <= end.GetX() && end.GetX() <= region.Right;
}

}  // namespace

int CKeisenManager::FindInRegions(uint32_t textId, std::span<const KeisenRowRegion> regions, int32_t& index,
                                  int32_t kindMask) {
    const int32_t count = GetObjectCount();
    for (index = std::max(index, 0); index < count; ++index) {
        CKeisenObject object;
        if (GetObject(index, object) == 0) return -1;
        if (object.GetTextId() < textId || (object.GetKind() & kindMask) == 0) continue;
        if (object.GetTextId() > textId) return 0;
        // An object whose shape names no direction has no ends to place: it is never a hit.
        CKeisenGridPoint upper(-1, -1, -1, -1, -1, 0);
        CKeisenGridPoint lower = upper;
        GetObjectEnds(object, upper, lower);
        if (IsInRegions(upper, regions) && IsInRegions(lower, regions)) return 1;
    }
    return 0;
}

int CKeisenManager::DeleteInRegions(uint32_t textId, std::span<const KeisenRowRegion> regions, int32_t kindMask,
                                    int32_t& removed) {
    removed = 0;
    if (!HasObjects() || regions.empty()) return 1;
    CKeisenListBatch batch(*this);
    int32_t index = 0;
    int found = FindFirstOfText(textId, index);
    if (found == 1) {
        // A removed object's place is the next one's: the index stays.
        while ((found = FindInRegions(textId, regions, index, kindMask)) == 1) {
            if (RemoveObject(index) == 0) {
                found = -1;
                break;
            }
            ++removed;
        }
    }
    MarkModified(removed > 0);
    return found >= 0 && batch.Close() != 0 ? 1 : 0;
}

}  // namespace vlk
