#pragma once
// One style record in a style stream: a segment holding {magic u16, L u16, name, encoded
// record}, big-endian, where the name is a unit count that includes the NUL followed by the
// units and the encoded record is the attribute-record codec's form. Also the stream's version
// segment and the stream reader bundle that the loaders share.
//
// The readers check what they read against the data: a length that the segment does not hold
// or that passes the record buffer, a name without its NUL or longer than kMaxStoredNameUnits,
// and a record the codec refuses are bad data.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "control/styles/style_entries.h"
#include "control/styles/style_name_index.h"
#include "control/textstore/segment_stream.h"

namespace vlk {

namespace style_stream_format {

inline constexpr uint16_t kDocLayoutMagic = 0x1111;
inline constexpr uint16_t kPageStyleMagic = 0x4444;
inline constexpr uint16_t kTextStyleMagic = 0x5555;

// The buffers in which a record is assembled, from the magic on.
inline constexpr uint32_t kTextRecordCapacity = 1024;
inline constexpr uint32_t kPageRecordCapacity = 4096;
inline constexpr uint32_t kDocLayoutRecordCapacity = 4 + 0xFFFF;
inline constexpr uint32_t kRecordHeaderSize = 4;

// A stored name holds at most 32 units and its NUL.
inline constexpr uint32_t kMaxStoredNameUnits = 33;

inline constexpr uint32_t kVersionSegment = 0xFFFE;
inline constexpr uint32_t kFirstRecordSegment = 3;
inline constexpr uint16_t kStreamVersion = 1;
inline constexpr uint16_t kRecordVariant = 2;

// Format versions of the document: 6 the current, 5 the previous.
inline constexpr uint32_t kCurrentFormat = 6;
inline constexpr uint32_t kPreviousFormat = 5;

// The record variant with which the undo journal decodes what it encoded with kCurrentFormat.
inline constexpr uint32_t kJournalVariant = 2;

// The header/footer text segments of the record in segment s start at 9 s; the position
// entries of text segment g are in segment -g - 2.
constexpr uint32_t HeaderTextSegment(uint32_t recordSegment, uint32_t area) {
    return 9 * recordSegment + area;
}
constexpr uint32_t PositionSegmentOf(uint32_t textSegment) {
    return static_cast<uint32_t>(-static_cast<int64_t>(textSegment) - 2);
}

}  // namespace style_stream_format

// A stream of style records being read: the segment stream, its name index and the format
// version of the document it belongs to.
struct CStyleStreamReader {
    CSegmentStream segments;
    CStyleNameIndex index;
    uint32_t version = style_stream_format::kCurrentFormat;
};

// The name at the start of out: 2 + 2n bytes (n units with the NUL), or 0 when it does not fit.
[[nodiscard]] uint32_t WriteStyleName(std::span<uint8_t> out, std::u16string_view name);
// The name at the start of data: 2 + 2n, or 0 for a name that is bad or not all there.
[[nodiscard]] uint32_t ReadStyleName(std::span<const uint8_t> data, std::u16string& outName);

[[nodiscard]] bool WriteStreamVersion(CSegmentStream& stream, uint16_t version, uint16_t variant);
// An absent version segment reads as 0 and 0; false for a short one.
[[nodiscard]] bool ReadStreamVersion(CSegmentStream& stream, uint16_t& outVersion, uint16_t& outVariant);

// The encoded record of an entry (with its retained data when withExtension is set), in the
// caller's buffer; false when it does not fit.
[[nodiscard]] bool EncodeStyleRecord(std::span<uint8_t> out, const CPageStyleEntry& entry, bool withExtension, uint32_t version,
                       uint16_t& outLength);
[[nodiscard]] bool EncodeStyleRecord(std::span<uint8_t> out, const CTextStyleEntry& entry, bool withExtension, uint32_t version,
                       uint16_t& outLength);
// Decodes into the entry's record, keeping what this version does not read in its stores.
[[nodiscard]] bool DecodeStyleRecord(std::span<const uint8_t> data, CPageStyleEntry& entry, uint32_t variant);
[[nodiscard]] bool DecodeStyleRecord(std::span<const uint8_t> data, CTextStyleEntry& entry, uint32_t variant);

// Writes {magic, L, name, encoded} into segment; L + 4, or 0 on failure (the segment is then
// left out of the stream).
[[nodiscard]] uint32_t WriteStyleRecordSegment(CSegmentStream& stream, uint32_t segment, uint16_t magic, std::u16string_view name,
                                 std::span<const uint8_t> encoded, uint32_t capacity);
// Reads segment: checks the magic, L against capacity and the segment, and the name; the
// encoded record is the rest of the body, in buffer. L + 4, or 0 for bad data.
[[nodiscard]] uint32_t ReadStyleRecordSegment(CSegmentStream& stream, uint32_t segment, uint16_t magic, std::span<uint8_t> buffer,
                                std::u16string& outName, std::span<const uint8_t>& outEncoded);

// One text style written into segment under name with the document format version, and read
// back with the stream's record variant. L + 4, or 0.
[[nodiscard]] uint32_t WriteTextStyleRecord(CSegmentStream& stream, uint32_t segment, const CTextStyleEntry& entry,
                              std::u16string_view name, uint32_t version);
[[nodiscard]] uint32_t ReadTextStyleRecord(CSegmentStream& stream, uint32_t segment, CTextStyleEntry& entry, uint32_t variant);
// The record of a page style without its header/footer texts.
[[nodiscard]] uint32_t WritePageStyleRecordSegment(CSegmentStream& stream, uint32_t segment, const CPageStyleEntry& entry,
                                     uint32_t version);
[[nodiscard]] uint32_t ReadPageStyleRecordSegment(CSegmentStream& stream, uint32_t segment, CPageStyleEntry& entry,
                                    uint32_t variant);

}  // namespace vlk
