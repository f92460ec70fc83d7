/*
 * Makes, copies out and frees the object table's cells from one layout table, which gives each
 * kind its word count and the words that own something. MakeObjectCell copies the words as they
 * are, so buffers and handles change owner instead of being duplicated; only the kind-3 block gets
 * a copy of its own. FreeObjectCell reads the same masks to give everything back, so a changed
 * record needs its layout row changed too.
 */
#include "control/html/html_object_cell.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace vlk {
namespace {

// Each kind's record: its word count and which words are heap buffers and tag handles.
struct CellLayout {
    uint8_t words;
    uint16_t bufferWords;  // bit i: word i is a heap buffer
    uint16_t tagWords;     // bit i: word i is a tag-data handle
};

constexpr CellLayout kElementLayout{6, 0b000111, 0b001000};
// The index is the kind, so the rows must stay in kind order. Bit 0 is the rightmost digit: in row
// 12, 0b1100001 marks words 0, 5 and 6 as buffers and 0b0010010 marks words 1 and 4 as handles.
constexpr std::array<CellLayout, kHtmlObjectKindCount> kLayouts{{
    {10, 0, 0},                 // 0 table
    {1, 0, 0},                  // 1 embedded object
    {2, 0, 0},                  // 2 footnote block
    {5, 0b11000, 0},            // 3 data block
    kElementLayout, kElementLayout, kElementLayout, kElementLayout,  // 4-7
    kElementLayout, kElementLayout, kElementLayout, kElementLayout,  // 8-11
    {7, 0b1100001, 0b0010010},  // 12
    {1, 0, 0},                  // 13 named text position
    kElementLayout, kElementLayout,  // 14, 15
}};

const CellLayout* LayoutOf(int32_t kind) {
    return kind >= 0 && kind < kHtmlObjectKindCount ? &kLayouts[static_cast<size_t>(kind)] : nullptr;
}

HtmlDataBlock* BlockOf(const HtmlObjectCell& cell) { return reinterpret_cast<HtmlDataBlock*>(cell.words[0]); }

}  // namespace

size_t HtmlObjectWordCount(int32_t kind) {
    const CellLayout* layout = LayoutOf(kind);
    return layout ? layout->words : 0;
}

// On null the caller still owns its buffers and handles, since nothing here frees them; on success
// the entry owns them and the caller must not free them as well.
std::unique_ptr<HtmlObjectEntry> MakeObjectCell(int32_t kind, int32_t key, std::span<const HtmlObjectWord> data) {
    const CellLayout* layout = LayoutOf(kind);
    if (!layout || data.size() < layout->words) return nullptr;
    if (kind == kHtmlBlockObjectKind && data[0] == 0) return nullptr;
    try {
        auto entry = std::make_unique<HtmlObjectEntry>();
        entry->kind = kind;
        entry->key = key;
        entry->cell = std::make_unique<HtmlObjectCell>();
        std::copy_n(data.begin(), layout->words, entry->cell->words.begin());
        if (kind == kHtmlBlockObjectKind) {
            const auto* source = reinterpret_cast<const HtmlDataBlock*>(data[0]);
            // Until this line word 0 points to the caller's block. The copy replaces it, so
            // freeing the cell never deletes the caller's block.
            entry->cell->words[0] = reinterpret_cast<HtmlObjectWord>(new HtmlDataBlock(*source));
        }
        return entry;
    } catch (const std::bad_alloc&) {
        return nullptr;  // the partial copy went with the unique pointers
    }
}

bool CopyObjectCell(const HtmlObjectEntry& entry, std::span<HtmlObjectWord> out) {
    const CellLayout* layout = LayoutOf(entry.kind);
    if (!layout || !entry.cell || out.size() < layout->words) return false;
    std::copy_n(entry.cell->words.begin(), layout->words, out.begin());
    return true;
}

void FreeObjectCell(std::unique_ptr<HtmlObjectEntry> entry, const HtmlTagRelease& release) {
    if (!entry || !entry->cell) return;
    const CellLayout* layout = LayoutOf(entry->kind);
    if (!layout) return;
    const auto releaseTag = [&](uint32_t handle) {
        if (handle != 0 && release) release(handle);
    };
    HtmlObjectCell& cell = *entry->cell;
    for (size_t i = 0; i < layout->words; ++i) {
        // std::free accepts null, so absent buffers need no test. Word 0 of kind 3 is not in the
        // mask because the block comes from new and is deleted below.
        if (layout->bufferWords & (1u << i)) std::free(reinterpret_cast<void*>(cell.words[i]));
        if (layout->tagWords & (1u << i)) releaseTag(static_cast<uint32_t>(cell.words[i]));
    }
    if (entry->kind == kHtmlBlockObjectKind) {
        HtmlDataBlock* block = BlockOf(cell);
        for (const uint32_t handle : block->tagData) releaseTag(handle);
        delete block;
    }
}

}  // namespace vlk
