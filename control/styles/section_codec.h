#pragma once
// One tagged section of an encoded style record: {tag u16, payload length u16, payload}, all
// big-endian. The payload holds the section's groups, each field written only when it
// differs from the reference record, then the tail that an earlier decode retained for the tag.
// A section in which nothing is written is left out entirely.

#include <cstdint>
#include <memory>
#include <span>

#include "control/core/shell/engine_result_codes.h"
#include "control/styles/keyed_blob_store.h"
#include "control/styles/section_bytes.h"
#include "control/styles/section_layout.h"

namespace vlk::attr_codec {

// Results of the decoders (the encoders answer 1 or 0).
inline constexpr int32_t kCodecOk = engine_result::kOk;
inline constexpr int32_t kCodecFailed = 0;    // memory for a retained tail
inline constexpr int32_t kCodecBadData = engine_result::kBadData;  // lengths or presence bits that the data does not hold

inline constexpr uint32_t kSectionHeaderSize = 4;
inline constexpr uint16_t kEndMarkerTag = 0xFFFF;

struct EncodeOptions {
    uint32_t characterMode = 6;  // 5: a Pattern of 100 or less is compared and written as 0
};

struct DecodeOptions {
    bool widePattern = false;      // Pattern takes 4 bytes (old record variants)
    bool baseShiftTenths = false;  // the variant-1 conversion of kBaseShiftTenths fields
};

// Appends the section `tag` of record, compared with reference (both the bytes of the record
// that the shape's places address), with the tail retained for tag in tails. Appends nothing
// when nothing in it is written. False, with out failed, when it does not fit out or its
// payload does not fit a 16-bit length.
[[nodiscard]] bool AppendSection(SectionWriter& out, const SectionShape& shape, std::span<const uint8_t> reference,
                   std::span<const uint8_t> record, uint16_t tag, const EncodeOptions& options,
                   const CKeyedBlobStore* tails);

// Applies the payload of one section `tag` to record. The bytes after what the shape reads are
// retained under tag in *tails (the store is created on first use; a tail kept before is
// replaced, or forgotten when there is none now), or skipped without a store. kCodecOk,
// kCodecBadData when the payload ends inside what its bits announce, kCodecFailed when a tail
// cannot be kept.
[[nodiscard]] int32_t ApplySection(std::span<const uint8_t> payload, const SectionShape& shape, std::span<uint8_t> record,
                     uint16_t tag, const DecodeOptions& options, std::unique_ptr<CKeyedBlobStore>* tails);

// Forgets the tail kept for tag, if any.
void ForgetTail(CKeyedBlobStore* tails, uint16_t tag);

}  // namespace vlk::attr_codec
