/*
 * Keeps the objects as fixed-size records ordered by text id and, within a text, by start
 * position. The lookups search by halves and depend on that order, so a caller of InsertAt must
 * pass an index that keeps it, as FindInsertIndex gives. The index of one text's first object is
 * cached; creating, inserting and deleting drop it, since they can shift indexes. Overwriting a
 * record does not, so a write must leave the text id as it was.
 */
#include "control/keisen/keisen_object_list.h"

#include <array>
#include <new>
#include <cstdint>
#include <limits>
#include <vector>

namespace vlk {

int CKeisenObjectList::Create(CVireonControl* document) {
    InvalidateCache();
    return CKeisenRecordBuffer::Create(document, kUndoKind, CKeisenObject::kRecordSize);
}

int CKeisenObjectList::ReadObject(int32_t index, CKeisenObject& out) {
    std::array<uint8_t, CKeisenObject::kRecordSize> record{};
    // A failed read leaves out untouched.
    if (Read(index, record, 1) == 0) return 0;
    out = CKeisenObject::FromRecord(record);
    return 1;
}

int CKeisenObjectList::WriteObject(int32_t index, const CKeisenObject& object) {
    std::array<uint8_t, CKeisenObject::kRecordSize> record{};
    object.ToRecord(record);
    return Write(index, record, 1);
}

// The objects go in as one block, in the order given, with a single Insert call.
int CKeisenObjectList::InsertAt(int32_t index, std::span<const CKeisenObject> objects) {
    InvalidateCache();
    // The buffer counts records in int32_t, so a larger size would not survive the cast below.
    if (objects.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        SetError(kErrorBuffer);
        return 0;
    }
    std::vector<uint8_t> records;
    try {
        records.resize(objects.size() * CKeisenObject::kRecordSize);
    } catch (const std::bad_alloc&) {
        SetError(kErrorBuffer);
        return 0;
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i].ToRecord(std::span<uint8_t, CKeisenObject::kRecordSize>(records.data() + i * CKeisenObject::kRecordSize,
                                                                           CKeisenObject::kRecordSize));
    }
    return Insert(index, records, static_cast<int32_t>(objects.size()));
}

int CKeisenObjectList::DeleteAt(int32_t index, int32_t count) {
    InvalidateCache();
    return Delete(index, count);
}

