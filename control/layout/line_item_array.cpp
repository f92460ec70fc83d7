// The item buffer of a line table: its records, their growth in steps of the size class up to
// a fixed limit, and its reset.

#include <algorithm>
#include <new>

#include "control/layout/line_records.h"
#include "control/layout/loaded_line_queries.h"

namespace vlk {

CALineItemArray::CALineItemArray(CALineTable* table, int32_t sizeClass) : SizeClass(sizeClass), Table(table) {}

int32_t CALineItemArray::InitialCapacity(int32_t sizeClass) {
    switch (sizeClass) {
        case 1: return 128;
        case 2: return 16;
        default: return 256;
    }
}

int32_t CALineItemArray::GrowthStep(int32_t sizeClass) {
    switch (sizeClass) {
        case 1: return 128;
        case 2: return 16;
        default: return 256;
    }
}

int CALineItemArray::Allocate() {
    try {
        Records.assign(static_cast<size_t>(InitialCapacity(SizeClass)), CALineItem{});
    } catch (const std::bad_alloc&) {
        Records.clear();
        return 0;
    }
    Clear();
    return 1;
}

// A refused allocation leaves the records as they were, and growth ends at kMaxCapacity. The
// records may move, so a caller must fetch its item pointers again after success.
int CALineItemArray::Grow() {
    const int32_t old = Capacity();
    if (old >= kMaxCapacity) return 0;
    int32_t grown = old + GrowthStep(SizeClass);
    if (grown > kMaxCapacity) grown = kMaxCapacity;
    try {
        Records.resize(static_cast<size_t>(grown));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // An ItemCount of one less than the capacity means the buffer is still open for filling, as
    // Clear() leaves it, and that mark has to follow the new size. With size class 2, 16 records
    // become 32 and the count goes from 15 to 31; a real, smaller count is kept.
    if (ItemCount == old - 1) ItemCount = grown - 1;
    return 1;
}

void CALineItemArray::Clear() {
    CurrentIndex = 0;
    // Items begin at the second record, so 128 records leave room for 127 items.
    ItemCount = Capacity() - 1;
    TextItemCount = 0;
    RubyCount = 0;
    InlineObjects = 0;
    HasStretchPoint = 0;
    LoadedLine = -1;
    LoadedMode = -1;
    LoadedFlags = -1;
    LoadedPage = -1;
    LoadedMergeRecord = -1;
    if (!Records.empty()) Records.front() = CALineItem{};
    Obstacles.clear();
}

// Bounded by ItemCount, while RecordOfItem() reaches up to the capacity and so also serves records
// that are still being filled.
CALineItem* CALineItemArray::GetItem(int32_t n) {
    if (n < 0 || n >= ItemCount) return nullptr;
    return RecordOfItem(n);
}

CALineItem* CALineItemArray::RecordOfItem(int32_t n) {
    if (n < 0 || n + 1 >= Capacity()) return nullptr;
    return &Records[static_cast<size_t>(n) + 1];
}

namespace {

bool IsHiddenItem(const CALineItem& item) {
    return (item.Pos == -1 && !(item.Flags & item_flag::kCellColumn)) || (item.Flags & item_flag::kCellEndInLine);
}

}  // namespace

int CALineItemArray::MoveFirst() {
    CurrentIndex = 0;
    return ItemCount > 0 ? 1 : 0;
}

int CALineItemArray::MoveNext() {
    if (CurrentIndex < ItemCount) ++CurrentIndex;
    return CurrentIndex < ItemCount ? 1 : 0;
}

int CALineItemArray::MoveFirstVisible() {
    // MoveNextVisible() steps before it looks, so starting at -1 makes item 0 the first one
    // tested.
    CurrentIndex = -1;
    if (MoveNextVisible() == 0) return 0;
    // The walk draws the line: its format holds for every item without attributes of its own.
    (void)LoadLineFormat(*this);
    return 1;
}

int CALineItemArray::MoveNextVisible() {
    const int32_t end = std::min(TextItemCount, ItemCount);
    for (++CurrentIndex; CurrentIndex < end; ++CurrentIndex) {
        const CALineItem* item = GetItem(CurrentIndex);
        if (item != nullptr && !IsHiddenItem(*item)) return 1;
    }
    // Stopping at the end keeps a further call from running beyond it.
    CurrentIndex = end;
    return 0;
}

}  // namespace vlk
