#pragma once
// The piece index of a version-5 or version-6 document saved in its edited form: the pieces of
// its text in reading order, each in the main text stream (kind 0x02) or the appended text
// stream (kind 0x12), built from the two piece tables (kinds 0x0E and 0x14) and the edit list
// (kind 0x11), and the reads through it.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/storage/storage.h"

namespace vlk {

struct MergeTextPiece {
    uint16_t source = 0;  // 0 the main text stream, 1 the appended text stream
    uint32_t offset = 0;  // in its stream, not counting the stream's 4-byte length
    uint16_t length = 0;  // in bytes
};

inline constexpr uint16_t kPieceFromMainText = 0;
inline constexpr uint16_t kPieceFromAppendedText = 1;

// Builds the index: 1; -2 when a piece table or the edit list cannot be read or an edit names a
// piece that its table does not hold; -7 when memory runs out. The index holds at most the
// pieces of the two tables.
[[nodiscard]] int32_t BuildPieceIndex(plat::IStream* mainPieces, plat::IStream* edits, plat::IStream* appendedPieces,
                                      std::vector<MergeTextPiece>& index);

// The text of the pieces read as one run of bytes.
class CPieceTextReader {
public:
    CPieceTextReader(std::span<const MergeTextPiece> index, plat::IStream* mainText, plat::IStream* appendedText)
        : index_(index), streams_{mainText, appendedText} {}

    // Reads up to bytes.size() bytes from offset on: 1 and the count read in got (fewer at the
    // end of the last piece, none at its end), or -32 when offset lies beyond the end of the last
    // piece or a read fails.
    [[nodiscard]] int32_t Read(uint64_t offset, std::span<uint8_t> bytes, size_t& got);

private:
    std::span<const MergeTextPiece> index_;
    plat::IStream* streams_[2];
    size_t cursorPiece_ = 0;    // the piece of the last read
    uint64_t cursorStart_ = 0;  // its first byte in the text
};

}  // namespace vlk
