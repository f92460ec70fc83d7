#pragma once
// The data that the frame table's undo records carry, and the reading of a data record of an
// exact size (a short or missing record fails the replay instead of handing on part of a change).

#include <cstdint>

#include "control/core/shell/undo_journal.h"

namespace vlk {

// Record 43: what the table keeps of a deleted frame.
struct FrameDeletionRecord {
    int32_t index;
    int16_t kind;
    int16_t layer;
    int32_t prevLink;
    int32_t nextLink;
};
static_assert(sizeof(FrameDeletionRecord) == 16);

// Records 47 (two frame indices and a spare word) and 48 (a frame index, a spare word and the
// old z-order).
struct FrameZOrderRecord {
    int32_t first;
    int32_t second;
    int32_t third;
};
static_assert(sizeof(FrameZOrderRecord) == 12);

// Pops a data record of exactly sizeof(T) bytes into out; false (out unchanged) otherwise.
template <class T>
[[nodiscard]] bool PopFrameUndoData(CUndoJournal& journal, T& out) {
    T value{};
    if (journal.PopRecordData(&value, sizeof value) != sizeof value) return false;
    out = value;
    return true;
}

}  // namespace vlk
