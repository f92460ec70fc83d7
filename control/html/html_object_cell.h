#pragma once
// The value cells of the HTML conversion's object table: the heap copy of a caller's record that
// each entry of the table holds, made, copied back and freed by object kind.
//
// A cell is a run of words, as many as its kind's record has. The writer's kinds carry plain
// values; the reader's kinds (3-15) also carry C-heap buffers (freed with std::free) and tag-data
// handles of the HTML model (released through the table's HtmlTagRelease), and kind 3 a pointer
// to a copy of an HtmlDataBlock:
//   kind 0        10 words  values (the writer's table record)
//   kinds 1, 13    1 word   value (frame index; text position id)
//   kind 2         2 words  values (first and last footnote number)
//   kind 3         5 words  block copy at 0; buffers at 3 and 4
//   kinds 4-11, 14, 15
//                  6 words  buffers at 0, 1 and 2; tag handle at 3
//   kind 12        7 words  buffers at 0, 5 and 6; tag handles at 1 and 4
// Null buffers and zero handles are skipped when a cell is freed. The block copy owns its six
// tag handles (released with the cell); its text buffer stays with whoever put it there.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/modules/html/html_model_records.h"

namespace vlk {

// The record in which the HTML parser and model pass one part of a document.
using HtmlDataBlock = plat::html::HtmlDataBlock;

// Releases a tag-data handle of the HTML model (all the data under it).
using HtmlTagRelease = std::function<void(uint32_t handle)>;

using HtmlObjectWord = uintptr_t;
inline constexpr size_t kMaxHtmlObjectWords = 10;
inline constexpr int32_t kHtmlObjectKindCount = 16;  // kinds 0-15
inline constexpr int32_t kHtmlBlockObjectKind = 3;
// The export's footnote block: the first and last footnote numbers.
inline constexpr int32_t kHtmlFootnoteBlockObjectKind = 2;

struct HtmlObjectCell {
    std::array<HtmlObjectWord, kMaxHtmlObjectWords> words{};
};

struct HtmlObjectEntry {
    int32_t next = -1;  // index of the next entry of the same kind; -1 for the last
    int32_t kind = 0;
    int32_t key = 0;
    std::unique_ptr<HtmlObjectCell> cell;
};

// The number of words of a kind's record; 0 for a kind outside 0-15.
[[nodiscard]] size_t HtmlObjectWordCount(int32_t kind);

// A new entry whose cell copies data (its kind's word count of words; for kind 3 the block that
// word 0 points to is copied too); null for a kind outside 0-15, data shorter than the record,
// a kind-3 record without a block, or when memory runs out.
[[nodiscard]] std::unique_ptr<HtmlObjectEntry> MakeObjectCell(int32_t kind, int32_t key,
                                                              std::span<const HtmlObjectWord> data);
// Copies the cell's words back into out (at least the kind's word count); a kind-3 block stays
// the table's, shared with the copy. False when out is too short.
[[nodiscard]] bool CopyObjectCell(const HtmlObjectEntry& entry, std::span<HtmlObjectWord> out);
// Frees the buffers and handles the cell owns, then the cell and the entry.
void FreeObjectCell(std::unique_ptr<HtmlObjectEntry> entry, const HtmlTagRelease& release);

}  // namespace vlk
