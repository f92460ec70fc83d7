#pragma once
// A record kind of the attribute-record codec as a table of its sections (tag, section shape,
// the sub-record the shape addresses, the versions that write it), and the encoder and decoder
// that walk such a table. attr_record_codec holds the tables of the four kinds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "control/styles/keyed_blob_store.h"
#include "control/styles/section_codec.h"
#include "control/styles/section_layout.h"
#include "control/styles/style_blob_list.h"

namespace vlk::attr_codec {

// The format versions whose encoders write a section; decoders accept every tag with every
// record variant.
enum class WrittenWith : uint8_t { kAnyVersion, kVersion6, kOtherThan6, kVersion5 };

// The parts of a page layout that an encode can leave out.
enum class RecordPart : uint8_t { kOwn, kFootnoteArea, kHeaderFooter };

enum RecordSectionTrait : uint8_t {
    kWidePatternInOldVariants = 1u << 0,  // record variants 0 and 1 carry Pattern in 4 bytes
    kBaseShiftTenthsInVariant1 = 1u << 1,
};

struct RecordSection {
    uint16_t tag = 0;
    const SectionShape* shape = nullptr;
    uint16_t base = 0;  // offset of the sub-record whose fields the shape's places address
    uint16_t size = 0;  // its size
    WrittenWith written = WrittenWith::kAnyVersion;
    RecordPart part = RecordPart::kOwn;
    uint8_t traits = 0;
};

// The most sections a record kind's table may list.
inline constexpr std::size_t kMaxRecordSections = 128;

// The key under which the keyed store holds the bytes of a record from its first section of an
// unknown tag to its end (the end marker left out): they are written back before the end
// marker. No section has this tag.
inline constexpr uint16_t kRecordTailKey = kEndMarkerTag;

struct RecordKind {
    std::span<const RecordSection> sections;
    // Whether a section of a tag outside the table ends the decode, the bytes from it to the
    // end of the data kept unread as the record's tail, or is kept whole in the section store
    // while decoding goes on.
    bool unknownTagStopsDecoding = true;
    // The footnote area's tails are kept in a store that the record shares with the footnote
    // area's own record; decoding this kind leaves them alone.
    bool sharesFootnoteTails = false;
    // Runs after a section of the table was applied.
    void (*afterSection)(const RecordSection& section, std::span<uint8_t> record) = nullptr;
};

struct PartSelection {
    bool own = true;
    bool footnoteArea = true;
    bool headerFooters = true;
};

// The sections of record that the version writes (of the selected parts), each compared with
// the same place of reference, then the kept whole sections or the kept record tail, then with
// endMarker the end marker. kCodecOk with outLength, or kCodecFailed (outLength 0) when the output does not fit
// out or a 16-bit length.
[[nodiscard]] int32_t EncodeRecordSections(std::span<uint8_t> out, const RecordKind& kind, std::span<const uint8_t> reference,
                             std::span<const uint8_t> record, const CStyleBlobList* wholeSections,
                             const CKeyedBlobStore* tails, uint32_t version, const PartSelection& parts, bool endMarker,
                             uint16_t& outLength);

// Applies the sections of data to record (which the caller has reset to the reference) up to
// the end marker or the end of data. The kept sections and the tails of the kind's tags are
// replaced by those of data. kCodecOk with outConsumed (the end marker included),
// kCodecBadData for framing, lengths or presence bits that data does not hold and for a tag of
// the kind's table met twice, kCodecFailed when memory for kept bytes runs out.
[[nodiscard]] int32_t DecodeRecordSections(std::span<const uint8_t> data, const RecordKind& kind, std::span<uint8_t> record,
                             std::unique_ptr<CStyleBlobList>* wholeSections, std::unique_ptr<CKeyedBlobStore>* tails,
                             uint32_t variant, uint16_t& outConsumed);

}  // namespace vlk::attr_codec
