// Reads arbitrary bytes as a table row's line grid and hands out its ruled-line pieces. Byte 0
// chooses the source: even, the rest are whole entries of 42 bytes each (the flag word, then
// the 40-byte line record); odd, the rest, as little-endian units, is the stored value of the
// row's grid item (run-length coded) put raw into an attribute block at the start of a text,
// read through the operator service. Every vertical piece stands on a half position whose flag
// word has its half's bit, the runs of each edge cover every position with the edge's bit once
// and nothing else, and reading past the last piece gives 0.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/records/line_grid_item.h"
#include "control/tablerows/keisen_operator.h"
#include "control/tablerows/keisen_piece_enumerator.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_store.h"

namespace {

using namespace vlk;

constexpr size_t kEntryBytes = 2 + kLineRecordBytes;

void Check(bool condition) {
    if (!condition) std::abort();
}

template <typename Source>
void CheckPieces(Source& pieces, std::span<const LineGridEntry> entries) {
    const auto n = static_cast<int32_t>(entries.size());
    size_t verticals = 0;
    int32_t lastVertical = -1;
    for (KeisenVerticalPiece piece; pieces.NextVertical(piece) != 0; ++verticals) {
        Check(piece.Position >= 0 && piece.Position < n && piece.Position >= lastVertical);
        lastVertical = piece.Position;
        const uint16_t bit = piece.Type == KeisenVerticalPiece::kUpperHalf ? keisen_flag::kUpperVertical : keisen_flag::kLowerVertical;
        Check((entries[static_cast<size_t>(piece.Position)].Flags & bit) != 0);
    }
    size_t halves = 0;
    for (const LineGridEntry& entry : entries) {
        halves += (entry.Flags & keisen_flag::kUpperVertical) != 0 ? 1 : 0;
        halves += (entry.Flags & keisen_flag::kLowerVertical) != 0 ? 1 : 0;
    }
    Check(verticals == halves);
    std::vector<uint8_t> covered(entries.size(), 0);
    for (KeisenHorizontalRun run; pieces.NextRun(run) != 0;) {
        Check(run.Start >= 0 && run.Start < run.End && run.End <= n);
        const uint8_t edge = run.Type == KeisenHorizontalRun::kTopEdge ? 1 : 2;
        const uint16_t bit = edge == 1 ? keisen_flag::kTopLine : keisen_flag::kBottomLine;
        for (int32_t i = run.Start; i < run.End; ++i) {
            Check((entries[static_cast<size_t>(i)].Flags & bit) != 0 && (covered[static_cast<size_t>(i)] & edge) == 0);
            covered[static_cast<size_t>(i)] |= edge;
        }
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const uint8_t expected = ((entries[i].Flags & keisen_flag::kTopLine) != 0 ? 1 : 0) |
                                 ((entries[i].Flags & keisen_flag::kBottomLine) != 0 ? 2 : 0);
        Check(covered[i] == expected);
    }
    KeisenVerticalPiece piece;
    KeisenHorizontalRun run;
    Check(pieces.NextVertical(piece) == 0 && pieces.NextRun(run) == 0);
}

void FromEntries(std::span<const uint8_t> bytes) {
    std::vector<LineGridEntry> entries(bytes.size() / kEntryBytes);
    for (size_t i = 0; i < entries.size(); ++i) {
        const uint8_t* at = bytes.data() + i * kEntryBytes;
        entries[i].Flags = static_cast<uint16_t>(at[0] | (at[1] << 8));
        for (size_t b = 0; b < kLineRecordBytes; ++b) entries[i].Record[b] = at[2 + b];
    }
    CKeisenPieceEnumerator pieces;
    Check(pieces.Build(entries) == 1);
    CheckPieces(pieces, entries);
}

void FromStoredItem(std::span<const uint8_t> bytes) {
    static CVireonControl control;
    CTextStore store(nullptr, 0, false);
    Check(store.InsertChars(0, 3, u"ab\n") == 3);
    std::vector<char16_t> stored;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) stored.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    CAttrBlock block(&store);
    int32_t length = 0;
    int32_t delta = 0;
    Check(block.Create(0, length) == 1);
    if (block.SetValueUnmapped(CAttrBlock::kRunKey, static_cast<int32_t>(stored.size()), stored.data(), nullptr, delta) == 0) {
        return;
    }
    CKeisenOperator service(control);
    std::vector<LineGridEntry> entries;
    const bool whole = ReadLineGridItem(store, 0, -1, entries);
    const int32_t loaded = service.LoadParagraph(store, 0);
    Check((loaded != 0) == whole);
    if (!whole) entries.clear();
    CheckPieces(service, entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        FromEntries(rest);
    } else {
        FromStoredItem(rest);
    }
    return 0;
}
