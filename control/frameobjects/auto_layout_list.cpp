// The auto-layout area list and its records (see auto_layout_list.h).

#include "control/frameobjects/auto_layout_list.h"

#include <new>
#include <vector>

#include "control/frameobjects/auto_layout_codes.h"

namespace vlk {

namespace {

// Keeps a document's areas in the order they were added and works out where each type of area sits
// by default on a given card. The constant tables feed BuildDefaultRects, which refills the map
// that DefaultRect and ApplyCardKind read. AddArea builds a record whose slots come from
// SlotTypesOfArea, and the find and remove methods then work on that one list of shared records.
struct TypeRect {
    int32_t type;
    AlRect rect;
};

// Each rectangle gives left, top, right and bottom edges, not a size: 205 runs from 47.5 to 92
// across and from 12 to 20 down.
constexpr TypeRect kSharedRects[] = {
    {205, {47.5, 12, 92, 20}}, {206, {44.3, 12, 92, 20}}, {211, {11, 136, 32, 143}}, {212, {23, 59, 35, 64}},
    {214, {6, 123, 27, 129}},  {215, {23, 65, 35, 120}},  {217, {5, 65, 21, 120}},
};

// Per card kind 301-307 the rectangles of 207, 209, 201/203, 208, 210, 202/204 and 213.
constexpr int32_t kKindTypes[7][2] = {{207, 0}, {209, 0}, {201, 203}, {208, 0}, {210, 0}, {202, 204}, {213, 0}};
// Columns follow kKindTypes. Kind 302 uses all seven rectangles, 305 all but the last.
constexpr AlRect kPlainRects[7] = {{80, 25, 95, 135}, {40, 25, 75, 135}, {5, 70, 32, 130}, {15, 40, 85, 55},
                                   {15, 60, 85, 95},  {20, 102, 80, 132}, {11, 137, 32, 143}};
// The row is the card kind less 301 and the column is the index in kKindTypes, so types 201 and
// 203 on kind 303 take row 2, column 2: {5, 40, 32, 87}. Reordering either table alone would give
// types the wrong rectangles.
constexpr AlRect kKindRects[7][7] = {
    {{80, 25, 95, 125}, {40, 25, 75, 125}, {5, 58, 32, 118}, {30, 40, 85, 56}, {15, 61, 85, 86}, {30, 96, 85, 126},
     {6, 123, 27, 129}},
    {kPlainRects[0], kPlainRects[1], kPlainRects[2], kPlainRects[3], kPlainRects[4], kPlainRects[5], kPlainRects[6]},
    {{80, 25, 95, 87}, {40, 25, 75, 87}, {5, 40, 32, 87}, {35, 30, 95, 42}, {15, 47, 85, 67}, {25, 72, 85, 87},
     {5, 90, 26, 96}},
    {{80, 25, 95, 120}, {40, 25, 75, 120}, {5, 60, 32, 120}, {15, 40, 85, 55}, {15, 60, 85, 90}, {20, 95, 80, 125},
     {6, 127, 27, 133}},
    {kPlainRects[0], kPlainRects[1], kPlainRects[2], kPlainRects[3], kPlainRects[4], kPlainRects[5],
     {8.5, 137, 29.5, 143}},
    {{80, 25, 95, 72}, {40, 25, 75, 72}, {5, 27, 32, 65}, {30, 23, 90, 35}, {15, 38, 85, 54}, {30, 57, 80, 73},
     {7, 66, 28, 72}},
    {{80, 25, 95, 86}, {40, 25, 75, 86}, {5, 27, 32, 77}, {30, 23, 95, 35}, {15, 38, 85, 60}, {30, 63, 80, 85},
     {6.5, 79, 27.5, 85}},
};

AlRect FromExtent(double left, double top, double width, double height) {
    return {left, top, left + width, top + height};
}

}  // namespace

std::vector<int32_t> SlotTypesOfArea(int32_t areaType) {
    int32_t first = 0;
    // Starting below first leaves the loop empty for an unlisted type. Otherwise the range is
    // inclusive: 209 gives 104 to 116, thirteen slots.
    int32_t last = -1;
    switch (areaType) {
        case 201: case 202: case 203: case 204: case 219: case 220: first = 101; last = 124; break;
        case 217: case 218: first = 104; last = 124; break;
        case 209: case 210: first = 104; last = 116; break;
        case 207: case 208: case 215: case 216: first = 102; last = 103; break;
        case 205: case 206: case 211: case 212: case 213: case 214: first = 101; last = 101; break;
        default: break;
    }
    std::vector<int32_t> types;
    for (int32_t type = first; type <= last; ++type) types.push_back(type);
    return types;
}

// The description's left, top, width and height become edges here. Slots are appended in
// SlotTypesOfArea's order, so for type 207 position 1 holds slot 102 and position 2 holds 103.
CAlAreaRecord::CAlAreaRecord(const AlAreaDescription& description, int32_t serialNumber)
    : type(description.type),
      rect(FromExtent(description.left, description.top, description.width, description.height)),
      page(description.page),
      objectType(description.objectType),
      serial(serialNumber) {
    for (const int32_t slot : SlotTypesOfArea(description.type)) {
        CAlFrameRecord record;
        record.type = slot;
        frames.push_back(std::move(record));
    }
}

CAlFrameRecord* CAlAreaRecord::FindFrameAt(int32_t position) {
    // The test for less than 1 comes first, so a negative position never reaches the unsigned
    // conversion. The pointer returned points into frames and lasts only until that vector
    // reallocates.
    if (position < 1 || static_cast<size_t>(position) > frames.size()) return nullptr;
    return &frames[static_cast<size_t>(position) - 1];
}

CAlFrameRecord* CAlAreaRecord::FindFrameByType(int32_t slotType) {
    for (CAlFrameRecord& record : frames) {
        if (record.type == slotType) return &record;
    }
    return nullptr;
}

void CAlAreaList::BuildDefaultRects(int32_t cardKind) {
    // Without the clear, a kind outside 301-307 would keep the previous kind's rectangles beside
    // the shared ones.
    defaults_.clear();
    for (const TypeRect& entry : kSharedRects) defaults_[entry.type] = entry.rect;
    if (cardKind < al_code::kFirstCard || cardKind > al_code::kLastCard) return;
    const AlRect* rects = kKindRects[cardKind - al_code::kFirstCard];
    for (size_t i = 0; i < 7; ++i) {
        for (const int32_t type : kKindTypes[i]) {
            // Zero pads the rows that name a single type and must not become a key of its own.
            if (type != 0) defaults_[type] = rects[i];
        }
    }
}

std::optional<AlRect> CAlAreaList::DefaultRect(int32_t type) const {
    const auto found = defaults_.find(type);
    // Types 216, 218, 219 and 220 are in neither table, so they end here for every card kind.
    if (found == defaults_.end()) return std::nullopt;
    return found->second;
}

bool CAlAreaList::ApplyCardKind(int32_t cardKind) {
    BuildDefaultRects(cardKind);
    cardKind_ = cardKind;
    for (const std::shared_ptr<CAlAreaRecord>& area : areas_) {
        const std::optional<AlRect> rect = DefaultRect(area->type);
        if (!rect) {
            // Areas earlier in the list keep their new rectangles, and the default map stays built
            // for the requested kind. With no areas the loop never runs, so any kind is accepted.
            cardKind_ = al_code::kNone;
            return false;
        }
        area->rect = FromExtent(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    }
    return true;
}

std::shared_ptr<CAlAreaRecord> CAlAreaList::FindAreaAt(int32_t position) const {
    if (position < 1 || static_cast<size_t>(position) > areas_.size()) return nullptr;
    return areas_[static_cast<size_t>(position) - 1];
}

// Several areas may share a type, since AddArea does not check for one; the earliest in the list
// wins.
std::shared_ptr<CAlAreaRecord> CAlAreaList::FindAreaByType(int32_t type) const {
    for (const std::shared_ptr<CAlAreaRecord>& area : areas_) {
        if (area->type == type) return area;
    }
    return nullptr;
}

std::shared_ptr<CAlAreaRecord> CAlAreaList::AddArea(const AlAreaDescription& description) {
    std::shared_ptr<CAlAreaRecord> area;
    try {
        area = std::make_shared<CAlAreaRecord>(description, nextSerial_);
        // If the append throws, the list is unchanged and the new record goes with the local
        // pointer.
        areas_.push_back(area);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The serial advances only after the append, so a failed add uses none up, and removing areas
    // never gives a number back.
    ++nextSerial_;
    return area;
}

std::vector<std::shared_ptr<CAlAreaRecord>> CAlAreaList::RemoveAreas(int32_t type) {
    std::vector<std::shared_ptr<CAlAreaRecord>> removed;
    std::vector<std::shared_ptr<CAlAreaRecord>> kept;
    // Moving the pointers out leaves nulls in areas_, which is why the list is replaced by kept
    // before returning. The caller's vector keeps the removed records alive, so weak references to
    // them expire only once it and any other owners let go.
    for (std::shared_ptr<CAlAreaRecord>& area : areas_) {
        (type == al_code::kNone || area->type == type ? removed : kept).push_back(std::move(area));
    }
    areas_ = std::move(kept);
    return removed;
}

void CAlAreaList::RemoveArea(const std::shared_ptr<CAlAreaRecord>& area) {
    // Matches by pointer identity, so another area of the same type stays, and a record not in the
    // list changes nothing.
    std::erase(areas_, area);
}

}  // namespace vlk
