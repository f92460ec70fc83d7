/*
 * Holds the positions of one text's ruled-line objects while two walks over the text rewrite them
 * as stored positions. Build fills and sorts the maps, Translate moves one cursor through each,
 * and EndPass checks and rewinds the cursors. The second EndPass indexes ends and tips by object
 * for GetTranslated. Another Build needs a Reset first.
 */
#include "control/recordstreams/ruled_line_list.h"

#include <algorithm>
#include <new>

#include "control/keisen/keisen_object.h"
#include "control/keisen/keisen_object_list.h"
#include "platform/base/exceptions.h"
#include "platform/util/saturate.h"

namespace vlk {

void CRuledLineList::Fail() { throw plat::CArchiveException(plat::CArchiveException::genericException); }

void CRuledLineList::FreeMaps() {
    for (auto& map : maps_) {
        // Swapping with a temporary releases the memory, which clear would keep. The state stays
        // as it was, so Build still needs Reset afterwards.
        std::vector<Entry>().swap(map);
    }
    cursors_ = {};
}

void CRuledLineList::Reset() {
    state_ = kNew;
    endByObject_.clear();
    tipByObject_.clear();
    for (auto& map : maps_) {
        map.clear();
    }
    cursors_ = {};
}

void CRuledLineList::Build(uint32_t textId, CKeisenObjectList* objects) {
    if (state_ != kNew) {
        Fail();
    }
    for (auto& map : maps_) {
        map.clear();
    }
    firstObject_ = 0;
    if (objects != nullptr) {
        int32_t first = 0;
        if (objects->FindFirstOfText(textId, first) < 0) {
            Fail();
        }
        firstObject_ = first;
        try {
            CKeisenObject object;
            for (int32_t i = first; i < objects->GetCount(); ++i) {
                if (objects->ReadObject(i, object) == 0) {
                    Fail();
                }
                // The objects of a text lie together in the list, so the first one of another text
                // ends the scan.
                if (object.GetTextId() != textId) {
                    break;
                }
                maps_[0].push_back({i, object.GetStartPos()});
                maps_[1].push_back({i, object.GetEndPos()});
                if (object.IsVerticalFreeBrace()) {
                    // The sum is made in 64 bits, so a large tip offset saturates instead of
                    // overflowing.
                    maps_[2].push_back({i, plat::SaturateInt32(int64_t{object.GetStartPos()} + object.GetTipOffset())});
                }
            }
        } catch (const std::bad_alloc&) {
            Fail();
        }
        // Each map ordered by position; equal positions keep the objects' order.
        for (auto& map : maps_) {
            std::stable_sort(map.begin(), map.end(),
                             [](const Entry& a, const Entry& b) { return a.position < b.position; });
        }
    }
    cursors_ = {};
    state_ = kFirstPass;
}

void CRuledLineList::RequirePass() const {
    if (state_ != kFirstPass && state_ != kSecondPass) {
        Fail();
    }
}

void CRuledLineList::Translate(int32_t documentPosition, int32_t storedPosition) {
    RequirePass();
    for (size_t m = 0; m < maps_.size(); ++m) {
        auto& map = maps_[m];
        size_t& cursor = cursors_[m];
        // The sort lets the cursor stop at the first position not yet passed. With positions 3, 5,
        // 5, Translate(5, 40) changes only the 3; Translate(6, 41) then changes both 5s. The
        // second pass compares the positions the first one stored.
        while (cursor < map.size() && map[cursor].position < documentPosition) {
            map[cursor].position = storedPosition;
            ++cursor;
        }
    }
}

void CRuledLineList::EndPass() {
    RequirePass();
    for (size_t m = 0; m < maps_.size(); ++m) {
        // An entry still ahead of its cursor was never translated in this pass.
        if (cursors_[m] != maps_[m].size()) {
            Fail();
        }
    }
    cursors_ = {};
    ++state_;
    if (state_ == kFinished) {
        IndexByObject();
    }
}

void CRuledLineList::IndexByObject() {
    // The objects of a text are consecutive in the object list: index by their offset.
    try {
        // Maps 1 and 2 are sorted by their own positions, so their entry k need not belong to the
        // object of entry k in map 0. Objects without a tip entry keep -1.
        endByObject_.assign(maps_[0].size(), -1);
        tipByObject_.assign(maps_[0].size(), -1);
    } catch (const std::bad_alloc&) {
        Fail();
    }
    for (const Entry& entry : maps_[1]) {
        endByObject_[SlotOf(entry.object)] = entry.position;
    }
    for (const Entry& entry : maps_[2]) {
        tipByObject_[SlotOf(entry.object)] = entry.position;
    }
}

size_t CRuledLineList::SlotOf(int32_t object) const {
    // For an object below firstObject_ the cast wraps, but the test below raises before the offset
    // is used.
    size_t offset = static_cast<size_t>(object - firstObject_);
    if (object < firstObject_ || offset >= endByObject_.size()) {
        Fail();
    }
    return offset;
}

// Here k counts in order of start position, not in list order. The object is read again by its
// index, so the list must not have shifted since Build.
void CRuledLineList::GetTranslated(int32_t k, CKeisenObject& object, int32_t& start, int32_t& end, int32_t& tip,
                                   CKeisenObjectList& objects) const {
    if (state_ != kFinished || k < 0 || k >= Count()) {
        Fail();
    }
    const Entry& entry = maps_[0][k];
    if (objects.ReadObject(entry.object, object) == 0) {
        Fail();
    }
    start = entry.position;
    end = endByObject_[SlotOf(entry.object)];
    tip = object.IsVerticalFreeBrace() ? tipByObject_[SlotOf(entry.object)] : -1;
}

}  // namespace vlk