// The lookups search by halves: the records are in order, so the first record that a walk from
// the front stops at is the first one of the range for which `follows` holds.
namespace {

// The first index in low..high-1 whose object follows (high when none); false when a read
// failed.
template <class Follows>
[[nodiscard]] bool FirstObjectThatFollows(CKeisenObjectList& list, int32_t low, int32_t high, Follows follows, int32_t& out) {
    // Everything below low is known not to follow and everything from high on is known to follow,
    // until the two meet. For starts 10, 20, 20, 30 and "greater than 20", low goes to 3 after
    // index 2, high to 3 after index 3, and the result is 3. A follows that turns false again
    // further on would break the search.
    CKeisenObject object;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (list.ReadObject(middle, object) == 0) return false;
        if (follows(object)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    out = low;
    return true;
}

}  // namespace

// Returns 1 when found, 0 when the text has no objects and -1 when a read failed. With 0, outIndex
// is still useful: it is where the text's first object would belong.
int CKeisenObjectList::FindFirstOfText(uint32_t textId, int32_t& outIndex) {
    if (cacheValid_ && cachedTextId_ == textId) {
        outIndex = cachedIndex_;
        return 1;
    }
    InvalidateCache();
    const auto notBefore = [textId](const CKeisenObject& object) { return object.GetTextId() >= textId; };
    if (!FirstObjectThatFollows(*this, 0, GetCount(), notBefore, outIndex)) return -1;
    // Past the last record there is nothing to read, so this must come before the check of the
    // text id.
    if (outIndex == GetCount()) return 0;
    CKeisenObject object;
    if (ReadObject(outIndex, object) == 0) return -1;
    if (object.GetTextId() != textId) return 0;
    // Only a hit is cached; a text without objects is searched for again each time.
    cacheValid_ = true;
    cachedTextId_ = textId;
    cachedIndex_ = outIndex;
    return 1;
}

// Gives the place after all objects of the text with the same or a smaller start, so equal starts
// stay in order of insertion. Among starts 10, 20, 20, 30, a new 20 goes right before the 30.
int CKeisenObjectList::FindInsertIndex(const CKeisenObject& object, int32_t& outIndex) {
    outIndex = 0;
    if (GetCount() == 0) return 1;
    int32_t first = 0;
    const int found = FindFirstOfText(object.GetTextId(), first);
    if (found < 0) return 0;
    outIndex = first;
    if (found == 0) return 1;
    const auto follows = [&object](const CKeisenObject& stored) {
        // The text id has to be tested too: the next text's objects may start at smaller
        // positions, and without it the index could land beyond this text's run.
        return stored.GetTextId() > object.GetTextId() || stored.GetStartPos() > object.GetStartPos();
    };
    return FirstObjectThatFollows(*this, first, GetCount(), follows, outIndex) ? 1 : 0;
}

int CKeisenObjectList::RemoveText(uint32_t textId) {
    int32_t first = 0;
    const int found = FindFirstOfText(textId, first);
    // A text without objects counts as removed; only a failed read is an error.
    if (found <= 0) return found == 0 ? 1 : 0;
    int32_t end = first;
    const auto after = [textId](const CKeisenObject& object) { return object.GetTextId() > textId; };
    if (!FirstObjectThatFollows(*this, first, GetCount(), after, end)) return 0;
    // The end is exclusive: a run from 5 up to 9 deletes four records.
    return DeleteAt(first, end - first);
}

// Shifts the objects from index to the end of the text's run in one read and one write. The index
// must not lie before the run, because the search tests only for later text ids.
int CKeisenObjectList::ShiftTextFrom(uint32_t textId, int32_t index, int32_t count) {
    int32_t end = index;
    const auto after = [textId](const CKeisenObject& object) { return object.GetTextId() > textId; };
    if (index < 0 || !FirstObjectThatFollows(*this, index, GetCount(), after, end)) return 0;
    const int32_t n = end - index;
    if (n == 0) return 1;
    std::vector<uint8_t> records;
    try {
        records.resize(static_cast<size_t>(n) * CKeisenObject::kRecordSize);
    } catch (const std::bad_alloc&) {
        SetError(kErrorBuffer);
        return 0;
    }
    if (Read(index, records, n) == 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        const std::span<uint8_t, CKeisenObject::kRecordSize> record(records.data() + static_cast<size_t>(i) * CKeisenObject::kRecordSize,
                                                                    CKeisenObject::kRecordSize);
        CKeisenObject object = CKeisenObject::FromRecord(record);
        // Both anchors move by the same count and are held at 0 or above, so a start of 5 moved by
        // -8 becomes 0. The tip offset is relative to the start and needs no change.
        object.SetStartPos(MovedTextPosition(object.GetStartPos(), count));
        object.SetEndPos(MovedTextPosition(object.GetEndPos(), count));
        object.ToRecord(record);
    }
    return Write(index, records, n);
}

// Orders positions and sides independently, leaving the x values alone. A start at 20 on the
// bottom side with an end at 10 on the top side becomes 10 top and 20 bottom.
int CKeisenObjectList::Normalize(int32_t index) {
    CKeisenObject object;
    if (ReadObject(index, object) == 0) return 0;
    bool changed = false;
    if (object.GetEndPos() < object.GetStartPos()) {
        const int32_t start = object.GetStartPos();
        object.SetStartPos(object.GetEndPos());
        object.SetEndPos(start);
        changed = true;
    }
    if (object.GetStartSide() == CKeisenObject::kBottomSide && object.GetEndSide() == CKeisenObject::kTopSide) {
        object.SetStartSide(CKeisenObject::kTopSide);
        object.SetEndSide(CKeisenObject::kBottomSide);
        changed = true;
    }
    // An object already in order is not written back.
    return changed ? WriteObject(index, object) : 1;
}

int CKeisenObjectList::ClearMarkAt(int32_t index) {
    CKeisenObject object;
    if (ReadObject(index, object) == 0) return 0;
    // The mark byte is shared: on a diagonal this removes the start arrow, on a brace it resets
    // the type to 0, so a free brace is no longer free.
    object.SetStartArrow(0);
    return WriteObject(index, object);
}

}  // namespace vlk
