#pragma once
// The attribute-record codec: the style records (text-layout style, page-layout style,
// document page layout, footnote-area format) to and from their stream form, a sequence of
// tagged sections in which only the fields that differ from the kind's reference record are
// written, closed by the end marker FF FF 00 00.
//
// Encoders write into the caller's buffer and never past it: they answer kCodecOk (1) with the
// length, or kCodecFailed (0) when the record does not fit. Decoders reset the record to the
// reference, read at most data.size() bytes and answer kCodecOk with the bytes used,
// kCodecBadData (-2) for data whose lengths or presence bits it does not hold, or
// kCodecFailed when memory for kept bytes runs out; the record is then partly decoded.
//
// Bytes this version does not read survive a decode and the next encode: the tail of a known
// section is kept in the keyed store under the section's tag and appended to that section
// again. A section of an unknown tag ends the decode of a text-layout style, a page-layout
// style and a footnote-area format with success: the bytes from it to the end of the data are
// kept unread in the keyed store (under the end marker's tag) and written before the end
// marker. The document page layout keeps such a section whole in the section store, writes it
// before the end marker and decodes on. A tag of the kind's own sections met twice is bad data.
// A decoder creates a store on first use when given the place of its pointer, and replaces what
// earlier decodes kept there for the record.
//
// Versions: encoders take the document's format version (6 current, 5 previous), decoders
// the record variant of the stored data (2 in the streams written here).

#include <cstdint>
#include <memory>
#include <span>

#include "control/styles/area_format.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/keyed_blob_store.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/section_codec.h"
#include "control/styles/style_blob_list.h"
#include "control/styles/text_layout_style.h"

namespace vlk {

using attr_codec::kCodecBadData;
using attr_codec::kCodecFailed;
using attr_codec::kCodecOk;

[[nodiscard]] int32_t EncodeTextLayoutStyle(std::span<uint8_t> out, const CTextLayoutStyle& style, const CStyleBlobList* sectionStore,
                              const CKeyedBlobStore* keyedStore, uint16_t& outLength, uint32_t version);
[[nodiscard]] int32_t DecodeTextLayoutStyle(std::span<const uint8_t> data, CTextLayoutStyle& style,
                              std::unique_ptr<CStyleBlobList>* sectionStore,
                              std::unique_ptr<CKeyedBlobStore>* keyedStore, uint32_t variant, uint16_t& outConsumed);

// The three flags choose the parts written: the style's own sections, its footnote area, its
// nine header/footer records. The end marker is always written.
[[nodiscard]] int32_t EncodePageLayoutStyle(std::span<uint8_t> out, const CPageLayoutStyle& style, const CStyleBlobList* sectionStore,
                              const CKeyedBlobStore* keyedStore, uint32_t version, uint16_t& outLength,
                              bool withOwnSections, bool withFootnoteArea, bool withHeaderFooters);
[[nodiscard]] int32_t DecodePageLayoutStyle(std::span<const uint8_t> data, CPageLayoutStyle& style,
                              std::unique_ptr<CStyleBlobList>* sectionStore,
                              std::unique_ptr<CKeyedBlobStore>* keyedStore, uint32_t variant, uint16_t& outConsumed);

[[nodiscard]] int32_t EncodeDocPageLayout(std::span<uint8_t> out, const CDocPageLayout& layout, const CStyleBlobList* sectionStore,
                            const CKeyedBlobStore* keyedStore, uint32_t version, uint16_t& outLength,
                            bool withOwnSections, bool withFootnoteArea, bool withHeaderFooters);
// Sections of unknown tags are kept and decoding goes on after them. The footnote area's
// tails are left to the footnote-area record, which shares the keyed store.
[[nodiscard]] int32_t DecodeDocPageLayout(std::span<const uint8_t> data, CDocPageLayout& layout,
                            std::unique_ptr<CStyleBlobList>* sectionStore, std::unique_ptr<CKeyedBlobStore>* keyedStore,
                            uint32_t variant, uint16_t& outConsumed);

// A bare area format: its sections without an end marker (the caller appends it). The
// decoder accepts the end marker.
[[nodiscard]] int32_t EncodeFootnoteAreaFormat(std::span<uint8_t> out, const CAreaFormat& format, const CKeyedBlobStore* keyedStore,
                                 uint32_t version, uint16_t& outLength);
[[nodiscard]] int32_t DecodeFootnoteAreaFormat(std::span<const uint8_t> data, CAreaFormat& format,
                                 std::unique_ptr<CKeyedBlobStore>* keyedStore, uint16_t& outConsumed);

}  // namespace vlk
